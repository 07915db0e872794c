/*
** zend.cpp: the engine core's life cycle.
**
** zend_startup runs once per process: it makes the thread resources of the
** compiler and executor globals and lets the starting thread work on the
** process tables (functions, classes, auto globals, constants, settings)
** themselves, so that what modules register during start-up lands there.
** zend_post_startup then gives the starting thread copies like every
** other thread's: a thread's globals are built from copies of the process
** tables when the thread first touches the engine, and its settings'
** handlers run again in that thread. zend_activate and zend_deactivate
** open and close the per-request state of the calling thread.
*/
#include "zend.h"
#include "zend_API.h"
#include "zend_extensions.h"
#include "zend_stream.h"

ZEND_API ts_rsrc_id compiler_globals_id;
ZEND_API ts_rsrc_id executor_globals_id;

ZEND_API HashTable *global_function_table;
ZEND_API HashTable *global_class_table;
ZEND_API HashTable *global_constants_table;
ZEND_API HashTable *global_auto_globals_table;

/* What serves until main/ installs its own: plain standard output, and
** errors written to standard error. */

static int zend_default_write(const char *str, uint str_length)
{
    return (int) fwrite(str, 1, str_length, stdout);
}

static int zend_default_printf(const char *format, ...)
{
    va_list args;
    int len;

    va_start(args, format);
    len = vprintf(format, args);
    va_end(args);
    return len;
}

#define ZEND_FATAL_ERRORS \
    (E_ERROR | E_CORE_ERROR | E_COMPILE_ERROR | E_USER_ERROR | E_RECOVERABLE_ERROR | E_PARSE)

static void zend_default_error_cb(int type, const char *error_filename, const uint error_lineno,
                                  const char *format, va_list args)
{
    TSRMLS_FETCH();

    if (EG(error_reporting) & type) {
        fprintf(stderr, "PHP %s:  ", zend_error_type_name(type));
        vfprintf(stderr, format, args);
        fprintf(stderr, " in %s on line %u\n", error_filename, error_lineno);
        fflush(stderr);
    }
    if (type & ZEND_FATAL_ERRORS) {
        zend_bailout();
    }
}

ZEND_API void (*zend_error_cb)(int type, const char *error_filename, const uint error_lineno,
                               const char *format, va_list args) = zend_default_error_cb;
ZEND_API int (*zend_printf)(const char *format, ...) = zend_default_printf;
ZEND_API zend_write_func_t zend_write = zend_default_write;
ZEND_API int (*zend_stream_open_function)(const char *filename, zend_file_handle *handle,
                                          void ***tsrm_ls);
ZEND_API char *(*zend_resolve_path)(const char *filename, int filename_len, void ***tsrm_ls);
ZEND_API char *(*zend_getenv)(char *name, size_t name_len, void ***tsrm_ls);

static void zend_set_utility_functions(const zend_utility_functions *uf)
{
    static const zend_utility_functions none = {};

    if (!uf) {
        uf = &none;
    }
    zend_error_cb = uf->error_function ? uf->error_function : zend_default_error_cb;
    zend_printf = uf->printf_function ? uf->printf_function : zend_default_printf;
    zend_write = uf->write_function ? uf->write_function : zend_default_write;
    zend_stream_open_function = uf->stream_open_function;
    zend_getenv = uf->getenv_function;
    zend_resolve_path = uf->resolve_path_function;
}

/* The engine's own settings. */

#define ZEND_DEFAULT_ERROR_REPORTING (E_ALL & ~E_NOTICE & ~E_STRICT & ~E_DEPRECATED)

static ZEND_INI_MH(OnUpdateErrorReporting)
{
    EG(error_reporting) = new_value ? atoi(new_value) : ZEND_DEFAULT_ERROR_REPORTING;
    return SUCCESS;
}

