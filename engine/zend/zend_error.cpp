/*
** zend_error.cpp: raising errors and bailing out.
**
** zend_error decides where an error happened (the code being compiled,
** else the code being run) and hands the message to the script's error
** handler (set_error_handler) when one takes it, else to zend_error_cb,
** which displays or logs it and bails out after fatal errors. A bailout
** unwinds to the innermost zend_try of the thread.
*/
#include "zend.h"
#include "zend_API.h"
#include "zend_globals.h"
#include "zend_execute.h"

/* Levels a script's handler never sees: the engine may not be in a state
** to run user code. */
#define ZEND_ERRORS_NOT_FOR_USER_HANDLERS \
    (E_ERROR | E_PARSE | E_CORE_ERROR | E_CORE_WARNING | E_COMPILE_ERROR | E_COMPILE_WARNING)

/* Calls the script's handler with (errno, errstr, errfile, errline,
** errcontext); true when it took the error, false when the engine must
** report it (the handler returned false, or could not be called). */
static bool zend_call_user_error_handler(int type, const char *error_filename,
                                         uint error_lineno, const char *format, va_list args,
                                         void ***tsrm_ls)
{
    zval *z_type, *z_message, *z_file, *z_line, *z_context, *retval = NULL;
    char *message;

    zend_vspprintf(&message, 0, format, args);
    MAKE_STD_ZVAL(z_type);
    ZVAL_LONG(z_type, type);
    MAKE_STD_ZVAL(z_message);
    ZVAL_STRING(z_message, message, 0);
    MAKE_STD_ZVAL(z_file);
    ZVAL_STRING(z_file, error_filename, 1);
    MAKE_STD_ZVAL(z_line);
    ZVAL_LONG(z_line, error_lineno);
    MAKE_STD_ZVAL(z_context);
    if (!EG(active_symbol_table)) {
        zend_rebuild_symbol_table(tsrm_ls);
    }
    if (EG(active_symbol_table)) {
        Z_ARRVAL_P(z_context) = EG(active_symbol_table);
        Z_TYPE_P(z_context) = IS_ARRAY;
        zval_copy_ctor(z_context);
    } else {
        ZVAL_NULL(z_context);
    }
    zval **params[5] = {&z_type, &z_message, &z_file, &z_line, &z_context};

    /* the handler runs without itself, so an error inside it is reported */
    zval *handler = EG(user_error_handler);
    EG(user_error_handler) = NULL;
    zend_bool in_compilation = CG(in_compilation);
    CG(in_compilation) = 0;

    bool taken = true;
    if (call_user_function_ex(CG(function_table), NULL, handler, &retval, 5, params, 1, NULL,
                              tsrm_ls) == SUCCESS) {
        if (retval) {
            if (Z_TYPE_P(retval) == IS_BOOL && !Z_LVAL_P(retval)) {
                taken = false;
            }
            zval_ptr_dtor(&retval);
        }
    } else if (!EG(exception)) {
        taken = false;
    }

    CG(in_compilation) = in_compilation;
    if (!EG(user_error_handler)) {
        EG(user_error_handler) = handler;
    } else {
        zval_ptr_dtor(&handler);
    }
    for (zval **const *param = params; param < params + 5; param++) {
        zval_ptr_dtor(*param);
    }
    return taken;
}

static void zend_error_va(int type, const char *format, va_list args)
{
    const char *error_filename = NULL;
    uint error_lineno = 0;
    TSRMLS_FETCH();

    if (type != E_CORE_ERROR && type != E_CORE_WARNING) {
        if (CG(in_compilation)) {
            error_filename = CG(compiled_filename);
            error_lineno = CG(zend_lineno);
        } else if (zend_is_executing(TSRMLS_C)) {
            error_filename = zend_get_executed_filename(TSRMLS_C);
            error_lineno = zend_get_executed_lineno(TSRMLS_C);
        }
    }
    if (!error_filename) {
        error_filename = "Unknown";
    }
    if (EG(user_error_handler) && (EG(user_error_handler_error_reporting) & type) &&
        !(type & ZEND_ERRORS_NOT_FOR_USER_HANDLERS)) {
        va_list copy;
        va_copy(copy, args);
        bool taken = zend_call_user_error_handler(type, error_filename, error_lineno, format, copy,
                                                  tsrm_ls);
        va_end(copy);
        if (taken) {
            return;
        }
    }
    zend_error_cb(type, error_filename, error_lineno, format, args);
}

ZEND_API void zend_error(int type, const char *format, ...)
{
    va_list args;

    va_start(args, format);
    zend_error_va(type, format, args);
    va_end(args);
}

ZEND_API void zend_error_noreturn(int type, const char *format, ...)
{
    va_list args;

    va_start(args, format);
    zend_error_va(type, format, args);
    va_end(args);
    zend_bailout();
}

ZEND_API void _zend_bailout(const char *filename, uint lineno)
{
    TSRMLS_FETCH();

    if (!EG(bailout)) {
        fprintf(stderr, "%s(%u) : Bailed out without a bailout address!\n", filename, lineno);
        fflush(stderr);
        exit(-1);
    }
    CG(unclean_shutdown) = 1;
    CG(active_class_entry) = NULL;
    CG(in_compilation) = EG(in_execution) = 0;
    EG(current_execute_data) = NULL;
    LONGJMP(*EG(bailout), FAILURE);
}

/* The name a message of level `type` is printed under ("Fatal error", ...). */
ZEND_API const char *zend_error_type_name(int type)
{
    switch (type) {
        case E_ERROR:
        case E_CORE_ERROR:
        case E_COMPILE_ERROR:
        case E_USER_ERROR:
            return "Fatal error";
        case E_RECOVERABLE_ERROR:
            return "Catchable fatal error";
        case E_WARNING:
        case E_CORE_WARNING:
        case E_COMPILE_WARNING:
        case E_USER_WARNING:
            return "Warning";
        case E_PARSE:
            return "Parse error";
        case E_NOTICE:
        case E_USER_NOTICE:
            return "Notice";
        case E_STRICT:
            return "Strict Standards";
        case E_DEPRECATED:
        case E_USER_DEPRECATED:
            return "Deprecated";
        default:
            return "Unknown error";
    }
}
