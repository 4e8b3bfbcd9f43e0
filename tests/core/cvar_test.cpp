/*
 * Covers the registry of console variables: registration and lookup by name, parsing and
 * formatting by type, ranges, change callbacks, and writing to and loading from text. Tests
 * usually register a variable, change it through its own methods or a loaded text, then compare
 * the formatted value or the written lines. Registered variables outlast the test that made them,
 * so names and flag bits must not clash, and a test that changes a shared variable has to restore
 * it. The load state tells which of a variable's two values the last loads filled.
 */
#include "core/cvar.h"
#include "core/cvar_registry.h"
#include "core/cvar_text.h"
#include "core/lexer.h"
#include "core/profiler_cvars.h"

#include "tests/core/cvar_test_support.h"
#include "tests/core/log_capture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

// The registry is process-wide: each test registers variables of its own names, and selects them for
// writing with a flag bit of its own.

namespace {

// The names of the registered variables, in name order, that begin with `prefix`.
std::vector<std::string> namesWithPrefix(const std::string& prefix)
{
    // Walks by index instead of using the prefix lookup, so the result shows the order the
    // registry really keeps.
    std::vector<std::string> names;
    for (int i = 0; i < cvarCount(); ++i) {
        if (std::string(cvarAt(i)->name).starts_with(prefix))
            names.push_back(cvarAt(i)->name);
    }
    return names;
}

// Returns the lines of the variables that share a flag bit with the mask, and fails the calling
// test if the write-out is refused.
std::string writeAll(std::uint32_t mask)
{
    char* text = nullptr;
    std::uint32_t length = 0;
    EXPECT_TRUE(cvarWriteAll(mask, &text, &length));
    return {text, length};
}

TEST(CVarRegistry, RegistersTheProfilerVariables)
{
    struct Expected {
        CVar* variable;
        const char* name;
        int type;
        const char* value;
        std::uint32_t flags;
        const char* description;
    };
    const Expected variables[] = {
        {d_profilerAvgFrames, "d_profilerAvgFrames", CVarInt, "10", 1, "number of frames to average profiler data"},
        {d_profileLoadDepth, "d_profileLoadDepth", CVarInt, "0", 16, "recursion depth to perform profiling to"},
        {d_showTotalProfileLoadinfo, "d_showTotalProfileLoadinfo", CVarBool, "false", 16,
         "show total load profile times"},
    };
    for (const Expected& e : variables) {
        ASSERT_EQ(cvarFind(e.name), e.variable);
        EXPECT_EQ(e.variable->type, e.type);
        EXPECT_STREQ(cvarFormatValue(e.variable->type, &e.variable->stringValue, &e.variable->value), e.value);
        EXPECT_EQ(e.variable->flags, e.flags);
        EXPECT_STREQ(e.variable->description, e.description);
        // Zero means no load has touched the variable, so tests that load these variables must set
        // the state back.
        EXPECT_EQ(e.variable->loadState, 0);
    }
    // "d_profileLoadDepth" orders before "d_profilerAvgFrames": 'e' is less than 'r'.
    EXPECT_EQ(cvarFindPrefix("d_prof"), d_profileLoadDepth);
}

TEST(CVarRegistry, KeepsVariablesInNameOrderAndFindsThemExactly)
{
    // Registered out of order, so the expected order can only come from sorting by name.
    CVar* b = cvarRegister("ord_b", CVarInt, "0", 0, "");
    CVar* a = cvarRegister("ord_a", CVarInt, "0", 0, "");
    CVar* c = cvarRegister("ord_c", CVarInt, "0", 0, "");
    // Names compare as unsigned bytes: 0xE9 sorts after 'c', whereas as a negative signed char it
    // would come before 'a'.
    CVar* high = cvarRegister("ord_\xE9", CVarInt, "0", 0, "");
    EXPECT_EQ(namesWithPrefix("ord_"), (std::vector<std::string>{"ord_a", "ord_b", "ord_c", "ord_\xE9"}));
    EXPECT_EQ(cvarFind("ord_a"), a);
    EXPECT_EQ(cvarFind("ord_b"), b);
    EXPECT_EQ(cvarFind("ord_c"), c);
    EXPECT_EQ(cvarFind("ord_\xE9"), high);
    EXPECT_EQ(cvarFind("ORD_B"), nullptr);
    // The exact lookup wants the whole name in the same case. The prefix lookup below accepts
    // "ord_" and returns the first match in name order.
    EXPECT_EQ(cvarFind("ord_"), nullptr);
    EXPECT_EQ(cvarFindPrefix("ord_"), a);
    EXPECT_EQ(cvarFindPrefix("ord_x"), nullptr);
    EXPECT_EQ(cvarFindPrefix("zzzz"), nullptr);
    EXPECT_TRUE(cvarNameLess(a, b));
    EXPECT_FALSE(cvarNameLess(b, b));
}

TEST(CVarRegistry, ASecondRegistrationOfANameComesFirst)
{
    const int before = cvarCount();
    CVar* first = cvarRegister("dup_x", CVarInt, "1", 0x100, "first");
    // A repeated name makes a new record in front of the old one, and lookup finds the newer. The
    // older stays in the registry and is still written out.
    CVar* second = cvarRegister("dup_x", CVarInt, "2", 0x100, "second");
    EXPECT_NE(first, second);
    EXPECT_EQ(cvarFind("dup_x"), second);
    EXPECT_EQ(cvarCount(), before + 2);
    EXPECT_EQ(writeAll(0x100), "dup_x\t2\t\t// second\ndup_x\t1\t\t// first\n");
}

TEST(CVarParsing, ParsesTextByType)
{
    struct ParseCase {
        int type;
        // The value before parsing is chosen to differ from the expected result, or to show which
        // parts survive text that does not parse.
        const char* start;
        const char* text;
        const char* formatted;
    };
    // Types treat bad text differently. A bool becomes false for words it does not know, while an
    // int without digits keeps its old value and one out of range stops at the nearest limit.
    // Vectors change component by component up to the first that fails: "1 x 3" over 7 8 9 gives 1
    // 8 9, without reaching the 3. Surplus components are ignored.
    const ParseCase cases[] = {
        {CVarString, "x", "My Title", "My Title"},
        {CVarString, "x", "", ""},
        {CVarBool, "false", "YES", "true"},
        {CVarBool, "false", "Yeah", "true"},
        {CVarBool, "false", "yep", "true"},
        {CVarBool, "false", "1", "true"},
        {CVarBool, "false", "TRUE", "true"},
        {CVarBool, "true", "on", "false"},
        {CVarBool, "true", "2", "false"},
        {CVarBool, "true", "", "false"},
        {CVarBool, "true", " true", "false"},
        {CVarInt, "5", "abc", "5"},
        {CVarInt, "5", "12abc", "12"},
        {CVarInt, "5", "  -7", "-7"},
        {CVarInt, "5", "", "5"},
        {CVarInt, "5", "99999999999", "2147483647"},
        {CVarInt, "5", "-99999999999", "-2147483648"},
        {CVarFloat, "0", "-1.5", "-1.5000"},
        {CVarFloat, "2", "x", "2.0000"},
        {CVarFloat3, "7 8 9", "1 2", "1.000 2.000 9.000"},
        {CVarFloat3, "7 8 9", "1 x 3", "1.000 8.000 9.000"},
        {CVarFloat3, "7 8 9", "0.5 -0.25 1e2", "0.500 -0.250 100.000"},
        {CVarFloat4, "1 2 3 4", "5 6 7 8 9", "5.000 6.000 7.000 8.000"},
    };
    // Gives each case a variable of its own, so no value carries over from the case before.
    int serial = 0;
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " text '" << c.text << "'");
        CVar* variable = cvarRegister(lastingName("parse_" + std::to_string(serial++)), c.type, c.start, 0, "");
        variable->setFromString(c.text, false);
        EXPECT_STREQ(cvarFormatValue(c.type, &variable->stringValue, &variable->value), c.formatted);
    }
}

