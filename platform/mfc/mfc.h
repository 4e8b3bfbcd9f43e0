#pragma once

// The dialog framework: everything a dialog program includes.

#include "platform/mfc/afx_app.h"
#include "platform/mfc/afx_controls.h"
#include "platform/mfc/afx_dialog.h"
#include "platform/mfc/afx_ids.h"
#include "platform/mfc/afx_string.h"
#include "platform/mfc/afx_wnd.h"
