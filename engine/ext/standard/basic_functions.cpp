/*
** basic_functions.cpp: the "standard" module: its function table, its
** info section, and the functions of its own (constants and settings at
** run time). The other functions live with their subject (md5.cpp,
** info.cpp, microtime.cpp, and the library's files, whose table entries
** come from basic_functions_arginfo.h).
*/
#include "php.h"
#include "ext/standard/info.h"
#include "ext/standard/md5.h"
#include "ext/standard/microtime.h"
#include "ext/standard/basic_functions_arginfo.h"
#include "ext/internal_modules.h"

/* constant(string $name) */
static PHP_FUNCTION(constant)
{
    char *name;
    int name_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &name, &name_len) == FAILURE) {
        return;
    }
    // The value is written straight into return_value. The name may also be of the form
    // Class::NAME, and the silent flag keeps a failed class lookup from raising its own error,
    // leaving the warning below to report the failure.
    if (!zend_get_constant_ex(name, name_len, return_value, NULL, ZEND_FETCH_CLASS_SILENT,
                              tsrm_ls)) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Couldn't find constant %s", name);
        RETURN_NULL();
    }
}

/* ini_get(string $varname): the value, or false for no such setting */
static PHP_FUNCTION(ini_get)
{
    char *varname;
    int varname_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &varname, &varname_len) ==
        FAILURE) {
        return;
    }
    zend_bool exists;
    // Setting names are looked up with their terminating NUL counted, hence the + 1. The 0 asks
    // for the current value rather than the one before any change at run time. The exists flag is
    // needed because a null string alone does not tell an unknown setting from one without a
    // value.
    char *str = zend_ini_string_ex(varname, varname_len + 1, 0, &exists);
    if (!exists) {
        RETURN_FALSE;
    }
    // A setting that exists but has no value reads as an empty string, which keeps false for
    // unknown names. The 1 makes a copy, since the string belongs to the settings table.
    RETURN_STRING(str ? str : "", 1);
}

/* ini_set(string $varname, string $newvalue): the old value, or false when
** the setting does not exist or may not change at run time */
static PHP_FUNCTION(ini_set)
{
    char *varname, *new_value;
    int varname_len, new_value_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ss", &varname, &varname_len, &new_value,
                              &new_value_len) == FAILURE) {
        return;
    }
    zend_bool exists;
    // Must come before the change, as the old value could not be read afterwards.
    char *old_value = zend_ini_string_ex(varname, varname_len + 1, 0, &exists);
    /* copied now: the change may free it */
    if (exists) {
        RETVAL_STRING(old_value ? old_value : "", 1);
    } else {
        RETVAL_FALSE;
    }
    // Asks for the change with a script's rights: PHP_INI_USER is the level the setting has to
    // permit, and the 0 means that this check is not forced aside.
    if (zend_alter_ini_entry_ex(varname, varname_len + 1, new_value, new_value_len, PHP_INI_USER,
                                PHP_INI_STAGE_RUNTIME, 0, tsrm_ls) == FAILURE) {
        // The return value may already own the copy of the old string. It is released before being
        // overwritten with false, or that copy would leak. When it holds false there is nothing to
        // free.
        zval_dtor(return_value);
        RETURN_FALSE;
    }
}

/* ini_restore(string $varname) */
static PHP_FUNCTION(ini_restore)
{
    char *varname;
    int varname_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &varname, &varname_len) ==
        FAILURE) {
        return;
    }
    // The result is not examined, and the script gets null whether or not anything was restored.
    zend_restore_ini_entry(varname, varname_len + 1, PHP_INI_STAGE_RUNTIME);
}

/* get_include_path(): the include_path setting */
static PHP_FUNCTION(get_include_path)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    // sizeof on the literal counts the NUL, 12 + 1 = 13, which is the same convention as
    // varname_len + 1 in ini_get. The cast is there because the parameter is not const.
    char *path = zend_ini_string((char *) "include_path", sizeof("include_path"), 0);
    // This call reports no exists flag, so a null string is the only sign that there is no value
    // to return.
    if (!path) {
        RETURN_FALSE;
    }
    // Copied, because the path still belongs to the settings table.
    RETURN_STRING(path, 1);
}

