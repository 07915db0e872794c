/*
** php_datetime.h: the date functions (of the "date" module): formatting
** timestamps, building them from their parts, parsing the common textual
** forms. Times are in UTC, the only zone the engine knows, so the default
** needs no setting and gives no warning.
*/
#ifndef PHP_DATETIME_H
#define PHP_DATETIME_H

#include "php.h"

BEGIN_EXTERN_C()

PHP_FUNCTION(date);
PHP_FUNCTION(gmdate);
PHP_FUNCTION(mktime);
PHP_FUNCTION(gmmktime);
PHP_FUNCTION(checkdate);
PHP_FUNCTION(strtotime);
PHP_FUNCTION(date_default_timezone_set);
PHP_FUNCTION(date_default_timezone_get);

/* Back to the default zone, as a request starts. */
void php_date_request_startup(void);

END_EXTERN_C()

#endif
