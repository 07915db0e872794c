// Named objects: a file per object in the namespace directory (tmpfs), that
// lives exactly as long as some process holds it. Every holder keeps a
// shared lock on the file's first byte, a lock of its open file
// description, which the kernel drops when the process ends, however it
// ends. Whoever can take that byte exclusively therefore knows that nobody
// else holds the object: a creator then starts it afresh, an opener treats
// it as gone, and the last holder to close it removes the file. These
// steps run under the namespace's lock file, so that they never interleave
// between processes.
//
// A process opens each object file once, keeps it in a registry and counts
// its own references. A child made by fork() shares its parent's open file
// descriptions, and so their locks; it opens each file anew and takes a
// lock of its own, for it holds the views and handles it inherited.
#include "named_object.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "error_map.h"
#include "fork_guard.h"

namespace {

pthread_mutex_t registry_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_once_t registry_once = PTHREAD_ONCE_INIT;
named_object *registry;

int holder_lock(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock);
}

int open_object_file(const char *path, int flags)
{
    return open(path, flags | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
}

void reopen_holders_in_child(void)
{
    for (named_object *object = registry; object; object = object->next) {
        int fd = open_object_file(object->path, 0);
        if (fd < 0)
            continue;
        if (holder_lock(fd, F_RDLCK) == 0)
            dup2(fd, object->fd);
        close(fd);
    }
}

void registry_setup(void)
{
    fork_guard_register(&registry_mutex, reopen_holders_in_child);
}

void registry_lock(void)
{
    pthread_once(&registry_once, registry_setup);
    pthread_mutex_lock(&registry_mutex);
}

void registry_unlock(void)
{
    pthread_mutex_unlock(&registry_mutex);
}

named_object *registry_find(const char *path)
{
    for (named_object *object = registry; object; object = object->next)
        if (strcmp(object->path, path) == 0)
            return object;
    return NULL;
}

void registry_remove(named_object *object)
{
    for (named_object **link = &registry; *link; link = &(*link)->next) {
        if (*link == object) {
            *link = object->next;
            return;
        }
    }
}

// The namespace lock: held while a process decides an object file's fate.
int guard_take(const char *object_path, DWORD *error)
{
    char path[WIN32_OBJECT_PATH_SIZE];
    *error = win32_namespace_guard_path(object_path, path, sizeof path);
    if (*error)
        return -1;
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *error = errno == ELOOP ? ERROR_ACCESS_DENIED : win32_error_from_errno(errno);
        return -1;
    }
    *error = win32_check_owner(fd);
    while (!*error && flock(fd, LOCK_EX) < 0)
        if (errno != EINTR)
            *error = win32_error_from_errno(errno);
    if (*error) {
        close(fd);
        return -1;
    }
    return fd;
}

DWORD make_fresh(int fd, size_t size)
{
    if (ftruncate(fd, 0) < 0)
        return win32_error_from_errno(errno);
    int result = posix_fallocate(fd, 0, static_cast<off_t>(size));
    if (result == ENOSPC)
        return ERROR_NOT_ENOUGH_MEMORY;
    return win32_error_from_errno(result);
}

// Maps an object that the kind keeps mapped, and prepares it when fresh.
DWORD prepare_memory(const named_object_kind *kind, int fd, size_t size, int fresh, void **base)
{
    *base = NULL;
    if (!kind->keep_mapped)
        return 0;
    void *memory = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED)
        return win32_error_from_errno(errno);
    DWORD error = fresh && kind->init ? kind->init(memory) : 0;
    if (error) {
        munmap(memory, size);
        return error;
    }
    *base = memory;
    return 0;
}

named_object *new_record(int fd, size_t size, void *base, const char *path)
{
    named_object *object = static_cast<named_object *>(calloc(1, sizeof *object));
    if (!object)
        return NULL;
    object->fd = fd;
    object->refs = 1;
    object->size = size;
    object->base = base;
    strcpy(object->path, path);
    return object;
}

