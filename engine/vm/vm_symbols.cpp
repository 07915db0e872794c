/*
** vm_symbols.cpp: where variables live. A compiled variable is bound, on
** first use in a frame, to its entry in the scope's symbol table; a
** function runs without one (its variables live in the frame) until some
** code needs one, and then gets a table built from the frame's variables.
*/
#include "vm_operands.h"
#include "vm_symbols.h"

zval **zend_vm_cv_lookup(zval ***slot, zend_uint var, int bp_type,
                         zend_execute_data *execute_data, void ***tsrm_ls)
{
    const zend_compiled_variable *cv = &EX(op_array)->vars[var];

    if (EG(active_symbol_table) &&
        zend_hash_quick_find(EG(active_symbol_table), cv->name, cv->name_len + 1, cv->hash_value,
                             (void **) slot) == SUCCESS) {
        return *slot;
    }
    switch (bp_type) {
        case BP_VAR_R:
        case BP_VAR_UNSET:
            zend_error(E_NOTICE, "Undefined variable: %s", cv->name);
            /* fall through */
        case BP_VAR_IS:
            return &EG(uninitialized_zval_ptr);
        case BP_VAR_RW:
            zend_error(E_NOTICE, "Undefined variable: %s", cv->name);
            /* fall through */
        default:
            /* a write binds the variable to the shared null; the write
            ** itself separates it */
            Z_ADDREF(EG(uninitialized_zval));
            if (!EG(active_symbol_table)) {
                *slot = EX_CV_SLOT(var);
                **slot = &EG(uninitialized_zval);
            } else {
                zend_hash_quick_update(EG(active_symbol_table), cv->name, cv->name_len + 1,
                                       cv->hash_value, &EG(uninitialized_zval_ptr),
                                       sizeof(zval *), (void **) slot);
            }
            return *slot;
    }
}

/* The frame of the innermost running op array (frames of internal calls
** made through call_user_function have none). */
static zend_execute_data *zend_vm_user_frame(void ***tsrm_ls)
{
    zend_execute_data *ex = EG(current_execute_data);

    while (ex && !ex->op_array) {
        ex = ex->prev_execute_data;
    }
    return ex;
}

ZEND_API void zend_rebuild_symbol_table(void ***tsrm_ls)
{
    zend_execute_data *ex;
    zend_op_array *op_array;

    if (EG(active_symbol_table)) {
        return;
    }
    ex = zend_vm_user_frame(tsrm_ls);
    if (!ex) {
        return;
    }
    if (ex->symbol_table) {
        EG(active_symbol_table) = ex->symbol_table;
        return;
    }
    op_array = ex->op_array;
    ALLOC_HASHTABLE(EG(active_symbol_table));
    zend_hash_init(EG(active_symbol_table), op_array->last_var, NULL, ZVAL_PTR_DTOR, 0);
    ex->symbol_table = EG(active_symbol_table);

    if (op_array->this_var != (zend_uint) -1 && !ex->CVs[op_array->this_var] && EG(This)) {
        ex->CVs[op_array->this_var] =
            (zval **) (ex->CVs + op_array->last_var) + op_array->this_var;
        *ex->CVs[op_array->this_var] = EG(This);
    }
    /* the bound variables move into the table; their slots follow them */
    for (int i = 0; i < op_array->last_var; i++) {
        if (ex->CVs[i]) {
            zend_hash_quick_update(EG(active_symbol_table), op_array->vars[i].name,
                                   op_array->vars[i].name_len + 1, op_array->vars[i].hash_value,
                                   ex->CVs[i], sizeof(zval *), (void **) &ex->CVs[i]);
        }
    }
}

HashTable *zend_vm_target_symbol_table(int fetch_type, void ***tsrm_ls)
{
    switch (fetch_type) {
        case ZEND_FETCH_LOCAL:
            if (!EG(active_symbol_table)) {
                zend_rebuild_symbol_table(tsrm_ls);
            }
            return EG(active_symbol_table);
        case ZEND_FETCH_STATIC:
            if (!EG(active_op_array)->static_variables) {
                ALLOC_HASHTABLE(EG(active_op_array)->static_variables);
                zend_hash_init(EG(active_op_array)->static_variables, 2, NULL, ZVAL_PTR_DTOR, 0);
            }
            return EG(active_op_array)->static_variables;
        default:
            return &EG(symbol_table);
    }
}

void zend_vm_destroy_symbol_table(HashTable *symbol_table)
{
    zend_hash_destroy(symbol_table);
    FREE_HASHTABLE(symbol_table);
}

void zend_vm_delete_variable(zend_execute_data *ex, HashTable *table, const char *name,
                             int name_len, ulong hash_value)
{
    for (; ex; ex = ex->prev_execute_data) {
        if (!ex->op_array || ex->symbol_table != table) {
            continue;
        }
        for (int i = 0; i < ex->op_array->last_var; i++) {
            const zend_compiled_variable *cv = &ex->op_array->vars[i];

            if (cv->hash_value == hash_value && cv->name_len == name_len &&
                !memcmp(cv->name, name, name_len)) {
                ex->CVs[i] = NULL;
                break;
            }
        }
    }
    zend_hash_quick_del(table, name, name_len + 1, hash_value);
}
