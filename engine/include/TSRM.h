/*
** TSRM.h: thread-safe resource manager.
**
** Every thread owns a storage array of resource pointers; a resource id
** (1-based) selects one slot. Modules allocate ids at start-up with a size
** and a constructor, and each thread gets its own zero-filled, constructed
** copy the first time it touches its storage. The macros give the engine's
** thread-safe calling convention: every engine function takes the thread's
** storage handle `tsrm_ls` as its last argument.
*/
#ifndef TSRM_H
#define TSRM_H

#include <pthread.h>
#include <stddef.h>
#include "zend_types.h"

#define ZTS 1

typedef int ts_rsrc_id;
typedef pthread_t THREAD_T;
typedef pthread_mutex_t *MUTEX_T;

typedef void (*ts_allocate_ctor)(void *resource, void ***tsrm_ls);
typedef void (*ts_allocate_dtor)(void *resource, void ***tsrm_ls);
typedef void (*tsrm_thread_end_func_t)(THREAD_T thread_id, void ***tsrm_ls);

#define TSRMLS_D void ***tsrm_ls
#define TSRMLS_DC , TSRMLS_D
#define TSRMLS_C tsrm_ls
#define TSRMLS_CC , TSRMLS_C
#define TSRMLS_FETCH() void ***tsrm_ls = (void ***) ts_resource_ex(0, NULL)
#define TSRMLS_SET_CTX(ctx) ctx = (void ***) tsrm_ls
#define TSRMLS_FETCH_FROM_CTX(ctx) void ***tsrm_ls = (void ***) ctx

#define TSRM_SHUFFLE_RSRC_ID(rsrc_id) ((rsrc_id) + 1)
#define TSRM_UNSHUFFLE_RSRC_ID(rsrc_id) ((rsrc_id) - 1)

/* The resource of id `id` in the thread whose storage is `tsrm_ls`. */
#define TSRMG(id, type, element) \
    (((type) (*((void ***) tsrm_ls))[TSRM_UNSHUFFLE_RSRC_ID(id)])->element)

BEGIN_EXTERN_C()

/* Process start-up and shutdown of the resource manager. */
ZEND_API int tsrm_startup(int expected_threads, int expected_resources, int debug_level,
                          const char *debug_filename);
ZEND_API void tsrm_shutdown(void);

ZEND_API ts_rsrc_id ts_allocate_id(ts_rsrc_id *rsrc_id, size_t size, ts_allocate_ctor ctor,
                                   ts_allocate_dtor dtor);

/* With id 0: the calling thread's storage handle (what TSRMLS_FETCH yields).
** Otherwise the calling thread's resource of that id. `th_id` must be NULL. */
ZEND_API void *ts_resource_ex(ts_rsrc_id id, THREAD_T *th_id);
#define ts_resource(id) ts_resource_ex(id, NULL)

/* Frees the resource of `id` in every thread and retires the id. */
ZEND_API void ts_free_id(ts_rsrc_id id);

/* Runs the destructors of the calling thread's resources and frees its storage. */
ZEND_API void ts_free_thread(void);

/* Called in a new thread once all its resources are constructed, with the
** thread's handle; returns the handler it replaces. */
ZEND_API tsrm_thread_end_func_t tsrm_set_new_thread_end_handler(tsrm_thread_end_func_t handler);

ZEND_API MUTEX_T tsrm_mutex_alloc(void);
ZEND_API void tsrm_mutex_free(MUTEX_T mutexp);
ZEND_API int tsrm_mutex_lock(MUTEX_T mutexp);
ZEND_API int tsrm_mutex_unlock(MUTEX_T mutexp);

ZEND_API THREAD_T tsrm_thread_id(void);

END_EXTERN_C()

#endif
