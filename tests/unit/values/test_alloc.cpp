/*
** test_alloc.cpp: request memory: alignment and accounting, reallocation,
** the release of everything at request end, per-thread heaps, the leak
** report, and the fatal errors of overflowing sizes and the memory limit.
*/
#include <stdint.h>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "values_engine.h"

namespace {

// Empties the heap of the calling thread before and after each test. The tests compare usage with
// exact byte counts, which only works from zero, and may leave blocks for TearDown to release.
class Alloc : public ::testing::Test {
protected:
    void ***tsrm_ls;

    void SetUp() override
    {
        tsrm_ls = (void ***) ts_resource_ex(0, NULL);
        shutdown_memory_manager(1, 0, tsrm_ls);
    }
    void TearDown() override { shutdown_memory_manager(1, 0, tsrm_ls); }
};

TEST_F(Alloc, BlocksAreAlignedAndCounted)
{
    const size_t sizes[] = {0, 1, 3, 8, 13, 4096, 100000};
    size_t total = 0;
    for (size_t size : sizes) {
        char *p = (char *) emalloc(size);
        EXPECT_EQ(0u, (uintptr_t) p % 8) << "size " << size;
        memset(p, 'x', size);
        total += size;
    }
    // Usage is the sum of the sizes asked for, without rounding: the 13-byte block counts as 13.
    // The total here is 104121.
    EXPECT_EQ(total, zend_memory_usage(0, tsrm_ls));
    EXPECT_GT(zend_memory_usage(1, tsrm_ls), total) << "real usage counts the headers";
    // Nothing has been freed yet, so the peak equals the current usage.
    EXPECT_EQ(total, zend_memory_peak_usage(0, tsrm_ls));
}

TEST_F(Alloc, FreeAndReallocKeepTheAccountsAndTheContents)
{
    char *a = (char *) emalloc(100);
    char *b = (char *) emalloc(50);
    efree(a);
    // 100 + 50 - 100 leaves 50, while the peak stays at the 150 reached before the free.
    EXPECT_EQ(50u, zend_memory_usage(0, tsrm_ls));
    EXPECT_EQ(150u, zend_memory_peak_usage(0, tsrm_ls));

    memcpy(b, "hello", 6);
    b = (char *) erealloc(b, 10000);
    EXPECT_STREQ("hello", b);
    // The new size replaces the old 50 in the account and is not added to it.
    EXPECT_EQ(10000u, zend_memory_usage(0, tsrm_ls));
    b = (char *) erealloc(b, 3);
    // Compared as bytes, because the shrunken block has no room for a terminator.
    EXPECT_EQ(0, memcmp(b, "hel", 3));
    EXPECT_EQ(3u, zend_memory_usage(0, tsrm_ls));
    efree(b);
    efree(NULL);

    char *c = (char *) erealloc(NULL, 20);
    EXPECT_EQ(20u, zend_memory_usage(0, tsrm_ls));
    efree(c);
    EXPECT_EQ(0u, zend_memory_usage(0, tsrm_ls));
    // Real usage is back at zero too, so the headers were given back along with the blocks.
    EXPECT_EQ(0u, zend_memory_usage(1, tsrm_ls));
}

TEST_F(Alloc, CallocZeroesAndStringCopiesAreTerminated)
{
    int *z = (int *) ecalloc(16, sizeof(int));
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(0, z[i]);
    char *s = estrndup("abcdef", 3);
    EXPECT_STREQ("abc", s);
    char *d = estrdup("xyz");
    EXPECT_STREQ("xyz", d);
    // This copy comes from the plain C heap. It is released with free(), not efree(), and is
    // missing from the usage below.
    char *p = zend_strndup("persist", 4);
    EXPECT_STREQ("pers", p);
    free(p);
    // 16 ints, then "abc" and "xyz" with their terminators: 64 + 4 + 4 = 72 bytes.
    EXPECT_EQ(16 * sizeof(int) + 4 + 4, zend_memory_usage(0, tsrm_ls));
}

TEST_F(Alloc, RequestEndReleasesEveryBlockStillAllocated)
{
    /* Blocks in every position of the thread's list, some freed before. */
    void *blocks[20];
    for (int i = 0; i < 20; i++)
        blocks[i] = emalloc(10 + i);
    efree(blocks[0]);
    efree(blocks[10]);
    efree(blocks[19]);
    // Growing may move the block, and the thread's list must then point to the new place, or the
    // shutdown would miss it.
    blocks[5] = erealloc(blocks[5], 5000);
    EXPECT_GT(zend_memory_usage(0, tsrm_ls), 0u);
    shutdown_memory_manager(1, 0, tsrm_ls);
    EXPECT_EQ(0u, zend_memory_usage(0, tsrm_ls));
    EXPECT_EQ(0u, zend_memory_usage(1, tsrm_ls));
    // The peak starts afresh with the next request as well.
    EXPECT_EQ(0u, zend_memory_peak_usage(0, tsrm_ls));

    void *again = emalloc(8);
    EXPECT_EQ(8u, zend_memory_usage(0, tsrm_ls));
    efree(again);
}

TEST_F(Alloc, EachThreadHasItsOwnHeap)
{
    char *mine = (char *) emalloc(1000);
    // Starts at 1 so that the expected 0 can only come from the thread.
    size_t other_usage_after_shutdown = 1, other_peak = 0;
    char *theirs_kept = NULL;

    std::thread first([&] {
        emalloc(300);
        theirs_kept = (char *) emalloc(77);
        strcpy(theirs_kept, "first");
        // Started inside the first thread, so that three heaps hold blocks at the same time when
        // the second one shuts down.
        std::thread second([&] {
            emalloc(5000);
            shutdown_memory_manager(1, 0, NULL);
            other_usage_after_shutdown = zend_memory_usage(0, NULL);
        });
        second.join();
        EXPECT_STREQ("first", theirs_kept) << "another thread's shutdown leaves these alone";
        other_peak = zend_memory_peak_usage(0, NULL);
        // 300 + 77, with nothing of the 5000 bytes of the second thread.
        EXPECT_EQ(377u, zend_memory_usage(0, NULL));
        // The blocks belong to this thread's heap, so they are released here, before the thread
        // ends.
        shutdown_memory_manager(1, 0, NULL);
    });
    first.join();

    EXPECT_EQ(0u, other_usage_after_shutdown);
    EXPECT_EQ(377u, other_peak);
    EXPECT_EQ(1000u, zend_memory_usage(0, tsrm_ls)) << "this thread's heap is untouched";
    memset(mine, 0, 1000);
    efree(mine);
}

TEST_F(Alloc, AShutdownThatIsNotSilentReportsTheLeaks)
{
    zend_report_memleaks = 1;
    void *p = emalloc(24);
    // Must stay directly below the emalloc, whose line number the report is expected to show.
    int line = __LINE__ - 1;
    char address[16];
    snprintf(address, sizeof(address), "0x%08lx", (unsigned long) (uintptr_t) p);

    ::testing::internal::CaptureStderr();
    shutdown_memory_manager(0, 0, tsrm_ls);
    std::string report = ::testing::internal::GetCapturedStderr();
    // Searched for, not compared whole, so other text in the report does not matter.
    EXPECT_NE(std::string::npos,
              report.find(std::string(__FILE__) + "(" + std::to_string(line) + ") :  Freed " +
                          address + " (24 bytes)"))
        << report;
    EXPECT_NE(std::string::npos, report.find("=== Total 1 memory leaks detected ===")) << report;

    emalloc(24);
    ::testing::internal::CaptureStderr();
    shutdown_memory_manager(1, 0, tsrm_ls);
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr()) << "silent";

