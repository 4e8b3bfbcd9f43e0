// What an object's failure note writes: each failure (the line of code that reports it) once per
// device life, whatever numbers its line carries; a new life or a forgotten note writes it again.

#include "render/common/failure_note.h"
#include "tests/core/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testing::ElementsAre;

class FailureNoteTest : public testing::Test {
protected:
    FailureNoteTest() { FailureNote::newDeviceLife(); }

    // Two failures of one object, each reported by a line of its own.
    void failToBind(int attempt) { note.write("ERROR", "bind ", attempt, " failed"); }
    void failToDraw() { note.write("WARNING", "draw failed"); }

    LogCapture log;
    FailureNote note;
};

TEST_F(FailureNoteTest, EachFailureIsWrittenOncePerDeviceLife)
{
    for (int i = 0; i < 1000; ++i) {
        failToBind(i);
        failToDraw();
    }
    EXPECT_THAT(log.messages(), ElementsAre("bind 0 failed", "draw failed"));

    FailureNote::newDeviceLife();
    for (int i = 0; i < 1000; ++i)
        failToBind(i);
    EXPECT_THAT(log.messages(), ElementsAre("bind 0 failed", "draw failed", "bind 0 failed"));
    EXPECT_THAT(log.lines().back(), testing::HasSubstr("\tERROR\t"));
}

TEST_F(FailureNoteTest, EachObjectKeepsItsOwnNote)
{
    FailureNote other;
    for (int i = 0; i < 3; ++i) {
        failToDraw();
        other.write("WARNING", "draw failed");
    }
    EXPECT_EQ(log.messages().size(), 2u);
}

TEST_F(FailureNoteTest, AForgottenNoteWritesAgain)
{
    failToDraw();
    note.forget();
    failToDraw();
    failToDraw();
    EXPECT_EQ(log.messages().size(), 2u);
}

// An object that reports more kinds of failure than its note remembers writes the oldest again,
// and never the ones it remembers.
TEST_F(FailureNoteTest, PastTheRememberedKindsTheOldestIsWrittenAgain)
{
    const std::function<void()> kinds[] = {
        [this] { note.write("ERROR", "kind 0"); },
        [this] { note.write("ERROR", "kind 1"); },
        [this] { note.write("ERROR", "kind 2"); },
        [this] { note.write("ERROR", "kind 3"); },
        [this] { note.write("ERROR", "kind 4"); },
    };
    for (const auto& fail : kinds)
        fail();
    for (int kind : {4, 1, 0})
        kinds[kind]();
    EXPECT_THAT(log.messages(), ElementsAre("kind 0", "kind 1", "kind 2", "kind 3", "kind 4", "kind 0"));
}

} // namespace
