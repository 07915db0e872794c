/*
** codegen_scalar.cpp: constants of the language: literals, the magic
** constants, named constants, and the constant expressions of default
** values and initialisers.
**
** A named constant in code is looked up at run time (ZEND_FETCH_CONSTANT),
** except true, false, null and the like, which are always substituted,
** and the engine's persistent constants, which are substituted unless
** ZEND_COMPILE_NO_CONSTANT_SUBSTITUTION asks to keep the lookup. In a
** constant expression only the always-substituted ones are resolved; any
** other name stays an IS_CONSTANT value for the executor to resolve when
** the value is first used, and arrays of them are IS_CONSTANT_ARRAY.
*/
#include "codegen.h"

#include <unistd.h>

#include "zend_constants.h"
#include "zend_string.h"

// Turns literals, constant names and magic constants into values, either as nodes for ordinary
// code or as plain zvals for constant expressions. Both ways share zend_constant_ct_subst, which
// replaces a name by its value where that is allowed; if it is not, code gets a run-time fetch and
// a constant expression keeps the name, marked by its type. zend_compile_static_scalar drives the
// second way and calls itself for signed operands and for array keys and values. Strings change
// owner often: a successful substitution frees the name, while a failed one leaves it to the
// caller.
void zend_string_constant(zval *result, const compile_str *str)
{
    INIT_PZVAL(result);
    ZVAL_STRINGL(result, str->val, str->len, 1);
}

/* The name of an AST_NAME as the grammar hands it on: "\name" when written
** fully qualified. */
static void zend_name_constant(znode *result, const ast *name)
{
    const compile_str *str = &ast_as_leaf(name)->u.str;

    result->op_type = IS_CONST;
    result->EA = 0;
    INIT_PZVAL(&result->u.constant);
    if (name->flags & AST_NAME_FQ) {
        // Two bytes more than the name, for the backslash and the NUL: "foo" takes 5 bytes and
        // gets length 4. The buffer is handed to the zval, not copied.
        char *text = (char *) emalloc(str->len + 2);
        text[0] = '\\';
        memcpy(text + 1, str->val, str->len);
        text[str->len + 1] = '\0';
        ZVAL_STRINGL(&result->u.constant, text, str->len + 1, 0);
    } else {
        ZVAL_STRINGL(&result->u.constant, str->val, str->len, 1);
    }
}

/* The global namespace is the only one: a leading backslash just goes. */
static void zend_resolve_non_class_name(znode *element_name)
{
    zval *name = &element_name->u.constant;

    if (Z_STRVAL_P(name)[0] == '\\') {
        // Moving the old length in bytes takes the NUL along: for "\foo", of length 4, the bytes
        // "foo" and NUL move down by one.
        memmove(Z_STRVAL_P(name), Z_STRVAL_P(name) + 1, Z_STRLEN_P(name));
        --Z_STRLEN_P(name);
    }
}

static zend_constant *zend_find_constant(const char *name, uint len, void ***tsrm_ls)
{
    zend_constant *c = NULL;

    // The table's keys count their terminating NUL, hence len + 1.
    if (zend_hash_find(EG(zend_constants), name, len + 1, (void **) &c) == SUCCESS) {
        return c;
    }
    return NULL;
}

/* A constant that may replace its name at compile time. */
static zend_constant *zend_get_ct_const(const zval *const_name,
                                        int all_internal_constants_substitution, void ***tsrm_ls)
{
    const char *name = Z_STRVAL_P(const_name);
    uint len = Z_STRLEN_P(const_name);

    // Only the local pointer skips the backslash; const_name stays as it is, since a caller that
    // gets no constant goes on using it.
    if (name[0] == '\\') {
        name++;
        len--;
    }
    zend_constant *c = zend_find_constant(name, len, tsrm_ls);
    if (!c) {
        // Second try in lower case, which is how TRUE finds true. It accepts only constants that
        // are always substituted and not case-sensitive, so a name in the wrong case never matches
        // a case-sensitive one.
        char *lookup_name = zend_str_tolower_dup(name, len);

        c = zend_find_constant(lookup_name, len, tsrm_ls);
        efree(lookup_name);
        return c && (c->flags & CONST_CT_SUBST) && !(c->flags & CONST_CS) ? c : NULL;
    }
    if (c->flags & CONST_CT_SUBST) {
        return c;
    }
    // Persistent constants are replaced only for ordinary code, and only if the compiler options
    // allow it. A value that is itself an unresolved constant is left for run time.
    if (all_internal_constants_substitution && (c->flags & CONST_PERSISTENT) &&
        !(CG(compiler_options) & ZEND_COMPILE_NO_CONSTANT_SUBSTITUTION) &&
        Z_TYPE(c->value) != IS_CONSTANT && Z_TYPE(c->value) != IS_CONSTANT_ARRAY) {
        return c;
    }
    return NULL;
}

