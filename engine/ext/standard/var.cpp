/*
** var.cpp: the printed forms of values: var_dump (types, lengths and
** nesting), print_r (the readable form, or returned as a string) and
** var_export (PHP code that gives the value back). Each builds its text
** and then writes or returns it.
*/
#include "ext/standard/php_var.h"
#include "ext/standard/php_var_args.h"

/* the digits of the stored and exported forms of floats, when the
** "serialize_precision" setting does not say */
#define PHP_SERIALIZE_PRECISION 17

/* An object's class name and its properties as an array (a copy the
** caller destroys), through the object model. */
static const char *php_object_view(zval *object, zval *props, void ***tsrm_ls)
{
    *props = *object;
    // The assignment above shares the object's contents. This gives props its own hold on them
    // before to_array converts props in place, so the object stays intact and the caller's
    // zval_dtor is balanced.
    zval_copy_ctor(props);
    zend_object_ops.to_array(props, tsrm_ls);
    return zend_object_ops.class_name(object, tsrm_ls);
}

/* A property name as stored ("\0Class\0name" for private ones, "\0*\0name"
** for protected ones): the plain name and, for those two, the owner. */
static void php_property_name(const char *key, int len, const char **name, int *name_len,
                              const char **owner)
{
    *owner = NULL;
    *name = key;
    *name_len = len;
    // For "\0A\0x", len is 4 and the second NUL is at offset 2, so the name is "x" with length 4 -
    // 3 = 1. The owner "A" ends at that NUL and can be used as a C string. Both results point into
    // key and live as long as it does. Without a second NUL the whole key stays the name.
    if (len > 0 && key[0] == '\0') {
        const char *second = (const char *) memchr(key + 1, '\0', len - 1);
        if (second) {
            *owner = key + 1;
            *name = second + 1;
            *name_len = len - (int) (second + 1 - key);
        }
    }
}

// Zero or a negative count writes nothing, which callers rely on when they pass level - 1 at the
// top level.
static void php_append_spaces(smart_str *buf, int n)
{
    if (n > 0) {
        smart_str_appendc_n(buf, ' ', n);
    }
}

// The format must take a precision and then a double, as "%.*G" and "%.*H" do.
void php_append_double(smart_str *buf, const char *format, int precision, double d)
{
    char num[NUM_BUF_SIZE];
    int len = ap_php_snprintf(num, sizeof(num), format, precision, d);

    smart_str_appendl(buf, num, len);
}

/* the elements of an array (or properties of an object) for var_dump */
static void php_var_dump_elements(smart_str *buf, HashTable *ht, int level, int is_object,
                                  void ***tsrm_ls)
{
    // Follows the list that links the buckets in insertion order, which is the order a script
    // sees.
    for (Bucket *p = ht->pListHead; p; p = p->pListNext) {
        php_append_spaces(buf, level + 1);
        // A key length of 0 marks an integer key, held in h. String keys count their terminating
        // NUL, so the empty string has length 1 and the other branches subtract 1.
        if (p->nKeyLength == 0) {
            smart_str_appendc(buf, '[');
            smart_str_append_long(buf, (long) p->h);
            smart_str_appends(buf, "]=>\n");
        } else if (is_object) {
            const char *name, *owner;
            int name_len;
            php_property_name(p->arKey, p->nKeyLength - 1, &name, &name_len, &owner);
            smart_str_appends(buf, "[\"");
            smart_str_appendl(buf, name, name_len);
            smart_str_appendc(buf, '"');
            // The owner "*" stands for protected; another owner is the declaring class of a
            // private property, printed as ["x":"A":private].
            if (owner && owner[0] == '*') {
                smart_str_appends(buf, ":protected");
            } else if (owner) {
                smart_str_appends(buf, ":\"");
                smart_str_appends(buf, owner);
                smart_str_appends(buf, "\":private");
            }
            smart_str_appends(buf, "]=>\n");
        } else {
            smart_str_appends(buf, "[\"");
            smart_str_appendl(buf, p->arKey, p->nKeyLength - 1);
            smart_str_appends(buf, "\"]=>\n");
        }
        // The value indents itself by its level less 1, so level + 2 puts it in the same column as
        // its key: at level 1 both have 2 spaces.
        php_var_dump(buf, *(zval **) p->pData, level + 2, tsrm_ls);
    }
}