TEST(CVarParsing, WritesTheSecondValueWithoutTouchingTheCurrentOne)
{
    CVar* variable = cvarRegister("second_v", CVarFloat3, "1 2 3", 0, "");
    // Set by hand to tell the two targets apart: writing the second value leaves the state alone,
    // writing the current value resets it to 0.
    variable->loadState = 2;
    variable->setFromString("4 5 6", true);
    EXPECT_EQ(variable->loadState, 2);
    EXPECT_STREQ(cvarFormatValue(CVarFloat3, nullptr, &variable->secondValue), "4.000 5.000 6.000");
    EXPECT_STREQ(cvarFormatValue(CVarFloat3, nullptr, &variable->value), "1.000 2.000 3.000");
    variable->setFromString("7 8 9", false);
    EXPECT_EQ(variable->loadState, 0);
}

TEST(CVarParsing, SetStringAssignsTheTextWhateverTheType)
{
    CVar* variable = cvarRegister("set_string", CVarInt, "3", 0, "");
    variable->loadState = 2;
    // Only the string member changes. The text is not parsed, so the integer and the load state
    // keep their values.
    variable->setString("text");
    EXPECT_EQ(variable->stringValue, "text");
    EXPECT_EQ(variable->value.integer, 3);
    EXPECT_EQ(variable->loadState, 2);
}

