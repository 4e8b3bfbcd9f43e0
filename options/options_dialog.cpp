/*
 * Fills the dialog from the settings and the adapter's display modes, and on OK copies the
 * controls back and saves. The rows of the list box and the vector of sizes share one order, so a
 * row's index is all that OK needs to find the chosen size. A failed save is logged and shown, and
 * the dialog stays open.
 */
#include "options/options_dialog.h"

#include "core/log_stream.h"
#include "d3dapp/d3d_application.h"
#include "options/options_app.h"
#include "options/resources/options_resources.h"
#include "options/settings_file.h"
#include "options/settings_path.h"
#include "platform/win32/path_translation.h"
#include "platform/windows/gdi.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window.h"

#include <algorithm>

namespace {

// The settings of the run, held by the application object. When there was no memory for them,
// a settings file without a tree stands in: the dialog shows the defaults and OK says that
// nothing was saved.
SettingsFile& runSettings()
{
    auto* app = static_cast<ZorvanOptionsApp*>(AfxGetApp());
    if (app && app->settings())
        return *app->settings();
    // Built on the first call that needs it and then kept, so filling, saving and reporting a
    // failure all use the same object.
    static SettingsFile none(chooseSettingsPath().c_str(), "there was no memory to load it");
    return none;
}

CString loadResourceString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

int checkOf(bool on)
{
    return on ? BST_CHECKED : BST_UNCHECKED;
}

} // namespace

BEGIN_MESSAGE_MAP(ZorvanOptionsDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDOK, &ZorvanOptionsDlg::OnBnClickedOk)
END_MESSAGE_MAP()

ZorvanOptionsDlg::ZorvanOptionsDlg(CWnd* parent)
    : CDialog(optionsDialogId, parent), icon(AfxGetApp()->LoadIcon(optionsIconId))
{
}

void ZorvanOptionsDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, optionsSizeLabelId, sizeLabel);
    DDX_Control(exchange, optionsSizeListId, sizeList);
    DDX_Control(exchange, optionsCursorCheckId, cursorCheck);
    DDX_Control(exchange, optionsSoundCheckId, soundCheck);
    DDX_Control(exchange, optionsIntroCheckId, introCheck);
}

BOOL ZorvanOptionsDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the control members to their windows;
    // fillControls works on those members, so it must come after.
    CDialog::OnInitDialog();
    fillControls();
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    return TRUE;
}

void ZorvanOptionsDlg::fillControls()
{
    SettingsFile& settings = runSettings();
    sizeLabel.SetWindowText(loadResourceString(optionsSizeLabelString));
    cursorCheck.SetWindowText(loadResourceString(optionsCursorString));
    soundCheck.SetWindowText(loadResourceString(optionsSoundString));
    soundCheck.SetCheck(checkOf(settings.getBool("HWSound", true)));

    // Must run before the loop below, which makes one row for each collected size.
    collectDisplayModes();

    DisplaySize stored{settings.getDisplayModeWidth(), settings.getDisplayModeHeight()};
    // Stays -1, which selects no row, when the stored size is not among the adapter's. With 800 x
    // 600, 1024 x 768 and 1280 x 720 collected and 1024 x 768 stored, it becomes 1.
    int selection = -1;
    for (const auto& [width, height] : sizes) {
        CString line;
        line.Format(u"%d x %d", width, height);
        // The dialog template gives the list no LBS_SORT style, so rows are appended and row i
        // stands for sizes[i]. A sorted list would order the texts and break that match.
        int index = sizeList.AddString(line);
        if (DisplaySize{width, height} == stored)
            selection = index;
    }
    sizeList.SetCurSel(selection);

    cursorCheck.SetCheck(checkOf(settings.getHWCursor()));
    introCheck.SetWindowText(loadResourceString(optionsIntroString));
    introCheck.SetCheck(checkOf(settings.getIntro()));
}

void ZorvanOptionsDlg::collectDisplayModes()
{
    // The framework and its device live only while the modes are read.
    CD3DApplication framework(false);
    if (FAILED(framework.attachWindow(m_hWnd)))
        return;
    const GrowableArray& modes = framework.deviceSettings().current().adapter->displayModes;
    sizes.reserve(modes.count());
    for (std::uint32_t i = 0; i < modes.count(); ++i) {
        // An adapter lists a mode for each refresh rate, so the same width and height can come up
        // several times; insertDisplayMode drops the repeats.
        const auto& mode = modes.value<D3DDISPLAYMODE>(i);
        insertDisplayMode(static_cast<int>(mode.Width), static_cast<int>(mode.Height));
    }
}

void ZorvanOptionsDlg::insertDisplayMode(int width, int height)
{
    DisplaySize size{width, height};
    // Finds the first size not below the new one, comparing width before height. Given 800 x 600
    // and 1024 x 768, a new 1024 x 600 goes between them, while a second 1024 x 768 finds its
    // equal and is not inserted. The test for the end must come first, as there is no element to
    // compare there.
    auto place = std::lower_bound(sizes.begin(), sizes.end(), size);
    if (place == sizes.end() || *place != size)
        sizes.insert(place, size);
}

std::optional<std::string> ZorvanOptionsDlg::applySettings()
{
    SettingsFile& settings = runSettings();
    int selection = sizeList.GetCurSel();
    // GetCurSel gives a negative value when no row is selected; the stored size is then left
    // alone, so pressing OK does not replace a size the adapter does not list.
    if (selection >= 0 && selection < static_cast<int>(sizes.size())) {
        settings.setDisplayModeWidth(sizes[selection].first);
        settings.setDisplayModeHeight(sizes[selection].second);
    }
    settings.setHWCursor(cursorCheck.GetCheck() > 0);
    settings.setBool("HWSound", soundCheck.GetCheck() > 0);
    settings.setIntro(introCheck.GetCheck() > 0);
    // The tree in memory already holds the new values if this fails. Another OK sets them again
    // from the controls and retries.
    return settings.save();
}

void ZorvanOptionsDlg::reportSaveFailure(const std::string& reason)
{
    // The player looks for the file by its full path on this system, not by the program's own form.
    const std::string path = win32::toHostFullPath(runSettings().getPath());
    QEL::logLine("ERROR", "Can't save settings file ", path, ": ", reason);
    const std::string text = "The settings could not be saved.\n\nFile: " + path + "\nReason: " + reason;
    // Zeroed, so the message box gets an empty title if the window text can't be read; a longer
    // title is cut to 63 characters.
    char caption[64] = {};
    ::GetWindowTextA(m_hWnd, caption, sizeof caption);
    MessageBoxA(m_hWnd, text.c_str(), caption, MB_OK | MB_ICONERROR);
}

void ZorvanOptionsDlg::OnBnClickedOk()
{
    // A failed save keeps the dialog open: the player can try again or cancel.
    if (std::optional<std::string> failure = applySettings()) {
        reportSaveFailure(*failure);
        return;
    }
    CDialog::OnOK();
}

void ZorvanOptionsDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // Only the minimized window gets here, and draws its own icon. CPaintDC also validates the
    // window's update region; without it WM_PAINT would keep coming.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    RECT client;
    GetClientRect(&client);
    // Centres the icon, rounding an odd remainder up: a client width of 37 and an icon width of 32
    // give (37 - 32 + 1) / 2 = 3.
    int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, icon);
}

HCURSOR ZorvanOptionsDlg::OnQueryDragIcon()
{
    return icon;
}

void ZorvanOptionsDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    CDialog::OnSysCommand(id, lParam);
}
