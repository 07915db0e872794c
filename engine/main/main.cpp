/*
** main.cpp: start-up and shutdown of the process, in PHP's order. After
** the per-thread records of the output layer and the core globals, the
** engine core starts with this layer's callbacks (errors, output, file
** opening); then come "Core" (module 0, under which the main settings and
** constants go), the constants, the configuration, the main settings, the
** built-in library modules, the server's modules, the zend_extension=
** libraries, the extension= libraries, every module's start-up, every
** Zend extension's start-up, and the engine's post start-up, which gives
** each thread its own copies from then on.
*/
#include <unistd.h>
#include "php_main.h"
#include "php_logos.h"
#include "zend_extensions.h"
#include "ext/internal_modules.h"
#include "zend_execute.h"
#include "main/core_settings.h"
#include "main/fopen_wrappers.h"
#include "main/php_variables.h"

static int module_initialized;
static char *php_binary; /* the running program's full path, or NULL */

PHPAPI int php_get_module_initialized(void)
{
    return module_initialized;
}

static int php_output_wrapper(const char *str, uint str_length)
{
    TSRMLS_FETCH();
    return php_output_write(str, str_length, tsrm_ls);
}

static bool php_accept_executable(const char *path, void *arg)
{
    *(char **) arg = access(path, X_OK) == 0 ? realpath(path, NULL) : NULL;
    return *(char **) arg != NULL;
}

/* The program's full path from the name it was started by: a name with a
** '/' as it stands, else the first executable of that name along PATH. */
static char *php_find_binary(const char *location)
{
    char *found = NULL;

    if (!location || !*location) {
        return NULL;
    }
    if (strchr(location, '/')) {
        return realpath(location, NULL);
    }
    const char *env_path = getenv("PATH");
    if (env_path) {
        php_path_list_find(env_path, location, php_accept_executable, &found);
    }
    return found;
}

#define REGISTER_MAIN_STRINGL_CONSTANT(name, str, len, flags) \
    zend_register_stringl_constant((name), sizeof(name), (char *) (str), (len), (flags), 0, tsrm_ls)
#define REGISTER_MAIN_LONG_CONSTANT(name, lval, flags) \
    zend_register_long_constant((name), sizeof(name), (lval), (flags), 0, tsrm_ls)
#define REGISTER_MAIN_STRING_CONSTANT(name, str, flags) \
    REGISTER_MAIN_STRINGL_CONSTANT(name, str, strlen(str), flags)

static void php_register_main_constants(void ***tsrm_ls)
{
    const int flags = CONST_PERSISTENT | CONST_CS;

    REGISTER_MAIN_STRING_CONSTANT("PHP_VERSION", PHP_VERSION, flags);
    REGISTER_MAIN_LONG_CONSTANT("PHP_MAJOR_VERSION", PHP_MAJOR_VERSION, flags);
    REGISTER_MAIN_LONG_CONSTANT("PHP_MINOR_VERSION", PHP_MINOR_VERSION, flags);
    REGISTER_MAIN_LONG_CONSTANT("PHP_RELEASE_VERSION", PHP_RELEASE_VERSION, flags);
    REGISTER_MAIN_STRING_CONSTANT("PHP_EXTRA_VERSION", PHP_EXTRA_VERSION, flags);
    REGISTER_MAIN_LONG_CONSTANT("PHP_VERSION_ID", PHP_VERSION_ID, flags);
    REGISTER_MAIN_LONG_CONSTANT("PHP_ZTS", 1, flags);
    REGISTER_MAIN_LONG_CONSTANT("PHP_DEBUG", PHP_DEBUG, flags);
    REGISTER_MAIN_STRING_CONSTANT("PHP_OS", PHP_OS, flags);
    REGISTER_MAIN_STRING_CONSTANT("PHP_SAPI", sapi_module.name, flags);
    REGISTER_MAIN_STRING_CONSTANT("DEFAULT_INCLUDE_PATH", PHP_INCLUDE_PATH, flags);
    REGISTER_MAIN_STRING_CONSTANT("PEAR_INSTALL_DIR", PEAR_INSTALLDIR, flags);
    REGISTER_MAIN_STRING_CONSTANT("PEAR_EXTENSION_DIR", PHP_EXTENSION_DIR, flags);
    REGISTER_MAIN_STRING_CONSTANT("PHP_EXTENSION_DIR", PHP_EXTENSION_DIR, flags);
    REGISTER_MAIN_STRING_CONSTANT("PHP_SHLIB_SUFFIX", PHP_SHLIB_SUFFIX, flags);
    REGISTER_MAIN_STRING_CONSTANT("PHP_EOL", PHP_EOL, flags);
    REGISTER_MAIN_LONG_CONSTANT("PHP_MAXPATHLEN", MAXPATHLEN, flags);
    REGISTER_MAIN_LONG_CONSTANT("PHP_INT_MAX", LONG_MAX, flags);
    REGISTER_MAIN_LONG_CONSTANT("PHP_INT_SIZE", sizeof(long), flags);
    REGISTER_MAIN_STRING_CONSTANT("PHP_BINARY", php_binary ? php_binary : "", flags);
}

