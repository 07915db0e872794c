// Translation of POSIX errno values into Win32 error codes.
#ifndef WIN32_ERROR_MAP_H
#define WIN32_ERROR_MAP_H

#include <windows.h>

DWORD win32_error_from_errno(int error);

// Sets the last error from errno and returns FALSE, for the BOOL calls.
BOOL win32_fail_errno(void);

// Sets the last error and returns FALSE.
BOOL win32_fail(DWORD error);

#endif
