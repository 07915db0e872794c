/*
** microtime.cpp: microtime(), the current time as "msec sec" or as a
** float of seconds.
*/
#include <sys/time.h>
#include "ext/standard/microtime.h"

/* microtime([bool $get_as_float = false]) */
PHP_FUNCTION(microtime)
{
    zend_bool get_as_float = 0;
    struct timeval tp;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|b", &get_as_float) == FAILURE) {
        return;
    }
    if (gettimeofday(&tp, NULL)) {
        RETURN_FALSE;
    }
    if (get_as_float) {
        RETURN_DOUBLE((double) tp.tv_sec + tp.tv_usec / 1000000.0);
    }
    char *text;
    int len = zend_spprintf(&text, 0, "%.8F %ld", tp.tv_usec / 1000000.0, (long) tp.tv_sec);
    RETURN_STRINGL(text, len, 0);
}
