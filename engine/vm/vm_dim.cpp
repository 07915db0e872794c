/*
** vm_dim.cpp: fetching array elements and string offsets for the
** dimension ops, with PHP's conversions of offsets and its messages.
*/
#include "zend_API.h"
#include "zend_operators.h"
#include "vm_dim.h"

/* The slot of a missing element, as a fetch of `type` wants it. */
static zval **zend_vm_missing_element(HashTable *ht, const char *key, uint key_len, ulong h,
                                      int type, void ***tsrm_ls)
{
    // Every slot created here shares the one global null; a later write separates it into a zval
    // of its own before changing it.
    zval *new_zval = &EG(uninitialized_zval);
    zval **retval;

    // Reads, isset and unset must not add anything to the table, so they get the address of the
    // global pointer instead of a slot in ht.
    if (type == BP_VAR_UNSET || type == BP_VAR_IS || type == BP_VAR_R) {
        return &EG(uninitialized_zval_ptr);
    }
    // The table owns a reference to what it stores. Without this count the shared null could look
    // unshared and be written to in place.
    Z_ADDREF_P(new_zval);
    // A null key means an integer offset. The empty-string key of a null offset is a valid
    // pointer, so it still takes this branch.
    if (key) {
        zend_hash_quick_update(ht, key, key_len, h, &new_zval, sizeof(zval *), (void **) &retval);
    } else {
        zend_hash_index_update(ht, h, &new_zval, sizeof(zval *), (void **) &retval);
    }
    return retval;
}

// For an integer result only offset->h counts. On 0 the offset has not been filled in, so callers
// must test the return value before using it.
int zend_vm_offset_key(zval *dim, int dim_kind, zend_vm_offset *offset)
{
    switch (Z_TYPE_P(dim)) {
        case IS_NULL:
            offset->key = "";
            // Key lengths count the closing NUL, so the empty string has length 1.
            offset->key_len = 1;
            offset->h = zend_inline_hash_func("", 1);
            return HASH_KEY_IS_STRING;
        case IS_STRING:
            offset->key = Z_STRVAL_P(dim);
            offset->key_len = Z_STRLEN_P(dim) + 1;
            // A constant string's hash is already stored with it and it is known not to be
            // numeric, so both the numeric test and the hashing are skipped.
            if (dim_kind == IS_CONST) {
                offset->h = Z_HASH_P(dim);
                return HASH_KEY_IS_STRING;
            }
            // "12" (key_len 3) becomes the integer key 12, so $a["12"] and $a[12] are one element,
            // while "012" stays a string key.
            if (zend_handle_numeric_str(offset->key, offset->key_len, &offset->h)) {
                return HASH_KEY_IS_LONG;
            }
            offset->h = zend_inline_hash_func(offset->key, offset->key_len);
            return HASH_KEY_IS_STRING;
        case IS_DOUBLE:
            offset->h = zend_dval_to_lval(Z_DVAL_P(dim));
            return HASH_KEY_IS_LONG;
        case IS_RESOURCE:
        case IS_BOOL:
        case IS_LONG:
            // These types share the lval field, so true gives key 1. A negative value keeps its
            // bits in the unsigned h, and the notice for a missing offset casts it back to long.
            offset->h = Z_LVAL_P(dim);
            return HASH_KEY_IS_LONG;
        default:
            return 0;
    }
}

