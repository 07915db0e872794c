/*
** zend_alloc.cpp: request memory (emalloc and friends) and the persistent
** allocations that end the process when the heap is exhausted.
**
** Each thread's request heap is a thread-local record: emalloc takes no
** thread handle, and a request runs start to end on one thread, so the
** calling thread is always the owner. Every block is a plain malloc with a
** small header in front that links it into its thread's list; the list is
** what shutdown_memory_manager frees at request end. Blocks stay separate
** mallocs so that AddressSanitizer sees overruns of each one.
*/
#include <limits.h>
#include <stdint.h>
#include <stdio.h>

#include "zend.h"

// Hands out request memory from a per-thread list of malloc blocks while counting bytes, peaks and
// a limit, and wraps malloc itself for memory that outlives a request. An emalloc goes through the
// limit check, malloc, linking and accounting in that order; efree and erealloc first step back
// from the user pointer to the header and check the owner. start_memory_manager resets peaks and
// limit for a new run, and shutdown_memory_manager frees what is still linked, so no request
// pointer may be used after it. The persistent functions touch neither the list nor the counters.
typedef struct _zend_mm_heap zend_mm_heap;

/* The header in front of every request block; 24 bytes, so the user
** pointer keeps malloc's 8-byte alignment. */
typedef struct _zend_mm_block {
    // Links in both directions let efree take a block out without walking the list.
    struct _zend_mm_block *prev;
    struct _zend_mm_block *next;
    // Bytes the caller asked for, header not included; efree and erealloc subtract it from the
    // counters, so it must match what was accounted.
    size_t size;
    zend_mm_heap *heap; /* the owning thread's heap, checked on every free */
    // The pointer is kept, not the text, so the name has to live as long as the block; string
    // literals such as __FILE__ do.
    const char *filename;
    uint lineno;
} zend_mm_block;

// The user pointer is the address right behind the header, so a header of, say, 28 bytes would
// hand out misaligned memory.
static_assert(sizeof(zend_mm_block) == ZEND_MM_ALIGNED_SIZE(sizeof(zend_mm_block)),
              "request blocks must stay 8-byte aligned");

struct _zend_mm_heap {
    zend_mm_block *head; /* most recent block first */
    size_t size;         /* bytes asked for */
    size_t peak;
    size_t real_size;    /* bytes taken from the process heap, headers included */
    size_t real_peak;
    size_t limit;        /* on real_size */
    zend_bool overflow;  /* the limit was hit: let the error path allocate */
};

// The largest size_t: no sum can exceed it, so the limit check passes without a special case.
#define ZEND_MM_NO_LIMIT ((size_t) -1)
#define ZEND_MM_HEADER_SIZE sizeof(zend_mm_block)

// The address of this object also serves as the thread's identity: each header stores it, and
// zend_mm_block_of compares against it. The initializer follows the field order of _zend_mm_heap.
static thread_local zend_mm_heap mm_heap = {NULL, 0, 0, 0, 0, ZEND_MM_NO_LIMIT, 0};

ZEND_API zend_bool zend_report_memleaks = 0;

static void __attribute__((noreturn)) zend_out_of_memory(void)
{
    fprintf(stderr, "Out of memory\n");
    exit(1);
}

// Computes nmemb * size + offset and raises a fatal error if either step wraps, so a short block
// is never allocated for a large count. For 3, 8 and 1 it returns 25.
static size_t zend_safe_address(size_t nmemb, size_t size, size_t offset)
{
    size_t product, total;

    if (__builtin_mul_overflow(nmemb, size, &product) ||
        __builtin_add_overflow(product, offset, &total)) {
        zend_error_noreturn(E_ERROR,
                            "Possible integer overflow in memory allocation (%zu * %zu + %zu)",
                            nmemb, size, offset);
    }
    return total;
}

static zend_mm_block *zend_mm_block_of(void *ptr, ZEND_ALLOC_FILE_LINE_D)
{
    // Subtracting 1 from the typed pointer moves back by one whole header, the reverse of the
    // block + 1 that the allocators return.
    zend_mm_block *block = (zend_mm_block *) ptr - 1;

    // Memory from plain malloc, or from another thread's heap, does not carry this heap's address.
    // Going on would unlink a block from the wrong list, so the process aborts.
    if (UNEXPECTED(block->heap != &mm_heap)) {
        fprintf(stderr, "%s(%u) : Block 0x%08lx is not request memory of this thread\n",
                __zend_filename, __zend_lineno, (unsigned long) ptr);
        abort();
    }
    return block;
}