// Appends the value with its own indentation and a final newline, and calls php_var_dump_elements,
// which calls back here for nested values. The top level is 1. A "&" before the type marks a
// reference.
void php_var_dump(smart_str *buf, zval *struc, int level, void ***tsrm_ls)
{
    const char *common = Z_ISREF_P(struc) ? "&" : "";

    php_append_spaces(buf, level - 1);
    switch (Z_TYPE_P(struc)) {
    case IS_BOOL:
        smart_str_appends(buf, common);
        smart_str_appends(buf, Z_LVAL_P(struc) ? "bool(true)\n" : "bool(false)\n");
        break;
    case IS_NULL:
        smart_str_appends(buf, common);
        smart_str_appends(buf, "NULL\n");
        break;
    case IS_LONG:
        smart_str_appends(buf, common);
        smart_str_appends(buf, "int(");
        smart_str_append_long(buf, Z_LVAL_P(struc));
        smart_str_appends(buf, ")\n");
        break;
    case IS_DOUBLE:
        smart_str_appends(buf, common);
        smart_str_appends(buf, "float(");
        // Uses the "precision" setting for display, unlike var_export, which takes the serialize
        // precision.
        php_append_double(buf, "%.*G", (int) EG(precision), Z_DVAL_P(struc));
        smart_str_appends(buf, ")\n");
        break;
    case IS_STRING:
        smart_str_appends(buf, common);
        smart_str_appends(buf, "string(");
        smart_str_append_long(buf, Z_STRLEN_P(struc));
        smart_str_appends(buf, ") \"");
        // The length is passed along, so NUL bytes inside the string are written too.
        smart_str_appendl(buf, Z_STRVAL_P(struc), Z_STRLEN_P(struc));
        smart_str_appends(buf, "\"\n");
        break;
    case IS_ARRAY: {
        HashTable *myht = Z_ARRVAL_P(struc);
        // The count is above 1 when this array is already being dumped further up, that is, when
        // it contains itself. Both ways out lower it again; a count left raised would make a later
        // dump of the same array print *RECURSION*.
        if (++myht->nApplyCount > 1) {
            smart_str_appends(buf, "*RECURSION*\n");
            --myht->nApplyCount;
            return;
        }
        smart_str_appends(buf, common);
        smart_str_appends(buf, "array(");
        smart_str_append_long(buf, zend_hash_num_elements(myht));
        smart_str_appends(buf, ") {\n");
        php_var_dump_elements(buf, myht, level, 0, tsrm_ls);
        --myht->nApplyCount;
        php_append_spaces(buf, level - 1);
        smart_str_appends(buf, "}\n");
        break;
    }
    case IS_OBJECT: {
        zval props;
        const char *class_name = php_object_view(struc, &props, tsrm_ls);
        smart_str_appends(buf, common);
        smart_str_appends(buf, "object(");
        smart_str_appends(buf, class_name);
        smart_str_appends(buf, ")#");
        smart_str_append_long(buf, (long) Z_OBJ_HANDLE_P(struc));
        smart_str_appends(buf, " (");
        smart_str_append_long(buf, zend_hash_num_elements(Z_ARRVAL(props)));
        smart_str_appends(buf, ") {\n");
        // The flag 1 makes the stored property names be split into name and visibility.
        php_var_dump_elements(buf, Z_ARRVAL(props), level, 1, tsrm_ls);
        // Must follow the walk, which reads from this copy.
        zval_dtor(&props);
        php_append_spaces(buf, level - 1);
        smart_str_appends(buf, "}\n");
        break;
    }
    case IS_RESOURCE: {
        // NULL for a resource that has been closed, which is then shown as "Unknown" with its old
        // number.
        const char *type_name = zend_rsrc_list_get_rsrc_type(Z_LVAL_P(struc), tsrm_ls);
        smart_str_appends(buf, common);
        smart_str_appends(buf, "resource(");
        smart_str_append_long(buf, Z_LVAL_P(struc));
        smart_str_appends(buf, ") of type (");
        smart_str_appends(buf, type_name ? type_name : "Unknown");
        smart_str_appends(buf, ")\n");
        break;
    }
    default:
        smart_str_appends(buf, common);
        smart_str_appends(buf, "UNKNOWN:0\n");
        break;
    }
}

/* var_dump(mixed $expression [, mixed $... ]) */
PHP_FUNCTION(var_dump)
{
    int argc = ZEND_NUM_ARGS();

    if (php_too_few_args(argc, 1, tsrm_ls)) {
        return;
    }
    // An array of pointers to the arguments; the array itself is freed at the end, the values are
    // not.
    zval ***args = php_var_args(argc, tsrm_ls);
    smart_str buf = {};
    for (int i = 0; i < argc; i++) {
        php_var_dump(&buf, *args[i], 1, tsrm_ls);
    }
    if (buf.len) {
        PHPWRITE(buf.c, buf.len);
    }
    smart_str_free(&buf);
    efree(args);
}

