#pragma once

// Ids of the options program's resources and of the dialog's controls.

#include "platform/windows/user_types.h"

// Russian (Russia): the language the resources were made in.
inline constexpr WORD optionsLanguage = 1049;

inline constexpr WORD optionsIconId = 128;
inline constexpr WORD optionsDialogId = 102;
inline constexpr WORD optionsBannerBitmapId = 143;

inline constexpr WORD optionsSizeLabelString = 132;
inline constexpr WORD optionsCursorString = 133;
inline constexpr WORD optionsIntroString = 136;
inline constexpr WORD optionsSoundString = 137;

inline constexpr int optionsSizeListId = 1005;
inline constexpr int optionsSizeLabelId = 1006;
inline constexpr int optionsCursorCheckId = 1007;
inline constexpr int optionsIntroCheckId = 1008;
inline constexpr int optionsSoundCheckId = 1009;
inline constexpr int optionsBannerId = 1011;
