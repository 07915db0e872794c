// Mutexes: a named object holding one process-shared, robust, recursive
// pthread mutex. Like a Windows mutex it belongs to a thread, may be taken
// again by its owner, and when its owner thread or process dies while
// holding it the next waiter gets it with WAIT_ABANDONED.
//
// Each ownership level holds a reference to the object, so that closing the
// last handle while owning it keeps the mutex mapped: the kernel can still
// mark it abandoned when the owner dies.
#include <errno.h>
#include <pthread.h>
#include <time.h>

#include "error_map.h"
#include "handle.h"
#include "named_object.h"

namespace {

struct mutex_segment {
    pthread_mutex_t mutex;
};

DWORD init_segment(void *base)
{
    mutex_segment *segment = static_cast<mutex_segment *>(base);
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    int result = pthread_mutex_init(&segment->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    return win32_error_from_errno(result);
}

// A mutex created owned is taken while it is prepared, before any other
// process can open it.
DWORD init_owned_segment(void *base)
{
    DWORD error = init_segment(base);
    if (!error)
        error = win32_error_from_errno(pthread_mutex_lock(&static_cast<mutex_segment *>(base)->mutex));
    return error;
}

const named_object_kind mutex_kind = {'x', 1, init_segment};
const named_object_kind owned_mutex_kind = {'x', 1, init_owned_segment};

pthread_mutex_t *mutex_of(win32_handle *handle)
{
    return &static_cast<mutex_segment *>(static_cast<named_object *>(handle->object)->base)->mutex;
}

int lock_with_timeout(pthread_mutex_t *mutex, DWORD milliseconds)
{
    if (milliseconds == INFINITE)
        return pthread_mutex_lock(mutex);
    if (milliseconds == 0)
        return pthread_mutex_trylock(mutex);
    struct timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec++;
        deadline.tv_nsec -= 1000000000L;
    }
    return pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline);
}

} // namespace

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCSTR name)
{
    const named_object_kind *kind = initial_owner ? &owned_mutex_kind : &mutex_kind;
    int existed = 0;
    named_object *object = name && *name
                               ? named_object_open(kind, name, 1, sizeof(mutex_segment), &existed)
                               : named_object_new_unnamed(kind, sizeof(mutex_segment));
    if (!object)
        return NULL;
    if (initial_owner && !existed)
        named_object_add_ref(object);
    HANDLE handle = win32_handle_new(WIN32_KIND_MUTEX, MUTEX_ALL_ACCESS, object);
    if (!handle) {
        named_object_release(object);
        return NULL;
    }
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenMutexA(DWORD desired_access, BOOL inherit_handle, LPCSTR name)
{
    if (!name || !*name || !(desired_access & MUTEX_ALL_ACCESS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    int existed;
    named_object *object =
        named_object_open(&mutex_kind, name, 0, sizeof(mutex_segment), &existed);
    if (!object)
        return NULL;
    HANDLE handle = win32_handle_new(WIN32_KIND_MUTEX, desired_access, object);
    if (!handle)
        named_object_release(object);
    return handle;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    win32_handle *handle = win32_handle_get(object, WIN32_KIND_MUTEX);
    if (!handle)
        return WAIT_FAILED;
    if (!(handle->access & SYNCHRONIZE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return WAIT_FAILED;
    }
    pthread_mutex_t *mutex = mutex_of(handle);
    int result = lock_with_timeout(mutex, milliseconds);
    switch (result) {
    case 0:
        named_object_add_ref(static_cast<named_object *>(handle->object));
        return WAIT_OBJECT_0;
    case EOWNERDEAD:
        pthread_mutex_consistent(mutex);
        named_object_add_ref(static_cast<named_object *>(handle->object));
        return WAIT_ABANDONED;
    case EBUSY:
    case ETIMEDOUT:
        return WAIT_TIMEOUT;
    default:
        SetLastError(win32_error_from_errno(result));
        return WAIT_FAILED;
    }
}

BOOL ReleaseMutex(HANDLE mutex)
{
    win32_handle *handle = win32_handle_get(mutex, WIN32_KIND_MUTEX);
    if (!handle)
        return FALSE;
    if (!(handle->access & MUTEX_MODIFY_STATE))
        return win32_fail(ERROR_ACCESS_DENIED);
    int result = pthread_mutex_unlock(mutex_of(handle));
    if (result == EPERM)
        return win32_fail(ERROR_NOT_OWNER);
    if (result)
        return win32_fail(win32_error_from_errno(result));
    named_object_release(static_cast<named_object *>(handle->object));
    return TRUE;
}