ZEND_INI_BEGIN()
    /* no default value: the handler's default applies */
    {0, ZEND_INI_ALL, (char *) "error_reporting", sizeof("error_reporting"),
     OnUpdateErrorReporting, NULL, NULL, NULL, NULL, 0, NULL, 0, 0, 0, NULL},
    STD_ZEND_INI_ENTRY("precision", "14", ZEND_INI_ALL, OnUpdateLong, precision,
                       zend_executor_globals, executor_globals)
    STD_ZEND_INI_BOOLEAN("zend.enable_gc", "1", ZEND_INI_ALL, OnUpdateBool, gc_enabled,
                         zend_executor_globals, executor_globals)
ZEND_INI_END()

ZEND_API void zend_register_standard_ini_entries(void ***tsrm_ls)
{
    int module_number = 0;

    REGISTER_INI_ENTRIES();
}

/* A thread's copy of a process table; during start-up, when the process
** tables do not exist yet, an empty one. */
static HashTable *zend_thread_table(const HashTable *process_table, uint size_hint, void *tmp,
                                    uint element_size)
{
    HashTable *table = (HashTable *) __zend_malloc(sizeof(HashTable));

    zend_hash_init_ex(table, size_hint, NULL, NULL, 1, 0);
    if (process_table) {
        zend_hash_copy(table, (HashTable *) process_table, NULL, tmp, element_size);
    }
    return table;
}

static void zend_free_thread_table(HashTable **table, const HashTable *process_table)
{
    if (*table && *table != process_table) {
        zend_hash_destroy(*table);
        free(*table);
    }
    *table = NULL;
}

static void zend_thread_compiler_tables(zend_compiler_globals *compiler_globals)
{
    zend_function tmp_func;
    zend_class_entry *tmp_class;
    zend_auto_global tmp_auto_global;

    compiler_globals->function_table =
        zend_thread_table(global_function_table, 100, &tmp_func, sizeof(zend_function));
    compiler_globals->class_table =
        zend_thread_table(global_class_table, 10, &tmp_class, sizeof(zend_class_entry *));
    compiler_globals->auto_globals = zend_thread_table(global_auto_globals_table, 8,
                                                       &tmp_auto_global, sizeof(zend_auto_global));
}

static void zend_thread_constants(void ***tsrm_ls)
{
    zend_startup_constants(tsrm_ls);
    if (global_constants_table) {
        zend_copy_constants(EG(zend_constants), global_constants_table);
    }
}

static void compiler_globals_ctor(void *resource, void ***tsrm_ls)
{
    zend_thread_compiler_tables((zend_compiler_globals *) resource);
}

static void compiler_globals_dtor(void *resource, void ***tsrm_ls)
{
    zend_compiler_globals *compiler_globals = (zend_compiler_globals *) resource;

    zend_free_thread_table(&compiler_globals->function_table, global_function_table);
    zend_free_thread_table(&compiler_globals->class_table, global_class_table);
    zend_free_thread_table(&compiler_globals->auto_globals, global_auto_globals_table);
}

/* Runs with the thread's storage in place, so EG() is this record. */
static void executor_globals_ctor(void *resource, void ***tsrm_ls)
{
    zend_executor_globals *executor_globals = (zend_executor_globals *) resource;

    start_memory_manager(tsrm_ls);
    zend_thread_constants(tsrm_ls);
    zend_init_rsrc_plist(tsrm_ls);
    executor_globals->error_reporting = E_ALL & ~E_NOTICE;
    executor_globals->precision = 14;
}

static void executor_globals_dtor(void *resource, void ***tsrm_ls)
{
    zend_executor_globals *executor_globals = (zend_executor_globals *) resource;

    zend_ini_shutdown(tsrm_ls);
    zend_destroy_rsrc_list(&executor_globals->persistent_list, tsrm_ls);
    zend_free_thread_table(&executor_globals->zend_constants, global_constants_table);
    shutdown_memory_manager(1, 1, tsrm_ls);
}

/* Once every resource of a new thread exists: the thread's settings, with
** every handler run in this thread. */
static void zend_new_thread_end_handler(THREAD_T thread_id, void ***tsrm_ls)
{
    zend_copy_ini_directives(tsrm_ls);
    zend_ini_refresh_caches(ZEND_INI_STAGE_STARTUP, tsrm_ls);
}

