/*
** vm_dim.h: the elements of arrays and the characters of strings, as the
** dimension ops ($a[...] for reading, writing, isset and unset) reach
** them.
**
** A write fetch ($a[k] = ..., $a[k][j] = ..., $a[] = ...) separates the
** container, turns null (and false, and "") into an array, and yields the
** element's address, adding a null element when it is missing; on a string
** it yields a string offset. A read fetch yields the element's value, or
** the shared null with PHP's notices.
*/
#ifndef VM_DIM_H
#define VM_DIM_H

#include "vm_operands.h"

/* An array offset as a key: a string key (key, key_len counting the NUL,
** h its hash) or an integer key (h); numeric strings, floats, booleans
** and resources become integers, null the empty string. Returns
** HASH_KEY_IS_STRING, HASH_KEY_IS_LONG, or 0 for an illegal offset type.
** A constant string operand is non-numeric and carries its hash. */
typedef struct _zend_vm_offset {
    const char *key;
    uint key_len;
    ulong h;
} zend_vm_offset;

int zend_vm_offset_key(zval *dim, int dim_kind, zend_vm_offset *offset);

/* The address of element `dim` (an operand of kind dim_kind; a constant
** string is non-numeric and carries its hash) of `ht`, for a fetch of
** `type` (BP_VAR_*): &EG(uninitialized_zval_ptr) when a read misses,
** &EG(error_zval_ptr) for an illegal offset written to. */
zval **zend_fetch_dimension_address_inner(HashTable *ht, zval *dim, int dim_kind, int type,
                                          void ***tsrm_ls);

/* A write (BP_VAR_W, _RW, _UNSET) fetch of *container_ptr[dim] into the
** IS_VAR result; dim is NULL for $a[]. */
void zend_fetch_dimension_address(temp_variable *result, zval **container_ptr, zval *dim,
                                  int dim_kind, int type, void ***tsrm_ls);

/* A read (BP_VAR_R, _IS) fetch of container[dim] into the IS_VAR result. */
void zend_fetch_dimension_address_read(temp_variable *result, zval *container, zval *dim,
                                       int dim_kind, int type, void ***tsrm_ls);

/* After a write fetch from a container that was a temporary about to be
** freed (f()[0] = ...): the element is taken out of it first. */
void zend_vm_extract_zval_ptr(temp_variable *t);

#define READY_TO_DESTROY(zv) (Z_REFCOUNT_P(zv) == 1)

#endif
