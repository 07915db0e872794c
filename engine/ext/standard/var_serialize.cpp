/*
** var_serialize.cpp: serialize() and unserialize(): values as the text
** PHP stores sessions and caches in (N; b:1; i:5; d:0.5; s:3:"abc";
** a:1:{i:0;...}), with R:n; for a reference to the n-th value written.
** Objects are written with their class and properties; reading them back
** is left to the object model, so unserialize() refuses them.
*/
#include <math.h>
#include <stdlib.h>
#include "ext/standard/php_var.h"

/* The numbers of the values written so far, by their address: a value
** met again as a reference is written as R:n; */
typedef struct {
    // Keyed by the zval's address cast to an integer; the data is the number that zval got when it
    // was first written.
    HashTable seen;
    // The last number given out. It has to advance exactly as count in php_unserialize_data does
    // on reading, or R:n; would name a different value.
    ulong count;
} php_serialize_data;

// The bytes go out unescaped, because the length in front tells the reader where they end. Array
// keys come here directly and so take no number.
static void php_serialize_string(smart_str *buf, const char *s, int len)
{
    smart_str_appendl(buf, "s:", 2);
    smart_str_append_long(buf, len);
    smart_str_appendl(buf, ":\"", 2);
    smart_str_appendl(buf, s, len);
    smart_str_appendl(buf, "\";", 2);
}

static void php_serialize_elements(smart_str *buf, HashTable *ht, php_serialize_data *data,
                                   void ***tsrm_ls);

static void php_serialize_zval(smart_str *buf, zval *struc, php_serialize_data *data,
                               void ***tsrm_ls)
{
    ulong *known;

    // A known address alone does not lead to R:n;, the zval must also be flagged as a reference.
    // With $a = 5, array(&$a, &$a) gives a:2:{i:0;i:5;i:1;R:2;}: the array is number 1, its first
    // element number 2.
    if (zend_hash_index_find(&data->seen, (ulong) (zend_uintptr_t) struc, (void **) &known) ==
        SUCCESS) {
        if (Z_ISREF_P(struc)) {
            smart_str_appendl(buf, "R:", 2);
            smart_str_append_long(buf, (long) *known);
            smart_str_appendc(buf, ';');
            return;
        }
        // A zval shared without being a reference is written in full again. It still uses up a
        // number, since the reader stores a slot for this copy too; seen keeps the number of the
        // first one.
        data->count++;
    } else {
        ulong number = ++data->count;
        zend_hash_index_update(&data->seen, (ulong) (zend_uintptr_t) struc, &number,
                               sizeof(number), NULL);
    }
    switch (Z_TYPE_P(struc)) {
    case IS_BOOL:
        smart_str_appends(buf, Z_LVAL_P(struc) ? "b:1;" : "b:0;");
        break;
    case IS_NULL:
        smart_str_appends(buf, "N;");
        break;
    case IS_LONG:
        smart_str_appendl(buf, "i:", 2);
        smart_str_append_long(buf, Z_LVAL_P(struc));
        smart_str_appendc(buf, ';');
        break;
    case IS_DOUBLE:
        smart_str_appendl(buf, "d:", 2);
        php_append_double(buf, "%.*H", php_serialize_precision(), Z_DVAL_P(struc));
        smart_str_appendc(buf, ';');
        break;
    case IS_STRING:
        php_serialize_string(buf, Z_STRVAL_P(struc), Z_STRLEN_P(struc));
        break;
    case IS_ARRAY:
        smart_str_appendl(buf, "a:", 2);
        php_serialize_elements(buf, Z_ARRVAL_P(struc), data, tsrm_ls);
        break;
    case IS_OBJECT: {
        // to_array converts in place, so it works on a local copy of the zval and the caller's
        // value stays an object. The zval_dtor below releases the resulting array.
        zval props = *struc;
        const char *class_name = zend_object_ops.class_name(struc, tsrm_ls);
        zval_copy_ctor(&props);
        zend_object_ops.to_array(&props, tsrm_ls);
        // For a class Foo with one property the text begins O:3:"Foo":1:{, where the count and the
        // brace come from php_serialize_elements.
        smart_str_appendl(buf, "O:", 2);
        smart_str_append_long(buf, (long) strlen(class_name));
        smart_str_appendl(buf, ":\"", 2);
        smart_str_appends(buf, class_name);
        smart_str_appendl(buf, "\":", 2);
        php_serialize_elements(buf, Z_ARRVAL(props), data, tsrm_ls);
        zval_dtor(&props);
        break;
    }
    // Other types must still yield one value, or a key already written would have none and the
    // element count would no longer fit.
    default:
        smart_str_appends(buf, "i:0;");
        break;
    }
}

