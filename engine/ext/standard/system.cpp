/*
** system.cpp: the host and the process as scripts see them: sleeping,
** the environment, the system's name, the temporary directory, the
** process id, and the request's memory use.
*/
#include <stdlib.h>
#include <sys/utsname.h>
#include <unistd.h>
#include "ext/standard/php_basic.h"

/* sleep(int $seconds): 0 */
PHP_FUNCTION(sleep)
{
    long num;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "l", &num) == FAILURE) {
        RETURN_FALSE;
    }
    if (num < 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Number of seconds must be greater than or equal to 0");
        RETURN_FALSE;
    }
    RETURN_LONG((long) sleep((unsigned int) num));
}

/* usleep(int $micro_seconds) */
PHP_FUNCTION(usleep)
{
    long num;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "l", &num) == FAILURE) {
        return;
    }
    if (num < 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Number of microseconds must be greater than or equal to 0");
        RETURN_FALSE;
    }
    usleep((useconds_t) num);
}

/* getenv(string $varname): the server's variable first, then the process's */
PHP_FUNCTION(getenv)
{
    char *str;
    int str_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &str, &str_len) == FAILURE) {
        RETURN_FALSE;
    }
    char *value = sapi_getenv(str, str_len, tsrm_ls);
    if (value) {
        RETURN_STRING(value, 0);
    }
    const char *env = getenv(str);
    if (env) {
        RETURN_STRING(env, 1);
    }
    RETURN_FALSE;
}

/* php_uname([string $mode = "a"]): s system, n host, r release, v version,
** m machine, a all of them */
PHP_FUNCTION(php_uname)
{
    char *mode = (char *) "a";
    int mode_len = 1;
    struct utsname buf;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|s", &mode, &mode_len) == FAILURE) {
        return;
    }
    if (uname(&buf) != 0) {
        RETURN_STRING(PHP_OS, 1);
    }
    switch (mode_len ? mode[0] : 'a') {
    case 's':
        RETURN_STRING(buf.sysname, 1);
    case 'n':
        RETURN_STRING(buf.nodename, 1);
    case 'r':
        RETURN_STRING(buf.release, 1);
    case 'v':
        RETURN_STRING(buf.version, 1);
    case 'm':
        RETURN_STRING(buf.machine, 1);
    default: {
        char *all;
        int len = zend_spprintf(&all, 0, "%s %s %s %s %s", buf.sysname, buf.nodename,
                                buf.release, buf.version, buf.machine);
        RETURN_STRINGL(all, len, 0);
    }
    }
}

/* sys_get_temp_dir(): TMPDIR without its trailing slash, else /tmp */
PHP_FUNCTION(sys_get_temp_dir)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    const char *dir = getenv("TMPDIR");
    if (dir && *dir) {
        int len = (int) strlen(dir);
        if (len > 1 && dir[len - 1] == '/') {
            len--;
        }
        RETURN_STRINGL(dir, len, 1);
    }
    RETURN_STRING("/tmp", 1);
}

/* getmypid() */
PHP_FUNCTION(getmypid)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    RETURN_LONG((long) getpid());
}

/* memory_get_usage([bool $real_usage = false]) */
PHP_FUNCTION(memory_get_usage)
{
    zend_bool real_usage = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|b", &real_usage) == FAILURE) {
        RETURN_FALSE;
    }
    RETURN_LONG((long) zend_memory_usage(real_usage, tsrm_ls));
}

/* memory_get_peak_usage([bool $real_usage = false]) */
PHP_FUNCTION(memory_get_peak_usage)
{
    zend_bool real_usage = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|b", &real_usage) == FAILURE) {
        RETURN_FALSE;
    }
    RETURN_LONG((long) zend_memory_peak_usage(real_usage, tsrm_ls));
}
