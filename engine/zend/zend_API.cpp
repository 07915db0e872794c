/*
** zend_API.cpp: what makes a C function a PHP function: registration of
** function tables (plain functions and the methods of internal classes)
** and the parsing of a call's arguments, with PHP's warnings.
*/
#include <limits.h>

#include "zend_API.h"

/* Function registration. */

typedef struct _zend_magic_method {
    const char *name; /* lower case */
    size_t slot;      /* offset of the zend_function * in zend_class_entry */
    zend_uint flag;   /* what fn_flags gains */
    const char *kind; /* how the static-method error names it; NULL: must be static */
} zend_magic_method;

// Storing an offset instead of a pointer lets one constant table serve any class entry;
// zend_magic_slot turns it back into an address.
#define ZEND_MAGIC_SLOT(field) offsetof(zend_class_entry, field)

/* The methods that a class entry points at directly. The constructor is
** first: an old-style constructor (named like the class) fills its slot
** too, unless __construct is there. */
static const zend_magic_method zend_magic_methods[] = {
    {ZEND_CONSTRUCTOR_FUNC_NAME, ZEND_MAGIC_SLOT(constructor), ZEND_ACC_CTOR, "Constructor "},
    {ZEND_DESTRUCTOR_FUNC_NAME, ZEND_MAGIC_SLOT(destructor), ZEND_ACC_DTOR, "Destructor "},
    {ZEND_CLONE_FUNC_NAME, ZEND_MAGIC_SLOT(clone), ZEND_ACC_CLONE, ""},
    {ZEND_CALL_FUNC_NAME, ZEND_MAGIC_SLOT(__call), 0, "Method "},
    {ZEND_CALLSTATIC_FUNC_NAME, ZEND_MAGIC_SLOT(__callstatic), 0, NULL},
    {ZEND_TOSTRING_FUNC_NAME, ZEND_MAGIC_SLOT(__tostring), 0, "Method "},
    {ZEND_GET_FUNC_NAME, ZEND_MAGIC_SLOT(__get), 0, "Method "},
    {ZEND_SET_FUNC_NAME, ZEND_MAGIC_SLOT(__set), 0, "Method "},
    {ZEND_UNSET_FUNC_NAME, ZEND_MAGIC_SLOT(__unset), 0, "Method "},
    {ZEND_ISSET_FUNC_NAME, ZEND_MAGIC_SLOT(__isset), 0, "Method "},
};
// This also sizes the `magic` array in zend_register_functions, whose index i stands for row i of
// this table. A new row therefore needs no other change to be noted and bound.
#define ZEND_MAGIC_METHOD_COUNT (sizeof(zend_magic_methods) / sizeof(zend_magic_methods[0]))

static zend_function **zend_magic_slot(zend_class_entry *scope, const zend_magic_method *m)
{
    // The offset counts bytes, so the addition has to be done on a char pointer.
    return (zend_function **) ((char *) scope + m->slot);
}

/* Remembers a registered method of `scope` if it is one of the magic ones. */
static void zend_note_magic_method(zend_function **found, const char *lcname, uint len,
                                   const char *lc_class_name, uint class_name_len,
                                   zend_function *reg_function)
{
    size_t i;

    // A method named like the class is taken as its constructor, and the table is not searched for
    // it.
    if (len == class_name_len && !memcmp(lcname, lc_class_name, len)) {
        // The two constructor styles may come in either order. In a class Foo that lists foo()
        // before __construct(), foo fills found[0] and the loop below later overwrites it; listed
        // after __construct(), foo finds the slot taken and stays an ordinary method.
        if (!found[0])
            found[0] = reg_function;
        return;
    }
    // Names are compared in lower case on both sides, since the caller passes the lowered table
    // key.
    for (i = 0; i < ZEND_MAGIC_METHOD_COUNT; i++) {
        if (!strcmp(lcname, zend_magic_methods[i].name)) {
            found[i] = reg_function;
            return;
        }
    }
}

