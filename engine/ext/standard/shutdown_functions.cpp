/*
** shutdown_functions.cpp: register_shutdown_function, and the calls of
** the registered functions when the request ends (also after exit() or a
** fatal error), in the order they were registered, before the request's
** output is flushed.
*/
#include "php.h"
#include "ext/standard/php_basic.h"
#include "ext/standard/php_callback.h"
#include "ext/standard/php_var_args.h"

typedef struct _php_shutdown_entry {
    zval **args; /* the callable, then its arguments; each holds a reference */
    int argc;
    struct _php_shutdown_entry *next;
} php_shutdown_entry;

/* Request memory of the thread's current request. */
static thread_local php_shutdown_entry *shutdown_head;
static thread_local php_shutdown_entry *shutdown_tail;

/* register_shutdown_function(callable $callback [, mixed $parameter [, mixed $... ]]) */
PHP_FUNCTION(register_shutdown_function)
{
    int argc = ZEND_NUM_ARGS();
    php_callback cb;
    char *name = NULL;

    if (php_too_few_args(argc, 1, tsrm_ls)) {
        return;
    }
    zval ***args = php_var_args(argc, tsrm_ls);
    if (php_callback_resolve(*args[0], &cb, &name, NULL, tsrm_ls) == FAILURE) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Invalid shutdown callback '%s' passed", name);
        efree(name);
        efree(args);
        RETURN_FALSE;
    }
    efree(name);

    php_shutdown_entry *entry = (php_shutdown_entry *) emalloc(sizeof(php_shutdown_entry));
    entry->argc = argc;
    entry->args = (zval **) safe_emalloc(argc, sizeof(zval *), 0);
    for (int i = 0; i < argc; i++) {
        entry->args[i] = *args[i];
        Z_ADDREF_P(entry->args[i]);
    }
    entry->next = NULL;
    if (shutdown_tail) {
        shutdown_tail->next = entry;
    } else {
        shutdown_head = entry;
    }
    shutdown_tail = entry;
    efree(args);
}

static void php_call_shutdown_entry(php_shutdown_entry *entry, void ***tsrm_ls)
{
    php_callback cb;

    if (php_callback_resolve(entry->args[0], &cb, NULL, NULL, tsrm_ls) == FAILURE) {
        return;
    }
    zval ***params = (zval ***) safe_emalloc(entry->argc, sizeof(zval **), 0);
    for (int i = 1; i < entry->argc; i++) {
        params[i - 1] = &entry->args[i];
    }
    zval *retval = NULL;
    if (php_callback_call(&cb, &retval, entry->argc - 1, params, tsrm_ls) == SUCCESS && retval) {
        zval_ptr_dtor(&retval);
    }
    efree(params);
}

/* A function registered by a shutdown function runs too; a bailout (exit()
** or a fatal error) inside one ends the calls. */
void php_call_shutdown_functions(void ***tsrm_ls)
{
    zend_try {
        while (shutdown_head) {
            php_shutdown_entry *entry = shutdown_head;
            shutdown_head = entry->next;
            if (!shutdown_head) {
                shutdown_tail = NULL;
            }
            php_call_shutdown_entry(entry, tsrm_ls);
            for (int i = 0; i < entry->argc; i++) {
                zval_ptr_dtor(&entry->args[i]);
            }
            efree(entry->args);
            efree(entry);
        }
    } zend_end_try();
    /* what a bailout left behind goes with the request's memory */
    shutdown_head = shutdown_tail = NULL;
}
