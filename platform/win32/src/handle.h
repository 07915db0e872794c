// HANDLE values: kernel objects of this layer and C runtime descriptors.
#ifndef WIN32_HANDLE_H
#define WIN32_HANDLE_H

#include <windows.h>

enum win32_handle_kind {
    WIN32_KIND_ANY = 0,
    WIN32_KIND_MAPPING,
    WIN32_KIND_MUTEX,
    WIN32_KIND_FIND,
};

// The record that a HANDLE of a mapping, mutex or search points to. Each
// open returns a record of its own, as Windows returns a handle of its own.
struct win32_handle {
    unsigned magic;
    win32_handle_kind kind;
    DWORD access;
    void *object;
};

// A new handle for object, or null with ERROR_NOT_ENOUGH_MEMORY.
HANDLE win32_handle_new(win32_handle_kind kind, DWORD access, void *object);

// The record behind h when h is a live handle of that kind (any kind for
// WIN32_KIND_ANY); otherwise null with ERROR_INVALID_HANDLE.
win32_handle *win32_handle_get(HANDLE h, win32_handle_kind kind);

void win32_handle_free(win32_handle *handle);

// Descriptors are HANDLE values with the low bit set, so that they can
// never be mistaken for a record, which is always aligned.
HANDLE win32_fd_handle(int fd);

// The descriptor behind h, or -1 when h is not a descriptor's handle.
int win32_handle_fd(HANDLE h);

#endif
