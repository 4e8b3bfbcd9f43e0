#pragma once

// Runs a program written on the framework on the screen: opens the screen (saying on standard
// error why, and giving 1, when there is none), runs the application object, closes the screen
// and gives the application's exit code.
int AfxRunOnScreen(int& argc, char** argv);
