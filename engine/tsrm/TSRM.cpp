/*
** TSRM.cpp: thread-safe resource manager.
**
** Each thread that touches the manager gets an entry with a storage array:
** slot n-1 holds the thread's resource of id n. The thread's handle
** (tsrm_ls) is the address of the entry's `storage` field, so TSRMG can
** index the array with one load and the array may be replaced without the
** handle changing.
**
** All bookkeeping (the resource types, the thread list, growing arrays)
** happens under one process mutex. An id allocated while threads exist is
** constructed at once in every thread, so TSRMG never meets a missing
** slot. A thread may be reading its array while another thread replaces
** it, so replaced arrays are kept until the owner thread ends; the slots
** they share with the new array hold the same resource pointers.
*/
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TSRM.h"

typedef struct _tsrm_resource_type {
    size_t size;
    ts_allocate_ctor ctor;
    ts_allocate_dtor dtor;
    int done; /* freed by ts_free_id: never constructed again */
} tsrm_resource_type;

typedef struct _tsrm_retired_storage {
    void **storage;
    struct _tsrm_retired_storage *next;
} tsrm_retired_storage;

typedef struct _tsrm_tls_entry {
    void **storage; /* must stay first: its address is the thread's handle */
    int count;
    THREAD_T thread_id;
    tsrm_retired_storage *retired;
    struct _tsrm_tls_entry *next;
} tsrm_tls_entry;

static tsrm_resource_type *resource_types_table;
static int resource_types_table_size;
static int id_count;

static tsrm_tls_entry *thread_entries;
static MUTEX_T tsmm_mutex;
static tsrm_thread_end_func_t tsrm_new_thread_end_handler;

static thread_local tsrm_tls_entry *current_entry;

static void *tsrm_alloc(size_t size)
{
    void *p = calloc(1, size ? size : 1);

    if (!p) {
        fprintf(stderr, "Out of memory\n");
        exit(1);
    }
    return p;
}

ZEND_API int tsrm_startup(int expected_threads, int expected_resources, int debug_level,
                          const char *debug_filename)
{
    resource_types_table_size = expected_resources > 0 ? expected_resources : 1;
    resource_types_table =
        (tsrm_resource_type *) tsrm_alloc(sizeof(tsrm_resource_type) * resource_types_table_size);
    id_count = 0;
    thread_entries = NULL;
    tsrm_new_thread_end_handler = NULL;
    tsmm_mutex = tsrm_mutex_alloc();
    return 1;
}

static void **storage_of(tsrm_tls_entry *entry)
{
    return __atomic_load_n(&entry->storage, __ATOMIC_ACQUIRE);
}

static void construct_resource(tsrm_tls_entry *entry, int i)
{
    if (resource_types_table[i].done) {
        entry->storage[i] = NULL;
        return;
    }
    entry->storage[i] = tsrm_alloc(resource_types_table[i].size);
    if (resource_types_table[i].ctor) {
        resource_types_table[i].ctor(entry->storage[i], &entry->storage);
    }
}

static void destroy_resource(tsrm_tls_entry *entry, int i)
{
    if (!entry->storage[i]) {
        return;
    }
    if (resource_types_table[i].dtor) {
        resource_types_table[i].dtor(entry->storage[i], &entry->storage);
    }
    free(entry->storage[i]);
    entry->storage[i] = NULL;
}

/* Resources go in reverse id order: later ones may build on earlier ones. */
static void destroy_entry(tsrm_tls_entry *entry)
{
    for (int i = entry->count - 1; i >= 0; i--) {
        destroy_resource(entry, i);
    }
    while (entry->retired) {
        tsrm_retired_storage *r = entry->retired;
        entry->retired = r->next;
        free(r->storage);
        free(r);
    }
    free(entry->storage);
    free(entry);
}

ZEND_API void tsrm_shutdown(void)
{
    tsrm_tls_entry *entry = thread_entries;

    while (entry) {
        tsrm_tls_entry *next = entry->next;
        destroy_entry(entry);
        entry = next;
    }
    thread_entries = NULL;
    current_entry = NULL;
    free(resource_types_table);
    resource_types_table = NULL;
    resource_types_table_size = 0;
    id_count = 0;
    tsrm_mutex_free(tsmm_mutex);
    tsmm_mutex = NULL;
}

/* Gives an existing thread a slot for every id, keeping the old array
** alive for the owner thread that may still be reading it. */
static void grow_entry(tsrm_tls_entry *entry)
{
    void **storage = (void **) tsrm_alloc(sizeof(void *) * id_count);
    tsrm_retired_storage *retired = (tsrm_retired_storage *) tsrm_alloc(sizeof(*retired));
    int old_count = entry->count;

    memcpy(storage, entry->storage, sizeof(void *) * old_count);
    retired->storage = entry->storage;
    retired->next = entry->retired;
    entry->retired = retired;
    __atomic_store_n(&entry->storage, storage, __ATOMIC_RELEASE);
    entry->count = id_count;
    for (int i = old_count; i < id_count; i++) {
        construct_resource(entry, i);
    }
}

