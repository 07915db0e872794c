/*
** zend_alloc.h: request memory and persistent memory.
**
** Request memory (emalloc and friends) belongs to the calling thread and is
** released all at once when the thread's request ends; blocks are 8-byte
** aligned. Persistent memory (pemalloc with persistent set) is the process
** heap and outlives requests.
*/
#ifndef ZEND_ALLOC_H
#define ZEND_ALLOC_H

#include <stdlib.h>
#include <string.h>
#include "zend_types.h"

#define ZEND_ALLOC_FILE_LINE_D const char *__zend_filename, const uint __zend_lineno
#define ZEND_ALLOC_FILE_LINE_DC , ZEND_ALLOC_FILE_LINE_D
#define ZEND_ALLOC_FILE_LINE_CC , __FILE__, __LINE__

BEGIN_EXTERN_C()

ZEND_API void *_emalloc(size_t size ZEND_ALLOC_FILE_LINE_DC) __attribute__((malloc));
ZEND_API void *_safe_emalloc(size_t nmemb, size_t size, size_t offset ZEND_ALLOC_FILE_LINE_DC)
    __attribute__((malloc));
ZEND_API void *_safe_malloc(size_t nmemb, size_t size, size_t offset) __attribute__((malloc));
ZEND_API void _efree(void *ptr ZEND_ALLOC_FILE_LINE_DC);
ZEND_API void *_ecalloc(size_t nmemb, size_t size ZEND_ALLOC_FILE_LINE_DC) __attribute__((malloc));
ZEND_API void *_erealloc(void *ptr, size_t size, int allow_failure ZEND_ALLOC_FILE_LINE_DC);
ZEND_API void *_safe_erealloc(void *ptr, size_t nmemb, size_t size,
                              size_t offset ZEND_ALLOC_FILE_LINE_DC);
ZEND_API char *_estrdup(const char *s ZEND_ALLOC_FILE_LINE_DC) __attribute__((malloc));
ZEND_API char *_estrndup(const char *s, uint length ZEND_ALLOC_FILE_LINE_DC)
    __attribute__((malloc));
ZEND_API char *zend_strndup(const char *s, uint length) __attribute__((malloc));

/* Persistent allocations that end the process, with a message, when the
** heap is exhausted, as the engine's own do. */
ZEND_API void *__zend_malloc(size_t len) __attribute__((malloc));
ZEND_API void *__zend_calloc(size_t nmemb, size_t len) __attribute__((malloc));
ZEND_API void *__zend_realloc(void *p, size_t len);

/* Request-memory bookkeeping of the calling thread (the heap is found
** through the thread itself; tsrm_ls is not consulted). start_memory_manager
** opens the thread's heap without a limit; shutdown_memory_manager releases
** every block still allocated (reporting the leaks when asked) and reopens
** it, keeping the memory limit unless full_shutdown. Going past the limit
** is a fatal error, after which the rest of the request is not limited. */
ZEND_API void start_memory_manager(void ***tsrm_ls);
ZEND_API void shutdown_memory_manager(int silent, int full_shutdown, void ***tsrm_ls);
ZEND_API size_t zend_memory_usage(int real_usage, void ***tsrm_ls);
ZEND_API size_t zend_memory_peak_usage(int real_usage, void ***tsrm_ls);
ZEND_API int zend_set_memory_limit(size_t memory_limit, void ***tsrm_ls);

/* Set by the layer above from the report_memleaks setting: a shutdown that
** is not silent then lists every block still allocated, with the file and
** line that allocated it, on standard error. Off by default. */
extern ZEND_API zend_bool zend_report_memleaks;

END_EXTERN_C()

#define emalloc(size) _emalloc((size) ZEND_ALLOC_FILE_LINE_CC)
#define safe_emalloc(nmemb, size, offset) _safe_emalloc((nmemb), (size), (offset) ZEND_ALLOC_FILE_LINE_CC)
#define efree(ptr) _efree((ptr) ZEND_ALLOC_FILE_LINE_CC)
#define ecalloc(nmemb, size) _ecalloc((nmemb), (size) ZEND_ALLOC_FILE_LINE_CC)
#define erealloc(ptr, size) _erealloc((ptr), (size), 0 ZEND_ALLOC_FILE_LINE_CC)
#define safe_erealloc(ptr, nmemb, size, offset) \
    _safe_erealloc((ptr), (nmemb), (size), (offset) ZEND_ALLOC_FILE_LINE_CC)
#define erealloc_recoverable(ptr, size) _erealloc((ptr), (size), 1 ZEND_ALLOC_FILE_LINE_CC)
#define estrdup(s) _estrdup((s) ZEND_ALLOC_FILE_LINE_CC)
#define estrndup(s, length) _estrndup((s), (length) ZEND_ALLOC_FILE_LINE_CC)
#define safe_malloc(nmemb, size, offset) _safe_malloc((nmemb), (size), (offset))

#define ALLOC_HASHTABLE(ht) (ht) = (HashTable *) emalloc(sizeof(HashTable))
#define FREE_HASHTABLE(ht) efree(ht)

#define pemalloc(size, persistent) ((persistent) ? __zend_malloc(size) : emalloc(size))
#define safe_pemalloc(nmemb, size, offset, persistent) \
    ((persistent) ? _safe_malloc(nmemb, size, offset) : safe_emalloc(nmemb, size, offset))
#define pefree(ptr, persistent) ((persistent) ? free(ptr) : efree(ptr))
#define pecalloc(nmemb, size, persistent) \
    ((persistent) ? __zend_calloc((nmemb), (size)) : ecalloc((nmemb), (size)))
#define perealloc(ptr, size, persistent) \
    ((persistent) ? __zend_realloc((ptr), (size)) : erealloc((ptr), (size)))
#define pestrdup(s, persistent) ((persistent) ? strdup(s) : estrdup(s))
#define pestrndup(s, length, persistent) \
    ((persistent) ? zend_strndup((s), (length)) : estrndup((s), (length)))

#endif
