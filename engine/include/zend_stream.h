/*
** zend_stream.h: file handles, the engine's description of a script to
** compile: its name as given, the path it was opened under, and how it is
** held (name only, descriptor, FILE, or a reader stream).
*/
#ifndef ZEND_STREAM_H
#define ZEND_STREAM_H

#include <stdio.h>
#include "zend_types.h"

typedef size_t (*zend_stream_fsizer_t)(void *handle, void ***tsrm_ls);
typedef size_t (*zend_stream_reader_t)(void *handle, char *buf, size_t len, void ***tsrm_ls);
typedef void (*zend_stream_closer_t)(void *handle, void ***tsrm_ls);

#define ZEND_MMAP_AHEAD 32

typedef enum {
    ZEND_HANDLE_FILENAME,
    ZEND_HANDLE_FD,
    ZEND_HANDLE_FP,
    ZEND_HANDLE_STREAM,
    ZEND_HANDLE_MAPPED
} zend_stream_type;

typedef struct _zend_mmap {
    size_t len;
    size_t pos;
    void *map;
    char *buf;
    void *old_handle;
    zend_stream_closer_t old_closer;
} zend_mmap;

typedef struct _zend_stream {
    void *handle;
    int isatty;
    zend_mmap mmap;
    zend_stream_reader_t reader;
    zend_stream_fsizer_t fsizer;
    zend_stream_closer_t closer;
} zend_stream;

typedef struct _zend_file_handle {
    zend_stream_type type;
    const char *filename;
    char *opened_path;
    union {
        int fd;
        FILE *fp;
        zend_stream stream;
    } handle;
    zend_bool free_filename;
} zend_file_handle;

BEGIN_EXTERN_C()
/* Opens `filename` for compiling (the SAPI's opener, then plain files). */
ZEND_API int zend_stream_open(const char *filename, zend_file_handle *handle, void ***tsrm_ls);
/* Reads the whole script into *buf (request memory, ZEND_MMAP_AHEAD NUL
** bytes behind it) and turns the handle into ZEND_HANDLE_MAPPED. */
ZEND_API int zend_stream_fixup(zend_file_handle *file_handle, char **buf, size_t *len,
                               void ***tsrm_ls);
ZEND_API void zend_file_handle_dtor(zend_file_handle *fh, void ***tsrm_ls);
ZEND_API int zend_compare_file_handles(zend_file_handle *fh1, zend_file_handle *fh2);
END_EXTERN_C()

#endif
