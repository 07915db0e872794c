// LockFileEx/UnlockFileEx: byte-range locks that exclude each other
// whether the other request comes through the same handle from another
// thread, through another handle, or from another process.
#include <windows.h>

#include <gtest/gtest.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform_test_support.h"

namespace {

// Locks, probes and releases byte ranges of one small file and checks which requests are granted,
// refused or made to wait. lock_range and unlock_range split 64-bit offsets and lengths into the
// 32-bit halves of the API; try_lock turns a request that does not wait into a small code, which
// try_lock_in_other_process passes on as a child's exit status. The fixture makes a new file for
// each test, and its ask sends a request through one of three sides. The blocking tests first
// confirm that the waiter is waiting, and only then write to the file and unlock.
const DWORD shared = 0;
const DWORD exclusive = LOCKFILE_EXCLUSIVE_LOCK;
// Added by OR to either kind of lock; without it a conflicting request waits.
const DWORD at_once = LOCKFILE_FAIL_IMMEDIATELY;

HANDLE handle_of(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

OVERLAPPED at_offset(uint64_t offset)
{
    OVERLAPPED overlapped = {};
    // Offset 0x100000001, for example, becomes Offset 1 and OffsetHigh 1.
    overlapped.Offset = static_cast<DWORD>(offset);
    overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return overlapped;
}

BOOL lock_range(int fd, DWORD flags, uint64_t offset, uint64_t length)
{
    OVERLAPPED overlapped = at_offset(offset);
    return LockFileEx(handle_of(fd), flags, 0, static_cast<DWORD>(length),
                      static_cast<DWORD>(length >> 32), &overlapped);
}

BOOL unlock_range(int fd, uint64_t offset, uint64_t length)
{
    OVERLAPPED overlapped = at_offset(offset);
    return UnlockFileEx(handle_of(fd), 0, static_cast<DWORD>(length),
                        static_cast<DWORD>(length >> 32), &overlapped);
}

// What a request made at once reports: 0 granted (and given back), 1
// refused with ERROR_LOCK_VIOLATION, 2 anything else.
int try_lock(int fd, DWORD flags, uint64_t offset, uint64_t length)
{
    // A granted probe is undone at once, so it leaves no lock to disturb later checks; a failed
    // unlock is reported as 2.
    if (lock_range(fd, flags | at_once, offset, length))
        return unlock_range(fd, offset, length) ? 0 : 2;
    return GetLastError() == ERROR_LOCK_VIOLATION ? 1 : 2;
}

int try_lock_in_other_process(const std::string &path, DWORD flags, uint64_t offset,
                              uint64_t length)
{
    // The child opens the file itself, so its request does not go through a descriptor of the
    // parent. Status 3 means that this open failed and stays apart from the try_lock codes 0 to 2.
    child_process child = child_start([&](int, int) {
        int fd = _open(path.c_str(), _O_RDWR | _O_BINARY);
        return fd < 0 ? 3 : try_lock(fd, flags, offset, length);
    });
    return child_finish(child);
}

// Waits until the thread sleeps, which the lock request is the only cause
// of in these tests.
bool wait_until_sleeping(pid_t tid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(tid));
    // With 50 microseconds of sleep per round, the wait gives up after 10 seconds at the earliest.
    for (int round = 0; round < 200000; round++) {
        FILE *stat = fopen(path, "r");
        char state = '?';
        if (stat) {
            // Skips the id and the name in parentheses and keeps the state letter: "123 (name) S
            // ..." gives 'S'.
            if (fscanf(stat, "%*d (%*[^)]) %c", &state) != 1)
                state = '?';
            fclose(stat);
        }
        if (state == 'S')
            return true;
        usleep(50);
    }
    return false;
}

enum other_side { same_handle_other_thread, other_handle, other_process };

const char *side_name(other_side side)
{
    switch (side) {
    case same_handle_other_thread:
        return "same handle, other thread";
    case other_handle:
        return "other handle";
    default:
        return "other process";
    }
}

} // namespace

class FileLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(_write(fd, "0123456789", 10), 10);
        _close(fd);
    }

    // Opens for reading and writing by default, because a shared lock needs read access and an
    // exclusive one needs write access, as RefusesBadRequests shows.
    int open_file(int flags = _O_RDWR)
    {
        return _open(path.c_str(), flags | _O_BINARY);
    }

    // Asks from the other side, at once; the try_lock codes.
    int ask(other_side side, int holder, DWORD flags, uint64_t offset, uint64_t length)
    {
        if (side == other_process)
            return try_lock_in_other_process(path, flags, offset, length);
        if (side == other_handle) {
            int fd = open_file();
            int result = try_lock(fd, flags, offset, length);
            _close(fd);
            return result;
        }
        int result = 2;
        // The join makes the thread's result visible before it is returned; using holder itself
        // keeps the request on the same handle.
        std::thread([&] { result = try_lock(holder, flags, offset, length); }).join();
        return result;
    }

    // Must stay declared before path: members are initialised in this order, and path is built
    // from dir.
    scratch_dir dir;
    std::string path = dir.file("locked");
};