ZEND_API ts_rsrc_id ts_allocate_id(ts_rsrc_id *rsrc_id, size_t size, ts_allocate_ctor ctor,
                                   ts_allocate_dtor dtor)
{
    tsrm_mutex_lock(tsmm_mutex);
    if (id_count == resource_types_table_size) {
        int new_size = resource_types_table_size * 2;
        tsrm_resource_type *table =
            (tsrm_resource_type *) tsrm_alloc(sizeof(tsrm_resource_type) * new_size);

        memcpy(table, resource_types_table, sizeof(tsrm_resource_type) * id_count);
        free(resource_types_table);
        resource_types_table = table;
        resource_types_table_size = new_size;
    }
    resource_types_table[id_count].size = size;
    resource_types_table[id_count].ctor = ctor;
    resource_types_table[id_count].dtor = dtor;
    resource_types_table[id_count].done = 0;
    id_count++;
    *rsrc_id = TSRM_SHUFFLE_RSRC_ID(id_count - 1);

    for (tsrm_tls_entry *entry = thread_entries; entry; entry = entry->next) {
        grow_entry(entry);
    }
    tsrm_mutex_unlock(tsmm_mutex);
    return *rsrc_id;
}

/* The thread's entry is published before the constructors run, so that a
** constructor (or a setting handler it triggers) finds its own thread's
** resources through ts_resource. */
static tsrm_tls_entry *allocate_new_entry(void)
{
    tsrm_tls_entry *entry = (tsrm_tls_entry *) tsrm_alloc(sizeof(tsrm_tls_entry));

    tsrm_mutex_lock(tsmm_mutex);
    entry->storage = (void **) tsrm_alloc(sizeof(void *) * (id_count ? id_count : 1));
    entry->count = id_count;
    entry->thread_id = tsrm_thread_id();
    entry->next = thread_entries;
    thread_entries = entry;
    current_entry = entry;
    for (int i = 0; i < entry->count; i++) {
        construct_resource(entry, i);
    }
    if (tsrm_new_thread_end_handler) {
        tsrm_new_thread_end_handler(entry->thread_id, &entry->storage);
    }
    tsrm_mutex_unlock(tsmm_mutex);
    return entry;
}

ZEND_API void *ts_resource_ex(ts_rsrc_id id, THREAD_T *th_id)
{
    tsrm_tls_entry *entry = current_entry;

    if (!entry) {
        entry = allocate_new_entry();
    }
    if (id == 0) {
        return &entry->storage;
    }
    return storage_of(entry)[TSRM_UNSHUFFLE_RSRC_ID(id)];
}

ZEND_API void ts_free_id(ts_rsrc_id id)
{
    int i = TSRM_UNSHUFFLE_RSRC_ID(id);

    tsrm_mutex_lock(tsmm_mutex);
    if (i >= 0 && i < id_count && !resource_types_table[i].done) {
        for (tsrm_tls_entry *entry = thread_entries; entry; entry = entry->next) {
            if (i < entry->count) {
                destroy_resource(entry, i);
            }
        }
        resource_types_table[i].done = 1;
    }
    tsrm_mutex_unlock(tsmm_mutex);
}

ZEND_API void ts_free_thread(void)
{
    tsrm_tls_entry *entry = current_entry;

    if (!entry) {
        return;
    }
    tsrm_mutex_lock(tsmm_mutex);
    for (tsrm_tls_entry **link = &thread_entries; *link; link = &(*link)->next) {
        if (*link == entry) {
            *link = entry->next;
            break;
        }
    }
    destroy_entry(entry);
    current_entry = NULL;
    tsrm_mutex_unlock(tsmm_mutex);
}

ZEND_API tsrm_thread_end_func_t tsrm_set_new_thread_end_handler(tsrm_thread_end_func_t handler)
{
    tsrm_thread_end_func_t previous = tsrm_new_thread_end_handler;

    tsrm_new_thread_end_handler = handler;
    return previous;
}

ZEND_API MUTEX_T tsrm_mutex_alloc(void)
{
    MUTEX_T mutexp = (MUTEX_T) tsrm_alloc(sizeof(pthread_mutex_t));

    pthread_mutex_init(mutexp, NULL);
    return mutexp;
}

ZEND_API void tsrm_mutex_free(MUTEX_T mutexp)
{
    if (mutexp) {
        pthread_mutex_destroy(mutexp);
        free(mutexp);
    }
}

ZEND_API int tsrm_mutex_lock(MUTEX_T mutexp)
{
    return pthread_mutex_lock(mutexp);
}

ZEND_API int tsrm_mutex_unlock(MUTEX_T mutexp)
{
    return pthread_mutex_unlock(mutexp);
}

ZEND_API THREAD_T tsrm_thread_id(void)
{
    return pthread_self();
}
