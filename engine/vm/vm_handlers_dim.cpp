/*
** vm_handlers_dim.cpp: the dimension ops on a container variable (op1)
** and an offset (op2; unused for $a[]): reads (R, IS), writes (W, RW,
** UNSET, and FUNC_ARG, which the called function decides), reads of a
** temporary array (list() of a literal), unset() and isset()/empty().
*/
#include "zend_API.h"
#include "vm_dim.h"
#include "vm_symbols.h"
#include "vm_table.h"

/* The container of a read: a variable's value, or a temporary's. */
template <int OP1>
static zval *zend_vm_read_container(zend_op *opline, zend_execute_data *execute_data,
                                    zend_free_op *free_op, int bp_type, void ***tsrm_ls)
{
    zend_free_op free_op1;
    zval *container;

    // Temporaries and constants live directly in their slot and have no zval pointer to
    // dereference, so they are fetched by value.
    if (OP1_TYPE == IS_TMP_VAR || OP1_TYPE == IS_CONST) {
        container = GET_OP1_ZVAL_PTR(bp_type);
    } else {
        container = *GET_OP1_ZVAL_PTR_PTR(bp_type);
    }
    *free_op = free_op1;
    // The pending release is handed to the caller, which must read the element before it frees the
    // container.
    return container;
}

// One body serves both reads; BP is passed down to the fetches, where it sets apart a normal read
// from the quiet one of isset().
template <int BP>
struct zend_vm_fetch_dim_read {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1, free_op2;
        zval *container, *dim;

        /* list(): every element read but the last keeps the container */
        if ((opline->extended_value & ZEND_FETCH_ADD_LOCK) && OP1_TYPE != IS_CV &&
            EX_T(opline->op1.var).var.ptr_ptr) {
            // The container fetch below drops one reference. Adding one first balances that: a
            // count of 1 goes to 2 and back to 1, and the array is still there for the next
            // element. A CV is skipped, as fetching it drops nothing.
            PZVAL_LOCK(*EX_T(opline->op1.var).var.ptr_ptr);
        }
        container = zend_vm_read_container<OP1>(opline, execute_data, &free_op1, BP, tsrm_ls);
        dim = GET_OP2_ZVAL_PTR(BP_VAR_R);
        zend_fetch_dimension_address_read(&EX_T(opline->result.var), container, dim, OP2_TYPE, BP,
                                          tsrm_ls);
        FREE_OP(free_op2);
        // The container goes last, after the element has been read out of it.
        FREE_OP(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

/* A write fetch of op1[op2] into the result, for BP_VAR_W, _RW or _UNSET. */
template <int OP1, int OP2>
static void zend_vm_fetch_dim_write(zend_op *opline, int type,
                                    zend_execute_data *execute_data, void ***tsrm_ls)
{
    // Shared by the W, RW, UNSET and FUNC_ARG handlers. It leaves the element's address in the
    // result temporary, and some callers then adjust the element through var.ptr_ptr.
    zend_free_op free_op1, free_op2;
    zval **container = GET_OP1_ZVAL_PTR_PTR(type);

    // An unset deeper in the array must not show in variables that share it by value, so the
    // container is split off first. The shared uninitialized pointer is left out, since separating
    // it would replace a slot that all undefined variables use.
    if (OP1_TYPE == IS_CV && type == BP_VAR_UNSET && container != &EG(uninitialized_zval_ptr)) {
        SEPARATE_ZVAL_IF_NOT_REF(container);
    }
    // A VAR operand that was itself a string offset, as in $s[0][1], has no zval to index.
    if (OP1_TYPE == IS_VAR && UNEXPECTED(container == NULL)) {
        zend_error_noreturn(E_ERROR, "Cannot use string offset as an array");
    }
    zend_fetch_dimension_address(&EX_T(opline->result.var), container, GET_OP2_ZVAL_PTR(BP_VAR_R),
                                 OP2_TYPE, type, tsrm_ls);
    FREE_OP(free_op2);
    /* the container was a temporary about to go: the element leaves it */
    if (OP1_TYPE == IS_VAR && free_op1.var && READY_TO_DESTROY(free_op1.var)) {
        zend_vm_extract_zval_ptr(&EX_T(opline->result.var));
    }
    FREE_OP_VAR_PTR(free_op1);
}

/* The element of a write fetch is about to be bound by reference. */
static void zend_vm_make_result_ref(zend_op *opline, zend_execute_data *execute_data)
{
    zval **retval_ptr = EX_T(opline->result.var).var.ptr_ptr;

    // A zero extended_value means that no reference was asked for, and a NULL pointer means a
    // string offset, which has no zval to flag.
    if (opline->extended_value != 0 && retval_ptr) {
        // The lock held by the result is taken off for the separation. An element with one owner
        // has a count of 2 while locked and would look shared, so it would be copied for nothing.
        // At 1 it is flagged in place, then locked again.
        Z_DELREF_PP(retval_ptr);
        SEPARATE_ZVAL_TO_MAKE_IS_REF(retval_ptr);
        Z_ADDREF_PP(retval_ptr);
    }
}

// Makes the element a reference after the fetch when the op asks for it, for example for $x =
// &$a[1].
struct zend_vm_fetch_dim_w {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE

        zend_vm_fetch_dim_write<OP1, OP2>(opline, BP_VAR_W, execute_data, tsrm_ls);
        zend_vm_make_result_ref(opline, execute_data);
        ZEND_VM_NEXT_OPCODE();
    }
};

struct zend_vm_fetch_dim_rw {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE

