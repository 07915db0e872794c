/*
** compile_file.cpp: the compiler's entry points: a script file
** (compile_file, behind zend_compile_file) and a string of code for eval
** (compile_string, behind zend_compile_string), and what the rest of the
** engine asks of a compile in progress (file, line).
**
** A compile parses the whole source first, then generates the op arrays;
** it keeps its state in CG(state), saved and restored around it, since a
** compile may start while another one runs (an include made by code that
** the compiler calls). The file name of the code being compiled is kept
** in CG(filenames_table) for the rest of the request: op arrays point at
** that copy.
*/
#include "codegen.h"

#include "parser.h"
#include "zend_execute.h"
#include "zend_stream.h"

ZEND_API char *zend_set_compiled_filename(const char *new_compiled_filename, void ***tsrm_ls)
{
    int length = (int) strlen(new_compiled_filename);
    char **pp, *p;

    if (zend_hash_find(&CG(filenames_table), new_compiled_filename, length + 1, (void **) &pp) ==
        SUCCESS) {
        CG(compiled_filename) = *pp;
        return *pp;
    }
    p = estrndup(new_compiled_filename, length);
    zend_hash_update(&CG(filenames_table), new_compiled_filename, length + 1, &p, sizeof(char *),
                     NULL);
    CG(compiled_filename) = p;
    return p;
}

ZEND_API void zend_restore_compiled_filename(char *original_compiled_filename, void ***tsrm_ls)
{
    CG(compiled_filename) = original_compiled_filename;
}

ZEND_API char *zend_get_compiled_filename(void ***tsrm_ls)
{
    return CG(compiled_filename);
}

ZEND_API int zend_get_compiled_lineno(void ***tsrm_ls)
{
    return CG(zend_lineno);
}

ZEND_API zend_bool zend_is_compiling(void ***tsrm_ls)
{
    return CG(in_compilation);
}

/* "file(line) : name", for code that has no file of its own. */
ZEND_API char *zend_make_compiled_string_description(const char *name, void ***tsrm_ls)
{
    const char *cur_filename;
    int cur_lineno;
    char *description;

    if (zend_is_compiling(tsrm_ls)) {
        cur_filename = zend_get_compiled_filename(tsrm_ls);
        cur_lineno = zend_get_compiled_lineno(tsrm_ls);
    } else if (zend_is_executing(tsrm_ls)) {
        cur_filename = zend_get_executed_filename(tsrm_ls);
        cur_lineno = (int) zend_get_executed_lineno(tsrm_ls);
    } else {
        cur_filename = "Unknown";
        cur_lineno = 0;
    }
    zend_spprintf(&description, 0, "%s(%d) : %s", cur_filename, cur_lineno, name);
    return description;
}

static void free_estring(char **str_p)
{
    efree(*str_p);
}

ZEND_API void init_compiler(void ***tsrm_ls)
{
    zend_hash_init(&CG(filenames_table), 5, NULL, (dtor_func_t) free_estring, 0);
}

ZEND_API void shutdown_compiler(void ***tsrm_ls)
{
    zend_hash_destroy(&CG(filenames_table));
}

/* The handle's file is read whole, and the handle goes on CG(open_files),
** which closes it at the end of the request unless the caller does. */
ZEND_API int open_file_for_scanning(zend_file_handle *file_handle, void ***tsrm_ls)
{
    char *buf;
    size_t size;

    if (zend_stream_fixup(file_handle, &buf, &size, tsrm_ls) == FAILURE) {
        return FAILURE;
    }
    zend_llist_add_element(&CG(open_files), file_handle);
    /* a stream that points into its own handle must point into the copy */
    if (file_handle->handle.stream.handle >= (void *) file_handle &&
        file_handle->handle.stream.handle <= (void *) (file_handle + 1)) {
        zend_file_handle *fh = (zend_file_handle *) zend_llist_get_last_ex(&CG(open_files), NULL);
        size_t diff = (char *) file_handle->handle.stream.handle - (char *) file_handle;

        fh->handle.stream.handle = (void *) ((char *) fh + diff);
        file_handle->handle.stream.handle = fh->handle.stream.handle;
    }
    zend_set_compiled_filename(file_handle->opened_path ? file_handle->opened_path
                                                        : file_handle->filename,
                               tsrm_ls);
    if (CG(start_lineno)) {
        CG(zend_lineno) = (int) CG(start_lineno);
        CG(start_lineno) = 0;
    } else {
        CG(zend_lineno) = 1;
    }
    return SUCCESS;
}

ZEND_API void zend_destroy_file_handle(zend_file_handle *file_handle, void ***tsrm_ls)
{
    zend_llist_del_element(&CG(open_files), file_handle,
                           (int (*)(void *, void *)) zend_compare_file_handles);
}

/* What a compile changes in the compiler globals, put back when it ends. */
struct compile_saved {
    zend_compiler_state *state;
    zend_op_array *active_op_array;
    zend_bool in_compilation;
    char *compiled_filename;
    int lineno;
};

static void zend_compile_begin(compile_saved *saved, zend_compiler_state *state, void ***tsrm_ls)
{
    saved->state = CG(state);
    saved->active_op_array = CG(active_op_array);
    saved->in_compilation = CG(in_compilation);
    saved->compiled_filename = CG(compiled_filename);
    saved->lineno = CG(zend_lineno);

    state->context = NULL;
    cg_stack_init(&state->bp_stack, sizeof(cg_stack));
    cg_stack_init(&state->function_call_stack, sizeof(zend_function *));
    state->ticks = 0;
    CG(state) = state;
}

