/*
** internal_modules.h: the modules built into the engine, which start-up
** registers before any library is loaded: "Core" (the engine's own
** functions and the main settings) first, then the library modules.
*/
#ifndef INTERNAL_MODULES_H
#define INTERNAL_MODULES_H

#include "php.h"

BEGIN_EXTERN_C()

extern zend_module_entry zend_builtin_module;
extern zend_module_entry basic_functions_module;
extern zend_module_entry date_module_entry;

/* Registers "Core" as module number 0, the number under which the engine
** core and the main layer register their settings and constants. */
int zend_startup_builtin_functions(void ***tsrm_ls);
/* Registers the library modules ("date", "standard"). */
int php_register_internal_extensions(void ***tsrm_ls);

END_EXTERN_C()

#endif
