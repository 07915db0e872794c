/*
** vm_handlers_include.cpp: include, require, their _once forms and eval
** (ZEND_INCLUDE_OR_EVAL, extended_value the kind). The file's op array is
** compiled through zend_compile_file (eval's code through
** zend_compile_string), so an opcode cache in front of the compiler serves
** it; it then runs in the includer's scope, and its return value (1 when
** it has no return statement, false when it could not be opened) is the
** op's result.
**
** include_once and require_once resolve the name first (include_path, then
** the running script's directory) and skip a file already in
** EG(included_files).
*/
#include "zend_API.h"
#include "zend_stream.h"
#include "vm_call.h"
#include "vm_table.h"

// The default case covers plain ZEND_INCLUDE and whatever else is passed, so there is a printable
// name for every type. The results are string literals and must not be freed.
static const char *zend_vm_include_kind_name(int type)
{
    switch (type) {
        case ZEND_INCLUDE_ONCE:
            return "include_once";
        case ZEND_REQUIRE:
            return "require";
        case ZEND_REQUIRE_ONCE:
            return "require_once";
        default:
            return "include";
    }
}

/* The kind to report: that of the include op running, when there is one
** (compile_file only knows include from require). */
static int zend_vm_reported_include_kind(int type, void ***tsrm_ls)
{
    // zend_vm_include_once compiles with the plain kind, so a failure reported from the compiler
    // carries ZEND_INCLUDE even for include_once. The running op still holds ZEND_INCLUDE_ONCE,
    // and the message names that. An eval op is passed over because it opens no file, and the
    // caller's type then stands.
    zend_execute_data *ex = EG(current_execute_data);

    if (ex && ex->opline && ex->opline->opcode == ZEND_INCLUDE_OR_EVAL &&
        ex->opline->extended_value != ZEND_EVAL) {
        return ex->opline->extended_value;
    }
    return type;
}

// The level decides what becomes of the script: E_COMPILE_ERROR is fatal for the two require
// kinds, while the other kinds get a warning and the script goes on.
static void zend_vm_failed_opening(int type, const char *filename, void ***tsrm_ls)
{
    const char *include_path = INI_STR("include_path");

    // INI_STR can give NULL, and the pointer is printed through %s below.
    if (!include_path) {
        include_path = "";
    }
    const char *name = zend_vm_include_kind_name(type);

    if (type == ZEND_REQUIRE || type == ZEND_REQUIRE_ONCE) {
        zend_error(E_COMPILE_ERROR, "%s(): Failed opening required '%s' (include_path='%s')", name,
                   filename, include_path);
    } else {
        zend_error(E_WARNING, "%s(): Failed opening '%s' for inclusion (include_path='%s')", name,
                   filename, include_path);
    }
}

ZEND_API void zend_include_open_failed(int type, const char *filename, void ***tsrm_ls)
{
    // Replaced before both messages, so that they name the same kind and the choice between fatal
    // error and warning follows it too.
    type = zend_vm_reported_include_kind(type, tsrm_ls);
    zend_error(E_WARNING, "%s(%s): failed to open stream: No such file or directory",
               zend_vm_include_kind_name(type), filename);
    zend_vm_failed_opening(type, filename, tsrm_ls);
}

ZEND_API zend_op_array *compile_filename(int type, zval *filename, void ***tsrm_ls)
{
    zend_file_handle file_handle;
    zend_op_array *op_array;

    // Clears the fields not set here. opened_path matters most: it is tested after the compile and
    // would be indeterminate if the compiler left it alone.
    memset(&file_handle, 0, sizeof(file_handle));
    file_handle.type = ZEND_HANDLE_FILENAME;
    file_handle.filename = Z_STRVAL_P(filename);
    op_array = zend_compile_file(&file_handle, type, tsrm_ls);
    if (op_array) {
        // The path the file was opened under is preferred to the name as written, so that a later
        // include_once, which looks up resolved paths, can find it. The pointer may belong to
        // file_handle, so the handle is destroyed only after the add.
        const char *opened = file_handle.opened_path ? file_handle.opened_path
                                                     : Z_STRVAL_P(filename);
        int dummy = 1;

        // The key length counts the closing NUL, as in zend_vm_include_once; the two must agree or
        // lookups miss. A file included a second time is already in the table, and nothing depends
        // on the result of the add.
        zend_hash_add(&EG(included_files), opened, strlen(opened) + 1, &dummy, sizeof(int), NULL);
    }
    zend_destroy_file_handle(&file_handle, tsrm_ls);
    return op_array;
}

