/*
** filestat.cpp: the file system: what exists and what it is (file_exists,
** is_file, is_dir, is_readable, is_writable, filesize, filemtime), and
** changing it (unlink, mkdir, rmdir, rename, copy, touch, chmod, tempnam);
** realpath and getcwd; clearstatcache.
*/
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include "ext/standard/php_basic.h"

static int php_path_arg(INTERNAL_FUNCTION_PARAMETERS, char **path)
{
    int len;

    return zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "p", path, &len);
}

/* file_exists(string $filename) */
PHP_FUNCTION(file_exists)
{
    char *path;
    struct stat st;

    if (php_path_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &path) == FAILURE) {
        return;
    }
    RETURN_BOOL(stat(path, &st) == 0);
}

/* is_file(string $filename) */
PHP_FUNCTION(is_file)
{
    char *path;
    struct stat st;

    if (php_path_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &path) == FAILURE) {
        return;
    }
    RETURN_BOOL(stat(path, &st) == 0 && S_ISREG(st.st_mode));
}

/* is_dir(string $filename) */
PHP_FUNCTION(is_dir)
{
    char *path;
    struct stat st;

    if (php_path_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &path) == FAILURE) {
        return;
    }
    RETURN_BOOL(stat(path, &st) == 0 && S_ISDIR(st.st_mode));
}

/* is_readable(string $filename) */
PHP_FUNCTION(is_readable)
{
    char *path;

    if (php_path_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &path) == FAILURE) {
        return;
    }
    RETURN_BOOL(access(path, R_OK) == 0);
}

/* is_writable(string $filename) */
PHP_FUNCTION(is_writable)
{
    char *path;

    if (php_path_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &path) == FAILURE) {
        return;
    }
    RETURN_BOOL(access(path, W_OK) == 0);
}

/* filesize and filemtime: false with a warning for what does not exist */
static void php_stat_field(INTERNAL_FUNCTION_PARAMETERS, const char *what, int mtime)
{
    char *path;
    struct stat st;

    if (php_path_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &path) == FAILURE) {
        return;
    }
    if (stat(path, &st) != 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "%s failed for %s", what, path);
        RETURN_FALSE;
    }
    RETURN_LONG(mtime ? (long) st.st_mtime : (long) st.st_size);
}

PHP_FUNCTION(filesize)
{
    php_stat_field(INTERNAL_FUNCTION_PARAM_PASSTHRU, "stat", 0);
}

PHP_FUNCTION(filemtime)
{
    php_stat_field(INTERNAL_FUNCTION_PARAM_PASSTHRU, "stat", 1);
}

/* The warning of a file system call that failed: "name(path): reason". */
static void php_fs_failed(const char *path, void ***tsrm_ls)
{
    zend_error(E_WARNING, "%s(%s): %s", get_active_function_name(tsrm_ls), path,
               strerror(errno));
}

/* unlink(string $filename) */
PHP_FUNCTION(unlink)
{
    char *path;

    if (php_path_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &path) == FAILURE) {
        return;
    }
    if (unlink(path) != 0) {
        php_fs_failed(path, tsrm_ls);
        RETURN_FALSE;
    }
    RETURN_TRUE;
}

/* mkdir(string $pathname [, int $mode = 0777 [, bool $recursive = false]]) */
PHP_FUNCTION(mkdir)
{
    char *path;
    int path_len;
    long mode = 0777;
    zend_bool recursive = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "p|lb", &path, &path_len, &mode,
                              &recursive) == FAILURE) {
        return;
    }
    if (recursive) {
        char *partial = estrndup(path, path_len);
        for (char *p = partial + 1; *p; p++) {
            if (*p == '/') {
                *p = '\0';
                mkdir(partial, (mode_t) mode);
                *p = '/';
            }
        }
        efree(partial);
    }
    if (mkdir(path, (mode_t) mode) != 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "%s", strerror(errno));
        RETURN_FALSE;
    }
    RETURN_TRUE;
}

/* rmdir(string $dirname) */
PHP_FUNCTION(rmdir)
{
    char *path;

    if (php_path_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &path) == FAILURE) {
        return;
    }
    if (rmdir(path) != 0) {
        php_fs_failed(path, tsrm_ls);
        RETURN_FALSE;
    }
    RETURN_TRUE;
}

