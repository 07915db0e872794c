/*
** core_functions.cpp: functions of "Core" that need the running script:
** the arguments of the running function (func_num_args, func_get_arg,
** func_get_args, read from the caller's frame), define(), the defined
** functions, variables, constants and classes, and the cycle collector's
** switches (this
** engine frees by reference counts alone, so there are never cycles to
** collect).
*/
#include "ext/standard/php_basic.h"
#include "ext/standard/php_string.h"

/* The argument slots of the running user function and their count, or
** NULL (with the warning of `function`) at the global scope. */
static zval **php_running_args(int *count, void ***tsrm_ls)
{
    // The arguments of a running function are recorded in the frame that called it, one step
    // behind the current one.
    zend_execute_data *ex = EG(current_execute_data) ? EG(current_execute_data)->prev_execute_data
                                                     : NULL;

    if (!ex || !ex->function_state.arguments) {
        zend_error(E_WARNING, "%s():  Called from the global scope - no function context",
                   get_active_function_name(tsrm_ls));
        return NULL;
    }
    // The slot at p holds the argument count, stored as a pointer-sized integer, and the arguments
    // lie just below it.
    void **p = ex->function_state.arguments;
    *count = (int) (zend_uintptr_t) *p;
    // With 3 arguments this is p - 3, so index 0 is the first argument and index 2 the slot right
    // before the count. With none it is p itself, which is not NULL, so callers can tell an empty
    // list from a missing frame.
    return (zval **) p - *count;
}

/* func_num_args() */
PHP_FUNCTION(func_num_args)
{
    int count;

    // count is written only when the result is not NULL, so it must not be read on this path.
    if (!php_running_args(&count, tsrm_ls)) {
        RETURN_LONG(-1);
    }
    RETURN_LONG(count);
}

/* func_get_arg(int $arg_num) */
PHP_FUNCTION(func_get_arg)
{
    long requested;
    int count;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "l", &requested) == FAILURE) {
        return;
    }
    // Tested before the frame is looked at, so a negative number gives this warning even at the
    // global scope.
    if (requested < 0) {
        zend_error(E_WARNING, "func_get_arg():  The argument number should be >= 0");
        RETURN_FALSE;
    }
    zval **args = php_running_args(&count, tsrm_ls);
    if (!args) {
        RETURN_FALSE;
    }
    // Positions count from 0: with 2 arguments, 0 and 1 are valid and 2 is refused. Together with
    // the test for negatives this keeps the index below within the argument slots.
    if (requested >= count) {
        zend_error(E_WARNING,
                   "func_get_arg():  Argument %ld not passed to function", requested);
        RETURN_FALSE;
    }
    // Copies the value and leaves the original alone (1, 0), since the frame still owns it.
    RETURN_ZVAL(args[requested], 1, 0);
}

/* func_get_args() */
PHP_FUNCTION(func_get_args)
{
    int count;
    zval **args = php_running_args(&count, tsrm_ls);

    if (!args) {
        RETURN_FALSE;
    }
    array_init_size(return_value, count);
    for (int i = 0; i < count; i++) {
        zval *element;
        ALLOC_ZVAL(element);
        // The new zval starts with its own reference count and not as a reference. zval_copy_ctor
        // then duplicates what the value points to, so changing the returned array does not change
        // the function's arguments.
        INIT_PZVAL_COPY(element, args[i]);
        zval_copy_ctor(element);
        add_next_index_zval(return_value, element);
    }
}

