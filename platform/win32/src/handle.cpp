// HANDLE values: records for the layer's own objects, tagged values for C
// runtime descriptors, and CloseHandle, which ends either kind.
#include "handle.h"

#include <io.h>
#include <stdlib.h>

#include "named_object.h"

// Packs two things into one HANDLE: a pointer to a heap record, or a descriptor number with a tag
// bit. CloseHandle tries the descriptor decoding first and only then looks for a record, whose
// reference to its object it drops.
static const unsigned handle_magic = 0x57334e48u;

HANDLE win32_handle_new(win32_handle_kind kind, DWORD access, void *object)
{
    win32_handle *handle = static_cast<win32_handle *>(malloc(sizeof *handle));
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    handle->magic = handle_magic;
    handle->kind = kind;
    handle->access = access;
    handle->object = object;
    return handle;
}

win32_handle *win32_handle_get(HANDLE h, win32_handle_kind kind)
{
    win32_handle *handle = static_cast<win32_handle *>(h);
    // The value tests come first, so null, INVALID_HANDLE_VALUE and tagged descriptors are
    // rejected before the magic is read through the pointer.
    if (!h || h == INVALID_HANDLE_VALUE || (reinterpret_cast<uintptr_t>(h) & 3) ||
        handle->magic != handle_magic || (kind != WIN32_KIND_ANY && handle->kind != kind)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    return handle;
}

void win32_handle_free(win32_handle *handle)
{
    handle->magic = 0;
    free(handle);
}

HANDLE win32_fd_handle(int fd)
{
    // Descriptor 5 becomes 11, and 0 becomes 1 rather than null. An fd of -1 becomes
    // INVALID_HANDLE_VALUE.
    return reinterpret_cast<HANDLE>((static_cast<uintptr_t>(fd) << 1) | 1);
}

int win32_handle_fd(HANDLE h)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(h);
    // INVALID_HANDLE_VALUE has its low bit set too, so it needs its own test.
    if (h == INVALID_HANDLE_VALUE || !(value & 1))
        return -1;
    return static_cast<int>(value >> 1);
}

BOOL CloseHandle(HANDLE h)
{
    int fd = win32_handle_fd(h);
    if (fd >= 0) {
        if (_close(fd) < 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        return TRUE;
    }
    win32_handle *handle = win32_handle_get(h, WIN32_KIND_ANY);
    if (!handle)
        return FALSE;
    // Must precede the release below: a search record points to a find_search, not a named_object.
    if (handle->kind == WIN32_KIND_FIND) {
        // A search ends with FindClose.
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    named_object_release(static_cast<named_object *>(handle->object));
    win32_handle_free(handle);
    return TRUE;
}
