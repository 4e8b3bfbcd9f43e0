#pragma once

// CWnd: a C++ object bound to a window of the window system, with message-map dispatch.

#include "platform/mfc/afx_cmd_target.h"
#include "platform/mfc/afx_string.h"
#include "platform/windows/user_types.h"

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Binds the object to a window, or forgets the window; the window itself is untouched.
    BOOL Attach(HWND window);
    HWND Detach();
    // The object bound to a window, or null.
    static CWnd* FromHandlePermanent(HWND window);
    // Unbinds the objects whose windows no longer exist.
    static void detachDestroyed();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SetWindowText(const WCHAR* text);
    void GetWindowText(CStringW& text) const;
    void GetClientRect(RECT* rect) const;
    BOOL IsIconic() const;
    HICON SetIcon(HICON icon, BOOL bigIcon);

    // The framework's processing of one message: the message map, else the default.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the message in hand.
    LRESULT Default();

    void OnPaint();
    void OnSysCommand(UINT id, LPARAM lParam);
    HCURSOR OnQueryDragIcon();

private:
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const CurrentMessage* current_ = nullptr;
};

// A device context; CPaintDC paints a window between BeginPaint and EndPaint.
class CDC {
public:
    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON icon);
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    PAINTSTRUCT m_ps{};

private:
    HWND window_;
};