zval **zend_fetch_dimension_address_inner(HashTable *ht, zval *dim, int dim_kind, int type,
                                          void ***tsrm_ls)
{
    zend_vm_offset offset;
    zval **retval;

    // zend_vm_offset_key converts resources silently, so the message has to come from here.
    if (Z_TYPE_P(dim) == IS_RESOURCE) {
        zend_error(E_STRICT, "Resource ID#%ld used as offset, casting to integer (%ld)",
                   Z_LVAL_P(dim), Z_LVAL_P(dim));
    }
    switch (zend_vm_offset_key(dim, dim_kind, &offset)) {
        case HASH_KEY_IS_STRING:
            if (zend_hash_quick_find(ht, offset.key, offset.key_len, offset.h, (void **) &retval) ==
                SUCCESS) {
                return retval;
            }
            // A plain write creates the element silently. A read-modify-write first reports it
            // missing and then still gets a new null slot.
            if (type == BP_VAR_R || type == BP_VAR_RW) {
                zend_error(E_NOTICE, "Undefined index: %s", offset.key);
            }
            return zend_vm_missing_element(ht, offset.key, offset.key_len, offset.h, type, tsrm_ls);
        case HASH_KEY_IS_LONG:
            if (zend_hash_index_find(ht, offset.h, (void **) &retval) == SUCCESS) {
                return retval;
            }
            if (type == BP_VAR_R || type == BP_VAR_RW) {
                zend_error(E_NOTICE, "Undefined offset: %ld", (long) offset.h);
            }
            return zend_vm_missing_element(ht, NULL, 0, offset.h, type, tsrm_ls);
        default:
            // No element is added for an illegal offset. Writers get the address of the error zval
            // pointer, which later ops recognise by comparing it with &EG(error_zval).
            zend_error(E_WARNING, "Illegal offset type");
            return (type == BP_VAR_W || type == BP_VAR_RW) ? &EG(error_zval_ptr)
                                                           : &EG(uninitialized_zval_ptr);
    }
}

/* A string offset as a long, with PHP's complaints about the others; quiet
** for isset-style reads. */
static long zend_vm_string_offset(zval *dim, int quiet, int for_write)
{
    zval tmp;

    switch (Z_TYPE_P(dim)) {
        case IS_LONG:
            return Z_LVAL_P(dim);
        case IS_STRING:
            // "1" passes without a warning; "x" and "1.5" are reported unless quiet, and then
            // still convert below, to 0 and 1.
            if (IS_LONG == is_numeric_string(Z_STRVAL_P(dim), Z_STRLEN_P(dim), NULL, NULL, -1)) {
                break;
            }
            if (!quiet) {
                zend_error(E_WARNING, "Illegal string offset '%s'", Z_STRVAL_P(dim));
            }
            break;
        case IS_DOUBLE:
        case IS_NULL:
        case IS_BOOL:
            // An isset read is silent here, but an unset fetch still gives this notice because it
            // passes for_write.
            if (!quiet || for_write) {
                zend_error(E_NOTICE, "String offset cast occurred");
            }
            break;
        default:
            zend_error(E_WARNING, "Illegal offset type");
            break;
    }
    // Conversion changes a zval in place, so it runs on a duplicate and the operand keeps its type
    // and its string.
    tmp = *dim;
    zval_copy_ctor(&tmp);
    convert_to_long(&tmp);
    return Z_LVAL(tmp);
}

static void zend_vm_set_result_ptr_ptr(temp_variable *result, zval **retval)
{
    result->var.ptr_ptr = retval;
    // The result holds its own reference, which the op that consumes it has to drop.
    PZVAL_LOCK(*retval);
}

