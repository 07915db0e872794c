// The layer's process-wide mutexes across fork().
#ifndef WIN32_FORK_GUARD_H
#define WIN32_FORK_GUARD_H

#include <pthread.h>

// Registers a statically initialised mutex: fork() takes it before the
// process is copied, so that the child never inherits it locked by a thread
// that does not exist there. in_child (may be null) then runs in the child,
// with the mutex free, to repair what the module keeps beside it.
void fork_guard_register(pthread_mutex_t *mutex, void (*in_child)(void));

#endif