TEST(CVarFormat, FormatsEachType)
{
    const std::string text = "as is";
    CVarValue value{};
    value.boolean = 1;
    EXPECT_STREQ(cvarFormatValue(CVarString, &text, &value), "as is");
    EXPECT_STREQ(cvarFormatValue(CVarBool, &text, &value), "true");
    value.integer = -42;
    EXPECT_STREQ(cvarFormatValue(CVarInt, &text, &value), "-42");
    // A single float is printed with four decimals, but vector components with three, which is why
    // 0.0006 appears as 0.001 below.
    value.floats[0] = 3.14159f;
    EXPECT_STREQ(cvarFormatValue(CVarFloat, &text, &value), "3.1416");
    value = {.floats = {1.0f, -2.5f, 0.0006f, 1e6f}};
    EXPECT_STREQ(cvarFormatValue(CVarFloat4, &text, &value), "1.000 -2.500 0.001 1000000.000");
    EXPECT_STREQ(cvarFormatValue(CVarFloat3, &text, &value), "1.000 -2.500 0.001");
    // A type outside the known ones formats as empty text, not as a null pointer.
    EXPECT_STREQ(cvarFormatValue(7, &text, &value), "");
    EXPECT_STREQ(cvarFormatValue(-1, &text, &value), "");
}

TEST(CVarRange, DefaultRangeIsTheWholeRangeOfTheType)
{
    CVar* integer = cvarRegister("range_int", CVarInt, "0", 0, "");
    EXPECT_EQ(integer->minimum.integer, INT_MIN);
    EXPECT_EQ(integer->maximum.integer, INT_MAX);
    CVar* real = cvarRegister("range_float", CVarFloat4, "0", 0, "");
    for (int i = 0; i < 4; ++i) {
        // The lowest float is -FLT_MAX; FLT_MIN would be the smallest positive normal value.
        EXPECT_EQ(real->minimum.floats[i], -FLT_MAX);
        EXPECT_EQ(real->maximum.floats[i], FLT_MAX);
    }
    EXPECT_EQ(integer->flags & CVarRanged, 0u);
}

TEST(CVarRange, RangedRegistrationReadsTheBoundsAndIsNotClamped)
{
    // Integer bounds are read as decimals and cut towards zero, so -2.9 becomes -2, where rounding
    // down would give -3. The ranged flag is added to the caller's own flags.
    CVar* integer = cvarRegisterRanged("ranged_int", CVarInt, "50", 4, "", "-2.9", "10.9");
    EXPECT_EQ(integer->flags, 4u | CVarRanged);
    EXPECT_EQ(integer->minimum.integer, -2);
    EXPECT_EQ(integer->maximum.integer, 10);
    EXPECT_EQ(integer->value.integer, 50) << "the range is for readers; nothing clamps";

    // Bounds too large for an int must be limited before the conversion, since converting such a
    // float directly is undefined in C++.
    CVar* huge = cvarRegisterRanged("ranged_huge", CVarInt, "0", 0, "", "-1e30", "1e30");
    EXPECT_EQ(huge->minimum.integer, INT_MIN);
    EXPECT_EQ(huge->maximum.integer, INT_MAX);

    // The lower bound lacks a third component, which stays open. The upper bound has four, and the
    // fourth is stored although the type uses three.
    CVar* color = cvarRegisterRanged("ranged_color", CVarFloat3, "0 0 0", 0, "", "0 0.5", "1 1 1 1");
    EXPECT_EQ(color->minimum.floats[0], 0.0f);
    EXPECT_EQ(color->minimum.floats[1], 0.5f);
    EXPECT_EQ(color->minimum.floats[2], -FLT_MAX) << "a missing bound leaves that side open";
    EXPECT_EQ(color->maximum.floats[3], 1.0f);
}

// Records the number of calls and the last variable passed, so a test can check both how often and
// for whom it was told.
struct Counter : CVarCallback {
    void onChange(CVar* changed) override
    {
        ++calls;
        last = changed;
    }
    int calls = 0;
    CVar* last = nullptr;
};

// A plain function has no object to count in, so the count is global and the test resets it before
// use.
int simpleCalls = 0;
void countSimpleCall(CVar*)
{
    ++simpleCalls;
}