// Returns 1 with the value in result and const_name destroyed, or 0 with both untouched. Callers
// must not use the name after a 1.
static int zend_constant_ct_subst(znode *result, zval *const_name,
                                  int all_internal_constants_substitution, void ***tsrm_ls)
{
    zend_constant *c = zend_get_ct_const(const_name, all_internal_constants_substitution, tsrm_ls);

    if (!c) {
        return 0;
    }
    zval_dtor(const_name);
    result->op_type = IS_CONST;
    result->EA = 0;
    result->u.constant = c->value;
    // The assignment copied only the zval, so a string would still belong to the constant table.
    // It is duplicated here, and the reference count is then reset for the new owner.
    zval_copy_ctor(&result->u.constant);
    INIT_PZVAL(&result->u.constant);
    return 1;
}

// Passes 0, so persistent constants do not count: this is true only for names that are substituted
// whatever the compiler options are.
zend_bool zend_is_ct_constant_name(const zval *name, void ***tsrm_ls)
{
    return zend_get_ct_const(name, 0, tsrm_ls) != NULL;
}

void zend_compile_constant_fetch(znode *result, const ast *name, void ***tsrm_ls)
{
    znode constant_name;

    zend_name_constant(&constant_name, name);
    // Must be looked up before the leading backslash is removed: "\FOO" counts as compound, and
    // after zend_resolve_non_class_name it would look just like a bare FOO.
    zend_bool compound = memchr(Z_STRVAL(constant_name.u.constant), '\\',
                                Z_STRLEN(constant_name.u.constant)) != NULL;

    zend_resolve_non_class_name(&constant_name);
    // On success the name has already been freed and no op is emitted; the result is a plain
    // constant.
    if (zend_constant_ct_subst(result, &constant_name.u.constant, 1, tsrm_ls)) {
        return;
    }
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);
    opline->opcode = ZEND_FETCH_CONSTANT;
    opline->result_type = IS_TMP_VAR;
    opline->result.var = get_temporary_variable(CG(active_op_array));
    GET_NODE(result, opline->result);
    SET_UNUSED(opline->op1);
    opline->op2_type = IS_CONST;
    /* a name with a namespace is unambiguous; a bare one may fall back */
    opline->extended_value = compound ? 0 : IS_CONSTANT_UNQUALIFIED;
    // The name goes into the op array's literals, and the literal gets a cache slot so that the
    // executor can remember the constant it found.
    opline->op2.constant =
        zend_add_const_name_literal(CG(active_op_array), &constant_name.u.constant, 0, tsrm_ls);
    GET_CACHE_SLOT(opline->op2.constant);
}

/* A named constant in a constant expression. */
static void zend_static_constant(zval *result, const ast *name, void ***tsrm_ls)
{
    znode constant_name, subst;

    zend_name_constant(&constant_name, name);
    zend_bool compound = memchr(Z_STRVAL(constant_name.u.constant), '\\',
                                Z_STRLEN(constant_name.u.constant)) != NULL;

    // The name still has its backslash here, which the lookup skips by itself; it is removed only
    // if the name has to be kept.
    if (zend_constant_ct_subst(&subst, &constant_name.u.constant, 0, tsrm_ls)) {
        *result = subst.u.constant;
        return;
    }
    zend_resolve_non_class_name(&constant_name);
    *result = constant_name.u.constant;
    // The zval still holds the name as its string; only the type changes, telling the executor to
    // look the name up.
    Z_TYPE_P(result) = IS_CONSTANT | (compound ? 0 : IS_CONSTANT_UNQUALIFIED);
}

