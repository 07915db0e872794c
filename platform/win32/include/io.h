/* Low-level file I/O of the Windows C runtime, over POSIX descriptors. */
#ifndef WIN32_IO_H
#define WIN32_IO_H

#include <stdint.h>

#include "win32_crt.h"

#ifdef __cplusplus
extern "C" {
#endif

int _open(const char *path, int flags, ...);
int _read(int fd, void *buffer, unsigned int count);
int _write(int fd, const void *buffer, unsigned int count);
int _close(int fd);
int _unlink(const char *path);
intptr_t _get_osfhandle(int fd);

#ifdef __cplusplus
}
#endif

#endif