/* Points the class at its magic methods and checks them as PHP does. */
static void zend_bind_magic_methods(zend_class_entry *scope, zend_function **found,
                                    int error_type)
{
    size_t i;

    // Runs only after the whole list has been registered, so a refused list never reaches the
    // class's slots. Each row is written, with NULL where this list has no such method, so a
    // second list registered for the same class replaces what the first one bound.
    for (i = 0; i < ZEND_MAGIC_METHOD_COUNT; i++) {
        const zend_magic_method *m = &zend_magic_methods[i];
        zend_function *f = found[i];

        *zend_magic_slot(scope, m) = f;
        if (!f)
            continue;
        // `f` points at the record stored in the function table, not at the caller's local one, so
        // the flags set here are those that later calls see.
        f->common.fn_flags |= m->flag;
        if (!m->kind) {
            // A missing static flag is reported and then set anyway, so the method ends up static
            // in both cases.
            if (!(f->common.fn_flags & ZEND_ACC_STATIC))
                zend_error(error_type, "Method %s::%s() must be static", scope->name,
                           f->common.function_name);
            f->common.fn_flags |= ZEND_ACC_STATIC;
        } else if (f->common.fn_flags & ZEND_ACC_STATIC) {
            // Reported only: the method keeps its static flag and stays bound to its slot.
            zend_error(error_type, "%s%s::%s() cannot be static", m->kind, scope->name,
                       f->common.function_name);
        }
        if (m->flag == ZEND_ACC_CTOR)
            f->common.fn_flags &= ~ZEND_ACC_ALLOW_STATIC;
        if (m->flag == ZEND_ACC_DTOR && f->common.num_args)
            zend_error(error_type, "Destructor %s::%s() cannot take arguments", scope->name,
                       f->common.function_name);
    }
}

