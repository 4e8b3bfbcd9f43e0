// The registry's fixed sizes. The registry fills up for good, so these tests have a process of their own.

#include "core/cvar_registry.h"
#include "core/cvar_text.h"

#include "tests/core/cvar_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CVarCapacity, WriteAllRefusesTextBeyondItsBuffer)
{
    // 100 lines of about 1 KB fit the 128 KB buffer; 200 do not.
    static const std::string description(1000, 'd');
    for (int i = 0; i < 200; ++i) {
        // Mask 1 selects the first hundred variables and mask 2 selects all two hundred, so one
        // set of registrations serves both the fitting and the overflowing write-out.
        const std::uint32_t flags = i < 100 ? 3u : 2u;
        ASSERT_NE(cvarRegister(lastingName("big_" + std::to_string(1000 + i)), CVarInt, "0", flags,
                               description.c_str()),
                  nullptr);
    }
    char* text = nullptr;
    std::uint32_t length = 0;
    ASSERT_TRUE(cvarWriteAll(1, &text, &length));
    EXPECT_GT(length, 100000u);
    // A refused write-out must leave the caller's earlier text pointer and length as they were.
    char* const before = text;
    const std::uint32_t lengthBefore = length;
    EXPECT_FALSE(cvarWriteAll(2, &text, &length));
    EXPECT_EQ(text, before);
    EXPECT_EQ(length, lengthBefore);
}

TEST(CVarCapacity, AFullRegistryRefusesMoreAndKeepsItsRecords)
{
    std::vector<CVar*> registered;
    // Fills whatever room is left, so the test does not depend on how many variables exist
    // already. The write-out test needs 200 free places and therefore has to run before this one.
    while (cvarCount() < cvarCapacity) {
        CVar* variable = cvarRegister(lastingName("cap_" + std::to_string(cvarCount())), CVarInt, "7", 0, "");
        ASSERT_NE(variable, nullptr);
        registered.push_back(variable);
    }
    EXPECT_EQ(cvarRegister("cap_more", CVarInt, "0", 0, ""), nullptr);
    EXPECT_EQ(cvarCount(), cvarCapacity);
    EXPECT_EQ(cvarFind("cap_more"), nullptr);
    // Records must stay at the addresses handed out at registration, although later names are
    // sorted in between.
    for (CVar* variable : registered) {
        EXPECT_EQ(cvarFind(variable->name), variable);
        EXPECT_EQ(variable->value.integer, 7);
    }
    for (int i = 1; i < cvarCount(); ++i)
        EXPECT_TRUE(cvarNameLess(cvarAt(i - 1), cvarAt(i)));
}

} // namespace