    // Also puts the global switch back to off for the tests that follow.
    zend_report_memleaks = 0;
    emalloc(24);
    ::testing::internal::CaptureStderr();
    shutdown_memory_manager(0, 0, tsrm_ls);
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr()) << "reporting switched off";
}

// 65536 * 65536 is 2^32, which wraps to 0 in 32 bits. Unchecked, the request would shrink to the
// one byte of the offset.
void overflowing_safe_emalloc(void *arg)
{
    safe_emalloc(0x10000, 0x10000, 1);
}

// Here the product, 4294967295, still fits and only adding the offset wraps it to 0, so checking
// the multiplication alone is not enough.
void overflowing_offset(void *arg)
{
    safe_emalloc(1, (size_t) -1, 1);
}

// 0x40000000 * 8 is 2^33, which also wraps to 0 in 32 bits.
void overflowing_ecalloc(void *arg)
{
    ecalloc(0x40000000, 8);
}

TEST_F(Alloc, OverflowingSizesAreFatal)
{
    const struct { void (*fn)(void *); const char *message; } cases[] = {
        {overflowing_safe_emalloc,
         "Possible integer overflow in memory allocation (65536 * 65536 + 1)"},
        {overflowing_offset, "Possible integer overflow in memory allocation (1 * 4294967295 + 1)"},
        {overflowing_ecalloc,
         "Possible integer overflow in memory allocation (1073741824 * 8 + 0)"},
    };
    for (const auto &c : cases) {
        // Cleared so that the message of the previous case cannot pass for this one.
        values_last_error.clear();
        EXPECT_TRUE(values_bails_out(c.fn, NULL));
        EXPECT_EQ(E_ERROR, values_last_error_type);
        EXPECT_EQ(c.message, values_last_error);
    }
    EXPECT_EQ(0u, zend_memory_usage(0, tsrm_ls));
}

