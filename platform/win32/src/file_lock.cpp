// LockFileEx/UnlockFileEx: Windows byte-range locks, which exclude every
// other lock request, whichever handle, thread or process makes it. Open
// file description locks serialise descriptors, of this process and of
// others; they cannot serialise threads that share one descriptor, so the
// process keeps a table of its locks (granted, and being granted) and a
// request first waits until no lock of the table conflicts with it. Only
// then does it go to the kernel, which makes it wait for other processes.
//
// The kernel merges overlapping shared locks of one descriptor into one, so
// an unlock gives back to the kernel only the bytes that no other lock of
// the same descriptor still covers.
#include <windows.h>

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>

#include "error_map.h"
#include "file_lock.h"
#include "fork_guard.h"
#include "handle.h"

static_assert(sizeof(OVERLAPPED) == 20, "OVERLAPPED has its 32-bit layout");

namespace {

const uint64_t kernel_max = INT64_MAX;

struct file_lock {
    file_lock *next;
    int fd;
    uint64_t start;
    uint64_t length;
    uint64_t end;   // start + length, saturated
    int exclusive;
    int granted;
};

pthread_mutex_t table_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t table_changed = PTHREAD_COND_INITIALIZER;
pthread_once_t table_once = PTHREAD_ONCE_INIT;
file_lock *table;

// The locks of the table belong to the parent, and its waiters do not
// exist in the child: the child starts with no locks of its own.
void forget_all_in_child(void)
{
    while (table) {
        file_lock *lock = table;
        table = lock->next;
        free(lock);
    }
    pthread_cond_init(&table_changed, NULL);
}

void table_setup(void)
{
    fork_guard_register(&table_mutex, forget_all_in_child);
}

void table_lock(void)
{
    pthread_once(&table_once, table_setup);
    pthread_mutex_lock(&table_mutex);
}

void table_unlock(void)
{
    pthread_mutex_unlock(&table_mutex);
}

int overlaps(const file_lock *a, const file_lock *b)
{
    return a->start < a->end && b->start < b->end && a->start < b->end && b->start < a->end;
}

int conflicts(const file_lock *request)
{
    for (const file_lock *held = table; held; held = held->next)
        if (held != request && (held->exclusive || request->exclusive) && overlaps(held, request))
            return 1;
    return 0;
}

void table_remove(file_lock *lock)
{
    for (file_lock **link = &table; *link; link = &(*link)->next) {
        if (*link == lock) {
            *link = lock->next;
            return;
        }
    }
}

// Applies a record lock of the open file description to [start, end);
// an end past what the kernel counts means "to the end of any file".
int kernel_lock(int fd, short type, uint64_t start, uint64_t end, int wait)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(start);
    lock.l_len = end > kernel_max ? 0 : static_cast<off_t>(end - start);
    int result;
    do
        result = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (result < 0 && errno == EINTR);
    return result;
}

// The first byte at or after from that a lock of fd in the table covers
// (end when none does), and in *covered_to where that covered stretch ends.
uint64_t next_covered(int fd, uint64_t from, uint64_t end, uint64_t *covered_to)
{
    uint64_t first = end;
    *covered_to = end;
    for (const file_lock *lock = table; lock; lock = lock->next) {
        if (lock->fd != fd || lock->start >= lock->end || lock->end <= from || lock->start >= end)
            continue;
        uint64_t start = lock->start > from ? lock->start : from;
        if (start < first || (start == first && lock->end > *covered_to)) {
            first = start;
            *covered_to = lock->end;
        }
    }
    return first;
}

// Unlocks in the kernel the bytes of [start, end) that no lock of fd left
// in the table covers.
void kernel_unlock_uncovered(int fd, uint64_t start, uint64_t end)
{
    uint64_t at = start;
    while (at < end) {
        uint64_t covered_to;
        uint64_t covered = next_covered(fd, at, end, &covered_to);
        if (covered > at)
            kernel_lock(fd, F_UNLCK, at, covered, 0);
        at = covered_to;
    }
}

DWORD lock_error(int error)
{
    if (error == EAGAIN || error == EACCES)
        return ERROR_LOCK_VIOLATION;
    return win32_error_from_errno(error);
}

