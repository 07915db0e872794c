// fork() copies only the calling thread. Every process-wide mutex of the
// layer is registered here, and one set of fork handlers takes them all
// before the copy and frees them on both sides after it.
#include "fork_guard.h"

#include <stdlib.h>

namespace {

struct guarded_mutex {
    pthread_mutex_t *mutex;
    void (*in_child)(void);
};

enum { max_guarded = 8 };

guarded_mutex guarded[max_guarded];
int guarded_count;
pthread_mutex_t guarded_mutex_list = PTHREAD_MUTEX_INITIALIZER;
pthread_once_t handlers_once = PTHREAD_ONCE_INIT;

void before_fork(void)
{
    pthread_mutex_lock(&guarded_mutex_list);
    for (int i = 0; i < guarded_count; i++)
        pthread_mutex_lock(guarded[i].mutex);
}

void after_fork_in_parent(void)
{
    for (int i = guarded_count - 1; i >= 0; i--)
        pthread_mutex_unlock(guarded[i].mutex);
    pthread_mutex_unlock(&guarded_mutex_list);
}

void after_fork_in_child(void)
{
    for (int i = 0; i < guarded_count; i++) {
        pthread_mutex_init(guarded[i].mutex, NULL);
        if (guarded[i].in_child)
            guarded[i].in_child();
    }
    pthread_mutex_init(&guarded_mutex_list, NULL);
}

void install_handlers(void)
{
    pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child);
}

} // namespace

void fork_guard_register(pthread_mutex_t *mutex, void (*in_child)(void))
{
    pthread_once(&handlers_once, install_handlers);
    pthread_mutex_lock(&guarded_mutex_list);
    if (guarded_count == max_guarded)
        abort();
    guarded[guarded_count].mutex = mutex;
    guarded[guarded_count].in_child = in_child;
    guarded_count++;
    pthread_mutex_unlock(&guarded_mutex_list);
}
