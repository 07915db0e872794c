/*
** execute.cpp: the run loop. execute() runs an op array in a new frame
** and dispatches every op through its handler; a call of a user function
** enters the called op array in the same loop (ZEND_VM_ENTER) and its
** return comes back to the caller's frame (ZEND_VM_LEAVE), so scripts
** recurse without recursing in C.
**
** A frame is one block from the executor's frame stack: the
** zend_execute_data, the compiled variables' slots (twice last_var
** pointers: the bindings, then the frame's own storage for a function
** without a symbol table), then the temporaries.
*/
#include "vm_operands.h"
#include "vm_state.h"
#include "vm_table.h"

static zend_execute_data *zend_vm_new_frame(zend_op_array *op_array, zend_bool nested,
                                            void ***tsrm_ls)
{
    size_t head = ZEND_MM_ALIGNED_SIZE(sizeof(zend_execute_data));
    size_t cvs = ZEND_MM_ALIGNED_SIZE(sizeof(zval **) * op_array->last_var * 2);
    size_t ts = ZEND_MM_ALIGNED_SIZE(sizeof(temp_variable)) * op_array->T;
    zend_execute_data *execute_data =
        (zend_execute_data *) zend_vm_frame_alloc(head + cvs + ts, tsrm_ls);

    memset(execute_data, 0, sizeof(*execute_data));
    EX(CVs) = (zval ***) ((char *) execute_data + head);
    memset(EX(CVs), 0, sizeof(zval **) * op_array->last_var);
    EX(Ts) = (temp_variable *) ((char *) EX(CVs) + cvs);
    EX(op_array) = op_array;
    EX(symbol_table) = EG(active_symbol_table);
    EX(prev_execute_data) = EG(current_execute_data);
    EX(nested) = nested;
    EG(current_execute_data) = execute_data;

    if (!op_array->run_time_cache && op_array->last_cache_slot) {
        op_array->run_time_cache = (void **) ecalloc(op_array->last_cache_slot, sizeof(void *));
    }
    if (op_array->this_var != (zend_uint) -1 && EG(This)) {
        Z_ADDREF_P(EG(This));
        if (!EG(active_symbol_table)) {
            EX_CV(op_array->this_var) = EX_CV_SLOT(op_array->this_var);
            *EX_CV(op_array->this_var) = EG(This);
        } else if (zend_hash_add(EG(active_symbol_table), "this", sizeof("this"), &EG(This),
                                 sizeof(zval *), (void **) &EX_CV(op_array->this_var)) == FAILURE) {
            Z_DELREF_P(EG(This));
        }
    }

    EX(opline) = (op_array->fn_flags & ZEND_ACC_INTERACTIVE) && EG(start_op) ? EG(start_op)
                                                                             : op_array->opcodes;
    EG(opline_ptr) = &EX(opline);
    EX(function_state).function = (zend_function *) op_array;
    return execute_data;
}

ZEND_API void execute(zend_op_array *op_array, void ***tsrm_ls)
{
    zend_execute_data *execute_data;
    zend_bool nested = 0;
    zend_bool original_in_execution = EG(in_execution);

    if (EG(exception)) {
        return;
    }
    /* outermost: whatever the stacks hold was left by a request that died */
    if (!EG(current_execute_data)) {
        zend_vm_state_reset(tsrm_ls);
    }
    EG(in_execution) = 1;

enter:
    execute_data = zend_vm_new_frame(op_array, nested, tsrm_ls);
    nested = 1;
    for (;;) {
        int ret = EX(opline)->handler(execute_data, tsrm_ls);

        if (EXPECTED(ret == 0)) {
            continue;
        }
        switch (ret) {
            case 1:
                EG(in_execution) = original_in_execution;
                return;
            case 2:
                op_array = EG(active_op_array);
                goto enter;
            default:
                execute_data = EG(current_execute_data);
                break;
        }
    }
}

ZEND_API void execute_internal(zend_execute_data *execute_data_ptr, int return_value_used,
                               void ***tsrm_ls)
{
    zend_execute_data *execute_data = execute_data_ptr;
    zval **return_value_ptr = &EX_T(EX(opline)->result.var).var.ptr;
    zend_function *fbc = EX(function_state).function;

    fbc->internal_function.handler(
        EX(opline)->extended_value, *return_value_ptr,
        (fbc->common.fn_flags & ZEND_ACC_RETURN_REFERENCE) ? return_value_ptr : NULL, EX(object),
        return_value_used, tsrm_ls);
}

ZEND_API void zend_startup_executor(void)
{
    TSRMLS_FETCH();

    if (EG(state)) {
        return;
    }
    zend_vm_startup_state();
    zend_vm_init_handlers();
    zend_execute = execute;
    zend_execute_internal = NULL;
}