void zend_fetch_dimension_address(temp_variable *result, zval **container_ptr, zval *dim,
                                  int dim_kind, int type, void ***tsrm_ls)
{
    zval *container = *container_ptr;
    zval **retval;

    switch (Z_TYPE_P(container)) {
        case IS_ARRAY:
            // After $b = $a both names share one array; a write through $b must copy it first or
            // $a would change too. A reference set is left joined, since its members are meant to
            // see the write.
            if (type != BP_VAR_UNSET && Z_REFCOUNT_P(container) > 1 && !PZVAL_IS_REF(container)) {
                SEPARATE_ZVAL(container_ptr);
                container = *container_ptr;
            }
            break;
        case IS_NULL:
            // The error zval is itself of type null, so it is told apart by address. Passing it on
            // lets the rest of a nested write fail quietly after the first message.
            if (container == &EG(error_zval)) {
                zend_vm_set_result_ptr_ptr(result, &EG(error_zval_ptr));
                return;
            }
            // Unsetting below a null must not turn that null into an array.
            if (type == BP_VAR_UNSET) {
                zend_vm_set_result_ptr_ptr(result, &EG(uninitialized_zval_ptr));
                return;
            }
            goto convert_to_array;
        case IS_STRING:
            // Only writes turn "" into an array, so $s[] = 1 works on an empty string but is fatal
            // on a longer one.
            if (type != BP_VAR_UNSET && Z_STRLEN_P(container) == 0) {
                goto convert_to_array;
            }
            if (dim == NULL) {
                zend_error_noreturn(E_ERROR, "[] operator not supported for strings");
            }
            {
                long offset = zend_vm_string_offset(dim, type == BP_VAR_UNSET, 1);

                if (type != BP_VAR_UNSET) {
                    // Separation may put a new zval behind container_ptr, so the container is read
                    // again before it is recorded and locked.
                    SEPARATE_ZVAL_IF_NOT_REF(container_ptr);
                }
                container = *container_ptr;
                result->str_offset.str = container;
                PZVAL_LOCK(container);
                result->str_offset.offset = offset;
                // The null ptr_ptr marks the result as a string offset; ops that need a real
                // variable test for it and stop with a fatal error. The offset has not been
                // checked against the string's length.
                result->str_offset.ptr_ptr = NULL;
            }
            return;
        case IS_BOOL:
            // false becomes an array on a write, while true is refused like any other scalar.
            if (type != BP_VAR_UNSET && Z_LVAL_P(container) == 0) {
                goto convert_to_array;
            }
            /* fall through */
        default:
            if (type == BP_VAR_UNSET) {
                zend_error(E_WARNING, "Cannot unset offset in a non-array variable");
                zend_vm_set_result_ptr_ptr(result, &EG(uninitialized_zval_ptr));
            } else {
                zend_error(E_WARNING, "Cannot use a scalar value as an array");
                // The error zval as result makes the following op skip its write.
                zend_vm_set_result_ptr_ptr(result, &EG(error_zval_ptr));
            }
            return;
    }
    goto fetch_from_array;

convert_to_array:
    // A reference is converted in place so that all its aliases see the array. Anything else is
    // separated first, which also covers the shared null of a new element: in $a['x'][] = 1 the
    // fetch of 'x' stores that null, and this step gives the slot its own zval.
    if (!PZVAL_IS_REF(container)) {
        SEPARATE_ZVAL(container_ptr);
        container = *container_ptr;
    }
    zval_dtor(container);
    array_init(container);

fetch_from_array:
    if (dim == NULL) {
        zval *new_zval = &EG(uninitialized_zval);

        Z_ADDREF_P(new_zval);
        // This fails when no next index is left, for instance once the largest integer key is in
        // use.
        if (zend_hash_next_index_insert(Z_ARRVAL_P(container), &new_zval, sizeof(zval *),
                                        (void **) &retval) == FAILURE) {
            zend_error(E_WARNING,
                       "Cannot add element to the array as the next element is already occupied");
            retval = &EG(error_zval_ptr);
            // The table did not take the reference added above, so it is given back.
            Z_DELREF_P(new_zval);
        }
    } else {
        retval = zend_fetch_dimension_address_inner(Z_ARRVAL_P(container), dim, dim_kind, type,
                                                    tsrm_ls);
    }
    zend_vm_set_result_ptr_ptr(result, retval);
}

static void zend_vm_set_result_uninitialized(temp_variable *result, void ***tsrm_ls)
{
    AI_SET_PTR(result, &EG(uninitialized_zval));
    PZVAL_LOCK(&EG(uninitialized_zval));
}

