// Where named objects live, and who may open them.
#ifndef WIN32_OBJECT_NAMESPACE_H
#define WIN32_OBJECT_NAMESPACE_H

#include <windows.h>

#include <stddef.h>

#define WIN32_OBJECT_PATH_SIZE 512

// Builds the file path of the object of that kind (one letter) and name in
// the current namespace: <dir>/<kind><escaped name>. Returns 0, or
// ERROR_INVALID_NAME for a bad namespace, ERROR_FILENAME_EXCED_RANGE for a
// name too long to be a file name.
DWORD win32_object_path(char kind, const char *name, char *out, size_t size);

// Creates the namespace directory of an object path when it is missing and
// checks that it is private to this user. Returns 0 or ERROR_ACCESS_DENIED
// (or the translated errno of a failed mkdir).
DWORD win32_namespace_prepare(const char *object_path);

// The path of the namespace's lock file, for an object path of it.
DWORD win32_namespace_guard_path(const char *object_path, char *out, size_t size);

// 0 when the open file is a regular file owned by this user, else
// ERROR_ACCESS_DENIED.
DWORD win32_check_owner(int fd);

#endif
