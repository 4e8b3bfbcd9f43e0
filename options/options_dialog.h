#pragma once

// The options dialog: the list of screen sizes the Direct3D framework finds on the chosen
// adapter, and the three switches of the settings file. OK writes them; Cancel does not.

#include "platform/mfc/mfc.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class ZorvanOptionsDlg : public CDialog {
public:
    explicit ZorvanOptionsDlg(CWnd* parent = nullptr);

protected:
    DECLARE_MESSAGE_MAP()

    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnBnClickedOk();

private:
    using DisplaySize = std::pair<int, int>; // width, height

    void fillControls();
    // Reads the sizes of the adapter the framework chooses for this window. When the framework
    // cannot attach to it, it has already asked the dialog to close and the list stays empty.
    void collectDisplayModes();
    // Keeps the list ascending by width, then height, without duplicates.
    void insertDisplayMode(int width, int height);
    // Copies the controls into the settings and saves them: why the save failed, or nothing.
    std::optional<std::string> applySettings();
    // Tells the player and the log that OK could not write the settings file.
    void reportSaveFailure(const std::string& reason);

    HICON icon;
    CStatic sizeLabel;
    CListBox sizeList;
    CButton cursorCheck;
    CButton soundCheck;
    CButton introCheck;
    std::vector<DisplaySize> sizes;
};
