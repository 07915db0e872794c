/*
** literals.cpp: the constant operands of an op array.
**
** A constant operand names a literal by its index until pass_two. A
** literal is marked as referenced and shared (reference count 2, is_ref),
** so that the executor copies it rather than taking it over. Names that
** are looked up at run time carry their hash; lookups of functions and
** constants get a slot in the op array's run-time cache. Function, class
** and constant names are followed by the lower-cased (or otherwise
** prepared) forms that the executor looks them up under.
*/
#include "codegen.h"

#include "zend_string.h"

int zend_add_literal(zend_op_array *op_array, const zval *zv, void ***tsrm_ls)
{
    cg_context *context = CG_STATE()->context;
    int i = op_array->last_literal++;

    if (i >= context->literals_size) {
        while (i >= context->literals_size) {
            context->literals_size += 16;
        }
        op_array->literals = (zend_literal *) erealloc(
            op_array->literals, context->literals_size * sizeof(zend_literal));
    }
    CONSTANT_EX(op_array, i) = *zv;
    Z_SET_REFCOUNT(CONSTANT_EX(op_array, i), 2);
    Z_SET_ISREF(CONSTANT_EX(op_array, i));
    op_array->literals[i].hash_value = 0;
    op_array->literals[i].cache_slot = (zend_uint) -1;
    return i;
}

/* The last literal goes away; any other becomes null, keeping the indexes
** of those after it. */
void zend_del_literal(zend_op_array *op_array, int n)
{
    zval_dtor(&CONSTANT_EX(op_array, n));
    if (n + 1 == op_array->last_literal) {
        op_array->last_literal--;
    } else {
        Z_TYPE(CONSTANT_EX(op_array, n)) = IS_NULL;
    }
}

void zend_calculate_literal_hash(zend_op_array *op_array, int n)
{
    zval *zv = &CONSTANT_EX(op_array, n);

    op_array->literals[n].hash_value = zend_hash_func(Z_STRVAL_P(zv), Z_STRLEN_P(zv) + 1);
}

void zend_get_cache_slot(zend_op_array *op_array, int n)
{
    op_array->literals[n].cache_slot = op_array->last_cache_slot++;
}

static void zend_add_hashed_string_literal(zend_op_array *op_array, char *value, uint len,
                                           void ***tsrm_ls)
{
    zval c;

    ZVAL_STRINGL(&c, value, len, 0);
    zend_calculate_literal_hash(op_array, zend_add_literal(op_array, &c, tsrm_ls));
}

int zend_add_class_name_literal(zend_op_array *op_array, const zval *zv, void ***tsrm_ls)
{
    int ret = zend_add_literal(op_array, zv, tsrm_ls);
    uint len = Z_STRLEN_P(zv);

    zend_add_hashed_string_literal(op_array, zend_str_tolower_dup(Z_STRVAL_P(zv), len), len,
                                   tsrm_ls);
    zend_get_cache_slot(op_array, ret);
    return ret;
}

int zend_add_func_name_literal(zend_op_array *op_array, const zval *zv, void ***tsrm_ls)
{
    int ret = zend_add_literal(op_array, zv, tsrm_ls);
    uint len = Z_STRLEN_P(zv);

    zend_add_hashed_string_literal(op_array, zend_str_tolower_dup(Z_STRVAL_P(zv), len), len,
                                   tsrm_ls);
    return ret;
}

/* The name as written, then as it may be declared: for a qualified name
** the namespace lower-cased with the constant's case kept, and all of it
** lower-cased; for an unqualified name (or a qualified one that may fall
** back to the global constant) the bare name and its lower-cased form. */
int zend_add_const_name_literal(zend_op_array *op_array, const zval *zv, int unqualified,
                                void ***tsrm_ls)
{
    int ret = zend_add_literal(op_array, zv, tsrm_ls);
    /* the literal owns the text now; it stays where it is when the
       literals grow */
    const char *name = Z_STRVAL_P(zv);
    int name_len = Z_STRLEN_P(zv);

    if (name[0] == '\\') {
        name++;
        name_len--;
    }
    const char *ns_separator = (const char *) memrchr(name, '\\', name_len);
    int ns_len = ns_separator ? (int) (ns_separator - name) : 0;

    if (ns_len) {
        char *tmp_name = estrndup(name, name_len);
        zend_str_tolower(tmp_name, ns_len);
        zend_add_hashed_string_literal(op_array, tmp_name, name_len, tsrm_ls);
        zend_add_hashed_string_literal(op_array, zend_str_tolower_dup(name, name_len), name_len,
                                       tsrm_ls);
    }
    if (ns_separator) {
        if (!unqualified) {
            return ret;
        }
        ns_separator = name + ns_len + 1;
        name_len -= (int) (ns_separator - name);
        name = ns_separator;
    }
    char *original = estrndup(name, name_len);
    char *lowered = zend_str_tolower_dup(name, name_len);

    zend_add_hashed_string_literal(op_array, original, name_len, tsrm_ls);
    zend_add_hashed_string_literal(op_array, lowered, name_len, tsrm_ls);
    return ret;
}
