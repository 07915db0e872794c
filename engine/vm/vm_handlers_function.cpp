/*
** vm_handlers_function.cpp: the called function's side of a call: its
** parameters (ZEND_RECV, and ZEND_RECV_INIT with a default value; op1.num
** is the parameter's number, the result its compiled variable) and its
** return (ZEND_RETURN, ZEND_RETURN_BY_REF), which ends the frame.
*/
#include "vm_call.h"
#include "vm_constants.h"
#include "vm_table.h"

/* Binds the parameter's compiled variable to `value`, which brings one
** reference along. */
static void zend_vm_bind_param(zend_op *opline, zval *value,
                               zend_execute_data *execute_data, void ***tsrm_ls)
{
    // Fetching for writing gives a usable slot even when the variable does not exist yet.
    zval **var_ptr = zend_vm_cv_ptr_ptr(opline->result.var, BP_VAR_W, execute_data, tsrm_ls);

    // The slot already holds a reference, to the initial null or to an earlier parameter of the
    // same name, which must go before it is overwritten. With two parameters called $a the last
    // one wins.
    zval_ptr_dtor(var_ptr);
    *var_ptr = value;
}

// Only warns: the variable stays unbound and the function body still runs.
static void zend_vm_missing_argument(zend_op *opline, zend_execute_data *execute_data,
                                     void ***tsrm_ls)
{
    zend_op_array *op_array = EX(op_array);
    // With both parts empty for a plain function, one format serves both cases: "f()" without a
    // scope and "A::f()" with one.
    const char *class_name = op_array->scope ? op_array->scope->name : "";
    const char *space = op_array->scope ? "::" : "";
    zend_execute_data *caller = EX(prev_execute_data);

    // A caller without an op_array is not script code and has no file or line to report.
    if (caller && caller->op_array) {
        zend_error(E_WARNING, "Missing argument %u for %s%s%s(), called in %s on line %d and defined",
                   opline->op1.num, class_name, space, get_active_function_name(tsrm_ls),
                   caller->op_array->filename, caller->opline->lineno);
    } else {
        zend_error(E_WARNING, "Missing argument %u for %s%s%s()", opline->op1.num, class_name,
                   space, get_active_function_name(tsrm_ls));
    }
}

ZEND_VM_HANDLER(zend_vm_recv)
{
    USE_OPLINE
    zend_uint arg_num = opline->op1.num;
    zval **param = zend_vm_get_arg(arg_num, tsrm_ls);
    zend_function *function = (zend_function *) EX(op_array);

    if (UNEXPECTED(param == NULL)) {
        // Verification is run with NULL so that a type declaration can object first; the general
        // warning depends on its result being nonzero.
        if (zend_verify_arg_type(function, arg_num, NULL, tsrm_ls)) {
            zend_vm_missing_argument(opline, execute_data, tsrm_ls);
        }
    } else {
        zend_verify_arg_type(function, arg_num, *param, tsrm_ls);
        // The argument stack keeps its own reference, so the variable needs a second one. The
        // value itself is shared, not copied.
        Z_ADDREF_PP(param);
        zend_vm_bind_param(opline, *param, execute_data, tsrm_ls);
    }
    ZEND_VM_NEXT_OPCODE();
}

/* op2 is the default value; a constant in it (or in a constant array) is
** looked up now, on a copy: the literal stays as compiled. */
ZEND_VM_HANDLER(zend_vm_recv_init)
{
    USE_OPLINE
    zend_uint arg_num = opline->op1.num;
    zval **param = zend_vm_get_arg(arg_num, tsrm_ls);
    zval *value;

    if (param == NULL) {
        ALLOC_ZVAL(value);
        if ((Z_TYPE_P(opline->op2.zv) & IS_CONSTANT_TYPE_MASK) == IS_CONSTANT ||
            Z_TYPE_P(opline->op2.zv) == IS_CONSTANT_ARRAY) {
            *value = *opline->op2.zv;
            // The structure copy brought the literal's count along. It is set to 1 so that the
            // update treats this zval as unshared and works on it directly.
            Z_SET_REFCOUNT_P(value, 1);
            // A NULL second argument asks for no change in place, which protects the contents
            // still shared with the literal.
            zval_update_constant(&value, NULL, tsrm_ls);
        } else {
            zend_vm_copy_constant(value, opline->op2.zv);
        }
        // Leaves a count of 1 and no reference flag, the single reference that
        // zend_vm_bind_param() takes over.
        INIT_PZVAL(value);
    } else {
        value = *param;
        Z_ADDREF_P(value);
    }
    // Unlike zend_vm_recv, this checks the default as well as a passed argument, and after
    // constants are resolved, so the real type is seen.
    zend_verify_arg_type((zend_function *) EX(op_array), arg_num, value, tsrm_ls);
    zend_vm_bind_param(opline, value, execute_data, tsrm_ls);
    ZEND_VM_NEXT_OPCODE();
}

