/*
** php_variables.cpp: the superglobals and the request variables of the
** global scope.
**
** The servers here take no input from a client, so $_GET, $_POST,
** $_COOKIE, $_FILES and $_REQUEST start empty. $_SERVER holds the
** environment and what the server knows of the script and the request,
** $_ENV the environment. $GLOBALS, $_SERVER, $_ENV and $_REQUEST are made
** only when a script names them (the compiler fires them when it first
** compiles the name); the others at every request start-up.
*/
#include "php_variables.h"

#include "SAPI.h"
#include "zend_API.h"

// Fills the global symbol table with the arrays a script expects. php_startup_auto_globals
// registers a creator callback for each name; php_hash_environment then activates them for a
// request and adds $argv and $argc. The creators share php_register_array, which puts a fresh
// array into the table, and the environment and argument helpers fill it from environ and the
// SAPI's request_info.
extern char **environ;

// The symbol table takes over the array's single reference, so callers may fill the returned array
// but must not free it.
static zval *php_register_array(const char *name, uint name_len, void ***tsrm_ls)
{
    zval *array;

    MAKE_STD_ZVAL(array);
    array_init(array);
    zend_hash_update(&EG(symbol_table), name, name_len + 1, &array, sizeof(zval *), NULL);
    return array;
}

// Returning 0 tells the engine that the variable is made and the callback need not run again in
// this request.
static zend_bool php_auto_globals_create_empty(const char *name, uint name_len, void ***tsrm_ls)
{
    php_register_array(name, name_len, tsrm_ls);
    return 0;
}

// Points at the live symbol table instead of a copy, and is marked as a reference, so that a write
// through $GLOBALS changes the real global variable.
static zend_bool php_auto_globals_create_globals(const char *name, uint name_len,
                                                 void ***tsrm_ls)
{
    zval *globals;

    ALLOC_ZVAL(globals);
    Z_SET_REFCOUNT_P(globals, 1);
    Z_SET_ISREF_P(globals);
    Z_TYPE_P(globals) = IS_ARRAY;
    Z_ARRVAL_P(globals) = &EG(symbol_table);
    zend_hash_update(&EG(symbol_table), name, name_len + 1, &globals, sizeof(zval *), NULL);
    return 0;
}

static void php_import_environment(zval *array)
{
    for (char **env = environ; env && *env; env++) {
        // Splits at the first '=': "A=b=c" gives key "A" and value "b=c". Entries with no '=' or
        // an empty name are skipped.
        const char *eq = strchr(*env, '=');

        if (eq && eq != *env) {
            char *key = estrndup(*env, eq - *env);
            add_assoc_string(array, key, (char *) eq + 1, 1);
            efree(key);
        }
    }
}

// Returns a new array on each call, empty when argc is 0; the caller passes its reference on to a
// table.
static zval *php_build_argv(void ***tsrm_ls)
{
    zval *argv;

    MAKE_STD_ZVAL(argv);
    array_init(argv);
    for (int i = 0; i < SG(request_info).argc; i++) {
        add_next_index_string(argv, SG(request_info).argv[i], 1);
    }
    return argv;
}

static zend_bool php_auto_globals_create_env(const char *name, uint name_len, void ***tsrm_ls)
{
    php_import_environment(php_register_array(name, name_len, tsrm_ls));
    return 0;
}

static zend_bool php_auto_globals_create_server(const char *name, uint name_len,
                                                void ***tsrm_ls)
{
    zval *server = php_register_array(name, name_len, tsrm_ls);
    const char *script = SG(request_info).path_translated;
    double request_time = sapi_get_request_time(tsrm_ls);

    // The environment goes in first, so that the server's own entries replace variables of the
    // same name. Without a script, a PHP_SELF from the environment would remain.
    php_import_environment(server);
    if (script) {
        add_assoc_string(server, "PHP_SELF", (char *) script, 1);
        add_assoc_string(server, "SCRIPT_NAME", (char *) script, 1);
        add_assoc_string(server, "SCRIPT_FILENAME", (char *) script, 1);
        add_assoc_string(server, "PATH_TRANSLATED", (char *) script, 1);
    }
    add_assoc_string(server, "DOCUMENT_ROOT", (char *) "", 1);
    // Both times come from one reading and so agree; the cast drops the fraction, 1700000000.75
    // becoming 1700000000.
    add_assoc_double(server, "REQUEST_TIME_FLOAT", request_time);
    add_assoc_long(server, "REQUEST_TIME", (long) request_time);
    add_assoc_zval(server, "argv", php_build_argv(tsrm_ls));
    add_assoc_long(server, "argc", SG(request_info).argc);
    return 0;
}

// Name lengths leave out the terminating zero, 4 for "_GET"; the creators add it back when they
// store the variable. The 1 or 0 after the length selects creation on first use or at request
// start-up.
void php_startup_auto_globals(void ***tsrm_ls)
{
    zend_register_auto_global("GLOBALS", sizeof("GLOBALS") - 1, 1,
                              php_auto_globals_create_globals, tsrm_ls);
    zend_register_auto_global("_GET", sizeof("_GET") - 1, 0, php_auto_globals_create_empty,
                              tsrm_ls);
    zend_register_auto_global("_POST", sizeof("_POST") - 1, 0, php_auto_globals_create_empty,
                              tsrm_ls);
    zend_register_auto_global("_COOKIE", sizeof("_COOKIE") - 1, 0, php_auto_globals_create_empty,
                              tsrm_ls);
    zend_register_auto_global("_SERVER", sizeof("_SERVER") - 1, 1, php_auto_globals_create_server,
                              tsrm_ls);
    zend_register_auto_global("_ENV", sizeof("_ENV") - 1, 1, php_auto_globals_create_env,
                              tsrm_ls);
    zend_register_auto_global("_REQUEST", sizeof("_REQUEST") - 1, 1,
                              php_auto_globals_create_empty, tsrm_ls);
    zend_register_auto_global("_FILES", sizeof("_FILES") - 1, 0, php_auto_globals_create_empty,
                              tsrm_ls);
}

void php_hash_environment(void ***tsrm_ls)
{
    zend_activate_auto_globals(tsrm_ls);

    // This array is separate from the one in $_SERVER["argv"], so changing one leaves the other
    // alone. Here sizeof already counts the key's terminating zero.
    zval *argv = php_build_argv(tsrm_ls), *argc;
    MAKE_STD_ZVAL(argc);
    ZVAL_LONG(argc, SG(request_info).argc);
    zend_hash_update(&EG(symbol_table), "argv", sizeof("argv"), &argv, sizeof(zval *), NULL);
    zend_hash_update(&EG(symbol_table), "argc", sizeof("argc"), &argc, sizeof(zval *), NULL);
}