        zend_vm_fetch_dim_write<OP1, OP2>(opline, BP_VAR_RW, execute_data, tsrm_ls);
        ZEND_VM_NEXT_OPCODE();
    }
};

// Fetches an inner container for an unset further down, as $a[1] in unset($a[1][2]), and separates
// it so that the removal touches this array alone.
struct zend_vm_fetch_dim_unset {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_res;
        zval **retval_ptr;

        zend_vm_fetch_dim_write<OP1, OP2>(opline, BP_VAR_UNSET, execute_data, tsrm_ls);
        retval_ptr = EX_T(opline->result.var).var.ptr_ptr;
        if (UNEXPECTED(retval_ptr == NULL)) {
            zend_error_noreturn(E_ERROR, "Cannot unset string offsets");
        }
        // As in zend_vm_make_result_ref, the result's lock comes off so that the separation sees
        // the real count. If that was the last reference, free_res keeps the zval for release
        // below.
        PZVAL_UNLOCK(*retval_ptr, &free_res);
        // A missing element is represented by the shared uninitialized pointer, which must stay as
        // it is.
        if (retval_ptr != &EG(uninitialized_zval_ptr)) {
            SEPARATE_ZVAL_IF_NOT_REF(retval_ptr);
        }
        PZVAL_LOCK(*retval_ptr);
        // Released after the new lock is taken, so a zval whose last reference was the old lock
        // survives with a count of 1.
        FREE_OP_VAR_PTR(free_res);
        ZEND_VM_NEXT_OPCODE();
    }
};

struct zend_vm_fetch_dim_func_arg {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE

        if (ARG_SHOULD_BE_SENT_BY_REF(EX(fbc), opline->extended_value & ZEND_FETCH_ARG_MASK)) {
            zend_vm_fetch_dim_write<OP1, OP2>(opline, BP_VAR_W, execute_data, tsrm_ls);
            ZEND_VM_NEXT_OPCODE();
        }
        // $a[] names a new element and makes sense just for writing, so f($a[]) is an error once
        // the parameter turns out to be by value.
        if (OP2_TYPE == IS_UNUSED) {
            zend_error_noreturn(E_ERROR, "Cannot use [] for reading");
        }
        return zend_vm_fetch_dim_read<BP_VAR_R>::handler<OP1, OP2>(execute_data, tsrm_ls);
    }
};

/* list() of a temporary array: the temporary stays for the next element. */
struct zend_vm_fetch_dim_tmp_var {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1, free_op2;
        zval *container = GET_OP1_ZVAL_PTR(BP_VAR_R);
        // The default for a container that is not an array: list($a, $b) = 5 gives null to both
        // variables.
        zval *value = &EG(uninitialized_zval);

