/*
** zend_hash.cpp: the ordered hash table.
**
** Buckets hang in two lists at once: the collision chain of their slot
** (pNext/pLast, newest first) and the table's insertion-ordered list
** (pListNext/pListLast) that every walk follows. A string key is copied
** behind its bucket in the same allocation, unless it is interned, in which
** case the bucket points at it. The slot array is allocated on the first
** insert: until then nTableMask is 0 and arBuckets points at one shared
** empty slot, so an untouched table costs nothing and every lookup still
** finds an empty chain.
*/
#include <limits.h>

#include "zend.h"
#include "zend_string.h"

// Implements a hash table that keeps insertion order and accepts string and integer keys. Each
// insert passes through one of two add-or-update routines, which look for the key, then replace
// the value or build a bucket, link it into its chain and the ordered list, and let the table
// grow. Removals of single elements meet in zend_hash_apply_deleter, while destroy and clean free
// the whole list directly. Walks, copies, merges, sorting and comparison follow the ordered list,
// and the symtable functions at the end turn decimal string keys into integer keys first. A table
// must be initialised before any other call, and the shared slot below is only read.
static Bucket *const uninitialized_bucket = NULL;

// Counts nested walks of one table. The count is tested before it is raised, so three levels may
// be open at once and the fourth ends in a fatal error. A table with bApplyProtection off is not
// counted at all.
#define HASH_PROTECT_RECURSION(ht)                                                 \
    do {                                                                           \
        if ((ht)->bApplyProtection && (ht)->nApplyCount++ >= 3)                     \
            zend_error_noreturn(E_ERROR, "Nesting level too deep - recursive dependency?"); \
    } while (0)

// Must run on each way out of a protected walk, otherwise the count stays raised and later walks
// that are not nested reach the limit.
#define HASH_UNPROTECT_RECURSION(ht)                                               \
    do {                                                                           \
        if ((ht)->bApplyProtection)                                                \
            (ht)->nApplyCount--;                                                   \
    } while (0)

ZEND_API ulong zend_hash_func(const char *arKey, uint nKeyLength)
{
    return zend_inline_hash_func(arKey, nKeyLength);
}

// Has to run before an insert picks a slot. The table size is at least 8, so an allocated table
// has a mask of 7 or more, and a mask of 0 reliably means that no slot array exists yet.
static void zend_hash_check_init(HashTable *ht)
{
    if (UNEXPECTED(ht->nTableMask == 0)) {
        // Zeroed memory makes each slot an empty chain.
        ht->arBuckets = (Bucket **) pecalloc(ht->nTableSize, sizeof(Bucket *), ht->persistent);
        ht->nTableMask = ht->nTableSize - 1;
    }
}

// The slot is the low bits of the hash: with 8 slots the mask is 7, so hash 13 goes to slot 5.
// Needs a real slot array, as it writes to the slot.
static void zend_hash_link_chain(HashTable *ht, Bucket *p)
{
    Bucket **slot = &ht->arBuckets[p->h & ht->nTableMask];

    p->pNext = *slot;
    p->pLast = NULL;
    if (p->pNext)
        p->pNext->pLast = p;
    *slot = p;
}

// Finds the slot again from p->h and the current mask when p heads its chain, so it must run
// before either of them changes. zend_hash_rekey_bucket depends on this order.
static void zend_hash_unlink_chain(HashTable *ht, Bucket *p)
{
    if (p->pLast)
        p->pLast->pNext = p->pNext;
    else
        ht->arBuckets[p->h & ht->nTableMask] = p->pNext;
    if (p->pNext)
        p->pNext->pLast = p->pLast;
}

/* Appends p to the ordered list; a table whose internal pointer has run off
** the end finds it on the new element. */
static void zend_hash_link_list(HashTable *ht, Bucket *p)
{
    p->pListLast = ht->pListTail;
    p->pListNext = NULL;
    if (p->pListLast)
        p->pListLast->pListNext = p;
    else
        ht->pListHead = p;
    ht->pListTail = p;
    if (!ht->pInternalPointer)
        ht->pInternalPointer = p;
}

// Reads the neighbours from p but leaves p's own links as they are. An internal pointer that stood
// on p moves to the following element, or to NULL if p was the last.
static void zend_hash_unlink_list(HashTable *ht, Bucket *p)
{
    if (p->pListLast)
        p->pListLast->pListNext = p->pListNext;
    else
        ht->pListHead = p->pListNext;
    if (p->pListNext)
        p->pListNext->pListLast = p->pListLast;
    else
        ht->pListTail = p->pListLast;
    if (ht->pInternalPointer == p)
        ht->pInternalPointer = p->pListNext;
}

// Stores the value by copy. A value the size of a pointer goes into the bucket itself and pData
// points at pDataPtr, which saves an allocation. Other sizes get their own block. The test pData
// != &pDataPtr is how the rest of the code tells whether there is a block to free.
static void zend_hash_init_data(const HashTable *ht, Bucket *p, const void *pData, uint nDataSize)
{
    if (nDataSize == sizeof(void *)) {
        memcpy(&p->pDataPtr, pData, sizeof(void *));
        p->pData = &p->pDataPtr;
    } else {
        p->pData = pemalloc(nDataSize, ht->persistent);
        p->pDataPtr = NULL;
        if (nDataSize)
            memcpy(p->pData, pData, nDataSize);
    }
}

