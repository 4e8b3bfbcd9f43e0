// The order of start-up and exit. The log is created by the program's entry, after every global of
// every file, and destroyed before any of them; the console-variable registry is created by the first
// registration, whichever file makes it. The test program is built twice, with its files linked in
// opposite orders, and must pass the same way both times.

#include "tests/core/startup/startup_probe.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupOrder, EveryGlobalRegisteredItsVariable)
{
    EXPECT_EQ(cvarFind("a_startupApplication"), applicationProbe.variable());
    EXPECT_EQ(cvarFind("g_startupFramework"), frameworkProbe.variable());
    EXPECT_EQ(cvarFindPrefix("a_startup"), applicationProbe.variable());
    EXPECT_EQ(cvarCount(), 2);
}

TEST(StartupOrder, NoGlobalFoundALogWhileConstructed)
{
    EXPECT_FALSE(applicationProbe.sawLog());
    EXPECT_FALSE(frameworkProbe.sawLog());
    EXPECT_NE(QEL::LogStream::instance, nullptr);
    EXPECT_EQ(QEL::LogStream::lineNumber, 0u) << "the lines of the constructors were dropped";
}

} // namespace

int main(int argc, char** argv)
{
    // The log is the last thing start-up creates and the first that exit destroys: the globals log
    // nothing before it exists, and their destructors log nothing after it is gone.
    QEL::LogStream::Registrar log;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
