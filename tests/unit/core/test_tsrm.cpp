/*
** test_tsrm.cpp: per-thread resources on several threads, with ids
** allocated before and after the threads start.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "TSRM.h"

namespace {

// Exercises the per-thread resource manager directly, without the engine. Each id the tests
// allocate holds a probe, whose constructor and destructor append to two mutex-guarded logs; from
// these the tests count constructions and read the order of destruction. The manager starts with
// room for one id, so further ids grow its tables, in some tests while threads are reading.
// Threads reach a probe through ts_resource or straight from their storage array, and the ones
// started here call ts_free_thread before they end.
struct probe {
    void ***owner;  /* the handle the constructor was given */
    int ctor_calls; /* stays 1: constructed once per thread */
    ts_rsrc_id id;  /* found by the constructor in the thread's storage */
};

struct call {
    ts_rsrc_id id;
    void ***handle;
};

// Constructors and destructors take this lock while the manager runs them, so a caller that held
// it around a manager call could deadlock.
std::mutex log_lock; /* never held while calling the manager */
std::vector<call> ctor_log;
std::vector<call> dtor_log;

void probe_ctor(void *resource, void ***tsrm_ls)
{
    probe *p = (probe *) resource;

    p->owner = tsrm_ls;
    // Counts on zeroed storage, as does the loop below, where an id of 0 means not found yet.
    p->ctor_calls++;
    /* the slot is already in place while the constructor runs */
    for (int i = 0; !p->id; i++) {
        // Slots count from 0 and ids from 1, so slot 0 gives id 1. The loop has no upper bound and
        // ends only because the slot is filled.
        if ((*tsrm_ls)[i] == resource) {
            p->id = TSRM_SHUFFLE_RSRC_ID(i);
        }
    }
    std::lock_guard<std::mutex> guard(log_lock);
    ctor_log.push_back({p->id, tsrm_ls});
}

void probe_dtor(void *resource, void ***tsrm_ls)
{
    std::lock_guard<std::mutex> guard(log_lock);
    dtor_log.push_back({((probe *) resource)->id, tsrm_ls});
}

ts_rsrc_id allocate_probe(void)
{
    ts_rsrc_id id;

    // The manager both stores the id and returns it; the two have to agree.
    EXPECT_EQ(ts_allocate_id(&id, sizeof(probe), probe_ctor, probe_dtor), id);
    return id;
}

/* Threads wait here until the main thread opens the next phase. */
struct phases {
    std::mutex lock;
    std::condition_variable changed;
    int phase = 0;
    int arrived = 0;

    void arrive_and_wait(int next)
    {
        std::unique_lock<std::mutex> guard(lock);
        arrived++;
        changed.notify_all();
        // The comparison with >= lets a thread pass that starts waiting after the phase has
        // opened.
        changed.wait(guard, [&] { return phase >= next; });
    }
    void wait_for(int count)
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return arrived >= count; });
    }
    void open(int next)
    {
        std::lock_guard<std::mutex> guard(lock);
        // Reset under the same lock as the phase change, so that the next wait_for counts only
        // arrivals made after it.
        arrived = 0;
        phase = next;
        changed.notify_all();
    }
};

class Tsrm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The logs are process-wide and would otherwise carry entries over from the previous test.
        ctor_log.clear();
        dtor_log.clear();
        /* room for one id only, so that later ids grow the tables */
        tsrm_startup(1, 1, 0, NULL);
    }
    void TearDown() override { tsrm_shutdown(); }
};

// Reads the slot with no lock and no check, so the id's resource must already exist in that
// thread. Id 1 is slot 0.
probe *resource_via_tsrmg(void ***tsrm_ls, ts_rsrc_id id)
{
    return (probe *) (*tsrm_ls)[TSRM_UNSHUFFLE_RSRC_ID(id)];
}

