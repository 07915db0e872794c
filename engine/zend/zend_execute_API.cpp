/*
** zend_execute_API.cpp: the executor's request state and what the rest of
** the engine may ask of the running executor (is it running, which file,
** line and function).
**
** init_executor and shutdown_executor set up and tear down the executor
** globals that live for one request: the global scope's variables, the
** included-files table, the error handlers and the running-code pointers.
*/
#include "zend.h"
#include "zend_constants.h"
#include "zend_execute.h"
#include "zend_extensions.h"
#include "zend_globals.h"
#include "zend_variables.h"
#include "zend_vm_stack.h"
#include "zend_vm_opcodes.h"

static void zend_extension_activator(void *data, void ***tsrm_ls)
{
    zend_extension *extension = (zend_extension *) data;

    if (extension->activate) {
        extension->activate();
    }
}

static void zend_extension_deactivator(void *data, void ***tsrm_ls)
{
    zend_extension *extension = (zend_extension *) data;

    if (extension->deactivate) {
        extension->deactivate();
    }
}

void init_executor(void ***tsrm_ls)
{
    INIT_ZVAL(EG(uninitialized_zval));
    /* one extra reference, so that nothing ever separates or frees it */
    Z_ADDREF(EG(uninitialized_zval));
    INIT_ZVAL(EG(error_zval));
    EG(uninitialized_zval_ptr) = &EG(uninitialized_zval);
    EG(error_zval_ptr) = &EG(error_zval);
    EG(return_value_ptr_ptr) = NULL;
    EG(no_extensions) = 0;

    EG(function_table) = CG(function_table);
    EG(class_table) = CG(class_table);

    EG(in_execution) = 0;
    EG(in_autoload) = NULL;
    EG(autoload_func) = NULL;

    zend_hash_init(&EG(symbol_table), 50, NULL, ZVAL_PTR_DTOR, 0);
    EG(active_symbol_table) = &EG(symbol_table);

    zend_llist_apply(&zend_extensions, zend_extension_activator, tsrm_ls);
    EG(opline_ptr) = NULL;

    zend_hash_init(&EG(included_files), 5, NULL, NULL, 0);

    EG(user_error_handler) = NULL;
    EG(user_exception_handler) = NULL;
    EG(current_execute_data) = NULL;
    EG(full_tables_cleanup) = 0;
    EG(exception) = NULL;
    EG(prev_exception) = NULL;
    EG(opline_before_exception) = NULL;
    EG(scope) = NULL;
    EG(called_scope) = NULL;
    EG(This) = NULL;
    EG(active_op_array) = NULL;
    EG(exit_status) = 0;
    EG(active) = 1;
    EG(start_op) = NULL;

    zend_vm_stack_init(tsrm_ls);
}

static void zend_free_handler(zval **handler)
{
    if (*handler) {
        zval_ptr_dtor(handler);
        *handler = NULL;
    }
}

/* User functions and classes were declared after every internal one, so
** a walk from the end removes them and stops at the first internal one. */
static int zend_clean_user_function(void *data, void ***tsrm_ls)
{
    return ((zend_function *) data)->type == ZEND_INTERNAL_FUNCTION ? ZEND_HASH_APPLY_STOP
                                                                    : ZEND_HASH_APPLY_REMOVE;
}

static int zend_clean_user_class(void *data, void ***tsrm_ls)
{
    return (*(zend_class_entry **) data)->type == ZEND_INTERNAL_CLASS ? ZEND_HASH_APPLY_STOP
                                                                      : ZEND_HASH_APPLY_REMOVE;
}

void shutdown_executor(void ***tsrm_ls)
{
    zend_try {
        zend_llist_apply(&zend_extensions, zend_extension_deactivator, tsrm_ls);
        zend_hash_graceful_reverse_destroy(&EG(symbol_table));
    } zend_end_try();

    zend_try {
        /* before anything they might use goes away */
        zend_free_handler(&EG(user_error_handler));
        zend_free_handler(&EG(user_exception_handler));
    } zend_end_try();

    zend_try {
        clean_non_persistent_constants(tsrm_ls);
    } zend_end_try();

    zend_try {
        zend_hash_reverse_apply(EG(function_table), zend_clean_user_function, tsrm_ls);
        zend_hash_reverse_apply(EG(class_table), zend_clean_user_class, tsrm_ls);
    } zend_end_try();

    zend_try {
        zend_hash_destroy(&EG(included_files));
    } zend_end_try();

    EG(active_symbol_table) = NULL;
    EG(opline_ptr) = NULL;
    EG(active_op_array) = NULL;
    EG(active) = 0;

    zend_vm_stack_destroy(tsrm_ls);
}

ZEND_API zend_bool zend_is_executing(void ***tsrm_ls)
{
    return EG(in_execution);
}

ZEND_API const char *zend_get_executed_filename(void ***tsrm_ls)
{
    if (EG(active_op_array)) {
        return EG(active_op_array)->filename;
    }
    return "[no active file]";
}

ZEND_API uint zend_get_executed_lineno(void ***tsrm_ls)
{
    if (!EG(opline_ptr)) {
        return 0;
    }
    /* an exception being handled reports the line that threw it */
    if (EG(exception) && (*EG(opline_ptr))->opcode == ZEND_HANDLE_EXCEPTION &&
        (*EG(opline_ptr))->lineno == 0 && EG(opline_before_exception)) {
        return EG(opline_before_exception)->lineno;
    }
    return (*EG(opline_ptr))->lineno;
}

static zend_function *zend_active_function(void ***tsrm_ls)
{
    if (!zend_is_executing(tsrm_ls) || !EG(current_execute_data)) {
        return NULL;
    }
    return EG(current_execute_data)->function_state.function;
}

ZEND_API const char *get_active_class_name(const char **space, void ***tsrm_ls)
{
    zend_function *function = zend_active_function(tsrm_ls);
    zend_class_entry *ce = function ? function->common.scope : NULL;

    if (space) {
        *space = ce ? "::" : "";
    }
    return ce ? ce->name : "";
}

ZEND_API const char *get_active_function_name(void ***tsrm_ls)
{
    zend_function *function = zend_active_function(tsrm_ls);

    if (!function) {
        return NULL;
    }
    switch (function->type) {
        case ZEND_USER_FUNCTION:
            return function->common.function_name ? function->common.function_name : "main";
        case ZEND_INTERNAL_FUNCTION:
            return function->common.function_name;
        default:
            return NULL;
    }
}