// The three reserved names are matched without regard to case and at full length: "SELF" matches,
// while "selfish", with 7 characters against 4, is an ordinary class name.
ZEND_API int zend_get_class_fetch_type(const char *class_name, uint class_name_len)
{
    if (class_name_len == sizeof("self") - 1 &&
        !zend_binary_strcasecmp(class_name, class_name_len, "self", sizeof("self") - 1)) {
        return ZEND_FETCH_CLASS_SELF;
    }
    if (class_name_len == sizeof("parent") - 1 &&
        !zend_binary_strcasecmp(class_name, class_name_len, "parent", sizeof("parent") - 1)) {
        return ZEND_FETCH_CLASS_PARENT;
    }
    if (class_name_len == sizeof("static") - 1 &&
        !zend_binary_strcasecmp(class_name, class_name_len, "static", sizeof("static") - 1)) {
        return ZEND_FETCH_CLASS_STATIC;
    }
    return ZEND_FETCH_CLASS_DEFAULT;
}

/* Class::NAME in a constant expression: "Class::NAME", resolved when used. */
static void zend_static_class_constant(zval *result, const ast *node, void ***tsrm_ls)
{
    const compile_str *class_name = &ast_as_leaf(node->child[0])->u.str;
    const compile_str *name = &ast_as_leaf(node->child[1])->u.str;

    // What static means depends on the class a call is made through, which a compile-time constant
    // cannot know. self and parent are kept as written in the text.
    if (zend_get_class_fetch_type(class_name->val, class_name->len) == ZEND_FETCH_CLASS_STATIC) {
        zend_error(E_ERROR, "\"static::\" is not allowed in compile-time constants");
    }
    // For A::B the length is 1 + 2 + 1 = 4, and 5 bytes are allocated to hold the NUL.
    uint len = class_name->len + 2 + name->len;
    char *text = (char *) emalloc(len + 1);

    memcpy(text, class_name->val, class_name->len);
    memcpy(text + class_name->len, "::", 2);
    memcpy(text + class_name->len + 2, name->val, name->len);
    text[len] = '\0';
    INIT_PZVAL(result);
    ZVAL_STRINGL(result, text, len, 0);
    // Set last, because ZVAL_STRINGL makes the type IS_STRING.
    Z_TYPE_P(result) = IS_CONSTANT;
}

/* An element of a constant array; a key that names a constant is kept
** with its type behind its NUL and marked on the element. */
static void zend_add_static_array_element(zval *array, zval *offset, const zval *value)
{
    zval *element;

    // The array stores pointers to zvals, so the caller's local value moves into one on the heap.
    // The element takes over its contents, and the caller must not destroy them.
    ALLOC_ZVAL(element);
    *element = *value;
    if (!offset) {
        zend_hash_next_index_insert(Z_ARRVAL_P(array), &element, sizeof(zval *), NULL);
        return;
    }
    // The mask drops flags such as IS_CONSTANT_UNQUALIFIED, so bare and qualified names take the
    // same branch.
    switch (Z_TYPE_P(offset) & IS_CONSTANT_TYPE_MASK) {
        case IS_CONSTANT: {
            uint len = Z_STRLEN_P(offset);
            // For the name FOO, len is 3 and the key has 6 bytes: FOO, its NUL, the type byte and
            // a last NUL. The type has to travel in the key because the array has no other place
            // for it.
            char *key = (char *) erealloc(Z_STRVAL_P(offset), len + 3);

            Z_TYPE_P(element) |= IS_CONSTANT_INDEX;
            key[len + 1] = (char) Z_TYPE_P(offset);
            key[len + 2] = '\0';
            zend_symtable_update(Z_ARRVAL_P(array), key, len + 3, &element, sizeof(zval *), NULL);
            efree(key);
            break;
        }
        case IS_STRING:
            // The symtable call turns a numeric string such as "5" into the integer index 5, as at
            // run time. A key that occurs twice keeps the later value.
            zend_symtable_update(Z_ARRVAL_P(array), Z_STRVAL_P(offset), Z_STRLEN_P(offset) + 1,
                                 &element, sizeof(zval *), NULL);
            zval_dtor(offset);
            break;
        case IS_NULL:
            // A null key is the empty string, not index 0.
            zend_symtable_update(Z_ARRVAL_P(array), "", 1, &element, sizeof(zval *), NULL);
            break;
        case IS_LONG:
        case IS_BOOL:
            // A bool keeps its value in the same field as an integer, so true becomes index 1 and
            // false index 0.
            zend_hash_index_update(Z_ARRVAL_P(array), Z_LVAL_P(offset), &element, sizeof(zval *),
                                   NULL);
            break;
        case IS_DOUBLE:
            // The fraction is cut off: 1.7 becomes index 1.
            zend_hash_index_update(Z_ARRVAL_P(array), zend_dval_to_lval(Z_DVAL_P(offset)), &element,
                                   sizeof(zval *), NULL);
            break;
        // Constant arrays, even those made only of literals, come out of zend_static_array with
        // this type, so an array used as a key ends up here.
        case IS_CONSTANT_ARRAY:
            zend_error(E_ERROR, "Illegal offset type");
            break;
    }
}

