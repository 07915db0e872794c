/*
** class_functions.cpp: the functions of "Core" that ask about classes and
** objects: class_exists, interface_exists, get_class, get_parent_class,
** method_exists, property_exists, is_a, is_subclass_of, get_class_methods,
** get_object_vars. Classes named by a string are looked up as the engine
** does (autoloading them where PHP does); an object's class by the name
** the object model gives.
*/
#include "ext/standard/php_basic.h"

/* The class of that name (a leading "\" allowed), or NULL; __autoload
** may declare it first when `autoload`. */
static zend_class_entry *php_find_class(const char *name, int len, int autoload,
                                        void ***tsrm_ls)
{
    zend_class_entry **pce;

    if (zend_lookup_class_ex(name, len, NULL, autoload, &pce, tsrm_ls) == FAILURE) {
        return NULL;
    }
    return *pce;
}

/* The class an argument names: an object's class, or a class name. */
static zend_class_entry *php_class_of(zval *arg, int allow_string, void ***tsrm_ls)
{
    if (Z_TYPE_P(arg) == IS_OBJECT) {
        const char *name = zend_object_ops.class_name(arg, tsrm_ls);
        return php_find_class(name, (int) strlen(name), 0, tsrm_ls);
    }
    if (allow_string && Z_TYPE_P(arg) == IS_STRING) {
        return php_find_class(Z_STRVAL_P(arg), Z_STRLEN_P(arg), 1, tsrm_ls);
    }
    return NULL;
}

/* Is ce the class `of`, or derived from it, or does it implement it? */
static int php_instanceof(const zend_class_entry *ce, const zend_class_entry *of)
{
    for (; ce; ce = ce->parent) {
        if (ce == of) {
            return 1;
        }
        for (zend_uint i = 0; i < ce->num_interfaces; i++) {
            if (php_instanceof(ce->interfaces[i], of)) {
                return 1;
            }
        }
    }
    return 0;
}

static void php_class_exists(INTERNAL_FUNCTION_PARAMETERS, int want_interface)
{
    char *name;
    int name_len;
    zend_bool autoload = 1;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|b", &name, &name_len, &autoload) ==
        FAILURE) {
        return;
    }
    zend_class_entry *ce = php_find_class(name, name_len, autoload, tsrm_ls);
    if (!ce) {
        RETURN_FALSE;
    }
    int is_interface = (ce->ce_flags & ZEND_ACC_INTERFACE) != 0;
    int is_trait = (ce->ce_flags & ZEND_ACC_TRAIT) == ZEND_ACC_TRAIT;
    RETURN_BOOL(want_interface ? is_interface && !is_trait : !is_interface && !is_trait);
}

/* class_exists(string $class_name [, bool $autoload = true]) */
PHP_FUNCTION(class_exists)
{
    php_class_exists(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* interface_exists(string $interface_name [, bool $autoload = true]) */
PHP_FUNCTION(interface_exists)
{
    php_class_exists(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* get_class([object $object]): without one, the class of the running method */
PHP_FUNCTION(get_class)
{
    zval *obj = NULL;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|o", &obj) == FAILURE) {
        RETURN_FALSE;
    }
    if (obj) {
        RETURN_STRING(zend_object_ops.class_name(obj, tsrm_ls), 1);
    }
    if (!EG(scope)) {
        zend_error(E_WARNING, "get_class() called without object from outside a class");
        RETURN_FALSE;
    }
    RETURN_STRINGL(EG(scope)->name, EG(scope)->name_length, 1);
}

/* get_parent_class([mixed $object]) */
PHP_FUNCTION(get_parent_class)
{
    zval *arg = NULL;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|z", &arg) == FAILURE) {
        return;
    }
    zend_class_entry *ce = arg ? php_class_of(arg, 1, tsrm_ls) : EG(scope);
    if (!ce || !ce->parent) {
        RETURN_FALSE;
    }
    RETURN_STRINGL(ce->parent->name, ce->parent->name_length, 1);
}

/* method_exists(mixed $object, string $method_name) */
PHP_FUNCTION(method_exists)
{
    zval *klass;
    char *method;
    int method_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "zs", &klass, &method, &method_len) ==
        FAILURE) {
        return;
    }
    if (Z_TYPE_P(klass) != IS_OBJECT && Z_TYPE_P(klass) != IS_STRING) {
        RETURN_FALSE;
    }
    zend_class_entry *ce = php_class_of(klass, 1, tsrm_ls);
    if (!ce) {
        RETURN_FALSE;
    }
    char *lcname = zend_str_tolower_dup(method, method_len);
    RETVAL_BOOL(zend_hash_exists(&ce->function_table, lcname, method_len + 1));
    efree(lcname);
}

