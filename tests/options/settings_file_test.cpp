/*
 * Runs SettingsFile against real files in the fixture's folder. A test writes a document, opens
 * it, compares the five settings with expected values, changes them, saves, and then checks the
 * file's text or opens it again. Saving gives no value on success and a message on failure, and
 * both outcomes are tested, as are documents whose keys are missing or unusable.
 */
#include "options/settings_file.h"

#include "tests/attr/attr_files_fixture.h"

namespace {

// A settings file whose top object "Top" holds the given elements in "UserData".
std::string settingsWith(const std::string& userData)
{
    return document("<object name=\"UserData\">" + userData + "</object>");
}

class SettingsFileTest : public AttrFilesTest {
protected:
    // The text must be on disk before the object is made, because the tests expect the content to
    // be read at construction. Each call replaces the previous proData.xml.
    SettingsFile open(const std::string& content)
    {
        write("proData.xml", content);
        return SettingsFile(path("proData.xml").c_str());
    }
};

// Tests fill this by position, so the field order matters: {1600, 900, true, false, false} means
// 1600 by 900, cursor on, intro off, sound off. Swapped booleans would still compile.
struct Values {
    int width;
    int height;
    bool hwCursor;
    bool intro;
    bool hwSound;
};

Values valuesOf(const SettingsFile& settings)
{
    // HWSound is read through the general getter, so its default of true is the one passed here.
    return {settings.getDisplayModeWidth(), settings.getDisplayModeHeight(), settings.getHWCursor(),
            settings.getIntro(), settings.getBool("HWSound", true)};
}

void expectValues(const SettingsFile& settings, const Values& expected)
{
    const Values actual = valuesOf(settings);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.hwCursor, expected.hwCursor);
    EXPECT_EQ(actual.intro, expected.intro);
    EXPECT_EQ(actual.hwSound, expected.hwSound);
}

// The setters report nothing here, so a test learns which changes were taken only by reading the
// values back.
void setAll(SettingsFile& settings, const Values& values)
{
    settings.setDisplayModeWidth(values.width);
    settings.setDisplayModeHeight(values.height);
    settings.setHWCursor(values.hwCursor);
    settings.setIntro(values.intro);
    settings.setBool("HWSound", values.hwSound);
}

// The two sets differ in every field, so an ignored change can be told from an accepted one for
// each setting.
constexpr Values kDefaults{1024, 768, false, true, true};
constexpr Values kChosen{1280, 1024, true, false, false};

TEST_F(SettingsFileTest, ReadsTheStoredKeys)
{
    SettingsFile settings =
        open(settingsWith("<integer name=\"DisplayModeWidth\" value=\"1600\" /><integer name=\"DisplayModeHeight\" "
                          "value=\"900\" /><boolean name=\"HWCursor\" value=\"true\" /><boolean name=\"Intro\" "
                          "value=\"false\" /><boolean name=\"HWSound\" value=\"false\" />"));
    expectValues(settings, {1600, 900, true, false, false});
}

TEST_F(SettingsFileTest, MissingKeysGiveTheirDefaults)
{
    SettingsFile settings = open(settingsWith("<boolean name=\"Intro\" value=\"false\" />"));
    expectValues(settings, {1024, 768, false, false, true});
}

TEST_F(SettingsFileTest, SetBoolCreatesMissingKeysAndTheSizeKeysAreNeverCreated)
{
    SettingsFile settings = open(settingsWith(""));
    setAll(settings, {1280, 1024, false, false, false});
    // The width and height stay at 1024 by 768 although 1280 by 1024 was set, because neither key
    // was stored. HWCursor was set to its default, so only the saved text below shows that its key
    // was created.
    expectValues(settings, {1024, 768, false, false, false});
    EXPECT_EQ(settings.save(), std::nullopt);
    // The keys come out in name order, not in the order they were set: HWSound precedes Intro.
    EXPECT_EQ(read("proData.xml"),
              "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n<root>\r\n    <object name=\"Top\">\r\n"
              "        <object name=\"UserData\">\r\n"
              "            <boolean name=\"HWCursor\" value=\"false\" />\r\n"
              "            <boolean name=\"HWSound\" value=\"false\" />\r\n"
              "            <boolean name=\"Intro\" value=\"false\" />\r\n"
              "        </object>\r\n    </object>\r\n</root>\r\n");
}