/* A copy of `value` as the return value. */
static void zend_vm_return_copy(zval *value, zend_bool owns_contents, void ***tsrm_ls)
{
    zval *ret;

    ALLOC_ZVAL(ret);
    INIT_PZVAL_COPY(ret, value);
    // A temporary's contents move into the new zval and must not be freed again by the caller.
    // Other values keep theirs, so the contents are duplicated.
    if (!owns_contents) {
        zval_copy_ctor(ret);
    }
    *EG(return_value_ptr_ptr) = ret;
}

struct zend_vm_return {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval *retval_ptr = GET_OP1_ZVAL_PTR(BP_VAR_R);

        // Nobody wants the result. A temporary is destroyed here, and a VAR is released further
        // down.
        if (!EG(return_value_ptr_ptr)) {
            if (OP1_TYPE == IS_TMP_VAR) {
                FREE_OP(free_op1);
            }
        } else if (OP1_TYPE == IS_TMP_VAR) {
            zend_vm_return_copy(retval_ptr, 1, tsrm_ls);
        } else if (OP1_TYPE == IS_CONST ||
                   (PZVAL_IS_REF(retval_ptr) && Z_REFCOUNT_P(retval_ptr) > 0)) {
            // Literals stay as compiled, and a reference is copied so that the caller's value does
            // not follow later changes to the variable.
            zend_vm_return_copy(retval_ptr, 0, tsrm_ls);
        } else if (retval_ptr == &EG(uninitialized_zval)) {
            // An undefined variable yields a fresh null, so the executor's shared one is not
            // handed out.
            zval *ret;

            ALLOC_INIT_ZVAL(ret);
            *EG(return_value_ptr_ptr) = ret;
        } else {
            *EG(return_value_ptr_ptr) = retval_ptr;
            // Must come before the operand is released and the frame is left. A local with a count
            // of 1 goes to 2 here, and back to 1 when the frame drops it, so the value survives.
            Z_ADDREF_P(retval_ptr);
        }
        FREE_OP_IF_VAR(free_op1);
        return zend_vm_leave(execute_data, tsrm_ls);
    }
};

struct zend_vm_return_by_ref {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval **retval_ptr_ptr;

        // Literals and temporaries have no variable to refer to, so after a notice they are
        // returned by value.
        if (OP1_TYPE == IS_CONST || OP1_TYPE == IS_TMP_VAR) {
            zval *retval_ptr;

            zend_error(E_NOTICE, "Only variable references should be returned by reference");
            retval_ptr = GET_OP1_ZVAL_PTR(BP_VAR_R);
            if (EG(return_value_ptr_ptr)) {
                zend_vm_return_copy(retval_ptr, OP1_TYPE == IS_TMP_VAR, tsrm_ls);
            } else if (OP1_TYPE == IS_TMP_VAR) {
                FREE_OP(free_op1);
            }
            return zend_vm_leave(execute_data, tsrm_ls);
        }

        retval_ptr_ptr = GET_OP1_ZVAL_PTR_PTR(BP_VAR_W);
        // For a VAR, a missing slot address means a string offset, which has no zval of its own to
        // reference.
        if (OP1_TYPE == IS_VAR && UNEXPECTED(retval_ptr_ptr == NULL)) {
            zend_error_noreturn(E_ERROR, "Cannot return string offsets by reference");
        }
        /* a value that is no variable (a call that returned by value) */
        if (OP1_TYPE == IS_VAR && !Z_ISREF_PP(retval_ptr_ptr) &&
            !(opline->extended_value == ZEND_RETURNS_FUNCTION &&
              EX_T(opline->op1.var).var.fcall_returned_reference) &&
            EX_T(opline->op1.var).var.ptr_ptr == &EX_T(opline->op1.var).var.ptr) {
            zend_error(E_NOTICE, "Only variable references should be returned by reference");
            if (EG(return_value_ptr_ptr)) {
                zend_vm_return_copy(*retval_ptr_ptr, 0, tsrm_ls);
            }
        } else if (EG(return_value_ptr_ptr)) {
            // The flag is set on the variable's own slot, after separating it from by-value
            // sharers, and the caller's reference is counted next. Callee variable and result are
            // then one zval, so a static or global changes through the returned reference.
            SEPARATE_ZVAL_TO_MAKE_IS_REF(retval_ptr_ptr);
            Z_ADDREF_PP(retval_ptr_ptr);
            *EG(return_value_ptr_ptr) = *retval_ptr_ptr;
        }
        FREE_OP_VAR_PTR(free_op1);
        return zend_vm_leave(execute_data, tsrm_ls);
    }
};

// The return handlers specialise on op1 alone, while the two parameter opcodes use one handler for
// their whole row.
void zend_vm_function_handlers(zend_vm_row *rows)
{
    zend_vm_fill(rows[ZEND_RECV], zend_vm_recv);
    zend_vm_fill(rows[ZEND_RECV_INIT], zend_vm_recv_init);
    zend_vm_fill_by_op1<zend_vm_return>(rows[ZEND_RETURN]);
    zend_vm_fill_by_op1<zend_vm_return_by_ref>(rows[ZEND_RETURN_BY_REF]);
}
