// _get_osfhandle: the HANDLE of a C runtime descriptor, for LockFileEx.
#include <errno.h>
#include <fcntl.h>
#include <io.h>

#include "handle.h"

intptr_t _get_osfhandle(int fd)
{
    if (fd < 0 || fcntl(fd, F_GETFD) < 0) {
        errno = EBADF;
        return -1;
    }
    return reinterpret_cast<intptr_t>(win32_fd_handle(fd));
}
