/*
** fopen_wrappers.h: finding files along lists of directories (PATH,
** include_path, the places of php.ini) and opening scripts for the
** engine.
*/
#ifndef FOPEN_WRAPPERS_H
#define FOPEN_WRAPPERS_H

#include "php.h"

BEGIN_EXTERN_C()

/* Offers "dir/name" of each directory of the ':'-separated list, in
** order, to `accept` until it takes one; false when none was taken. */
typedef bool (*php_path_accept_cb)(const char *path, void *arg);
PHPAPI bool php_path_list_find(const char *dirs, const char *name, php_path_accept_cb accept,
                               void *arg);

/* The full path of filename (emalloc'ed), or NULL when it is not found. A
** name that is absolute or starts with ./ or ../ stands for itself; any
** other is looked for in each directory of `path` (':'-separated), then in
** the directory of the running script. */
PHPAPI char *php_resolve_path(const char *filename, int filename_length, const char *path,
                              void ***tsrm_ls);

/* The engine's opener: resolves filename through include_path and opens
** it as a plain file. */
PHPAPI int php_stream_open_for_zend(const char *filename, zend_file_handle *handle,
                                    void ***tsrm_ls);
/* The engine's resolver, over include_path. */
PHPAPI char *php_resolve_path_for_zend(const char *filename, int filename_len, void ***tsrm_ls);

END_EXTERN_C()

#endif