// Fills the range from the arguments; 0 or the error that refuses them.
DWORD read_range(HANDLE file, DWORD reserved, DWORD bytes_low, DWORD bytes_high,
                 const OVERLAPPED *overlapped, file_lock *range)
{
    range->fd = win32_handle_fd(file);
    if (range->fd < 0)
        return ERROR_INVALID_HANDLE;
    if (reserved != 0 || !overlapped)
        return ERROR_INVALID_PARAMETER;
    range->start = (static_cast<uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset;
    range->length = (static_cast<uint64_t>(bytes_high) << 32) | bytes_low;
    if (range->start > kernel_max)
        return ERROR_INVALID_PARAMETER;
    range->end = range->length > UINT64_MAX - range->start ? UINT64_MAX
                                                           : range->start + range->length;
    return 0;
}

// A shared lock needs a descriptor open for reading and an exclusive one a
// descriptor open for writing.
DWORD check_access(int fd, int exclusive)
{
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return ERROR_INVALID_HANDLE;
    int mode = flags & O_ACCMODE;
    if (mode != O_RDWR && mode != (exclusive ? O_WRONLY : O_RDONLY))
        return ERROR_ACCESS_DENIED;
    return 0;
}

} // namespace

BOOL LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD bytes_low, DWORD bytes_high,
                LPOVERLAPPED overlapped)
{
    file_lock request = {};
    DWORD error = read_range(file, reserved, bytes_low, bytes_high, overlapped, &request);
    request.exclusive = (flags & LOCKFILE_EXCLUSIVE_LOCK) != 0;
    if (!error)
        error = check_access(request.fd, request.exclusive);
    if (error)
        return win32_fail(error);
    int fail_immediately = (flags & LOCKFILE_FAIL_IMMEDIATELY) != 0;

    file_lock *lock = static_cast<file_lock *>(malloc(sizeof *lock));
    if (!lock)
        return win32_fail(ERROR_NOT_ENOUGH_MEMORY);
    *lock = request;

    table_lock();
    while (conflicts(lock)) {
        if (fail_immediately) {
            table_unlock();
            free(lock);
            return win32_fail(ERROR_LOCK_VIOLATION);
        }
        pthread_cond_wait(&table_changed, &table_mutex);
    }
    lock->next = table;
    table = lock;
    table_unlock();

    int result = 0;
    if (lock->start < lock->end)
        result = kernel_lock(lock->fd, lock->exclusive ? F_WRLCK : F_RDLCK, lock->start, lock->end,
                             !fail_immediately);
    int kernel_error = errno;

    table_lock();
    if (result < 0) {
        table_remove(lock);
        kernel_unlock_uncovered(lock->fd, lock->start, lock->end);
        pthread_cond_broadcast(&table_changed);
    } else {
        lock->granted = 1;
    }
    table_unlock();
    if (result < 0) {
        free(lock);
        return win32_fail(lock_error(kernel_error));
    }
    return TRUE;
}

BOOL UnlockFileEx(HANDLE file, DWORD reserved, DWORD bytes_low, DWORD bytes_high,
                  LPOVERLAPPED overlapped)
{
    file_lock range = {};
    DWORD error = read_range(file, reserved, bytes_low, bytes_high, overlapped, &range);
    if (error)
        return win32_fail(error);

    file_lock *found = NULL;
    table_lock();
    for (file_lock *lock = table; lock; lock = lock->next) {
        if (lock->granted && lock->fd == range.fd && lock->start == range.start &&
            lock->length == range.length) {
            found = lock;
            break;
        }
    }
    if (found) {
        table_remove(found);
        kernel_unlock_uncovered(found->fd, found->start, found->end);
        pthread_cond_broadcast(&table_changed);
    }
    table_unlock();
    if (!found)
        return win32_fail(ERROR_NOT_LOCKED);
    free(found);
    return TRUE;
}

void file_lock_forget(int fd)
{
    table_lock();
    file_lock **link = &table;
    while (*link) {
        file_lock *lock = *link;
        if (lock->fd == fd && lock->granted) {
            *link = lock->next;
            free(lock);
        } else {
            link = &lock->next;
        }
    }
    pthread_cond_broadcast(&table_changed);
    table_unlock();
}
