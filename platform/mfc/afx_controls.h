#pragma once

// The control classes: thin objects over the window system's controls.

#include "platform/mfc/afx_wnd.h"

class CStatic : public CWnd {};

class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);
};

class CListBox : public CWnd {
public:
    int AddString(const WCHAR* text);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetText(int index, CStringW& text) const;
    void ResetContent();
};
