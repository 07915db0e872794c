// Named kernel objects shared between processes, and their lifetime.
#ifndef WIN32_NAMED_OBJECT_H
#define WIN32_NAMED_OBJECT_H

#include <windows.h>

#include <stddef.h>

#include "object_namespace.h"

struct named_object_kind {
    char letter;                // first character of the object's file name
    int keep_mapped;            // the layer keeps the whole object mapped at base
    DWORD (*init)(void *base);  // prepares a fresh mapped object; may be null
};

// One object as this process holds it: the open file, and how many handles,
// views and mutex ownerships of this process refer to it.
struct named_object {
    named_object *next;
    int fd;
    unsigned refs;
    size_t size;
    void *base;
    char path[WIN32_OBJECT_PATH_SIZE];  // empty for an unnamed object
};

// Opens the object of that kind and name, creating it (with size bytes of
// zeros) when create is set and no process holds it. *existed tells whether
// it was already there. Null with the last error set on failure.
named_object *named_object_open(const named_object_kind *kind, const char *name, int create,
                                size_t size, int *existed);

// A new object that has no name: only this process and its children see it.
named_object *named_object_new_unnamed(const named_object_kind *kind, size_t size);

void named_object_add_ref(named_object *object);

// Drops one reference; the last one of the process closes the object, and
// the last holder of all removes it.
void named_object_release(named_object *object);

#endif
