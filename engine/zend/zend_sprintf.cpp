/*
** zend_sprintf.cpp: formatting into request memory.
**
** The engine's messages and string conversions are formatted into a
** buffer that grows in request memory as the converter needs it, so their
** length is never limited by a fixed buffer.
*/
#include "zend.h"
#include "main/snprintf.h"

#define ZEND_SPRINTF_INITIAL_SIZE 128

static void zend_sprintf_grow(php_format_buffer *out, size_t needed)
{
    size_t size = out->size;

    while (size <= needed) {
        size *= 2;
    }
    out->buf = (char *) erealloc(out->buf, size);
    out->size = size;
}

ZEND_API int zend_vspprintf(char **pbuf, size_t max_len, const char *format, va_list ap)
{
    php_format_buffer out;
    size_t len;

    out.buf = (char *) emalloc(ZEND_SPRINTF_INITIAL_SIZE);
    out.size = ZEND_SPRINTF_INITIAL_SIZE;
    out.len = 0;
    out.grow = zend_sprintf_grow;
    len = php_format_converter(&out, format, ap);
    if (max_len && len > max_len) {
        len = max_len;
    }
    out.buf[len] = '\0';
    *pbuf = out.buf;
    return (int) len;
}

ZEND_API int zend_spprintf(char **message, int max_len, const char *format, ...)
{
    va_list ap;
    int len;

    va_start(ap, format);
    len = zend_vspprintf(message, (size_t) max_len, format, ap);
    va_end(ap);
    return len;
}
