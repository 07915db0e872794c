/*
** vm_call.cpp: calls from running code (ZEND_DO_FCALL and
** ZEND_DO_FCALL_BY_NAME), the return out of a frame, argument access for
** the called function, and type-hint checks.
*/
#include "zend_API.h"
#include "vm_call.h"
#include "vm_state.h"
#include "vm_symbols.h"

// Carries a call from the caller's frame to the function and back. zend_vm_do_fcall saves the
// caller's state and moves the sent arguments to the argument stack. It then runs an internal
// handler on the spot, or sets the globals for a user function and lets the run loop enter it. In
// that case the clean-up waits for zend_vm_leave, which frees the finished frame and resumes the
// caller. Argument access and type checks rely on the count lying directly above the arguments,
// with its address kept in the calling frame.
void **zend_vm_push_sent_args(int argc, void ***tsrm_ls)
{
    zend_executor_state *state = EG(state);
    zval **args = state->args + state->args_top - argc;

    zend_push_call_arguments(argc, args, tsrm_ls);
    for (int i = 0; i < argc; i++) {
        Z_DELREF_P(args[i]);
    }
    state->args_top -= argc;
    return EG(argument_stack)->top - 1;
}

/* What every call undoes in the caller's frame once it is over. */
static void zend_vm_call_done(zend_execute_data *execute_data, zend_bool restore_scope,
                              void ***tsrm_ls)
{
    EX(function_state).function = (zend_function *) EX(op_array);
    EX(function_state).arguments = NULL;
    if (restore_scope) {
        // The call owned the reference to its object, so it is released here, before the caller's
        // This overwrites the pointer.
        if (EG(This)) {
            zval_ptr_dtor(&EG(This));
        }
        EG(This) = EX(current_this);
        EG(scope) = EX(current_scope);
        EG(called_scope) = EX(current_called_scope);
    }
    EX(object) = EX(current_object);
    zend_pop_call_arguments(tsrm_ls);
}

/* ...and what a call of a user function undoes besides. */
static void zend_vm_user_call_done(zend_execute_data *execute_data, void ***tsrm_ls)
{
    EG(opline_ptr) = &EX(opline);
    EG(active_op_array) = EX(op_array);
    EG(return_value_ptr_ptr) = EX(original_return_value);
    // The function started without a symbol table, so one present now was built during its run. It
    // has to go before the next assignment loses the pointer.
    if (EG(active_symbol_table)) {
        zend_vm_destroy_symbol_table(EG(active_symbol_table));
    }
    EG(active_symbol_table) = EX(symbol_table);
    // Scope is restored unconditionally, since zend_vm_do_fcall saves it for every user function.
    zend_vm_call_done(execute_data, 1, tsrm_ls);
}

// Abstract methods stop the script, while deprecated functions only raise a notice and still run.
// An instance method called without an object runs if its flags allow a static call, and is fatal
// otherwise.
static void zend_vm_check_callable_kind(zend_function *fbc, zend_execute_data *execute_data)
{
    if (UNEXPECTED(fbc->common.fn_flags & (ZEND_ACC_ABSTRACT | ZEND_ACC_DEPRECATED))) {
        if (fbc->common.fn_flags & ZEND_ACC_ABSTRACT) {
            zend_error_noreturn(E_ERROR, "Cannot call abstract method %s::%s()",
                                fbc->common.scope->name, fbc->common.function_name);
        }
        zend_error(E_DEPRECATED, "Function %s%s%s() is deprecated",
                   fbc->common.scope ? fbc->common.scope->name : "",
                   fbc->common.scope ? "::" : "", fbc->common.function_name);
    }
    if (fbc->common.scope && !(fbc->common.fn_flags & ZEND_ACC_STATIC) && !EX(object)) {
        if (fbc->common.fn_flags & ZEND_ACC_ALLOW_STATIC) {
            zend_error(E_STRICT, "Non-static method %s::%s() should not be called statically",
                       fbc->common.scope->name, fbc->common.function_name);
        } else {
            zend_error_noreturn(E_ERROR, "Non-static method %s::%s() cannot be called statically",
                                fbc->common.scope->name, fbc->common.function_name);
        }
    }
}

static void zend_vm_verify_internal_args(zend_function *fbc, void **arguments, ulong argc,
                                         void ***tsrm_ls)
{
    zval **p = (zval **) arguments;

    for (ulong i = 1; i <= argc; i++) {
        // p is the count's slot and the arguments lie below it: with argc 3, argument 1 is at p -
        // 3 and argument 3 at p - 1.
        zend_verify_arg_type(fbc, i, *(p - argc + i - 1), tsrm_ls);
    }
}