/* print_r's "(\n    [key] => value\n ... )\n" of an array or object */
static void php_print_r_hash(smart_str *buf, HashTable *ht, int indent, int is_object,
                             void ***tsrm_ls)
{
    php_append_spaces(buf, indent);
    smart_str_appends(buf, "(\n");
    indent += 4;
    for (Bucket *p = ht->pListHead; p; p = p->pListNext) {
        php_append_spaces(buf, indent);
        smart_str_appendc(buf, '[');
        if (p->nKeyLength == 0) {
            smart_str_append_long(buf, (long) p->h);
        } else if (is_object) {
            const char *name, *owner;
            int name_len;
            php_property_name(p->arKey, p->nKeyLength - 1, &name, &name_len, &owner);
            smart_str_appendl(buf, name, name_len);
            if (owner && owner[0] == '*') {
                smart_str_appends(buf, ":protected");
            } else if (owner) {
                smart_str_appends(buf, ":");
                smart_str_appends(buf, owner);
                smart_str_appends(buf, ":private");
            }
        } else {
            smart_str_appendl(buf, p->arKey, p->nKeyLength - 1);
        }
        smart_str_appends(buf, "] => ");
        php_print_r(buf, *(zval **) p->pData, indent + 4, tsrm_ls);
        // A nested array has already ended its last line with ")\n", so this newline leaves a
        // blank line after it.
        smart_str_appendc(buf, '\n');
    }
    indent -= 4;
    php_append_spaces(buf, indent);
    smart_str_appends(buf, ")\n");
}

// Scalars are written without a newline or type; php_print_r_hash handles containers and calls
// back here for their values.
void php_print_r(smart_str *buf, zval *expr, int indent, void ***tsrm_ls)
{
    switch (Z_TYPE_P(expr)) {
    case IS_ARRAY: {
        HashTable *ht = Z_ARRVAL_P(expr);
        smart_str_appends(buf, "Array\n");
        // Same guard as in php_var_dump: the count is raised for the walk and lowered on both ways
        // out.
        if (++ht->nApplyCount > 1) {
            smart_str_appends(buf, " *RECURSION*");
            --ht->nApplyCount;
            return;
        }
        php_print_r_hash(buf, ht, indent, 0, tsrm_ls);
        --ht->nApplyCount;
        break;
    }
    case IS_OBJECT: {
        zval props;
        // The call also fills props, which the lines below read and then destroy.
        smart_str_appends(buf, php_object_view(expr, &props, tsrm_ls));
        smart_str_appends(buf, " Object\n");
        php_print_r_hash(buf, Z_ARRVAL(props), indent, 1, tsrm_ls);
        zval_dtor(&props);
        break;
    }
    default: {
        zval copy;
        int use_copy;
        // Gives the string form: true becomes "1", null and false become nothing. The copy exists,
        // and has to be destroyed, just when use_copy is set.
        zend_make_printable_zval(expr, &copy, &use_copy);
        zval *s = use_copy ? &copy : expr;
        smart_str_appendl(buf, Z_STRVAL_P(s), Z_STRLEN_P(s));
        if (use_copy) {
            zval_dtor(&copy);
        }
        break;
    }
    }
}

/* print_r(mixed $expression [, bool $return = false]) */
PHP_FUNCTION(print_r)
{
    zval *var;
    zend_bool do_return = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z|b", &var, &do_return) == FAILURE) {
        return;
    }
    smart_str buf = {};
    php_print_r(&buf, var, 0, tsrm_ls);
    if (do_return) {
        // Leaves the function, so the write and the free below run only when the text is printed.
        RETURN_SMART_STR(buf);
    }
    if (buf.len) {
        PHPWRITE(buf.c, buf.len);
    }
    smart_str_free(&buf);
    RETURN_TRUE;
}

/* A string as a single-quoted literal; NUL bytes become ' . "\0" . ' */
static void php_var_export_string(smart_str *buf, const char *s, int len)
{
    smart_str_appendc(buf, '\'');
    for (int i = 0; i < len; i++) {
        // These two are the characters that need a backslash inside PHP single quotes: it's
        // becomes 'it\'s'.
        if (s[i] == '\'' || s[i] == '\\') {
            smart_str_appendc(buf, '\\');
            smart_str_appendc(buf, s[i]);
        } else if (s[i] == '\0') {
            // Single quotes have no escape for NUL, so the literal is closed, a double-quoted "\0"
            // is joined on, and a new literal is opened.
            smart_str_appends(buf, "' . \"\\0\" . '");
        } else {
            smart_str_appendc(buf, s[i]);
        }
    }
    smart_str_appendc(buf, '\'');
}