TEST_F(FileLock, RequestsExcludeEachOtherFromEverySide)
{
    // The first offset that needs the high half. If that half were dropped, the "above 4 GiB" row
    // would ask for byte 0, which lies in the held range 0 to 0xFFFFFFFE, and would be refused.
    const uint64_t four_gib = 0x100000000ull;
    // Ranges run from offset to offset + length - 1. With bytes 0 to 9 held, a request at 9 for 5
    // bytes shares byte 9 and is refused, one at 10 shares none, and one of length 0 is granted
    // even inside the held range.
    struct lock_case {
        const char *what;
        DWORD held;
        uint64_t held_offset, held_length;
        DWORD asked;
        uint64_t offset, length;
        bool granted;
    } cases[] = {
        {"shared beside shared", shared, 0, 1, shared, 0, 1, true},
        {"exclusive over shared", shared, 0, 1, exclusive, 0, 1, false},
        {"shared over exclusive", exclusive, 0, 1, shared, 0, 1, false},
        {"exclusive over exclusive", exclusive, 0, 1, exclusive, 0, 1, false},
        {"overlapping the last byte", exclusive, 0, 10, shared, 9, 5, false},
        {"adjacent ranges", exclusive, 0, 10, exclusive, 10, 10, true},
        {"empty range", exclusive, 0, 10, exclusive, 5, 0, true},
        {"above 4 GiB", exclusive, 0, 0xFFFFFFFFull, exclusive, four_gib, 1, true},
        {"every byte", exclusive, four_gib, 1, shared, 0, UINT64_MAX, false},
    };
    for (other_side side : {same_handle_other_thread, other_handle, other_process}) {
        for (const lock_case &c : cases) {
            SCOPED_TRACE(std::string(side_name(side)) + ": " + c.what);
            int holder = open_file();
            // Asked at once, so a lock left over from an earlier case fails the test instead of
            // hanging it.
            ASSERT_TRUE(lock_range(holder, c.held | at_once, c.held_offset, c.held_length));
            EXPECT_EQ(ask(side, holder, c.asked, c.offset, c.length), c.granted ? 0 : 1);
            ASSERT_TRUE(unlock_range(holder, c.held_offset, c.held_length));
            // Granted in every row now, which shows that the held range was the cause of a refusal
            // and that the refused request left nothing behind.
            EXPECT_EQ(ask(side, holder, c.asked, c.offset, c.length), 0) << "after the unlock";
            _close(holder);
        }
    }
}

TEST_F(FileLock, UnlockKeepsWhatAnotherThreadOfTheHandleStillHolds)
{
    int fd = open_file();
    ASSERT_TRUE(lock_range(fd, shared, 0, 10));
    bool second = false;
    // The thread ends here but its lock on bytes 5 to 14 stays, because the lock belongs to the
    // handle; the main thread gives it back further down.
    std::thread([&] { second = lock_range(fd, shared, 5, 10); }).join();
    ASSERT_TRUE(second);

    ASSERT_TRUE(unlock_range(fd, 0, 10));
    // Releasing 0 to 9 may free only bytes 0 to 4, as 5 to 9 are also covered by the second lock.
    // The three probes check the freed part, the overlap and the rest of the second range.
    EXPECT_EQ(try_lock_in_other_process(path, exclusive, 0, 5), 0);
    EXPECT_EQ(try_lock_in_other_process(path, exclusive, 5, 5), 1);
    EXPECT_EQ(try_lock_in_other_process(path, exclusive, 10, 5), 1);

    ASSERT_TRUE(unlock_range(fd, 5, 10));
    EXPECT_EQ(try_lock_in_other_process(path, exclusive, 0, 15), 0);
    _close(fd);
}

TEST_F(FileLock, BlockedProcessGetsTheLockOnceReleased)
{
    struct stat st;
    // Taken before the fork, so that the child can look for this inode among the blocked requests.
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Exit statuses name the step that failed: 1 open or lock, 2 no blocked request seen, 3 write,
    // 4 unlock.
    child_process holder = child_start([&](int in, int out) {
        int fd = open_file();
        if (fd < 0 || !lock_range(fd, exclusive, 0, 1))
            return 1;
        // Sent only once the lock is held; the parent waits for this word before it asks for the
        // same byte.
        send_word(out, 1);
        receive_word(in);
        // Holds back the write and the unlock until the parent's request is blocked, otherwise the
        // test could pass without any waiting.
        if (!wait_for_blocked_lock(st.st_ino))
            return 2;
        if (_write(fd, "released", 8) != 8)
            return 3;
        return unlock_range(fd, 0, 1) ? 0 : 4;
    });
    ASSERT_EQ(receive_word(holder.from_child), 1u);
    int fd = open_file();
    send_word(holder.to_child, 1);
    // Returns only after the child's unlock, so the read below must find the text that the child
    // wrote before it.
    EXPECT_TRUE(lock_range(fd, exclusive, 0, 1));
    char seen[9] = {};
    EXPECT_EQ(_read(fd, seen, 8), 8);
    EXPECT_STREQ(seen, "released");
    EXPECT_EQ(child_finish(holder), 0);
    unlock_range(fd, 0, 1);
    _close(fd);
}

