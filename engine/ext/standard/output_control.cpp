/*
** output_control.cpp: output buffering as scripts see it: ob_start and
** the functions that read, flush, clean and end the top buffer, and
** flush(), over the output layer's stack of buffers.
*/
#include "ext/standard/php_basic.h"

/* ob_start([callable $output_callback = NULL [, int $chunk_size = 0 [, bool $erase = true]]]) */
PHP_FUNCTION(ob_start)
{
    zval *output_handler = NULL;
    long chunk_size = 0;
    zend_bool erase = 1;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|zlb", &output_handler, &chunk_size,
                              &erase) == FAILURE) {
        return;
    }
    if (output_handler && Z_TYPE_P(output_handler) != IS_NULL) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "output handler callbacks are not supported");
        RETURN_FALSE;
    }
    if (chunk_size < 0) {
        chunk_size = 0;
    }
    RETURN_BOOL(php_output_start_chunked((size_t) chunk_size, tsrm_ls) == SUCCESS);
}

/* The notice of a function that needs a buffer and finds none. */
static int php_no_buffer(const char *what, void ***tsrm_ls)
{
    if (php_output_get_level(tsrm_ls) > 0) {
        return 0;
    }
    php_error_docref(NULL, tsrm_ls, E_NOTICE, "%s", what);
    return 1;
}

/* ob_flush(): the top buffer's contents pass down; the buffer stays */
PHP_FUNCTION(ob_flush)
{
    zval contents;

    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    if (php_no_buffer("failed to flush buffer. No buffer to flush", tsrm_ls)) {
        RETURN_FALSE;
    }
    php_output_get_contents(&contents, tsrm_ls);
    php_output_discard(tsrm_ls);
    php_output_write(Z_STRVAL(contents), Z_STRLEN(contents), tsrm_ls);
    php_output_start_default(tsrm_ls);
    zval_dtor(&contents);
    RETURN_TRUE;
}

/* ob_clean(): the top buffer's contents go; the buffer stays */
PHP_FUNCTION(ob_clean)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    if (php_no_buffer("failed to delete buffer. No buffer to delete", tsrm_ls)) {
        RETURN_FALSE;
    }
    php_output_discard(tsrm_ls);
    php_output_start_default(tsrm_ls);
    RETURN_TRUE;
}

/* ob_end_flush() */
PHP_FUNCTION(ob_end_flush)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    if (php_no_buffer("failed to delete and flush buffer. No buffer to delete or flush",
                      tsrm_ls)) {
        RETURN_FALSE;
    }
    RETURN_BOOL(php_output_end(tsrm_ls) == SUCCESS);
}

/* ob_end_clean() */
PHP_FUNCTION(ob_end_clean)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    if (php_no_buffer("failed to delete buffer. No buffer to delete", tsrm_ls)) {
        RETURN_FALSE;
    }
    RETURN_BOOL(php_output_discard(tsrm_ls) == SUCCESS);
}

/* ob_get_flush(): the contents, which also pass down as the buffer ends */
PHP_FUNCTION(ob_get_flush)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    if (php_output_get_contents(return_value, tsrm_ls) == FAILURE) {
        php_error_docref(NULL, tsrm_ls, E_NOTICE,
                         "failed to delete and flush buffer. No buffer to delete or flush");
        RETURN_FALSE;
    }
    php_output_end(tsrm_ls);
}

/* ob_get_clean(): the contents, dropped as the buffer ends */
PHP_FUNCTION(ob_get_clean)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    if (php_output_get_contents(return_value, tsrm_ls) == FAILURE) {
        RETURN_FALSE;
    }
    php_output_discard(tsrm_ls);
}

/* ob_get_contents() */
PHP_FUNCTION(ob_get_contents)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    if (php_output_get_contents(return_value, tsrm_ls) == FAILURE) {
        RETURN_FALSE;
    }
}

/* ob_get_length() */
PHP_FUNCTION(ob_get_length)
{
    zval contents;

    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    if (php_output_get_contents(&contents, tsrm_ls) == FAILURE) {
        RETURN_FALSE;
    }
    RETVAL_LONG(Z_STRLEN(contents));
    zval_dtor(&contents);
}

/* ob_get_level() */
PHP_FUNCTION(ob_get_level)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    RETURN_LONG(php_output_get_level(tsrm_ls));
}

/* ob_implicit_flush([int $flag = true]) */
PHP_FUNCTION(ob_implicit_flush)
{
    long flag = 1;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|l", &flag) == FAILURE) {
        return;
    }
    php_output_set_implicit_flush(flag != 0, tsrm_ls);
}

/* flush(): what reached the server goes out to the client */
PHP_FUNCTION(flush)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    sapi_flush(tsrm_ls);
}
