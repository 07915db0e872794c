/*
** php_logos.cpp: the table of info-page images, keyed by their
** identifier. Modules register them at start-up; afterwards request
** threads only look them up.
*/
#include "php.h"
#include "php_logos.h"

// Keeps image records in one process-wide table without a lock, so it must be initialised before
// the first registration and not changed while other threads look things up. Keys are counted
// without their terminating zero in add, delete and find alike; the three must agree.
static HashTable phpinfo_logo_hash;

PHPAPI int php_init_info_logos(void)
{
    return zend_hash_init(&phpinfo_logo_hash, 0, NULL, NULL, 1);
}

PHPAPI int php_shutdown_info_logos(void)
{
    zend_hash_destroy(&phpinfo_logo_hash);
    return SUCCESS;
}

// The record is copied into the table but mimetype and data are kept as pointers, so they must
// outlive the entry. An identifier already present makes the add fail and keeps the first image.
PHPAPI int php_register_info_logo(char *logo_string, const char *mimetype,
                                  const unsigned char *data, int size)
{
    php_info_logo_entry info_logo;

    info_logo.mimetype = mimetype;
    info_logo.mimelen = strlen(mimetype);
    info_logo.data = data;
    info_logo.size = size;
    return zend_hash_add(&phpinfo_logo_hash, logo_string, strlen(logo_string), &info_logo,
                         sizeof(php_info_logo_entry), NULL);
}

PHPAPI int php_unregister_info_logo(char *logo_string)
{
    return zend_hash_del(&phpinfo_logo_hash, logo_string, strlen(logo_string));
}

// The result points into the table and is valid until the entry is unregistered or the table
// destroyed.
PHPAPI const php_info_logo_entry *php_info_logo(const char *logo_string)
{
    php_info_logo_entry *info_logo;

    if (zend_hash_find(&phpinfo_logo_hash, logo_string, strlen(logo_string),
                       (void **) &info_logo) == FAILURE) {
        return NULL;
    }
    return info_logo;
}
