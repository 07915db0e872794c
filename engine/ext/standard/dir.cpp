/*
** dir.cpp: directories: opendir, readdir, rewinddir and closedir over a
** resource of type "stream" (as PHP opens directories), and scandir.
*/
#include <dirent.h>
#include <errno.h>
#include <stdlib.h>
#include "ext/standard/php_basic.h"

// The type number of directory resources; php_register_dir_resources must set it before opendir
// stores a handle.
static int le_dir;

static ZEND_RSRC_DTOR_FUNC(php_dir_dtor)
{
    // Runs when the last reference to the resource goes, and is the one place where a handle from
    // PHP's opendir is closed.
    closedir((DIR *) rsrc->ptr);
}

void php_register_dir_resources(int module_number)
{
    // The destructor takes the slot for ordinary resources; the NULL is the one for persistent
    // resources.
    le_dir = zend_register_list_destructors_ex(php_dir_dtor, NULL, "stream", module_number);
}

/* opendir(string $path [, resource $context]) */
PHP_FUNCTION(opendir)
{
    char *path;
    int path_len;
    zval *context = NULL;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "p|r", &path, &path_len, &context) ==
        FAILURE) {
        RETURN_FALSE;
    }
    // PHP_FUNCTION gives the function around this a prefixed name, so this calls the C library's
    // opendir.
    DIR *dir = opendir(path);
    if (!dir) {
        zend_error(E_WARNING, "opendir(%s): failed to open dir: %s", path, strerror(errno));
        RETURN_FALSE;
    }
    // From here the resource list owns the handle.
    RETURN_RESOURCE(zend_list_insert(dir, le_dir, tsrm_ls));
}

/* The directory of a resource argument, or NULL after a warning. */
static DIR *php_dir_of(INTERNAL_FUNCTION_PARAMETERS, zval **res)
{
    int type;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "r", res) == FAILURE) {
        return NULL;
    }
    void *ptr = zend_list_find(Z_RESVAL_P(*res), &type);
    // An id can belong to another kind of resource, so the type number is compared before the
    // pointer is used as a DIR.
    if (!ptr || type != le_dir) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "%ld is not a valid Directory resource",
                         Z_RESVAL_P(*res));
        return NULL;
    }
    return (DIR *) ptr;
}

/* readdir(resource $dir_handle): the next entry's name, false at the end */
PHP_FUNCTION(readdir)
{
    zval *res;
    DIR *dir = php_dir_of(INTERNAL_FUNCTION_PARAM_PASSTHRU, &res);

    if (!dir) {
        RETURN_FALSE;
    }
    struct dirent *entry = readdir(dir);
    if (!entry) {
        RETURN_FALSE;
    }
    // Copied, because the entry's memory belongs to the directory handle and may be overwritten by
    // the next read.
    RETURN_STRING(entry->d_name, 1);
}

/* rewinddir(resource $dir_handle) */
PHP_FUNCTION(rewinddir)
{
    zval *res;
    DIR *dir = php_dir_of(INTERNAL_FUNCTION_PARAM_PASSTHRU, &res);

    if (!dir) {
        RETURN_FALSE;
    }
    rewinddir(dir);
}

/* closedir(resource $dir_handle) */
PHP_FUNCTION(closedir)
{
    zval *res;

    if (!php_dir_of(INTERNAL_FUNCTION_PARAM_PASSTHRU, &res)) {
        RETURN_FALSE;
    }
    // Drops a reference and leaves the closing to php_dir_dtor; calling the C closedir here too
    // would close the handle twice.
    zend_list_delete(Z_RESVAL_P(res));
}

static int php_name_compare(const void *a, const void *b)
{
    // qsort passes pointers to the array's elements, which are char pointers themselves, hence the
    // extra dereference.
    return strcmp(*(char *const *) a, *(char *const *) b);
}

static int php_name_compare_reverse(const void *a, const void *b)
{
    return -php_name_compare(a, b);
}

/* scandir(string $directory [, int $sorting_order = 0 [, resource $context]]):
** the names, in byte order (descending with 1, as read with 2) */
PHP_FUNCTION(scandir)
{
    char *path;
    int path_len;
    long order = 0;
    zval *context = NULL;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "p|lr", &path, &path_len, &order,
                              &context) == FAILURE) {
        return;
    }
    if (path_len < 1) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Directory name cannot be empty");
        RETURN_FALSE;
    }
    DIR *dir = opendir(path);
    if (!dir) {
        zend_error(E_WARNING, "scandir(%s): failed to open dir: %s", path, strerror(errno));
        php_error_docref(NULL, tsrm_ls, E_WARNING, "(errno %d): %s", errno, strerror(errno));
        RETURN_FALSE;
    }
    size_t count = 0, size = 16;
    char **names = (char **) safe_emalloc(size, sizeof(char *), 0);
    struct dirent *entry;
    while ((entry = readdir(dir)) != NULL) {
        // The table doubles when full: the 17th name makes it grow from 16 to 32 slots.
        if (count == size) {
            size *= 2;
            names = (char **) safe_erealloc(names, size, sizeof(char *), 0);
        }
        // Each name is copied, as it must outlast the next readdir and the closedir below.
        names[count++] = estrdup(entry->d_name);
    }
    closedir(dir);
    if (order == 0) {
        qsort(names, count, sizeof(char *), php_name_compare);
    } else if (order == 1) {
        qsort(names, count, sizeof(char *), php_name_compare_reverse);
    }
    array_init_size(return_value, (uint) count);
    for (size_t i = 0; i < count; i++) {
        // The 0 hands the copied string to the array instead of duplicating it, so only the
        // pointer table is freed afterwards; freeing the names too would leave the array with dead
        // pointers.
        add_next_index_string(return_value, names[i], 0);
    }
    efree(names);
}
