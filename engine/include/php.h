/*
** php.h: the first header of every module. It brings in the engine's
** module interface, the settings, the core globals, the server interface,
** the string formatting and the output layer, and defines the version and
** the usual macros of the layer above the engine core.
**
** PHP_OS is "WINNT": the cache is a Windows build, and scripts see the
** system it is written for. PHP_EOL is "\n", so that expected outputs stay
** readable; the host really runs on a POSIX system.
*/
#ifndef PHP_H
#define PHP_H

#include <stdint.h>
#include "zend_API.h"

#define PHP_API_VERSION 20100412
#define PHP_MAJOR_VERSION 5
#define PHP_MINOR_VERSION 4
#define PHP_RELEASE_VERSION 17
#define PHP_EXTRA_VERSION ""
#define PHP_VERSION "5.4.17"
#define PHP_VERSION_ID 50417

#define PHP_DEBUG 0
#define PHP_OS "WINNT"
#define PHP_EOL "\n"
#define PHP_SHLIB_SUFFIX "so"

/* Where extension libraries are looked for: the build names the directory
** it puts them in. */
#ifndef PHP_EXTENSION_DIR
# define PHP_EXTENSION_DIR "./"
#endif

#define PHP_INCLUDE_PATH ".:/usr/share/php"
#define PEAR_INSTALLDIR "/usr/share/php"

#define DEFAULT_DIR_SEPARATOR ':'
#define IS_SLASH(c) ((c) == '/' || (c) == '\\')
#define IS_ABSOLUTE_PATH(path, len) ((len) > 0 && IS_SLASH((path)[0]))

#include "php_globals.h"
#include "php_ini.h"
#include "SAPI.h"
#include "main/snprintf.h"
#include "php_output.h"
#include "php_reentrancy.h"

BEGIN_EXTERN_C()

/* Reports an error through zend_error, naming its origin: "name(): " of
** the running built-in function, "PHP Startup: " while modules start. The
** docref (a manual page in PHP) is not shown. */
PHPAPI void php_error_docref0(const char *docref, void ***tsrm_ls, int type,
                              const char *format, ...)
    __attribute__((format(printf, 4, 5)));
#define php_error_docref php_error_docref0
#define php_error zend_error

/* The engine's error callback: displays and logs as the settings say. */
/* Clears what error_get_last reports (at request end). */
void php_forget_last_error(void ***tsrm_ls);
void php_error_cb(int type, const char *error_filename, const uint error_lineno,
                  const char *format, va_list args);

/* text[0..len) with & < > " ' written as HTML entities, in request memory. */
PHPAPI char *php_escape_html_text(const char *text, size_t len, size_t *new_len);

/* One line to the log: the error_log file when set, else the SAPI's log. */
PHPAPI void php_log_err(char *log_message, void ***tsrm_ls);

END_EXTERN_C()

#endif
