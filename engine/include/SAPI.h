/*
** SAPI.h: the server interface. A server (the command line, the embedding
** runner, the HTTP server) describes itself with a sapi_module_struct:
** its names, where request output goes, its log, and how it wants the
** configuration read. sapi_module is the running server's record, copied
** at start-up; SG() is the per-thread request state.
*/
#ifndef SAPI_H
#define SAPI_H

#include "zend_API.h"

#define SAPI_API PHPAPI

typedef struct _sapi_module_struct sapi_module_struct;

struct _sapi_module_struct {
    const char *name;        /* "cli", "embed", "cli-server": what PHP_SAPI says */
    const char *pretty_name; /* the info page's "Server API" */

    int (*startup)(struct _sapi_module_struct *sapi_module);
    int (*shutdown)(struct _sapi_module_struct *sapi_module);
    int (*activate)(void ***tsrm_ls);
    int (*deactivate)(void ***tsrm_ls);

    /* Request output, unbuffered; returns the bytes taken. */
    int (*ub_write)(const char *str, unsigned int str_length, void ***tsrm_ls);
    void (*flush)(void *server_context);

    char *(*getenv)(char *name, size_t name_len, void ***tsrm_ls);
    void (*sapi_error)(int type, const char *error_msg, ...);
    /* One line of the error log, without its newline. */
    void (*log_message)(char *message, void ***tsrm_ls);
    double (*get_request_time)(void ***tsrm_ls);

    char *php_ini_path_override; /* -c: a php.ini file or its directory */
    char *executable_location;   /* argv[0] */
    int php_ini_ignore;          /* -n: read no php.ini */
    int php_ini_ignore_cwd;      /* do not look for php.ini in the working directory */

    int phpinfo_as_text;

    /* "name=value\n" lines applied over php.ini (the server's fixed
    ** settings, then -d options). */
    char *ini_entries;
    /* Extra functions, registered into the "standard" module. */
    const zend_function_entry *additional_functions;
};

typedef struct {
    const char *request_method;
    char *query_string;
    char *request_uri;
    char *path_translated; /* the script to run */
    int argc;
    char **argv;
} sapi_request_info;

typedef struct _sapi_globals_struct {
    void *server_context;  /* the server's record of the running request */
    sapi_request_info request_info;
    double global_request_time;
} sapi_globals_struct;

BEGIN_EXTERN_C()

extern SAPI_API sapi_module_struct sapi_module;
extern SAPI_API ts_rsrc_id sapi_globals_id;

/* sapi_startup before php_module_startup: copies the record and sets up
** the per-thread request state; sapi_shutdown after module shutdown. */
SAPI_API void sapi_startup(sapi_module_struct *sf);
SAPI_API void sapi_shutdown(void);
/* Around every request: takes the request's start time, calls the
** server's activate/deactivate. */
SAPI_API void sapi_activate(void ***tsrm_ls);
SAPI_API void sapi_deactivate(void ***tsrm_ls);
SAPI_API int sapi_flush(void ***tsrm_ls);

/* The running request's start time in seconds since 1970. */
SAPI_API double sapi_get_request_time(void ***tsrm_ls);
/* A copy (emalloc'ed) of the server's variable of that name, or NULL. */
SAPI_API char *sapi_getenv(char *name, size_t name_len, void ***tsrm_ls);

END_EXTERN_C()

#define SG(v) TSRMG(sapi_globals_id, sapi_globals_struct *, v)

#endif