TEST(CVarCallbacks, AreToldOfEveryChange)
{
    CVar* variable = cvarRegister("callback_v", CVarInt, "1", 0, "");
    // The counter lives on the stack and the variable outlives the test, so it must be detached
    // again before the test returns.
    Counter counter;
    variable->setCallback(&counter, false);
    variable->setFromString("abc", false); // told even when nothing parses
    variable->setFromString("2", true);
    variable->setString("s");
    EXPECT_EQ(counter.calls, 3);
    EXPECT_EQ(counter.last, variable);
    // With true as the second argument the callback is also called at once, without any change to
    // the value; that is the fourth call.
    variable->setCallback(&counter, true);
    EXPECT_EQ(counter.calls, 4);

    simpleCalls = 0;
    // Setting a plain function replaces the callback object, so the counter stays at 4 when the
    // value changes to 3.
    variable->setSimpleCallback(countSimpleCall, true);
    EXPECT_EQ(simpleCalls, 1);
    variable->setFromString("3", false);
    EXPECT_EQ(simpleCalls, 2);
    EXPECT_EQ(counter.calls, 4) << "one callback per variable";

    variable->setCallback(&counter, false);
    // Asking for an immediate call with a null function calls nothing and just detaches.
    variable->setSimpleCallback(nullptr, true);
    variable->setFromString("4", false);
    EXPECT_EQ(counter.calls, 4) << "a null function detaches any callback";
    EXPECT_EQ(simpleCalls, 2);
    variable->setCallback(nullptr, true);
}

TEST(CVarText, WritesSelectedVariablesAsLines)
{
    // Registered out of name order and written back sorted. String values are put in quotes and
    // other types are not. w_flag has an extra bit and is still selected, because one shared bit
    // is enough; w_hidden shares none.
    cvarRegister("w_title", CVarString, "My Title", 0x200, "window title");
    cvarRegister("w_quoted", CVarString, "say \"hi\"", 0x200, "quote");
    cvarRegister("w_flag", CVarBool, "yes", 0x200 | 1, "flag");
    cvarRegister("w_hidden", CVarInt, "3", 0x10, "not written");
    cvarRegister("w_vector", CVarFloat3, "1 2 3", 0x200, "vector");
    EXPECT_EQ(writeAll(0x200), "w_flag\ttrue\t\t// flag\n"
                               "w_quoted\t\"say \"hi\"\"\t\t// quote\n"
                               "w_title\t\"My Title\"\t\t// window title\n"
                               "w_vector\t1.000 2.000 3.000\t\t// vector\n");
    // No variable has this bit: the write-out still succeeds and yields empty text.
    EXPECT_EQ(writeAll(0x40000000), "");
}

// A double quote inside a string value is written as it is, so the value reads back cut short there.
TEST(CVarText, WrittenTextLoadsBack)
{
    CVar* title = cvarRegister("rt_title", CVarString, "Some \"Game\" Title", 0x400, "title");
    CVar* count = cvarRegister("rt_count", CVarInt, "-12", 0x400, "count");
    CVar* color = cvarRegister("rt_color", CVarFloat4, "0.25 0.5 0.75 1", 0x400, "color");
    const std::string written = writeAll(0x400);
    // Overwrites the values first, so that what is checked afterwards can only have come from the
    // load.
    title->setFromString("other", false);
    count->setFromString("0", false);
    color->setFromString("0 0 0 0", false);
    load(written);
    // The string ends at the quote before Game. rt_title is last in name order, so the leftover
    // text cannot disturb the two variables written before it.
    EXPECT_EQ(title->stringValue, "Some ");
    EXPECT_EQ(count->value.integer, -12);
    EXPECT_STREQ(cvarFormatValue(CVarFloat4, nullptr, &color->value), "0.250 0.500 0.750 1.000");
}

TEST(CVarText, LoadsValuesAndKeepsThePreviousLoad)
{
    CVar* frames = cvarFind("d_profilerAvgFrames");
    const char* const before = "d_profilerAvgFrames\t10\t\t// number of frames to average profiler data\n";
    ASSERT_NE(writeAll(1).find(before), std::string::npos);

    // The first load after a reset stores the value and moves the state from 0 to 1.
    load("d_profilerAvgFrames 20");
    EXPECT_EQ(frames->loadState, 1);
    EXPECT_EQ(frames->value.integer, 20);

    load("d_profilerAvgFrames 30\n");
    EXPECT_EQ(frames->loadState, 2);
    EXPECT_EQ(frames->value.integer, 30);
    // The second load moves the previous value, 20, into the second value before storing 30. In
    // state 2 the write-out takes the second value, so 20 is written and not 30.
    EXPECT_EQ(frames->secondValue.integer, 20);
    EXPECT_NE(writeAll(1).find("d_profilerAvgFrames\t20\t"), std::string::npos)
        << "the write-out keeps the value from before the load";

    // A third load returns the state to 1 for this integer; float vectors behave differently, as
    // the next test shows.
    load("d_profilerAvgFrames 40");
    EXPECT_EQ(frames->loadState, 1);
    // The registry is shared, and the profiler test expects 10 and state 0 whichever of the two
    // runs first.
    frames->setFromString("10", false);
    frames->loadState = 0;
}

