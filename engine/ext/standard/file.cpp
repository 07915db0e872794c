/*
** file.cpp: plain files as scripts use them: streams opened with fopen
** (resources of type "stream" over the C library's FILE) and read,
** written and positioned with the f* functions, and whole files read and
** written at once.
*/
#include <errno.h>
#include "ext/standard/php_basic.h"
#include "ext/standard/php_string.h"

int le_stream;

static ZEND_RSRC_DTOR_FUNC(php_stream_dtor)
{
    fclose((FILE *) rsrc->ptr);
}

void php_register_file_resources(int module_number)
{
    le_stream = zend_register_list_destructors_ex(php_stream_dtor, NULL, "stream", module_number);
}

void php_open_failed(const char *filename, void ***tsrm_ls)
{
    zend_error(E_WARNING, "%s(%s): failed to open stream: %s", get_active_function_name(tsrm_ls),
               filename, strerror(errno));
}

/* The stream of a resource argument, or NULL after a warning. */
static FILE *php_stream_of(zval *res, void ***tsrm_ls)
{
    int type;
    void *ptr = zend_list_find(Z_RESVAL_P(res), &type);

    if (!ptr || type != le_stream) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "%ld is not a valid stream resource",
                         Z_RESVAL_P(res));
        return NULL;
    }
    return (FILE *) ptr;
}

/* fopen(string $filename, string $mode [, bool $use_include_path = false [, resource $context]]) */
PHP_FUNCTION(fopen)
{
    char *filename, *mode;
    int filename_len, mode_len;
    zend_bool use_include_path = 0;
    zval *context = NULL;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ps|br", &filename, &filename_len, &mode,
                              &mode_len, &use_include_path, &context) == FAILURE) {
        RETURN_FALSE;
    }
    FILE *fp = fopen(filename, mode);
    if (!fp) {
        php_open_failed(filename, tsrm_ls);
        RETURN_FALSE;
    }
    RETURN_RESOURCE(zend_list_insert(fp, le_stream, tsrm_ls));
}

/* fclose(resource $handle) */
PHP_FUNCTION(fclose)
{
    zval *res;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "r", &res) == FAILURE ||
        !php_stream_of(res, tsrm_ls)) {
        RETURN_FALSE;
    }
    zend_list_delete(Z_RESVAL_P(res));
    RETURN_TRUE;
}

/* fwrite(resource $handle, string $string [, int $length]): the bytes written */
PHP_FUNCTION(fwrite)
{
    zval *res;
    char *str;
    int str_len;
    long maxlen = 0;
    FILE *fp;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "rs|l", &res, &str, &str_len, &maxlen) ==
        FAILURE) {
        RETURN_FALSE;
    }
    if (!(fp = php_stream_of(res, tsrm_ls))) {
        RETURN_FALSE;
    }
    long num_bytes = str_len;
    if (ZEND_NUM_ARGS() > 2) {
        num_bytes = maxlen < 0 ? 0 : (maxlen < str_len ? maxlen : str_len);
    }
    if (num_bytes == 0) {
        RETURN_LONG(0);
    }
    RETURN_LONG((long) fwrite(str, 1, num_bytes, fp));
}

/* fread(resource $handle, int $length) */
PHP_FUNCTION(fread)
{
    zval *res;
    long len;
    FILE *fp;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "rl", &res, &len) == FAILURE) {
        RETURN_FALSE;
    }
    if (!(fp = php_stream_of(res, tsrm_ls))) {
        RETURN_FALSE;
    }
    if (len <= 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Length parameter must be greater than 0");
        RETURN_FALSE;
    }
    char *buf = (char *) safe_emalloc(1, len, 1);
    size_t n = fread(buf, 1, len, fp);
    buf[n] = '\0';
    RETURN_STRINGL(buf, (int) n, 0);
}

/* fgets(resource $handle [, int $length]): a line with its newline (at
** most length - 1 bytes), false at the end */
PHP_FUNCTION(fgets)
{
    zval *res;
    long len = 0;
    FILE *fp;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "r|l", &res, &len) == FAILURE) {
        RETURN_FALSE;
    }
    if (!(fp = php_stream_of(res, tsrm_ls))) {
        RETURN_FALSE;
    }
    if (ZEND_NUM_ARGS() == 2 && len <= 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Length parameter must be greater than 0");
        RETURN_FALSE;
    }
    smart_str line = {};
    int c;
    while ((ZEND_NUM_ARGS() < 2 || (long) line.len < len - 1) && (c = fgetc(fp)) != EOF) {
        smart_str_appendc(&line, (char) c);
        if (c == '\n') {
            break;
        }
    }
    if (line.len == 0) {
        smart_str_free(&line);
        RETURN_FALSE;
    }
    RETURN_SMART_STR(line);
}

/* feof(resource $handle) */
PHP_FUNCTION(feof)
{
    zval *res;
    FILE *fp;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "r", &res) == FAILURE) {
        RETURN_FALSE;
    }
    if (!(fp = php_stream_of(res, tsrm_ls))) {
        RETURN_FALSE;
    }
    int c = fgetc(fp);
    if (c == EOF) {
        RETURN_TRUE;
    }
    ungetc(c, fp);
    RETURN_FALSE;
}

/* fflush(resource $handle) */
PHP_FUNCTION(fflush)
{
    zval *res;
    FILE *fp;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "r", &res) == FAILURE ||
        !(fp = php_stream_of(res, tsrm_ls))) {
        RETURN_FALSE;
    }
    RETURN_BOOL(fflush(fp) == 0);
}

/* rewind(resource $handle) */
PHP_FUNCTION(rewind)
{
    zval *res;
    FILE *fp;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "r", &res) == FAILURE ||
        !(fp = php_stream_of(res, tsrm_ls))) {
        RETURN_FALSE;
    }
    RETURN_BOOL(fseek(fp, 0, SEEK_SET) == 0);
}

