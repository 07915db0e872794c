// DeleteFileA: removes a file (or a symbolic link); a directory is refused
// with ERROR_ACCESS_DENIED, as on Windows.
#include <windows.h>

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "error_map.h"
#include "path.h"

BOOL DeleteFileA(LPCSTR path)
{
    char posix_path[WIN32_PATH_SIZE];
    if (!win32_path(path, posix_path))
        return win32_fail_errno();
    struct stat st;
    if (lstat(posix_path, &st) == 0 && S_ISDIR(st.st_mode))
        return win32_fail(ERROR_ACCESS_DENIED);
    if (unlink(posix_path) < 0)
        return win32_fail(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : win32_error_from_errno(errno));
    return TRUE;
}