/* Fills the internal function record of one function table entry. */
static int zend_init_internal_function(zend_function *function, const zend_function_entry *ptr,
                                       zend_class_entry *scope, int error_type,
                                       void ***tsrm_ls)
{
    zend_internal_function *f = &function->internal_function;
    const char *class_name = scope ? scope->name : "";
    const char *space = scope ? "::" : "";

    // The flags below are added with |=, and arg_info and num_args are set only when the entry has
    // argument information, so the record has to start from zero.
    memset(function, 0, sizeof(*function));
    f->type = ZEND_INTERNAL_FUNCTION;
    f->function_name = ptr->fname;
    f->scope = scope;
    f->handler = ptr->handler;
    // Whoever registers functions for a module must have set EG(current_module) beforehand, as the
    // owner is taken from there.
    f->module = EG(current_module);

    if (ptr->arg_info) {
        // The first element of the arg_info array is a header, read through a different struct
        // type. The descriptions of the real arguments start one element later, hence the + 1
        // below.
        const zend_internal_function_info *info = (const zend_internal_function_info *) ptr->arg_info;

        f->arg_info = (zend_arg_info *) ptr->arg_info + 1;
        f->num_args = ptr->num_args;
        // A required count of -1 means that all declared arguments are required. With num_args 3,
        // a header value of 1 gives 1 required argument, while -1 gives 3.
        f->required_num_args = info->required_num_args == (zend_uint) -1
                                   ? ptr->num_args
                                   : info->required_num_args;
        // Concerns the arguments beyond the declared ones: they are either passed by reference or
        // merely prefer it, depending on the value in the header.
        if (info->pass_rest_by_reference)
            f->fn_flags |= info->pass_rest_by_reference == ZEND_SEND_PREFER_REF
                               ? ZEND_ACC_PASS_REST_PREFER_REF
                               : ZEND_ACC_PASS_REST_BY_REFERENCE;
        if (info->return_reference)
            f->fn_flags |= ZEND_ACC_RETURN_REFERENCE;
    }

    // Every path through this chain leaves the function with an access level: no flags at all
    // means public, and flags with an access bit are taken over whole.
    if (!ptr->flags) {
        f->fn_flags |= ZEND_ACC_PUBLIC;
    } else if (ptr->flags & ZEND_ACC_PPP_MASK) {
        f->fn_flags |= ptr->flags;
    } else {
        // A plain function marked only as deprecated is the one case without an access bit that
        // passes silently. Anything else is reported, yet still registered as public with its
        // other flags kept.
        if (ptr->flags != ZEND_ACC_DEPRECATED || scope)
            zend_error(error_type,
                       "Invalid access level for %s%s%s() - access must be exactly one of public, protected or private",
                       class_name, space, ptr->fname);
        f->fn_flags |= ZEND_ACC_PUBLIC | ptr->flags;
    }

    // Abstract methods return before the handler check further down, so their entries may have a
    // NULL handler.
    if (ptr->flags & ZEND_ACC_ABSTRACT) {
        if (scope) {
            // One abstract method marks the whole class as abstract. An interface gets only the
            // implicit flag, any other class the explicit one as well.
            scope->ce_flags |= ZEND_ACC_IMPLICIT_ABSTRACT_CLASS;
            if (!(scope->ce_flags & ZEND_ACC_INTERFACE))
                scope->ce_flags |= ZEND_ACC_EXPLICIT_ABSTRACT_CLASS;
        }
        // Static abstract methods are accepted in interfaces; elsewhere they are reported but
        // still registered.
        if ((ptr->flags & ZEND_ACC_STATIC) && (!scope || !(scope->ce_flags & ZEND_ACC_INTERFACE)))
            zend_error(error_type, "Static function %s%s%s() cannot be abstract", class_name,
                       space, ptr->fname);
        return SUCCESS;
    }
    // Only non-abstract methods get this far, so any entry of an interface that arrives here is
    // refused, and with it the entire list.
    if (scope && (scope->ce_flags & ZEND_ACC_INTERFACE)) {
        zend_error(error_type, "Interface %s cannot contain non abstract method %s()",
                   scope->name, ptr->fname);
        return FAILURE;
    }
    if (!f->handler) {
        zend_error(error_type, "Method %s%s%s() cannot be a NULL function", class_name, space,
                   ptr->fname);
        return FAILURE;
    }
    return SUCCESS;
}

/* After a duplicate: names every function from `ptr` on that is taken. */
static void zend_report_duplicates(const zend_function_entry *ptr, zend_class_entry *scope,
                                   HashTable *target, int error_type)
{
    // Starts at the entry that failed, and runs before the caller takes its own entries back out.
    // Names added earlier by the same list thus count as taken: for f, g, f the third entry is
    // reported.
    for (; ptr->fname; ptr++) {
        uint len = strlen(ptr->fname);
        char *lcname = zend_str_tolower_dup(ptr->fname, len);

        if (zend_hash_exists(target, lcname, len + 1))
            zend_error(error_type, "Function registration failed - duplicate name - %s%s%s",
                       scope ? scope->name : "", scope ? "::" : "", ptr->fname);
        efree(lcname);
    }
}

