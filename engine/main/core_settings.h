/*
** core_settings.h: the core globals' thread resource and the settings of
** the layer above the engine core (display_errors, include_path, ...).
*/
#ifndef CORE_SETTINGS_H
#define CORE_SETTINGS_H

#include "php.h"

/* Allocates the per-thread record behind PG(). */
void php_startup_core_globals(void);
void php_shutdown_core_globals(void);

/* Registers the main settings under the given module number. */
int php_register_core_settings(int module_number, void ***tsrm_ls);

#endif
