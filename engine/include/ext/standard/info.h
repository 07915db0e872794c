/*
** info.h: the info page (phpinfo): the page itself and the table
** functions with which every module's info handler writes its section.
** The same calls give text ("Name => value" lines) when the SAPI asks for
** text, and HTML otherwise.
*/
#ifndef PHP_INFO_H
#define PHP_INFO_H

#include "php.h"
#include "php_logos.h"

#define PHP_INFO_GENERAL (1 << 0)
#define PHP_INFO_CREDITS (1 << 1)
#define PHP_INFO_CONFIGURATION (1 << 2)
#define PHP_INFO_MODULES (1 << 3)
#define PHP_INFO_ENVIRONMENT (1 << 4)
#define PHP_INFO_VARIABLES (1 << 5)
#define PHP_INFO_LICENSE (1 << 6)
#define PHP_INFO_ALL 0xFFFFFFFF

BEGIN_EXTERN_C()

/* The INFO_* constants of phpinfo()'s argument. */
void php_register_info_constants(INIT_FUNC_ARGS);

PHP_FUNCTION(phpinfo);
PHP_FUNCTION(phpversion);
PHP_FUNCTION(php_sapi_name);

PHPAPI void php_print_info(int flag, void ***tsrm_ls);
PHPAPI void php_info_print_module(zend_module_entry *module, void ***tsrm_ls);
/* The registered modules sorted by name, case-insensitively, as the page
** (and php -m) lists them: a malloc'ed array of *count records. */
PHPAPI zend_module_entry **php_info_sorted_modules(int *count);

PHPAPI void php_info_print_table_start(void);
PHPAPI void php_info_print_table_end(void);
PHPAPI void php_info_print_box_start(int bg);
PHPAPI void php_info_print_box_end(void);
PHPAPI void php_info_print_hr(void);
PHPAPI void php_info_print_table_colspan_header(int num_cols, char *header);
/* One header row of num_cols strings. */
PHPAPI void php_info_print_table_header(int num_cols, ...);
/* One row of num_cols strings; NULL or "" shows as no value. */
PHPAPI void php_info_print_table_row(int num_cols, ...);
/* The same, with the HTML class of the value cells. */
PHPAPI void php_info_print_table_row_ex(int num_cols, const char *value_class, ...);

END_EXTERN_C()

#endif
