/*
** zend_globals.h: the per-thread compiler and executor globals.
**
** These records are the engine's own; their layout is not part of any
** stored format, so the compiler and executor keep their private working
** state here too. The fields named after PHP 5.4's are what extensions use.
*/
#ifndef ZEND_GLOBALS_H
#define ZEND_GLOBALS_H

#include "zend.h"
#include "zend_compile.h"

struct _zend_ini_entry;
struct _zend_module_entry;
struct _zend_compiler_state;
struct _zend_executor_state;
struct _zend_vm_stack;

struct _zend_compiler_globals {
    zend_class_entry *active_class_entry;
    char *compiled_filename;   /* file of the code being compiled */
    int zend_lineno;           /* line being compiled (reported by compile errors) */
    zend_op_array *active_op_array;
    HashTable *function_table; /* where declarations go while compiling */
    HashTable *class_table;
    HashTable filenames_table; /* persistent copies of compiled file names */
    HashTable *auto_globals;
    zend_bool parse_error;
    zend_bool in_compilation;
    zend_bool short_tags;
    zend_bool asp_tags;
    zend_bool unclean_shutdown;
    zend_llist open_files;     /* zend_file_handle of every file opened this request */
    zend_uint start_lineno;
    zend_uint compiler_options;
    char *doc_comment;
    zend_uint doc_comment_len;
    struct _zend_compiler_state *state; /* the compiler's working state, while compiling */
    zend_bool interactive;     /* op arrays start at EG(start_op) and are never shrunk */
};

struct _zend_executor_globals {
    zval **return_value_ptr_ptr;

    zval uninitialized_zval;
    zval *uninitialized_zval_ptr;
    zval error_zval;
    zval *error_zval_ptr;

    zend_op **opline_ptr;      /* the running op of the active op array */

    HashTable *active_symbol_table;
    HashTable symbol_table;    /* the global scope's variables */
    HashTable included_files;

    JMP_BUF *bailout;

    int error_reporting;
    int orig_error_reporting;
    int exit_status;

    zend_op_array *active_op_array;

    HashTable *function_table;
    HashTable *class_table;
    HashTable *zend_constants;

    zend_class_entry *scope;
    zend_class_entry *called_scope;
    zval *This;

    long precision;
    zend_bool gc_enabled;      /* setting "zend.enable_gc" */

    zend_bool in_execution;
    HashTable *in_autoload;
    zend_function *autoload_func;
    zend_bool full_tables_cleanup;
    zend_bool no_extensions;

    HashTable regular_list;
    HashTable persistent_list;

    zval *user_error_handler;
    zval *user_exception_handler;
    int user_error_handler_error_reporting;

    int lambda_count;

    HashTable *ini_directives;          /* this thread's settings */
    HashTable *modified_ini_directives; /* settings changed during the request */
    struct _zend_ini_entry *error_reporting_ini_entry;

    zval *exception;
    zval *prev_exception;
    zend_op *opline_before_exception;
    zend_op exception_op[3];

    struct _zend_execute_data *current_execute_data;
    struct _zend_module_entry *current_module;

    zend_property_info std_property_info;

    zend_bool active;
    zend_op *start_op;

    struct _zend_executor_state *state; /* the executor's working state */

    struct _zend_vm_stack *argument_stack; /* arguments of the calls in progress */

    void *reserved[ZEND_MAX_RESERVED_RESOURCES];
};

#endif
