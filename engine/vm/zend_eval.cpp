/*
** zend_eval.cpp: running a string of PHP code from C, in the scope that is
** running (as eval() does); with a result wanted, the code is an
** expression whose value is returned.
*/
#include "zend_API.h"
#include "vm_call.h"

// Compiles the string, points the executor's globals at the new op array, runs it and puts the
// saved globals back, so it can be called while a script is running. FAILURE means that compiling
// gave no op array; *retval_ptr is then left unwritten.
ZEND_API int zend_eval_stringl(char *str, int str_len, zval *retval_ptr, char *string_name,
                               void ***tsrm_ls)
{
    zval pv;
    zend_op_array *new_op_array;
    zend_op_array *original_active_op_array = EG(active_op_array);
    zend_uint original_compiler_options = CG(compiler_options);
    int retval = FAILURE;

    if (retval_ptr) {
        // For "1+2" the length is 3 + 8 = 11: "return 1+2;" with the semicolon at index 10 and the
        // NUL at 11. Given "a(); b()", only a() would run, since the return ends the code.
        Z_STRLEN(pv) = str_len + sizeof("return ;") - 1;
        Z_STRVAL(pv) = (char *) emalloc(Z_STRLEN(pv) + 1);
        memcpy(Z_STRVAL(pv), "return ", sizeof("return ") - 1);
        memcpy(Z_STRVAL(pv) + sizeof("return ") - 1, str, str_len);
        Z_STRVAL(pv)[Z_STRLEN(pv) - 1] = ';';
        Z_STRVAL(pv)[Z_STRLEN(pv)] = '\0';
    } else {
        Z_STRLEN(pv) = str_len;
        Z_STRVAL(pv) = str;
    }
    Z_TYPE(pv) = IS_STRING;

    // Put back straight after compiling, so files included by the running code do not inherit the
    // eval options.
    CG(compiler_options) = ZEND_COMPILE_DEFAULT_FOR_EVAL;
    new_op_array = zend_compile_string(&pv, string_name, tsrm_ls);
    CG(compiler_options) = original_compiler_options;

    if (new_op_array) {
        zval *local_retval_ptr = NULL;
        zval **original_return_value_ptr_ptr = EG(return_value_ptr_ptr);
        zend_op **original_opline_ptr = EG(opline_ptr);
        zend_bool original_interactive = CG(interactive);

        EG(return_value_ptr_ptr) = &local_retval_ptr;
        EG(active_op_array) = new_op_array;
        EG(no_extensions) = 1;
        // The caller may be a function whose variables still live only in its frame; the table
        // lets the evaluated code find them by name.
        if (!EG(active_symbol_table)) {
            zend_rebuild_symbol_table(tsrm_ls);
        }
        CG(interactive) = 0;
        zend_try {
            zend_execute(new_op_array, tsrm_ls);
        } zend_catch {
            destroy_op_array(new_op_array, tsrm_ls);
            efree(new_op_array);
            zend_bailout();
        } zend_end_try();
        CG(interactive) = original_interactive;

        // A value nobody asked for is released; a wanted one that was never produced becomes null.
        if (local_retval_ptr && retval_ptr) {
            zend_vm_take_value(retval_ptr, local_retval_ptr);
        } else if (local_retval_ptr) {
            zval_ptr_dtor(&local_retval_ptr);
        } else if (retval_ptr) {
            INIT_ZVAL(*retval_ptr);
        }
        EG(no_extensions) = 0;
        EG(opline_ptr) = original_opline_ptr;
        EG(active_op_array) = original_active_op_array;
        EG(return_value_ptr_ptr) = original_return_value_ptr_ptr;
        destroy_op_array(new_op_array, tsrm_ls);
        efree(new_op_array);
        retval = SUCCESS;
    }
    // Only the "return" form owns its buffer; otherwise pv borrows the caller's str.
    if (retval_ptr) {
        zval_dtor(&pv);
    }
    return retval;
}

ZEND_API int zend_eval_string(char *str, zval *retval_ptr, char *string_name, void ***tsrm_ls)
{
    // strlen stops at the first NUL, so code containing NUL bytes needs zend_eval_stringl.
    return zend_eval_stringl(str, strlen(str), retval_ptr, string_name, tsrm_ls);
}
