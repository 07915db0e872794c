/*
** errors.cpp: errors raised and handled by scripts: trigger_error and
** user_error (the E_USER_* levels), set_error_handler and
** restore_error_handler (the handler the engine calls instead of
** reporting, kept with the handlers it replaced), the same pair for
** uncaught exceptions, error_log, and error_get_last.
*/
#include "ext/standard/php_basic.h"
#include "ext/standard/php_callback.h"

/* A replaced handler (and, for error handlers, the levels it was for),
** newest first; request memory, forgotten when the request starts. */
typedef struct _php_saved_handler {
    zval *handler;
    int error_reporting;
    struct _php_saved_handler *next;
} php_saved_handler;

static thread_local php_saved_handler *saved_handlers;
static thread_local php_saved_handler *saved_exception_handlers;

void php_error_handlers_request_startup(void)
{
    saved_handlers = NULL;
    saved_exception_handlers = NULL;
}

static void php_push_handler(php_saved_handler **stack, zval *handler, int error_reporting)
{
    php_saved_handler *saved = (php_saved_handler *) emalloc(sizeof(php_saved_handler));

    saved->handler = handler;
    saved->error_reporting = error_reporting;
    saved->next = *stack;
    *stack = saved;
}

/* Drops the current handler *current and puts back the one it replaced. */
static void php_pop_handler(php_saved_handler **stack, zval **current, int *error_reporting)
{
    if (*current) {
        zval *handler = *current;
        *current = NULL;
        zval_ptr_dtor(&handler);
    }
    if (*stack) {
        php_saved_handler *saved = *stack;
        *stack = saved->next;
        *current = saved->handler;
        if (error_reporting) {
            *error_reporting = saved->error_reporting;
        }
        efree(saved);
    }
}

/* Checks that a new handler is null or a callable, with the warning of
** the running function otherwise. */
static int php_handler_arg(zval *handler, void ***tsrm_ls)
{
    php_callback cb;
    char *name;

    if (Z_TYPE_P(handler) == IS_NULL) {
        return SUCCESS;
    }
    int ok = php_callback_resolve(handler, &cb, &name, NULL, tsrm_ls) == SUCCESS;
    if (!ok) {
        zend_error(E_WARNING, "%s() expects the argument (%s) to be a valid callback",
                   get_active_function_name(tsrm_ls), name);
    }
    efree(name);
    return ok ? SUCCESS : FAILURE;
}

/* trigger_error(string $error_msg [, int $error_type = E_USER_NOTICE]), also user_error */
PHP_FUNCTION(trigger_error)
{
    long error_type = E_USER_NOTICE;
    char *message;
    int message_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|l", &message, &message_len,
                              &error_type) == FAILURE) {
        return;
    }
    switch (error_type) {
    case E_USER_ERROR:
    case E_USER_WARNING:
    case E_USER_NOTICE:
    case E_USER_DEPRECATED:
        break;
    default:
        zend_error(E_WARNING, "Invalid error type specified");
        RETURN_FALSE;
    }
    zend_error((int) error_type, "%s", message);
    RETURN_TRUE;
}

/* set_error_handler(callable $error_handler [, int $error_types = E_ALL | E_STRICT]):
** the handler it replaces, or null */
PHP_FUNCTION(set_error_handler)
{
    zval *error_handler;
    long error_type = E_ALL | E_STRICT;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z|l", &error_handler, &error_type) ==
        FAILURE ||
        php_handler_arg(error_handler, tsrm_ls) == FAILURE) {
        return;
    }
    if (EG(user_error_handler)) {
        RETVAL_ZVAL(EG(user_error_handler), 1, 0);
        php_push_handler(&saved_handlers, EG(user_error_handler),
                         EG(user_error_handler_error_reporting));
    }
    if (Z_TYPE_P(error_handler) == IS_NULL) {
        EG(user_error_handler) = NULL;
        RETURN_TRUE;
    }
    MAKE_STD_ZVAL(EG(user_error_handler));
    ZVAL_ZVAL(EG(user_error_handler), error_handler, 1, 0);
    EG(user_error_handler_error_reporting) = (int) error_type;
}

/* restore_error_handler(): the handler before the last set_error_handler */
PHP_FUNCTION(restore_error_handler)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    php_pop_handler(&saved_handlers, &EG(user_error_handler),
                    &EG(user_error_handler_error_reporting));
    RETURN_TRUE;
}

/* set_exception_handler(callable $exception_handler): the handler it
** replaces, or null */
PHP_FUNCTION(set_exception_handler)
{
    zval *exception_handler;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &exception_handler) == FAILURE ||
        php_handler_arg(exception_handler, tsrm_ls) == FAILURE) {
        return;
    }
    if (EG(user_exception_handler)) {
        RETVAL_ZVAL(EG(user_exception_handler), 1, 0);
        php_push_handler(&saved_exception_handlers, EG(user_exception_handler), 0);
    }
    if (Z_TYPE_P(exception_handler) == IS_NULL) {
        EG(user_exception_handler) = NULL;
        return;
    }
    MAKE_STD_ZVAL(EG(user_exception_handler));
    ZVAL_ZVAL(EG(user_exception_handler), exception_handler, 1, 0);
}

/* restore_exception_handler() */
PHP_FUNCTION(restore_exception_handler)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    php_pop_handler(&saved_exception_handlers, &EG(user_exception_handler), NULL);
    RETURN_TRUE;
}

/* error_log(string $message [, int $message_type = 0 [, string $destination
** [, string $extra_headers]]]): 0 and 4 to the log, 3 appended to a file;
** mail (1) is not sent */
PHP_FUNCTION(error_log)
{
    char *message, *opt = NULL, *headers = NULL;
    int message_len, opt_len = 0, headers_len = 0;
    long erropt = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|lps", &message, &message_len, &erropt,
                              &opt, &opt_len, &headers, &headers_len) == FAILURE) {
        return;
    }
    switch (erropt) {
    case 3: {
        FILE *logfile = opt ? fopen(opt, "a") : NULL;
        if (!logfile) {
            php_open_failed(opt ? opt : "", tsrm_ls);
            RETURN_FALSE;
        }
        fwrite(message, 1, message_len, logfile);
        fclose(logfile);
        RETURN_TRUE;
    }
    case 1:
        RETURN_FALSE;
    default:
        php_log_err(message, tsrm_ls);
        RETURN_TRUE;
    }
}

/* error_get_last(): the last error raised (also a silenced one), or null */
PHP_FUNCTION(error_get_last)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    if (!PG(last_error_message)) {
        return;
    }
    array_init(return_value);
    add_assoc_long(return_value, "type", PG(last_error_type));
    add_assoc_string(return_value, "message", PG(last_error_message), 1);
    add_assoc_string(return_value, "file", PG(last_error_file) ? PG(last_error_file) : (char *) "-", 1);
    add_assoc_long(return_value, "line", PG(last_error_lineno));
}