TEST_F(Tsrm, IdsAllocatedBeforeAndAfterThreadsStartAreConstructedOncePerThread)
{
    const int workers = 3;
    phases gate;
    ts_rsrc_id early = allocate_probe();
    ts_rsrc_id late = 0, later = 0;
    std::vector<std::thread> threads;
    // Sized in advance, so each worker writes its own element and needs no lock.
    std::vector<void ***> handles(workers);

    EXPECT_EQ(1, early);
    for (int w = 0; w < workers; w++) {
        threads.emplace_back([&, w] {
            void ***tsrm_ls = (void ***) ts_resource(0);
            probe *first = (probe *) ts_resource(early);

            handles[w] = tsrm_ls;
            EXPECT_EQ(tsrm_ls, (void ***) ts_resource(0));
            EXPECT_EQ(first, resource_via_tsrmg(tsrm_ls, early));
            EXPECT_EQ(tsrm_ls, first->owner);
            EXPECT_EQ(1, first->ctor_calls);
            gate.arrive_and_wait(1);

            /* ids allocated while this thread was running */
            for (ts_rsrc_id id : {late, later}) {
                probe *p = (probe *) ts_resource(id);
                ASSERT_NE(nullptr, p);
                EXPECT_EQ(p, resource_via_tsrmg(tsrm_ls, id));
                EXPECT_EQ(tsrm_ls, p->owner);
                EXPECT_EQ(1, p->ctor_calls);
            }
            EXPECT_EQ(first, ts_resource(early));
            gate.arrive_and_wait(2);

            /* freed by the main thread */
            EXPECT_EQ(nullptr, ts_resource(early));
            ts_free_thread();
        });
    }
    gate.wait_for(workers);
    // The workers are waiting at the gate, and open takes its lock after these writes, so they see
    // both ids when they wake.
    late = allocate_probe();
    later = allocate_probe();
    EXPECT_EQ(2, late);
    EXPECT_EQ(3, later);
    gate.open(1);
    // Waits until the workers have finished checking the early probe, which is about to be
    // destroyed.
    gate.wait_for(workers);

    ts_free_id(early);
    {
        std::lock_guard<std::mutex> guard(log_lock);
        // Three, not four: the main thread has not fetched any resources, so it has no probe to
        // destroy.
        EXPECT_EQ((size_t) workers, dtor_log.size());
        for (const call &c : dtor_log) {
            EXPECT_EQ(early, c.id);
        }
        // Emptied so that the log then holds only what ts_free_thread destroys.
        dtor_log.clear();
    }
    gate.open(2);
    for (std::thread &t : threads) {
        t.join();
    }

    /* one construction per id and thread, each with that thread's handle */
    EXPECT_EQ((size_t) (3 * workers), ctor_log.size());
    for (int w = 0; w < workers; w++) {
        std::vector<int> built, destroyed;
        for (const call &c : ctor_log) {
            if (c.handle == handles[w]) {
                built.push_back(c.id);
            }
        }
        for (const call &c : dtor_log) {
            if (c.handle == handles[w]) {
                destroyed.push_back(c.id);
            }
        }
        // The order of construction is left open by sorting; destroyed stays as logged because its
        // order is checked.
        std::sort(built.begin(), built.end());
        EXPECT_EQ((std::vector<int>{1, 2, 3}), built);
        /* the freed id is not destroyed again; the rest in reverse id order */
        EXPECT_EQ((std::vector<int>{3, 2}), destroyed);
    }
}

TEST_F(Tsrm, ThreadsReadTheirResourcesWhileIdsAreAdded)
{
    const int workers = 4;
    const int added = 64;
    ts_rsrc_id watched = allocate_probe();
    std::atomic<bool> done(false);
    std::atomic<int> started(0);
    std::vector<std::thread> threads;
    std::vector<ts_rsrc_id> ids;

    for (int w = 0; w < workers; w++) {
        threads.emplace_back([&] {
            void ***tsrm_ls = (void ***) ts_resource(0);
            probe *mine = (probe *) ts_resource(watched);
            long reads = 0;

            started++;
            /* every read goes through the storage array, as TSRMG does */
            while (!done.load() || reads < 10000) {
                // Adding ids may grow the storage array, but the probe has to stay at its address,
                // since callers keep the pointer. The slot is therefore read afresh on each pass.
                ASSERT_EQ(mine, resource_via_tsrmg(tsrm_ls, watched));
                reads++;
            }
            // Needs no lock: done is stored after the last push_back, and the loop above ends only
            // once it has been seen. The probes are there although this thread has not asked for
            // them, as the allocating call builds them for running threads.
            for (ts_rsrc_id id : ids) {
                probe *p = resource_via_tsrmg(tsrm_ls, id);
                ASSERT_NE(nullptr, p);
                EXPECT_EQ(tsrm_ls, p->owner);
            }
            ts_free_thread();
        });
    }
    // Each worker has to own its resources before ids are added, so that the tables grow under
    // running readers.
    while (started.load() < workers) {
        std::this_thread::yield();
    }
    for (int i = 0; i < added; i++) {
        ids.push_back(allocate_probe());
    }
    done.store(true);
    for (std::thread &t : threads) {
        t.join();
    }
    // One construction per id and worker, 4 * (64 + 1) = 260.
    EXPECT_EQ((size_t) (workers * (added + 1)), ctor_log.size());
}

void ***end_handler_handle;
ts_rsrc_id end_handler_saw_id;

void record_thread_end(THREAD_T thread_id, void ***tsrm_ls)
{
    EXPECT_TRUE(pthread_equal(thread_id, tsrm_thread_id()));
    end_handler_handle = tsrm_ls;
    // The constructor sets the probe's id, so reading 1 here shows that it ran before this
    // handler.
    end_handler_saw_id = resource_via_tsrmg(tsrm_ls, 1)->id;
}

TEST_F(Tsrm, NewThreadEndHandlerRunsOnceAllResourcesExist)
{
    void ***handle = nullptr;

    allocate_probe();
    end_handler_handle = nullptr;
    end_handler_saw_id = 0;
    // The call returns the previous handler, which is null at first; the last line of the test
    // uses this to take the handler out again.
    EXPECT_EQ(nullptr, tsrm_set_new_thread_end_handler(record_thread_end));
    std::thread([&] {
        handle = (void ***) ts_resource(0);
        ts_resource(0);
        ts_free_thread();
    }).join();
    EXPECT_EQ(handle, end_handler_handle);
    EXPECT_EQ(1, end_handler_saw_id);
    EXPECT_EQ(record_thread_end, tsrm_set_new_thread_end_handler(NULL));
}

TEST_F(Tsrm, ShutdownDestroysWhatThreadsLeft)
{
    allocate_probe();
    allocate_probe();
    // Gives the main thread its own probes and does not free them, so tsrm_shutdown has to destroy
    // both, the higher id first.
    ts_resource(0);
    tsrm_shutdown();
    std::vector<int> destroyed;
    for (const call &c : dtor_log) {
        destroyed.push_back(c.id);
    }
    EXPECT_EQ((std::vector<int>{2, 1}), destroyed);
    tsrm_startup(1, 1, 0, NULL); /* for TearDown */
}

} // namespace
