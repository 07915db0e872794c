// _mkdir: a new directory with the usual permissions less the umask.
#include <direct.h>

#include <sys/stat.h>

#include "path.h"

int _mkdir(const char *path)
{
    char posix_path[WIN32_PATH_SIZE];
    if (!win32_path(path, posix_path))
        return -1;
    return mkdir(posix_path, 0777);
}
