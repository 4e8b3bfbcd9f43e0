/*
 * Turns each control method into a window message sent to the object's handle and returns the
 * control's answer as an int. The controls keep all state.
 */
#include "platform/mfc/afx_controls.h"

#include "platform/windows/message_queue.h"

#include <string>

namespace {

int send(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return static_cast<int>(SendMessageW(control, message, wParam, lParam));
}

} // namespace

int CButton::GetCheck() const
{
    return send(m_hWnd, BM_GETCHECK);
}

void CButton::SetCheck(int check)
{
    send(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check));
}

int CListBox::AddString(const WCHAR* text)
{
    return send(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

int CListBox::GetCount() const
{
    return send(m_hWnd, LB_GETCOUNT);
}

int CListBox::GetCurSel() const
{
    return send(m_hWnd, LB_GETCURSEL);
}

int CListBox::SetCurSel(int index)
{
    return send(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index));
}

int CListBox::GetText(int index, CStringW& text) const
{
    int length = send(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    // A negative length is the list box's error answer, for example for an index out of range.
    if (length < 0) {
        text.Empty();
        return length;
    }
    // The extra element holds the terminator LB_GETTEXT writes: a text of 3 characters needs 4,
    // and only 3 go into the result.
    std::u16string buffer(static_cast<std::size_t>(length) + 1, u'\0');
    send(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    text = CStringW(std::u16string_view(buffer.data(), static_cast<std::size_t>(length)));
    return length;
}

void CListBox::ResetContent()
{
    send(m_hWnd, LB_RESETCONTENT);
}