ZEND_API int zend_register_functions(zend_class_entry *scope, const zend_function_entry *functions,
                                     HashTable *function_table, int type, void ***tsrm_ls)
{
    const zend_function_entry *ptr;
    // Without a table of its own the list goes into the process-wide function table.
    HashTable *target = function_table ? function_table : global_function_table;
    // Modules that live as long as the process are registered during start-up and warn at core
    // level; others warn as ordinary run-time code does.
    int error_type = type == MODULE_PERSISTENT ? E_CORE_WARNING : E_WARNING;
    // Gathers the magic methods while the list is being registered; the class itself is touched by
    // zend_bind_magic_methods once the list is complete.
    zend_function *magic[ZEND_MAGIC_METHOD_COUNT] = {NULL};
    char *lc_class_name = NULL;
    uint class_name_len = 0;
    int count = 0;
    int result = SUCCESS;

    if (scope) {
        class_name_len = strlen(scope->name);
        lc_class_name = zend_str_tolower_dup(scope->name, class_name_len);
    }

    // `count` rises only after an entry has gone in, because both failures break out before the
    // increment. At the end it is exactly the number of entries to take back: if the fourth entry
    // fails, count is 3.
    for (ptr = functions; ptr->fname; ptr++, count++) {
        zend_function function;
        zend_function *reg_function;
        uint len = strlen(ptr->fname);
        char *lcname;

        if (zend_init_internal_function(&function, ptr, scope, error_type, tsrm_ls) == FAILURE) {
            result = FAILURE;
            break;
        }
        // Function names ignore case in PHP, so the key is lower case while function_name keeps
        // the spelling of the entry. The key length includes the terminating zero, and lookups and
        // deletions must count it too.
        lcname = zend_str_tolower_dup(ptr->fname, len);
        // The add refuses a name that is already present. On success the table holds its own copy
        // of the record and reg_function points at it; the local `function` is gone after this
        // round, so only reg_function may be kept.
        if (zend_hash_add(target, lcname, len + 1, &function, sizeof(zend_function),
                          (void **) &reg_function) == FAILURE) {
            efree(lcname);
            zend_report_duplicates(ptr, scope, target, error_type);
            result = FAILURE;
            break;
        }
        if (scope)
            zend_note_magic_method(magic, lcname, len, lc_class_name, class_name_len,
                                   reg_function);
        efree(lcname);
    }

    /* A refused list leaves nothing behind. */
    if (result == FAILURE)
        zend_unregister_functions(functions, count, target, tsrm_ls);
    else if (scope)
        zend_bind_magic_methods(scope, magic, error_type);
    // Reached on success and on failure alike, as the loop leaves by break and not by return.
    if (lc_class_name)
        efree(lc_class_name);
    return result;
}

ZEND_API void zend_unregister_functions(const zend_function_entry *functions, int count,
                                        HashTable *function_table, void ***tsrm_ls)
{
    const zend_function_entry *ptr;
    HashTable *target = function_table ? function_table : global_function_table;
    int i = 0;

    // A count of -1 removes everything up to the entry without a name; otherwise only the first
    // `count` entries go.
    for (ptr = functions; ptr->fname && (count == -1 || i < count); ptr++, i++) {
        uint len = strlen(ptr->fname);
        char *lcname = zend_str_tolower_dup(ptr->fname, len);

        // Deletes by name alone, without looking at who registered it. That is why the rollback
        // passes an exact count: going on to the duplicate entry would remove the function that
        // held the name first.
        zend_hash_del(target, lcname, len + 1);
        efree(lcname);
    }
}

/* The called function, as argument warnings name it: read from the call's
** frame, which exists also for calls made while no script is executing
** (zend_call_internal_function). */

static zend_function *zend_active_function(void ***tsrm_ls)
{
    zend_execute_data *ex = EG(current_execute_data);

    // With no frame there is no function to name, and the helpers below then fall back to empty
    // strings, so a warning can still be formatted.
    return ex ? ex->function_state.function : NULL;
}

static const char *zend_active_function_name(void ***tsrm_ls)
{
    zend_function *f = zend_active_function(tsrm_ls);

    return f && f->common.function_name ? f->common.function_name : "";
}

static const char *zend_active_class_name(const char **space, void ***tsrm_ls)
{
    zend_function *f = zend_active_function(tsrm_ls);

    // The name and the separator are set together, so that "%s%s%s" gives "Foo::bar" for a method
    // and plain "bar" for a function.
    if (f && f->common.scope) {
        *space = "::";
        return f->common.scope->name;
    }
    *space = "";
    return "";
}

