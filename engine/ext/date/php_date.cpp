/*
** php_date.cpp: the "date" module: the current time as a Unix timestamp,
** and the formatting and parsing functions, whose table entries come from
** ext/standard/date_functions_arginfo.h.
*/
#include <time.h>
#include "php.h"
#include "ext/standard/info.h"
#include "ext/internal_modules.h"
#include "ext/standard/date_functions_arginfo.h"

/* time() */
static PHP_FUNCTION(time)
{
    RETURN_LONG((long) time(NULL));
}

ZEND_BEGIN_ARG_INFO(arginfo_time, 0)
ZEND_END_ARG_INFO()

static const zend_function_entry date_functions[] = {
    PHP_FE(time, arginfo_time)
    PHP_DATE_LIBRARY_FUNCTIONS
    PHP_FE_END
};

static PHP_MINFO_FUNCTION(date)
{
    php_info_print_table_start();
    php_info_print_table_row(2, "date/time support", "enabled");
    php_info_print_table_end();
    DISPLAY_INI_ENTRIES();
}

zend_module_entry date_module_entry = {
    STANDARD_MODULE_HEADER,
    "date",
    date_functions,
    NULL,
    NULL,
    NULL,
    NULL,
    PHP_MINFO(date),
    PHP_VERSION,
    STANDARD_MODULE_PROPERTIES
};