// Releases the old storage but does not run the destructor, which callers must have done already.
// The new value may differ in size from the old one, so the choice between inline and separate
// storage is made afresh.
static void zend_hash_update_data(const HashTable *ht, Bucket *p, const void *pData, uint nDataSize)
{
    if (p->pData != &p->pDataPtr)
        pefree(p->pData, ht->persistent);
    zend_hash_init_data(ht, p, pData, nDataSize);
}

/* Runs the destructor and frees an element that is already unlinked. */
static void zend_hash_free_bucket(const HashTable *ht, Bucket *p)
{
    if (ht->pDestructor)
        ht->pDestructor(p->pData);
    // A copied string key goes away with the bucket allocation, and an interned key is left alone
    // because the bucket only points at it.
    if (p->pData != &p->pDataPtr)
        pefree(p->pData, ht->persistent);
    pefree(p, ht->persistent);
}

/* Unlinks p completely before its destructor runs, so that the destructor
** sees a consistent table; returns the element that followed it. */
static Bucket *zend_hash_apply_deleter(HashTable *ht, Bucket *p)
{
    Bucket *next = p->pListNext;

    zend_hash_unlink_chain(ht, p);
    zend_hash_unlink_list(ht, p);
    ht->nNumOfElements--;
    zend_hash_free_bucket(ht, p);
    return next;
}

// Doubles the slot array. The mask gains one bit, so elements can change slots: hash 9 sits in
// slot 1 of 8 but in slot 9 of 16. That is why the chains are rebuilt each time.
static void zend_hash_do_resize(HashTable *ht)
{
    // At 0x80000000 slots doubling wraps to 0 in 32 bits. The table then keeps its size and
    // further elements only make the chains longer.
    if ((ht->nTableSize << 1) == 0)
        return;
    ht->arBuckets = (Bucket **) perealloc(ht->arBuckets, (ht->nTableSize << 1) * sizeof(Bucket *),
                                          ht->persistent);
    ht->nTableSize <<= 1;
    ht->nTableMask = ht->nTableSize - 1;
    // The added half of the array holds no defined values until the rehash clears it. The rehash
    // skips empty tables, which does not matter here because the caller has already counted the
    // new element.
    zend_hash_rehash(ht);
}

// Call once the new bucket is in both lists, since a resize rebuilds the chains from the ordered
// list and would lose a bucket missing from it. A table of 8 slots grows when the ninth element
// arrives.
static void zend_hash_inserted(HashTable *ht)
{
    ht->nNumOfElements++;
    if (ht->nNumOfElements > ht->nTableSize)
        zend_hash_do_resize(ht);
}

// Keeps nNextFreeElement above the integer keys inserted so far. The comparison is signed, so key
// -5 leaves a value of 0 unchanged, while key 7 raises it to 8. At LONG_MAX it stays put instead
// of wrapping to a negative key.
static void zend_hash_advance_next_free(HashTable *ht, ulong h)
{
    if ((long) h >= (long) ht->nNextFreeElement)
        ht->nNextFreeElement = (long) h < LONG_MAX ? h + 1 : LONG_MAX;
}

// An equal pointer settles the match at once, which makes interned keys cheap. Otherwise hash and
// length are compared first, so that memcmp runs only on likely matches and never past the end of
// a shorter key.
static inline zend_bool zend_hash_key_matches(const Bucket *p, const char *arKey, uint nKeyLength,
                                              ulong h)
{
    return p->arKey == arKey ||
           (p->h == h && p->nKeyLength == nKeyLength && !memcmp(p->arKey, arKey, nKeyLength));
}

// The hash passed in must be the one the key was stored with, as it picks the chain and is
// compared as well. On a table without slots the mask 0 leads to the shared empty slot.
static Bucket *zend_hash_find_bucket(const HashTable *ht, const char *arKey, uint nKeyLength,
                                     ulong h)
{
    Bucket *p;

    for (p = ht->arBuckets[h & ht->nTableMask]; p; p = p->pNext) {
        if (zend_hash_key_matches(p, arKey, nKeyLength, h))
            return p;
    }
    return NULL;
}

static Bucket *zend_hash_index_find_bucket(const HashTable *ht, ulong h)
{
    Bucket *p;

    for (p = ht->arBuckets[h & ht->nTableMask]; p; p = p->pNext) {
        // Length 0 marks an integer key. Without this test a string whose hash happens to equal h
        // would be taken for integer key h.
        if (p->nKeyLength == 0 && p->h == h)
            return p;
    }
    return NULL;
}

/* A new bucket for a string key: the key is copied behind the bucket
** unless it is interned. */
static Bucket *zend_hash_new_string_bucket(const HashTable *ht, const char *arKey,
                                           uint nKeyLength, ulong h)
{
    Bucket *p;

    if (IS_INTERNED(arKey)) {
        p = (Bucket *) pemalloc(sizeof(Bucket), ht->persistent);
        p->arKey = arKey;
    } else {
        // One block holds bucket and key, so p + 1 is the first byte of the key.
        // zend_hash_rekey_bucket recognises a copied key by that address.
        p = (Bucket *) pemalloc(sizeof(Bucket) + nKeyLength, ht->persistent);
        memcpy(p + 1, arKey, nKeyLength);
        p->arKey = (const char *) (p + 1);
    }
    p->nKeyLength = nKeyLength;
    p->h = h;
    return p;
}

