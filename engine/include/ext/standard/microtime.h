/*
** microtime.h: the current time with microseconds.
*/
#ifndef PHP_MICROTIME_H
#define PHP_MICROTIME_H

#include "php.h"

BEGIN_EXTERN_C()
PHP_FUNCTION(microtime);
END_EXTERN_C()

#endif
