/*
** zend_API_array.cpp: building PHP arrays from C, as built-in functions
** return them. Each element is a zval of its own that the array holds the
** only reference to; string keys that look like integers ("12") address
** the integer slot, as they do in scripts.
*/
#include "zend_API.h"

// Gives a zval a fresh hash table and fills it by string key, by integer key or at the next free
// integer. For a plain C value the public functions take two steps: a zend_new_* helper boxes the
// value in a zval, and one of the three insert helpers stores the pointer to it. The *_zval
// functions skip the boxing and store the caller's zval. _array_init has to run first, because the
// inserts use Z_ARRVAL_P(arg) without looking at the type of arg. The table's SUCCESS or FAILURE
// is passed back unchanged.
ZEND_API int _array_init(zval *arg, uint size ZEND_FILE_LINE_DC)
{
    // Whatever arg held before is overwritten and not released, so arg must not own a string or a
    // table at this point.
    ALLOC_HASHTABLE(Z_ARRVAL_P(arg));
    // ZVAL_PTR_DTOR makes the table drop its reference to an element that is overwritten, deleted
    // or destroyed with the table. size is a hint for the first allocation, not a bound.
    zend_hash_init(Z_ARRVAL_P(arg), size, NULL, ZVAL_PTR_DTOR, 0);
    Z_TYPE_P(arg) = IS_ARRAY;
    return SUCCESS;
}

static zval *zend_new_element(void)
{
    zval *element;

    // The macro sets the reference count to 1, and that one reference is what the array later
    // owns. Type and value stay unset until the caller's ZVAL_* macro fills them.
    MAKE_STD_ZVAL(element);
    return element;
}

/* The three ways to place an element; each takes over `value`. */

static int zend_assoc_insert(zval *arg, const char *key, uint key_len, zval *value)
{
    // The table copies sizeof(zval *) bytes from &value, so it keeps the pointer and not the zval.
    // Being an update, a second insert under "a" replaces the first and leaves one element.
    return zend_symtable_update(Z_ARRVAL_P(arg), key, key_len, &value, sizeof(zval *), NULL);
}

static int zend_index_insert(zval *arg, ulong idx, zval *value)
{
    // idx is unsigned but scripts see it as a signed key: (ulong) -1 addresses the element they
    // call -1.
    return zend_hash_index_update(Z_ARRVAL_P(arg), idx, &value, sizeof(zval *), NULL);
}

static int zend_next_insert(zval *arg, zval *value)
{
    // The table picks the key, one past the highest integer key used so far: after 3 and 7 the new
    // element gets 8.
    return zend_hash_next_index_insert(Z_ARRVAL_P(arg), &value, sizeof(zval *), NULL);
}

/* Values. */

static zval *zend_new_long(long n)
{
    zval *z = zend_new_element();
    ZVAL_LONG(z, n);
    return z;
}

static zval *zend_new_null(void)
{
    zval *z = zend_new_element();
    ZVAL_NULL(z);
    return z;
}

static zval *zend_new_bool(int b)
{
    zval *z = zend_new_element();
    ZVAL_BOOL(z, b);
    return z;
}

static zval *zend_new_resource(int r)
{
    zval *z = zend_new_element();
    // No reference is added to the resource here, so the array takes over the one the caller
    // holds.
    ZVAL_RESOURCE(z, r);
    return z;
}

static zval *zend_new_double(double d)
{
    zval *z = zend_new_element();
    ZVAL_DOUBLE(z, d);
    return z;
}

static zval *zend_new_stringl(const char *str, uint length, int duplicate)
{
    zval *z = zend_new_element();
    // With duplicate set the zval gets its own copy of the bytes. With 0 it adopts str itself,
    // which must then be request memory, since the zval's destructor will efree it.
    ZVAL_STRINGL(z, str, length, duplicate);
    return z;
}

/* String keys. */

