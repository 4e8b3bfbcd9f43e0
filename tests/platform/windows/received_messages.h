#pragma once

// The messages windows receive while a test looks, read back from the message trace: those sent to
// a window and those dispatched to it from the queue, of the kinds the test names, in order.

#include "platform/windows/user_types.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace windows_test {

// A message a window received, as the message trace writes it.
struct Received {
    HWND window;
    std::string message;
    WPARAM wParam;
    LPARAM lParam = 0;
    bool operator==(const Received&) const = default;
};

void PrintTo(const Received& received, std::ostream* out);

class ReceivedMessages {
public:
    // Traces from now on, keeping the messages named (as "WM_ACTIVATE").
    explicit ReceivedMessages(std::vector<std::string> kinds);
    ~ReceivedMessages();
    ReceivedMessages(const ReceivedMessages&) = delete;
    ReceivedMessages& operator=(const ReceivedMessages&) = delete;

    std::vector<Received> read() const;

private:
    std::vector<std::string> kinds_;
    // A file of the test's own: the tests run side by side in processes of their own.
    std::filesystem::path file_;
};

} // namespace windows_test
