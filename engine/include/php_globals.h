/*
** php_globals.h: the core globals, PG(): the per-thread record that the
** main settings (display_errors, include_path, ...) write into, and the
** request state of the layer above the engine core.
*/
#ifndef PHP_GLOBALS_H
#define PHP_GLOBALS_H

#include "zend_API.h"

/* The values of PG(display_errors). */
#define PHP_DISPLAY_ERRORS_STDOUT 1
#define PHP_DISPLAY_ERRORS_STDERR 2

typedef struct _php_core_globals {
    char *include_path;
    char *open_basedir;
    char *extension_dir;

    zend_bool display_errors; /* 0, or one of PHP_DISPLAY_ERRORS_* */
    zend_bool display_startup_errors;
    zend_bool log_errors;
    char *error_log;
    zend_bool html_errors;
    zend_bool track_errors;
    zend_bool report_memleaks;

    long output_buffering;
    zend_bool implicit_flush;

    long max_execution_time;
    long memory_limit;
    zend_bool file_uploads;
    zend_bool allow_url_fopen;
    zend_bool allow_url_include;
    char *auto_prepend_file;
    char *auto_append_file;

    /* the last error raised, silenced or not (error_get_last); malloc'ed */
    int last_error_type;
    char *last_error_message;
    char *last_error_file;
    uint last_error_lineno;

    zend_bool modules_activated;
    zend_bool during_request_startup;
    zend_bool in_user_include;
} php_core_globals;

BEGIN_EXTERN_C()
extern PHPAPI ts_rsrc_id core_globals_id;
END_EXTERN_C()

#define PG(v) TSRMG(core_globals_id, php_core_globals *, v)

#endif
