#pragma once

// The options program's application object: chooses and loads the settings file while the
// program's globals are constructed, then runs the options dialog once.

#include "platform/mfc/afx_app.h"

#include <memory>

class SettingsFile;

class ZorvanOptionsApp : public CWinApp {
public:
    ZorvanOptionsApp();
    ~ZorvanOptionsApp() override;

    BOOL InitInstance() override;

    // The settings of the run; null only when there was no memory for them.
    SettingsFile* settings() const { return settingsFile.get(); }

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Destroyed without saving: only the dialog's OK writes the file.
    std::unique_ptr<SettingsFile> settingsFile;
};