// Rounds the size up to a power of two, at least 8, because the mask only works for such sizes: 9
// gives 16 and 100 gives 128. No slot memory is taken here. pHashFunction is not used, since keys
// are hashed by zend_inline_hash_func.
ZEND_API int _zend_hash_init(HashTable *ht, uint nSize, hash_func_t pHashFunction,
                             dtor_func_t pDestructor, zend_bool persistent)
{
    uint i = 3;

    // 0x80000000 is the largest power of two in 32 bits. For a larger request the loop below would
    // never reach the size and would shift too far.
    if (nSize >= 0x80000000) {
        ht->nTableSize = 0x80000000;
    } else {
        while ((1U << i) < nSize)
            i++;
        ht->nTableSize = 1U << i;
    }
    ht->nTableMask = 0;
    ht->arBuckets = (Bucket **) &uninitialized_bucket;
    ht->pDestructor = pDestructor;
    ht->pListHead = NULL;
    ht->pListTail = NULL;
    ht->pInternalPointer = NULL;
    ht->nNumOfElements = 0;
    ht->nNextFreeElement = 0;
    ht->persistent = persistent;
    ht->nApplyCount = 0;
    ht->bApplyProtection = 1;
    return SUCCESS;
}

ZEND_API int _zend_hash_init_ex(HashTable *ht, uint nSize, hash_func_t pHashFunction,
                                dtor_func_t pDestructor, zend_bool persistent,
                                zend_bool bApplyProtection)
{
    int retval = _zend_hash_init(ht, nSize, pHashFunction, pDestructor, persistent);

    // Set after the plain initialisation, which turns the protection on.
    ht->bApplyProtection = bApplyProtection;
    return retval;
}

// Frees the elements in order without unlinking them, so during the walk the lists still lead to
// buckets already freed and destructors must not use the table. The table has to be initialised
// again before reuse. The graceful variants serve destructors that need a consistent table.
ZEND_API void zend_hash_destroy(HashTable *ht)
{
    Bucket *p = ht->pListHead, *q;

    while (p) {
        q = p;
        // The link is read before the bucket that holds it is freed.
        p = p->pListNext;
        zend_hash_free_bucket(ht, q);
    }
    if (ht->nTableMask)
        pefree(ht->arBuckets, ht->persistent);
}

// Empties the table for reuse and keeps the slot array at its present size. The old list is held
// in p while the table is reset, so destructors already see an empty table, and numbering starts
// from 0 again.
ZEND_API void zend_hash_clean(HashTable *ht)
{
    Bucket *p = ht->pListHead, *q;

    if (ht->nTableMask)
        memset(ht->arBuckets, 0, ht->nTableSize * sizeof(Bucket *));
    ht->pListHead = NULL;
    ht->pListTail = NULL;
    ht->nNumOfElements = 0;
    ht->nNextFreeElement = 0;
    ht->pInternalPointer = NULL;
    while (p) {
        q = p;
        p = p->pListNext;
        zend_hash_free_bucket(ht, q);
    }
}

// Removes the head until none is left, so each destructor sees a table without its own element.
// Elements that a destructor adds are removed too.
ZEND_API void zend_hash_graceful_destroy(HashTable *ht)
{
    while (ht->pListHead)
        zend_hash_apply_deleter(ht, ht->pListHead);
    if (ht->nTableMask)
        pefree(ht->arBuckets, ht->persistent);
}

// Destroys the newest elements first, for values that must go before the older ones they depend
// on.
ZEND_API void zend_hash_graceful_reverse_destroy(HashTable *ht)
{
    while (ht->pListTail)
        zend_hash_apply_deleter(ht, ht->pListTail);
    if (ht->nTableMask)
        pefree(ht->arBuckets, ht->persistent);
}

// Adds or updates with a hash the caller has computed. It must equal zend_inline_hash_func of the
// same key and length, or later lookups miss the element. Lengths count the terminating NUL, so
// length 0 is free to mean integer key h. pDest, if given, receives the address of the stored
// value, not of the caller's copy.
ZEND_API int _zend_hash_quick_add_or_update(HashTable *ht, const char *arKey, uint nKeyLength,
                                            ulong h, void *pData, uint nDataSize, void **pDest,
                                            int flag)
{
    Bucket *p;

    if (nKeyLength == 0)
        return _zend_hash_index_update_or_next_insert(ht, h, pData, nDataSize, pDest, flag);
    zend_hash_check_init(ht);
    p = zend_hash_find_bucket(ht, arKey, nKeyLength, h);
    if (p) {
        // HASH_ADD refuses an existing key and leaves its value untouched.
        if (flag & HASH_ADD)
            return FAILURE;
        // The old value is destroyed while its bucket stays linked. An update therefore keeps the
        // element's place in the order and does not change the count.
        if (ht->pDestructor)
            ht->pDestructor(p->pData);
        zend_hash_update_data(ht, p, pData, nDataSize);
        if (pDest)
            *pDest = p->pData;
        return SUCCESS;
    }
    p = zend_hash_new_string_bucket(ht, arKey, nKeyLength, h);
    zend_hash_init_data(ht, p, pData, nDataSize);
    if (pDest)
        *pDest = p->pData;
    zend_hash_link_chain(ht, p);
    zend_hash_link_list(ht, p);
    zend_hash_inserted(ht);
    return SUCCESS;
}

ZEND_API int _zend_hash_add_or_update(HashTable *ht, const char *arKey, uint nKeyLength,
                                      void *pData, uint nDataSize, void **pDest, int flag)
{
    // Length 0 would be read as an integer key further down, so it is refused here.
    if (nKeyLength == 0)
        return FAILURE;
    return _zend_hash_quick_add_or_update(ht, arKey, nKeyLength,
                                          zend_inline_hash_func(arKey, nKeyLength), pData,
                                          nDataSize, pDest, flag);
}

