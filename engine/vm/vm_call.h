/*
** vm_call.h: making calls and coming back from them.
**
** The protocol: a call being prepared lives in the caller's frame
** (EX(fbc), EX(object), EX(called_scope)); its arguments are sent one by
** one onto the executor's argument stack. The call itself pushes them as
** the call's frame on EG(argument_stack) (arguments, then their count) and
** points the caller's EX(function_state).arguments at the count; the
** called user function reads its arguments from there through its frame's
** prev_execute_data. A user function is entered without a C call when the
** engine's executor is execute(): the handler returns ZEND_VM_ENTER, and
** the called frame's return comes back through zend_vm_leave.
*/
#ifndef VM_CALL_H
#define VM_CALL_H

#include "vm_operands.h"

/* The top argc sent arguments become the call's frame on the engine's
** argument stack, which takes over their references; returns the address
** of the frame's count (what function_state.arguments holds). */
void **zend_vm_push_sent_args(int argc, void ***tsrm_ls);

/* Calls EX(function_state).function with the top opline->extended_value
** arguments sent, for the ZEND_DO_FCALL* op at EX(opline). Returns what
** the handler returns. */
int zend_vm_do_fcall(zend_execute_data *execute_data, void ***tsrm_ls);

/* The end of the running op array's frame (ZEND_RETURN): back to the
** caller's frame, or out of execute(). */
int zend_vm_leave(zend_execute_data *execute_data, void ***tsrm_ls);

/* After an included file ran, in the frame of the ZEND_INCLUDE_OR_EVAL. */
void zend_vm_include_done(zend_execute_data *execute_data, zend_op_array *new_op_array,
                          void ***tsrm_ls);

/* The running user function's argument arg_num (1-based), or NULL when the
** caller sent fewer. */
zval **zend_vm_get_arg(zend_uint arg_num, void ***tsrm_ls);

/* The function of `function_table` a callable value names (a function
** name, any letter case, with or without a leading backslash), or NULL. */
zend_function *zend_vm_resolve_callable(zval *callable, HashTable *function_table,
                                        void ***tsrm_ls);

/* Moves the value of the zval `value` (a call's result, one reference of
** which the caller holds) into `dst`, dropping that reference. */
void zend_vm_take_value(zval *dst, zval *value);

/* Checks an argument (NULL: a missing one) against the function's type
** hint; 0 after reporting a mismatch. */
int zend_verify_arg_type(zend_function *zf, zend_uint arg_num, zval *arg, void ***tsrm_ls);

#endif
