/*
** engine_host.cpp: the benchmark's server record, SAPI "bench", and the
** engine's start-up and shutdown in the order the real servers use.
*/
#include "engine_host.h"

#include <stdio.h>

#include "php_main.h"

static int bench_ub_write(const char *str, unsigned int str_length, void ***tsrm_ls)
{
    return (int) fwrite(str, 1, str_length, stderr);
}

static void bench_log_message(char *message, void ***tsrm_ls)
{
    fprintf(stderr, "%s\n", message);
}

static int bench_startup(sapi_module_struct *module)
{
    return php_module_startup(module, NULL, 0);
}

static char bench_ini_entries[] = "html_errors=0\ndisplay_errors=1\n";

static sapi_module_struct bench_sapi_module = {
    "bench",             /* name */
    "Benchmark",         /* pretty name */
    bench_startup,       /* startup */
    NULL,                /* shutdown */
    NULL,                /* activate */
    NULL,                /* deactivate */
    bench_ub_write,      /* unbuffered write */
    NULL,                /* flush */
    NULL,                /* getenv */
    zend_error,          /* error handler */
    bench_log_message,   /* log message */
    NULL,                /* request time */
    NULL,                /* php.ini path override */
    NULL,                /* executable location */
    1,                   /* ignore php.ini */
    1,                   /* ignore php.ini in the working directory */
    1,                   /* phpinfo as text */
    bench_ini_entries,   /* ini entries */
    NULL,                /* additional functions */
};

bool engine_host_start(const char *argv0)
{
    tsrm_startup(1, 1, 0, NULL);
    sapi_startup(&bench_sapi_module);
    bench_sapi_module.executable_location = (char *) argv0;
    if (bench_sapi_module.startup(&bench_sapi_module) == FAILURE) {
        sapi_shutdown();
        tsrm_shutdown();
        return false;
    }
    return true;
}

void engine_host_stop()
{
    php_module_shutdown(engine_host_tsrm());
    sapi_shutdown();
    tsrm_shutdown();
}

void ***engine_host_tsrm()
{
    TSRMLS_FETCH();
    return tsrm_ls;
}
