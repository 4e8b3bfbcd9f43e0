// Mnemonics: Alt with a character acts on the control whose text marks that character with "&".

#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/window.h"
#include "tests/platform/windows/dialog_fixture.h"
#include "tests/platform/windows/keyboard_keys.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace windows_test;

namespace {

// The key that types the character, by where it lies on the keyboard, pressed with Alt (and
// Shift for a capital), as the screen reports it.
void typeWithAlt(WPARAM key, DWORD scanCode, std::u16string_view typed, bool shift)
{
    // The keys go to whichever window is active, so the dialog under test must be the active one
    // when this is called.
    HWND window = GetActiveWindow();
    const winsys::KeyStroke stroke{key, scanCode, false};
    // Modifiers type no character, hence the empty text. Alt must go down before the character key
    // for the stroke to count as a mnemonic.
    winsys::postKeyPress(window, leftAlt, u"");
    if (shift)
        winsys::postKeyPress(window, leftShift, u"");
    // The typed text travels beside the key code, so one key can deliver a small letter or a
    // capital.
    winsys::postKeyPress(window, stroke, typed);
    winsys::postKeyRelease(window, stroke);
    if (shift)
        winsys::postKeyRelease(window, leftShift);
    // Everything pressed is let go again, Alt last, so no modifier stays held into the next row.
    winsys::postKeyRelease(window, leftAlt);
}

// German keys: Ö where the US ";" lies, Ü where "[" lies.
constexpr WPARAM keyO = VK_OEM_1;
constexpr DWORD scanO = 0x27;
constexpr WPARAM keyU = VK_OEM_4;
constexpr DWORD scanU = 0x1A;

TEST_F(DialogTest, AltWithACharacterActsOnTheControlWhoseMnemonicItIs)
{
    using Commands = std::vector<std::pair<int, int>>;
    const Commands nothing;
    const Commands cursorClicked{{sampleCursorCheckId, BN_CLICKED}};
    // Matching ignores case, and a doubled ampersand is used up as a pair. In "&&&Xtra cursor" the
    // first two make a literal ampersand and the third marks X, so typing "x" clicks the control.
    const struct {
        const char* name;
        int control;
        std::u16string text;
        WPARAM key;
        DWORD scanCode;
        std::u16string typed;
        bool shift;
        // The focus afterwards (it starts on OK), and what the dialog heard.
        int focus;
        Commands commands;
        // The first id is disabled and the second hidden, with 0 for none. Rows that leave it out
        // keep every control in reach.
        OutOfReach outOfReach{};
    } cases[] = {
        {"a small letter outside ASCII for a capital mnemonic", sampleCursorCheckId, u"&Öffnen", keyO, scanO, u"ö",
         false, sampleCursorCheckId, cursorClicked},
        {"a capital outside ASCII for a small mnemonic", sampleCursorCheckId, u"&überall", keyU, scanU, u"Ü", true,
         sampleCursorCheckId, cursorClicked},
        {"a Latin capital typed for a small one", sampleCursorCheckId, u"Hardware &cursor", 'C', 0x2E, u"C", true,
         sampleCursorCheckId, cursorClicked},
        {"\"&&\" is an ampersand, no mnemonic", sampleCursorCheckId, u"Cursor && &&pointer", 'P', 0x19, u"p", false,
         IDOK, nothing},
        {"nor is the ampersand itself", sampleCursorCheckId, u"Cursor && pointer", '7', 0x08, u"&", true, IDOK,
         nothing},
        {"\"&&&X\" has X", sampleCursorCheckId, u"&&&Xtra cursor", 'X', 0x2D, u"x", false, sampleCursorCheckId,
         cursorClicked},
        {"a disabled control does not answer", sampleCursorCheckId, u"&Hardware cursor", 'H', 0x23, u"h", false, IDOK,
         nothing, {sampleCursorCheckId}},
        {"a hidden control does not answer", sampleCursorCheckId, u"&Hardware cursor", 'H', 0x23, u"h", false, IDOK,
         nothing, {0, sampleCursorCheckId}},
        {"a label gives the focus to the next tab stop", sampleLabelId, u"&Video mode:", 'V', 0x2F, u"v", false,
         sampleCursorCheckId, nothing},
        {"past a disabled one", sampleLabelId, u"&Video mode:", 'V', 0x2F, u"v", false, sampleSoundCheckId, nothing,
         {sampleCursorCheckId}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each row puts the focus back on OK, which is what the rows expecting
        // no answer check for.
        HWND dialog = openModeless();
        SetWindowTextW(GetDlgItem(dialog, c.control), c.text.c_str());
        c.outOfReach.apply(dialog);
        // Drops whatever was heard during preparation, so that only the mnemonic's own commands
        // are compared.
        record.commands.clear();
        // This only queues the strokes; nothing acts on them until runQueued.
        typeWithAlt(c.key, c.scanCode, c.typed, c.shift);
        runQueued(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus);
        // Checked apart from the focus because a label moves the focus without sending a click.
        EXPECT_EQ(record.commands, c.commands);
        // Closed before the next row opens its own dialog, as typeWithAlt depends on the active
        // window.
        DestroyWindow(dialog);
    }
}

} // namespace
