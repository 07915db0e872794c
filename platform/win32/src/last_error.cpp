// The calling thread's last error, as GetLastError() reports it.
#include <windows.h>

static thread_local DWORD last_error = ERROR_SUCCESS;

DWORD GetLastError(void)
{
    return last_error;
}

void SetLastError(DWORD error)
{
    last_error = error;
}
