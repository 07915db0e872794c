// Windows paths to POSIX paths.
#ifndef WIN32_PATH_H
#define WIN32_PATH_H

#include <limits.h>

#define WIN32_PATH_SIZE PATH_MAX

// Copies path into out (WIN32_PATH_SIZE bytes) with every '\' turned into
// '/'. Returns 1, or 0 with errno set (EINVAL for null, ENAMETOOLONG).
int win32_path(const char *path, char *out);

#endif
