/*
** zend_execute_scripts.cpp: running script files, and the replaceable
** compile and execute steps.
**
** zend_compile_file, zend_compile_string, zend_execute and
** zend_execute_internal are pointers so that an extension (an opcode
** cache) can put itself in front of them. The compile steps start as the
** compiler's own, the execute steps are set by the executor at start-up;
** a script cannot run while zend_compile_file is NULL, and that is a
** fatal error.
*/
#include "zend.h"
#include "zend_compile.h"
#include "zend_execute.h"
#include "zend_globals.h"

ZEND_API zend_op_array *(*zend_compile_file)(zend_file_handle *file_handle, int type,
                                             void ***tsrm_ls) = compile_file;
ZEND_API zend_op_array *(*zend_compile_string)(zval *source_string, char *filename,
                                               void ***tsrm_ls) = compile_string;
ZEND_API void (*zend_execute)(zend_op_array *op_array, void ***tsrm_ls);
ZEND_API void (*zend_execute_internal)(zend_execute_data *execute_data_ptr,
                                       int return_value_used, void ***tsrm_ls);

/* Compiles and runs one file; false when it could not be compiled. */
static bool zend_execute_script(int type, zval **retval, zend_file_handle *file_handle,
                                void ***tsrm_ls)
{
    if (!zend_compile_file) {
        zend_error(E_CORE_ERROR, "No compiler is available to compile %s",
                   file_handle->filename ? file_handle->filename : "Unknown");
        return false;
    }
    EG(active_op_array) = zend_compile_file(file_handle, type, tsrm_ls);
    if (file_handle->opened_path) {
        int dummy = 1;
        zend_hash_add(&EG(included_files), file_handle->opened_path,
                      strlen(file_handle->opened_path) + 1, &dummy, sizeof(int), NULL);
    }
    zend_destroy_file_handle(file_handle, tsrm_ls);
    if (!EG(active_op_array)) {
        return false;
    }
    EG(return_value_ptr_ptr) = retval;
    zend_execute(EG(active_op_array), tsrm_ls);
    destroy_op_array(EG(active_op_array), tsrm_ls);
    efree(EG(active_op_array));
    return true;
}

ZEND_API int zend_execute_scripts(int type, void ***tsrm_ls, zval **retval, int file_count, ...)
{
    va_list files;
    zend_op_array *orig_op_array = EG(active_op_array);
    zval **orig_retval_ptr_ptr = EG(return_value_ptr_ptr);
    int result = SUCCESS;

    va_start(files, file_count);
    for (int i = 0; i < file_count; i++) {
        zend_file_handle *file_handle = va_arg(files, zend_file_handle *);
        if (!file_handle) {
            continue;
        }
        /* a required file that cannot be compiled ends the run */
        if (!zend_execute_script(type, retval, file_handle, tsrm_ls) && type == ZEND_REQUIRE) {
            result = FAILURE;
            break;
        }
    }
    va_end(files);
    EG(active_op_array) = orig_op_array;
    EG(return_value_ptr_ptr) = orig_retval_ptr_ptr;
    return result;
}