ZEND_API const char *zend_zval_type_name(const zval *arg)
{
    switch (Z_TYPE_P(arg)) {
    case IS_NULL:
        return "null";
    case IS_LONG:
        return "integer";
    case IS_DOUBLE:
        return "double";
    case IS_BOOL:
        return "boolean";
    case IS_ARRAY:
        return "array";
    case IS_OBJECT:
        return "object";
    case IS_STRING:
        return "string";
    case IS_RESOURCE:
        return "resource";
    case IS_CALLABLE:
        return "callable";
    default:
        return "unknown";
    }
}

ZEND_API void zend_wrong_param_count(void ***tsrm_ls)
{
    const char *space;
    const char *class_name = zend_active_class_name(&space, tsrm_ls);

    zend_error(E_WARNING, "Wrong parameter count for %s%s%s()", class_name, space,
               zend_active_function_name(tsrm_ls));
}

ZEND_API int _zend_get_parameters_array_ex(int param_count, zval ***argument_array,
                                           void ***tsrm_ls)
{
    zval **args = zend_get_arguments(param_count, tsrm_ls);
    int i;

    if (!args)
        return FAILURE;
    // Hands out the addresses of the argument slots, not the zvals in them, so the caller can put
    // another zval into a slot.
    for (i = 0; i < param_count; i++)
        argument_array[i] = (zval **) &args[i];
    return SUCCESS;
}

/* Argument parsing. */

/* Gives *arg a zval of its own when others share it. */
static void zend_separate_arg(zval **arg)
{
    zval *copy;

    // A sole owner may change its zval directly, so no copy is made.
    if (Z_REFCOUNT_PP(arg) <= 1)
        return;
    // The slot gives up its share of the old zval, which its other holders keep. The copy starts
    // with a count of one and without the reference mark, and zval_copy_ctor then duplicates its
    // contents; without that step both zvals would own the same string or array.
    Z_DELREF_PP(arg);
    ALLOC_ZVAL(copy);
    INIT_PZVAL_COPY(copy, *arg);
    zval_copy_ctor(copy);
    *arg = copy;
}

static void zend_separate_arg_if_not_ref(zval **arg)
{
    // A reference keeps its shared zval on purpose: a conversion that follows is then seen by
    // every variable bound to it.
    if (!Z_ISREF_PP(arg))
        zend_separate_arg(arg);
}

static const char *zend_parse_arg_long(zval **arg, long *p, int clamp)
{
    double d;

    switch (Z_TYPE_PP(arg)) {
    case IS_STRING: {
        // A string is read, not converted, so the argument stays a string. For an integer the
        // result goes straight into *p, for a fraction or a number too large it goes into d. The
        // -1 lets a leading number pass with a notice: "12abc" gives 12, while "abc" is refused.
        int type = is_numeric_string(Z_STRVAL_PP(arg), Z_STRLEN_PP(arg), p, &d, -1);

        if (!type)
            return "long";
        if (type != IS_DOUBLE)
            return NULL;
        // With 'L' a value out of range sticks to the nearest limit, so "1e30" becomes LONG_MAX;
        // with 'l' zend_dval_to_lval decides.
        if (clamp && d > LONG_MAX)
            *p = LONG_MAX;
        else if (clamp && d < LONG_MIN)
            *p = LONG_MIN;
        else
            *p = zend_dval_to_lval(d);
        return NULL;
    }
    case IS_DOUBLE:
        // A clamped double returns here and keeps its type in the argument slot. A double within
        // range goes on to the conversion below.
        if (clamp && (Z_DVAL_PP(arg) > LONG_MAX || Z_DVAL_PP(arg) < LONG_MIN)) {
            *p = Z_DVAL_PP(arg) > LONG_MAX ? LONG_MAX : LONG_MIN;
            return NULL;
        }
        /* fall through */
    case IS_NULL:
    case IS_LONG:
    case IS_BOOL:
        // The argument itself is converted, after being separated from other holders, so that the
        // caller's variable keeps its type unless it was passed by reference. 3.7 becomes 3, null
        // becomes 0.
        if (Z_TYPE_PP(arg) != IS_LONG) {
            zend_separate_arg_if_not_ref(arg);
            convert_to_long(*arg);
        }
        *p = Z_LVAL_PP(arg);
        return NULL;
    default:
        return "long";
    }
}

