/*
** zend_stream.cpp: file handles of scripts to compile.
**
** A handle owns what it holds: the descriptor, FILE or reader stream, the
** script bytes once read (request memory), the path it was opened under
** and, when free_filename says so, its name. Ending the handle releases
** them all, whichever way the script was held.
**
** Before a script is compiled its handle is fixed up: opened when it is
** only a name, then read whole into request memory (with ZEND_MMAP_AHEAD
** NUL bytes behind the text) and marked ZEND_HANDLE_MAPPED, keeping what
** it was read from for closing.
*/
#include <unistd.h>

#include "zend.h"
#include "zend_stream.h"

ZEND_API void zend_file_handle_dtor(zend_file_handle *fh, void ***tsrm_ls)
{
    switch (fh->type) {
        case ZEND_HANDLE_FD:
            close(fh->handle.fd);
            break;
        case ZEND_HANDLE_FP:
            fclose(fh->handle.fp);
            break;
        case ZEND_HANDLE_STREAM:
            if (fh->handle.stream.closer && fh->handle.stream.handle) {
                fh->handle.stream.closer(fh->handle.stream.handle, tsrm_ls);
            }
            fh->handle.stream.handle = NULL;
            break;
        case ZEND_HANDLE_MAPPED:
            if (fh->handle.stream.mmap.old_closer && fh->handle.stream.mmap.old_handle) {
                fh->handle.stream.mmap.old_closer(fh->handle.stream.mmap.old_handle, tsrm_ls);
            }
            if (fh->handle.stream.mmap.buf) {
                efree(fh->handle.stream.mmap.buf);
            }
            fh->handle.stream.mmap.buf = NULL;
            fh->handle.stream.handle = NULL;
            break;
        case ZEND_HANDLE_FILENAME:
            /* a name only: nothing is open */
            break;
    }
    if (fh->opened_path) {
        efree(fh->opened_path);
        fh->opened_path = NULL;
    }
    if (fh->free_filename && fh->filename) {
        efree((char *) fh->filename);
        fh->filename = NULL;
    }
}

ZEND_API int zend_stream_open(const char *filename, zend_file_handle *handle, void ***tsrm_ls)
{
    if (zend_stream_open_function) {
        return zend_stream_open_function(filename, handle, tsrm_ls);
    }
    memset(handle, 0, sizeof(*handle));
    handle->type = ZEND_HANDLE_FP;
    handle->filename = filename;
    handle->handle.fp = fopen(filename, "rb");
    if (!handle->handle.fp) {
        return FAILURE;
    }
    handle->opened_path = estrdup(filename);
    return SUCCESS;
}

static void zend_stream_stdio_closer(void *handle, void ***tsrm_ls)
{
    if (handle && (FILE *) handle != stdin) {
        fclose((FILE *) handle);
    }
}

static size_t zend_stream_stdio_reader(void *handle, char *buf, size_t len, void ***tsrm_ls)
{
    return fread(buf, 1, len, (FILE *) handle);
}

/* Reads whatever the handle holds to its end. */
static size_t zend_stream_read_all(zend_stream *stream, char **buf, void ***tsrm_ls)
{
    size_t size = 0, capacity = 8192, n;

    *buf = (char *) emalloc(capacity + ZEND_MMAP_AHEAD);
    while ((n = stream->reader(stream->handle, *buf + size, capacity - size, tsrm_ls)) > 0) {
        size += n;
        if (size == capacity) {
            capacity *= 2;
            *buf = (char *) erealloc(*buf, capacity + ZEND_MMAP_AHEAD);
        }
    }
    memset(*buf + size, 0, ZEND_MMAP_AHEAD);
    return size;
}

ZEND_API int zend_stream_fixup(zend_file_handle *file_handle, char **buf, size_t *len,
                               void ***tsrm_ls)
{
    zend_stream *stream = &file_handle->handle.stream;

    if (file_handle->type == ZEND_HANDLE_FILENAME &&
        zend_stream_open(file_handle->filename, file_handle, tsrm_ls) == FAILURE) {
        return FAILURE;
    }
    switch (file_handle->type) {
        case ZEND_HANDLE_FD:
            file_handle->type = ZEND_HANDLE_FP;
            file_handle->handle.fp = fdopen(file_handle->handle.fd, "rb");
            /* fall through */
        case ZEND_HANDLE_FP:
            if (!file_handle->handle.fp) {
                return FAILURE;
            }
            memset(&stream->mmap, 0, sizeof(stream->mmap));
            stream->isatty = isatty(fileno(file_handle->handle.fp));
            stream->reader = zend_stream_stdio_reader;
            stream->closer = zend_stream_stdio_closer;
            stream->fsizer = NULL;
            break;
        case ZEND_HANDLE_STREAM:
            break;
        case ZEND_HANDLE_MAPPED:
            stream->mmap.pos = 0;
            *buf = stream->mmap.buf;
            *len = stream->mmap.len;
            return SUCCESS;
        default:
            return FAILURE;
    }
    *len = zend_stream_read_all(stream, buf, tsrm_ls);
    file_handle->type = ZEND_HANDLE_MAPPED;
    stream->mmap.pos = 0;
    stream->mmap.buf = *buf;
    stream->mmap.len = *len;
    stream->mmap.old_handle = stream->handle;
    stream->mmap.old_closer = stream->closer;
    stream->handle = stream;
    stream->closer = NULL;
    return SUCCESS;
}

ZEND_API int zend_compare_file_handles(zend_file_handle *fh1, zend_file_handle *fh2)
{
    if (fh1->type != fh2->type) {
        return 0;
    }
    switch (fh1->type) {
        case ZEND_HANDLE_FD:
            return fh1->handle.fd == fh2->handle.fd;
        case ZEND_HANDLE_FP:
            return fh1->handle.fp == fh2->handle.fp;
        case ZEND_HANDLE_STREAM:
            return fh1->handle.stream.handle == fh2->handle.stream.handle;
        case ZEND_HANDLE_MAPPED:
            return (fh1->handle.stream.handle == &fh1->handle.stream &&
                    fh2->handle.stream.handle == &fh2->handle.stream &&
                    fh1->handle.stream.mmap.old_handle == fh2->handle.stream.mmap.old_handle) ||
                   fh1->handle.stream.handle == fh2->handle.stream.handle;
        default:
            return 0;
    }
}
