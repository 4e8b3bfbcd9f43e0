#pragma once

// The framework's own failure codes, the kinds of report and the texts the user is shown.

#include "platform/win32/win_types.h"

inline constexpr HRESULT appErrNoDirect3D = static_cast<HRESULT>(0x82000001u);
inline constexpr HRESULT appErrNoCompatibleDevices = static_cast<HRESULT>(0x82000003u);
inline constexpr HRESULT appErrNoWindowableDevices = static_cast<HRESULT>(0x82000004u);
inline constexpr HRESULT appErrNoHardwareDevice = static_cast<HRESULT>(0x82000005u);
inline constexpr HRESULT appErrHalNotCompatible = static_cast<HRESULT>(0x82000006u);
inline constexpr HRESULT appErrNoWindowedHal = static_cast<HRESULT>(0x82000007u);
inline constexpr HRESULT appErrNoDesktopHal = static_cast<HRESULT>(0x82000009u);
inline constexpr HRESULT appErrNonZeroRefCount = static_cast<HRESULT>(0x8200000Au);
inline constexpr HRESULT appErrMediaNotFound = static_cast<HRESULT>(0x8200000Bu);
inline constexpr HRESULT appErrResetFailed = static_cast<HRESULT>(0x8200000Cu);
inline constexpr HRESULT appErrNullRefDevice = static_cast<HRESULT>(0x8200000Du);
inline constexpr HRESULT errFileNotFound = static_cast<HRESULT>(0x80070002u);

// Kinds of report; any other number is a plain warning.
inline constexpr int reportWarning = 0;
inline constexpr int reportFatal = 1;
inline constexpr int reportReferenceFallback = 2;

// The text shown for a failure code.
const char* errorMessageText(HRESULT code);

// Appended to the text of a fatal report and of a fall-back to the reference device.
inline constexpr const char* fatalReportSentence = "\n\nGame will now exit.";
inline constexpr const char* referenceFallbackSentence =
    "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\n"
    "Direct3D feature set, but runs very slowly.";
