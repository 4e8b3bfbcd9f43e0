#pragma once

#include <string>

namespace QEL {

// With a negative seed: "u" followed by a process-wide counter in base 36 ("u0", "u1", ...,
// "uz", "u10"), the counter then advancing by one. With a seed of 0 or more: sets the counter
// to the seed and returns the empty text. Not safe to call from two threads at once.
std::string createUniqueName(int seed);

} // namespace QEL