ZEND_API int add_assoc_long_ex(zval *arg, const char *key, uint key_len, long n)
{
    return zend_assoc_insert(arg, key, key_len, zend_new_long(n));
}

ZEND_API int add_assoc_null_ex(zval *arg, const char *key, uint key_len)
{
    return zend_assoc_insert(arg, key, key_len, zend_new_null());
}

ZEND_API int add_assoc_bool_ex(zval *arg, const char *key, uint key_len, int b)
{
    return zend_assoc_insert(arg, key, key_len, zend_new_bool(b));
}

ZEND_API int add_assoc_resource_ex(zval *arg, const char *key, uint key_len, int r)
{
    return zend_assoc_insert(arg, key, key_len, zend_new_resource(r));
}

ZEND_API int add_assoc_double_ex(zval *arg, const char *key, uint key_len, double d)
{
    return zend_assoc_insert(arg, key, key_len, zend_new_double(d));
}

ZEND_API int add_assoc_string_ex(zval *arg, const char *key, uint key_len, char *str,
                                 int duplicate)
{
    // strlen needs a terminated, non-null str and stops at the first zero byte; binary data goes
    // through the stringl form.
    return zend_assoc_insert(arg, key, key_len, zend_new_stringl(str, strlen(str), duplicate));
}

ZEND_API int add_assoc_stringl_ex(zval *arg, const char *key, uint key_len, char *str,
                                  uint length, int duplicate)
{
    return zend_assoc_insert(arg, key, key_len, zend_new_stringl(str, length, duplicate));
}

ZEND_API int add_assoc_zval_ex(zval *arg, const char *key, uint key_len, zval *value)
{
    // The caller's reference passes to the array. A caller that goes on holding value needs to add
    // a reference of its own first.
    return zend_assoc_insert(arg, key, key_len, value);
}

/* Integer keys. */

ZEND_API int add_index_long(zval *arg, ulong idx, long n)
{
    return zend_index_insert(arg, idx, zend_new_long(n));
}

ZEND_API int add_index_null(zval *arg, ulong idx)
{
    return zend_index_insert(arg, idx, zend_new_null());
}

ZEND_API int add_index_bool(zval *arg, ulong idx, int b)
{
    return zend_index_insert(arg, idx, zend_new_bool(b));
}

ZEND_API int add_index_double(zval *arg, ulong idx, double d)
{
    return zend_index_insert(arg, idx, zend_new_double(d));
}

ZEND_API int add_index_string(zval *arg, ulong idx, const char *str, int duplicate)
{
    return zend_index_insert(arg, idx, zend_new_stringl(str, strlen(str), duplicate));
}

ZEND_API int add_index_stringl(zval *arg, ulong idx, const char *str, uint length,
                               int duplicate)
{
    return zend_index_insert(arg, idx, zend_new_stringl(str, length, duplicate));
}

ZEND_API int add_index_zval(zval *arg, ulong index, zval *value)
{
    return zend_index_insert(arg, index, value);
}

/* The next free integer key. */

ZEND_API int add_next_index_long(zval *arg, long n)
{
    return zend_next_insert(arg, zend_new_long(n));
}

ZEND_API int add_next_index_null(zval *arg)
{
    return zend_next_insert(arg, zend_new_null());
}

ZEND_API int add_next_index_bool(zval *arg, int b)
{
    return zend_next_insert(arg, zend_new_bool(b));
}

ZEND_API int add_next_index_double(zval *arg, double d)
{
    return zend_next_insert(arg, zend_new_double(d));
}

ZEND_API int add_next_index_string(zval *arg, const char *str, int duplicate)
{
    return zend_next_insert(arg, zend_new_stringl(str, strlen(str), duplicate));
}

ZEND_API int add_next_index_stringl(zval *arg, const char *str, uint length, int duplicate)
{
    return zend_next_insert(arg, zend_new_stringl(str, length, duplicate));
}

ZEND_API int add_next_index_zval(zval *arg, zval *value)
{
    return zend_next_insert(arg, value);
}