// Integer keys serve as their own hash. With HASH_NEXT_INSERT the h passed in is ignored and
// nNextFreeElement becomes the key. This is also where the string version sends keys of length 0.
ZEND_API int _zend_hash_index_update_or_next_insert(HashTable *ht, ulong h, void *pData,
                                                    uint nDataSize, void **pDest, int flag)
{
    Bucket *p;

    zend_hash_check_init(ht);
    if (flag & HASH_NEXT_INSERT)
        h = ht->nNextFreeElement;
    p = zend_hash_index_find_bucket(ht, h);
    if (p) {
        // An append meets an existing key once LONG_MAX is in use, because nNextFreeElement stays
        // there. The append then fails instead of overwriting that element.
        if (flag & (HASH_NEXT_INSERT | HASH_ADD))
            return FAILURE;
        if (ht->pDestructor)
            ht->pDestructor(p->pData);
        zend_hash_update_data(ht, p, pData, nDataSize);
        zend_hash_advance_next_free(ht, h);
        if (pDest)
            *pDest = p->pData;
        return SUCCESS;
    }
    p = (Bucket *) pemalloc(sizeof(Bucket), ht->persistent);
    p->arKey = NULL;
    p->nKeyLength = 0;
    p->h = h;
    zend_hash_init_data(ht, p, pData, nDataSize);
    if (pDest)
        *pDest = p->pData;
    zend_hash_link_chain(ht, p);
    zend_hash_link_list(ht, p);
    zend_hash_advance_next_free(ht, h);
    zend_hash_inserted(ht);
    return SUCCESS;
}

ZEND_API int zend_hash_add_empty_element(HashTable *ht, const char *arKey, uint nKeyLength)
{
    // The value is a dummy non-NULL pointer, for tables used as sets where only the key counts.
    // Being pointer-sized, it needs no block of its own.
    void *dummy = (void *) 1;

    return zend_hash_add(ht, arKey, nKeyLength, &dummy, sizeof(void *), NULL);
}

// Rebuilds the chains from the ordered list alone, so stale chain links in the buckets do no harm.
// Walking from oldest to newest and linking at the front puts the newest first again.
ZEND_API int zend_hash_rehash(HashTable *ht)
{
    Bucket *p;

    // An empty table may still point at the shared slot, which must not be written to.
    if (ht->nNumOfElements == 0)
        return SUCCESS;
    memset(ht->arBuckets, 0, ht->nTableSize * sizeof(Bucket *));
    for (p = ht->pListHead; p; p = p->pListNext)
        zend_hash_link_chain(ht, p);
    return SUCCESS;
}

// With HASH_DEL_KEY the hash is computed here. With other flags the caller's h is used, either as
// the key's hash or, at length 0, as the integer key itself.
ZEND_API int zend_hash_del_key_or_index(HashTable *ht, const char *arKey, uint nKeyLength,
                                        ulong h, int flag)
{
    Bucket *p;

    if (flag == HASH_DEL_KEY)
        h = zend_inline_hash_func(arKey, nKeyLength);
    if (nKeyLength == 0)
        p = zend_hash_index_find_bucket(ht, h);
    else
        p = zend_hash_find_bucket(ht, arKey, nKeyLength, h);
    if (!p)
        return FAILURE;
    zend_hash_apply_deleter(ht, p);
    return SUCCESS;
}

ZEND_API int zend_hash_find(const HashTable *ht, const char *arKey, uint nKeyLength, void **pData)
{
    return zend_hash_quick_find(ht, arKey, nKeyLength, zend_inline_hash_func(arKey, nKeyLength),
                                pData);
}

// On success pData receives a pointer to the stored value, not a copy, and on failure it is left
// unchanged. The pointer holds until the element is updated or removed.
ZEND_API int zend_hash_quick_find(const HashTable *ht, const char *arKey, uint nKeyLength, ulong h,
                                  void **pData)
{
    Bucket *p;

    if (nKeyLength == 0)
        return zend_hash_index_find(ht, h, pData);
    p = zend_hash_find_bucket(ht, arKey, nKeyLength, h);
    if (!p)
        return FAILURE;
    *pData = p->pData;
    return SUCCESS;
}

ZEND_API int zend_hash_index_find(const HashTable *ht, ulong h, void **pData)
{
    Bucket *p = zend_hash_index_find_bucket(ht, h);

    if (!p)
        return FAILURE;
    *pData = p->pData;
    return SUCCESS;
}

ZEND_API int zend_hash_exists(const HashTable *ht, const char *arKey, uint nKeyLength)
{
    return zend_hash_quick_exists(ht, arKey, nKeyLength, zend_inline_hash_func(arKey, nKeyLength));
}

ZEND_API int zend_hash_quick_exists(const HashTable *ht, const char *arKey, uint nKeyLength,
                                    ulong h)
{
    if (nKeyLength == 0)
        return zend_hash_index_exists(ht, h);
    return zend_hash_find_bucket(ht, arKey, nKeyLength, h) != NULL;
}

ZEND_API int zend_hash_index_exists(const HashTable *ht, ulong h)
{
    return zend_hash_index_find_bucket(ht, h) != NULL;
}

ZEND_API ulong zend_hash_next_free_element(const HashTable *ht)
{
    return ht->nNextFreeElement;
}