TEST(CVarText, LoadStatesOfFloatVectorsStayAtTwo)
{
    CVar* vector = cvarRegister("ls_vector", CVarFloat3, "0 0 0", 0, "");
    std::vector<int> states;
    for (const char* text : {"ls_vector 1 1 1", "ls_vector 2 2 2", "ls_vector 3 3 3", "ls_vector 4 4 4"}) {
        load(text);
        states.push_back(vector->loadState);
    }
    // Once a float vector reaches 2 it stays there and its second value is no longer refreshed: it
    // still holds 1 from the first load when the current value is 4.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(vector->value.floats[0], 4.0f);
    EXPECT_EQ(vector->secondValue.floats[0], 1.0f);

    CVar* flag = cvarRegister("ls_flag", CVarBool, "false", 0, "");
    states.clear();
    for (const char* text : {"ls_flag true", "ls_flag false", "ls_flag yes", "ls_flag 0"}) {
        load(text);
        states.push_back(flag->loadState);
    }
    // A bool alternates between the two states instead.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 1, 2}));
}

TEST(CVarText, LoadSkipsUnknownNamesAndComments)
{
    CVar* known = cvarRegister("load_known", CVarInt, "0", 0, "");
    CVar* title = cvarRegister("load_title", CVarString, "x", 0, "");
    // The values after an unknown name must be passed over without taking the next name for one of
    // them. Names are found after a line feed and after a block comment alike.
    load("unknown 1 2 3\n"
         "load_known +7  // comment\n"
         "/* block */ load_title \"two words\"\n"
         "another_unknown \"s\"");
    EXPECT_EQ(known->value.integer, 7);
    EXPECT_EQ(title->stringValue, "two words");
}

TEST(CVarText, LoadWithBadValuesReportsThroughTheLexer)
{
    LogCapture log;
    CVar* title = cvarRegister("bad_title", CVarString, "x", 0, "");
    CVar* flag = cvarRegister("bad_flag", CVarBool, "true", 0, "");
    CVar* number = cvarRegister("bad_number", CVarInt, "5", 0, "");
    CVar* vector = cvarRegister("bad_vector", CVarFloat3, "1 2 3", 0, "");
    // The failing 'x' is not consumed, so the third component meets it again and the same message
    // appears twice. Failed components become 0 here, whereas setFromString would keep the old 2
    // and 3.
    load("bad_vector 9 x 8\n");
    EXPECT_EQ(vector->value.floats[0], 9.0f);
    EXPECT_EQ(vector->value.floats[1], 0.0f);
    EXPECT_EQ(vector->value.floats[2], 0.0f);
    // After the broken string the load carries on to bad_flag, which has no value. Empty text
    // parses as false for a bool.
    load("bad_title \"broken\nbad_flag");
    EXPECT_EQ(title->stringValue, "") << "an unreadable value is parsed as empty text";
    EXPECT_FALSE(flag->value.boolean);
    // Empty text leaves an int as it was, so 5 remains. A value missing at the end of the text
    // adds no message.
    load("bad_number");
    EXPECT_EQ(number->value.integer, 5);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "expected float value, found 'x' in file vars.cfg",
                                  "expected float value, found 'x' in file vars.cfg",
                                  "newline inside string",
                              }));
}

TEST(CVarText, TextEndingWithALineFeedEndsTheLoadNormally)
{
    LogCapture log;
    CVar* number = cvarRegister("end_number", CVarInt, "0", 0x800000, "n");
    load("end_number 4\n");
    EXPECT_EQ(number->value.integer, 4);
    // The lexer reports that it found no further token after the line feed, but the load does not
    // count as failed: the write-out below still works.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"couldn't read expected token in file: vars.cfg"}));
    EXPECT_EQ(writeAll(0x800000), "end_number\t4\t\t// n\n");
}

} // namespace