/* include_once / require_once: NULL with *already set when the file was
** included before. */
static zend_op_array *zend_vm_include_once(int type, zval *inc_filename, zend_bool *already,
                                           void ***tsrm_ls)
{
    zend_file_handle file_handle;
    zend_op_array *new_op_array = NULL;
    char *resolved_path = zend_resolve_path
                              ? zend_resolve_path(Z_STRVAL_P(inc_filename),
                                                  Z_STRLEN_P(inc_filename), tsrm_ls)
                              : NULL;

    // A hit here spares opening the file at all. When nothing was resolved, the name is tried as
    // written and resolved_path merely borrows the operand's string.
    if (resolved_path) {
        *already = zend_hash_exists(&EG(included_files), resolved_path, strlen(resolved_path) + 1);
    } else {
        resolved_path = Z_STRVAL_P(inc_filename);
    }
    if (*already) {
        /* nothing to do */
    } else if (zend_stream_open(resolved_path, &file_handle, tsrm_ls) == SUCCESS) {
        // The opened path is the key of the table below, so it must exist. It is a copy because
        // the handle owns its opened_path, while resolved_path is freed here or belongs to the
        // operand.
        if (!file_handle.opened_path) {
            file_handle.opened_path = estrdup(resolved_path);
        }
        // Tests for a repeat again, now by the path really opened, since two names may lead to one
        // file. The add is test and record in one. It comes before the compile, so the file counts
        // as included even if compiling gives NULL.
        if (zend_hash_add_empty_element(&EG(included_files), file_handle.opened_path,
                                        strlen(file_handle.opened_path) + 1) == SUCCESS) {
            new_op_array = zend_compile_file(
                &file_handle, type == ZEND_INCLUDE_ONCE ? ZEND_INCLUDE : ZEND_REQUIRE, tsrm_ls);
            zend_destroy_file_handle(&file_handle, tsrm_ls);
        } else {
            zend_file_handle_dtor(&file_handle, tsrm_ls);
            *already = 1;
        }
    } else {
        zend_include_open_failed(type, Z_STRVAL_P(inc_filename), tsrm_ls);
    }
    // Frees the string only when it came from zend_resolve_path, not when it is the operand's own.
    if (resolved_path != Z_STRVAL_P(inc_filename)) {
        efree(resolved_path);
    }
    return new_op_array;
}

static zend_op_array *zend_vm_compile_include(int type, zval *inc_filename,
                                              zend_bool *failure_retval, void ***tsrm_ls)
{
    char *eval_desc;
    zend_op_array *new_op_array;

    // A name with a NUL inside is refused, because C string functions would stop at it:
    // "a.php\0.txt" has length 10 but strlen 5, and "a.php" would be opened instead. Code for eval
    // may hold NUL bytes, so it is not tested.
    if (type != ZEND_EVAL &&
        strlen(Z_STRVAL_P(inc_filename)) != (size_t) Z_STRLEN_P(inc_filename)) {
        zend_vm_failed_opening(type, Z_STRVAL_P(inc_filename), tsrm_ls);
        return NULL;
    }
    switch (type) {
        case ZEND_INCLUDE_ONCE:
        case ZEND_REQUIRE_ONCE:
            return zend_vm_include_once(type, inc_filename, failure_retval, tsrm_ls);
        case ZEND_INCLUDE:
        case ZEND_REQUIRE:
            return compile_filename(type, inc_filename, tsrm_ls);
        default:
            eval_desc = zend_make_compiled_string_description("eval()'d code", tsrm_ls);
            new_op_array = zend_compile_string(inc_filename, eval_desc, tsrm_ls);
            efree(eval_desc);
            return new_op_array;
    }
}