/* define(string $name, mixed $value [, bool $case_insensitive = false]) */
PHP_FUNCTION(define)
{
    char *name;
    int name_len;
    zval *val;
    zend_bool non_cs = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "sz|b", &name, &name_len, &val,
                              &non_cs) == FAILURE) {
        return;
    }
    // Refuses "::" anywhere in the name, not only between two words.
    if (php_memnstr(name, "::", 2, name + name_len)) {
        zend_error(E_WARNING, "Class constants cannot be defined or redefined");
        RETURN_FALSE;
    }
    // Arrays and objects fall to the default case and are refused; null and resources are
    // accepted.
    switch (Z_TYPE_P(val)) {
    case IS_LONG:
    case IS_DOUBLE:
    case IS_STRING:
    case IS_BOOL:
    case IS_RESOURCE:
    case IS_NULL:
        break;
    default:
        zend_error(E_WARNING, "Constants may only evaluate to scalar values");
        RETURN_FALSE;
    }
    zend_constant c;
    c.value = *val;
    // The assignment above copied only the zval itself. This gives the constant its own string
    // data, so it does not share the buffer of the caller's value.
    zval_copy_ctor(&c.value);
    c.flags = non_cs ? 0 : CONST_CS;
    // zend_strndup allocates outside the request's memory pool, unlike estrndup, so whoever frees
    // the name must use free, not efree.
    c.name = zend_strndup(name, name_len);
    // The stored length counts the closing NUL: "FOO" is kept as 4. get_defined_constants relies
    // on this when it passes name_len as a key length.
    c.name_len = name_len + 1;
    // This number is what php_module_name recognises to list the constant under "user".
    c.module_number = PHP_USER_CONSTANT;
    RETURN_BOOL(zend_register_constant(&c, tsrm_ls) == SUCCESS);
}

// Called for each entry of the function table. arg is the two-element array of lists: internal
// functions go to the first, all others to the second. The returned value keeps the entry in the
// table, as this walk only reads it.
static int php_add_function_name(void *data, void *arg, void ***tsrm_ls)
{
    zend_function *f = (zend_function *) data;
    zval **lists = (zval **) arg;

    add_next_index_string(f->type == ZEND_INTERNAL_FUNCTION ? lists[0] : lists[1],
                          f->common.function_name, 1);
    return ZEND_HASH_APPLY_KEEP;
}

/* get_defined_functions(): array("internal" => names, "user" => names) */
PHP_FUNCTION(get_defined_functions)
{
    zval *lists[2];

    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    MAKE_STD_ZVAL(lists[0]);
    MAKE_STD_ZVAL(lists[1]);
    array_init(lists[0]);
    array_init(lists[1]);
    zend_hash_apply_with_argument(EG(function_table), php_add_function_name, lists, tsrm_ls);
    array_init(return_value);
    // The result takes over both lists, so they are not released here.
    add_assoc_zval(return_value, "internal", lists[0]);
    add_assoc_zval(return_value, "user", lists[1]);
}

/* get_defined_vars(): the variables of the running scope */
PHP_FUNCTION(get_defined_vars)
{
    // The executor can run a function without a symbol table, keeping its variables in the frame.
    // The table must be built before it can be walked.
    if (!EG(active_symbol_table)) {
        zend_rebuild_symbol_table(tsrm_ls);
    }
    array_init_size(return_value, zend_hash_num_elements(EG(active_symbol_table)));
    for (Bucket *p = EG(active_symbol_table)->pListHead; p; p = p->pListNext) {
        zval *copy;
        ALLOC_ZVAL(copy);
        // Each variable is copied into a separate zval, so a variable that is a reference appears
        // in the result as a plain value.
        INIT_PZVAL_COPY(copy, *(zval **) p->pData);
        zval_copy_ctor(copy);
        // A key length of 0 marks an integer key, held in p->h. For a string key p->h is its hash,
        // which the quick update reuses instead of computing it again.
        if (p->nKeyLength) {
            zend_hash_quick_update(Z_ARRVAL_P(return_value), p->arKey, p->nKeyLength, p->h, &copy,
                                   sizeof(zval *), NULL);
        } else {
            zend_hash_index_update(Z_ARRVAL_P(return_value), p->h, &copy, sizeof(zval *), NULL);
        }
    }
}

/* The name of the module of that number, "user" for constants scripts
** define. */
static const char *php_module_name(int module_number)
{
    // Answered before the walk, as this number stands for scripts and not for a registered module.
    if (module_number == PHP_USER_CONSTANT) {
        return "user";
    }
    for (Bucket *p = module_registry.pListHead; p; p = p->pListNext) {
        zend_module_entry *module = (zend_module_entry *) p->pData;
        if (module->module_number == module_number) {
            return module->name;
        }
    }
    return "Unknown";
}