// Calls apply_func on each element in order. Its result is a set of bits, so an element can be
// removed and the walk stopped in one go. The next element is read after the callback, which means
// elements appended by it are visited as well.
ZEND_API void zend_hash_apply(HashTable *ht, apply_func_t apply_func, void ***tsrm_ls)
{
    Bucket *p;
    int result;

    HASH_PROTECT_RECURSION(ht);
    p = ht->pListHead;
    while (p) {
        result = apply_func(p->pData, tsrm_ls);
        p = (result & ZEND_HASH_APPLY_REMOVE) ? zend_hash_apply_deleter(ht, p) : p->pListNext;
        if (result & ZEND_HASH_APPLY_STOP)
            break;
    }
    HASH_UNPROTECT_RECURSION(ht);
}

ZEND_API void zend_hash_apply_with_argument(HashTable *ht, apply_func_arg_t apply_func, void *arg,
                                            void ***tsrm_ls)
{
    Bucket *p;
    int result;

    HASH_PROTECT_RECURSION(ht);
    p = ht->pListHead;
    while (p) {
        result = apply_func(p->pData, arg, tsrm_ls);
        p = (result & ZEND_HASH_APPLY_REMOVE) ? zend_hash_apply_deleter(ht, p) : p->pListNext;
        if (result & ZEND_HASH_APPLY_STOP)
            break;
    }
    HASH_UNPROTECT_RECURSION(ht);
}

ZEND_API void zend_hash_apply_with_arguments(HashTable *ht, void ***tsrm_ls,
                                             apply_func_args_t apply_func, int num_args, ...)
{
    Bucket *p;
    va_list args;
    zend_hash_key hash_key;
    int result;

    HASH_PROTECT_RECURSION(ht);
    p = ht->pListHead;
    while (p) {
        // The callback consumes the argument list, so it is started anew for each element.
        va_start(args, num_args);
        hash_key.arKey = p->arKey;
        hash_key.nKeyLength = p->nKeyLength;
        hash_key.h = p->h;
        result = apply_func(p->pData, tsrm_ls, num_args, args, &hash_key);
        va_end(args);
        p = (result & ZEND_HASH_APPLY_REMOVE) ? zend_hash_apply_deleter(ht, p) : p->pListNext;
        if (result & ZEND_HASH_APPLY_STOP)
            break;
    }
    HASH_UNPROTECT_RECURSION(ht);
}

ZEND_API void zend_hash_reverse_apply(HashTable *ht, apply_func_t apply_func, void ***tsrm_ls)
{
    Bucket *p, *q;
    int result;

    HASH_PROTECT_RECURSION(ht);
    p = ht->pListTail;
    while (p) {
        result = apply_func(p->pData, tsrm_ls);
        q = p;
        // Steps back before any removal, as zend_hash_apply_deleter returns the following element,
        // which is the wrong direction here.
        p = p->pListLast;
        if (result & ZEND_HASH_APPLY_REMOVE)
            zend_hash_apply_deleter(ht, q);
        if (result & ZEND_HASH_APPLY_STOP)
            break;
    }
    HASH_UNPROTECT_RECURSION(ht);
}

// Copies elements over those with equal keys in target and keeps the others. Values are copied as
// size bytes, and pCopyConstructor then adjusts the stored copy, for example to take a reference.
ZEND_API void zend_hash_copy(HashTable *target, HashTable *source,
                             copy_ctor_func_t pCopyConstructor, void *tmp, uint size)
{
    Bucket *p;
    void *new_entry;
    // Only a target without a current position takes over the source's. Setting the pointer to
    // NULL just before an insert makes zend_hash_link_list place it on that new element.
    zend_bool set_target_pointer = !target->pInternalPointer;

    for (p = source->pListHead; p; p = p->pListNext) {
        /* The copy's internal pointer lands on the copy of the source's. */
        if (set_target_pointer && source->pInternalPointer == p)
            target->pInternalPointer = NULL;
        zend_hash_quick_update(target, p->arKey, p->nKeyLength, p->h, p->pData, size, &new_entry);
        if (pCopyConstructor)
            pCopyConstructor(new_entry);
    }
    if (!target->pInternalPointer)
        target->pInternalPointer = target->pListHead;
}

// Without overwrite, existing keys in target win: the add fails and the constructor is skipped, as
// nothing was copied. The target's internal pointer goes back to the first element in any case.
ZEND_API void _zend_hash_merge(HashTable *target, HashTable *source,
                               copy_ctor_func_t pCopyConstructor, void *tmp, uint size,
                               int overwrite)
{
    Bucket *p;
    void *t;
    int mode = overwrite ? HASH_UPDATE : HASH_ADD;

    for (p = source->pListHead; p; p = p->pListNext) {
        if (_zend_hash_quick_add_or_update(target, p->arKey, p->nKeyLength, p->h, p->pData, size,
                                           &t, mode) == SUCCESS &&
            pCopyConstructor)
            pCopyConstructor(t);
    }
    target->pInternalPointer = target->pListHead;
}

ZEND_API void zend_hash_merge_ex(HashTable *target, HashTable *source,
                                 copy_ctor_func_t pCopyConstructor, uint size,
                                 merge_checker_func_t pMergeSource, void *pParam)
{
    Bucket *p;
    void *t;
    zend_hash_key hash_key;

    for (p = source->pListHead; p; p = p->pListNext) {
        hash_key.arKey = p->arKey;
        hash_key.nKeyLength = p->nKeyLength;
        hash_key.h = p->h;
        // The checker sees the target, the source value and its key before anything is copied, and
        // returning 0 leaves the element out.
        if (!pMergeSource(target, p->pData, &hash_key, pParam))
            continue;
        if (zend_hash_quick_update(target, p->arKey, p->nKeyLength, p->h, p->pData, size, &t) ==
                SUCCESS &&
            pCopyConstructor)
            pCopyConstructor(t);
    }
    target->pInternalPointer = target->pListHead;
}