// With the namespace lock held and the file open: join the holders, or
// start the object afresh when there are none.
named_object *attach_file(const named_object_kind *kind, int fd, const char *path, int create,
                          size_t size, int *existed, DWORD *error)
{
    int alone = holder_lock(fd, F_WRLCK) == 0;
    if (!alone && errno != EAGAIN && errno != EACCES) {
        *error = win32_error_from_errno(errno);
        return NULL;
    }
    if (alone && !create) {
        // Left behind by a holder that was killed: the object is gone.
        unlink(path);
        *error = ERROR_FILE_NOT_FOUND;
        return NULL;
    }
    struct stat st;
    if (alone)
        *error = make_fresh(fd, size);
    else if (fstat(fd, &st) < 0)
        *error = win32_error_from_errno(errno);
    else if (kind->keep_mapped && static_cast<size_t>(st.st_size) < size)
        *error = ERROR_INVALID_HANDLE;
    else
        size = static_cast<size_t>(st.st_size);

    void *base = NULL;
    if (!*error)
        *error = prepare_memory(kind, fd, size, alone, &base);
    if (!*error && holder_lock(fd, F_RDLCK) < 0)
        *error = win32_error_from_errno(errno);
    named_object *object = NULL;
    if (!*error) {
        object = new_record(fd, size, base, path);
        if (!object)
            *error = ERROR_NOT_ENOUGH_MEMORY;
    }
    if (!object) {
        if (base)
            munmap(base, size);
        if (alone)
            unlink(path);
        return NULL;
    }
    *existed = !alone;
    return object;
}

named_object *open_file(const named_object_kind *kind, const char *path, int create, size_t size,
                        int *existed, DWORD *error)
{
    *error = win32_namespace_prepare(path);
    if (*error)
        return NULL;
    int guard = guard_take(path, error);
    if (guard < 0)
        return NULL;
    named_object *object = NULL;
    int fd = open_object_file(path, create ? O_CREAT : 0);
    if (fd < 0)
        *error = errno == ELOOP ? ERROR_ACCESS_DENIED : win32_error_from_errno(errno);
    else
        *error = win32_check_owner(fd);
    if (!*error)
        object = attach_file(kind, fd, path, create, size, existed, error);
    if (!object && fd >= 0)
        close(fd);
    close(guard);
    return object;
}

// Closes the process's last reference; removes the file when no other
// process holds the object. Runs with the registry locked, so that a thread
// of this process that opens the name meanwhile finds its fate settled.
void discard(named_object *object)
{
    int guard = -1;
    if (object->path[0]) {
        DWORD error;
        guard = guard_take(object->path, &error);
        if (guard >= 0 && holder_lock(object->fd, F_WRLCK) == 0)
            unlink(object->path);
    }
    if (object->base)
        munmap(object->base, object->size);
    close(object->fd);
    if (guard >= 0)
        close(guard);
    free(object);
}

} // namespace

named_object *named_object_open(const named_object_kind *kind, const char *name, int create,
                                size_t size, int *existed)
{
    char path[WIN32_OBJECT_PATH_SIZE];
    DWORD error = win32_object_path(kind->letter, name, path, sizeof path);
    if (error) {
        SetLastError(error);
        return NULL;
    }
    registry_lock();
    named_object *object = registry_find(path);
    if (object) {
        object->refs++;
        *existed = 1;
    } else {
        object = open_file(kind, path, create, size, existed, &error);
        if (object) {
            object->next = registry;
            registry = object;
        }
    }
    registry_unlock();
    if (!object)
        SetLastError(error);
    return object;
}

named_object *named_object_new_unnamed(const named_object_kind *kind, size_t size)
{
    int fd = memfd_create("win32-object", MFD_CLOEXEC);
    if (fd < 0) {
        win32_fail_errno();
        return NULL;
    }
    void *base = NULL;
    DWORD error = make_fresh(fd, size);
    if (!error)
        error = prepare_memory(kind, fd, size, 1, &base);
    named_object *object = error ? NULL : new_record(fd, size, base, "");
    if (!object) {
        if (base)
            munmap(base, size);
        close(fd);
        SetLastError(error ? error : ERROR_NOT_ENOUGH_MEMORY);
    }
    return object;
}

void named_object_add_ref(named_object *object)
{
    registry_lock();
    object->refs++;
    registry_unlock();
}

void named_object_release(named_object *object)
{
    registry_lock();
    if (--object->refs == 0) {
        if (object->path[0])
            registry_remove(object);
        discard(object);
    }
    registry_unlock();
}
