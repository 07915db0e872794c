/*
** zend_constants.cpp: named constants.
**
** Constants live in EG(zend_constants). During start-up the starting
** thread's table is the process table itself, so that what modules
** register there is what every thread's copy starts from. A constant that
** is not case sensitive is keyed by its lower-case name; lookups try the
** exact name first.
**
** Names are always malloc'ed. Values of persistent constants belong to
** whoever registered them and must outlive the process (they are shared,
** never copied, by the threads' tables); values of the others are request
** values, copied with the table and destroyed with the constant.
*/
#include "zend.h"
#include "zend_constants.h"
#include "zend_globals.h"
#include "zend_operators.h"
#include "zend_string.h"
#include "zend_variables.h"

// Keeps the table of named constants: adding entries, finding them by name, copying the table for
// another thread and clearing it by request or by module. The typed register functions wrap their
// value in a zval and pass it through zend_register_constant_value to zend_register_constant,
// which adds it to EG(zend_constants). Lookups go the other way, through zend_find_constant or a
// class's own table, and hand the caller a separate copy of the value. zend_startup_constants has
// to run before any of this, since it creates the table and installs this destructor.
// CONST_PERSISTENT decides at removal whether the value is destroyed along with the name.
static void free_zend_constant(void *data)
{
    zend_constant *c = (zend_constant *) data;

    if (!(c->flags & CONST_PERSISTENT)) {
        zval_dtor(&c->value);
    }
    free(c->name);
}

// Runs on the entry after its bytes have been copied into the target table, so name still points
// at the source's string. Giving the entry its own name and value lets both tables run
// free_zend_constant without freeing the same memory twice.
static void copy_zend_constant(void *data)
{
    zend_constant *c = (zend_constant *) data;

    // name_len counts the closing NUL and zend_strndup wants the length without it: "FOO" has
    // name_len 4, and 3 characters are duplicated.
    c->name = zend_strndup(c->name, c->name_len - 1);
    if (!(c->flags & CONST_PERSISTENT)) {
        zval_copy_ctor(&c->value);
    }
}

// The target must already be an initialised table whose destructor frees names the way
// free_zend_constant does, because the copies made here belong to it.
ZEND_API void zend_copy_constants(HashTable *target, HashTable *source)
{
    zend_constant tmp_constant;

    zend_hash_copy(target, source, copy_zend_constant, &tmp_constant,
                   sizeof(zend_constant));
}

// The header comes from malloc and the table is initialised as persistent (the last argument), so
// both outlive a request. 20 is a starting size, not a limit.
ZEND_API int zend_startup_constants(void ***tsrm_ls)
{
    EG(zend_constants) = (HashTable *) __zend_malloc(sizeof(HashTable));
    return zend_hash_init(EG(zend_constants), 20, NULL, free_zend_constant, 1);
}

ZEND_API int zend_shutdown_constants(void ***tsrm_ls)
{
    // Destroying the table runs free_zend_constant on the remaining entries, so it has to come
    // before the header is freed.
    zend_hash_destroy(EG(zend_constants));
    free(EG(zend_constants));
    EG(zend_constants) = NULL;
    return SUCCESS;
}

// Meant for a walk from the newest entry back. With persistent A and B followed by request
// constants X and Y, it removes Y, then X, and stops at B. A persistent constant registered after
// a request one would end the walk early and leave the older request constant in the table.
static int clean_non_persistent_constant(void *data, void ***tsrm_ls)
{
    zend_constant *c = (zend_constant *) data;

    /* persistent constants come first, so the first one ends the walk */
    return (c->flags & CONST_PERSISTENT) ? ZEND_HASH_APPLY_STOP : ZEND_HASH_APPLY_REMOVE;
}

// Visits the whole table and judges an entry by its flag alone, so it does not depend on the order
// of registration.
static int clean_non_persistent_constant_full(void *data, void ***tsrm_ls)
{
    zend_constant *c = (zend_constant *) data;

    return (c->flags & CONST_PERSISTENT) ? ZEND_HASH_APPLY_KEEP : ZEND_HASH_APPLY_REMOVE;
}

ZEND_API void clean_non_persistent_constants(void ***tsrm_ls)
{
    // The full walk costs a visit to every constant; the reverse walk below touches the request's
    // own constants plus one, but needs the persistent ones to lie before them.
    if (EG(full_tables_cleanup)) {
        zend_hash_apply(EG(zend_constants), clean_non_persistent_constant_full, tsrm_ls);
    } else {
        zend_hash_reverse_apply(EG(zend_constants), clean_non_persistent_constant, tsrm_ls);
    }
}