struct zend_vm_include_or_eval {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval *inc_filename = GET_OP1_ZVAL_PTR(BP_VAR_R);
        zval tmp_inc_filename;
        zend_op_array *new_op_array;
        zend_bool failure_retval = 0;

        // The conversion works on a private copy, so that a variable used as the operand keeps its
        // type: with $n = 5, include $n looks for "5" and $n stays an integer.
        if (Z_TYPE_P(inc_filename) != IS_STRING) {
            ZVAL_COPY_VALUE(&tmp_inc_filename, inc_filename);
            zval_copy_ctor(&tmp_inc_filename);
            convert_to_string(&tmp_inc_filename);
            inc_filename = &tmp_inc_filename;
        }
        new_op_array = zend_vm_compile_include(opline->extended_value, inc_filename,
                                               &failure_retval, tsrm_ls);
        if (inc_filename == &tmp_inc_filename) {
            zval_dtor(&tmp_inc_filename);
        }
        // Has to wait until the compile is over, since inc_filename may point straight at the
        // operand's value, which this can destroy.
        FREE_OP(free_op1);

        // Nothing to run. failure_retval is 1 only when a _once form found its file already
        // included, so that case yields true and the others false.
        if (!new_op_array) {
            if (RETURN_VALUE_USED(opline)) {
                zval *retval;

                ALLOC_ZVAL(retval);
                ZVAL_BOOL(retval, failure_retval);
                INIT_PZVAL(retval);
                AI_SET_PTR(&EX_T(opline->result.var), retval);
            }
            ZEND_VM_NEXT_OPCODE();
        }

        // Saved before EG(return_value_ptr_ptr) is redirected below; otherwise the place for the
        // includer's own return value would be lost.
        EX(original_return_value) = EG(return_value_ptr_ptr);
        EG(active_op_array) = new_op_array;
        // The included code's return value goes straight into the result's own slot, which starts
        // as NULL. With an unused result, the NULL address says that no value is wanted.
        if (RETURN_VALUE_USED(opline)) {
            EX_T(opline->result.var).var.ptr = NULL;
            EX_T(opline->result.var).var.ptr_ptr = &EX_T(opline->result.var).var.ptr;
            EG(return_value_ptr_ptr) = EX_T(opline->result.var).var.ptr_ptr;
        } else {
            EG(return_value_ptr_ptr) = NULL;
        }
        EX(function_state).function = (zend_function *) new_op_array;
        EX(object) = NULL;
        /* the included code shares the includer's variables by name */
        if (!EG(active_symbol_table)) {
            // A function may run with its variables in the frame alone; they need a symbol table
            // before other code can find them by name.
            zend_rebuild_symbol_table(tsrm_ls);
        }
        // With the standard executor the handler returns 2 to have the new op array entered, and
        // leaves EX(opline) on this op. If zend_execute has been replaced, the replacement is
        // called instead, and this handler finishes the include and moves on itself.
        if (EXPECTED(zend_execute == execute)) {
            ZEND_VM_ENTER();
        }
        zend_execute(new_op_array, tsrm_ls);
        zend_vm_include_done(execute_data, new_op_array, tsrm_ls);
        ZEND_VM_NEXT_OPCODE();
    }
};

void zend_vm_include_handlers(zend_vm_row *rows)
{
    // The handler reads no op2, so op1's kind is the only one worth specializing on.
    zend_vm_fill_by_op1<zend_vm_include_or_eval>(rows[ZEND_INCLUDE_OR_EVAL]);
}