static const char *zend_parse_arg_double(zval **arg, double *p)
{
    long l;

    switch (Z_TYPE_PP(arg)) {
    case IS_STRING: {
        int type = is_numeric_string(Z_STRVAL_PP(arg), Z_STRLEN_PP(arg), &l, p, -1);

        if (!type)
            return "double";
        // "42" is recognised as an integer and arrives in l, leaving *p unset until this cast;
        // "4.2" has been written to *p already.
        if (type == IS_LONG)
            *p = (double) l;
        return NULL;
    }
    case IS_NULL:
    case IS_LONG:
    case IS_DOUBLE:
    case IS_BOOL:
        // As for integers, the conversion happens in the argument slot, on a separate zval unless
        // it is a reference.
        if (Z_TYPE_PP(arg) != IS_DOUBLE) {
            zend_separate_arg_if_not_ref(arg);
            convert_to_double(*arg);
        }
        *p = Z_DVAL_PP(arg);
        return NULL;
    default:
        return "double";
    }
}

static const char *zend_parse_arg_string(zval **arg, char **p, int *pl, int check_null)
{
    switch (Z_TYPE_PP(arg)) {
    case IS_NULL:
        // Only with '!' does null come out as a NULL pointer. Without it null falls through and is
        // converted to an empty string, so *p is not NULL.
        if (check_null) {
            *p = NULL;
            *pl = 0;
            return NULL;
        }
        /* fall through */
    case IS_STRING:
    case IS_LONG:
    case IS_DOUBLE:
    case IS_BOOL:
        // Scalars become strings in the slot: 42 gives "42" with length 2. The pointer handed out
        // belongs to that zval, so the called function must not free it.
        if (Z_TYPE_PP(arg) != IS_STRING) {
            zend_separate_arg_if_not_ref(arg);
            convert_to_string(*arg);
        }
        /* The string of a reference could be changed under the caller's
        ** feet while the function holds the pointer. */
        if (Z_ISREF_PP(arg))
            zend_separate_arg(arg);
        *p = Z_STRVAL_PP(arg);
        *pl = Z_STRLEN_PP(arg);
        return NULL;
    default:
        return "string";
    }
}

static const char *zend_parse_arg_bool(zval **arg, zend_bool *p)
{
    switch (Z_TYPE_PP(arg)) {
    case IS_NULL:
    case IS_STRING:
    case IS_LONG:
    case IS_DOUBLE:
    case IS_BOOL:
        // PHP's truth rules apply, so "" and "0" give false; arrays, objects and resources are
        // refused.
        if (Z_TYPE_PP(arg) != IS_BOOL) {
            zend_separate_arg_if_not_ref(arg);
            convert_to_boolean(*arg);
        }
        *p = Z_BVAL_PP(arg);
        return NULL;
    default:
        return "boolean";
    }
}

/* A zval argument of one type (a, o, r), or NULL for null with '!'. */
static const char *zend_parse_arg_typed(zval **arg, zval **p, int type, int check_null,
                                        const char *expected)
{
    // Nothing is converted here: the type must match exactly. The zval handed out is still the
    // argument's own, with no reference added, so a function that keeps it has to add one.
    if (check_null && Z_TYPE_PP(arg) == IS_NULL) {
        *p = NULL;
        return NULL;
    }
    if (Z_TYPE_PP(arg) != type)
        return expected;
    *p = *arg;
    return NULL;
}