static void zend_static_array(zval *result, const ast *node, void ***tsrm_ls)
{
    const ast_list *elements = ast_as_list(node);

    INIT_PZVAL(result);
    array_init(result);
    for (uint32_t i = 0; i < elements->count; i++) {
        const ast *element = elements->child[i];
        zval key, value;

        // key is filled in only for an element that has one; otherwise NULL is passed on and the
        // element gets the next free index.
        if (element->child[0]) {
            zend_compile_static_scalar(&key, element->child[0], tsrm_ls);
        }
        zend_compile_static_scalar(&value, element->child[1], tsrm_ls);
        zend_add_static_array_element(result, element->child[0] ? &key : NULL, &value);
    }
    // Set for every constant array, also one with no names in it. It replaces the type array_init
    // gave, once the elements are in.
    Z_TYPE_P(result) = IS_CONSTANT_ARRAY;
}

/* +x and -x of constants, computed as 0 + x and 0 - x. */
void zend_fold_sign(zval *operand, int kind, void ***tsrm_ls)
{
    zval zero;

    INIT_PZVAL(&zero);
    ZVAL_LONG(&zero, 0);
    // Doing arithmetic, even for a plus, converts the operand: +"3" becomes the integer 3. The
    // result overwrites the operand.
    if (kind == AST_UNARY_PLUS) {
        add_function(operand, &zero, operand, tsrm_ls);
    } else {
        sub_function(operand, &zero, operand, tsrm_ls);
    }
}

void zend_compile_static_scalar(zval *result, const ast *node, void ***tsrm_ls)
{
    znode magic;

    // Errors raised while this node is compiled then report its own line, which matters for arrays
    // that span several lines.
    zend_set_lineno(node, tsrm_ls);
    switch (node->kind) {
        case AST_LONG:
            INIT_PZVAL(result);
            ZVAL_LONG(result, ast_as_leaf(node)->u.lval);
            return;
        case AST_DOUBLE:
            INIT_PZVAL(result);
            ZVAL_DOUBLE(result, ast_as_leaf(node)->u.dval);
            return;
        case AST_STRING:
            zend_string_constant(result, &ast_as_leaf(node)->u.str);
            return;
        case AST_MAGIC_CONST:
            // The magic constants are built as nodes for ordinary code; here only the zval inside
            // is taken over, along with its string.
            zend_compile_magic_constant(&magic, node, tsrm_ls);
            *result = magic.u.constant;
            return;
        case AST_CONST:
            zend_static_constant(result, node->child[0], tsrm_ls);
            return;
        case AST_CLASS_CONST:
            zend_static_class_constant(result, node, tsrm_ls);
            return;
        case AST_UNARY_PLUS:
        case AST_UNARY_MINUS:
            // The operand is reduced first and the sign applied to its result, so nested signs
            // such as - -5 work from the inside out.
            zend_compile_static_scalar(result, node->child[0], tsrm_ls);
            zend_fold_sign(result, node->kind, tsrm_ls);
            return;
        case AST_ARRAY:
            zend_static_array(result, node, tsrm_ls);
            return;
        default:
            // Whatever else the grammar lets through, such as a call or a variable, ends
            // compilation here.
            zend_error_noreturn(E_COMPILE_ERROR, "Constant expression contains invalid operations");
    }
}