int zend_vm_do_fcall(zend_execute_data *execute_data, void ***tsrm_ls)
{
    zend_op *opline = EX(opline);
    zend_function *fbc = EX(function_state).function;
    zend_bool restore_scope = 0;

    zend_vm_check_callable_kind(fbc, execute_data);
    // A plain internal function skips this block and so runs with the caller's This and scope
    // still in place.
    if (fbc->type == ZEND_USER_FUNCTION || fbc->common.scope) {
        restore_scope = 1;
        EX(current_this) = EG(This);
        EX(current_scope) = EG(scope);
        EX(current_called_scope) = EG(called_scope);
        EG(This) = EX(object);
        // An internal method called on an object runs with no scope; user functions and static
        // calls get the function's own class, which is NULL for a plain function.
        EG(scope) = (fbc->type == ZEND_USER_FUNCTION || !EX(object)) ? fbc->common.scope : NULL;
        EG(called_scope) = EX(called_scope);
    }
    zend_vm_pop_pending_call(execute_data, tsrm_ls);
    // This must precede the type checks and the handler, which find the arguments through it.
    EX(function_state).arguments = zend_vm_push_sent_args(opline->extended_value, tsrm_ls);

    if (fbc->type == ZEND_INTERNAL_FUNCTION) {
        temp_variable *ret = &EX_T(opline->result.var);

        if (fbc->common.arg_info) {
            zend_vm_verify_internal_args(fbc, EX(function_state).arguments,
                                         opline->extended_value, tsrm_ls);
        }
        // The handler gets a zval even when the result is unused; in that case it is released
        // right after the call.
        MAKE_STD_ZVAL(ret->var.ptr);
        ZVAL_NULL(ret->var.ptr);
        ret->var.ptr_ptr = &ret->var.ptr;
        ret->var.fcall_returned_reference = (fbc->common.fn_flags & ZEND_ACC_RETURN_REFERENCE) != 0;
        if (!zend_execute_internal) {
            fbc->internal_function.handler(
                opline->extended_value, ret->var.ptr,
                (fbc->common.fn_flags & ZEND_ACC_RETURN_REFERENCE) ? &ret->var.ptr : NULL,
                EX(object), RETURN_VALUE_USED(opline), tsrm_ls);
        } else {
            // The hook receives just the frame and reads the function and argument count from it,
            // so function_state must be complete by now.
            zend_execute_internal(execute_data, RETURN_VALUE_USED(opline), tsrm_ls);
        }
        if (!RETURN_VALUE_USED(opline)) {
            zval_ptr_dtor(&ret->var.ptr);
        }
        zend_vm_call_done(execute_data, restore_scope, tsrm_ls);
        ZEND_VM_NEXT_OPCODE();
    }

    EX(original_return_value) = EG(return_value_ptr_ptr);
    // Without a symbol table, the new frame keeps the function's variables in its own slots.
    EG(active_symbol_table) = NULL;
    EG(active_op_array) = &fbc->op_array;
    // A null return pointer tells the function that nobody wants its result.
    EG(return_value_ptr_ptr) = NULL;
    if (RETURN_VALUE_USED(opline)) {
        temp_variable *ret = &EX_T(opline->result.var);

        ret->var.ptr = NULL;
        EG(return_value_ptr_ptr) = &ret->var.ptr;
        ret->var.ptr_ptr = &ret->var.ptr;
        ret->var.fcall_returned_reference = (fbc->common.fn_flags & ZEND_ACC_RETURN_REFERENCE) != 0;
    }
    // With the standard executor the loop enters the op array set above, and zend_vm_leave cleans
    // up later. A replaced zend_execute runs the function to its end within this call, so the
    // clean-up and the step to the next op follow here.
    if (EXPECTED(zend_execute == execute)) {
        ZEND_VM_ENTER();
    }
    zend_execute(EG(active_op_array), tsrm_ls);
    zend_vm_user_call_done(execute_data, tsrm_ls);
    ZEND_VM_NEXT_OPCODE();
}

// Undoes an include or eval in the including frame. The symbol table is left alone, unlike after a
// function call, and the op array is destroyed, since it served this one run.
void zend_vm_include_done(zend_execute_data *execute_data, zend_op_array *new_op_array,
                          void ***tsrm_ls)
{
    zend_op *opline = EX(opline);

    EX(function_state).function = (zend_function *) EX(op_array);
    EX(function_state).arguments = NULL;
    EX(object) = EX(current_object);
    EG(opline_ptr) = &EX(opline);
    EG(active_op_array) = EX(op_array);
    EG(return_value_ptr_ptr) = EX(original_return_value);
    destroy_op_array(new_op_array, tsrm_ls);
    efree(new_op_array);
    /* a file without a return statement returns 1 */
    if (RETURN_VALUE_USED(opline) && !EX_T(opline->result.var).var.ptr) {
        zval *retval;

        ALLOC_ZVAL(retval);
        ZVAL_LONG(retval, 1);
        INIT_PZVAL(retval);
        EX_T(opline->result.var).var.ptr = retval;
    }
}

