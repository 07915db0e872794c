/*
** zend_hash.h: the engine's ordered hash table.
**
** A table is a power-of-two array of bucket chains plus a doubly linked list
** of all buckets in insertion order, which is the order every walk sees.
** Keys are byte strings (whose length counts the terminating NUL, as the
** engine counts it) or integers (nKeyLength 0). Data of pointer size is kept
** in the bucket itself (pDataPtr, with pData pointing at it); larger data is
** copied into its own allocation. The 32-bit layouts are fixed: the cache
** stores tables byte for byte.
*/
#ifndef ZEND_HASH_H
#define ZEND_HASH_H

#include <stdarg.h>
#include "zend_types.h"

/* Kinds of key that a walk reports for its current bucket. The third one means the position has
   run past either end of the list, so a loop has to test for it before using the key. */
#define HASH_KEY_IS_STRING 1
#define HASH_KEY_IS_LONG 2
#define HASH_KEY_NON_EXISTANT 3

/* How an insert treats the key: UPDATE replaces the data of an existing key, ADD fails on one, and
   NEXT_INSERT takes the integer key from nNextFreeElement. */
#define HASH_UPDATE (1 << 0)
#define HASH_ADD (1 << 1)
#define HASH_NEXT_INSERT (1 << 2)

/* KEY hashes the string itself, KEY_QUICK relies on the hash passed in, and INDEX uses h as the
   integer key, with no string. */
#define HASH_DEL_KEY 0
#define HASH_DEL_INDEX 1
#define HASH_DEL_KEY_QUICK 2

/* What to do when the current bucket is given a key that another bucket already holds. IF_BEFORE
   (1) and IF_AFTER (2) act as bits, and ANYWAY (3) is both. */
#define HASH_UPDATE_KEY_IF_NONE 0
#define HASH_UPDATE_KEY_IF_BEFORE 1
#define HASH_UPDATE_KEY_IF_AFTER 2
#define HASH_UPDATE_KEY_ANYWAY 3

/* Results of an apply callback, read as bits: REMOVE | STOP (3) deletes the current element and
   also ends the walk. */
#define ZEND_HASH_APPLY_KEEP 0
#define ZEND_HASH_APPLY_REMOVE (1 << 0)
#define ZEND_HASH_APPLY_STOP (1 << 1)

typedef ulong (*hash_func_t)(const char *arKey, uint nKeyLength);
/* What the two pointers are depends on the caller: zend_hash_sort and zend_hash_minmax pass
   addresses of Bucket pointers, whereas zend_hash_compare passes the elements' pData. */
typedef int (*compare_func_t)(const void *, const void *, void ***tsrm_ls);
typedef void (*sort_func_t)(void *, size_t, size_t, int (*)(const void *, const void *, void ***),
                            void ***tsrm_ls);
/* Receives pData, the address of the stored data. In a table of zval pointers that is a zval **,
   and the callback releases the zval, not the slot, which belongs to the table. */
typedef void (*dtor_func_t)(void *pDest);
typedef void (*copy_ctor_func_t)(void *pElement);
typedef void (*copy_ctor_param_func_t)(void *pElement, void *pParam);

/* A bucket sits in two lists at once: the table-wide insertion order and the chain of its slot.
   Unlinking must repair both. Since string lengths count the NUL, the empty string has nKeyLength
   1 and cannot be confused with an integer key's 0. */
typedef struct bucket {
    /* Kept in full, not reduced to a slot number, so growing the table can place the bucket again
       without rehashing its key. */
    ulong h;                 /* hash of the string key, or the integer key */
    uint nKeyLength;         /* 0 for integer keys */
    /* For pointer-sized data this points into the bucket itself, so a bucket copied byte for byte
       must have pData pointed at its own pDataPtr. */
    void *pData;
    void *pDataPtr;
    struct bucket *pListNext;
    struct bucket *pListLast;
    struct bucket *pNext;
    struct bucket *pLast;
    const char *arKey;
} Bucket;

/* The slot of a key is h & nTableMask, where the mask is nTableSize - 1: with 8 slots and h 5381
   the slot is 5381 & 7 = 5. This works only while the size is a power of two. */
typedef struct _hashtable {
    uint nTableSize;
    uint nTableMask;
    uint nNumOfElements;
    /* One above the highest integer key used so far: after key 5 an append gets 6. Deleting
       elements does not lower it. */
    ulong nNextFreeElement;
    Bucket *pInternalPointer;
    Bucket *pListHead;
    Bucket *pListTail;
    Bucket **arBuckets;
    /* Run on an element's data when it is deleted or overwritten and when the table is emptied;
       NULL if the data needs no release. */
    dtor_func_t pDestructor;
    /* Selects process-lifetime memory rather than the request heap for buckets and data; a table
       that outlives a request needs it set. */
    zend_bool persistent;
    /* Counts walks nested on this same table, so that with bApplyProtection set a self-containing
       structure is stopped instead of recursing without end. */
    unsigned char nApplyCount;
    zend_bool bApplyProtection;
} HashTable;