static int clean_module_constant(void *data, void *arg, void ***tsrm_ls)
{
    zend_constant *c = (zend_constant *) data;

    return c->module_number == *(int *) arg ? ZEND_HASH_APPLY_REMOVE : ZEND_HASH_APPLY_KEEP;
}

// Removes what was registered under this module number. The standard constants are registered
// under 0, so passing 0 would take TRUE, FALSE and NULL away too. The address of the parameter is
// good enough as the argument because the walk ends before this function returns.
ZEND_API void clean_module_constants(int module_number, void ***tsrm_ls)
{
    zend_hash_apply_with_argument(EG(zend_constants), clean_module_constant, &module_number,
                                  tsrm_ls);
}

// Takes over c->name and, for a constant that is not persistent, the value: on success the table
// owns them, on failure they are freed here. Either way the caller must not free them. The struct
// itself is copied into the table, so it may live on the caller's stack.
ZEND_API int zend_register_constant(zend_constant *c, void ***tsrm_ls)
{
    char *lowercase_name = NULL;
    const char *name = c->name;
    int ret = SUCCESS;

    // Just the key is lowered; the stored entry keeps the name as it was written. "Foo" without
    // CONST_CS gets the key "foo", and so it collides with a case-sensitive constant named "foo".
    if (!(c->flags & CONST_CS)) {
        lowercase_name = zend_str_tolower_dup(c->name, c->name_len - 1);
        name = lowercase_name;
    }
    // zend_hash_add refuses a key that exists, so the first definition stays and a second one ends
    // in the notice and FAILURE.
    if (zend_hash_add(EG(zend_constants), name, c->name_len, c, sizeof(zend_constant), NULL) ==
        FAILURE) {
        zend_error(E_NOTICE, "Constant %s already defined", name);
        // The refused constant never entered the table, so the table's destructor will not see it;
        // these lines do the same work as free_zend_constant. They come after the notice because
        // name may point at c->name.
        free(c->name);
        if (!(c->flags & CONST_PERSISTENT)) {
            zval_dtor(&c->value);
        }
        ret = FAILURE;
    }
    // The hash table keeps its own copy of the key, so the lowered string can go whether or not
    // the add succeeded.
    if (lowercase_name) {
        efree(lowercase_name);
    }
    return ret;
}

// Common end of the typed register functions. name_len includes the closing NUL, as sizeof on a
// literal gives it. The result of zend_register_constant is dropped, so callers learn of a
// duplicate through the notice alone.
static void zend_register_constant_value(const char *name, uint name_len, const zval *value,
                                         int flags, int module_number, void ***tsrm_ls)
{
    zend_constant c;

    // A shallow copy: a string value keeps pointing at the caller's bytes. INIT_PZVAL then sets
    // the reference count to 1 and clears the reference flag, which the callers leave unset in
    // their local zvals.
    c.value = *value;
    INIT_PZVAL(&c.value);
    c.flags = flags;
    c.name = zend_strndup(name, name_len - 1);
    c.name_len = name_len;
    c.module_number = module_number;
    zend_register_constant(&c, tsrm_ls);
}

ZEND_API void zend_register_bool_constant(const char *name, uint name_len, zend_bool bval,
                                          int flags, int module_number, void ***tsrm_ls)
{
    zval value;

    ZVAL_BOOL(&value, bval);
    zend_register_constant_value(name, name_len, &value, flags, module_number, tsrm_ls);
}

ZEND_API void zend_register_null_constant(const char *name, uint name_len, int flags,
                                          int module_number, void ***tsrm_ls)
{
    zval value;

    ZVAL_NULL(&value);
    zend_register_constant_value(name, name_len, &value, flags, module_number, tsrm_ls);
}

ZEND_API void zend_register_long_constant(const char *name, uint name_len, long lval, int flags,
                                          int module_number, void ***tsrm_ls)
{
    zval value;

    ZVAL_LONG(&value, lval);
    zend_register_constant_value(name, name_len, &value, flags, module_number, tsrm_ls);
}

ZEND_API void zend_register_double_constant(const char *name, uint name_len, double dval,
                                            int flags, int module_number, void ***tsrm_ls)
{
    zval value;

    ZVAL_DOUBLE(&value, dval);
    zend_register_constant_value(name, name_len, &value, flags, module_number, tsrm_ls);
}

