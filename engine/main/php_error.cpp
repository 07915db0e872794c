/*
** php_error.cpp: how errors reach the user. php_error_cb is the engine's
** error callback: it writes the message to the log ("PHP Warning:  ...")
** and into the request output ("\nWarning: ... in f on line n\n") as the
** settings ask, and ends the request after a fatal error.
** php_error_docref names the origin of a message raised by a built-in
** function or during start-up.
*/
#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#include "php.h"
#include "php_main.h"

/* Appends a line to the error_log file, stamped with the time in UTC;
** returns false when the file cannot be opened. */
static bool php_log_err_to_file(const char *path, const char *log_message)
{
    int fd = open(path, O_CREAT | O_APPEND | O_WRONLY, 0644);
    if (fd == -1) {
        return false;
    }
    time_t now = time(NULL);
    struct tm tm;
    char stamp[64];
    gmtime_r(&now, &tm);
    strftime(stamp, sizeof(stamp), "%d-%b-%Y %H:%M:%S UTC", &tm);

    char *line;
    int len = zend_spprintf(&line, 0, "[%s] %s%s", stamp, log_message, PHP_EOL);
    /* one write, so that lines of concurrent requests stay whole */
    ssize_t written = write(fd, line, len);
    (void) written;
    efree(line);
    close(fd);
    return true;
}

PHPAPI void php_log_err(char *log_message, void ***tsrm_ls)
{
    if (PG(error_log) && *PG(error_log) && php_log_err_to_file(PG(error_log), log_message)) {
        return;
    }
    if (sapi_module.log_message) {
        sapi_module.log_message(log_message, tsrm_ls);
    }
}

static void php_error_display(const char *error_type_str, const char *message,
                              const char *error_filename, uint error_lineno, void ***tsrm_ls)
{
    if (PG(html_errors)) {
        char *escaped = php_escape_html_text(message, strlen(message), NULL);
        php_printf("<br />\n<b>%s</b>:  %s in <b>%s</b> on line <b>%u</b><br />\n", error_type_str,
                   escaped, error_filename, error_lineno);
        efree(escaped);
    } else if (PG(display_errors) == PHP_DISPLAY_ERRORS_STDERR) {
        fprintf(stderr, "%s: %s in %s on line %u\n", error_type_str, message, error_filename,
                error_lineno);
        fflush(stderr);
    } else {
        php_printf("\n%s: %s in %s on line %u\n", error_type_str, message, error_filename,
                   error_lineno);
    }
}

static void php_replace_string(char **slot, const char *value)
{
    free(*slot);
    *slot = value ? strdup(value) : NULL;
}

static void php_remember_error(int type, const char *message, const char *file, uint line,
                               void ***tsrm_ls)
{
    PG(last_error_type) = type;
    php_replace_string(&PG(last_error_message), message);
    php_replace_string(&PG(last_error_file), file);
    PG(last_error_lineno) = line;
}

void php_forget_last_error(void ***tsrm_ls)
{
    php_replace_string(&PG(last_error_message), NULL);
    php_replace_string(&PG(last_error_file), NULL);
    PG(last_error_type) = 0;
    PG(last_error_lineno) = 0;
}

void php_error_cb(int type, const char *error_filename, const uint error_lineno,
                  const char *format, va_list args)
{
    TSRMLS_FETCH();
    int module_initialized = php_get_module_initialized();
    uint lineno = error_filename ? error_lineno : 0;
    if (!error_filename) {
        error_filename = "Unknown";
    }

    char *buffer;
    zend_vspprintf(&buffer, 0, format, args);
    if (!module_initialized && (type & E_CORE)) {
        /* start-up messages say where they come from, as php_error_docref's do */
        char *origin;
        zend_spprintf(&origin, 0, "PHP Startup: %s", buffer);
        efree(buffer);
        buffer = origin;
    }
    php_remember_error(type, buffer, error_filename, lineno, tsrm_ls);

    if ((EG(error_reporting) & type || (type & E_CORE)) &&
        (PG(log_errors) || PG(display_errors) || !module_initialized)) {
        const char *error_type_str = zend_error_type_name(type);

        if (!module_initialized || PG(log_errors)) {
            char *log_buffer;
            zend_spprintf(&log_buffer, 0, "PHP %s:  %s in %s on line %u", error_type_str, buffer,
                          error_filename, lineno);
            php_log_err(log_buffer, tsrm_ls);
            efree(log_buffer);
        }
        if (PG(display_errors) && ((module_initialized && !PG(during_request_startup)) ||
                                   PG(display_startup_errors))) {
            php_error_display(error_type_str, buffer, error_filename, lineno, tsrm_ls);
        }
    }
    efree(buffer);

    switch (type) {
        case E_CORE_ERROR:
            if (!module_initialized) {
                /* a failed start-up leaves nothing that could run a request */
                exit(1);
            }
            /* fall through */
        case E_ERROR:
        case E_RECOVERABLE_ERROR:
        case E_PARSE:
        case E_COMPILE_ERROR:
        case E_USER_ERROR:
            EG(exit_status) = 255;
            /* the compiler unwinds from a parse error itself (eval() of bad
            ** code returns false) */
            if (module_initialized && type != E_PARSE) {
                zend_bailout();
            }
            break;
        default:
            break;
    }
}

PHPAPI void php_error_docref0(const char *docref, void ***tsrm_ls, int type,
                              const char *format, ...)
{
    va_list args;
    char *buffer;

    va_start(args, format);
    zend_vspprintf(&buffer, 0, format, args);
    va_end(args);

    char *message = NULL;
    if (!php_get_module_initialized()) {
        /* php_error_cb names the origin of E_CORE_* start-up messages */
        if (!(type & E_CORE)) {
            zend_spprintf(&message, 0, "PHP Startup: %s", buffer);
        }
    } else {
        const char *function = get_active_function_name(tsrm_ls);
        if (function && *function) {
            const char *space;
            const char *class_name = get_active_class_name(&space, tsrm_ls);
            zend_spprintf(&message, 0, "%s%s%s(): %s", class_name, space, function, buffer);
        } else {
            zend_spprintf(&message, 0, "Unknown: %s", buffer);
        }
    }
    zend_error(type, "%s", message ? message : buffer);
    if (message) {
        efree(message);
    }
    efree(buffer);
}