/* Frees what an interrupted compile still holds. */
static void zend_compile_cleanup(zend_compiler_state *state, void ***tsrm_ls)
{
    while (state->context) {
        zend_end_context(tsrm_ls);
    }
    for (int i = 0; i < state->bp_stack.count; i++) {
        cg_stack_destroy((cg_stack *) cg_stack_at(&state->bp_stack, i));
    }
    cg_stack_destroy(&state->bp_stack);
    cg_stack_destroy(&state->function_call_stack);
}

static void zend_compile_end(const compile_saved *saved, zend_compiler_state *state,
                             void ***tsrm_ls)
{
    zend_compile_cleanup(state, tsrm_ls);
    CG(state) = saved->state;
    CG(active_op_array) = saved->active_op_array;
    CG(in_compilation) = saved->in_compilation;
    zend_restore_compiled_filename(saved->compiled_filename, tsrm_ls);
    CG(zend_lineno) = saved->lineno;
}

/* Reports what the parse found; returns whether it produced a tree. */
static zend_bool zend_report_parse(const parse_result *result, void ***tsrm_ls)
{
    for (const lex_warning *warning = result->warnings; warning; warning = warning->next) {
        CG(zend_lineno) = (int) warning->line;
        zend_error(E_COMPILE_WARNING, "%s", warning->message);
    }
    switch (result->status) {
        case PARSE_OK:
            return 1;
        case PARSE_SYNTAX_ERROR:
            CG(zend_lineno) = (int) result->error_line;
            zend_error(E_PARSE, "%s", result->message);
            return 0;
        default:
            CG(zend_lineno) = (int) result->error_line;
            zend_error(E_COMPILE_ERROR, "%s", result->message);
            return 0;
    }
}

/* Parses the source and generates an op array of the given type that
** ends in `return retval`; NULL after a syntax error. A fatal error on the
** way ends the compile and goes on unwinding. */
static zend_op_array *zend_compile_source(zend_uchar type, const char *source, size_t len,
                                          const parse_options *options, znode *retval,
                                          const compile_saved *saved, zend_compiler_state *state,
                                          void ***tsrm_ls)
{
    /* set inside zend_try, read after it */
    zend_op_array *volatile op_array = NULL;
    parse_result result;

    CG(in_compilation) = 1;
    parse_source(source, len, options, &result);
    zend_try {
        if (zend_report_parse(&result, tsrm_ls)) {
            op_array = (zend_op_array *) emalloc(sizeof(zend_op_array));
            init_op_array(op_array, type, INITIAL_OP_ARRAY_SIZE, tsrm_ls);
            zend_begin_context(op_array, tsrm_ls);
            zend_compile_top_statements(result.root, tsrm_ls);
            CG(zend_lineno) = (int) result.last_line;
            zend_finish_op_array(retval, tsrm_ls);
            zend_end_context(tsrm_ls);
        }
    } zend_catch {
        parse_result_free(&result);
        zend_compile_end(saved, state, tsrm_ls);
        if (op_array) {
            destroy_op_array(op_array, tsrm_ls);
            efree(op_array);
        }
        zend_bailout();
    } zend_end_try();
    parse_result_free(&result);
    return op_array;
}

ZEND_API zend_op_array *compile_file(zend_file_handle *file_handle, int type, void ***tsrm_ls)
{
    zend_compiler_state state;
    compile_saved saved;
    parse_options options = {};
    znode retval;

    zend_compile_begin(&saved, &state, tsrm_ls);
    if (open_file_for_scanning(file_handle, tsrm_ls) == FAILURE) {
        zend_compile_end(&saved, &state, tsrm_ls);
        zend_include_open_failed(type, file_handle->filename, tsrm_ls);
        return NULL;
    }
    const char *source = file_handle->handle.stream.mmap.buf;
    size_t len = source ? file_handle->handle.stream.mmap.len : 0;

    options.short_open_tag = CG(short_tags);
    options.first_line = (uint32_t) CG(zend_lineno);
    znode_const_long(&retval, 1);
    zend_op_array *op_array = zend_compile_source(ZEND_USER_FUNCTION, source ? source : "", len,
                                                  &options, &retval, &saved, &state, tsrm_ls);
    zend_compile_end(&saved, &state, tsrm_ls);
    if (!op_array) {
        /* a syntax error in a file ends the script */
        zend_bailout();
    }
    return op_array;
}

ZEND_API zend_op_array *compile_string(zval *source_string, char *filename, void ***tsrm_ls)
{
    zend_compiler_state state;
    compile_saved saved;
    parse_options options = {};
    zval tmp;

    if (Z_TYPE_P(source_string) == IS_STRING && Z_STRLEN_P(source_string) == 0) {
        return NULL;
    }
    tmp = *source_string;
    zval_copy_ctor(&tmp);
    convert_to_string(&tmp);

    zend_compile_begin(&saved, &state, tsrm_ls);
    zend_set_compiled_filename(filename, tsrm_ls);
    CG(zend_lineno) = 1;
    options.short_open_tag = CG(short_tags);
    options.eval_code = true;
    options.first_line = 1;
    zend_op_array *op_array = zend_compile_source(ZEND_EVAL_CODE, Z_STRVAL(tmp), Z_STRLEN(tmp),
                                                  &options, NULL, &saved, &state, tsrm_ls);
    if (!op_array) {
        CG(unclean_shutdown) = 1;
    }
    zend_compile_end(&saved, &state, tsrm_ls);
    zval_dtor(&tmp);
    return op_array;
}
