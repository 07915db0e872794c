/*
** vm_assign.cpp: reference assignment and assignment to a string offset.
*/
#include "zend_operators.h"
#include "zend_string.h"
#include "vm_assign.h"

// Binds two variables to one reference zval, and writes single bytes into strings. Both jobs first
// split off whatever other holders share, the zval in one case and interned bytes in the other, so
// that a write reaches only the intended variable. The string store grows the buffer first and
// then puts in the first byte of the value.
void zend_assign_to_variable_reference(zval **variable_ptr_ptr, zval **value_ptr_ptr,
                                       void ***tsrm_ls)
{
    zval *variable_ptr = *variable_ptr_ptr;
    zval *value_ptr = *value_ptr_ptr;

    if (variable_ptr == &EG(error_zval) || value_ptr == &EG(error_zval)) {
        return;
    }
    if (variable_ptr != value_ptr) {
        if (!PZVAL_IS_REF(value_ptr)) {
            /* the value's other holders keep a copy; the reference is new */
            Z_DELREF_P(value_ptr);
            // With a count of 2, the drop to 1 leaves the old zval to its other holder, and the
            // value's variable gets a copy.
            if (Z_REFCOUNT_P(value_ptr) > 0) {
                ALLOC_ZVAL(*value_ptr_ptr);
                ZVAL_COPY_VALUE(*value_ptr_ptr, value_ptr);
                value_ptr = *value_ptr_ptr;
                zval_copy_ctor(value_ptr);
            }
            Z_SET_REFCOUNT_P(value_ptr, 1);
            Z_SET_ISREF_P(value_ptr);
        }
        *variable_ptr_ptr = value_ptr;
        // The new reference is taken before the old value is released, because releasing an array
        // could otherwise free the element being bound.
        Z_ADDREF_P(value_ptr);
        zval_ptr_dtor(&variable_ptr);
    } else if (!Z_ISREF_P(variable_ptr)) {
        // Both sides are the same slot, so there is one name and it only needs a zval of its own.
        if (variable_ptr_ptr == value_ptr_ptr) {
            SEPARATE_ZVAL(variable_ptr_ptr);
        } else if (variable_ptr == &EG(uninitialized_zval) || Z_REFCOUNT_P(variable_ptr) > 2) {
            /* both names share a zval that others hold too: they get their own */
            Z_SET_REFCOUNT_P(variable_ptr, Z_REFCOUNT_P(variable_ptr) - 2);
            // With a count of 5, the old zval keeps 3 and the new one starts at 2, one for each
            // name.
            ALLOC_ZVAL(*variable_ptr_ptr);
            ZVAL_COPY_VALUE(*variable_ptr_ptr, variable_ptr);
            zval_copy_ctor(*variable_ptr_ptr);
            *value_ptr_ptr = *variable_ptr_ptr;
            Z_SET_REFCOUNT_PP(variable_ptr_ptr, 2);
        }
        Z_SET_ISREF_PP(variable_ptr_ptr);
    }
}

/* Makes the string's bytes its own and long enough for `offset`, padding
** with spaces as PHP does. */
static void zend_make_string_offset_writable(zval *str, zend_uint offset)
{
    // For offset 5 in "ab", the buffer becomes 7 bytes, spaces fill 2 to 4, the NUL goes to 6 and
    // the length is 6. Byte 5 is left for the caller to write.
    if ((int) offset >= Z_STRLEN_P(str)) {
        char *buf;

        // Interned bytes are shared and can be neither reallocated nor written, so they are
        // copied.
        if (IS_INTERNED(Z_STRVAL_P(str))) {
            buf = (char *) emalloc(offset + 2);
            memcpy(buf, Z_STRVAL_P(str), Z_STRLEN_P(str) + 1);
        } else {
            buf = (char *) erealloc(Z_STRVAL_P(str), offset + 2);
        }
        memset(buf + Z_STRLEN_P(str), ' ', offset - Z_STRLEN_P(str));
        buf[offset + 1] = '\0';
        Z_STRVAL_P(str) = buf;
        Z_STRLEN_P(str) = offset + 1;
    } else if (IS_INTERNED(Z_STRVAL_P(str))) {
        Z_STRVAL_P(str) = estrndup(Z_STRVAL_P(str), Z_STRLEN_P(str));
    }
}

int zend_assign_to_string_offset(const temp_variable *t, zval *value, int value_kind,
                                 void ***tsrm_ls)
{
    zval *str = t->str_offset.str;

    if (Z_TYPE_P(str) != IS_STRING) {
        return 1;
    }
    if ((int) t->str_offset.offset < 0) {
        zend_error(E_WARNING, "Illegal string offset:  %d", (int) t->str_offset.offset);
        return 0;
    }
    zend_make_string_offset_writable(str, t->str_offset.offset);

    if (Z_TYPE_P(value) != IS_STRING) {
        zval tmp;

        ZVAL_COPY_VALUE(&tmp, value);
        // Conversion replaces the contents in tmp, so a value that is not a temporary is
        // duplicated first to keep its owner's data intact.
        if (value_kind != IS_TMP_VAR) {
            zval_copy_ctor(&tmp);
        }
        convert_to_string(&tmp);
        // Only the first byte is stored: 42 becomes "42" and writes '4'.
        Z_STRVAL_P(str)[t->str_offset.offset] = Z_STRVAL(tmp)[0];
        str_efree(Z_STRVAL(tmp));
    } else {
        Z_STRVAL_P(str)[t->str_offset.offset] = Z_STRVAL_P(value)[0];
        if (value_kind == IS_TMP_VAR) {
            str_efree(Z_STRVAL_P(value));
        }
    }
    return 1;
}
