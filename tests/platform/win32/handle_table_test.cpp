#include "platform/win32/file_api.h"

#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A static object that holds a handle until exit, as the process-wide log holds its pipe.
class HeldUntilExit {
public:
    ~HeldUntilExit()
    {
        if (!CloseHandle(handle))
            std::_Exit(3);
    }
    HANDLE handle = INVALID_HANDLE_VALUE;
};

} // namespace

TEST(HandleTableDeathTest, StaticObjectsCanCloseTheirHandlesAtExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;
    const std::string path = win32::toDrivePath(folder.host("log.txt"));
    EXPECT_EXIT(
        {
            // Made before the first handle, so destroyed after anything made on that first use.
            static HeldUntilExit held;
            held.handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            std::exit(held.handle == INVALID_HANDLE_VALUE ? 2 : 0);
        },
        testing::ExitedWithCode(0), "");
}
