/*
** compile_arena.h: the memory of one compile.
**
** The lexer's decoded strings, the syntax tree and the messages of a parse
** all come from one arena and are released together when the compile is
** done, so nothing in the front end frees memory piece by piece. Strings of
** the front end are (pointer, length) slices into the source buffer or the
** arena; they are not NUL-terminated.
*/
#ifndef COMPILE_ARENA_H
#define COMPILE_ARENA_H

#include <stddef.h>
#include <stdint.h>

struct compile_arena_chunk;

struct compile_arena {
    char *cur;                       /* free space of the newest chunk */
    char *end;
    compile_arena_chunk *chunks;     /* newest first */
    size_t next_size;                /* size of the next ordinary chunk */
};

struct compile_str {
    const char *val;
    uint32_t len;
};

void compile_arena_init(compile_arena *arena);
void compile_arena_free(compile_arena *arena);

/* Slow path of compile_arena_alloc: starts a new chunk. */
void *compile_arena_grow(compile_arena *arena, size_t size);

/* 8-byte aligned memory that lives until compile_arena_free. */
static inline void *compile_arena_alloc(compile_arena *arena, size_t size)
{
    size = (size + 7) & ~(size_t) 7;
    if ((size_t) (arena->end - arena->cur) >= size) {
        void *p = arena->cur;
        arena->cur += size;
        return p;
    }
    return compile_arena_grow(arena, size);
}

/* A copy of the first used bytes of old in a new block of size bytes: for
   arrays that grow while the compile runs (the old block stays until the
   arena is freed). */
void *compile_arena_regrow(compile_arena *arena, const void *old, size_t used, size_t size);

#endif