// strval is not duplicated. With CONST_PERSISTENT the bytes must stay valid as long as the
// constant does; without it they must come from the request allocator, because zval_dtor will
// release them.
ZEND_API void zend_register_stringl_constant(const char *name, uint name_len, char *strval,
                                             uint strlen, int flags, int module_number,
                                             void ***tsrm_ls)
{
    zval value;

    Z_TYPE(value) = IS_STRING;
    Z_STRVAL(value) = strval;
    Z_STRLEN(value) = strlen;
    zend_register_constant_value(name, name_len, &value, flags, module_number, tsrm_ls);
}

// The length is taken up to the first NUL, so a string with NUL bytes inside has to be registered
// through zend_register_stringl_constant.
ZEND_API void zend_register_string_constant(const char *name, uint name_len, char *strval,
                                            int flags, int module_number, void ***tsrm_ls)
{
    zend_register_stringl_constant(name, name_len, strval, strlen(strval), flags, module_number,
                                   tsrm_ls);
}

// Unlike the register functions, this takes name_len without the closing NUL and adds 1 to match
// the stored keys. The pointer returned leads into the table and is valid while the entry stays
// there.
static zend_constant *zend_find_constant(const char *name, uint name_len, void ***tsrm_ls)
{
    zend_constant *c;
    char *lookup_name;
    int found;

    if (zend_hash_find(EG(zend_constants), name, name_len + 1, (void **) &c) == SUCCESS) {
        return c;
    }
    lookup_name = zend_str_tolower_dup(name, name_len);
    // Looking up "True" misses at first and then finds the key "true", which has no CONST_CS.
    // Looking up "FOO" when a case-sensitive "foo" exists also hits here, but is turned down
    // below. c is read after a successful find, since otherwise it may be unset.
    found = zend_hash_find(EG(zend_constants), lookup_name, name_len + 1, (void **) &c);
    efree(lookup_name);
    /* a case-sensitive constant is only found under its exact name */
    return found == SUCCESS && !(c->flags & CONST_CS) ? c : NULL;
}

static void zend_copy_constant_value(zval *result, const zval *value)
{
    *result = *value;
    // The copy constructor works in place on the bytes just copied and gives result its own string
    // or array. Count and reference flag are then reset, as they came along from the source value.
    zval_copy_ctor(result);
    Z_SET_REFCOUNT_P(result, 1);
    Z_UNSET_ISREF_P(result);
}

// Returns 1 and a value the caller must destroy, or 0 with result left untouched.
ZEND_API int zend_get_constant(const char *name, uint name_len, zval *result, void ***tsrm_ls)
{
    zend_constant *c = zend_find_constant(name, name_len, tsrm_ls);

    if (!c) {
        return 0;
    }
    zend_copy_constant_value(result, &c->value);
    return 1;
}

/* The class named in front of "::": self and parent are taken from the
** running scope; other classes must already be declared. */
static zend_class_entry *zend_constant_class(const char *class_name, uint class_name_len,
                                             zend_class_entry *scope, void ***tsrm_ls)
{
    zend_class_entry **pce;
    // The class table is keyed by lower-case names; lowering first also lets SELF and Parent match
    // the two special words.
    char *lcname = zend_str_tolower_dup(class_name, class_name_len);
    zend_class_entry *ce = NULL;

    if (class_name_len == sizeof("self") - 1 && !strcmp(lcname, "self")) {
        ce = scope;
        if (!ce) {
            zend_error(E_ERROR, "Cannot access self:: when no class scope is active");
        }
    } else if (class_name_len == sizeof("parent") - 1 && !strcmp(lcname, "parent")) {
        if (!scope) {
            zend_error(E_ERROR, "Cannot access parent:: when no class scope is active");
        } else if (!scope->parent) {
            zend_error(E_ERROR, "Cannot access parent:: when current class scope has no parent");
        } else {
            ce = scope->parent;
        }
    } else if (zend_hash_find(EG(class_table), lcname, class_name_len + 1, (void **) &pce) ==
               SUCCESS) {
        ce = *pce;
    } else {
        // The message uses the spelling the script gave, not the lowered one. If zend_error
        // returns, ce is still NULL and the caller sees a failure.
        zend_error(E_ERROR, "Class '%s' not found", class_name);
    }
    efree(lcname);
    return ce;
}

