/*
** request.cpp: the life of one request on its thread. Start-up opens the
** output layer, the engine's request state, the server's and then every
** module's; the script runs between auto_prepend_file and
** auto_append_file; shutdown flushes the output, ends the modules' part,
** the output layer, the server's part and at last the engine's, which
** releases all request memory.
*/
#include "php_main.h"
#include "zend_extensions.h"
#include "ext/standard/php_basic.h"
#include "main/php_variables.h"

PHPAPI int php_request_startup(void ***tsrm_ls)
{
    int retval = SUCCESS;

    zend_try {
        PG(during_request_startup) = 1;
        php_output_activate(tsrm_ls);

        PG(modules_activated) = 0;
        PG(in_user_include) = 0;

        zend_activate(tsrm_ls);
        sapi_activate(tsrm_ls);
        php_hash_environment(tsrm_ls);

        if (PG(output_buffering)) {
            php_output_start_chunked(PG(output_buffering) > 1 ? PG(output_buffering) : 0,
                                     tsrm_ls);
        } else if (PG(implicit_flush)) {
            php_output_set_implicit_flush(1, tsrm_ls);
        }

        /* php_execute_script ends the start-up phase */
        zend_activate_modules(tsrm_ls);
        PG(modules_activated) = 1;
    } zend_catch {
        retval = FAILURE;
    } zend_end_try();

    return retval;
}

PHPAPI void php_request_shutdown(void *dummy)
{
    TSRMLS_FETCH();

    EG(opline_ptr) = NULL;
    EG(active_op_array) = NULL;

    if (PG(modules_activated)) {
        php_call_shutdown_functions(tsrm_ls);
    }
    php_forget_last_error(tsrm_ls);

    zend_try {
        php_output_end_all(tsrm_ls);
    } zend_end_try();

    if (PG(modules_activated)) {
        zend_deactivate_modules(tsrm_ls);
    }

    zend_try {
        php_output_deactivate(tsrm_ls);
    } zend_end_try();

    zend_try {
        zend_post_deactivate_modules(tsrm_ls);
    } zend_end_try();

    zend_try {
        sapi_deactivate(tsrm_ls);
    } zend_end_try();

    zend_deactivate(tsrm_ls);
}

/* Records a script that its SAPI opened itself under its full path, as
** the compiler does for the files it opens. */
static void php_register_primary_file(zend_file_handle *primary_file, void ***tsrm_ls)
{
    char realfile[MAXPATHLEN];

    if (!primary_file->filename || !strcmp(primary_file->filename, "-") ||
        primary_file->opened_path || primary_file->type == ZEND_HANDLE_FILENAME ||
        !realpath(primary_file->filename, realfile)) {
        return;
    }
    int dummy = 1;
    zend_hash_add(&EG(included_files), realfile, strlen(realfile) + 1, &dummy, sizeof(int), NULL);
    primary_file->opened_path = estrdup(realfile);
}

static void php_auto_file_handle(zend_file_handle *handle, char *filename)
{
    memset(handle, 0, sizeof(*handle));
    handle->filename = filename;
    handle->type = ZEND_HANDLE_FILENAME;
}

PHPAPI int php_execute_script(zend_file_handle *primary_file, void ***tsrm_ls)
{
    zend_file_handle prepend_file, append_file;
    int retval = 0;

    EG(exit_status) = 0;
    zend_try {
        PG(during_request_startup) = 0;
        php_register_primary_file(primary_file, tsrm_ls);

        zend_file_handle *prepend_file_p = NULL, *append_file_p = NULL;
        if (PG(auto_prepend_file) && PG(auto_prepend_file)[0]) {
            php_auto_file_handle(&prepend_file, PG(auto_prepend_file));
            prepend_file_p = &prepend_file;
        }
        if (PG(auto_append_file) && PG(auto_append_file)[0]) {
            php_auto_file_handle(&append_file, PG(auto_append_file));
            append_file_p = &append_file;
        }
        retval = zend_execute_scripts(ZEND_REQUIRE, tsrm_ls, NULL, 3, prepend_file_p,
                                      primary_file, append_file_p) == SUCCESS;
    } zend_end_try();

    return retval;
}