TEST_F(SettingsFileTest, ChangedValuesAreSavedAndSavingTwiceWritesTheSameText)
{
    SettingsFile settings = open(settingsWith(
        "<integer name=\"DisplayModeWidth\" value=\"1600\" /><integer name=\"DisplayModeHeight\" value=\"900\" />"));
    setAll(settings, kChosen);
    EXPECT_EQ(settings.save(), std::nullopt);
    const std::string first = read("proData.xml");
    EXPECT_EQ(settings.save(), std::nullopt);
    EXPECT_EQ(read("proData.xml"), first);
    // A new object reads the file again, so this checks what was stored and not what the first
    // object holds in memory.
    expectValues(SettingsFile(path("proData.xml").c_str()), kChosen);
}

TEST_F(SettingsFileTest, UnusableKeysCountAsAbsentAndTheTreeIsSavedUnchanged)
{
    const std::string documents[] = {
        // Keys stored under other types than their own are never retyped.
        settingsWith("<string name=\"DisplayModeWidth\" value=\"1600\" /><boolean name=\"DisplayModeHeight\" "
                     "value=\"true\" /><integer name=\"HWCursor\" value=\"1\" /><string name=\"Intro\" "
                     "value=\"false\" /><float name=\"HWSound\" value=\"0.\" />"),
        document("<integer name=\"Other\" value=\"3\" />"),
        document("<integer name=\"UserData\" value=\"3\" />"),
    };
    for (const std::string& content : documents) {
        SettingsFile settings = open(content);
        expectValues(settings, kDefaults);
        setAll(settings, kChosen);
        expectValues(settings, kDefaults);
        EXPECT_EQ(settings.save(), std::nullopt);
        // Both sides are parsed first, so the comparison is of the trees and not of their layout.
        EXPECT_EQ(compactText(Attr::parseAttributes(read("proData.xml").c_str())),
                  compactText(Attr::parseAttributes(content.c_str())));
    }
}

TEST_F(SettingsFileTest, AMissingOrUnreadableFileGivesDefaultsIsNeverWrittenAndSavingSaysWhy)
{
    {
        SettingsFile missing(path("proData.xml").c_str());
        expectValues(missing, kDefaults);
        setAll(missing, kChosen);
        // No file is made, and saving says so: the choices are not kept.
        EXPECT_EQ(missing.save(), "the file does not exist");
        EXPECT_FALSE(exists("proData.xml"));
    }
    // A file that exists but cannot be read is never written, and saving says why.
    const std::string cut = settingsWith("<boolean name=\"Intro\" value=\"false\" />").substr(0, 90);
    SettingsFile broken = open(cut);
    expectValues(broken, kDefaults);
    setAll(broken, kChosen);
    EXPECT_EQ(broken.save(), "the file could not be read: line 1, column 90: Failed to read Element name");
    EXPECT_EQ(read("proData.xml"), cut);
}

TEST_F(SettingsFileTest, AFailedSaveSaysWhyAndKeepsTheOldFile)
{
    const std::string stored = settingsWith("<boolean name=\"Intro\" value=\"true\" />");
    SettingsFile settings = open(stored);
    settings.setIntro(false);
    // A folder, not empty, where the new text would be written first: this blocks even the superuser.
    write("proData.xml.tmp/blocker", "");
    EXPECT_EQ(settings.save(), "Is a directory");
    EXPECT_EQ(read("proData.xml"), stored);
    // With the folder gone, the same object can save, and the file then holds the change made
    // before the failed attempt: a failed save does not lose it.
    std::filesystem::remove_all(folder.host("proData.xml.tmp"));
    EXPECT_EQ(settings.save(), std::nullopt);
    EXPECT_FALSE(SettingsFile(path("proData.xml").c_str()).getIntro());

    write("gone/proData.xml", stored);
    // The object is opened while its file still exists and the folder is removed afterwards, so
    // the system's own error is expected and not the message for a file missing from the start.
    SettingsFile orphan(path("gone/proData.xml").c_str());
    std::filesystem::remove_all(folder.host("gone"));
    EXPECT_EQ(orphan.save(), "No such file or directory");
}

} // namespace
