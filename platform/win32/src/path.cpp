// Windows paths to POSIX paths: both '\' and '/' separate components on
// Windows, so every '\' becomes '/'. Drive letters have no meaning here.
#include "path.h"

#include <errno.h>
#include <stddef.h>

int win32_path(const char *path, char *out)
{
    if (!path) {
        errno = EINVAL;
        return 0;
    }
    size_t i = 0;
    for (; path[i]; i++) {
        if (i + 1 >= WIN32_PATH_SIZE) {
            errno = ENAMETOOLONG;
            return 0;
        }
        out[i] = path[i] == '\\' ? '/' : path[i];
    }
    out[i] = '\0';
    return 1;
}
