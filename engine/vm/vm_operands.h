/*
** vm_operands.h: how handlers reach their operands and results, and how
** they move on. Shared by every handler file.
**
** Operand kinds (op1_type, op2_type):
**   IS_CONST    op.zv, the literal's value (read only: the op codes of a
**               cached script are shared by every process);
**   IS_TMP_VAR  a temporary holding a value: EX_T(op.var).tmp_var, owned
**               by the op that reads it;
**   IS_VAR      a temporary holding a variable: EX_T(op.var).var.ptr_ptr
**               (where the variable lives) and .ptr (its zval, for values
**               that live nowhere else), or a string offset (ptr_ptr NULL,
**               str_offset.str the string, .offset the position);
**   IS_CV       compiled variable op.var of the frame: EX(CVs)[op.var] is
**               the address of its zval pointer (in the symbol table, or in
**               the frame when the function runs without one), bound on
**               first use;
**   IS_UNUSED   nothing.
** op.var of a temporary is its byte offset in the frame's temporaries.
**
** A variable stored into an IS_VAR result is locked (one reference more);
** the op that reads the result unlocks it and frees it afterwards when it
** was the last reference (zend_free_op). A result marked EXT_TYPE_UNUSED is
** not produced at all.
**
** Handlers are templates over the kinds of op1 and op2 (VM_ANY: read the
** kind from the op); the handler table instantiates them per kind for
** opcodes where that pays.
*/
#ifndef VM_OPERANDS_H
#define VM_OPERANDS_H

#include "zend.h"
#include "zend_compile.h"
#include "zend_execute.h"
#include "zend_globals.h"
#include "zend_operators.h"
#include "zend_variables.h"

#define VM_ANY 0
#define VM_KIND(kind, actual) ((kind) != VM_ANY ? (kind) : (actual))

#define EX(element) execute_data->element
#define EX_T(offset) (*(temp_variable *) ((char *) execute_data->Ts + (offset)))
#define EX_CV(var) (execute_data->CVs[var])
/* The frame's own slot of compiled variable `var`, for a frame without a
** symbol table. */
#define EX_CV_SLOT(var) \
    ((zval **) (execute_data->CVs + execute_data->op_array->last_var) + (var))

#define USE_OPLINE zend_op *opline = EX(opline);

#define ZEND_VM_RETURN() return 1
#define ZEND_VM_ENTER() return 2
#define ZEND_VM_LEAVE() return 3
#define ZEND_VM_NEXT_OPCODE() \
    do { EX(opline) = opline + 1; return 0; } while (0)
/* Past this op and the ZEND_OP_DATA that completes it. */
#define ZEND_VM_NEXT_OPCODE_PAST_DATA() \
    do { EX(opline) = opline + 2; return 0; } while (0)
#define ZEND_VM_JMP(target) \
    do { EX(opline) = (target); return 0; } while (0)

#define RETURN_VALUE_USED(opline) (!((opline)->result_type & EXT_TYPE_UNUSED))

/* A read of an IS_VAR result that dropped the last reference leaves the
** zval here, to be freed once the op is done with it. A temporary read
** through the generic path is tagged with bit 0: it is destroyed in place,
** never freed. */
typedef struct _zend_free_op {
    zval *var;
} zend_free_op;

#define TMP_FREE(z) ((zval *) (((zend_uintptr_t) (z)) | 1L))
#define IS_TMP_FREE(should_free) ((zend_uintptr_t) (should_free).var & 1L)

static inline void zend_free_op_release(zend_free_op *should_free)
{
    if (!should_free->var) {
        return;
    }
    if ((zend_uintptr_t) should_free->var & 1L) {
        zval_dtor((zval *) ((zend_uintptr_t) should_free->var & ~1L));
    } else {
        zval_ptr_dtor(&should_free->var);
    }
}

#define FREE_OP(should_free) zend_free_op_release(&(should_free))
#define FREE_OP_IF_VAR(should_free)                                                  \
    do {                                                                             \
        if ((should_free).var != NULL && !IS_TMP_FREE(should_free)) {                 \
            zval_ptr_dtor(&(should_free).var);                                       \
        }                                                                            \
    } while (0)
#define FREE_OP_VAR_PTR(should_free)                                                 \
    do {                                                                             \
        if ((should_free).var) {                                                     \
            zval_ptr_dtor(&(should_free).var);                                       \
        }                                                                            \
    } while (0)

#define PZVAL_LOCK(z) Z_ADDREF_P(z)