/* "n:{key;value...}" */
static void php_serialize_elements(smart_str *buf, HashTable *ht, php_serialize_data *data,
                                   void ***tsrm_ls)
{
    // The count comes first because the reader loops exactly that many times and then insists on
    // the closing brace.
    smart_str_append_long(buf, zend_hash_num_elements(ht));
    smart_str_appendl(buf, ":{", 2);
    for (Bucket *p = ht->pListHead; p; p = p->pListNext) {
        // nKeyLength includes the terminating NUL, so 0 can mark an integer key, while the empty
        // string key has length 1 and is written as s:0:"";.
        if (p->nKeyLength) {
            php_serialize_string(buf, p->arKey, p->nKeyLength - 1);
        } else {
            smart_str_appendl(buf, "i:", 2);
            // The hash field is unsigned; the cast brings a negative key such as -1 back.
            smart_str_append_long(buf, (long) p->h);
            smart_str_appendc(buf, ';');
        }
        php_serialize_zval(buf, *(zval **) p->pData, data, tsrm_ls);
    }
    smart_str_appendc(buf, '}');
}

/* serialize(mixed $value) */
PHP_FUNCTION(serialize)
{
    zval *struc;
    php_serialize_data data;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &struc) == FAILURE) {
        return;
    }
    // The table lives for one call, so numbering starts at 1 each time. Its entries are plain
    // numbers and need no destructor.
    zend_hash_init(&data.seen, 8, NULL, NULL, 0);
    data.count = 0;
    smart_str buf = {};
    php_serialize_zval(&buf, struc, &data, tsrm_ls);
    zend_hash_destroy(&data.seen);
    RETURN_SMART_STR(buf);
}

/* The reader's state: where it is, and the slot of every value read, by
** number, for R:n; and r:n; */
typedef struct {
    const unsigned char *p, *end;
    // Entry n - 1 belongs to value number n. It holds the address of the zval pointer, not the
    // zval, so a lookup sees what the slot holds at that moment.
    zval ***slots;
    ulong count, size;
    const unsigned char *error_at; /* where the innermost value that failed began */
} php_unserialize_data;

static void php_unserialize_remember(php_unserialize_data *d, zval **slot)
{
    // The capacity goes 0, 16, 32, 64 and so on; the first growth starts from a NULL array.
    if (d->count == d->size) {
        d->size = d->size ? d->size * 2 : 16;
        d->slots = (zval ***) safe_erealloc(d->slots, d->size, sizeof(zval **), 0);
    }
    d->slots[d->count++] = slot;
}

/* A signed integer at the cursor, ended by `end` (consumed). */
static int php_read_long(php_unserialize_data *d, char end, long *value)
{
    const unsigned char *start = d->p;
    long long n = 0;
    int neg = 0;

    if (d->p < d->end && (*d->p == '-' || *d->p == '+')) {
        neg = *d->p++ == '-';
    }
    while (d->p < d->end && *d->p >= '0' && *d->p <= '9') {
        n = n * 10 + (*d->p++ - '0');
        // Checking after each digit keeps n from overflowing however many digits follow. The limit
        // is 2147483648 so that -2147483648, whose digits are read before the sign is applied,
        // gets through.
        if (n > 0x80000000LL) {
            return FAILURE;
        }
    }
    // The terminator has to follow the digits at once; on failure *value is left untouched, though
    // the cursor may have moved.
    if (d->p == start || d->p >= d->end || *d->p != end) {
        return FAILURE;
    }
    d->p++;
    *value = (long) (neg ? -n : n);
    return SUCCESS;
}

static int php_expect(php_unserialize_data *d, const char *text)
{
    size_t n = strlen(text);

    // The remaining length is compared first, so memcmp does not read past the end. A mismatch
    // leaves the cursor where it was.
    if ((size_t) (d->end - d->p) < n || memcmp(d->p, text, n)) {
        return FAILURE;
    }
    d->p += n;
    return SUCCESS;
}

