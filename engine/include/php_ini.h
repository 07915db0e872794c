/*
** php_ini.h: the configuration (php.ini, the SAPI's own entries and -d
** options) and the PHP_INI_* names of the engine's setting interface.
**
** The configuration is read once per process at module start-up into a
** table of name => string; settings registered later take their start
** value from it. The extension= and zend_extension= lines are kept apart,
** in file order, and loaded by php_ini_register_extensions.
*/
#ifndef PHP_INI_H
#define PHP_INI_H

#include "zend_ini.h"

BEGIN_EXTERN_C()

/* Reads the configuration: php.ini (unless the SAPI says to ignore it),
** then the SAPI's ini_entries (where -d options go), which override it. php.ini is the file or directory
** the SAPI names (-c), else the first found in the working directory
** (unless the SAPI ignores it) and in the directory of the program. */
int php_init_config(const char *binary_location, void ***tsrm_ls);
int php_shutdown_config(void);
/* Loads the zend_extension= libraries, then the extension= ones. */
void php_ini_register_extensions(void ***tsrm_ls);

/* The configured value of a setting, a string zval, or NULL. */
PHPAPI zval *cfg_get_entry(const char *name, uint name_length);
PHPAPI int cfg_get_long(const char *varname, long *result);
PHPAPI int cfg_get_string(const char *varname, char **result);

/* The php.ini that was read (NULL for none) and where it was looked for. */
extern PHPAPI char *php_ini_opened_path;
extern PHPAPI char *php_ini_search_path;

/* Parses ini text, calling `line` for every name = value pair in order.
** Values are unquoted ("..." and '...'), On/Yes/True become "1",
** Off/No/False/None "", and bare expressions of numbers and constants
** with | & ^ ~ ! ( ) are evaluated. Returns FAILURE on a syntax error,
** reporting its line through `error`. */
typedef void (*php_ini_pair_cb)(const char *name, uint name_len, const char *value,
                                uint value_len, void *arg);
typedef void (*php_ini_error_cb)(int lineno, const char *message, void *arg);
PHPAPI int php_ini_parse_string(const char *text, size_t len, php_ini_pair_cb line,
                                php_ini_error_cb error, void *arg, void ***tsrm_ls);

END_EXTERN_C()

#define PHP_INI_USER ZEND_INI_USER
#define PHP_INI_PERDIR ZEND_INI_PERDIR
#define PHP_INI_SYSTEM ZEND_INI_SYSTEM
#define PHP_INI_ALL ZEND_INI_ALL

#define php_ini_entry zend_ini_entry

#define PHP_INI_MH ZEND_INI_MH
#define PHP_INI_DISP ZEND_INI_DISP

#define PHP_INI_BEGIN ZEND_INI_BEGIN
#define PHP_INI_END ZEND_INI_END

#define PHP_INI_ENTRY3_EX ZEND_INI_ENTRY3_EX
#define PHP_INI_ENTRY3 ZEND_INI_ENTRY3
#define PHP_INI_ENTRY2 ZEND_INI_ENTRY2
#define PHP_INI_ENTRY1 ZEND_INI_ENTRY1
#define PHP_INI_ENTRY ZEND_INI_ENTRY
#define PHP_INI_ENTRY_EX(name, default_value, modifiable, on_modify, displayer) \
    ZEND_INI_ENTRY3_EX(name, default_value, modifiable, on_modify, NULL, NULL, NULL, displayer)

#define STD_PHP_INI_ENTRY STD_ZEND_INI_ENTRY
#define STD_PHP_INI_BOOLEAN STD_ZEND_INI_BOOLEAN

#define PHP_INI_STAGE_STARTUP ZEND_INI_STAGE_STARTUP
#define PHP_INI_STAGE_SHUTDOWN ZEND_INI_STAGE_SHUTDOWN
#define PHP_INI_STAGE_ACTIVATE ZEND_INI_STAGE_ACTIVATE
#define PHP_INI_STAGE_DEACTIVATE ZEND_INI_STAGE_DEACTIVATE
#define PHP_INI_STAGE_RUNTIME ZEND_INI_STAGE_RUNTIME

#define php_alter_ini_entry zend_alter_ini_entry
#define php_ini_long zend_ini_long
#define php_ini_double zend_ini_double
#define php_ini_string zend_ini_string

#endif