/* property_exists(mixed $class, string $property) */
PHP_FUNCTION(property_exists)
{
    zval *object;
    char *property;
    int property_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "zs", &object, &property,
                              &property_len) == FAILURE) {
        return;
    }
    if (Z_TYPE_P(object) != IS_OBJECT && Z_TYPE_P(object) != IS_STRING) {
        zend_error(E_WARNING, "First parameter must either be an object or the name of an existing class");
        RETURN_NULL();
    }
    zend_class_entry *ce = php_class_of(object, 1, tsrm_ls);
    if (!ce) {
        RETURN_FALSE;
    }
    if (zend_hash_exists(&ce->properties_info, property, property_len + 1)) {
        RETURN_TRUE;
    }
    if (Z_TYPE_P(object) == IS_OBJECT) {
        zval props = *object;
        zval_copy_ctor(&props);
        zend_object_ops.to_array(&props, tsrm_ls);
        RETVAL_BOOL(zend_hash_exists(Z_ARRVAL(props), property, property_len + 1));
        zval_dtor(&props);
        return;
    }
    RETURN_FALSE;
}

/* is_a and is_subclass_of */
static void php_is_a(INTERNAL_FUNCTION_PARAMETERS, int only_subclass)
{
    zval *obj;
    char *class_name;
    int class_name_len;
    zend_bool allow_string = only_subclass;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "zs|b", &obj, &class_name,
                              &class_name_len, &allow_string) == FAILURE) {
        return;
    }
    zend_class_entry *ce = php_class_of(obj, allow_string, tsrm_ls);
    zend_class_entry *of = php_find_class(class_name, class_name_len, 0, tsrm_ls);
    if (!ce || !of || (only_subclass && ce == of)) {
        RETURN_FALSE;
    }
    RETURN_BOOL(php_instanceof(ce, of));
}

/* is_a(object $object, string $class_name [, bool $allow_string = false]) */
PHP_FUNCTION(is_a)
{
    php_is_a(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* is_subclass_of(mixed $object, string $class_name [, bool $allow_string = true]) */
PHP_FUNCTION(is_subclass_of)
{
    php_is_a(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* May code running in `scope` use a member of ce with these flags? */
static int php_member_visible(zend_uint flags, zend_class_entry *ce, zend_class_entry *scope)
{
    if (flags & ZEND_ACC_PUBLIC) {
        return 1;
    }
    if (flags & ZEND_ACC_PRIVATE) {
        return scope == ce;
    }
    return scope && (php_instanceof(scope, ce) || php_instanceof(ce, scope));
}

/* get_class_methods(mixed $class_name): the methods visible from here */
PHP_FUNCTION(get_class_methods)
{
    zval *klass;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &klass) == FAILURE) {
        return;
    }
    zend_class_entry *ce = php_class_of(klass, 1, tsrm_ls);
    if (!ce) {
        RETURN_NULL();
    }
    array_init(return_value);
    for (Bucket *p = ce->function_table.pListHead; p; p = p->pListNext) {
        zend_function *f = (zend_function *) p->pData;
        if (php_member_visible(f->common.fn_flags, f->common.scope ? f->common.scope : ce,
                               EG(scope))) {
            add_next_index_string(return_value, f->common.function_name, 1);
        }
    }
}

/* get_object_vars(object $object): the properties visible from here */
PHP_FUNCTION(get_object_vars)
{
    zval *obj;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "o", &obj) == FAILURE) {
        return;
    }
    zval props = *obj;
    zval_copy_ctor(&props);
    zend_object_ops.to_array(&props, tsrm_ls);
    zend_class_entry *ce = php_class_of(obj, 0, tsrm_ls);
    array_init(return_value);
    for (Bucket *p = Z_ARRVAL(props)->pListHead; p; p = p->pListNext) {
        zval *value = *(zval **) p->pData;
        if (p->nKeyLength == 0) {
            Z_ADDREF_P(value);
            add_index_zval(return_value, p->h, value);
            continue;
        }
        const char *name = p->arKey;
        uint name_len = p->nKeyLength;
        zend_uint flags = ZEND_ACC_PUBLIC;
        if (name_len > 1 && name[0] == '\0') {
            /* "\0Class\0name" is private to Class, "\0*\0name" protected */
            const char *second = (const char *) memchr(name + 1, '\0', name_len - 2);
            if (!second) {
                continue;
            }
            flags = name[1] == '*' ? ZEND_ACC_PROTECTED : ZEND_ACC_PRIVATE;
            name_len -= (uint) (second + 1 - name);
            name = second + 1;
        }
        if (!ce || php_member_visible(flags, ce, EG(scope))) {
            Z_ADDREF_P(value);
            add_assoc_zval_ex(return_value, name, name_len, value);
        }
    }
    zval_dtor(&props);
}