        if (EXPECTED(Z_TYPE_P(container) == IS_ARRAY)) {
            value = *zend_fetch_dimension_address_inner(Z_ARRVAL_P(container),
                                                        GET_OP2_ZVAL_PTR(BP_VAR_R), OP2_TYPE,
                                                        BP_VAR_R, tsrm_ls);
            // The offset is released inside the branch because it is fetched just there.
            FREE_OP(free_op2);
        }
        // The element gets a reference of its own, so the result stays valid when the temporary
        // array is finally destroyed.
        PZVAL_LOCK(value);
        AI_SET_PTR(&EX_T(opline->result.var), value);
        ZEND_VM_NEXT_OPCODE();
    }
};

/* Removes `offset` from the array, unbinding compiled variables when the
** array is the global symbol table ($GLOBALS). */
static void zend_vm_unset_element(HashTable *ht, zval *offset, int offset_kind,
                                  void ***tsrm_ls)
{
    zend_vm_offset key;

    // The offset is normalized to an integer or string key first, and each form has its own delete
    // function.
    switch (zend_vm_offset_key(offset, offset_kind, &key)) {
        case HASH_KEY_IS_LONG:
            zend_hash_index_del(ht, key.h);
            break;
        case HASH_KEY_IS_STRING:
            if (ht == &EG(symbol_table)) {
                // Compiled variables cache pointers into the symbol table, and a plain delete
                // would leave them pointing at a freed entry. Keys count the NUL but this call
                // takes the bare name length, so "foo" goes from 4 to 3.
                zend_vm_delete_variable(EG(current_execute_data), ht, key.key, key.key_len - 1,
                                        key.h);
            } else {
                zend_hash_quick_del(ht, key.key, key.key_len, key.h);
            }
            break;
        // Arrays and other types that cannot be keys give a warning, and the array stays
        // unchanged.
        default:
            zend_error(E_WARNING, "Illegal offset type in unset");
            break;
    }
}

struct zend_vm_unset_dim {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1, free_op2;
        zval **container = GET_OP1_ZVAL_PTR_PTR(BP_VAR_UNSET);
        zval *offset;