/* Refuses growth past the memory limit with PHP's fatal error. */
static void zend_mm_check_limit(zend_mm_heap *heap, size_t growth, size_t size)
{
    // growth is what real_size would gain, header included for a new block, while size is the
    // caller's figure for the message. With a limit of 1000 and 900 in use, a growth of 100 still
    // passes and 101 does not.
    if (heap->overflow || heap->real_size + growth <= heap->limit)
        return;
    // Set before raising the error, because reporting it allocates too and would otherwise run
    // into the limit again. It stays set until the manager is started or shut down.
    heap->overflow = 1;
    zend_error_noreturn(E_ERROR,
                        "Allowed memory size of %ld bytes exhausted (tried to allocate %lu bytes)",
                        (long) heap->limit, (unsigned long) size);
}

static void zend_mm_account(zend_mm_heap *heap, size_t old_size, size_t new_size)
{
    // When a block shrinks, new_size - old_size wraps, and adding it wraps back to the right
    // total: 100 plus (20 - 50) gives 70.
    heap->size += new_size - old_size;
    heap->real_size += new_size - old_size;
    if (heap->size > heap->peak)
        heap->peak = heap->size;
    if (heap->real_size > heap->real_peak)
        heap->real_peak = heap->real_size;
}

static void zend_mm_link(zend_mm_heap *heap, zend_mm_block *block)
{
    block->prev = NULL;
    block->next = heap->head;
    if (heap->head)
        heap->head->prev = block;
    heap->head = block;
}

static void zend_mm_unlink(zend_mm_heap *heap, zend_mm_block *block)
{
    if (block->prev)
        block->prev->next = block->next;
    else
        heap->head = block->next;
    if (block->next)
        block->next->prev = block->prev;
}

ZEND_API void *_emalloc(size_t size ZEND_ALLOC_FILE_LINE_DC)
{
    zend_mm_heap *heap = &mm_heap;
    zend_mm_block *block;

    // Guards the addition of the header below, which would wrap to a tiny request for sizes near
    // SIZE_MAX.
    if (UNEXPECTED(size > SIZE_MAX - ZEND_MM_HEADER_SIZE))
        zend_out_of_memory();
    zend_mm_check_limit(heap, size + ZEND_MM_HEADER_SIZE, size);
    block = (zend_mm_block *) malloc(ZEND_MM_HEADER_SIZE + size);
    if (UNEXPECTED(!block))
        zend_out_of_memory();
    block->size = size;
    block->heap = heap;
    block->filename = __zend_filename;
    block->lineno = __zend_lineno;
    zend_mm_link(heap, block);
    // Added before zend_mm_account so that real_peak, which is taken there, includes the header.
    heap->real_size += ZEND_MM_HEADER_SIZE;
    zend_mm_account(heap, 0, size);
    return block + 1;
}

ZEND_API void *_safe_emalloc(size_t nmemb, size_t size, size_t offset ZEND_ALLOC_FILE_LINE_DC)
{
    return _emalloc(zend_safe_address(nmemb, size, offset), __zend_filename, __zend_lineno);
}

ZEND_API void *_safe_malloc(size_t nmemb, size_t size, size_t offset)
{
    return __zend_malloc(zend_safe_address(nmemb, size, offset));
}

ZEND_API void _efree(void *ptr ZEND_ALLOC_FILE_LINE_DC)
{
    zend_mm_heap *heap = &mm_heap;
    zend_mm_block *block;

    if (!ptr)
        return;
    block = zend_mm_block_of(ptr, __zend_filename, __zend_lineno);
    // The neighbours are patched and the counters reduced while the header is still readable;
    // after free its fields are gone.
    zend_mm_unlink(heap, block);
    heap->size -= block->size;
    heap->real_size -= block->size + ZEND_MM_HEADER_SIZE;
    free(block);
}

ZEND_API void *_ecalloc(size_t nmemb, size_t size ZEND_ALLOC_FILE_LINE_DC)
{
    void *p = _safe_emalloc(nmemb, size, 0, __zend_filename, __zend_lineno);

    // The product cannot wrap here, as _safe_emalloc has already checked the same multiplication.
    memset(p, 0, nmemb * size);
    return p;
}

ZEND_API void *_erealloc(void *ptr, size_t size, int allow_failure ZEND_ALLOC_FILE_LINE_DC)
{
    zend_mm_heap *heap = &mm_heap;
    zend_mm_block *block, *moved;
    size_t old_size;

    if (!ptr)
        return _emalloc(size, __zend_filename, __zend_lineno);
    block = zend_mm_block_of(ptr, __zend_filename, __zend_lineno);
    old_size = block->size;
    if (UNEXPECTED(size > SIZE_MAX - ZEND_MM_HEADER_SIZE))
        zend_out_of_memory();
    // Only growth is checked, so a block can shrink even when usage is above the limit.
    if (size > old_size)
        zend_mm_check_limit(heap, size - old_size, size);
    moved = (zend_mm_block *) realloc(block, ZEND_MM_HEADER_SIZE + size);
    if (UNEXPECTED(!moved)) {
        // allow_failure covers a failing realloc alone; the old block then stays valid, linked and
        // counted. Exceeding the memory limit is fatal either way.
        if (allow_failure)
            return NULL;
        zend_out_of_memory();
    }
    // realloc may have moved the header, which leaves the neighbours, or the list head, pointing
    // at the old address. The links inside the header were copied along and show which pointers to
    // correct.
    if (moved->prev)
        moved->prev->next = moved;
    else
        heap->head = moved;
    if (moved->next)
        moved->next->prev = moved;
    moved->size = size;
    moved->filename = __zend_filename;
    moved->lineno = __zend_lineno;
    zend_mm_account(heap, old_size, size);
    return moved + 1;
}

