/*
** call_user_function.cpp: calling PHP functions from C (call_user_func,
** callbacks of the array functions, __autoload): the callable is resolved,
** the arguments go onto the argument stack as the executor's calls put
** them, and a user function runs in a frame of its own through
** zend_execute.
**
** A frame without an op array stands for the C caller, so that the called
** function finds its arguments and error messages name the right caller.
*/
#include "zend_API.h"
#include "vm_call.h"
#include "vm_operands.h"
#include "vm_state.h"
#include "vm_symbols.h"

// Finds a function by lowercased name, puts the parameters on the argument stack and runs the body
// through zend_execute or the internal handler. call_user_function only adapts plain zval pointers
// and the result; call_user_function_ex does the work. That one links a frame on the C stack into
// the chain for the length of the call and puts This, scope and called scope back afterwards.
// Parameters are sent before any of that state changes, so a failure there only has to drop what
// was sent.
zend_function *zend_vm_resolve_callable(zval *callable, HashTable *function_table,
                                        void ***tsrm_ls)
{
    zend_function *fbc;
    const char *name;
    int name_len;
    char *lcname;
    int found;

    if (Z_TYPE_P(callable) != IS_STRING) {
        return NULL;
    }
    name = Z_STRVAL_P(callable);
    name_len = Z_STRLEN_P(callable);
    // One leading backslash is dropped, since the table holds names without it: "\strlen" (7)
    // becomes "strlen" (6).
    if (name_len > 0 && name[0] == '\\') {
        name++;
        name_len--;
    }
    lcname = zend_str_tolower_dup(name, name_len);
    // Keys count their closing NUL, so "strlen" is looked up with length 7.
    found = zend_hash_find(function_table, lcname, name_len + 1, (void **) &fbc);
    efree(lcname);
    return found == SUCCESS ? fbc : NULL;
}

/* Sends params[i] to fbc as the executor would: by reference where the
** function wants one (separating a shared value, unless no_separation
** forbids it), else by value. */
static int zend_vm_send_params(zend_function *fbc, zend_uint param_count, zval **params[],
                               int no_separation, void ***tsrm_ls)
{
    for (zend_uint i = 0; i < param_count; i++) {
        zval *param;

        if (ARG_SHOULD_BE_SENT_BY_REF(fbc, i + 1)) {
            // Setting the reference flag on a shared zval would turn its other holders into
            // references too. With a count of 3, separation leaves 2 on the old zval and gives
            // params[i] a new one with 1, which the stack's reference raises to 2.
            if (!PZVAL_IS_REF(*params[i]) && Z_REFCOUNT_PP(params[i]) > 1) {
                if (no_separation && !ARG_MAY_BE_SENT_BY_REF(fbc, i + 1)) {
                    zend_error(E_WARNING, "Parameter %d to %s%s%s() expected to be a reference, value given",
                               i + 1, fbc->common.scope ? fbc->common.scope->name : "",
                               fbc->common.scope ? "::" : "", fbc->common.function_name);
                    // Parameters sent in earlier rounds stay on the stack; the caller drops them.
                    return FAILURE;
                }
                SEPARATE_ZVAL(params[i]);
            }
            Z_ADDREF_PP(params[i]);
            Z_SET_ISREF_PP(params[i]);
            param = *params[i];
        } else if (PZVAL_IS_REF(*params[i]) || *params[i] == &EG(uninitialized_zval)) {
            // A by-value parameter must not let the function write into a reference set or into
            // the executor's shared null, so it gets its own zval.
            ALLOC_ZVAL(param);
            *param = **params[i];
            // The struct copy brought the source's count and reference flag along; they are reset
            // before the contents are duplicated.
            INIT_PZVAL(param);
            zval_copy_ctor(param);
        } else {
            Z_ADDREF_PP(params[i]);
            param = *params[i];
        }
        zend_vm_send_arg(param, tsrm_ls);
    }
    return SUCCESS;
}

// Points the executor's globals at the function, runs it and puts them back. EG(scope) is the
// exception: call_user_function_ex restores it.
static void zend_vm_call_user(zend_function *fbc, zval **retval_ptr_ptr, HashTable *symbol_table,
                              void ***tsrm_ls)
{
    HashTable *calling_symbol_table = EG(active_symbol_table);
    zval **original_return_value = EG(return_value_ptr_ptr);
    zend_op_array *original_op_array = EG(active_op_array);
    zend_op **original_opline_ptr = EG(opline_ptr);

    EG(scope) = fbc->common.scope;
    EG(active_symbol_table) = symbol_table;
    EG(return_value_ptr_ptr) = retval_ptr_ptr;
    EG(active_op_array) = &fbc->op_array;
    zend_execute(EG(active_op_array), tsrm_ls);
    // With no table passed in, one found here was built during the run and belongs to this call. A
    // table the caller supplied stays the caller's.
    if (!symbol_table && EG(active_symbol_table)) {
        zend_vm_destroy_symbol_table(EG(active_symbol_table));
    }
    EG(active_symbol_table) = calling_symbol_table;
    EG(active_op_array) = original_op_array;
    EG(return_value_ptr_ptr) = original_return_value;
    // zend_vm_leave sets this pointer to NULL, so the caller's value has to be put back.
    EG(opline_ptr) = original_opline_ptr;
}