        // The array is split from variables sharing it by value, so unset($a[0]) after $b = $a
        // leaves $b whole. A reference is changed in place for all its holders.
        if (OP1_TYPE == IS_CV && container != &EG(uninitialized_zval_ptr)) {
            SEPARATE_ZVAL_IF_NOT_REF(container);
        }
        offset = GET_OP2_ZVAL_PTR(BP_VAR_R);
        // NULL comes from a string offset and is passed over without an error. So are containers
        // such as null or integers, which match neither type test below.
        if (container) {
            if (Z_TYPE_PP(container) == IS_ARRAY) {
                /* the offset may live in the array it is removed from */
                if (Z_TYPE_P(offset) == IS_STRING && (OP2_TYPE == IS_CV || OP2_TYPE == IS_VAR)) {
                    // Take unset($GLOBALS[$k]) with $k = "k": the removal destroys $k while its
                    // characters are still in use as the key. The extra reference keeps the string
                    // until zval_ptr_dtor drops it.
                    Z_ADDREF_P(offset);
                    zend_vm_unset_element(Z_ARRVAL_PP(container), offset, OP2_TYPE, tsrm_ls);
                    zval_ptr_dtor(&offset);
                } else {
                    zend_vm_unset_element(Z_ARRVAL_PP(container), offset, OP2_TYPE, tsrm_ls);
                }
            } else if (Z_TYPE_PP(container) == IS_STRING) {
                zend_error_noreturn(E_ERROR, "Cannot unset string offsets");
            }
        }
        FREE_OP(free_op2);
        FREE_OP_VAR_PTR(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

/* isset($str[n]) / empty($str[n]): whether the offset is inside the string
** (and for empty(), is not "0"). */
static int zend_vm_string_offset_set(zval *str, zval *offset, int for_isset)
{
    long n;

    // An integer is used directly. Null, booleans, doubles and strings holding an integer are
    // converted: true becomes 1 and "2" becomes 2. Strings such as "1.5" or "x" count as not set.
    if (Z_TYPE_P(offset) == IS_LONG) {
        n = Z_LVAL_P(offset);
    } else if (Z_TYPE_P(offset) <= IS_BOOL ||
               (Z_TYPE_P(offset) == IS_STRING &&
                IS_LONG == is_numeric_string(Z_STRVAL_P(offset), Z_STRLEN_P(offset), NULL, NULL, 0))) {
        // The conversion works in place, so it runs on a copy and the script's offset variable
        // keeps its type.
        zval tmp = *offset;

        zval_copy_ctor(&tmp);
        convert_to_long(&tmp);
        n = Z_LVAL(tmp);
    } else {
        return 0;
    }
    // For "abc" the offsets 0 to 2 are inside; 3 and negative numbers are not.
    if (n < 0 || n >= Z_STRLEN_P(str)) {
        return 0;
    }
    // For empty() a character "0" counts as empty, so empty("a0"[1]) comes out true after the
    // caller inverts this 0.
    return for_isset || Z_STRVAL_P(str)[n] != '0';
}

struct zend_vm_isset_isempty_dim {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1, free_op2;
        // Fetched with BP_VAR_IS, so an undefined variable gives no notice.
        zval *container = *GET_OP1_ZVAL_PTR_PTR(BP_VAR_IS);
        zval *offset = GET_OP2_ZVAL_PTR(BP_VAR_R);

        if (Z_TYPE_P(container) == IS_ARRAY) {
            zend_vm_offset key;
            // Stays NULL when the key is missing or of an illegal type, and zend_vm_isset_result
            // takes that as the element not existing.
            zval **value = NULL;

            switch (zend_vm_offset_key(offset, OP2_TYPE, &key)) {
                case HASH_KEY_IS_LONG:
                    zend_hash_index_find(Z_ARRVAL_P(container), key.h, (void **) &value);
                    break;
                case HASH_KEY_IS_STRING:
                    zend_hash_quick_find(Z_ARRVAL_P(container), key.key, key.key_len, key.h,
                                         (void **) &value);
                    break;
                default:
                    zend_error(E_WARNING, "Illegal offset type in isset or empty");
                    break;
            }
            zend_vm_isset_result(opline, value, execute_data);
        } else {
            // Other containers, such as null or an integer, leave set at 0: isset() gives false
            // and empty() gives true.
            int set = Z_TYPE_P(container) == IS_STRING &&
                      zend_vm_string_offset_set(container, offset,
                                                opline->extended_value & ZEND_ISSET);

            // The helper answers whether the offset is set, or for empty() whether it is set and
            // not "0"; empty() is the opposite of that.
            ZVAL_BOOL(&EX_T(opline->result.var).tmp_var,
                      (opline->extended_value & ZEND_ISSET) ? set : !set);
        }
        // The offset and container are released after the lookup, because key and value may point
        // into them.
        FREE_OP(free_op2);
        FREE_OP_VAR_PTR(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

void zend_vm_dim_handlers(zend_vm_row *rows)
{
    // The two read ops are instances of one template that differ in fetch mode; the write modes
    // have separate structs because each treats the fetched element differently.
    zend_vm_fill_by_pair<zend_vm_fetch_dim_read<BP_VAR_R>>(rows[ZEND_FETCH_DIM_R]);
    zend_vm_fill_by_pair<zend_vm_fetch_dim_read<BP_VAR_IS>>(rows[ZEND_FETCH_DIM_IS]);
    zend_vm_fill_by_pair<zend_vm_fetch_dim_w>(rows[ZEND_FETCH_DIM_W]);
    zend_vm_fill_by_pair<zend_vm_fetch_dim_rw>(rows[ZEND_FETCH_DIM_RW]);
    zend_vm_fill_by_pair<zend_vm_fetch_dim_unset>(rows[ZEND_FETCH_DIM_UNSET]);
    zend_vm_fill_by_pair<zend_vm_fetch_dim_func_arg>(rows[ZEND_FETCH_DIM_FUNC_ARG]);
    zend_vm_fill_by_op1<zend_vm_fetch_dim_tmp_var>(rows[ZEND_FETCH_DIM_TMP_VAR]);
    zend_vm_fill_by_pair<zend_vm_unset_dim>(rows[ZEND_UNSET_DIM]);
    zend_vm_fill_by_pair<zend_vm_isset_isempty_dim>(rows[ZEND_ISSET_ISEMPTY_DIM_OBJ]);
}