TEST_F(FileLock, BlockedThreadOfTheSameHandleGetsTheLockOnceReleased)
{
    int fd = open_file();
    ASSERT_TRUE(lock_range(fd, exclusive, 0, 1));
    // 0 means that the thread has not started yet; a thread id is never 0.
    std::atomic<pid_t> waiter{0};
    char seen[9] = {};
    std::thread thread([&] {
        waiter = gettid();
        if (lock_range(fd, shared, 0, 1)) {
            // pread and pwrite name their offset, so the two threads do not depend on the file
            // position that the shared descriptor has.
            pread(fd, seen, 8, 0);
            unlock_range(fd, 0, 1);
        }
    });
    while (!waiter)
        sched_yield();
    // A published id shows only that the thread runs; the sleeping state shows that it has reached
    // the lock request.
    EXPECT_TRUE(wait_until_sleeping(waiter));
    EXPECT_EQ(pwrite(fd, "released", 8, 0), 8);
    EXPECT_TRUE(unlock_range(fd, 0, 1));
    thread.join();
    EXPECT_STREQ(seen, "released");
    _close(fd);
}

TEST_F(FileLock, UnlockMustNameALockOfTheHandle)
{
    int fd = open_file();
    int other = open_file();
    ASSERT_TRUE(lock_range(fd, exclusive, 0, 10));
    // An unlock must repeat the offset, the length and the handle of a lock. Each row differs in
    // one of these, and the lock must survive all three, since the exact unlock afterwards still
    // succeeds.
    struct { const char *what; int fd; uint64_t offset, length; } wrong[] = {
        {"shorter", fd, 0, 5},
        {"shifted", fd, 1, 10},
        {"other handle", other, 0, 10},
    };
    for (const auto &w : wrong) {
        SCOPED_TRACE(w.what);
        EXPECT_FALSE(unlock_range(w.fd, w.offset, w.length));
        EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    }
    EXPECT_TRUE(unlock_range(fd, 0, 10));
    EXPECT_FALSE(unlock_range(fd, 0, 10));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    _close(other);
    _close(fd);
}

TEST_F(FileLock, ClosingTheDescriptorReleasesItsLocks)
{
    for (bool through_handle : {false, true}) {
        SCOPED_TRACE(through_handle ? "CloseHandle" : "_close");
        int fd = open_file();
        ASSERT_TRUE(lock_range(fd, exclusive, 0, 1));
        // Confirms that the lock is visible to another process, without which the grant after
        // closing would prove nothing.
        ASSERT_EQ(try_lock_in_other_process(path, exclusive, 0, 1), 1);
        if (through_handle)
            EXPECT_TRUE(CloseHandle(handle_of(fd)));
        else
            EXPECT_EQ(_close(fd), 0);
        EXPECT_EQ(try_lock_in_other_process(path, exclusive, 0, 1), 0);
        // open() returns the lowest free number, so this descriptor may well reuse the closed
        // one's; a record kept for the old one would show up here.
        int again = open_file();
        EXPECT_EQ(try_lock(again, exclusive, 0, 1), 0) << "nothing left in the table either";
        _close(again);
    }
}

TEST_F(FileLock, RefusesBadRequests)
{
    int writer = open_file(_O_WRONLY);
    int reader = open_file(_O_RDONLY);
    int closed = open_file();
    // Taken while the descriptor is open. No file may be opened between the close and the loop,
    // since it could reuse the number and make the handle valid again.
    HANDLE closed_handle = handle_of(closed);
    _close(closed);
    OVERLAPPED zero = {};
    struct { const char *what; HANDLE handle; DWORD flags, reserved; LPOVERLAPPED overlapped; DWORD error; } bad[] = {
        {"no descriptor", INVALID_HANDLE_VALUE, exclusive, 0, &zero, ERROR_INVALID_HANDLE},
        {"closed descriptor", closed_handle, exclusive, 0, &zero, ERROR_INVALID_HANDLE},
        {"reserved word set", handle_of(writer), exclusive, 1, &zero, ERROR_INVALID_PARAMETER},
        {"no OVERLAPPED", handle_of(writer), exclusive, 0, NULL, ERROR_INVALID_PARAMETER},
        {"shared lock, write-only", handle_of(writer), shared, 0, &zero, ERROR_ACCESS_DENIED},
        {"exclusive lock, read-only", handle_of(reader), exclusive, 0, &zero, ERROR_ACCESS_DENIED},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_FALSE(LockFileEx(b.handle, b.flags | at_once, b.reserved, 1, 0, b.overlapped));
        EXPECT_EQ(GetLastError(), b.error);
    }
    EXPECT_EQ(_get_osfhandle(-1), -1);
    EXPECT_EQ(_get_osfhandle(closed), -1);
    // A descriptor gives the same handle each time, which lock_range and unlock_range rely on, as
    // each of them asks for it anew.
    EXPECT_EQ(_get_osfhandle(writer), _get_osfhandle(writer));
    _close(writer);
    _close(reader);
}