// The hash is saved beside the bucket pointer so that zend_hash_set_pointer can pick the right
// chain without reading a bucket that may be gone by then.
ZEND_API int zend_hash_get_pointer(const HashTable *ht, HashPointer *ptr)
{
    ptr->pos = ht->pInternalPointer;
    ptr->h = ht->pInternalPointer ? ht->pInternalPointer->h : 0;
    return ht->pInternalPointer != NULL;
}

/* The saved bucket may have been deleted since: it is taken back only if
** it is still in the chain of its hash. */
ZEND_API int zend_hash_set_pointer(HashTable *ht, const HashPointer *ptr)
{
    Bucket *p;

    if (!ptr->pos) {
        ht->pInternalPointer = NULL;
        return 1;
    }
    if (ht->pInternalPointer == ptr->pos)
        return 1;
    // ptr->pos is only compared here, never followed. The mask is the current one, so the search
    // also works after the table has grown.
    for (p = ht->arBuckets[ptr->h & ht->nTableMask]; p; p = p->pNext) {
        if (p == ptr->pos) {
            ht->pInternalPointer = p;
            return 1;
        }
    }
    return 0;
}

ZEND_API void zend_hash_internal_pointer_reset_ex(HashTable *ht, HashPosition *pos)
{
    *(pos ? pos : &ht->pInternalPointer) = ht->pListHead;
}

ZEND_API void zend_hash_internal_pointer_end_ex(HashTable *ht, HashPosition *pos)
{
    *(pos ? pos : &ht->pInternalPointer) = ht->pListTail;
}

// Moves the caller's position, or the table's own when pos is NULL. Stepping off the last element
// still counts as success and leaves NULL, and only the next call fails.
ZEND_API int zend_hash_move_forward_ex(HashTable *ht, HashPosition *pos)
{
    HashPosition *current = pos ? pos : &ht->pInternalPointer;

    if (!*current)
        return FAILURE;
    *current = (*current)->pListNext;
    return SUCCESS;
}

ZEND_API int zend_hash_move_backwards_ex(HashTable *ht, HashPosition *pos)
{
    HashPosition *current = pos ? pos : &ht->pInternalPointer;

    if (!*current)
        return FAILURE;
    *current = (*current)->pListLast;
    return SUCCESS;
}

// Which output is filled depends on the returned type: num_index for an integer key, str_index and
// str_length for a string. Without duplicate the string belongs to the table and must be neither
// changed nor freed.
ZEND_API int zend_hash_get_current_key_ex(const HashTable *ht, char **str_index, uint *str_length,
                                          ulong *num_index, zend_bool duplicate,
                                          HashPosition *pos)
{
    const Bucket *p = pos ? *pos : ht->pInternalPointer;

    if (!p)
        return HASH_KEY_NON_EXISTANT;
    if (p->nKeyLength == 0) {
        *num_index = p->h;
        return HASH_KEY_IS_LONG;
    }
    *str_index = duplicate ? estrndup(p->arKey, p->nKeyLength - 1) : (char *) p->arKey;
    if (str_length)
        *str_length = p->nKeyLength;
    return HASH_KEY_IS_STRING;
}

ZEND_API int zend_hash_get_current_key_type_ex(HashTable *ht, HashPosition *pos)
{
    const Bucket *p = pos ? *pos : ht->pInternalPointer;

    if (!p)
        return HASH_KEY_NON_EXISTANT;
    return p->nKeyLength ? HASH_KEY_IS_STRING : HASH_KEY_IS_LONG;
}

ZEND_API int zend_hash_get_current_data_ex(HashTable *ht, void **pData, HashPosition *pos)
{
    const Bucket *p = pos ? *pos : ht->pInternalPointer;

    if (!p)
        return FAILURE;
    *pData = p->pData;
    return SUCCESS;
}

/* Whether bucket q stands before bucket p in the table's order. */
static zend_bool zend_hash_is_before(const Bucket *q, const Bucket *p)
{
    for (p = p->pListLast; p; p = p->pListLast) {
        if (p == q)
            return 1;
    }
    return 0;
}

/* Gives p a new key: reuses the bucket when the key needs no more room than
** it has, otherwise moves the element into a new bucket in the same places
** of both lists. Returns the bucket that now holds the element. */
static Bucket *zend_hash_rekey_bucket(HashTable *ht, Bucket *p, const char *arKey, uint nKeyLength,
                                      ulong h)
{
    Bucket *q;
    // Tells whether this bucket has key space of its own behind it. The length test comes first
    // because an integer key has none.
    zend_bool key_behind = p->nKeyLength && p->arKey == (const char *) (p + 1);

    // Must come before p->h changes, since the old hash leads to the slot.
    zend_hash_unlink_chain(ht, p);
    // A copied key is overwritten in place only at exactly the same length, so a 4-byte key can
    // replace a 4-byte key. A shorter or longer one gets a new bucket unless it is interned.
    if (nKeyLength == 0 || IS_INTERNED(arKey) || (key_behind && p->nKeyLength == nKeyLength)) {
        q = p;
        if (nKeyLength == 0)
            q->arKey = NULL;
        else if (IS_INTERNED(arKey))
            q->arKey = arKey;
        else
            memcpy((char *) q->arKey, arKey, nKeyLength);
        q->nKeyLength = nKeyLength;
        q->h = h;
    } else {
        q = zend_hash_new_string_bucket(ht, arKey, nKeyLength, h);
        q->pDataPtr = p->pDataPtr;
        // An inline value moves with the bucket, so pData must point into the new one. Copying the
        // old address would leave it pointing into p, which is freed below. A separate block
        // simply changes hands.
        q->pData = p->pData == &p->pDataPtr ? &q->pDataPtr : p->pData;
        q->pListNext = p->pListNext;
        q->pListLast = p->pListLast;
        if (q->pListNext)
            q->pListNext->pListLast = q;
        else
            ht->pListTail = q;
        if (q->pListLast)
            q->pListLast->pListNext = q;
        else
            ht->pListHead = q;
        if (ht->pInternalPointer == p)
            ht->pInternalPointer = q;
        pefree(p, ht->persistent);
    }
    zend_hash_link_chain(ht, q);
    return q;
}

