// A failed load is remembered for the rest of the process, and the registry is created by the first
// registration, so these tests have a process of their own.

#include "core/cvar_registry.h"
#include "core/cvar_text.h"

#include "tests/core/cvar_test_support.h"
#include "tests/core/log_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(CVarLoadFailure, BeforeTheFirstRegistrationNothingIsFoundAndNothingWritten)
{
    EXPECT_EQ(cvarCount(), 0);
    EXPECT_EQ(cvarFind("fail_a"), nullptr);
    EXPECT_EQ(cvarFindPrefix(""), nullptr);
    load("fail_a 5\nother 6");
    char* text = nullptr;
    std::uint32_t length = 1;
    ASSERT_TRUE(cvarWriteAll(~0u, &text, &length));
    EXPECT_NE(text, nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(CVarLoadFailure, APairThatDoesNotStartWithANameStopsTheWriteOutForGood)
{
    LogCapture log;
    CVar* variable = cvarRegister("fail_a", CVarInt, "1", 1, "a");
    char* text = nullptr;
    std::uint32_t length = 0;

    load("\"\" fail_a 5"); // another kind of token, with an empty text, only ends the load
    EXPECT_EQ(variable->value.integer, 1);
    ASSERT_TRUE(cvarWriteAll(1, &text, &length));

    char* const untouchedText = text;
    load("12 fail_a 5");
    EXPECT_EQ(variable->value.integer, 1);
    EXPECT_FALSE(cvarWriteAll(1, &text, &length));
    EXPECT_EQ(text, untouchedText);

    load("fail_a 6");
    EXPECT_EQ(variable->value.integer, 6) << "later loads still set values";
    EXPECT_FALSE(cvarWriteAll(1, &text, &length));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"expected a name but found ''",
                                                        "expected a name but found '12'"}));
}

} // namespace