static inline void zend_pzval_unlock(zval *z, zend_free_op *should_free)
{
    if (!Z_DELREF_P(z)) {
        Z_SET_REFCOUNT_P(z, 1);
        Z_UNSET_ISREF_P(z);
        should_free->var = z;
    } else {
        should_free->var = NULL;
        /* a reference that nothing else shares is a plain value again */
        if (Z_ISREF_P(z) && Z_REFCOUNT_P(z) == 1) {
            Z_UNSET_ISREF_P(z);
        }
    }
}

#define PZVAL_UNLOCK(z, f) zend_pzval_unlock((z), (f))

static inline void zend_pzval_unlock_free(zval *z, void ***tsrm_ls)
{
    if (!Z_DELREF_P(z) && z != &EG(uninitialized_zval)) {
        zval_dtor(z);
        efree(z);
    }
}

#define AI_SET_PTR(t, val)                  \
    do {                                    \
        temp_variable *__t = (t);           \
        __t->var.ptr = (val);               \
        __t->var.ptr_ptr = &__t->var.ptr;   \
    } while (0)

/* The result of an op that yields the shared null (a failed write). */
#define ZEND_VM_RESULT_UNINITIALIZED(opline)                                         \
    do {                                                                             \
        if (RETURN_VALUE_USED(opline)) {                                             \
            PZVAL_LOCK(&EG(uninitialized_zval));                                     \
            AI_SET_PTR(&EX_T((opline)->result.var), &EG(uninitialized_zval));        \
        }                                                                            \
    } while (0)

/* The result of isset() (extended_value ZEND_ISSET) or empty() of the
** variable `value` (NULL: there is none). */
static inline void zend_vm_isset_result(zend_op *opline, zval **value,
                                        zend_execute_data *execute_data)
{
    int result;

    if (opline->extended_value & ZEND_ISSET) {
        result = value && Z_TYPE_PP(value) != IS_NULL;
    } else {
        result = !value || !zend_is_true(*value);
    }
    ZVAL_BOOL(&EX_T(opline->result.var).tmp_var, result);
}

/* Compiled variables: binds the slot on first use, with PHP's notices for
** reads of undefined variables (vm_symbols.cpp). Returns the variable's
** address, or &EG(uninitialized_zval_ptr) for a read that found nothing. */
zval **zend_vm_cv_lookup(zval ***slot, zend_uint var, int bp_type,
                         zend_execute_data *execute_data, void ***tsrm_ls);

static inline zval **zend_vm_cv_ptr_ptr(zend_uint var, int bp_type,
                                        zend_execute_data *execute_data, void ***tsrm_ls)
{
    zval ***slot = &EX_CV(var);

    if (UNEXPECTED(*slot == NULL)) {
        return zend_vm_cv_lookup(slot, var, bp_type, execute_data, tsrm_ls);
    }
    return *slot;
}

/* A string offset read as a value: a new one-character string. */
zval *zend_vm_str_offset_value(temp_variable *t, zend_free_op *should_free, void ***tsrm_ls);

static inline zval *zend_vm_var_ptr(zend_uint var, zend_execute_data *execute_data,
                                    zend_free_op *should_free, void ***tsrm_ls)
{
    temp_variable *t = &EX_T(var);

    if (EXPECTED(t->var.ptr_ptr != NULL)) {
        zval *ptr = t->var.ptr;

        PZVAL_UNLOCK(ptr, should_free);
        return ptr;
    }
    return zend_vm_str_offset_value(t, should_free, tsrm_ls);
}

static inline zval **zend_vm_var_ptr_ptr(zend_uint var, zend_execute_data *execute_data,
                                         zend_free_op *should_free)
{
    temp_variable *t = &EX_T(var);
    zval **ptr_ptr = t->var.ptr_ptr;

    if (EXPECTED(ptr_ptr != NULL)) {
        PZVAL_UNLOCK(*ptr_ptr, should_free);
    } else {
        PZVAL_UNLOCK(t->str_offset.str, should_free);
    }
    return ptr_ptr;
}

/* The operand's value. */
template <int K>
static inline zval *zend_vm_get_zval_ptr(int type, const znode_op *node,
                                         zend_execute_data *execute_data,
                                         zend_free_op *should_free, int bp_type,
                                         void ***tsrm_ls)
{
    switch (VM_KIND(K, type)) {
        case IS_CONST:
            should_free->var = NULL;
            return node->zv;
        case IS_TMP_VAR:
            should_free->var = TMP_FREE(&EX_T(node->var).tmp_var);
            return &EX_T(node->var).tmp_var;
        case IS_VAR:
            return zend_vm_var_ptr(node->var, execute_data, should_free, tsrm_ls);
        case IS_CV:
            should_free->var = NULL;
            return *zend_vm_cv_ptr_ptr(node->var, bp_type, execute_data, tsrm_ls);
        default:
            should_free->var = NULL;
            return NULL;
    }
}