/* get_defined_constants([bool $categorize = false]): name => value, or
** module name => (name => value) */
PHP_FUNCTION(get_defined_constants)
{
    zend_bool categorize = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|b", &categorize) == FAILURE) {
        return;
    }
    array_init(return_value);
    for (Bucket *p = EG(zend_constants)->pListHead; p; p = p->pListNext) {
        zend_constant *c = (zend_constant *) p->pData;
        zval *value, *target = return_value;
        MAKE_STD_ZVAL(value);
        ZVAL_ZVAL(value, &c->value, 1, 0);
        // Gives the copy a fresh reference count of one, which the array it is added to takes
        // over.
        INIT_PZVAL(value);
        if (categorize) {
            const char *module = php_module_name(c->module_number);
            zval **group;
            // The group for a module is created when its first constant turns up and found again
            // for later ones, so groups appear in the order of their first constants.
            if (zend_hash_find(Z_ARRVAL_P(return_value), module, strlen(module) + 1,
                               (void **) &group) == FAILURE) {
                zval *fresh;
                MAKE_STD_ZVAL(fresh);
                array_init(fresh);
                add_assoc_zval(return_value, module, fresh);
                target = fresh;
            } else {
                target = *group;
            }
        }
        // No + 1 here, unlike the strlen above: name_len already counts the closing NUL.
        add_assoc_zval_ex(target, c->name, c->name_len, value);
    }
}

/* get_declared_classes and get_declared_interfaces */
static void php_declared_classes(zval *return_value, int interfaces, void ***tsrm_ls)
{
    array_init(return_value);
    for (Bucket *p = EG(class_table)->pListHead; p; p = p->pListNext) {
        zend_class_entry *ce = *(zend_class_entry **) p->pData;
        // Reduced to 0 or 1 because it is compared with interfaces, which must therefore be passed
        // as exactly 0 or 1.
        int is_interface = (ce->ce_flags & ZEND_ACC_INTERFACE) != 0;
        // Compared with the whole mask, so a class that has only some of its bits is not taken for
        // a trait.
        int is_trait = (ce->ce_flags & ZEND_ACC_TRAIT) == ZEND_ACC_TRAIT;
        /* runtime-bound declarations are kept under keys beginning with a NUL */
        if (p->nKeyLength && p->arKey[0] != '\0' && !is_trait && is_interface == interfaces) {
            // Adds the name as declared, not the table key.
            add_next_index_stringl(return_value, ce->name, ce->name_length, 1);
        }
    }
}

// Lists neither interfaces nor traits; any argument is refused and leaves the result unset.
PHP_FUNCTION(get_declared_classes)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    php_declared_classes(return_value, 0, tsrm_ls);
}

// The same walk as get_declared_classes with the flag turned round.
PHP_FUNCTION(get_declared_interfaces)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    php_declared_classes(return_value, 1, tsrm_ls);
}

/* gc_collect_cycles(): the cycles freed */
PHP_FUNCTION(gc_collect_cycles)
{
    RETURN_LONG(0);
}

/* gc_enabled(): the "zend.enable_gc" setting */
PHP_FUNCTION(gc_enabled)
{
    RETURN_BOOL(EG(gc_enabled));
}

PHP_FUNCTION(gc_enable)
{
    // The switch goes through the ini system, so ini_get sees the change too. The name's length
    // counts its closing NUL (sizeof gives 15), while the value's length, 1, does not.
    zend_alter_ini_entry((char *) "zend.enable_gc", sizeof("zend.enable_gc"), (char *) "1", 1,
                         ZEND_INI_USER, ZEND_INI_STAGE_RUNTIME);
}

PHP_FUNCTION(gc_disable)
{
    // Same call as gc_enable with "0", under the same user-level permission and at run time.
    zend_alter_ini_entry((char *) "zend.enable_gc", sizeof("zend.enable_gc"), (char *) "0", 1,
                         ZEND_INI_USER, ZEND_INI_STAGE_RUNTIME);
}
