// Named mutexes: owned by a thread, recursive, shared between processes,
// and handed on with WAIT_ABANDONED when the owner thread or process dies.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform_test_support.h"

namespace {

// Bounds the waits that would hang if the mutex were never handed on.
const DWORD patience = 30000;

// Probes the mutex from a fresh thread, because a wait by the owner itself would succeed at once.
// With 0 milliseconds it only asks whether the mutex is free. The join makes it fine to write
// result by reference, and means the thread has ended on return; with release false it ends as the
// owner.
DWORD wait_in_other_thread(HANDLE mutex, DWORD milliseconds, bool release = true)
{
    DWORD result = WAIT_FAILED;
    std::thread([&] {
        result = WaitForSingleObject(mutex, milliseconds);
        // WAIT_ABANDONED grants ownership just as WAIT_OBJECT_0 does, so both need a release.
        // After a timeout there is nothing to give back.
        if (release && (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED))
            ReleaseMutex(mutex);
    }).join();
    return result;
}

// A child that takes the mutex by name, reports, and waits to be killed.
// It first lets go of the handle that fork() copied, if any; with
// close_handle it closes its only handle while it owns the mutex.
child_process start_owner(const char *name, HANDLE copied, bool close_handle)
{
    return child_start([name, copied, close_handle](int in, int out) {
        // A copy left open would be a second handle in the child, and closing the other one below
        // would no longer close its last.
        if (copied)
            CloseHandle(copied);
        HANDLE mutex = CreateMutexA(NULL, FALSE, name);
        if (!mutex)
            return 1;
        DWORD result = WaitForSingleObject(mutex, INFINITE);
        // Done before the report, so once the parent has read the word the handle is already
        // closed.
        if (close_handle)
            CloseHandle(mutex);
        // Tells the parent that the wait is over; the parent must read this word before it relies
        // on the mutex being owned.
        send_word(out, result);
        // Blocks so that the child still owns the mutex when it is killed. Returning here would
        // end the owner early.
        receive_word(in);
        return 0;
    });
}

} // namespace

TEST(Mutex, NameIsCreatedOnceAndOpenedAfter)
{
    const char *name = "/tmp/spindlecache.cli.sem";
    HANDLE created = CreateMutexA(NULL, FALSE, name);
    ASSERT_NE(created, nullptr);
    // The last error is what tells a new mutex from an existing one, since both calls return a
    // handle. It has to be read before the next call.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE again = CreateMutexA(NULL, FALSE, name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE opened = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name);
    ASSERT_NE(opened, nullptr);

    // One mutex behind all three handles.
    ASSERT_EQ(WaitForSingleObject(opened, INFINITE), WAIT_OBJECT_0);
    // Taken through opened, probed through created and released through again: this only works if
    // ownership belongs to the mutex and not to the handle.
    EXPECT_EQ(wait_in_other_thread(created, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(again));

    // A handle opened only to wait cannot release.
    HANDLE wait_only = OpenMutexA(SYNCHRONIZE, FALSE, name);
    ASSERT_NE(wait_only, nullptr);
    ASSERT_EQ(WaitForSingleObject(wait_only, INFINITE), WAIT_OBJECT_0);
    EXPECT_FALSE(ReleaseMutex(wait_only));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The refused release left the mutex owned, so it is given back through a handle that has the
    // right to do so.
    EXPECT_TRUE(ReleaseMutex(created));

    for (HANDLE h : {created, again, opened, wait_only})
        EXPECT_TRUE(CloseHandle(h));
    // The name goes with the last of the four handles. One handle left open would keep it
    // findable.
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Mutex, OwnerTakesItAgainAndReleasesAsOften)
{
    HANDLE mutex = CreateMutexA(NULL, FALSE, "recursive");
    ASSERT_NE(mutex, nullptr);
    ASSERT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
    // The second wait by the owner returns at once and raises its count to two, so two releases
    // are needed.
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);

    EXPECT_EQ(wait_in_other_thread(mutex, 0), WAIT_TIMEOUT);
    bool released_by_other = true;
    // Only the return value is carried out of the thread, because the last error belongs to the
    // thread that made the call.
    std::thread([&] { released_by_other = ReleaseMutex(mutex); }).join();
    EXPECT_FALSE(released_by_other);

    // Takes the count from two to one. The mutex stays closed to other threads until the second
    // release brings it to zero.
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(wait_in_other_thread(mutex, 0), WAIT_TIMEOUT) << "still owned once";
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(wait_in_other_thread(mutex, 0), WAIT_OBJECT_0);

    // The helper thread took the mutex and released it again, so nobody owns it, and one release
    // too many is refused.
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    CloseHandle(mutex);
}

