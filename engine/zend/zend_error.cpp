/*
** zend_error.cpp: raising errors and bailing out.
**
** zend_error only decides where an error happened (the code being
** compiled, else the code being run) and hands the message on to
** zend_error_cb, which displays or logs it and bails out after fatal
** errors. A bailout unwinds to the innermost zend_try of the thread.
*/
#include "zend.h"
#include "zend_globals.h"
#include "zend_execute.h"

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