ZEND_API int call_user_function_ex(HashTable *function_table, zval **object_pp,
                                   zval *function_name, zval **retval_ptr_ptr,
                                   zend_uint param_count, zval **params[], int no_separation,
                                   HashTable *symbol_table, void ***tsrm_ls)
{
    zend_execute_data frame;
    zend_execute_data *execute_data = &frame;
    zend_function *fbc;
    zend_class_entry *current_scope = EG(scope);
    zend_class_entry *current_called_scope = EG(called_scope);
    zval *current_this = EG(This);
    int sent_base;

    // Nothing may run while an exception is pending, so the call is refused and *retval_ptr_ptr
    // stays as it was.
    if (!EG(active) || EG(exception)) {
        return FAILURE;
    }
    fbc = zend_vm_resolve_callable(function_name,
                                   function_table ? function_table : EG(function_table), tsrm_ls);
    if (!fbc) {
        return FAILURE;
    }
    if (EG(current_execute_data)) {
        frame = *EG(current_execute_data);
        // The null op array marks a call from C; zend_verify_arg_error then leaves out the "called
        // in" part.
        EX(op_array) = NULL;
        EX(opline) = NULL;
        EX(object) = NULL;
    } else {
        memset(&frame, 0, sizeof(frame));
    }
    // If the third parameter fails, two are already on the stack; this mark shows how far to drop.
    sent_base = EG(state)->args_top;
    if (zend_vm_send_params(fbc, param_count, params, no_separation, tsrm_ls) == FAILURE) {
        zend_vm_drop_sent_args(sent_base, tsrm_ls);
        return FAILURE;
    }
    EX(function_state).function = fbc;
    // The called function reads its arguments through the previous frame, which will be this one,
    // so they must be set before it runs.
    EX(function_state).arguments = zend_vm_push_sent_args(param_count, tsrm_ls);

    EG(This) = NULL;
    if (fbc->type != ZEND_INTERNAL_FUNCTION) {
        EG(called_scope) = NULL;
    }
    EX(prev_execute_data) = EG(current_execute_data);
    EG(current_execute_data) = execute_data;

    if (fbc->type == ZEND_USER_FUNCTION) {
        zend_vm_call_user(fbc, retval_ptr_ptr, symbol_table, tsrm_ls);
    } else {
        // An internal handler needs a zval to write to; it starts as null, which is the result
        // when the handler sets nothing.
        ALLOC_INIT_ZVAL(*retval_ptr_ptr);
        if (fbc->common.scope) {
            EG(scope) = fbc->common.scope;
        }
        fbc->internal_function.handler(param_count, *retval_ptr_ptr, retval_ptr_ptr, NULL, 1,
                                       tsrm_ls);
    }
    zend_pop_call_arguments(tsrm_ls);

    EG(This) = current_this;
    EG(scope) = current_scope;
    EG(called_scope) = current_called_scope;
    EG(current_execute_data) = EX(prev_execute_data);
    return SUCCESS;
}

// Moves a counted value into dst. A sole holder's contents pass over and only the zval shell is
// freed; a shared value is duplicated and one reference given back.
void zend_vm_take_value(zval *dst, zval *value)
{
    *dst = *value;
    if (Z_REFCOUNT_P(value) > 1) {
        zval_copy_ctor(dst);
        Z_DELREF_P(value);
    } else {
        FREE_ZVAL(value);
    }
    INIT_PZVAL(dst);
}

ZEND_API int call_user_function(HashTable *function_table, zval **object_pp,
                                zval *function_name, zval *retval_ptr, zend_uint param_count,
                                zval *params[], void ***tsrm_ls)
{
    zval ***params_array = param_count ? (zval ***) safe_emalloc(param_count, sizeof(zval **), 0)
                                       : NULL;
    zval *local_retval_ptr = NULL;
    int ex_retval;

    for (zend_uint i = 0; i < param_count; i++) {
        // The extra level of indirection lets a separation replace the pointer in the caller's own
        // array.
        params_array[i] = &params[i];
    }
    ex_retval = call_user_function_ex(function_table, object_pp, function_name, &local_retval_ptr,
                                      param_count, params_array, 1, NULL, tsrm_ls);
    if (local_retval_ptr) {
        zend_vm_take_value(retval_ptr, local_retval_ptr);
    } else {
        // No result came back, because the call was refused or the function left none, so the
        // caller still gets a valid null.
        INIT_ZVAL(*retval_ptr);
    }
    if (params_array) {
        efree(params_array);
    }
    return ex_retval;
}