void zend_fetch_dimension_address_read(temp_variable *result, zval *container, zval *dim,
                                       int dim_kind, int type, void ***tsrm_ls)
{
    zval **retval;
    zval *ptr;
    long offset;

    switch (Z_TYPE_P(container)) {
        case IS_ARRAY:
            // With a read type the lookup never adds an element, so the container needs no
            // separation.
            retval = zend_fetch_dimension_address_inner(Z_ARRVAL_P(container), dim, dim_kind, type,
                                                        tsrm_ls);
            // The result keeps the zval itself rather than its slot's address, and the lock keeps
            // that zval alive if the array later drops it.
            AI_SET_PTR(result, *retval);
            PZVAL_LOCK(*retval);
            return;
        case IS_STRING:
            offset = zend_vm_string_offset(dim, type == BP_VAR_IS, 0);
            // The new zval starts with one reference, which belongs to the result, so no further
            // lock is taken.
            ALLOC_ZVAL(ptr);
            INIT_PZVAL(ptr);
            Z_TYPE_P(ptr) = IS_STRING;
            // For "abc" the offsets 0 to 2 are valid; 3 and -1 both give an empty string, with a
            // notice unless this is an isset read.
            if (offset < 0 || Z_STRLEN_P(container) <= offset) {
                if (type != BP_VAR_IS) {
                    zend_error(E_NOTICE, "Uninitialized string offset: %ld", offset);
                }
                Z_STRVAL_P(ptr) = estrndup("", 0);
                Z_STRLEN_P(ptr) = 0;
            } else {
                Z_STRVAL_P(ptr) = estrndup(Z_STRVAL_P(container) + offset, 1);
                Z_STRLEN_P(ptr) = 1;
            }
            AI_SET_PTR(result, ptr);
            return;
        default:
            // Null, numbers and booleans read as null without any message.
            zend_vm_set_result_uninitialized(result, tsrm_ls);
            return;
    }
}

zval *zend_vm_str_offset_value(temp_variable *t, zend_free_op *should_free, void ***tsrm_ls)
{
    zval *str = t->str_offset.str;
    zval *ptr;

    ALLOC_ZVAL(ptr);
    // The caller frees the new zval through should_free.
    should_free->var = ptr;
    // The write fetch recorded the offset unchecked, so type and range are tested here; a miss
    // gives an empty string without a notice.
    if (Z_TYPE_P(str) != IS_STRING || (int) t->str_offset.offset < 0 ||
        Z_STRLEN_P(str) <= (int) t->str_offset.offset) {
        Z_STRVAL_P(ptr) = estrndup("", 0);
        Z_STRLEN_P(ptr) = 0;
    } else {
        Z_STRVAL_P(ptr) = estrndup(Z_STRVAL_P(str) + t->str_offset.offset, 1);
        Z_STRLEN_P(ptr) = 1;
    }
    // Dropping the fetch's lock may free the string, so this has to follow the copying of the
    // character.
    zend_pzval_unlock_free(str, tsrm_ls);
    Z_SET_REFCOUNT_P(ptr, 1);
    Z_SET_ISREF_P(ptr);
    Z_TYPE_P(ptr) = IS_STRING;
    return ptr;
}

void zend_vm_extract_zval_ptr(temp_variable *t)
{
    // A string offset has a null ptr_ptr and is left alone.
    if (t->var.ptr_ptr) {
        t->var.ptr = *t->var.ptr_ptr;
        // The pointer now lives in the temporary itself, so it stays valid after the container's
        // table is freed.
        t->var.ptr_ptr = &t->var.ptr;
        // Two references are expected, the container's and the fetch's lock. A third means
        // something else shares the element: the copy then takes over the lock's reference and the
        // original keeps the other two.
        if (!PZVAL_IS_REF(t->var.ptr) && Z_REFCOUNT_P(t->var.ptr) > 2) {
            SEPARATE_ZVAL(t->var.ptr_ptr);
        }
    }
}
