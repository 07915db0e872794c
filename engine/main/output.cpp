/*
** output.cpp: the output layer. Each thread has a stack of buffers for
** its request; a write goes into the top buffer, or, with no buffer, to
** the SAPI's ub_write. A buffer that is ended passes its contents to the
** buffer below it (or the SAPI). Outside of a request nothing is
** buffered: output goes to the SAPI, or to standard output before the
** SAPI is known.
*/
#include "php.h"
#include "ext/standard/php_smart_str.h"

/* A buffer's bytes are request memory: every buffer ends with its request. */
typedef struct _php_output_buffer {
    smart_str text;
    size_t chunk_size; /* pass on when this full; 0: only when ended */
} php_output_buffer;

typedef struct _php_output_globals {
    php_output_buffer *stack;
    int level;
    int capacity;
    zend_bool activated;
    zend_bool implicit_flush;
} php_output_globals;

static ts_rsrc_id output_globals_id;
#define OG(v) TSRMG(output_globals_id, php_output_globals *, v)

static void php_output_globals_ctor(void *resource, void ***tsrm_ls)
{
    memset(resource, 0, sizeof(php_output_globals));
}

static void php_output_globals_dtor(void *resource, void ***tsrm_ls)
{
    free(((php_output_globals *) resource)->stack);
}

PHPAPI void php_output_startup(void)
{
    ts_allocate_id(&output_globals_id, sizeof(php_output_globals), php_output_globals_ctor,
                   php_output_globals_dtor);
}

PHPAPI void php_output_shutdown(void)
{
    ts_free_id(output_globals_id);
    output_globals_id = 0;
}

PHPAPI int php_output_activate(void ***tsrm_ls)
{
    OG(level) = 0;
    OG(implicit_flush) = 0;
    OG(activated) = 1;
    return SUCCESS;
}

PHPAPI void php_output_deactivate(void ***tsrm_ls)
{
    php_output_end_all(tsrm_ls);
    OG(activated) = 0;
}

PHPAPI void php_output_set_implicit_flush(int flush, void ***tsrm_ls)
{
    OG(implicit_flush) = flush != 0;
}

PHPAPI int php_output_write_unbuffered(const char *str, size_t len, void ***tsrm_ls)
{
    if (sapi_module.ub_write) {
        int written = sapi_module.ub_write(str, len, tsrm_ls);
        if (OG(activated) && OG(implicit_flush)) {
            sapi_flush(tsrm_ls);
        }
        return written;
    }
    return (int) fwrite(str, 1, len, stdout);
}

/* Passes `len` bytes to the level below `level` (the SAPI below level 0). */
static void php_output_pass_down(int level, const char *str, size_t len, void ***tsrm_ls);

static void php_output_append(int level, const char *str, size_t len, void ***tsrm_ls)
{
    php_output_buffer *buf = &OG(stack)[level];

    smart_str_appendl(&buf->text, str, len);
    if (buf->chunk_size && buf->text.len >= buf->chunk_size) {
        size_t used = buf->text.len;
        buf->text.len = 0;
        php_output_pass_down(level, buf->text.c, used, tsrm_ls);
    }
}

static void php_output_pass_down(int level, const char *str, size_t len, void ***tsrm_ls)
{
    if (level > 0) {
        php_output_append(level - 1, str, len, tsrm_ls);
    } else if (len) {
        php_output_write_unbuffered(str, len, tsrm_ls);
    }
}

PHPAPI int php_output_write(const char *str, size_t len, void ***tsrm_ls)
{
    if (OG(level) > 0) {
        php_output_append(OG(level) - 1, str, len, tsrm_ls);
        return (int) len;
    }
    return php_output_write_unbuffered(str, len, tsrm_ls);
}

PHPAPI int php_output_start_chunked(size_t chunk_size, void ***tsrm_ls)
{
    if (!OG(activated)) {
        return FAILURE;
    }
    if (OG(level) == OG(capacity)) {
        OG(capacity) = OG(capacity) ? OG(capacity) * 2 : 4;
        OG(stack) = (php_output_buffer *) __zend_realloc(
            OG(stack), OG(capacity) * sizeof(php_output_buffer));
    }
    php_output_buffer *buf = &OG(stack)[OG(level)++];
    memset(&buf->text, 0, sizeof(buf->text));
    buf->chunk_size = chunk_size;
    return SUCCESS;
}

PHPAPI int php_output_start_default(void ***tsrm_ls)
{
    return php_output_start_chunked(0, tsrm_ls);
}

PHPAPI int php_output_get_contents(zval *p, void ***tsrm_ls)
{
    if (OG(level) == 0) {
        ZVAL_NULL(p);
        return FAILURE;
    }
    smart_str *text = &OG(stack)[OG(level) - 1].text;
    ZVAL_STRINGL(p, text->len ? text->c : "", text->len, 1);
    return SUCCESS;
}

PHPAPI int php_output_get_level(void ***tsrm_ls)
{
    return OG(level);
}

/* Pops the top buffer, first passing its contents down when asked. */
static int php_output_pop(zend_bool pass_down, void ***tsrm_ls)
{
    if (OG(level) == 0) {
        return FAILURE;
    }
    int level = --OG(level);
    smart_str *text = &OG(stack)[level].text;
    if (pass_down) {
        php_output_pass_down(level, text->c, text->len, tsrm_ls);
    }
    smart_str_free(text);
    return SUCCESS;
}

PHPAPI int php_output_end(void ***tsrm_ls)
{
    return php_output_pop(1, tsrm_ls);
}

PHPAPI int php_output_discard(void ***tsrm_ls)
{
    return php_output_pop(0, tsrm_ls);
}

PHPAPI void php_output_end_all(void ***tsrm_ls)
{
    while (php_output_pop(1, tsrm_ls) == SUCCESS) {
    }
}


PHPAPI int php_printf(const char *format, ...)
{
    va_list args;
    char *buffer;
    TSRMLS_FETCH();

    va_start(args, format);
    int size = zend_vspprintf(&buffer, 0, format, args);
    va_end(args);
    php_output_write(buffer, size, tsrm_ls);
    efree(buffer);
    return size;
}
