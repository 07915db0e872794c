/*
** core_settings.cpp: the core globals (PG) and the main settings with
** PHP 5.4's built-in defaults. Every setting writes into the calling
** thread's record, so each request thread sees its own values.
*/
#include "core_settings.h"

// Holds the id of the per-thread core globals and the table of settings that fill them.
// php_startup_core_globals has to come first, since the handlers write through PG;
// php_register_core_settings then enters the table under a module number. Most rows store straight
// into a field through a stock handler, while display_errors and memory_limit go through handlers
// defined here, which convert the text or pass the value on.
PHPAPI ts_rsrc_id core_globals_id;

static void core_globals_ctor(void *resource, void ***tsrm_ls)
{
    memset(resource, 0, sizeof(php_core_globals));
}

/* What a thread ends with; a start-up error is remembered outside any
** request. */
static void core_globals_dtor(void *resource, void ***tsrm_ls)
{
    php_core_globals *globals = (php_core_globals *) resource;

    // The record starts zeroed, so a thread that never recorded an error passes NULL here, which
    // free ignores. These strings must come from malloc, as request memory is gone by the time a
    // thread ends.
    free(globals->last_error_message);
    free(globals->last_error_file);
}

void php_startup_core_globals(void)
{
    ts_allocate_id(&core_globals_id, sizeof(php_core_globals), core_globals_ctor,
                   core_globals_dtor);
}

void php_shutdown_core_globals(void)
{
    ts_free_id(core_globals_id);
    core_globals_id = 0;
}

/* On, Yes, True, "stdout" or a non-zero number: the request output;
** "stderr": standard error. */
static int php_get_display_errors_mode(const char *value, uint value_length)
{
    // A setting without a value counts as switched on.
    if (!value) {
        return PHP_DISPLAY_ERRORS_STDOUT;
    }
    // Lengths exclude the NUL and are compared first, so "on" matches with length 2 and a longer
    // word such as "only" does not.
    if ((value_length == 2 && !strcasecmp(value, "on")) ||
        (value_length == 3 && !strcasecmp(value, "yes")) ||
        (value_length == 4 && !strcasecmp(value, "true")) ||
        (value_length == 6 && !strcasecmp(value, "stdout"))) {
        return PHP_DISPLAY_ERRORS_STDOUT;
    }
    if (value_length == 6 && !strcasecmp(value, "stderr")) {
        return PHP_DISPLAY_ERRORS_STDERR;
    }
    // Words that are not numbers, such as "off" or "no", give 0 and so mean no display. The number
    // of the standard error mode is kept, and any other non-zero number, negative ones included,
    // becomes the standard output mode.
    int mode = atoi(value);
    return mode && mode != PHP_DISPLAY_ERRORS_STDERR ? PHP_DISPLAY_ERRORS_STDOUT : mode;
}

static PHP_INI_MH(OnUpdateDisplayErrors)
{
    // zend_bool is an unsigned char, so the field holds the mode number itself and can tell the
    // two streams apart; code reading it must not assume just 0 or 1.
    PG(display_errors) = (zend_bool) php_get_display_errors_mode(new_value, new_value_length);
    return SUCCESS;
}

/* The command line names the stream; other servers say On or Off. */
static PHP_INI_DISP(display_errors_mode)
{
    TSRMLS_FETCH();
    // orig_value is used only for an entry that has been modified; otherwise the current value is
    // still the original one and is shown for both columns.
    bool orig = type == ZEND_INI_DISPLAY_ORIG && ini_entry->modified;
    // Going through the same parser as the update handler keeps the displayed text in step with
    // the mode in force.
    int mode = php_get_display_errors_mode(orig ? ini_entry->orig_value : ini_entry->value,
                                           orig ? ini_entry->orig_value_length
                                                : ini_entry->value_length);
    bool cli = !strcmp(sapi_module.name, "cli");

    if (mode == PHP_DISPLAY_ERRORS_STDERR) {
        PUTS(cli ? "STDERR" : "On");
    } else if (mode == PHP_DISPLAY_ERRORS_STDOUT) {
        PUTS(cli ? "STDOUT" : "On");
    } else {
        PUTS("Off");
    }
}

static PHP_INI_MH(OnChangeMemoryLimit)
{
    // zend_atol understands the K, M and G suffixes, so the default "128M" becomes 128 * 1024 *
    // 1024 = 134217728 bytes.
    PG(memory_limit) = zend_atol(new_value, new_value_length);
    // The memory manager's answer is the handler's result, so a limit it refuses is reported as a
    // failed change.
    return zend_set_memory_limit(PG(memory_limit), tsrm_ls);
}

