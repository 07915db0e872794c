/* Directory calls of the Windows C runtime. */
#ifndef WIN32_DIRECT_H
#define WIN32_DIRECT_H

#include "win32_crt.h"

#ifdef __cplusplus
extern "C" {
#endif

int _mkdir(const char *path);

#ifdef __cplusplus
}
#endif

#endif