static int php_unserialize_one(php_unserialize_data *d, zval **slot, int as_key);

/* One value, noting where it began when it fails. */
static int php_unserialize_value(php_unserialize_data *d, zval **slot, int as_key)
{
    const unsigned char *start = d->p;

    if (php_unserialize_one(d, slot, as_key) == FAILURE) {
        // Inner calls return first, so the innermost start is kept as the failure passes outwards.
        // In a:1:{i:0;x:1;} the bad value begins at offset 9, and that is reported rather than 0.
        if (!d->error_at) {
            d->error_at = start;
        }
        return FAILURE;
    }
    return SUCCESS;
}

/* n:{key;value...} into the array *rval */
static int php_unserialize_elements(php_unserialize_data *d, zval *rval)
{
    long n;

    if (php_read_long(d, ':', &n) == FAILURE || n < 0 || php_expect(d, "{") == FAILURE) {
        return FAILURE;
    }
    array_init_size(rval, (uint) n);
    for (long k = 0; k < n; k++) {
        zval *key = NULL, *value = NULL;
        if (php_unserialize_value(d, &key, 1) == FAILURE) {
            return FAILURE;
        }
        zval **slot;
        int stored;
        // A null goes into the table before the value is read, because the reader fills the slot
        // in place and records the slot's address for later references. If reading then fails, the
        // array still holds a proper zval that can be freed with it.
        MAKE_STD_ZVAL(value);
        ZVAL_NULL(value);
        if (Z_TYPE_P(key) == IS_LONG) {
            stored = zend_hash_index_update(Z_ARRVAL_P(rval), Z_LVAL_P(key), &value,
                                            sizeof(zval *), (void **) &slot);
        } else {
            // The symtable variant turns a decimal string key into an integer one, so s:1:"5";
            // ends up as key 5. The + 1 counts the terminating NUL, as the hash functions expect.
            stored = zend_symtable_update(Z_ARRVAL_P(rval), Z_STRVAL_P(key), Z_STRLEN_P(key) + 1,
                                          &value, sizeof(zval *), (void **) &slot);
        }
        zval_ptr_dtor(&key);
        if (stored == FAILURE || php_unserialize_value(d, slot, 0) == FAILURE) {
            return FAILURE;
        }
    }
    return php_expect(d, "}");
}