/* The directory of a path, as dirname() gives it. */
static size_t zend_dirname(char *path, size_t len)
{
    // Works in place and returns the new length. For "/a/b.php" the scan stops at the second
    // slash, steps back to the a, cuts there and returns 2, leaving "/a".
    char *end = path + len - 1;

    while (end >= path && *end == '/') {
        end--;
    }
    // Nothing but slashes, so the root itself. An empty path would end here too, which is why
    // zend_magic_dir does not pass one.
    if (end < path) {
        strcpy(path, "/");
        return 1;
    }
    while (end >= path && *end != '/') {
        end--;
    }
    // No slash at all: a bare file name lies in the current directory.
    if (end < path) {
        strcpy(path, ".");
        return 1;
    }
    while (end >= path && *end == '/') {
        end--;
    }
    // The only slashes were leading ones, as in "/a", so the parent is the root.
    if (end < path) {
        strcpy(path, "/");
        return 1;
    }
    end[1] = '\0';
    return (size_t) (end + 1 - path);
}

static void zend_magic_dir(znode *result, void ***tsrm_ls)
{
    const char *filename = zend_get_compiled_filename(tsrm_ls);
    size_t len = filename ? strlen(filename) : 0;
    // Room for the file name and also for a full working directory, since getcwd may write into
    // the same buffer.
    char *dirname = (char *) emalloc(len + MAXPATHLEN + 1);

    memcpy(dirname, filename ? filename : "", len + 1);
    // With no file name the text stays empty, and is then not taken for "." either.
    len = len ? zend_dirname(dirname, len) : 0;
    // Only a bare file name is replaced by the working directory; for "sub/x.php" the result
    // remains the relative "sub".
    if (!strcmp(dirname, ".") && getcwd(dirname, MAXPATHLEN)) {
        len = strlen(dirname);
    }
    znode_const_stringl(result, dirname, (uint) len);
    efree(dirname);
}

void zend_compile_magic_constant(znode *result, const ast *node, void ***tsrm_ls)
{
    // Either may be missing, since code can be compiled outside a function or a class; the cases
    // below then use an empty string.
    const char *function_name = CG(active_op_array) ? CG(active_op_array)->function_name : NULL;
    const char *class_name = CG(active_class_entry) ? CG(active_class_entry)->name : NULL;
    const char *filename;

    switch (node->flags) {
        case AST_MAGIC_LINE:
            // Taken from the node and not from the compiler's current line, which may have moved
            // on.
            znode_const_long(result, (long) node->line);
            return;
        case AST_MAGIC_FILE:
            filename = zend_get_compiled_filename(tsrm_ls);
            filename = filename ? filename : "";
            znode_const_stringl(result, filename, (uint) strlen(filename));
            return;
        case AST_MAGIC_DIR:
            zend_magic_dir(result, tsrm_ls);
            return;
        case AST_MAGIC_FUNCTION:
            function_name = function_name ? function_name : "";
            znode_const_stringl(result, function_name, (uint) strlen(function_name));
            return;
        case AST_MAGIC_CLASS:
            class_name = class_name ? class_name : "";
            znode_const_stringl(result, class_name, (uint) strlen(class_name));
            return;
        case AST_MAGIC_METHOD: {
            char *method;
            // Gives "A::f" in a method, "f" in a plain function and "A" in a class body outside
            // its methods; the "::" appears only when both names exist. The result takes over the
            // allocated text.
            int len = zend_spprintf(&method, 0, "%s%s%s", class_name ? class_name : "",
                                    class_name && function_name ? "::" : "",
                                    function_name ? function_name : "");
            result->op_type = IS_CONST;
            result->EA = 0;
            INIT_PZVAL(&result->u.constant);
            ZVAL_STRINGL(&result->u.constant, method, len, 0);
            return;
        }
        default:
            /* __TRAIT__ and __NAMESPACE__: no traits, the global namespace */
            znode_const_stringl(result, "", 0);
            return;
    }
}