// The fallback of 17 significant digits is enough to give back the same IEEE double. A setting
// that exists is taken through atoi, so text that is not a number counts as 0.
int php_serialize_precision(void)
{
    zend_bool exists;
    char *value = zend_ini_string_ex((char *) "serialize_precision", sizeof("serialize_precision"),
                                     0, &exists);

    return exists && value ? atoi(value) : PHP_SERIALIZE_PRECISION;
}

// Writes "key => value," lines. The comma after the last element is valid in a PHP array.
static void php_var_export_elements(smart_str *buf, HashTable *ht, int level, int is_object,
                                    void ***tsrm_ls)
{
    for (Bucket *p = ht->pListHead; p; p = p->pListNext) {
        php_append_spaces(buf, level + 1);
        if (p->nKeyLength == 0) {
            smart_str_append_long(buf, (long) p->h);
        } else if (is_object) {
            const char *name, *owner;
            int name_len;
            php_property_name(p->arKey, p->nKeyLength - 1, &name, &name_len, &owner);
            // The owner is dropped: __set_state receives plain property names, without their
            // visibility.
            php_var_export_string(buf, name, name_len);
        } else {
            php_var_export_string(buf, p->arKey, p->nKeyLength - 1);
        }
        smart_str_appends(buf, " => ");
        php_var_export_ex(buf, *(zval **) p->pData, level + 2, tsrm_ls);
        smart_str_appends(buf, ",\n");
    }
}

// Writes an expression without a final newline, so that php_var_export_elements can put a comma
// after it. The top level is 1, and nesting adds 2.
void php_var_export_ex(smart_str *buf, zval *struc, int level, void ***tsrm_ls)
{
    switch (Z_TYPE_P(struc)) {
    case IS_BOOL:
        smart_str_appends(buf, Z_LVAL_P(struc) ? "true" : "false");
        break;
    case IS_LONG:
        smart_str_append_long(buf, Z_LVAL_P(struc));
        break;
    case IS_DOUBLE:
        // The H format writes a '.' whatever the locale, where G follows the locale's decimal
        // mark; PHP code needs the point.
        php_append_double(buf, "%.*H", php_serialize_precision(), Z_DVAL_P(struc));
        break;
    case IS_STRING:
        php_var_export_string(buf, Z_STRVAL_P(struc), Z_STRLEN_P(struc));
        break;
    case IS_ARRAY: {
        HashTable *myht = Z_ARRVAL_P(struc);
        // Tested before the count is raised, so this early return has nothing to undo. The NULL
        // stands in for the inner array and keeps the output parseable.
        if (myht->nApplyCount > 0) {
            smart_str_appends(buf, "NULL");
            zend_error(E_WARNING, "var_export does not handle circular references");
            return;
        }
        // A nested array starts on a line of its own under its key, while the outermost one starts
        // at once.
        if (level > 1) {
            smart_str_appendc(buf, '\n');
            php_append_spaces(buf, level - 1);
        }
        smart_str_appends(buf, "array (\n");
        myht->nApplyCount++;
        php_var_export_elements(buf, myht, level, 0, tsrm_ls);
        myht->nApplyCount--;
        php_append_spaces(buf, level - 1);
        smart_str_appendc(buf, ')');
        break;
    }
    case IS_OBJECT: {
        zval props;
        const char *class_name = php_object_view(struc, &props, tsrm_ls);
        if (level > 1) {
            smart_str_appendc(buf, '\n');
            php_append_spaces(buf, level - 1);
        }
        smart_str_appends(buf, class_name);
        // Opens two parentheses, the call and the array, which the "))" below closes. Running the
        // exported code calls the class's static __set_state with the properties.
        smart_str_appends(buf, "::__set_state(array(\n");
        php_var_export_elements(buf, Z_ARRVAL(props), level, 1, tsrm_ls);
        zval_dtor(&props);
        php_append_spaces(buf, level - 1);
        smart_str_appends(buf, "))");
        break;
    }
    // Null comes here, and so do resources, which have no form in PHP code.
    default:
        smart_str_appends(buf, "NULL");
        break;
    }
}

/* var_export(mixed $expression [, bool $return = false]) */
PHP_FUNCTION(var_export)
{
    zval *var;
    zend_bool do_return = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z|b", &var, &do_return) == FAILURE) {
        return;
    }
    smart_str buf = {};
    php_var_export_ex(&buf, var, 1, tsrm_ls);
    if (do_return) {
        // Returns here when the text is wanted as a string; otherwise it is printed below and
        // return_value is left unset.
        RETURN_SMART_STR(buf);
    }
    if (buf.len) {
        PHPWRITE(buf.c, buf.len);
    }
    smart_str_free(&buf);
}