// Reads "Class::NAME" as a class constant and any other name as a global one. The class part
// ignores case, while the constant part must match exactly, as there is no second lookup in lower
// case.
ZEND_API int zend_get_constant_ex(const char *name, uint name_len, zval *result,
                                  zend_class_entry *scope, ulong flags, void ***tsrm_ls)
{
    // Leaving the last two characters out of the search ensures that "::" and at least one more
    // character fit behind the colon found. "A::" searches one character, finds nothing and is
    // looked up as a plain name.
    const char *colon = name_len > 2 ? (const char *) memchr(name, ':', name_len - 2) : NULL;
    zend_class_entry *ce;
    zval **value;
    uint class_name_len, const_name_len;
    char *class_name;

    if (!colon || colon[1] != ':') {
        return zend_get_constant(name, name_len, result, tsrm_ls);
    }
    // For "A::BC" name_len is 5 and the colon is at 1, so the class name is 1 long and the
    // constant name 5 - 1 - 2 = 2.
    class_name_len = colon - name;
    const_name_len = name_len - class_name_len - 2;
    class_name = estrndup(name, class_name_len);
    ce = zend_constant_class(class_name, class_name_len, scope, tsrm_ls);
    efree(class_name);
    if (!ce || zend_hash_find(&ce->constants_table, colon + 2, const_name_len + 1,
                              (void **) &value) == FAILURE) {
        // Without a class, zend_constant_class has already reported the error, so a second message
        // is avoided.
        if (ce) {
            zend_error(E_ERROR, "Undefined class constant '%s'", colon + 2);
        }
        return 0;
    }
    zend_copy_constant_value(result, *value);
    return 1;
}

static void zend_register_standard_long_constants(void ***tsrm_ls)
{
    // The # operator does not expand its argument, so name is the macro's spelling and value its
    // number. sizeof(#name) counts the NUL, giving 6 for E_ALL, which is the form name_len needs.
    static const struct {
        const char *name;
        uint name_len;
        long value;
    } levels[] = {
#define ZEND_LEVEL(name) {#name, sizeof(#name), name}
        ZEND_LEVEL(E_ERROR),          ZEND_LEVEL(E_RECOVERABLE_ERROR), ZEND_LEVEL(E_WARNING),
        ZEND_LEVEL(E_PARSE),          ZEND_LEVEL(E_NOTICE),            ZEND_LEVEL(E_STRICT),
        ZEND_LEVEL(E_DEPRECATED),     ZEND_LEVEL(E_CORE_ERROR),        ZEND_LEVEL(E_CORE_WARNING),
        ZEND_LEVEL(E_COMPILE_ERROR),  ZEND_LEVEL(E_COMPILE_WARNING),   ZEND_LEVEL(E_USER_ERROR),
        ZEND_LEVEL(E_USER_WARNING),   ZEND_LEVEL(E_USER_NOTICE),       ZEND_LEVEL(E_USER_DEPRECATED),
        ZEND_LEVEL(E_ALL),
#undef ZEND_LEVEL
    };

    for (size_t i = 0; i < sizeof(levels) / sizeof(levels[0]); i++) {
        zend_register_long_constant(levels[i].name, levels[i].name_len, levels[i].value,
                                    CONST_PERSISTENT | CONST_CS, 0, tsrm_ls);
    }
}

// Needs the table from zend_startup_constants. Lacking CONST_CS, "TRUE" is stored under the key
// "true", so any mix of cases finds it.
ZEND_API void zend_register_standard_constants(void ***tsrm_ls)
{
    zend_register_standard_long_constants(tsrm_ls);

    /* TRUE, FALSE and NULL are the case-insensitive ones */
    zend_register_bool_constant("TRUE", sizeof("TRUE"), 1, CONST_PERSISTENT | CONST_CT_SUBST, 0,
                                tsrm_ls);
    zend_register_bool_constant("FALSE", sizeof("FALSE"), 0, CONST_PERSISTENT | CONST_CT_SUBST,
                                0, tsrm_ls);
    zend_register_null_constant("NULL", sizeof("NULL"), CONST_PERSISTENT | CONST_CT_SUBST, 0,
                                tsrm_ls);

    zend_register_bool_constant("ZEND_THREAD_SAFE", sizeof("ZEND_THREAD_SAFE"), 1,
                                CONST_PERSISTENT | CONST_CS, 0, tsrm_ls);
    zend_register_bool_constant("ZEND_DEBUG_BUILD", sizeof("ZEND_DEBUG_BUILD"), ZEND_DEBUG,
                                CONST_PERSISTENT | CONST_CS, 0, tsrm_ls);
}
