/*
 * Appends, resource loading and formatting all end in one UTF-16 std::u16string, which carries its
 * own length.
 */
#include "platform/mfc/afx_string.h"

#include "platform/win32/crt_printf.h"
#include "platform/windows/resources.h"

#include <cstdarg>
#include <vector>

CStringW& CStringW::operator+=(const CStringW& other)
{
    text_ += other.text_;
    return *this;
}

CStringW& CStringW::operator+=(const WCHAR* other)
{
    if (other)
        text_ += other;
    return *this;
}

CStringW& CStringW::operator+=(WCHAR unit)
{
    text_ += unit;
    return *this;
}

BOOL CStringW::LoadString(UINT id)
{
    const WCHAR* inPlace = nullptr;
    // A buffer size of 0 makes LoadStringW store a pointer to the resource itself instead of
    // copying it. That text has no terminator, so the returned length must bound the assign.
    int length = LoadStringW(GetModuleHandleA(nullptr), id, reinterpret_cast<LPWSTR>(&inPlace), 0);
    text_.assign(inPlace ? inPlace : u"", static_cast<std::size_t>(length));
    return length > 0 ? TRUE : FALSE;
}

void CStringW::Format(const WCHAR* format, ...)
{
    constexpr std::size_t largest = 1 << 20;
    std::vector<WCHAR> buffer(256);
    for (;;) {
        va_list args;
        // Each attempt consumes the argument list, so it is started afresh.
        va_start(args, format);
        int written = vswprintf_s(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (written >= 0) {
            text_.assign(buffer.data(), static_cast<std::size_t>(written));
            return;
        }
        // A bad format fails at any size; give up once the buffer is absurdly large.
        if (buffer.size() >= largest) {
            text_.clear();
            return;
        }
        // Sizes run 256, 1024, 4096 and on to 1048576, the last one tried.
        buffer.resize(buffer.size() * 4);
    }
}