// The pointer is stored only if emalloc returns. After a bail-out the caller's variable keeps its
// old value, which the limit test relies on.
void allocate_past_the_limit(void *arg)
{
    *(void **) arg = emalloc(4096);
}

TEST_F(Alloc, TheMemoryLimitIsFatalOnceAndLiftedForTheRestOfTheRequest)
{
    void *kept = emalloc(1000);
    // 1000 bytes are in use already, so 4096 more cannot fit.
    zend_set_memory_limit(4096, tsrm_ls);
    void *more = NULL;
    EXPECT_TRUE(values_bails_out(allocate_past_the_limit, &more));
    EXPECT_EQ(nullptr, more);
    EXPECT_EQ("Allowed memory size of 4096 bytes exhausted (tried to allocate 4096 bytes)",
              values_last_error);
    // The refused block was not charged to the account.
    EXPECT_EQ(1000u, zend_memory_usage(0, tsrm_ls));

    /* The error path and the request's shutdown still allocate. */
    EXPECT_FALSE(values_bails_out(allocate_past_the_limit, &more));
    efree(more);
    efree(kept);

    shutdown_memory_manager(1, 0, tsrm_ls);
    // The heap is empty now, and still a block of 4096 bytes does not fit under a limit of 4096.
    // It also shows that an ordinary request end puts the limit back in force.
    EXPECT_TRUE(values_bails_out(allocate_past_the_limit, &more)) << "the next request is limited";
    shutdown_memory_manager(1, 1, tsrm_ls);
    EXPECT_FALSE(values_bails_out(allocate_past_the_limit, &more)) << "a full shutdown lifts it";
    efree(more);
}

TEST_F(Alloc, FreeingABlockOfAnotherThreadAborts)
{
    std::mutex m;
    std::condition_variable cv;
    void *theirs = NULL;
    bool done = false;

    /* The owner stays alive, and frees its block, once the test is over. */
    std::thread owner([&] {
        std::unique_lock<std::mutex> lock(m);
        theirs = emalloc(16);
        cv.notify_all();
        // Waiting gives up the mutex, which lets the test go on while this thread and its heap
        // stay alive.
        cv.wait(lock, [&] { return done; });
        efree(theirs);
    });
    {
        std::unique_lock<std::mutex> lock(m);
        // The predicate covers the case that the owner notified before this wait began.
        cv.wait(lock, [&] { return theirs != NULL; });
    }
    /* The child of a death test runs the test again from the start, so it
    ** has an owner thread of its own. */
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(efree(theirs), "is not request memory of this thread");
    GTEST_FLAG_SET(death_test_style, "fast");
    {
        // Set under the lock, so the owner cannot miss it between testing done and going to sleep.
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    // The owner uses m, cv and theirs by reference, so it must have ended before they go out of
    // scope.
    owner.join();
}

} // namespace
