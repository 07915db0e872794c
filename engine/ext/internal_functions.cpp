/*
** internal_functions.cpp: the library modules built into the engine, in
** the order start-up registers them.
*/
#include "php_main.h"
#include "ext/internal_modules.h"

static zend_module_entry *const php_builtin_extensions[] = {
    &date_module_entry,
    &basic_functions_module,
};

int php_register_internal_extensions(void ***tsrm_ls)
{
    return php_register_extensions((zend_module_entry **) php_builtin_extensions,
                                   sizeof(php_builtin_extensions) / sizeof(php_builtin_extensions[0]),
                                   tsrm_ls);
}