// Ends the current frame and decides where control goes: out of execute() for an outermost frame,
// otherwise on to the caller's next op.
int zend_vm_leave(zend_execute_data *execute_data, void ***tsrm_ls)
{
    zend_op_array *op_array = EX(op_array);
    // Both values are read now because the frame that holds them is freed below.
    zend_bool nested = EX(nested);

    EG(current_execute_data) = EX(prev_execute_data);
    EG(opline_ptr) = NULL;
    // Without a symbol table the slots own their values and must release them; an empty slot is a
    // variable that was never used. With a table, the values belong to the table.
    if (!EG(active_symbol_table)) {
        zval ***cv = EX(CVs), ***end = cv + op_array->last_var;

        for (; cv != end; cv++) {
            if (*cv) {
                zval_ptr_dtor(*cv);
            }
        }
    }
    zend_vm_frame_free(execute_data, tsrm_ls);
    // The frame was started by a C call of execute(), and that caller restores its own globals.
    if (!nested) {
        ZEND_VM_RETURN();
    }

    execute_data = EG(current_execute_data);
    // The caller's opline still stands on the op that started the call, which tells an include
    // from a function call.
    if (EX(opline)->opcode == ZEND_INCLUDE_OR_EVAL) {
        zend_vm_include_done(execute_data, op_array, tsrm_ls);
    } else {
        zend_vm_user_call_done(execute_data, tsrm_ls);
    }
    // Entering the function did not advance the caller, so without this step the same call would
    // run again.
    EX(opline)++;
    ZEND_VM_LEAVE();
}

// Gives the address of an argument's slot, counted from 1, or NULL past the last one. With 3
// arguments, number 1 is at p - 3 and number 3 at p - 1.
zval **zend_vm_get_arg(zend_uint arg_num, void ***tsrm_ls)
{
    void **p = EG(current_execute_data)->prev_execute_data->function_state.arguments;
    zend_uint arg_count = (zend_uint) (zend_uintptr_t) *p;

    if (arg_num > arg_count) {
        return NULL;
    }
    return (zval **) p - arg_count + arg_num - 1;
}

// The result is 0 on every path, so a check can return it directly as its failure. The error is
// recoverable: a user's handler may let execution go on.
static int zend_verify_arg_error(const zend_function *zf, zend_uint arg_num,
                                 const char *need_msg, const char *need_kind,
                                 const char *given_msg, void ***tsrm_ls)
{
    zend_execute_data *ptr = EG(current_execute_data)->prev_execute_data;
    const char *fclass = zf->common.scope ? zf->common.scope->name : "";
    const char *fsep = zf->common.scope ? "::" : "";

    // A frame without an op array has no file or line to name.
    if (ptr && ptr->op_array) {
        zend_error(E_RECOVERABLE_ERROR,
                   "Argument %d passed to %s%s%s() must %s%s, %s given, called in %s on line %d "
                   "and defined",
                   arg_num, fclass, fsep, zf->common.function_name, need_msg, need_kind,
                   given_msg, ptr->op_array->filename, ptr->opline->lineno);
    } else {
        zend_error(E_RECOVERABLE_ERROR, "Argument %d passed to %s%s%s() must %s%s, %s given",
                   arg_num, fclass, fsep, zf->common.function_name, need_msg, need_kind,
                   given_msg);
    }
    return 0;
}

int zend_verify_arg_type(zend_function *zf, zend_uint arg_num, zval *arg, void ***tsrm_ls)
{
    const zend_arg_info *info;
    const char *given;

    // Arguments beyond the declared ones have no hint: with 2 declared, a third passes unchecked.
    if (!zf->common.arg_info || arg_num > zf->common.num_args) {
        return 1;
    }
    info = &zf->common.arg_info[arg_num - 1];
    // A null arg means none was passed, and the message then says "none given".
    given = arg ? zend_zval_type_name(arg) : "none";

    if (info->class_name) {
        /* only an object of the class fits, or null when the hint allows it */
        if (arg && Z_TYPE_P(arg) == IS_NULL && info->allow_null) {
            return 1;
        }
        return zend_verify_arg_error(zf, arg_num, "be an instance of ", info->class_name, given,
                                     tsrm_ls);
    }
    switch (info->type_hint) {
        case IS_ARRAY:
            if (arg && (Z_TYPE_P(arg) == IS_ARRAY || (Z_TYPE_P(arg) == IS_NULL && info->allow_null))) {
                return 1;
            }
            return zend_verify_arg_error(zf, arg_num, "be of the type array", "", given, tsrm_ls);
        case IS_CALLABLE:
            // Uses the same lookup as calls from C, so a string passes if it names a function in
            // the global table.
            if (arg && (zend_vm_resolve_callable(arg, EG(function_table), tsrm_ls) ||
                        (Z_TYPE_P(arg) == IS_NULL && info->allow_null))) {
                return 1;
            }
            return zend_verify_arg_error(zf, arg_num, "be callable", "", given, tsrm_ls);
        default:
            return 1;
    }
}