/* Parses one argument by the format at *format (checked by zend_count_format),
** consuming the format letter, its modifiers and the out-pointers in `va`.
** Returns the expected type's name on a mismatch, else NULL. */
static const char *zend_parse_arg_impl(zval **arg, va_list *va, const char **format)
{
    const char *format_walk = *format;
    char c = *format_walk++;
    int check_null = 0;

    // Modifiers may come in any order and number. '/' acts at once, before the out-pointer is
    // filled, so that the function receives the separated zval and can change it without touching
    // the caller's.
    for (;; format_walk++) {
        if (*format_walk == '/')
            zend_separate_arg_if_not_ref(arg);
        else if (*format_walk == '!')
            check_null = 1;
        else
            break;
    }
    *format = format_walk;

    // Each case must read exactly the out-pointers its letter stands for, in order and with the
    // right types; one too many or too few would shift every later argument of the call.
    switch (c) {
    case 'l':
    case 'L':
        return zend_parse_arg_long(arg, va_arg(*va, long *), c == 'L');
    case 'd':
        return zend_parse_arg_double(arg, va_arg(*va, double *));
    case 's':
    // These letters take two out-pointers, a char ** and then an int *. A length variable of
    // another width in the caller would be written wrongly.
    case 'p': {
        char **p = va_arg(*va, char **);
        int *pl = va_arg(*va, int *);
        const char *expected = zend_parse_arg_string(arg, p, pl, check_null);

        // A length that differs from strlen means a zero byte inside the string, where C file
        // functions would stop reading. A 3-byte string with a zero in the middle has strlen 1 and
        // is refused. With '!' a null argument leaves *p NULL and skips the test.
        if (!expected && c == 'p' && *p && (int) strlen(*p) != *pl)
            return "a valid path";
        return expected;
    }
    case 'b':
        return zend_parse_arg_bool(arg, va_arg(*va, zend_bool *));
    case 'r':
        return zend_parse_arg_typed(arg, va_arg(*va, zval **), IS_RESOURCE, check_null,
                                    "resource");
    case 'a':
        return zend_parse_arg_typed(arg, va_arg(*va, zval **), IS_ARRAY, check_null, "array");
    case 'o':
        return zend_parse_arg_typed(arg, va_arg(*va, zval **), IS_OBJECT, check_null, "object");
    case 'h': {
        HashTable **p = va_arg(*va, HashTable **);

        if (check_null && Z_TYPE_PP(arg) == IS_NULL) {
            *p = NULL;
            return NULL;
        }
        if (Z_TYPE_PP(arg) != IS_ARRAY)
            return "array";
        *p = Z_ARRVAL_PP(arg);
        return NULL;
    }
    case 'z': {
        zval **p = va_arg(*va, zval **);

        *p = check_null && Z_TYPE_PP(arg) == IS_NULL ? NULL : *arg;
        return NULL;
    }
    // Since zend_count_format has already refused unknown letters, only 'Z' can arrive here. It
    // yields the slot's address, where 'z' yields the zval in it.
    default: { /* 'Z' */
        zval ***p = va_arg(*va, zval ***);

        *p = check_null && Z_TYPE_PP(arg) == IS_NULL ? NULL : arg;
        return NULL;
    }
    }
}

static int zend_parse_arg(int arg_num, zval **arg, va_list *va, const char **format, int quiet,
                          void ***tsrm_ls)
{
    // `va` and `format` are passed by pointer so that what this argument consumes stays consumed
    // for the next one.
    const char *expected = zend_parse_arg_impl(arg, va, format);
    const char *space;
    const char *class_name;

    if (!expected)
        return SUCCESS;
    if (!quiet) {
        class_name = zend_active_class_name(&space, tsrm_ls);
        zend_error(E_WARNING, "%s%s%s() expects parameter %d to be %s, %s given", class_name,
                   space, zend_active_function_name(tsrm_ls), arg_num, expected,
                   zend_zval_type_name(*arg));
    }
    return FAILURE;
}

