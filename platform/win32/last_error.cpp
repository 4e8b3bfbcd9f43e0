/*
 * Keeps a separate error code per thread; reading it does not reset it.
 */
#include "platform/win32/last_error.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD error)
{
    lastError = error;
}