/* rename(string $oldname, string $newname) */
PHP_FUNCTION(rename)
{
    char *old_name, *new_name;
    int old_len, new_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "pp", &old_name, &old_len, &new_name,
                              &new_len) == FAILURE) {
        return;
    }
    if (rename(old_name, new_name) != 0) {
        zend_error(E_WARNING, "rename(%s,%s): %s", old_name, new_name, strerror(errno));
        RETURN_FALSE;
    }
    RETURN_TRUE;
}

/* copy(string $source, string $dest) */
PHP_FUNCTION(copy)
{
    char *source, *target;
    int source_len, target_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "pp", &source, &source_len, &target,
                              &target_len) == FAILURE) {
        return;
    }
    FILE *in = fopen(source, "rb");
    if (!in) {
        php_open_failed(source, tsrm_ls);
        RETURN_FALSE;
    }
    FILE *out = fopen(target, "wb");
    if (!out) {
        php_open_failed(target, tsrm_ls);
        fclose(in);
        RETURN_FALSE;
    }
    char buf[8192];
    size_t n;
    int ok = 1;
    while ((n = fread(buf, 1, sizeof(buf), in)) > 0) {
        if (fwrite(buf, 1, n, out) != n) {
            ok = 0;
            break;
        }
    }
    fclose(in);
    ok = fclose(out) == 0 && ok;
    RETURN_BOOL(ok);
}

/* touch(string $filename [, int $time [, int $atime]]) */
PHP_FUNCTION(touch)
{
    char *path;
    int path_len;
    long mtime = 0, atime = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "p|ll", &path, &path_len, &mtime,
                              &atime) == FAILURE) {
        return;
    }
    int fd = open(path, O_WRONLY | O_CREAT, 0666);
    if (fd < 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Unable to create file %s because %s", path,
                         strerror(errno));
        RETURN_FALSE;
    }
    close(fd);
    if (ZEND_NUM_ARGS() > 1) {
        struct utimbuf times;
        times.modtime = mtime;
        times.actime = ZEND_NUM_ARGS() > 2 ? atime : mtime;
        if (utime(path, &times) != 0) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "Utime failed: %s", strerror(errno));
            RETURN_FALSE;
        }
    }
    RETURN_TRUE;
}

/* realpath(string $path): false when it does not exist */
PHP_FUNCTION(realpath)
{
    char *path;
    char resolved[PATH_MAX];

    if (php_path_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &path) == FAILURE) {
        return;
    }
    if (!realpath(path, resolved)) {
        RETURN_FALSE;
    }
    RETURN_STRING(resolved, 1);
}

/* getcwd() */
PHP_FUNCTION(getcwd)
{
    char path[PATH_MAX];

    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    if (!getcwd(path, sizeof(path))) {
        RETURN_FALSE;
    }
    RETURN_STRING(path, 1);
}

/* chmod(string $filename, int $mode) */
PHP_FUNCTION(chmod)
{
    char *path;
    int path_len;
    long mode;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "pl", &path, &path_len, &mode) ==
        FAILURE) {
        return;
    }
    if (chmod(path, (mode_t) mode) != 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "%s", strerror(errno));
        RETURN_FALSE;
    }
    RETURN_TRUE;
}

/* tempnam(string $dir, string $prefix): a new empty file of a unique name */
PHP_FUNCTION(tempnam)
{
    char *dir, *prefix;
    int dir_len, prefix_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "pp", &dir, &dir_len, &prefix,
                              &prefix_len) == FAILURE) {
        return;
    }
    struct stat st;
    const char *base = (dir_len > 0 && stat(dir, &st) == 0 && S_ISDIR(st.st_mode)) ? dir : "/tmp";
    char *path;
    int len = zend_spprintf(&path, 0, "%s/%.63sXXXXXX", base, prefix);
    int fd = mkstemp(path);
    if (fd < 0) {
        efree(path);
        RETURN_FALSE;
    }
    close(fd);
    RETURN_STRINGL(path, len, 0);
}

/* clearstatcache([bool $clear_realpath_cache = false [, string $filename]]):
** nothing is cached, so there is nothing to clear */
PHP_FUNCTION(clearstatcache)
{
    zend_bool clear_realpath_cache = 0;
    char *filename = NULL;
    int filename_len = 0;

    zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|bp", &clear_realpath_cache, &filename,
                          &filename_len);
}
