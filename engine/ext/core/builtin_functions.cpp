/*
** builtin_functions.cpp: the "Core" module: the engine's own functions
** that need nothing of the executor (the version, error_reporting,
** constants, function and module lookups), and its info section with
** the main settings. Its functions that ext/standard holds come into the
** table from core_functions_arginfo.h.
*/
#include "php.h"
#include "zend_extensions.h"
#include "ext/standard/info.h"
#include "ext/internal_modules.h"
#include "ext/standard/core_functions_arginfo.h"

/* zend_version() */
static ZEND_FUNCTION(zend_version)
{
    // sizeof counts the terminating NUL, so one is taken off to get the string length. The final 1
    // asks for a copy, because the return value must own its string and a literal cannot be freed.
    RETURN_STRINGL(ZEND_VERSION, sizeof(ZEND_VERSION) - 1, 1);
}

/* error_reporting([string $level]): the level before the call */
static ZEND_FUNCTION(error_reporting)
{
    char *err;
    int err_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|s", &err, &err_len) == FAILURE) {
        return;
    }
    // The level is read before the ini entry is altered. Read afterwards, it would be the new
    // level instead of the previous one.
    int old_error_reporting = EG(error_reporting);
    // Without an argument err and err_len are never set, so the count of arguments must be checked
    // before they are used. The call is then a plain read.
    if (ZEND_NUM_ARGS() != 0) {
        zend_alter_ini_entry((char *) "error_reporting", sizeof("error_reporting"), err, err_len,
                             ZEND_INI_USER, ZEND_INI_STAGE_RUNTIME);
    }
    RETVAL_LONG(old_error_reporting);
}

/* defined(string $name) */
static ZEND_FUNCTION(defined)
{
    char *name;
    int name_len;
    zval c;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &name, &name_len) == FAILURE) {
        return;
    }
    // On success c holds a value that this function owns and must destroy, although only its
    // existence matters. The silent flag keeps a name such as "A::B" with an unknown class A from
    // raising an error.
    if (zend_get_constant_ex(name, name_len, &c, NULL, ZEND_FETCH_CLASS_SILENT, tsrm_ls)) {
        zval_dtor(&c);
        RETURN_TRUE;
    }
    RETURN_FALSE;
}

/* function_exists(string $name) */
static ZEND_FUNCTION(function_exists)
{
    char *name;
    int name_len;
    zend_function *func;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &name, &name_len) == FAILURE) {
        return;
    }
    /* a leading "\" names the global namespace */
    if (name_len > 0 && name[0] == '\\') {
        name++;
        name_len--;
    }
    // Function names are case-insensitive and the table is keyed by their lower-case form, so the
    // lookup needs a lowered copy. The key length includes the NUL, hence name_len + 1.
    char *lcname = zend_str_tolower_dup(name, name_len);
    int found = zend_hash_find(EG(function_table), lcname, name_len + 1, (void **) &func);
    efree(lcname);
    // SUCCESS is 0, so found cannot be returned as a boolean directly.
    RETURN_BOOL(found == SUCCESS);
}

/* extension_loaded(string $name) */
static ZEND_FUNCTION(extension_loaded)
{
    char *name;
    int name_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &name, &name_len) == FAILURE) {
        return;
    }
    char *lcname = zend_str_tolower_dup(name, name_len);
    // RETVAL_BOOL only sets the result, where RETURN_BOOL would leave the function and leak
    // lcname.
    RETVAL_BOOL(zend_hash_exists(&module_registry, lcname, name_len + 1));
    efree(lcname);
}

// Callback for the walk over module_registry; arg is the result array. The name is copied into it,
// and the KEEP result leaves the module registered.
static int add_extension_info(void *data, void *arg, void ***tsrm_ls)
{
    add_next_index_string((zval *) arg, ((zend_module_entry *) data)->name, 1);
    return ZEND_HASH_APPLY_KEEP;
}

static void add_zend_extension_info(void *data, void *arg, void ***tsrm_ls)
{
    add_next_index_string((zval *) arg, ((zend_extension *) data)->name, 1);
}

/* get_loaded_extensions([bool $zend_extensions = false]): the names of the
** modules, or of the Zend extensions, in load order */
static ZEND_FUNCTION(get_loaded_extensions)
{
    zend_bool zendext = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|b", &zendext) == FAILURE) {
        return;
    }
    array_init(return_value);
    if (zendext) {
        zend_llist_apply_with_argument(&zend_extensions, add_zend_extension_info, return_value,
                                       tsrm_ls);
    } else {
        zend_hash_apply_with_argument(&module_registry, add_extension_info, return_value,
                                      tsrm_ls);
    }
}

// In these blocks the last number of ZEND_BEGIN_ARG_INFO_EX is the count of required arguments,
// and the 0 in ZEND_ARG_INFO means by value. They describe the functions to the engine; the
// argument checks are made by the parse strings above, so the two must be kept in step.
ZEND_BEGIN_ARG_INFO(arginfo_zend__void, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_error_reporting, 0, 0, 0)
    ZEND_ARG_INFO(0, new_error_level)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_defined, 0, 0, 1)
    ZEND_ARG_INFO(0, constant_name)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_function_exists, 0, 0, 1)
    ZEND_ARG_INFO(0, function_name)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_extension_loaded, 0, 0, 1)
    ZEND_ARG_INFO(0, extension_name)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_get_loaded_extensions, 0, 0, 0)
    ZEND_ARG_INFO(0, zend_extensions)
ZEND_END_ARG_INFO()

static const zend_function_entry builtin_functions[] = {
    ZEND_FE(zend_version, arginfo_zend__void)
    ZEND_FE(error_reporting, arginfo_error_reporting)
    ZEND_FE(defined, arginfo_defined)
    ZEND_FE(function_exists, arginfo_function_exists)
    ZEND_FE(get_loaded_extensions, arginfo_get_loaded_extensions)
    ZEND_FE(extension_loaded, arginfo_extension_loaded)
    PHP_CORE_LIBRARY_FUNCTIONS
    ZEND_FE_END
};

static PHP_MINFO_FUNCTION(php_core)
{
    php_info_print_table_start();
    php_info_print_table_row(2, "PHP Version", PHP_VERSION);
    php_info_print_table_end();
    DISPLAY_INI_ENTRIES();
}

// The four NULLs are the start-up and shutdown hooks for module and request, none of which is
// needed here.
zend_module_entry zend_builtin_module = {
    STANDARD_MODULE_HEADER,
    "Core",
    builtin_functions,
    NULL,
    NULL,
    NULL,
    NULL,
    PHP_MINFO(php_core),
    ZEND_VERSION,
    STANDARD_MODULE_PROPERTIES
};

// Number and type are set before registration, which reads them from the entry. The returned
// pointer is turned into SUCCESS or FAILURE, so callers must compare with SUCCESS and not test for
// truth.
int zend_startup_builtin_functions(void ***tsrm_ls)
{
    zend_builtin_module.module_number = 0;
    zend_builtin_module.type = MODULE_PERSISTENT;
    return zend_register_module_ex(&zend_builtin_module, tsrm_ls) ? SUCCESS : FAILURE;
}