typedef struct _zend_hash_key {
    const char *arKey;
    uint nKeyLength;
    ulong h;
} zend_hash_key;

/* NULL once a walk has passed the end. Deleting the bucket leaves an external position dangling,
   so step forward before deleting. */
typedef Bucket *HashPosition;

/* A saved internal pointer: the bucket and its hash, so that restoring it
** can tell whether the bucket is still in the table. */
typedef struct _HashPointer {
    HashPosition pos;
    /* Selects the chain in which pos is looked for by address, so a bucket that may already be
       freed need not be read. */
    ulong h;
} HashPointer;

typedef int (*apply_func_t)(void *pDest, void ***tsrm_ls);
typedef int (*apply_func_arg_t)(void *pDest, void *argument, void ***tsrm_ls);
typedef int (*apply_func_args_t)(void *pDest, void ***tsrm_ls, int num_args, va_list args,
                                 zend_hash_key *hash_key);
/* A true result lets the source element into the target; false skips it. */
typedef zend_bool (*merge_checker_func_t)(HashTable *target_ht, void *source_data,
                                          zend_hash_key *hash_key, void *pParam);

/* Nine fields of four bytes each; an added or widened field stops the build here. */
static_assert(sizeof(Bucket) == 36, "Bucket must keep its 32-bit layout");
/* Nine four-byte fields take 36 bytes, and the three single-byte ones plus a byte of padding make
   40. */
static_assert(sizeof(HashTable) == 40, "HashTable must keep its 32-bit layout");

BEGIN_EXTERN_C()

/* DJB hash over nKeyLength bytes: h = h * 33 + c, starting from 5381. */
static inline ulong zend_inline_hash_func(const char *arKey, uint nKeyLength)
{
    /* The key "a" is hashed with its NUL, length 2: 5381 * 33 + 97 = 177670, then 177670 * 33 + 0
       = 5863110. Leaving out the NUL gives another hash, and the lookup misses. */
    ulong hash = 5381;
    /* The shift by 5 plus one more hash is the multiplication by 33, and overflow simply wraps.
       The unsigned cast keeps bytes from 0x80 up from being added as negative numbers. */
    for (; nKeyLength > 0; nKeyLength--)
        hash = ((hash << 5) + hash) + (unsigned char) *arKey++;
    return hash;
}
ZEND_API ulong zend_hash_func(const char *arKey, uint nKeyLength);
#define zend_get_hash_value zend_hash_func

/* HashTable has no field for pHashFunction, so a custom function passed here cannot steer later
   lookups. */
ZEND_API int _zend_hash_init(HashTable *ht, uint nSize, hash_func_t pHashFunction,
                             dtor_func_t pDestructor, zend_bool persistent);
ZEND_API int _zend_hash_init_ex(HashTable *ht, uint nSize, hash_func_t pHashFunction,
                                dtor_func_t pDestructor, zend_bool persistent,
                                zend_bool bApplyProtection);
#define zend_hash_init(ht, nSize, pHashFunction, pDestructor, persistent) \
    _zend_hash_init((ht), (nSize), (pHashFunction), (pDestructor), (persistent))
#define zend_hash_init_ex(ht, nSize, pHashFunction, pDestructor, persistent, bApplyProtection) \
    _zend_hash_init_ex((ht), (nSize), (pHashFunction), (pDestructor), (persistent), \
                       (bApplyProtection))

ZEND_API void zend_hash_destroy(HashTable *ht);
/* Unlike zend_hash_destroy, this leaves an empty table that can be filled again without another
   init. */
ZEND_API void zend_hash_clean(HashTable *ht);

/* Copies nDataSize bytes from pData, so storing a pointer means passing the address of that
   pointer. A non-NULL pDest receives the address of the stored copy. */
ZEND_API int _zend_hash_add_or_update(HashTable *ht, const char *arKey, uint nKeyLength,
                                      void *pData, uint nDataSize, void **pDest, int flag);
#define zend_hash_update(ht, arKey, nKeyLength, pData, nDataSize, pDest) \
    _zend_hash_add_or_update(ht, arKey, nKeyLength, pData, nDataSize, pDest, HASH_UPDATE)