ZEND_API void *_safe_erealloc(void *ptr, size_t nmemb, size_t size,
                              size_t offset ZEND_ALLOC_FILE_LINE_DC)
{
    return _erealloc(ptr, zend_safe_address(nmemb, size, offset), 0, __zend_filename,
                     __zend_lineno);
}

ZEND_API char *_estrdup(const char *s ZEND_ALLOC_FILE_LINE_DC)
{
    return _estrndup(s, strlen(s), __zend_filename, __zend_lineno);
}

ZEND_API char *_estrndup(const char *s, uint length ZEND_ALLOC_FILE_LINE_DC)
{
    // Asks for length * 1 + 1 bytes, the extra one for the terminator, with the sum checked for
    // overflow.
    char *p = (char *) _safe_emalloc(length, 1, 1, __zend_filename, __zend_lineno);

    memcpy(p, s, length);
    p[length] = '\0';
    return p;
}

// The persistent twin of _estrndup: the copy comes from malloc and is released with free, not
// efree.
ZEND_API char *zend_strndup(const char *s, uint length)
{
    char *p = (char *) _safe_malloc(length, 1, 1);

    memcpy(p, s, length);
    p[length] = '\0';
    return p;
}

ZEND_API void *__zend_malloc(size_t len)
{
    void *p = malloc(len);

    if (UNEXPECTED(!p))
        zend_out_of_memory();
    return p;
}

ZEND_API void *__zend_calloc(size_t nmemb, size_t len)
{
    void *p = _safe_malloc(nmemb, len, 0);

    memset(p, 0, nmemb * len);
    return p;
}

ZEND_API void *__zend_realloc(void *p, size_t len)
{
    p = realloc(p, len);
    if (UNEXPECTED(!p))
        zend_out_of_memory();
    return p;
}

ZEND_API void start_memory_manager(void ***tsrm_ls)
{
    zend_mm_heap *heap = &mm_heap;

    // Blocks that already exist are kept and counted, so the peaks restart from present usage
    // rather than from 0.
    heap->peak = heap->size;
    heap->real_peak = heap->real_size;
    heap->limit = ZEND_MM_NO_LIMIT;
    heap->overflow = 0;
}

static void zend_mm_report_leaks(const zend_mm_heap *heap)
{
    const zend_mm_block *block;
    uint count = 0;

    for (block = heap->head; block; block = block->next, count++) {
        fprintf(stderr, "%s(%u) :  Freed 0x%08lx (%lu bytes)\n", block->filename, block->lineno,
                (unsigned long) (block + 1), (unsigned long) block->size);
    }
    if (count)
        fprintf(stderr, "=== Total %u memory leaks detected ===\n", count);
}

ZEND_API void shutdown_memory_manager(int silent, int full_shutdown, void ***tsrm_ls)
{
    zend_mm_heap *heap = &mm_heap;
    zend_mm_block *block, *next;

    if (!silent && zend_report_memleaks)
        zend_mm_report_leaks(heap);
    for (block = heap->head; block; block = next) {
        // Read before the free, since the link lives inside the block being released.
        next = block->next;
        free(block);
    }
    heap->head = NULL;
    heap->size = heap->peak = 0;
    heap->real_size = heap->real_peak = 0;
    heap->overflow = 0;
    // Otherwise the limit survives this call and is lifted by the next start_memory_manager.
    if (full_shutdown)
        heap->limit = ZEND_MM_NO_LIMIT;
}

ZEND_API size_t zend_memory_usage(int real_usage, void ***tsrm_ls)
{
    return real_usage ? mm_heap.real_size : mm_heap.size;
}

ZEND_API size_t zend_memory_peak_usage(int real_usage, void ***tsrm_ls)
{
    return real_usage ? mm_heap.real_peak : mm_heap.peak;
}

ZEND_API int zend_set_memory_limit(size_t memory_limit, void ***tsrm_ls)
{
    // A limit below present usage is accepted; it takes effect at the next allocation that grows
    // the heap.
    mm_heap.limit = memory_limit;
    return SUCCESS;
}
