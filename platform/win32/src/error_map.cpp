// Translation of POSIX errno values into the Win32 codes that callers test.
#include "error_map.h"

#include <errno.h>

// Turns errno values into Win32 codes and records them as the last error. Several errno values may
// share one code, so the original cannot be recovered from it.
DWORD win32_error_from_errno(int error)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    // EAGAIN would end here, so lock_error in file_lock.cpp handles it first.
    default:
        return ERROR_GEN_FAILURE;
    }
}

BOOL win32_fail_errno(void)
{
    return win32_fail(win32_error_from_errno(errno));
}

// The constant FALSE lets a BOOL function record its error and return in one statement.
BOOL win32_fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}