// Changes the key of the current element and keeps its value and place. A key it already has is a
// success without any change. FAILURE can also mean that the element was removed because of a
// clash.
ZEND_API int zend_hash_update_current_key_ex(HashTable *ht, int key_type, const char *str_index,
                                             uint str_length, ulong num_index, int mode,
                                             HashPosition *pos)
{
    Bucket *p = pos ? *pos : ht->pInternalPointer;
    Bucket *q;
    ulong h;

    if (!p)
        return FAILURE;
    if (key_type == HASH_KEY_IS_LONG) {
        str_index = NULL;
        str_length = 0;
        h = num_index;
        if (p->nKeyLength == 0 && p->h == h)
            return SUCCESS;
        q = zend_hash_index_find_bucket(ht, h);
    } else if (key_type == HASH_KEY_IS_STRING) {
        if (str_length == 0)
            return FAILURE;
        h = zend_inline_hash_func(str_index, str_length);
        if (zend_hash_key_matches(p, str_index, str_length, h))
            return SUCCESS;
        q = zend_hash_find_bucket(ht, str_index, str_length, h);
    } else {
        return FAILURE;
    }

    /* Another element holds the key already: depending on the mode, either
    ** the current element gives way or the other one does. */
    if (q) {
        if (mode != HASH_UPDATE_KEY_ANYWAY) {
            // The names describe the current element's place relative to the other holder: if that
            // one comes earlier, the current element stands after it. When mode contains the
            // matching bit, the current element is dropped, otherwise the other one is.
            int found = zend_hash_is_before(q, p) ? HASH_UPDATE_KEY_IF_AFTER
                                                  : HASH_UPDATE_KEY_IF_BEFORE;
            if (mode & found) {
                zend_hash_apply_deleter(ht, p);
                return FAILURE;
            }
        }
        zend_hash_apply_deleter(ht, q);
    }
    q = zend_hash_rekey_bucket(ht, p, str_index, str_length, h);
    // The element may now live in a new bucket, and the caller's position must follow it. The
    // table's internal pointer was already moved during the rekeying.
    if (pos)
        *pos = q;
    return SUCCESS;
}

// Sorts an array of bucket pointers and relinks the ordered list from it, so no bucket moves. The
// compare function gets pointers to Bucket pointers. Chains depend only on hashes and stay valid
// unless renumber changes the keys.
ZEND_API int zend_hash_sort(HashTable *ht, sort_func_t sort_func, compare_func_t compar,
                            int renumber, void ***tsrm_ls)
{
    Bucket **arTmp, *p;
    uint i, n = ht->nNumOfElements;

    // A single element needs no sorting but still has to get key 0 when renumbering.
    if (n <= 1 && !(renumber && n > 0))
        return SUCCESS;
    arTmp = (Bucket **) safe_pemalloc(n, sizeof(Bucket *), 0, ht->persistent);
    for (i = 0, p = ht->pListHead; p; p = p->pListNext)
        arTmp[i++] = p;
    sort_func((void *) arTmp, n, sizeof(Bucket *), compar, tsrm_ls);

    ht->pListHead = arTmp[0];
    ht->pListTail = arTmp[n - 1];
    ht->pInternalPointer = ht->pListHead;
    for (i = 0; i < n; i++) {
        arTmp[i]->pListLast = i > 0 ? arTmp[i - 1] : NULL;
        arTmp[i]->pListNext = i + 1 < n ? arTmp[i + 1] : NULL;
    }
    pefree(arTmp, ht->persistent);

    if (renumber) {
        // Keys become 0 to n - 1 in the new order and string keys are given up, so the chains must
        // be rebuilt. Three elements get 0, 1 and 2, and the next append uses 3.
        for (i = 0, p = ht->pListHead; p; p = p->pListNext, i++) {
            p->arKey = NULL;
            p->nKeyLength = 0;
            p->h = i;
        }
        ht->nNextFreeElement = i;
        zend_hash_rehash(ht);
    }
    return SUCCESS;
}

static int zend_hash_compare_keys(const Bucket *p1, const Bucket *p2)
{
    int result;

    if (p1->nKeyLength == 0 && p2->nKeyLength == 0)
        return (int) (p1->h - p2->h);
    // Lengths decide before contents, so a shorter string key comes before a longer one whatever
    // its letters, and an integer key, having length 0, comes before any string.
    result = (int) (p1->nKeyLength - p2->nKeyLength);
    if (result)
        return result;
    return memcmp(p1->arKey, p2->arKey, p1->nKeyLength);
}

