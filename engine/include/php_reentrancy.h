/*
** php_reentrancy.h: re-entrant forms of C library calls that keep hidden
** state, for use from several request threads at once.
*/
#ifndef PHP_REENTRANCY_H
#define PHP_REENTRANCY_H

#include "zend_types.h"

BEGIN_EXTERN_C()

/* strtok with the position kept in *last: returns the next piece of s (or
** of the rest of the previous call's string when s is NULL) that holds no
** delimiter, cutting the string behind it; NULL when none is left. */
PHPAPI char *php_strtok_r(char *s, const char *delim, char **last);

END_EXTERN_C()

#endif
