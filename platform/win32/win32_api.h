#pragma once

// Every call of the Win32 stand-in (kernel32 and shell32), for code that wants them all.

#include "platform/win32/close_handle.h"
#include "platform/win32/critical_section.h"
#include "platform/win32/current_directory.h"
#include "platform/win32/file_api.h"
#include "platform/win32/file_attributes.h"
#include "platform/win32/file_mapping.h"
#include "platform/win32/find_files.h"
#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"
#include "platform/win32/shell_folder.h"
#include "platform/win32/time_api.h"
#include "platform/win32/win_types.h"
