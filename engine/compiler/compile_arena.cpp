/*
** compile_arena.cpp: chunks of the compile arena.
**
** Chunks double in size up to a ceiling, so a small script costs one small
** chunk and a large one a few dozen; a request larger than a quarter of the
** next chunk gets a chunk of its own and leaves the current one in use.
*/
#include "compile_arena.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct compile_arena_chunk {
    compile_arena_chunk *next;
};

enum {
    ARENA_FIRST_CHUNK = 16 * 1024,
    ARENA_MAX_CHUNK = 1024 * 1024,
    ARENA_HEADER = (sizeof(compile_arena_chunk) + 7) & ~7u
};

void compile_arena_init(compile_arena *arena)
{
    arena->cur = NULL;
    arena->end = NULL;
    arena->chunks = NULL;
    arena->next_size = ARENA_FIRST_CHUNK;
}

static compile_arena_chunk *new_chunk(compile_arena *arena, size_t payload)
{
    compile_arena_chunk *chunk = (compile_arena_chunk *) malloc(ARENA_HEADER + payload);
    if (!chunk) {
        fprintf(stderr, "Out of memory while compiling (%zu bytes)\n", payload);
        abort();
    }
    chunk->next = arena->chunks;
    arena->chunks = chunk;
    return chunk;
}

void *compile_arena_grow(compile_arena *arena, size_t size)
{
    if (size > arena->next_size / 4) {
        /* A big block: a chunk of its own; the current chunk stays in use. */
        return (char *) new_chunk(arena, size) + ARENA_HEADER;
    }
    size_t chunk_size = arena->next_size;
    char *base = (char *) new_chunk(arena, chunk_size) + ARENA_HEADER;
    if (chunk_size < ARENA_MAX_CHUNK)
        arena->next_size = chunk_size * 2;
    arena->cur = base + size;
    arena->end = base + chunk_size;
    return base;
}

void compile_arena_free(compile_arena *arena)
{
    compile_arena_chunk *chunk = arena->chunks;
    while (chunk) {
        compile_arena_chunk *next = chunk->next;
        free(chunk);
        chunk = next;
    }
    compile_arena_init(arena);
}

void *compile_arena_regrow(compile_arena *arena, const void *old, size_t used, size_t size)
{
    void *block = compile_arena_alloc(arena, size);
    if (used)
        memcpy(block, old, used);
    return block;
}
