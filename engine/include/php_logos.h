/*
** php_logos.h: images that modules register for the info page, under a
** fixed identifier; the HTTP server answers "?=<identifier>" with one.
*/
#ifndef PHP_LOGOS_H
#define PHP_LOGOS_H

#include "zend_types.h"

typedef struct _php_info_logo {
    const char *mimetype;
    int mimelen;
    const unsigned char *data;
    int size;
} php_info_logo_entry;

BEGIN_EXTERN_C()

PHPAPI int php_init_info_logos(void);
PHPAPI int php_shutdown_info_logos(void);
/* Keeps the pointers (the data must outlive the process's use of it);
** FAILURE when the identifier is taken. */
PHPAPI int php_register_info_logo(char *logo_string, const char *mimetype,
                                  const unsigned char *data, int size);
PHPAPI int php_unregister_info_logo(char *logo_string);
/* The logo registered under that identifier, or NULL. */
PHPAPI const php_info_logo_entry *php_info_logo(const char *logo_string);

END_EXTERN_C()

#endif
