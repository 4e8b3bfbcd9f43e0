/*
 * Turns the text trace of window messages into Received values that a test can compare. The
 * constructor points the trace at a file named after the running test, and read() parses that file
 * from the start at each call. The destructor turns the trace off and then removes the file.
 */
#include "tests/platform/windows/received_messages.h"

#include "platform/windows/message_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace windows_test {

void PrintTo(const Received& received, std::ostream* out)
{
    *out << received.window << " " << received.message << " " << std::hex << received.wParam << " "
         << received.lParam;
}

// Construct this inside a running test: current_test_info() is null outside one, and the file name
// comes from it.
ReceivedMessages::ReceivedMessages(std::vector<std::string> kinds)
    : kinds_(std::move(kinds)),
      file_(std::filesystem::path(testing::TempDir()) /
            (std::string("received_") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt"))
{
    winsys::setMessageTrace(file_.c_str());
}

ReceivedMessages::~ReceivedMessages()
{
    winsys::setMessageTrace(nullptr);
    std::filesystem::remove(file_);
}

std::vector<Received> ReceivedMessages::read() const
{
    // Base 16 takes digits with or without a 0x prefix; text that is no number throws.
    auto number = [](const std::string& text) { return std::stoull(text, nullptr, 16); };
    std::vector<Received> received;
    std::ifstream in(file_);
    std::string seconds, event, window, message, wParam, lParam, source;
    while (in >> seconds >> event >> window >> message >> wParam >> lParam >> source) {
        bool reached = event == "send" || event == "dispatch";
        if (!reached || std::find(kinds_.begin(), kinds_.end(), message) == kinds_.end())
            continue;
        received.push_back({reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number(window))), message,
                            static_cast<WPARAM>(number(wParam)), static_cast<LPARAM>(number(lParam))});
    }
    return received;
}

} // namespace windows_test
