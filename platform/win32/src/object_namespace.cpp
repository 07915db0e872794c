// Where named objects live: /dev/shm/win32-<uid>-<namespace>/, one
// directory per user and namespace, private to its user (0700), holding one
// file per object (0600). The namespace comes from WIN32_NAMESPACE and is
// "default" without it, so that unrelated programs, and test suites run in
// parallel, never meet by accident. A name becomes a file name by escaping
// every byte other than letters, digits, '-', '_' and '.' as %XX, which
// keeps distinct names distinct.
#include "object_namespace.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "error_map.h"

static const char shm_root[] = "/dev/shm";
static const size_t max_namespace = 64;
static const size_t max_file_name = 255;

static int plain_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.';
}

// A namespace is a single plain file-name component that does not start
// with '.', so neither "..", "a/b" nor hidden names can reach elsewhere.
static int namespace_valid(const char *ns)
{
    size_t length = strlen(ns);
    if (length == 0 || length > max_namespace || ns[0] == '.')
        return 0;
    for (size_t i = 0; i < length; i++)
        if (!plain_char(ns[i]))
            return 0;
    return 1;
}

DWORD win32_object_path(char kind, const char *name, char *out, size_t size)
{
    const char *ns = getenv("WIN32_NAMESPACE");
    if (!ns || !*ns)
        ns = "default";
    if (!namespace_valid(ns))
        return ERROR_INVALID_NAME;

    int dir_length = snprintf(out, size, "%s/win32-%u-%s/%c", shm_root,
                              static_cast<unsigned>(geteuid()), ns, kind);
    if (dir_length < 0 || static_cast<size_t>(dir_length) >= size)
        return ERROR_FILENAME_EXCED_RANGE;

    static const char hex[] = "0123456789ABCDEF";
    size_t at = static_cast<size_t>(dir_length);
    size_t file_start = at - 1;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; p++) {
        size_t need = plain_char(static_cast<char>(*p)) ? 1 : 3;
        if (at + need - file_start > max_file_name || at + need >= size)
            return ERROR_FILENAME_EXCED_RANGE;
        if (need == 1) {
            out[at++] = static_cast<char>(*p);
        } else {
            out[at++] = '%';
            out[at++] = hex[*p >> 4];
            out[at++] = hex[*p & 15];
        }
    }
    out[at] = '\0';
    return 0;
}

static size_t directory_length(const char *object_path)
{
    return static_cast<size_t>(strrchr(object_path, '/') - object_path);
}

DWORD win32_namespace_prepare(const char *object_path)
{
    char dir[WIN32_OBJECT_PATH_SIZE];
    size_t length = directory_length(object_path);
    memcpy(dir, object_path, length);
    dir[length] = '\0';

    if (mkdir(dir, 0700) < 0 && errno != EEXIST)
        return win32_error_from_errno(errno);
    struct stat st;
    if (lstat(dir, &st) < 0)
        return win32_error_from_errno(errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077))
        return ERROR_ACCESS_DENIED;
    return 0;
}

DWORD win32_namespace_guard_path(const char *object_path, char *out, size_t size)
{
    int length = snprintf(out, size, "%.*s/.guard", static_cast<int>(directory_length(object_path)),
                          object_path);
    if (length < 0 || static_cast<size_t>(length) >= size)
        return ERROR_FILENAME_EXCED_RANGE;
    return 0;
}

DWORD win32_check_owner(int fd)
{
    struct stat st;
    if (fstat(fd, &st) < 0)
        return win32_error_from_errno(errno);
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid())
        return ERROR_ACCESS_DENIED;
    return 0;
}