/* The operand's variable (its address): NULL for a string offset, and for
** kinds that are no variable. */
template <int K>
static inline zval **zend_vm_get_zval_ptr_ptr(int type, const znode_op *node,
                                              zend_execute_data *execute_data,
                                              zend_free_op *should_free, int bp_type,
                                              void ***tsrm_ls)
{
    switch (VM_KIND(K, type)) {
        case IS_VAR:
            return zend_vm_var_ptr_ptr(node->var, execute_data, should_free);
        case IS_CV:
            should_free->var = NULL;
            return zend_vm_cv_ptr_ptr(node->var, bp_type, execute_data, tsrm_ls);
        default:
            should_free->var = NULL;
            return NULL;
    }
}

/* In a handler templated over <OP1, OP2>, with zend_free_op free_op1/free_op2. */
#define GET_OP1_ZVAL_PTR(bp) \
    zend_vm_get_zval_ptr<OP1>(opline->op1_type, &opline->op1, execute_data, &free_op1, (bp), tsrm_ls)
#define GET_OP2_ZVAL_PTR(bp) \
    zend_vm_get_zval_ptr<OP2>(opline->op2_type, &opline->op2, execute_data, &free_op2, (bp), tsrm_ls)
#define GET_OP1_ZVAL_PTR_PTR(bp)                                                           \
    zend_vm_get_zval_ptr_ptr<OP1>(opline->op1_type, &opline->op1, execute_data, &free_op1, \
                                  (bp), tsrm_ls)
#define GET_OP2_ZVAL_PTR_PTR(bp)                                                           \
    zend_vm_get_zval_ptr_ptr<OP2>(opline->op2_type, &opline->op2, execute_data, &free_op2, \
                                  (bp), tsrm_ls)
#define OP1_TYPE VM_KIND(OP1, opline->op1_type)
#define OP2_TYPE VM_KIND(OP2, opline->op2_type)

/* The ZEND_OP_DATA that follows an op: its op1 is the value. */
#define GET_OP_DATA_ZVAL_PTR(free_op)                                                      \
    zend_vm_get_zval_ptr<VM_ANY>((opline + 1)->op1_type, &(opline + 1)->op1, execute_data, \
                                 &(free_op), BP_VAR_R, tsrm_ls)

/* Copy-on-write: a variable is given its own zval before it is changed in
** place, unless it is a reference (then every holder sees the change). */
#define PZVAL_IS_REF(z) Z_ISREF_P(z)

static inline void zend_vm_separate(zval **ppzv)
{
    zval *orig = *ppzv;

    if (Z_REFCOUNT_P(orig) > 1) {
        Z_DELREF_P(orig);
        ALLOC_ZVAL(*ppzv);
        **ppzv = *orig;
        zval_copy_ctor(*ppzv);
        Z_SET_REFCOUNT_PP(ppzv, 1);
        Z_UNSET_ISREF_PP(ppzv);
    }
}

#define SEPARATE_ZVAL(ppzv) zend_vm_separate(ppzv)
#define SEPARATE_ZVAL_IF_NOT_REF(ppzv)      \
    do {                                    \
        if (!PZVAL_IS_REF(*(ppzv))) {       \
            zend_vm_separate(ppzv);         \
        }                                   \
    } while (0)
#define SEPARATE_ZVAL_TO_MAKE_IS_REF(ppzv)  \
    do {                                    \
        if (!PZVAL_IS_REF(*(ppzv))) {       \
            zend_vm_separate(ppzv);         \
            Z_SET_ISREF_PP(ppzv);           \
        }                                   \
    } while (0)

#define ZVAL_COPY_VALUE(z, v)               \
    do {                                    \
        (z)->value = (v)->value;            \
        Z_TYPE_P(z) = Z_TYPE_P(v);          \
    } while (0)

/* The literal a constant operand points at, and the one after it (the
** compiler places a lower-cased or otherwise prepared key there). */
#define OP_LITERAL(zv) ((const zend_literal *) (zv))
#define Z_HASH_P(zv) (OP_LITERAL(zv)->hash_value)

/* The run-time cache slot of a literal (allocated at the frame's start). */
#define CACHED_PTR(num) (EX(op_array)->run_time_cache[(num)])
#define CACHE_PTR(num, ptr) (EX(op_array)->run_time_cache[(num)] = (void *) (ptr))

#endif
