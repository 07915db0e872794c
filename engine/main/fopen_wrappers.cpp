/*
** fopen_wrappers.cpp: where include and require find their files, and
** how the engine opens them: a name that is absolute or starts with ./ or
** ../ is taken as it stands; any other is looked for along include_path,
** then next to the running script.
*/
#include "main/fopen_wrappers.h"

// Turns a script name into a full path and opens it. php_stream_open_for_zend resolves the name
// through php_resolve_path_for_zend, which supplies the thread's include_path to php_resolve_path;
// that tries the name itself, the listed directories or the running script's directory. Every
// successful lookup ends in this helper, so results are existing, resolved paths in request memory
// that the receiver must efree.
static char *php_existing_realpath(const char *path)
{
    char resolved[MAXPATHLEN];
    if (!realpath(path, resolved)) {
        return NULL;
    }
    return estrdup(resolved);
}

static bool php_is_relative_to_cwd(const char *filename, int len)
{
    // The length tests come first so no byte past the name is read; "./a" and "../a" match,
    // ".hidden" does not.
    return (len >= 2 && filename[0] == '.' && IS_SLASH(filename[1])) ||
           (len >= 3 && filename[0] == '.' && filename[1] == '.' && IS_SLASH(filename[2]));
}

PHPAPI bool php_path_list_find(const char *dirs, const char *name, php_path_accept_cb accept,
                               void *arg)
{
    char candidate[MAXPATHLEN];
    // Tokenizing overwrites the separators, so it works on a copy and leaves the caller's list
    // intact.
    char *list = strdup(dirs), *last;
    bool found = false;

    for (char *dir = php_strtok_r(list, ":", &last); dir && !found;
         dir = php_strtok_r(NULL, ":", &last)) {
        // snprintf returns the length it needed, so a candidate that would be cut short is
        // skipped, not tried as a different path.
        if (snprintf(candidate, sizeof(candidate), "%s/%s", dir, name) < (int) sizeof(candidate)) {
            found = accept(candidate, arg);
        }
    }
    free(list);
    return found;
}

static bool php_accept_existing(const char *path, void *arg)
{
    *(char **) arg = php_existing_realpath(path);
    return *(char **) arg != NULL;
}

PHPAPI char *php_resolve_path(const char *filename, int filename_length, const char *path,
                              void ***tsrm_ls)
{
    char trypath[MAXPATHLEN];
    char *resolved = NULL;

    if (!filename || filename_length <= 0) {
        return NULL;
    }
    if (IS_ABSOLUTE_PATH(filename, filename_length) ||
        php_is_relative_to_cwd(filename, filename_length) || !path || !*path) {
        return php_existing_realpath(filename);
    }
    if (php_path_list_find(path, filename, php_accept_existing, &resolved)) {
        return resolved;
    }

    if (zend_is_executing(tsrm_ls)) {
        const char *exec_filename = zend_get_executed_filename(tsrm_ls);
        const char *slash = strrchr(exec_filename, '/');
        // The precision copies only the part before the last slash: from /www/lib/a.php, the name
        // b.php gives /www/lib/b.php.
        if (slash && snprintf(trypath, sizeof(trypath), "%.*s/%s", (int) (slash - exec_filename),
                              exec_filename, filename) < (int) sizeof(trypath)) {
            return php_existing_realpath(trypath);
        }
    }
    return NULL;
}

PHPAPI char *php_resolve_path_for_zend(const char *filename, int filename_len, void ***tsrm_ls)
{
    return php_resolve_path(filename, filename_len, PG(include_path), tsrm_ls);
}

PHPAPI int php_stream_open_for_zend(const char *filename, zend_file_handle *handle,
                                    void ***tsrm_ls)
{
    char *opened_path = php_resolve_path_for_zend(filename, strlen(filename), tsrm_ls);
    if (!opened_path) {
        return FAILURE;
    }
    FILE *fp = fopen(opened_path, "rb");
    if (!fp) {
        efree(opened_path);
        return FAILURE;
    }
    memset(handle, 0, sizeof(*handle));
    handle->type = ZEND_HANDLE_FP;
    // The name stays the caller's, hence free_filename 0, while opened_path passes to the handle.
    handle->filename = filename;
    handle->opened_path = opened_path;
    handle->handle.fp = fp;
    handle->free_filename = 0;
    return SUCCESS;
}
