/*
** uniqid.cpp: uniqid(), an identifier from the current time in
** microseconds (8 hexadecimal digits of seconds, 5 of microseconds), with
** an optional prefix and extra entropy.
*/
#include <sys/time.h>
#include <unistd.h>
#include "ext/standard/php_rand.h"

/* uniqid([string $prefix = "" [, bool $more_entropy = false]]) */
PHP_FUNCTION(uniqid)
{
    char *prefix = (char *) "";
    int prefix_len = 0;
    zend_bool more_entropy = 0;
    struct timeval tv;
    char *uniqid;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|sb", &prefix, &prefix_len,
                              &more_entropy) == FAILURE) {
        return;
    }
    /* two calls in the same microsecond would give the same id */
    if (!more_entropy) {
        usleep(1);
    }
    gettimeofday(&tv, NULL);
    int sec = (int) tv.tv_sec;
    int usec = (int) (tv.tv_usec % 0x100000);
    int len;
    if (more_entropy) {
        len = zend_spprintf(&uniqid, 0, "%s%08x%05x%.8F", prefix, sec, usec,
                            php_combined_lcg(tsrm_ls) * 10);
    } else {
        len = zend_spprintf(&uniqid, 0, "%s%08x%05x", prefix, sec, usec);
    }
    RETURN_STRINGL(uniqid, len, 0);
}
