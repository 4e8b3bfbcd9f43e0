#pragma once

// The window system's bitmaps and icons as Qt images, read through GDI.

#include "platform/windows/user_types.h"

#include <QImage>

namespace view {

QImage bitmapImage(HBITMAP bitmap);
// The icon with its mask as transparency; a null image for a handle that is no icon.
QImage iconImage(HICON icon);

} // namespace view
