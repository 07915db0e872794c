/* Process calls of the Windows C runtime. */
#ifndef WIN32_PROCESS_H
#define WIN32_PROCESS_H

#include "win32_crt.h"

#ifdef __cplusplus
extern "C" {
#endif

int _getpid(void);

#ifdef __cplusplus
}
#endif

#endif
