/*
** SAPI.cpp: the running server's record and the per-thread request state
** (SG), and the calls through which the layer above the engine core asks
** the server for things: the request's start time, a flush, a variable.
*/
#include <sys/time.h>
#include "php.h"

// Holds one process-wide copy of the server's callback table and a zeroed record per thread, and
// asks the server through callbacks that may be absent. sapi_startup has to run before SG is used,
// because it allocates the id behind it. sapi_activate then fixes a request's start time and
// sapi_deactivate clears it again.
SAPI_API sapi_module_struct sapi_module;
SAPI_API ts_rsrc_id sapi_globals_id;

static void sapi_globals_ctor(void *resource, void ***tsrm_ls)
{
    memset(resource, 0, sizeof(sapi_globals_struct));
}

SAPI_API void sapi_startup(sapi_module_struct *sf)
{
    sapi_module = *sf;
    ts_allocate_id(&sapi_globals_id, sizeof(sapi_globals_struct), sapi_globals_ctor, NULL);
}

SAPI_API void sapi_shutdown(void)
{
    ts_free_id(sapi_globals_id);
    sapi_globals_id = 0;
}

static double sapi_current_time(void)
{
    struct timeval tp;

    if (gettimeofday(&tp, NULL) == 0) {
        return (double) tp.tv_sec + tp.tv_usec / 1000000.0;
    }
    return (double) time(NULL);
}

SAPI_API void sapi_activate(void ***tsrm_ls)
{
    // Zero means "not taken yet", so without this reset the call below would return the previous
    // request's time.
    SG(global_request_time) = 0;
    sapi_get_request_time(tsrm_ls);
    if (sapi_module.activate) {
        sapi_module.activate(tsrm_ls);
    }
}

SAPI_API void sapi_deactivate(void ***tsrm_ls)
{
    if (sapi_module.deactivate) {
        sapi_module.deactivate(tsrm_ls);
    }
    SG(global_request_time) = 0;
}

SAPI_API int sapi_flush(void ***tsrm_ls)
{
    if (!sapi_module.flush) {
        return FAILURE;
    }
    sapi_module.flush(SG(server_context));
    return SUCCESS;
}

SAPI_API double sapi_get_request_time(void ***tsrm_ls)
{
    if (SG(global_request_time) == 0) {
        // The server is asked only when it has both the callback and a context; the stored result
        // keeps later calls in the request consistent.
        SG(global_request_time) = sapi_module.get_request_time && SG(server_context)
                                      ? sapi_module.get_request_time(tsrm_ls)
                                      : sapi_current_time();
    }
    return SG(global_request_time);
}

SAPI_API char *sapi_getenv(char *name, size_t name_len, void ***tsrm_ls)
{
    if (!sapi_module.getenv) {
        return NULL;
    }
    char *value = sapi_module.getenv(name, name_len, tsrm_ls);
    // The caller owns this request-memory copy.
    return value ? estrdup(value) : NULL;
}
