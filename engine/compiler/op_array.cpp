/*
** op_array.cpp: the life cycle of op arrays: creation for the compiler,
** destruction when a script or function is dropped, and the reference a
** copied function takes on the op codes it shares.
**
** Op codes, literals, variable names and argument descriptions may be
** shared by several op arrays (a function bound under two keys, a script
** restored by an opcode cache): `refcount` points at the counter they
** share, and only the last one frees them. Static variables and the
** run-time cache belong to each copy.
*/
#include "zend.h"
#include "zend_compile.h"
#include "zend_extensions.h"
#include "zend_globals.h"
#include "zend_string.h"
#include "zend_variables.h"

ZEND_API void init_op_array(zend_op_array *op_array, zend_uchar type, int initial_ops_size,
                            void ***tsrm_ls)
{
    memset(op_array, 0, sizeof(*op_array));
    op_array->type = type;

    op_array->refcount = (zend_uint *) emalloc(sizeof(zend_uint));
    *op_array->refcount = 1;
    op_array->opcodes = (zend_op *) safe_emalloc(initial_ops_size > 0 ? initial_ops_size : 1,
                                                 sizeof(zend_op), 0);
    op_array->filename = zend_get_compiled_filename(tsrm_ls);
    op_array->this_var = (zend_uint) -1;
    op_array->fn_flags = CG(interactive) ? ZEND_ACC_INTERACTIVE : 0;
    op_array->early_binding = (zend_uint) -1;

    zend_extension_op_array_ctor(op_array);
}

static void destroy_arg_info(zend_arg_info *arg_info, zend_uint num_args)
{
    for (zend_uint i = 0; i < num_args; i++) {
        str_efree(arg_info[i].name);
        if (arg_info[i].class_name) {
            str_efree(arg_info[i].class_name);
        }
    }
    efree(arg_info);
}

ZEND_API void destroy_op_array(zend_op_array *op_array, void ***tsrm_ls)
{
    if (op_array->static_variables) {
        zend_hash_destroy(op_array->static_variables);
        FREE_HASHTABLE(op_array->static_variables);
    }
    if (op_array->run_time_cache) {
        efree(op_array->run_time_cache);
    }
    if (--(*op_array->refcount) > 0) {
        return;
    }
    efree(op_array->refcount);

    if (op_array->vars) {
        for (int i = op_array->last_var - 1; i >= 0; i--) {
            str_efree(op_array->vars[i].name);
        }
        efree(op_array->vars);
    }
    if (op_array->literals) {
        for (int i = 0; i < op_array->last_literal; i++) {
            zval_dtor(&op_array->literals[i].constant);
        }
        efree(op_array->literals);
    }
    if (op_array->opcodes) {
        efree(op_array->opcodes);
    }
    if (op_array->function_name) {
        efree((char *) op_array->function_name);
    }
    if (op_array->doc_comment) {
        efree((char *) op_array->doc_comment);
    }
    if (op_array->brk_cont_array) {
        efree(op_array->brk_cont_array);
    }
    if (op_array->try_catch_array) {
        efree(op_array->try_catch_array);
    }
    /* extensions only saw op arrays that were finished */
    if (op_array->fn_flags & ZEND_ACC_DONE_PASS_TWO) {
        zend_extension_op_array_dtor(op_array);
    }
    if (op_array->arg_info) {
        destroy_arg_info(op_array->arg_info, op_array->num_args);
    }
}

ZEND_API void zend_function_dtor(zend_function *function)
{
    if (function->type == ZEND_USER_FUNCTION) {
        TSRMLS_FETCH();
        destroy_op_array(&function->op_array, tsrm_ls);
    }
}

ZEND_API void function_add_ref(zend_function *function)
{
    zend_op_array *op_array;
    HashTable *shared;
    zval *tmp;

    if (function->type != ZEND_USER_FUNCTION) {
        return;
    }
    op_array = &function->op_array;
    (*op_array->refcount)++;
    if (op_array->static_variables) {
        shared = op_array->static_variables;
        ALLOC_HASHTABLE(op_array->static_variables);
        zend_hash_init(op_array->static_variables, zend_hash_num_elements(shared), NULL,
                       ZVAL_PTR_DTOR, 0);
        zend_hash_copy(op_array->static_variables, shared, (copy_ctor_func_t) zval_add_ref, &tmp,
                       sizeof(zval *));
    }
    op_array->run_time_cache = NULL;
}