/* One value at the cursor into *slot (which holds a fresh null, or NULL
** for a key); keys may only be integers and strings. */
static int php_unserialize_one(php_unserialize_data *d, zval **slot, int as_key)
{
    // The shortest value, N;, has two bytes, so the type letter can be read below without another
    // check.
    if (d->end - d->p < 2) {
        return FAILURE;
    }
    char type = (char) *d->p;
    if (as_key && type != 'i' && type != 's') {
        return FAILURE;
    }
    if (!as_key && (type == 'R' || type == 'r')) {
        long n;
        d->p++;
        // Numbers start at 1 and may only name values already begun. At the top level count is
        // still 0, so every reference fails there and the code below does not meet a NULL *slot.
        if (php_expect(d, ":") == FAILURE || php_read_long(d, ';', &n) == FAILURE || n < 1 ||
            (ulong) n > d->count) {
            return FAILURE;
        }
        zval **target = d->slots[n - 1];
        // Drops the null placeholder that php_unserialize_elements put in the slot, since the
        // pointer is about to be replaced.
        zval_ptr_dtor(slot);
        if (type == 'R') {
            /* the two slots become one reference */
            Z_SET_ISREF_PP(target);
            *slot = *target;
            // Two slots now share the zval, so it needs a second count. No slot is remembered,
            // matching the writer, which gives R:n; no number of its own.
            Z_ADDREF_PP(slot);
        } else {
            // The lower-case form makes a separate copy with its own reference count, and this
            // copy does take a number.
            ALLOC_ZVAL(*slot);
            INIT_PZVAL_COPY(*slot, *target);
            zval_copy_ctor(*slot);
            php_unserialize_remember(d, slot);
        }
        return SUCCESS;
    }
    // Array elements arrive with a null already in place; keys and the outermost value arrive as
    // NULL and are allocated here.
    if (!*slot) {
        MAKE_STD_ZVAL(*slot);
        ZVAL_NULL(*slot);
    }
    zval *rval = *slot;
    // Done before the contents are read, so an array gets a lower number than its elements, in the
    // same order as the writer counts. Keys are left out on both sides.
    if (!as_key) {
        php_unserialize_remember(d, slot);
    }
    d->p++;
    switch (type) {
    case 'N':
        return php_expect(d, ";");
    case 'b': {
        long b;
        if (php_expect(d, ":") == FAILURE || php_read_long(d, ';', &b) == FAILURE) {
            return FAILURE;
        }
        ZVAL_BOOL(rval, b);
        return SUCCESS;
    }
    case 'i': {
        long l;
        if (php_expect(d, ":") == FAILURE || php_read_long(d, ';', &l) == FAILURE) {
            return FAILURE;
        }
        ZVAL_LONG(rval, l);
        return SUCCESS;
    }
    case 'd': {
        if (php_expect(d, ":") == FAILURE) {
            return FAILURE;
        }
        const unsigned char *semi = (const unsigned char *) memchr(d->p, ';', d->end - d->p);
        if (!semi) {
            return FAILURE;
        }
        // strtod needs a terminated string, so the part before the semicolon is copied out first.
        char *text = estrndup((const char *) d->p, (uint) (semi - d->p));
        char *stop;
        double v;
        if (!strcmp(text, "INF")) {
            v = INFINITY;
        } else if (!strcmp(text, "-INF")) {
            v = -INFINITY;
        } else if (!strcmp(text, "NAN")) {
            v = NAN;
        } else {
            v = strtod(text, &stop);
            // Refuses empty text, and text that strtod did not use up: 0.5x stops at the x.
            if (!*text || *stop) {
                efree(text);
                return FAILURE;
            }
        }
        efree(text);
        d->p = semi + 1;
        ZVAL_DOUBLE(rval, v);
        return SUCCESS;
    }
    case 's': {
        long len;
        if (php_expect(d, ":") == FAILURE || php_read_long(d, ':', &len) == FAILURE || len < 0 ||
            php_expect(d, "\"") == FAILURE || d->end - d->p < len + 2) {
            return FAILURE;
        }
        const unsigned char *s = d->p;
        // Only the length decides where the string ends, so s:3:"a";"; holds the three bytes a,
        // quote and semicolon. The closing quote and semicolon must then follow exactly.
        d->p += len;
        if (php_expect(d, "\";") == FAILURE) {
            return FAILURE;
        }
        // The final 1 asks for a duplicate, so the value does not point into the input text.
        ZVAL_STRINGL(rval, (const char *) s, (int) len, 1);
        return SUCCESS;
    }
    case 'a':
        if (php_expect(d, ":") == FAILURE) {
            return FAILURE;
        }
        return php_unserialize_elements(d, rval);
    default:
        return FAILURE;
    }
}

/* unserialize(string $str): false, with a notice, for text that is not a
** serialized value */
PHP_FUNCTION(unserialize)
{
    char *buf;
    int buf_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &buf, &buf_len) == FAILURE) {
        RETURN_FALSE;
    }
    // Empty input gives false without the notice that other unreadable text causes.
    if (buf_len == 0) {
        RETURN_FALSE;
    }
    php_unserialize_data d = {(const unsigned char *) buf, (const unsigned char *) buf + buf_len,
                              NULL, 0, 0, NULL};
    zval *result = NULL;
    int ok = php_unserialize_value(&d, &result, 0) == SUCCESS;
    // Frees the array of slot addresses on success and failure alike; the values themselves belong
    // to result.
    if (d.slots) {
        efree(d.slots);
    }
    if (!ok) {
        // A failure midway leaves a partly filled result to release. It is still NULL if the text
        // was too short or began with a reference.
        if (result) {
            zval_ptr_dtor(&result);
        }
        php_error_docref(NULL, tsrm_ls, E_NOTICE, "Error at offset %ld of %d bytes",
                         (long) (d.error_at - (const unsigned char *) buf), buf_len);
        RETURN_FALSE;
    }
    // The two flags copy result into the return value and then release the original.
    RETVAL_ZVAL(result, 1, 1);
}