// Each row gives the name, the default as text, who may change it and the handler; STD rows add
// the field and the record it lives in. Defaults pass through the same handlers as later changes,
// so they must be valid input for them. short_open_tag is the one row that writes to the
// compiler's globals instead of the core globals. The OnUpdateStringUnempty rows reject an empty
// string, which keeps the earlier directory or path in place.
PHP_INI_BEGIN()
    STD_PHP_INI_BOOLEAN("allow_url_fopen", "1", PHP_INI_SYSTEM, OnUpdateBool, allow_url_fopen,
                        php_core_globals, core_globals)
    STD_PHP_INI_BOOLEAN("allow_url_include", "0", PHP_INI_SYSTEM, OnUpdateBool,
                        allow_url_include, php_core_globals, core_globals)
    STD_PHP_INI_ENTRY("auto_append_file", NULL, PHP_INI_SYSTEM | PHP_INI_PERDIR, OnUpdateString,
                      auto_append_file, php_core_globals, core_globals)
    STD_PHP_INI_ENTRY("auto_prepend_file", NULL, PHP_INI_SYSTEM | PHP_INI_PERDIR,
                      OnUpdateString, auto_prepend_file, php_core_globals, core_globals)
    PHP_INI_ENTRY_EX("display_errors", "1", PHP_INI_ALL, OnUpdateDisplayErrors,
                     display_errors_mode)
    STD_PHP_INI_BOOLEAN("display_startup_errors", "0", PHP_INI_ALL, OnUpdateBool,
                        display_startup_errors, php_core_globals, core_globals)
    STD_PHP_INI_ENTRY("error_log", NULL, PHP_INI_ALL, OnUpdateString, error_log,
                      php_core_globals, core_globals)
    STD_PHP_INI_ENTRY("extension_dir", PHP_EXTENSION_DIR, PHP_INI_SYSTEM, OnUpdateStringUnempty,
                      extension_dir, php_core_globals, core_globals)
    STD_PHP_INI_BOOLEAN("file_uploads", "1", PHP_INI_SYSTEM, OnUpdateBool, file_uploads,
                        php_core_globals, core_globals)
    STD_PHP_INI_BOOLEAN("html_errors", "1", PHP_INI_ALL, OnUpdateBool, html_errors,
                        php_core_globals, core_globals)
    STD_PHP_INI_BOOLEAN("implicit_flush", "0", PHP_INI_ALL, OnUpdateBool, implicit_flush,
                        php_core_globals, core_globals)
    STD_PHP_INI_ENTRY("include_path", PHP_INCLUDE_PATH, PHP_INI_ALL, OnUpdateStringUnempty,
                      include_path, php_core_globals, core_globals)
    STD_PHP_INI_BOOLEAN("log_errors", "1", PHP_INI_ALL, OnUpdateBool, log_errors,
                        php_core_globals, core_globals)
    STD_PHP_INI_ENTRY("max_execution_time", "30", PHP_INI_ALL, OnUpdateLong, max_execution_time,
                      php_core_globals, core_globals)
    PHP_INI_ENTRY("memory_limit", "128M", PHP_INI_ALL, OnChangeMemoryLimit)
    STD_PHP_INI_ENTRY("open_basedir", NULL, PHP_INI_ALL, OnUpdateString, open_basedir,
                      php_core_globals, core_globals)
    STD_PHP_INI_ENTRY("output_buffering", "0", PHP_INI_PERDIR | PHP_INI_SYSTEM, OnUpdateLong,
                      output_buffering, php_core_globals, core_globals)
    STD_PHP_INI_BOOLEAN("report_memleaks", "1", PHP_INI_ALL, OnUpdateBool, report_memleaks,
                        php_core_globals, core_globals)
    STD_PHP_INI_BOOLEAN("short_open_tag", "1", PHP_INI_SYSTEM | PHP_INI_PERDIR, OnUpdateBool,
                        short_tags, zend_compiler_globals, compiler_globals)
    STD_PHP_INI_BOOLEAN("track_errors", "0", PHP_INI_ALL, OnUpdateBool, track_errors,
                        php_core_globals, core_globals)
PHP_INI_END()

int php_register_core_settings(int module_number, void ***tsrm_ls)
{
    // The macro picks up module_number and tsrm_ls by name, so these parameters cannot be renamed
    // freely.
    return REGISTER_INI_ENTRIES();
}