ZEND_API int zend_startup(zend_utility_functions *utility_functions, char **extensions)
{
    void ***tsrm_ls;

    zend_set_utility_functions(utility_functions);
    zend_startup_extensions_mechanism();
    zend_init_rsrc_list_dtors();
    zend_hash_init_ex(&module_registry, 50, NULL, ZEND_MODULE_DTOR, 1, 0);

    ts_allocate_id(&compiler_globals_id, sizeof(zend_compiler_globals), compiler_globals_ctor,
                   compiler_globals_dtor);
    ts_allocate_id(&executor_globals_id, sizeof(zend_executor_globals), executor_globals_ctor,
                   executor_globals_dtor);
    tsrm_ls = (void ***) ts_resource(0);

    /* the starting thread's (empty) tables become the process tables */
    global_function_table = CG(function_table);
    global_class_table = CG(class_table);
    global_auto_globals_table = CG(auto_globals);
    global_constants_table = EG(zend_constants);
    zend_ini_startup(tsrm_ls);

    zend_interned_strings_init(tsrm_ls);
    zend_register_standard_constants(tsrm_ls);
    tsrm_set_new_thread_end_handler(zend_new_thread_end_handler);
    return SUCCESS;
}

ZEND_API void zend_post_startup(void ***tsrm_ls)
{
    zend_thread_compiler_tables((zend_compiler_globals *) ts_resource(compiler_globals_id));
    zend_thread_constants(tsrm_ls);
    zend_copy_ini_directives(tsrm_ls);
    zend_interned_strings_close(tsrm_ls);
}

/* Frees a process table; the starting thread may still be working on it
** when start-up did not get as far as zend_post_startup. */
static void zend_destroy_process_table(HashTable **process_table, HashTable **thread_table)
{
    if (*thread_table == *process_table) {
        *thread_table = NULL;
    }
    zend_hash_graceful_reverse_destroy(*process_table);
    free(*process_table);
    *process_table = NULL;
}

ZEND_API void zend_shutdown(void ***tsrm_ls)
{
    zend_destroy_modules();
    zend_shutdown_extensions();

    zend_destroy_process_table(&global_function_table, &CG(function_table));
    zend_destroy_process_table(&global_class_table, &CG(class_table));
    zend_destroy_process_table(&global_auto_globals_table, &CG(auto_globals));
    zend_destroy_process_table(&global_constants_table, &EG(zend_constants));
    zend_ini_global_shutdown(tsrm_ls);

    zend_destroy_rsrc_list_dtors();
    zend_interned_strings_dtor(tsrm_ls);
    tsrm_set_new_thread_end_handler(NULL);
}

static void zend_open_file_dtor(void *data)
{
    TSRMLS_FETCH();

    zend_file_handle_dtor((zend_file_handle *) data, tsrm_ls);
}

ZEND_API void zend_activate(void ***tsrm_ls)
{
    CG(active_op_array) = NULL;
    CG(active_class_entry) = NULL;
    CG(in_compilation) = 0;
    CG(unclean_shutdown) = 0;
    CG(compiled_filename) = NULL;
    CG(zend_lineno) = 0;
    zend_llist_init(&CG(open_files), sizeof(zend_file_handle), zend_open_file_dtor, 0);
    init_compiler(tsrm_ls);
    zend_init_rsrc_list(tsrm_ls);
    init_executor(tsrm_ls);
}

ZEND_API void zend_deactivate(void ***tsrm_ls)
{
    EG(opline_ptr) = NULL;
    EG(active_symbol_table) = NULL;

    zend_try {
        zend_llist_destroy(&CG(open_files));
    } zend_end_try();

    /* shutdown_executor takes care of its own bailouts */
    shutdown_executor(tsrm_ls);
    shutdown_compiler(tsrm_ls);

    zend_destroy_rsrc_list(&EG(regular_list), tsrm_ls);

    zend_try {
        zend_ini_deactivate(tsrm_ls);
    } zend_end_try();

    shutdown_memory_manager(CG(unclean_shutdown), 0, tsrm_ls);
}

ZEND_API char *get_zend_version(void)
{
    static char version[] = "Zend Engine v" ZEND_VERSION "\n";

    return version;
}
