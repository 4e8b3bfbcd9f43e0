#pragma once

// The framework's string class, wide as in a Unicode build: UTF-16 text.

#include "platform/win32/win_types.h"

#include <string>
#include <string_view>

class CStringW {
public:
    CStringW() = default;
    CStringW(const WCHAR* text) : text_(text ? text : u"") {}
    CStringW(std::u16string_view text) : text_(text) {}

    operator const WCHAR*() const { return text_.c_str(); }
    const WCHAR* GetString() const { return text_.c_str(); }
    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    std::u16string_view view() const { return text_; }

    CStringW& operator+=(const CStringW& other);
    CStringW& operator+=(const WCHAR* other);
    CStringW& operator+=(WCHAR unit);
    friend CStringW operator+(CStringW left, const CStringW& right) { return left += right; }
    friend bool operator==(const CStringW& left, const CStringW& right) { return left.text_ == right.text_; }

    // The string of that id from the program's string table; FALSE (and empty) when there is none.
    BOOL LoadString(UINT id);
    // Formats with the run-time library's wide conventions ("%s" takes wide text).
    void Format(const WCHAR* format, ...);

private:
    std::u16string text_;
};

using CString = CStringW;