/* Counts the arguments that a format describes; -1 for a bad format. */
static int zend_count_format(const char *format, int *min_num_args, int *max_num_args)
{
    const char *p;

    *min_num_args = -1;
    *max_num_args = 0;
    // -1 in *min_num_args stands for "no '|' seen", in which case all arguments are required.
    // "sl|b" gives a minimum of 2 and a maximum of 3; "sl" gives 2 and 2; an empty format gives 0
    // and 0.
    for (p = format; *p; p++) {
        switch (*p) {
        case 'l': case 'L': case 'd': case 's': case 'p': case 'b':
        case 'r': case 'a': case 'o': case 'h': case 'z': case 'Z':
            (*max_num_args)++;
            break;
        case '|':
            *min_num_args = *max_num_args;
            break;
        case '/':
        case '!':
            break;
        default:
            return -1;
        }
    }
    if (*min_num_args < 0)
        *min_num_args = *max_num_args;
    return 0;
}

static int zend_parse_va_args(int num_args, const char *format, va_list *va, int flags,
                              void ***tsrm_ls)
{
    int quiet = flags & ZEND_PARSE_PARAMS_QUIET;
    int min_num_args, max_num_args, i;
    const char *space;
    const char *class_name = zend_active_class_name(&space, tsrm_ls);
    zval **args;

    // The whole format is checked before any out-pointer is read, which lets the later steps rely
    // on known letters.
    if (zend_count_format(format, &min_num_args, &max_num_args) < 0) {
        if (!quiet)
            zend_error(E_WARNING, "%s%s%s(): bad type specifier while parsing parameters",
                       class_name, space, zend_active_function_name(tsrm_ls));
        return FAILURE;
    }

    if (num_args < min_num_args || num_args > max_num_args) {
        if (!quiet) {
            // The bound is the limit that was missed. For "s|l", no arguments gives "at least 1
            // parameter, 0 given", and three give "at most 2 parameters, 3 given".
            int bound = num_args < min_num_args ? min_num_args : max_num_args;

            zend_error(E_WARNING, "%s%s%s() expects %s %d parameter%s, %d given", class_name,
                       space, zend_active_function_name(tsrm_ls),
                       min_num_args == max_num_args ? "exactly"
                       : num_args < min_num_args    ? "at least"
                                                    : "at most",
                       bound, bound == 1 ? "" : "s", num_args);
        }
        return FAILURE;
    }

    args = zend_get_arguments(num_args, tsrm_ls);
    // A call without arguments needs no argument array, so a NULL is an error only when there is
    // something to read.
    if (num_args > 0 && !args) {
        zend_error(E_WARNING, "%s(): could not obtain parameters for parsing",
                   zend_active_function_name(tsrm_ls));
        return FAILURE;
    }

    // Only the arguments actually passed are parsed. The out-variables of omitted optional ones
    // are left untouched, so callers must give them their defaults first. On a mismatch the
    // earlier arguments have already been written.
    for (i = 0; i < num_args; i++) {
        if (*format == '|')
            format++;
        if (zend_parse_arg(i + 1, &args[i], va, &format, quiet, tsrm_ls) == FAILURE)
            return FAILURE;
    }
    return SUCCESS;
}

ZEND_API int zend_parse_parameters(int num_args, void ***tsrm_ls, const char *format, ...)
{
    va_list va;
    int retval;

    va_start(va, format);
    retval = zend_parse_va_args(num_args, format, &va, 0, tsrm_ls);
    va_end(va);
    return retval;
}

ZEND_API int zend_parse_parameters_ex(int flags, int num_args, void ***tsrm_ls,
                                      const char *format, ...)
{
    va_list va;
    int retval;

    va_start(va, format);
    retval = zend_parse_va_args(num_args, format, &va, flags, tsrm_ls);
    va_end(va);
    return retval;
}

ZEND_API int zend_parse_parameters_none_impl(int num_args, void ***tsrm_ls)
{
    // An empty format allows 0 arguments at most and at least, so any argument gives the "exactly
    // 0 parameters" warning.
    return zend_parse_parameters(num_args, tsrm_ls, "");
}
