/*
 * Binds C++ objects to window handles and turns window messages into member calls. A shared map
 * from handle to object answers lookups; Attach and Detach change an object's m_hWnd and its map
 * entry together. WindowProc records the message in hand, offers it to OnWndMsg, and passes it to
 * DefWindowProc when no handler takes it. Handlers that want the standard behaviour call Default,
 * which replays that record.
 */
#include "platform/mfc/afx_wnd.h"

#include "platform/mfc/afx_ids.h"
#include "platform/windows/gdi.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"

#include <map>
#include <vector>

namespace {

// The windows bound to objects.
std::map<HWND, CWnd*>& permanentMap()
{
    static std::map<HWND, CWnd*> map;
    return map;
}

} // namespace

CWnd::~CWnd()
{
    Detach();
}

BOOL CWnd::Attach(HWND window)
{
    // One object per window and one window per object: a null handle, an object already bound or a
    // window already in the map is refused with nothing changed.
    if (!window || m_hWnd || permanentMap().count(window))
        return FALSE;
    m_hWnd = window;
    permanentMap()[window] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND window = m_hWnd;
    if (window)
        permanentMap().erase(window);
    m_hWnd = nullptr;
    return window;
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    auto found = permanentMap().find(window);
    return found == permanentMap().end() ? nullptr : found->second;
}

void CWnd::detachDestroyed()
{
    // Detach erases from the map, which would invalidate the iterator of a loop over it, so the
    // objects are collected first.
    std::vector<CWnd*> gone;
    for (const auto& [window, object] : permanentMap())
        if (!IsWindow(window))
            gone.push_back(object);
    for (CWnd* object : gone)
        object->Detach();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(const WCHAR* text)
{
    SetWindowTextW(m_hWnd, text);
}

void CWnd::GetWindowText(CStringW& text) const
{
    // One unit more than the text length, for the terminator GetWindowTextW writes; the returned
    // length then leaves it out.
    std::u16string buffer(static_cast<std::size_t>(GetWindowTextLengthW(m_hWnd)) + 1, u'\0');
    int length = GetWindowTextW(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
    text = CStringW(std::u16string_view(buffer.data(), static_cast<std::size_t>(length)));
}

void CWnd::GetClientRect(RECT* rect) const
{
    ::GetClientRect(m_hWnd, rect);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {}}};
    static const AFX_MSGMAP map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The record lives on this call's stack. A handler can cause another message to this same
    // object, so the outer record is put back before returning.
    CurrentMessage now{message, wParam, lParam};
    const CurrentMessage* outer = current_;
    current_ = &now;
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    current_ = outer;
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    if (message == WM_COMMAND)
        return OnCommand(wParam, lParam);
    const AFX_MSGMAP_ENTRY* entry = findEntry(message, 0, 0);
    if (!entry) {
        // Help (F1) is the help command, routed like any other.
        return message == WM_HELP && OnCommand(ID_HELP, 0);
    }
    // The signature tells which pfn member holds the handler and so which arguments it takes and
    // whether it gives a result.
    switch (entry->nSig) {
    case AfxSig_vv:
        (this->*entry->pfn.vv)();
        break;
    case AfxSig_vwl:
        (this->*entry->pfn.vwl)(static_cast<UINT>(wParam), lParam);
        break;
    case AfxSig_hv:
        *result = reinterpret_cast<LRESULT>((this->*entry->pfn.hv)());
        break;
    case AfxSig_end:
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    // A wParam of 0x00010002 gives id 2 and notification code 1.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Outside WindowProc there is no message to replay, and the result is 0.
    return current_ ? DefWindowProc(current_->message, current_->wParam, current_->lParam) : 0;
}

void CWnd::OnPaint()
{
    Default();
}

void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}

HCURSOR CWnd::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(Default());
}

BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    return ::DrawIcon(m_hDC, x, y, icon);
}

// The handle is copied, so EndPaint gets the same window even if the object is detached while
// painting.
CPaintDC::CPaintDC(CWnd* window) : window_(window->m_hWnd)
{
    m_hDC = BeginPaint(window_, &m_ps);
}

CPaintDC::~CPaintDC()
{
    EndPaint(window_, &m_ps);
}