#define zend_hash_add(ht, arKey, nKeyLength, pData, nDataSize, pDest) \
    _zend_hash_add_or_update(ht, arKey, nKeyLength, pData, nDataSize, pDest, HASH_ADD)

/* h must be the zend_hash_func value of the same key and length; otherwise the element lands in a
   chain that a plain zend_hash_find does not search. */
ZEND_API int _zend_hash_quick_add_or_update(HashTable *ht, const char *arKey, uint nKeyLength,
                                            ulong h, void *pData, uint nDataSize, void **pDest,
                                            int flag);
#define zend_hash_quick_update(ht, arKey, nKeyLength, h, pData, nDataSize, pDest) \
    _zend_hash_quick_add_or_update(ht, arKey, nKeyLength, h, pData, nDataSize, pDest, HASH_UPDATE)
#define zend_hash_quick_add(ht, arKey, nKeyLength, h, pData, nDataSize, pDest) \
    _zend_hash_quick_add_or_update(ht, arKey, nKeyLength, h, pData, nDataSize, pDest, HASH_ADD)

ZEND_API int _zend_hash_index_update_or_next_insert(HashTable *ht, ulong h, void *pData,
                                                    uint nDataSize, void **pDest, int flag);
#define zend_hash_index_update(ht, h, pData, nDataSize, pDest) \
    _zend_hash_index_update_or_next_insert(ht, h, pData, nDataSize, pDest, HASH_UPDATE)
/* The 0 is only a placeholder for h, since the table picks the key itself. */
#define zend_hash_next_index_insert(ht, pData, nDataSize, pDest) \
    _zend_hash_index_update_or_next_insert(ht, 0, pData, nDataSize, pDest, HASH_NEXT_INSERT)

ZEND_API int zend_hash_add_empty_element(HashTable *ht, const char *arKey, uint nKeyLength);

ZEND_API int zend_hash_del_key_or_index(HashTable *ht, const char *arKey, uint nKeyLength,
                                        ulong h, int flag);
#define zend_hash_del(ht, arKey, nKeyLength) \
    zend_hash_del_key_or_index(ht, arKey, nKeyLength, 0, HASH_DEL_KEY)
#define zend_hash_quick_del(ht, arKey, nKeyLength, h) \
    zend_hash_del_key_or_index(ht, arKey, nKeyLength, h, HASH_DEL_KEY_QUICK)
#define zend_hash_index_del(ht, h) zend_hash_del_key_or_index(ht, NULL, 0, h, HASH_DEL_INDEX)

/* On success pData receives the address of the stored data, not a copy: a T ** for a table of T
   pointers, valid until that element goes. */
ZEND_API int zend_hash_find(const HashTable *ht, const char *arKey, uint nKeyLength, void **pData);
ZEND_API int zend_hash_quick_find(const HashTable *ht, const char *arKey, uint nKeyLength, ulong h,
                                  void **pData);
ZEND_API int zend_hash_index_find(const HashTable *ht, ulong h, void **pData);
/* The exists functions return 1 or 0, while the find functions return SUCCESS, which is 0, so the
   two results test in opposite ways. */
ZEND_API int zend_hash_exists(const HashTable *ht, const char *arKey, uint nKeyLength);
ZEND_API int zend_hash_quick_exists(const HashTable *ht, const char *arKey, uint nKeyLength,
                                    ulong h);
ZEND_API int zend_hash_index_exists(const HashTable *ht, ulong h);
ZEND_API ulong zend_hash_next_free_element(const HashTable *ht);

/* Removes elements one at a time, keeping the table consistent while destructors run that may
   still look into it; the reverse form starts with the newest element. */
ZEND_API void zend_hash_graceful_destroy(HashTable *ht);
ZEND_API void zend_hash_graceful_reverse_destroy(HashTable *ht);
ZEND_API void zend_hash_apply(HashTable *ht, apply_func_t apply_func, void ***tsrm_ls);
ZEND_API void zend_hash_apply_with_argument(HashTable *ht, apply_func_arg_t apply_func, void *arg,
                                            void ***tsrm_ls);
ZEND_API void zend_hash_apply_with_arguments(HashTable *ht, void ***tsrm_ls,
                                             apply_func_args_t apply_func, int num_args, ...);
ZEND_API void zend_hash_reverse_apply(HashTable *ht, apply_func_t apply_func, void ***tsrm_ls);

