/*
** php_main.h: the life cycle of the layer above the engine core, as a
** server drives it: php_module_startup once per process, then for every
** request php_request_startup, php_execute_script and
** php_request_shutdown on the request's thread, and php_module_shutdown
** at the end.
*/
#ifndef PHP_MAIN_H
#define PHP_MAIN_H

#include "php.h"

BEGIN_EXTERN_C()

/* Starts the engine and every module in PHP's order. The server's record
** must have been given to sapi_startup; additional_modules are the
** server's own built-in modules. */
PHPAPI int php_module_startup(sapi_module_struct *sf, zend_module_entry *additional_modules,
                              uint num_additional_modules);
PHPAPI void php_module_shutdown(void ***tsrm_ls);
/* True once php_module_startup has completed. */
PHPAPI int php_get_module_initialized(void);

PHPAPI int php_register_extensions(zend_module_entry **ptr, int count, void ***tsrm_ls);

PHPAPI int php_request_startup(void ***tsrm_ls);
PHPAPI void php_request_shutdown(void *dummy);

/* Runs auto_prepend_file, the script and auto_append_file. Returns true
** when everything ran; EG(exit_status) tells how the script ended. */
PHPAPI int php_execute_script(zend_file_handle *primary_file, void ***tsrm_ls);

END_EXTERN_C()

#endif