PHPAPI int php_register_extensions(zend_module_entry **ptr, int count, void ***tsrm_ls)
{
    for (int i = 0; i < count; i++) {
        if (!zend_register_internal_module(ptr[i], tsrm_ls)) {
            return FAILURE;
        }
    }
    return SUCCESS;
}

/* The server's own modules, given as an array of records. */
static int php_register_module_records(zend_module_entry *modules, uint count, void ***tsrm_ls)
{
    for (uint i = 0; i < count; i++) {
        if (!zend_register_internal_module(&modules[i], tsrm_ls)) {
            return FAILURE;
        }
    }
    return SUCCESS;
}

/* The server's extra functions join "standard". */
static void php_register_sapi_functions(void ***tsrm_ls)
{
    zend_module_entry *module;

    if (!sapi_module.additional_functions ||
        zend_hash_find(&module_registry, "standard", sizeof("standard"), (void **) &module) ==
            FAILURE) {
        return;
    }
    EG(current_module) = module;
    zend_register_functions(NULL, sapi_module.additional_functions, NULL, MODULE_PERSISTENT,
                            tsrm_ls);
    EG(current_module) = NULL;
}

PHPAPI int php_module_startup(sapi_module_struct *sf, zend_module_entry *additional_modules,
                              uint num_additional_modules)
{
    zend_utility_functions zuf;

    if (module_initialized) {
        return SUCCESS;
    }
    sapi_module = *sf;
    php_output_startup();
    php_startup_core_globals();

    memset(&zuf, 0, sizeof(zuf));
    zuf.error_function = php_error_cb;
    zuf.printf_function = php_printf;
    zuf.write_function = php_output_wrapper;
    zuf.stream_open_function = php_stream_open_for_zend;
    zuf.vspprintf_function = zend_vspprintf;
    zuf.getenv_function = sapi_getenv;
    zuf.resolve_path_function = php_resolve_path_for_zend;
    zend_startup(&zuf, NULL);
    zend_startup_executor();

    TSRMLS_FETCH();
    zend_startup_builtin_functions(tsrm_ls);
    php_startup_auto_globals(tsrm_ls);
    php_init_info_logos();
    php_binary = php_find_binary(sapi_module.executable_location);
    php_register_main_constants(tsrm_ls);

    php_init_config(php_binary, tsrm_ls);
    php_register_core_settings(0, tsrm_ls);
    zend_register_standard_ini_entries(tsrm_ls);

    if (php_register_internal_extensions(tsrm_ls) == FAILURE ||
        php_register_module_records(additional_modules, num_additional_modules, tsrm_ls) ==
            FAILURE) {
        php_printf("Unable to start builtin modules\n");
        return FAILURE;
    }

    php_ini_register_extensions(tsrm_ls);
    zend_startup_modules(tsrm_ls);
    zend_startup_extensions();
    php_register_sapi_functions(tsrm_ls);

    zend_post_startup(tsrm_ls);
    module_initialized = 1;

    /* what start-up took from request memory is not needed any more */
    shutdown_memory_manager(1, 0, tsrm_ls);
    return SUCCESS;
}

PHPAPI void php_module_shutdown(void ***tsrm_ls)
{
    if (!module_initialized) {
        return;
    }
    sapi_flush(tsrm_ls);
    zend_shutdown(tsrm_ls);
    php_shutdown_info_logos();
    php_shutdown_config();
    module_initialized = 0;

    free(php_binary);
    php_binary = NULL;
    php_shutdown_core_globals();
    php_output_shutdown();
}