/* set_include_path(string $new_include_path): the old value, or false */
static PHP_FUNCTION(set_include_path)
{
    char *new_value;
    int new_value_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &new_value, &new_value_len) ==
        FAILURE) {
        return;
    }
    // The same sequence as in ini_set with the name fixed: read the old value, copy it into the
    // return value, then try the change.
    char *old_value = zend_ini_string((char *) "include_path", sizeof("include_path"), 0);
    /* copied now: the change may free it */
    if (old_value) {
        RETVAL_STRING(old_value, 1);
    } else {
        RETVAL_FALSE;
    }
    // Subject to the same permission check as a call of ini_set, so a setting locked against
    // scripts cannot be altered by this route either.
    if (zend_alter_ini_entry_ex((char *) "include_path", sizeof("include_path"), new_value,
                                new_value_len, PHP_INI_USER, PHP_INI_STAGE_RUNTIME, 0,
                                tsrm_ls) == FAILURE) {
        // Drops the copied old path before false takes its place, as in ini_set.
        zval_dtor(return_value);
        RETURN_FALSE;
    }
}

// Each block describes one function's parameters to the engine: the names, and whether they are
// passed by reference. The _EX form adds, as its last number, how many are required, 0 for phpinfo
// and 1 for md5. These counts are descriptive: the functions above enforce their own through
// zend_parse_parameters. The blocks must stand before basic_functions, which refers to them, and
// functions without parameters share arginfo_basic__void.
ZEND_BEGIN_ARG_INFO(arginfo_basic__void, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO(arginfo_constant, 0)
    ZEND_ARG_INFO(0, const_name)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO(arginfo_ini_get, 0)
    ZEND_ARG_INFO(0, varname)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO(arginfo_ini_set, 0)
    ZEND_ARG_INFO(0, varname)
    ZEND_ARG_INFO(0, newvalue)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO(arginfo_set_include_path, 0)
    ZEND_ARG_INFO(0, new_include_path)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO(arginfo_ini_restore, 0)
    ZEND_ARG_INFO(0, varname)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_phpinfo, 0, 0, 0)
    ZEND_ARG_INFO(0, what)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_phpversion, 0, 0, 0)
    ZEND_ARG_INFO(0, extension)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_microtime, 0, 0, 0)
    ZEND_ARG_INFO(0, get_as_float)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_md5, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, raw_output)
ZEND_END_ARG_INFO()

static const zend_function_entry basic_functions[] = {
    PHP_FE(constant, arginfo_constant)
    PHP_FE(phpinfo, arginfo_phpinfo)
    PHP_FE(phpversion, arginfo_phpversion)
    PHP_FE(php_sapi_name, arginfo_basic__void)
    PHP_FE(ini_get, arginfo_ini_get)
    PHP_FE(ini_set, arginfo_ini_set)
    PHP_FALIAS(ini_alter, ini_set, arginfo_ini_set)
    PHP_FE(ini_restore, arginfo_ini_restore)
    PHP_FE(get_include_path, arginfo_basic__void)
    PHP_FE(set_include_path, arginfo_set_include_path)
    PHP_FE(microtime, arginfo_microtime)
    PHP_FE(md5, arginfo_md5)
    PHP_STANDARD_LIBRARY_FUNCTIONS
    PHP_FE_END
};

// Runs once when the module starts, before any request. module_number identifies this module as
// the owner of what the library part registers. The result is success in every case, so neither
// call can stop the startup.
static PHP_MINIT_FUNCTION(basic)
{
    php_register_info_constants(INIT_FUNC_ARGS_PASSTHRU);
    php_standard_library_startup(module_number, tsrm_ls);
    return SUCCESS;
}

// Runs at the start of each request, after the module startup has been done, and gives the library
// part the chance to set up its state afresh.
static PHP_RINIT_FUNCTION(basic)
{
    php_standard_library_request_startup(tsrm_ls);
    return SUCCESS;
}

// Writes the module's section of the phpinfo page. The 2 is the number of cells that follow in the
// row and must agree with them.
static PHP_MINFO_FUNCTION(basic)
{
    php_info_print_table_start();
    php_info_print_table_row(2, "Dynamic Library Support", "enabled");
    php_info_print_table_end();
}

// The fields are positional. After the function table come module startup, module shutdown,
// request startup, request shutdown and the info callback, and the two NULLs mean that this module
// does no work at either shutdown. It is not static, unlike the functions around it, so that code
// in other files can refer to it.
zend_module_entry basic_functions_module = {
    STANDARD_MODULE_HEADER,
    "standard",
    basic_functions,
    PHP_MINIT(basic),
    NULL,
    PHP_RINIT(basic),
    NULL,
    PHP_MINFO(basic),
    PHP_VERSION,
    STANDARD_MODULE_PROPERTIES
};
