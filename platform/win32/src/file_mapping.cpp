// File mappings backed by memory (the paging file on Windows): named
// objects whose memory is the object file itself, mapped shared into every
// view. A view holds the object like a handle does, so the object lives on
// after CloseHandle until its last view is unmapped. A view asked for at an
// address goes there or nowhere: the kernel is told never to replace what
// is already mapped.
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include "error_map.h"
#include "fork_guard.h"
#include "handle.h"
#include "named_object.h"

namespace {

// Turns a named or unnamed memory object into views in the process's address space.
// CreateFileMappingA and OpenFileMappingA wrap the object in a handle whose access bits later
// limit what MapViewOfFileEx grants. Each view is then recorded in a list with its own reference
// to the object, because UnmapViewOfFile receives only an address and must recover the length and
// the object from it. The mapping kind asks for no standing mapping and no initialiser, so these
// calls reach the memory only through views.
const named_object_kind mapping_kind = {'m', 0, NULL};

struct view {
    view *next;
    void *address;
    size_t length;
    named_object *object;
};

pthread_mutex_t views_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_once_t views_once = PTHREAD_ONCE_INIT;
// Newest first; read and changed only with views_mutex held.
view *views;

void views_setup(void)
{
    // No child repair is needed: fork() copies the list and the child inherits the mappings it
    // describes.
    fork_guard_register(&views_mutex, NULL);
}

void views_lock(void)
{
    // Registration must precede the first lock, or a fork() while another thread holds the mutex
    // would leave it locked for good in the child.
    pthread_once(&views_once, views_setup);
    pthread_mutex_lock(&views_mutex);
}

void views_unlock(void)
{
    pthread_mutex_unlock(&views_mutex);
}

// The protection of a view with that access through a handle with
// handle_access: 0, or the error that refuses the view.
DWORD view_protection(DWORD access, DWORD handle_access, int *protection)
{
    DWORD wanted = access & (FILE_MAP_READ | FILE_MAP_WRITE);
    if (!wanted)
        return ERROR_INVALID_PARAMETER;
    // Every requested right must be in the handle: asking for read and write through a read-only
    // handle leaves only the read bit and is refused. A view asked for with write alone is
    // readable too.
    if ((wanted & handle_access) != wanted)
        return ERROR_ACCESS_DENIED;
    *protection = wanted & FILE_MAP_WRITE ? PROT_READ | PROT_WRITE : PROT_READ;
    return 0;
}

// Takes over the caller's reference: the handle keeps it, or it is released on failure, so callers
// just return the result.
HANDLE new_mapping_handle(named_object *object, DWORD access)
{
    HANDLE handle = win32_handle_new(WIN32_KIND_MAPPING, access, object);
    if (!handle)
        named_object_release(object);
    return handle;
}

} // namespace

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect,
                          DWORD maximum_size_high, DWORD maximum_size_low, LPCSTR name)
{
    if (file != INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    // With no file to take a length from, a zero size is refused, and a nonzero high half limits
    // objects to below 4 GiB.
    if ((protect & ~SEC_COMMIT) != PAGE_READWRITE || maximum_size_high != 0 ||
        maximum_size_low == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    int existed = 0;
    // If the name already exists, the object keeps its own size and the requested one is ignored.
    // An empty name counts as none.
    named_object *object =
        name && *name ? named_object_open(&mapping_kind, name, 1, maximum_size_low, &existed)
                      : named_object_new_unnamed(&mapping_kind, maximum_size_low);
    if (!object)
        return NULL;
    HANDLE handle = new_mapping_handle(object, FILE_MAP_ALL_ACCESS);
    // The last error is set on success too, since it is how the caller tells a new object from an
    // existing one.
    if (handle)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenFileMappingA(DWORD desired_access, BOOL inherit_handle, LPCSTR name)
{
    if (!name || !*name || !(desired_access & FILE_MAP_ALL_ACCESS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    int existed;
    named_object *object = named_object_open(&mapping_kind, name, 0, 0, &existed);
    if (!object)
        return NULL;
    return new_mapping_handle(object, desired_access);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desired_access, DWORD offset_high, DWORD offset_low,
                     SIZE_T bytes)
{
    return MapViewOfFileEx(mapping, desired_access, offset_high, offset_low, bytes, NULL);
}

LPVOID MapViewOfFileEx(HANDLE mapping, DWORD desired_access, DWORD offset_high, DWORD offset_low,
                       SIZE_T bytes, LPVOID base_address)
{
    win32_handle *handle = win32_handle_get(mapping, WIN32_KIND_MAPPING);
    if (!handle)
        return NULL;
    named_object *object = static_cast<named_object *>(handle->object);

    int protection = 0;
    DWORD error = view_protection(desired_access, handle->access, &protection);
    if (error) {
        SetLastError(error);
        return NULL;
    }
    uint64_t offset = (static_cast<uint64_t>(offset_high) << 32) | offset_low;
    uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, offset 0x1800 leaves 0x800 and is refused. A null base address passes,
    // as zero divides evenly.
    if (offset % page || reinterpret_cast<uintptr_t>(base_address) % page) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return NULL;
    }
    // Testing the offset first keeps the subtraction from wrapping. For a size of 0x3000 and
    // offset 0x1000, up to 0x2000 bytes are accepted, and a count of zero means all 0x2000.
    if (offset >= object->size || bytes > object->size - offset) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    size_t length = bytes ? bytes : static_cast<size_t>(object->size - offset);

    // Allocated before mmap, so that running out of memory leaves no mapping to undo.
    view *record = static_cast<view *>(malloc(sizeof *record));
    if (!record) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    int flags = MAP_SHARED | (base_address ? MAP_FIXED_NOREPLACE : 0);
    void *address =
        mmap(base_address, length, protection, flags, object->fd, static_cast<off_t>(offset));
    if (address != MAP_FAILED && base_address && address != base_address) {
        // A kernel without MAP_FIXED_NOREPLACE takes the address as a hint.
        munmap(address, length);
        address = MAP_FAILED;
    }
    if (address == MAP_FAILED) {
        SetLastError(base_address ? ERROR_INVALID_ADDRESS : win32_error_from_errno(errno));
        free(record);
        return NULL;
    }
    // Taken before the view is listed, so that another thread unmapping it at once releases a
    // reference that already exists.
    named_object_add_ref(object);
    record->address = address;
    record->length = length;
    record->object = object;
    views_lock();
    record->next = views;
    views = record;
    views_unlock();
    return address;
}

BOOL UnmapViewOfFile(LPCVOID base_address)
{
    view *found = NULL;
    views_lock();
    for (view **link = &views; *link; link = &(*link)->next) {
        if ((*link)->address == base_address) {
            found = *link;
            *link = found->next;
            break;
        }
    }
    views_unlock();
    if (!found)
        return win32_fail(ERROR_INVALID_ADDRESS);
    // The record leaves the list before the address is freed; otherwise another thread could be
    // given the same address and list it a second time.
    munmap(found->address, found->length);
    named_object_release(found->object);
    free(found);
    return TRUE;
}