/* Iteration with an external position (the _ex forms) or the table's own
** internal pointer (the plain forms). */
ZEND_API int zend_hash_get_pointer(const HashTable *ht, HashPointer *ptr);
ZEND_API int zend_hash_set_pointer(HashTable *ht, const HashPointer *ptr);
ZEND_API void zend_hash_internal_pointer_reset_ex(HashTable *ht, HashPosition *pos);
ZEND_API void zend_hash_internal_pointer_end_ex(HashTable *ht, HashPosition *pos);
ZEND_API int zend_hash_move_forward_ex(HashTable *ht, HashPosition *pos);
ZEND_API int zend_hash_move_backwards_ex(HashTable *ht, HashPosition *pos);
/* With duplicate set, str_index receives an allocated copy that the caller frees; otherwise it
   points at the table's own key and must not be changed or freed. */
ZEND_API int zend_hash_get_current_key_ex(const HashTable *ht, char **str_index, uint *str_length,
                                          ulong *num_index, zend_bool duplicate,
                                          HashPosition *pos);
ZEND_API int zend_hash_get_current_key_type_ex(HashTable *ht, HashPosition *pos);
ZEND_API int zend_hash_get_current_data_ex(HashTable *ht, void **pData, HashPosition *pos);
ZEND_API int zend_hash_update_current_key_ex(HashTable *ht, int key_type, const char *str_index,
                                             uint str_length, ulong num_index, int mode,
                                             HashPosition *pos);
#define zend_hash_internal_pointer_reset(ht) zend_hash_internal_pointer_reset_ex(ht, NULL)
#define zend_hash_internal_pointer_end(ht) zend_hash_internal_pointer_end_ex(ht, NULL)
#define zend_hash_move_forward(ht) zend_hash_move_forward_ex(ht, NULL)
#define zend_hash_move_backwards(ht) zend_hash_move_backwards_ex(ht, NULL)
#define zend_hash_get_current_key(ht, str_index, num_index, duplicate) \
    zend_hash_get_current_key_ex(ht, str_index, NULL, num_index, duplicate, NULL)
#define zend_hash_get_current_key_type(ht) zend_hash_get_current_key_type_ex(ht, NULL)
#define zend_hash_get_current_data(ht, pData) zend_hash_get_current_data_ex(ht, pData, NULL)

/* The constructor runs on each copied slot, typically to add a reference; without one, pointer
   data ends up shared by both tables. */
ZEND_API void zend_hash_copy(HashTable *target, HashTable *source,
                             copy_ctor_func_t pCopyConstructor, void *tmp, uint size);
/* With overwrite 0, keys already in the target keep their data. */
ZEND_API void _zend_hash_merge(HashTable *target, HashTable *source,
                               copy_ctor_func_t pCopyConstructor, void *tmp, uint size,
                               int overwrite);
#define zend_hash_merge(target, source, pCopyConstructor, tmp, size, overwrite) \
    _zend_hash_merge(target, source, pCopyConstructor, tmp, size, overwrite)
ZEND_API void zend_hash_merge_ex(HashTable *target, HashTable *source,
                                 copy_ctor_func_t pCopyConstructor, uint size,
                                 merge_checker_func_t pMergeSource, void *pParam);
/* A nonzero renumber replaces all keys, strings included, by 0, 1, 2 and so on in the new order. */
ZEND_API int zend_hash_sort(HashTable *ht, sort_func_t sort_func, compare_func_t compare_func,
                            int renumber, void ***tsrm_ls);
ZEND_API int zend_hash_compare(HashTable *ht1, HashTable *ht2, compare_func_t compar,
                               zend_bool ordered, void ***tsrm_ls);
/* A nonzero flag asks for the largest element, zero for the smallest; an empty table gives
   FAILURE. */
ZEND_API int zend_hash_minmax(const HashTable *ht, compare_func_t compar, int flag, void **pData,
                              void ***tsrm_ls);
/* Rebuilds the slot chains from the ordered list, needed after code has changed bucket hashes or
   links directly. */
ZEND_API int zend_hash_rehash(HashTable *ht);

/* Integer-like string keys ("12", "-3", not "012") address the integer slot. */
ZEND_API int zend_symtable_update(HashTable *ht, const char *arKey, uint nKeyLength, void *pData,
                                  uint nDataSize, void **pDest);
ZEND_API int zend_symtable_del(HashTable *ht, const char *arKey, uint nKeyLength);
ZEND_API int zend_symtable_find(HashTable *ht, const char *arKey, uint nKeyLength, void **pData);
ZEND_API int zend_symtable_exists(HashTable *ht, const char *arKey, uint nKeyLength);
/* length counts the NUL, so "12" is passed with 3. For "-3" idx receives the wrapped unsigned
   value 4294967293. */
ZEND_API int zend_handle_numeric_str(const char *key, uint length, ulong *idx);

END_EXTERN_C()

#define zend_hash_num_elements(ht) ((int) (ht)->nNumOfElements)

#endif
