#!/usr/bin/python3
"""The options program's dialog as a screen reader finds it on the desktop's accessibility bus,
through Debian's pyatspi (the library Orca reads with). Each command waits at most the seconds
given for what it needs, and says what it saw when that does not come.

  screen_reader.py enable SECONDS           switches the bus on, as a screen reader does at start
  screen_reader.py tree PID SECONDS         prints the program's dialog, one object a line
  screen_reader.py focus PID SECONDS ROLE NAME -- COMMAND...
                                            runs the command and waits to hear the focus on the
                                            object named
  screen_reader.py toggle PID SECONDS NAME  toggles the check box named by its action and waits
                                            until it reads the other way
"""

import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

import pyatspi  # noqa: E402

# The states a reader speaks here, in the order they are printed.
SPOKEN_STATES = [
    (pyatspi.STATE_ACTIVE, "active"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_IS_DEFAULT, "default"),
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_SELECTED, "selected"),
]


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def wait_for(seconds, find):
    """What find gives once it gives something, trying again until the time is up."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = find()
        except GLib.Error:
            found = None
        if found is not None or time.monotonic() >= deadline:
            return found
        time.sleep(0.05)


def enable(seconds):
    """Sets the bus's IsEnabled, which starts the bus if it is not running; the programs that
    start then describe themselves on it."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    switched_on = GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True)))

    def switch_on():
        session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                          switched_on, None, Gio.DBusCallFlags.NONE, 5000, None)
        return True

    if not wait_for(seconds, switch_on):
        fail("the accessibility bus could not be switched on")


def dialog_of(pid, seconds):
    """The dialog of the program with that process id, once it shows its controls."""
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is None or application.get_process_id() != pid:
                continue
            for window in application:
                if window is not None and window.getRoleName() == "dialog" and window.childCount > 0:
                    return window
        return None

    dialog = wait_for(seconds, find)
    if dialog is None:
        fail(f"no dialog of process {pid} on the accessibility bus")
    return dialog


def describe(accessible):
    state = accessible.getState()
    spoken = [name for flag, name in SPOKEN_STATES if state.contains(flag)]
    if not state.contains(pyatspi.STATE_SENSITIVE):
        spoken.append("unavailable")
    return " ".join([f"{accessible.getRoleName()} '{accessible.name}'"] + spoken)


def tree(pid, seconds):
    def show(accessible, depth):
        print("  " * depth + describe(accessible))
        for child in accessible:
            show(child, depth + 1)

    show(dialog_of(pid, seconds), 0)


def child_named(dialog, role, name):
    for child in dialog:
        if child.getRoleName() == role and child.name == name:
            return child
    fail(f"the dialog has no {role} '{name}'")


def focus(pid, seconds, role, name, command):
    """Listens for the focus, as a reader follows it, while the command runs."""
    dialog_of(pid, seconds)
    wanted = f"{role} '{name}'"
    heard = []
    loop = GLib.MainLoop()

    def on_focus(event):
        source = event.source
        if source is None or source.get_process_id() != pid:
            return
        heard.append(f"{source.getRoleName()} '{source.name}'")
        if heard[-1] == wanted:
            loop.quit()

    pyatspi.Registry.registerEventListener(on_focus, "focus:")
    subprocess.run(command, check=False)
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()
    if wanted not in heard:
        fail(f"no focus on {wanted} was heard; heard: {heard}")


def toggle(pid, seconds, name):
    box = child_named(dialog_of(pid, seconds), "check box", name)
    was = box.getState().contains(pyatspi.STATE_CHECKED)
    action = box.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    if "Toggle" not in names:
        fail(f"check box '{name}' offers no Toggle, only {names}")
    action.doAction(names.index("Toggle"))
    turned = wait_for(seconds, lambda: True if box.getState().contains(pyatspi.STATE_CHECKED) != was else None)
    if not turned:
        fail(f"check box '{name}' did not turn over: {describe(box)}")


def main(arguments):
    command = arguments[0]
    if command == "enable":
        enable(float(arguments[1]))
        return
    pid, seconds = int(arguments[1]), float(arguments[2])
    if command == "tree":
        tree(pid, seconds)
    elif command == "focus":
        focus(pid, seconds, arguments[3], arguments[4], arguments[arguments.index("--") + 1:])
    elif command == "toggle":
        toggle(pid, seconds, arguments[3])
    else:
        fail(f"unknown command {command}")


if __name__ == "__main__":
    main(sys.argv[1:])
