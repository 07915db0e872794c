/*
** zend_execute.h: running compiled code, and what the rest of the engine
** (and extensions) may ask of the running executor.
*/
#ifndef ZEND_EXECUTE_H
#define ZEND_EXECUTE_H

#include "zend_compile.h"

BEGIN_EXTERN_C()

/* Runs an op array in a new frame; replaceable, like zend_compile_file. */
extern ZEND_API void (*zend_execute)(zend_op_array *op_array, void ***tsrm_ls);
extern ZEND_API void (*zend_execute_internal)(zend_execute_data *execute_data_ptr,
                                              int return_value_used, void ***tsrm_ls);
ZEND_API void execute(zend_op_array *op_array, void ***tsrm_ls);
ZEND_API void execute_internal(zend_execute_data *execute_data_ptr, int return_value_used,
                               void ***tsrm_ls);

/* Builds the handler table, gives every thread the executor's working
** state and makes execute the engine's executor: called at engine start-up
** once zend_startup has made the executor globals, before any op array
** gets its handlers. Calling it again does nothing. */
ZEND_API void zend_startup_executor(void);

void init_executor(void ***tsrm_ls);
void shutdown_executor(void ***tsrm_ls);
void shutdown_destructors(void ***tsrm_ls);

/* Sets op->handler from the engine's handler table for its opcode and
** operand types. */
ZEND_API void zend_vm_set_opcode_handler(zend_op *op);

ZEND_API zend_bool zend_is_executing(void ***tsrm_ls);
ZEND_API const char *zend_get_executed_filename(void ***tsrm_ls);
ZEND_API uint zend_get_executed_lineno(void ***tsrm_ls);
ZEND_API const char *get_active_class_name(const char **space, void ***tsrm_ls);
ZEND_API const char *get_active_function_name(void ***tsrm_ls);

ZEND_API int zend_lookup_class(const char *name, int name_length, zend_class_entry ***ce,
                               void ***tsrm_ls);
ZEND_API int zend_lookup_class_ex(const char *name, int name_length, const zend_literal *key,
                                  int use_autoload, zend_class_entry ***ce, void ***tsrm_ls);
ZEND_API zend_class_entry *zend_fetch_class(const char *class_name, uint class_name_len,
                                            int fetch_type, void ***tsrm_ls);

ZEND_API int zend_eval_string(char *str, zval *retval_ptr, char *string_name, void ***tsrm_ls);
ZEND_API int zend_eval_stringl(char *str, int str_len, zval *retval_ptr, char *string_name,
                               void ***tsrm_ls);
ZEND_API int call_user_function(HashTable *function_table, zval **object_pp,
                                zval *function_name, zval *retval_ptr, zend_uint param_count,
                                zval *params[], void ***tsrm_ls);
ZEND_API int call_user_function_ex(HashTable *function_table, zval **object_pp,
                                   zval *function_name, zval **retval_ptr_ptr,
                                   zend_uint param_count, zval **params[], int no_separation,
                                   HashTable *symbol_table, void ***tsrm_ls);

/* Replaces a constant (IS_CONSTANT) or a constant array
** (IS_CONSTANT_ARRAY) by its value. With `arg` non-NULL the zval's own
** parts are changed in place; with NULL they are left alone (they belong to
** a literal) and the zval gets new ones. */
ZEND_API int zval_update_constant(zval **pp, void *arg, void ***tsrm_ls);
ZEND_API int zval_update_constant_ex(zval **pp, void *arg, zend_class_entry *scope,
                                     void ***tsrm_ls);

/* Gives a function that runs without a symbol table (its variables live
** in its frame) one, built from those variables: for code that names
** variables at run time ($$name, include, extract). */
ZEND_API void zend_rebuild_symbol_table(void ***tsrm_ls);

/* Reports a script that include or require (type ZEND_INCLUDE, ZEND_REQUIRE,
** or the _ONCE kinds) could not open: a warning that the stream failed, then
** a warning, or for require a fatal error, naming include_path. */
ZEND_API void zend_include_open_failed(int type, const char *filename, void ***tsrm_ls);
ZEND_API int zend_execute_scripts(int type, void ***tsrm_ls, zval **retval, int file_count, ...);

END_EXTERN_C()

#endif