TEST(Mutex, InitialOwnerOnlyWhenItCreates)
{
    HANDLE owned = CreateMutexA(NULL, TRUE, "initial-owner");
    ASSERT_NE(owned, nullptr);
    // No wait came before this, so the timeout shows that creation alone made this thread the
    // owner.
    EXPECT_EQ(wait_in_other_thread(owned, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(owned));
    EXPECT_EQ(wait_in_other_thread(owned, 0), WAIT_OBJECT_0);

    // Asking to own an existing mutex does not take it.
    HANDLE existing = CreateMutexA(NULL, TRUE, "initial-owner");
    ASSERT_NE(existing, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // If the second create had taken the mutex, this probe would time out. The refused release
    // below checks the same from the side of this thread.
    EXPECT_EQ(wait_in_other_thread(existing, 0), WAIT_OBJECT_0);
    EXPECT_FALSE(ReleaseMutex(existing));
    CloseHandle(existing);
    CloseHandle(owned);
}

TEST(Mutex, WaitEndsWithTimeoutWhileAnotherOwns)
{
    HANDLE mutex = CreateMutexA(NULL, TRUE, "timeout");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(wait_in_other_thread(mutex, 0), WAIT_TIMEOUT);
    // Zero only polls, while 20 has to block and then give up. Both must end in the same result.
    EXPECT_EQ(wait_in_other_thread(mutex, 20), WAIT_TIMEOUT);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

TEST(Mutex, EndedOwnerThreadLeavesItAbandoned)
{
    HANDLE mutex = CreateMutexA(NULL, FALSE, "abandoned-by-thread");
    ASSERT_NE(mutex, nullptr);
    // With release false the helper thread gets the mutex and ends without giving it back. It has
    // been joined by the time this returns.
    ASSERT_EQ(wait_in_other_thread(mutex, INFINITE, false), WAIT_OBJECT_0);

    // WAIT_ABANDONED is a success with a warning: the caller now owns the mutex and has to release
    // it.
    EXPECT_EQ(WaitForSingleObject(mutex, patience), WAIT_ABANDONED);
    EXPECT_EQ(wait_in_other_thread(mutex, 0), WAIT_TIMEOUT) << "the new owner holds it";
    EXPECT_TRUE(ReleaseMutex(mutex));
    // The abandoned state is reported once. After a normal release the next wait gives plain
    // WAIT_OBJECT_0.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "usable as before";
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST(Mutex, KilledOwnerProcessLeavesItAbandoned)
{
    // The owner may also have closed its handle before it died.
    for (bool owner_closed_handle : {false, true}) {
        SCOPED_TRACE(owner_closed_handle ? "handle closed" : "handle open");
        // Each round has a name of its own, so the second cannot meet anything left of the first.
        const char *name = owner_closed_handle ? "abandoned-closed" : "abandoned-open";
        // This handle stays open in the parent and keeps the mutex in being after the child's
        // death. KilledOnlyHolderTakesTheMutexAlong covers the case without it.
        HANDLE mutex = CreateMutexA(NULL, FALSE, name);
        ASSERT_NE(mutex, nullptr);
        child_process owner = start_owner(name, mutex, owner_closed_handle);
        ASSERT_EQ(receive_word(owner.from_child), static_cast<uint32_t>(WAIT_OBJECT_0));

        // Holds in both rounds: closing the handle does not end the child's ownership.
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
        child_kill(owner);
        EXPECT_EQ(WaitForSingleObject(mutex, patience), WAIT_ABANDONED);
        // A second, recursive take by the new owner. The count is now two, whatever the dead
        // owner's was, so two releases succeed and the third fails.
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
        EXPECT_TRUE(ReleaseMutex(mutex));
        EXPECT_TRUE(ReleaseMutex(mutex));
        EXPECT_FALSE(ReleaseMutex(mutex));
        CloseHandle(mutex);
    }
}

TEST(Mutex, KilledOnlyHolderTakesTheMutexAlong)
{
    const char *name = "killed-creator";
    // The parent has no handle of its own here, hence NULL for the copied one, and the child alone
    // keeps the mutex alive.
    child_process owner = start_owner(name, NULL, false);
    ASSERT_EQ(receive_word(owner.from_child), static_cast<uint32_t>(WAIT_OBJECT_0));
    child_kill(owner);

    HANDLE mutex = CreateMutexA(NULL, FALSE, name);
    ASSERT_NE(mutex, nullptr);
    // ERROR_ALREADY_EXISTS here would mean that the dead child's mutex had outlived its only
    // holder.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "a fresh mutex, not an abandoned one";
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

TEST(Mutex, UnnamedMutexesAreTheirOwn)
{
    HANDLE first = CreateMutexA(NULL, TRUE, NULL);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutexA(NULL, FALSE, NULL);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // The first is owned and the second is free at the same moment, which a shared object behind
    // both could not give.
    EXPECT_EQ(wait_in_other_thread(first, 0), WAIT_TIMEOUT);
    EXPECT_EQ(wait_in_other_thread(second, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(first));
    CloseHandle(first);
    CloseHandle(second);
}

TEST(Mutex, RefusesWhatIsNoMutex)
{
    // A valid handle of the wrong kind. It must fail with the same error as NULL and
    // INVALID_HANDLE_VALUE.
    HANDLE mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, 4096, "not-a-mutex");
    ASSERT_NE(mapping, nullptr);
    for (HANDLE h : {static_cast<HANDLE>(NULL), INVALID_HANDLE_VALUE, mapping}) {
        EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(ReleaseMutex(h));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    // The mapping of that name is still open, yet no mutex is found: each kind of object has its
    // own set of names.
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "not-a-mutex"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, NULL), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(CloseHandle(NULL));
    CloseHandle(mapping);
}
