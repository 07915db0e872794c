/*
** php_variables.h: the superglobals and the request variables of the
** global scope.
*/
#ifndef PHP_VARIABLES_H
#define PHP_VARIABLES_H

#include "php_main.h"

/* At module start-up: $GLOBALS, $_GET, $_POST, $_COOKIE, $_SERVER, $_ENV,
** $_REQUEST and $_FILES. */
void php_startup_auto_globals(void ***tsrm_ls);
/* At request start-up: the superglobals made or armed, $argv and $argc. */
void php_hash_environment(void ***tsrm_ls);

#endif
