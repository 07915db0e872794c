// Low-level file I/O of the C runtime: Windows _O_ flags become POSIX open
// flags (_O_BINARY and _O_TEXT change nothing: no text translation is
// done), the permission of a new file is passed on as it stands, and
// closing a descriptor forgets its byte-range locks.
#include <io.h>

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <unistd.h>

#include "file_lock.h"
#include "path.h"

static int posix_open_flags(int flags)
{
    const int known = _O_RDONLY | _O_WRONLY | _O_RDWR | _O_APPEND | _O_CREAT | _O_TRUNC |
                      _O_EXCL | _O_TEXT | _O_BINARY;
    if (flags & ~known)
        return -1;
    int result;
    switch (flags & (_O_WRONLY | _O_RDWR)) {
    case _O_RDONLY:
        result = O_RDONLY;
        break;
    case _O_WRONLY:
        result = O_WRONLY;
        break;
    case _O_RDWR:
        result = O_RDWR;
        break;
    default:
        return -1;
    }
    if (flags & _O_APPEND)
        result |= O_APPEND;
    if (flags & _O_CREAT)
        result |= O_CREAT;
    if (flags & _O_TRUNC)
        result |= O_TRUNC;
    if (flags & _O_EXCL)
        result |= O_EXCL;
    return result;
}

int _open(const char *path, int flags, ...)
{
    int mode = 0;
    if (flags & _O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, int);
        va_end(arguments);
    }
    int posix_flags = posix_open_flags(flags);
    if (posix_flags < 0) {
        errno = EINVAL;
        return -1;
    }
    char posix_path[WIN32_PATH_SIZE];
    if (!win32_path(path, posix_path))
        return -1;
    int fd;
    do
        fd = open(posix_path, posix_flags, static_cast<mode_t>(mode & 0777));
    while (fd < 0 && errno == EINTR);
    return fd;
}

int _read(int fd, void *buffer, unsigned int count)
{
    if (count > INT_MAX) {
        errno = EINVAL;
        return -1;
    }
    ssize_t result;
    do
        result = read(fd, buffer, count);
    while (result < 0 && errno == EINTR);
    return static_cast<int>(result);
}

// Writes everything, as the Windows runtime does for a binary file; a
// failure after some bytes reports how many were written.
int _write(int fd, const void *buffer, unsigned int count)
{
    if (count > INT_MAX) {
        errno = EINVAL;
        return -1;
    }
    const char *bytes = static_cast<const char *>(buffer);
    unsigned int done = 0;
    while (done < count) {
        ssize_t result = write(fd, bytes + done, count - done);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return done ? static_cast<int>(done) : -1;
        done += static_cast<unsigned int>(result);
    }
    return static_cast<int>(done);
}

int _close(int fd)
{
    file_lock_forget(fd);
    return close(fd);
}

int _unlink(const char *path)
{
    char posix_path[WIN32_PATH_SIZE];
    if (!win32_path(path, posix_path))
        return -1;
    return unlink(posix_path);
}