/* ftell(resource $handle) */
PHP_FUNCTION(ftell)
{
    zval *res;
    FILE *fp;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "r", &res) == FAILURE ||
        !(fp = php_stream_of(res, tsrm_ls))) {
        RETURN_FALSE;
    }
    long pos = ftell(fp);
    if (pos < 0) {
        RETURN_FALSE;
    }
    RETURN_LONG(pos);
}

/* fseek(resource $handle, int $offset [, int $whence = SEEK_SET]): 0 or -1 */
PHP_FUNCTION(fseek)
{
    zval *res;
    long offset, whence = SEEK_SET;
    FILE *fp;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "rl|l", &res, &offset, &whence) ==
        FAILURE ||
        !(fp = php_stream_of(res, tsrm_ls))) {
        RETURN_FALSE;
    }
    RETURN_LONG(fseek(fp, offset, (int) whence) == 0 ? 0 : -1);
}

/* The whole of an open file from its current position, up to maxlen bytes
** (all with maxlen < 0). */
static void php_read_rest(FILE *fp, long maxlen, smart_str *out)
{
    char buf[8192];
    size_t n;

    while (maxlen != 0 &&
           (n = fread(buf, 1, maxlen > 0 && maxlen < (long) sizeof(buf) ? maxlen : sizeof(buf),
                      fp)) > 0) {
        smart_str_appendl(out, buf, n);
        if (maxlen > 0) {
            maxlen -= (long) n;
        }
    }
}

/* file_get_contents(string $filename [, bool $use_include_path [, resource $context
** [, int $offset = -1 [, int $maxlen]]]]) */
PHP_FUNCTION(file_get_contents)
{
    char *filename;
    int filename_len;
    zend_bool use_include_path = 0;
    zval *context = NULL;
    long offset = -1, maxlen = -1;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "p|br!ll", &filename, &filename_len,
                              &use_include_path, &context, &offset, &maxlen) == FAILURE) {
        return;
    }
    if (ZEND_NUM_ARGS() == 5 && maxlen < 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING,
                         "length must be greater than or equal to zero");
        RETURN_FALSE;
    }
    FILE *fp = fopen(filename, "rb");
    if (!fp) {
        php_open_failed(filename, tsrm_ls);
        RETURN_FALSE;
    }
    if (offset > 0 && fseek(fp, offset, SEEK_SET) != 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Failed to seek to position %ld in the stream",
                         offset);
        fclose(fp);
        RETURN_FALSE;
    }
    smart_str out = {};
    php_read_rest(fp, maxlen, &out);
    fclose(fp);
    RETURN_SMART_STR(out);
}

/* file_put_contents(string $filename, mixed $data [, int $flags = 0 [, resource $context]]):
** the bytes written; an array is written as its values one after another */
PHP_FUNCTION(file_put_contents)
{
    char *filename;
    int filename_len;
    zval *data, *context = NULL;
    long flags = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "pz|lr!", &filename, &filename_len, &data,
                              &flags, &context) == FAILURE) {
        return;
    }
    zval text;
    if (Z_TYPE_P(data) == IS_ARRAY) {
        php_implode("", 0, Z_ARRVAL_P(data), &text, tsrm_ls);
    } else {
        int use_copy;
        zend_make_printable_zval(data, &text, &use_copy);
        if (!use_copy) {
            ZVAL_STRINGL(&text, Z_STRVAL_P(data), Z_STRLEN_P(data), 1);
        }
    }
    FILE *fp = fopen(filename, (flags & FILE_APPEND) ? "ab" : "wb");
    if (!fp) {
        php_open_failed(filename, tsrm_ls);
        zval_dtor(&text);
        RETURN_FALSE;
    }
    size_t written = Z_STRLEN(text) ? fwrite(Z_STRVAL(text), 1, Z_STRLEN(text), fp) : 0;
    fclose(fp);
    if ((int) written != Z_STRLEN(text)) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Only %d of %d bytes written, possibly out of free disk space",
                         (int) written, Z_STRLEN(text));
        zval_dtor(&text);
        RETURN_FALSE;
    }
    zval_dtor(&text);
    RETURN_LONG((long) written);
}

/* file(string $filename [, int $flags = 0 [, resource $context]]): the lines */
PHP_FUNCTION(file)
{
    char *filename;
    int filename_len;
    long flags = 0;
    zval *context = NULL;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "p|lr!", &filename, &filename_len, &flags,
                              &context) == FAILURE) {
        return;
    }
    if (flags < 0 || flags > (FILE_USE_INCLUDE_PATH | FILE_IGNORE_NEW_LINES |
                              FILE_SKIP_EMPTY_LINES | FILE_NO_DEFAULT_CONTEXT)) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "'%ld' flag is not supported", flags);
        RETURN_FALSE;
    }
    FILE *fp = fopen(filename, "rb");
    if (!fp) {
        php_open_failed(filename, tsrm_ls);
        RETURN_FALSE;
    }
    smart_str all = {};
    php_read_rest(fp, -1, &all);
    fclose(fp);
    array_init(return_value);
    size_t start = 0;
    while (start < all.len) {
        const char *nl = (const char *) memchr(all.c + start, '\n', all.len - start);
        size_t end = nl ? (size_t) (nl - all.c) + 1 : all.len;
        size_t len = end - start;
        if ((flags & FILE_IGNORE_NEW_LINES) && nl) {
            len--;
        }
        if (!(flags & FILE_SKIP_EMPTY_LINES) || len > 0) {
            add_next_index_stringl(return_value, all.c + start, (uint) len, 1);
        }
        start = end;
    }
    smart_str_free(&all);
}
