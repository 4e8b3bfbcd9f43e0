#pragma once

// Points and rectangles: the one test of a point against a rectangle, and a point's packing into
// a mouse message's lParam (signed 16-bit x in the low word, y in the high word) and back.

#include "platform/windows/user_types.h"

// True when the point lies in the rectangle: its left and top edges are in it, its right and
// bottom edges are not.
inline BOOL PtInRect(const RECT* rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom
               ? TRUE
               : FALSE;
}

namespace winsys {

inline LPARAM pointParam(POINT point)
{
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

inline POINT pointOfParam(LPARAM param)
{
    return {GET_X_LPARAM(param), GET_Y_LPARAM(param)};
}

} // namespace winsys
