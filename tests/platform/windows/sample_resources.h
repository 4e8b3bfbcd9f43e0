#pragma once

// A sample program's resources for tests: the settings dialog 102 with its nine controls,
// its strings, its bitmap 143 and its icon 128, all in language 1049; plus a 32 x 32
// monochrome icon 129 whose left half is transparent.

#include "platform/windows/dialog_template.h"
#include "platform/windows/user_types.h"

namespace windows_test {

inline constexpr WORD sampleLanguage = 1049;
inline constexpr WORD sampleDialogId = 102;
inline constexpr WORD sampleIconId = 128;
inline constexpr WORD sampleMonochromeIconId = 129;
inline constexpr WORD sampleBitmapId = 143;

inline constexpr int sampleListId = 1005;
inline constexpr int sampleLabelId = 1006;
inline constexpr int sampleCursorCheckId = 1007;
inline constexpr int sampleIntroCheckId = 1008;
inline constexpr int sampleSoundCheckId = 1009;
inline constexpr int samplePictureId = 1011;

// The colour of pixel (x, y) of the 32-pixel image of icon 128 at 24 bits.
std::uint32_t sampleIconPixel(int x, int y);
// True where icon 128 is transparent.
bool sampleIconTransparent(int x, int y);

// The settings dialog's template.
winsys::DialogTemplate sampleDialogTemplate();

// Registers the resources once; later calls do nothing.
void registerSampleResources();

} // namespace windows_test