/* The comparison proper, between the recursion guards of both tables. */
static int zend_hash_compare_elements(HashTable *ht1, HashTable *ht2, compare_func_t compar,
                                      zend_bool ordered, void ***tsrm_ls)
{
    Bucket *p1, *p2 = ht2->pListHead;
    void *pData2;
    int result = (int) (ht1->nNumOfElements - ht2->nNumOfElements);

    if (result)
        return result;
    for (p1 = ht1->pListHead; p1; p1 = p1->pListNext) {
        if (ordered) {
            if (!p2)
                return 1;
            result = zend_hash_compare_keys(p1, p2);
            if (result)
                return result;
            pData2 = p2->pData;
            p2 = p2->pListNext;
        } else if (zend_hash_quick_find(ht2, p1->arKey, p1->nKeyLength, p1->h, &pData2) ==
                   FAILURE) {
            return 1;
        }
        result = compar(p1->pData, pData2, tsrm_ls);
        if (result)
            return result;
    }
    return 0;
}

// Having one exit below the guards ensures that both counts are lowered again, whatever the
// comparison finds.
ZEND_API int zend_hash_compare(HashTable *ht1, HashTable *ht2, compare_func_t compar,
                               zend_bool ordered, void ***tsrm_ls)
{
    int result;

    HASH_PROTECT_RECURSION(ht1);
    HASH_PROTECT_RECURSION(ht2);
    result = zend_hash_compare_elements(ht1, ht2, compar, ordered, tsrm_ls);
    HASH_UNPROTECT_RECURSION(ht1);
    HASH_UNPROTECT_RECURSION(ht2);
    return result;
}

// A non-zero flag asks for the largest element, zero for the smallest. The compare function gets
// pointers to Bucket pointers, as in sorting. On a tie the earlier element stays.
ZEND_API int zend_hash_minmax(const HashTable *ht, compare_func_t compar, int flag, void **pData,
                              void ***tsrm_ls)
{
    Bucket *res, *p;

    if (ht->nNumOfElements == 0) {
        *pData = NULL;
        return FAILURE;
    }
    res = ht->pListHead;
    for (p = res->pListNext; p; p = p->pListNext) {
        int result = compar(&res, &p, tsrm_ls);
        if (flag ? result < 0 : result > 0)
            res = p;
    }
    *pData = res->pData;
    return SUCCESS;
}

// Accepts only strings that are the plain decimal form of an integer, so that converting back
// gives the same string: 0, 12 and -5 pass, while 012, -0 and 1a stay strings. length includes the
// NUL, so an empty string has length 1 and is refused. idx is written only on success.
ZEND_API int zend_handle_numeric_str(const char *key, uint length, ulong *idx)
{
    const char *tmp = key, *end;
    ulong value;

    if (length < 2)
        return 0;
    if (*tmp == '-')
        tmp++;
    if (*tmp < '0' || *tmp > '9')
        return 0;
    end = key + length - 1;
    /* Not NUL-terminated, a leading zero, or more digits than a long holds. */
    if (*end != '\0' || (*tmp == '0' && length > 2) || end - tmp > 10 ||
        (end - tmp == 10 && *tmp > '2'))
        return 0;
    value = (ulong) (*tmp - '0');
    while (++tmp != end && *tmp >= '0' && *tmp <= '9')
        value = value * 10 + (ulong) (*tmp - '0');
    // Stopping before the end means a character that is not a digit, which includes a NUL inside
    // the key.
    if (tmp != end)
        return 0;
    if (*key == '-') {
        // The negative range reaches one further than the positive. With a 32-bit long, 2147483648
        // less 1 equals LONG_MAX, so -2147483648 is accepted and -2147483649 is not.
        if (value - 1 > (ulong) LONG_MAX)
            return 0;
        value = 0 - value;
    } else if (value > (ulong) LONG_MAX) {
        return 0;
    }
    *idx = value;
    return 1;
}

// Makes the string 12 and the integer 12 the same element. The delete, find and exists versions
// below apply the same conversion, and an element stored through one of them is found only if the
// lookup converts its key likewise.
ZEND_API int zend_symtable_update(HashTable *ht, const char *arKey, uint nKeyLength, void *pData,
                                  uint nDataSize, void **pDest)
{
    ulong idx;

    if (zend_handle_numeric_str(arKey, nKeyLength, &idx))
        return zend_hash_index_update(ht, idx, pData, nDataSize, pDest);
    return zend_hash_update(ht, arKey, nKeyLength, pData, nDataSize, pDest);
}

ZEND_API int zend_symtable_del(HashTable *ht, const char *arKey, uint nKeyLength)
{
    ulong idx;

    if (zend_handle_numeric_str(arKey, nKeyLength, &idx))
        return zend_hash_index_del(ht, idx);
    return zend_hash_del(ht, arKey, nKeyLength);
}

ZEND_API int zend_symtable_find(HashTable *ht, const char *arKey, uint nKeyLength, void **pData)
{
    ulong idx;

    if (zend_handle_numeric_str(arKey, nKeyLength, &idx))
        return zend_hash_index_find(ht, idx, pData);
    return zend_hash_find(ht, arKey, nKeyLength, pData);
}

ZEND_API int zend_symtable_exists(HashTable *ht, const char *arKey, uint nKeyLength)
{
    ulong idx;

    if (zend_handle_numeric_str(arKey, nKeyLength, &idx))
        return zend_hash_index_exists(ht, idx);
    return zend_hash_exists(ht, arKey, nKeyLength);
}
