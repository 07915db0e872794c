/*
** ast_dump.cpp: printing syntax trees as S-expressions.
*/
#include "ast_dump.h"

#include <stdlib.h>
#include <string.h>

// Writes a syntax tree to a stream as nested parentheses, adding no newline at the end. ast_dump
// enters dump_node, which deals with absent nodes and the AST_PARENS mark and passes the rest to
// dump_shape. That picks a form by the node's shape and kind, and the printers call dump_node
// again for the children. Kinds with a form of their own are spelled out where they are handled;
// kind_name serves the remaining ones.
static const char *kind_name(int kind)
{
    switch (kind) {
    case AST_STMT_LIST: return "stmts";
    case AST_ARG_LIST: return "args";
    case AST_EXPR_LIST: return "exprs";
    case AST_ARRAY: return "array";
    case AST_LIST: return "list";
    case AST_ENCAPS_LIST: return "encaps";
    case AST_SWITCH_LIST: return "cases";
    case AST_CATCH_LIST: return "catches";
    case AST_PARAM_LIST: return "params";
    case AST_CLOSURE_USES: return "uses";
    case AST_NAME_LIST: return "names";
    case AST_CLASS_BODY: return "body";
    case AST_CONST_LIST: return "directives";
    case AST_CONST: return "const";
    case AST_UNARY_PLUS: return "+";
    case AST_UNARY_MINUS: return "-";
    case AST_EMPTY: return "empty";
    case AST_ISSET: return "isset";
    case AST_SILENCE: return "@";
    case AST_SHELL_EXEC: return "shell";
    case AST_CLONE: return "clone";
    case AST_EXIT: return "exit";
    case AST_PRINT: return "print";
    case AST_PRE_INC: return "pre++";
    case AST_PRE_DEC: return "pre--";
    case AST_POST_INC: return "post++";
    case AST_POST_DEC: return "post--";
    case AST_REF: return "ref";
    case AST_ECHO: return "echo";
    case AST_RETURN: return "return";
    case AST_LABEL: return "label";
    case AST_GOTO: return "goto";
    case AST_BREAK: return "break";
    case AST_CONTINUE: return "continue";
    case AST_GLOBAL: return "global";
    case AST_UNSET: return "unset";
    case AST_THROW: return "throw";
    case AST_VAR: return "var";
    case AST_DIM: return "dim";
    case AST_PROP: return "prop";
    case AST_STATIC_PROP: return "sprop";
    case AST_CALL: return "call";
    case AST_CLASS_CONST: return "cconst";
    case AST_ASSIGN: return "=";
    case AST_ASSIGN_REF: return "=&";
    case AST_AND: return "&&";
    case AST_OR: return "||";
    case AST_NEW: return "new";
    case AST_INSTANCEOF: return "instanceof";
    case AST_STATIC_VAR: return "static";
    case AST_WHILE: return "while";
    case AST_DO_WHILE: return "do";
    case AST_SWITCH: return "switch";
    case AST_DECLARE: return "declare";
    case AST_CONST_ELEM: return "const_decl";
    case AST_TRY: return "try";
    case AST_METHOD_CALL: return "mcall";
    case AST_STATIC_CALL: return "scall";
    case AST_CONDITIONAL: return "?";
    case AST_CATCH: return "catch";
    case AST_FOR: return "for";
    case AST_FOREACH: return "foreach";
    // Shows up in a dump when a kind has neither an entry above nor a form of its own in
    // dump_leaf, dump_decl or dump_shape. AST_PARAM, for one, needs no entry because dump_shape
    // prints it.
    default: return "?kind";
    }
}

// Serves binary, unary and compound assignment nodes alike; for the last, dump_shape adds the "=",
// so AST_OP_ADD becomes "+=".
static const char *op_name(int op)
{
    switch (op) {
    case AST_OP_ADD: return "+";
    case AST_OP_SUB: return "-";
    case AST_OP_MUL: return "*";
    case AST_OP_DIV: return "/";
    case AST_OP_MOD: return "%";
    case AST_OP_SL: return "<<";
    case AST_OP_SR: return ">>";
    case AST_OP_CONCAT: return ".";
    case AST_OP_BW_OR: return "|";
    case AST_OP_BW_AND: return "&";
    case AST_OP_BW_XOR: return "^";
    case AST_OP_BW_NOT: return "~";
    case AST_OP_BOOL_NOT: return "!";
    case AST_OP_BOOL_XOR: return "xor";
    case AST_OP_IS_IDENTICAL: return "===";
    case AST_OP_IS_NOT_IDENTICAL: return "!==";
    case AST_OP_IS_EQUAL: return "==";
    case AST_OP_IS_NOT_EQUAL: return "!=";
    case AST_OP_IS_SMALLER: return "<";
    case AST_OP_IS_SMALLER_OR_EQUAL: return "<=";
    case AST_OP_IS_GREATER: return ">";
    case AST_OP_IS_GREATER_OR_EQUAL: return ">=";
    default: return "?op";
    }
}

static const char *cast_name(int type)
{
    // Indexed by the ast_cast value, so the order must follow that enum: AST_CAST_ARRAY is 4 and
    // names[4] is "array".
    static const char *const names[] = {"unset", "int", "double", "bool", "array", "object", "string"};
    return type >= 0 && type <= AST_CAST_STRING ? names[type] : "?cast";
}

static const char *include_name(int kind)
{
    switch (kind) {
    case AST_EVAL: return "eval";
    case AST_INCLUDE: return "include";
    case AST_INCLUDE_ONCE: return "include_once";
    case AST_REQUIRE: return "require";
    // AST_REQUIRE_ONCE has no case of its own and lands here.
    default: return "require_once";
    }
}

static const char *magic_name(int which)
{
    // The ast_magic values start at 1, so slot 0 is free to hold the text for a value out of
    // range.
    static const char *const names[] = {"?magic", "__LINE__", "__FILE__", "__DIR__", "__CLASS__",
                                        "__TRAIT__", "__METHOD__", "__FUNCTION__", "__NAMESPACE__"};
    return which >= 0 && which <= AST_MAGIC_NAMESPACE ? names[which] : names[0];
}

// Goes by the length and not by a terminator, so a NUL byte inside the string is printed as \x00
// and does not end it.
static void dump_quoted(FILE *out, compile_str s)
{
    fputc('"', out);
    for (uint32_t i = 0; i < s.len; i++) {
        // Plain char may be signed; without the cast a byte such as 0xe9 could be negative, and
        // the range test and the hex output below would go wrong.
        unsigned char c = (unsigned char) s.val[i];
        switch (c) {
        case '"': fputs("\\\"", out); break;
        case '\\': fputs("\\\\", out); break;
        case '\n': fputs("\\n", out); break;
        case '\t': fputs("\\t", out); break;
        case '\r': fputs("\\r", out); break;
        default:
            // Control characters, DEL and bytes above ASCII become two hex digits, which keeps the
            // quoted text printable whatever the script's encoding.
            if (c < 0x20 || c >= 0x7f)
                fprintf(out, "\\x%02x", c);
            else
                fputc(c, out);
        }
    }
    fputc('"', out);
}

/* The shortest form that reads back as the same double, marked as a float. */
static void dump_double(FILE *out, double d)
{
    char buf[40];
    // 17 significant digits are enough to restore a double exactly, but fewer often do: 0.1 stops
    // at 15 as "0.1", while the sum 0.1 + 0.2 needs all 17 and gives 0.30000000000000004. A NaN
    // equals nothing, so it runs through all three rounds and keeps the last text.
    for (int precision = 15; precision <= 17; precision++) {
        snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (strtod(buf, NULL) == d)
            break;
    }
    fputs(buf, out);
    // A whole number such as 1 prints as "1" and would look like an AST_LONG, so it gets ".0". An
    // exponent already marks a float, and the "n" in the set catches "inf" and "nan".
    if (!strpbrk(buf, ".eEn"))
        fputs(".0", out);
}

// The words come out in this fixed order, whatever order the script used, since the flags keep no
// order.
static void dump_modifiers(FILE *out, int flags)
{
    if (flags & AST_MOD_PUBLIC)
        fputs(" public", out);
    if (flags & AST_MOD_PROTECTED)
        fputs(" protected", out);
    if (flags & AST_MOD_PRIVATE)
        fputs(" private", out);
    if (flags & AST_MOD_STATIC)
        fputs(" static", out);
    if (flags & AST_MOD_ABSTRACT)
        fputs(" abstract", out);
    if (flags & AST_MOD_FINAL)
        fputs(" final", out);
}

static void dump_doc(FILE *out, compile_str doc)
{
    // Absence is told by the null pointer and not by the length; ast_new_decl leaves it null when
    // no comment is set.
    if (!doc.val)
        return;
    fputs(" (doc ", out);
    dump_quoted(out, doc);
    fputc(')', out);
}

// Declared ahead because the printers below and dump_node call each other.
static void dump_node(FILE *out, const ast *node);

// Prints every slot, including null ones, which dump_node writes as "_", so a child's position
// tells its role: $a[] gives (dim $a _).
static void dump_children(FILE *out, const ast *node)
{
    for (int i = 0; i < ast_arity(node->kind); i++) {
        fputc(' ', out);
        dump_node(out, node->child[i]);
    }
}

// Items may be null too: list(, $b) has a null first item and gives (list _ $b).
static void dump_list_items(FILE *out, const ast_list *list)
{
    for (uint32_t i = 0; i < list->count; i++) {
        fputc(' ', out);
        dump_node(out, list->child[i]);
    }
}

static void dump_decl(FILE *out, const ast_decl *decl)
{
    switch (decl->kind) {
    case AST_CLASS:
        fputs(decl->flags & AST_CLASS_INTERFACE ? "(interface" : "(class", out);
        if (decl->flags & AST_CLASS_ABSTRACT)
            fputs(" abstract", out);
        if (decl->flags & AST_CLASS_FINAL)
            fputs(" final", out);
        // Names are slices without a terminating NUL, so the length is passed as the precision,
        // which printf requires to be an int.
        fprintf(out, " %.*s", (int) decl->name.len, decl->name.val);
        // The extends and implements parts are labelled, so they can be left out when null without
        // confusing one with the other.
        if (decl->child[0]) {
            fputs(" (extends ", out);
            dump_node(out, decl->child[0]);
            fputc(')', out);
        }
        if (decl->child[1]) {
            fputs(" (implements ", out);
            dump_node(out, decl->child[1]);
            fputc(')', out);
        }
        fputc(' ', out);
        dump_node(out, decl->child[2]);
        break;
    case AST_CLOSURE:
        fputs("(closure", out);
        if (decl->flags & AST_MOD_STATIC)
            fputs(" static", out);
        if (decl->flags & AST_BY_REF)
            fputs(" &", out);
        fputc(' ', out);
        dump_node(out, decl->child[0]);
        // The variable list appears only when the closure has one; it prints as (uses ...), which
        // sets it apart from the parameters and the body.
        if (decl->child[1]) {
            fputc(' ', out);
            dump_node(out, decl->child[1]);
        }
        fputc(' ', out);
        dump_node(out, decl->child[2]);
        break;
    // Functions and methods share this form. Child 1 belongs to closures and is not printed here.
    default:
        fputs(decl->kind == AST_METHOD ? "(method" : "(function", out);
        if (decl->kind == AST_METHOD)
            dump_modifiers(out, decl->flags);
        fprintf(out, " %s%.*s ", decl->flags & AST_BY_REF ? "&" : "", (int) decl->name.len,
                decl->name.val);
        dump_node(out, decl->child[0]);
        fputc(' ', out);
        // A method without a body has a null here and shows "_", while an empty body shows
        // (stmts).
        dump_node(out, decl->child[2]);
        break;
    }
    dump_doc(out, decl->doc_comment);
    fputc(')', out);
}

static void dump_leaf(FILE *out, const ast_leaf *leaf)
{
    switch (leaf->kind) {
    case AST_LONG:
        fprintf(out, "%ld", leaf->u.lval);
        break;
    case AST_DOUBLE:
        dump_double(out, leaf->u.dval);
        break;
    case AST_STRING:
        dump_quoted(out, leaf->u.str);
        break;
    case AST_NAME:
        fprintf(out, "%s%.*s", leaf->flags & AST_NAME_FQ ? "\\" : "", (int) leaf->u.str.len,
                leaf->u.str.val);
        break;
    // The one leaf kind left is AST_HALT_COMPILER, whose lval is an offset into the source.
    default:
        fprintf(out, "(halt_compiler %ld)", leaf->u.lval);
        break;
    }
}

/* A node without its AST_PARENS mark. */
static void dump_shape(FILE *out, const ast *node)
{
    switch (ast_group(node->kind)) {
    case AST_GROUP_LEAF:
        dump_leaf(out, ast_as_leaf(node));
        return;
    case AST_GROUP_DECL:
        dump_decl(out, ast_as_decl(node));
        return;
    case AST_GROUP_LIST: {
        const ast_list *list = ast_as_list(node);
        // The branches are taken apart here instead of being printed as nodes: "if ($a) echo 1;
        // else echo 2;" gives (if ($a (echo 1)) (else (echo 2))). A null condition marks the else
        // branch.
        if (node->kind == AST_IF) {
            fputs("(if", out);
            for (uint32_t i = 0; i < list->count; i++) {
                const ast *elem = list->child[i];
                fputs(elem->child[0] ? " (" : " (else", out);
                if (elem->child[0])
                    dump_node(out, elem->child[0]);
                fputc(' ', out);
                dump_node(out, elem->child[1]);
                fputc(')', out);
            }
            fputc(')', out);
            return;
        }
        fprintf(out, "(%s", kind_name(node->kind));
        dump_list_items(out, list);
        fputc(')', out);
        return;
    }
    // The fixed shapes have group 3 plus their number of children, so they span several groups and
    // are told apart by kind below.
    default:
        break;
    }
    switch (node->kind) {
    case AST_MAGIC_CONST:
        fputs(magic_name(node->flags), out);
        return;
    case AST_TYPE:
        fputs(node->flags == AST_TYPE_ARRAY ? "array" : "callable", out);
        return;
    case AST_VAR:
        // A plain name prints as $a. A computed one leaves the switch for the general form at the
        // end, so $$a gives (var $a).
        if (node->child[0]->kind == AST_STRING) {
            const ast_leaf *name = ast_as_leaf(node->child[0]);
            fprintf(out, "$%.*s", (int) name->u.str.len, name->u.str.val);
            return;
        }
        break;
    case AST_CLOSURE_VAR: {
        const ast_leaf *name = ast_as_leaf(node->child[0]);
        fprintf(out, "%s$%.*s", node->flags & AST_BY_REF ? "&" : "", (int) name->u.str.len,
                name->u.str.val);
        return;
    }
    case AST_BINARY_OP:
    case AST_UNARY_OP:
        // The operator sits in flags, so "1 + 2" gives (+ 1 2) and a unary node has the same form
        // with one operand.
        fprintf(out, "(%s", op_name(node->flags));
        dump_children(out, node);
        fputc(')', out);
        return;
    case AST_ASSIGN_OP:
        fprintf(out, "(%s=", op_name(node->flags));
        dump_children(out, node);
        fputc(')', out);
        return;
    case AST_CAST:
        fprintf(out, "(cast %s", cast_name(node->flags));
        dump_children(out, node);
        fputc(')', out);
        return;
    case AST_INCLUDE_OR_EVAL:
        fprintf(out, "(%s", include_name(node->flags));
        dump_children(out, node);
        fputc(')', out);
        return;
    case AST_ARRAY_ELEM:
        // An element without a key prints as its bare value: array('a' => 1, 2) gives (array (=>
        // "a" 1) 2).
        if (!node->child[0]) {
            dump_node(out, node->child[1]);
            return;
        }
        fputs("(=>", out);
        dump_children(out, node);
        fputc(')', out);
        return;
    case AST_SWITCH_CASE:
        // "(case " brings its own space for the condition; the space written below separates the
        // statements in both forms.
        fputs(node->child[0] ? "(case " : "(default", out);
        if (node->child[0])
            dump_node(out, node->child[0]);
        fputc(' ', out);
        dump_node(out, node->child[1]);
        fputc(')', out);
        return;
    case AST_PARAM: {
        fputs("(param", out);
        if (node->child[0]) {
            fputc(' ', out);
            dump_node(out, node->child[0]);
        }
        // The name is child 1, since the optional type comes first. A by-reference array parameter
        // $x gives (param array &$x).
        const ast_leaf *name = ast_as_leaf(node->child[1]);
        fprintf(out, " %s$%.*s", node->flags & AST_BY_REF ? "&" : "", (int) name->u.str.len,
                name->u.str.val);
        if (node->child[2]) {
            fputc(' ', out);
            dump_node(out, node->child[2]);
        }
        fputc(')', out);
        return;
    }
    case AST_PROP_DECL: {
        fputs("(prop", out);
        dump_modifiers(out, node->flags);
        const ast_leaf *name = ast_as_leaf(node->child[0]);
        fprintf(out, " $%.*s", (int) name->u.str.len, name->u.str.val);
        if (node->child[1]) {
            fputc(' ', out);
            dump_node(out, node->child[1]);
        }
        // The doc comment is an AST_STRING child here, not a field as in ast_decl, so its slice is
        // taken out before dump_doc prints it.
        if (node->child[2])
            dump_doc(out, ast_as_leaf(node->child[2])->u.str);
        fputc(')', out);
        return;
    }
    default:
        break;
    }
    // General form for the kinds without a case above. Line numbers and the AST_ENCAPS_VAR flag
    // are not printed, so trees that differ only in those give the same text.
    fprintf(out, "(%s", kind_name(node->kind));
    dump_children(out, node);
    fputc(')', out);
}

static void dump_node(FILE *out, const ast *node)
{
    if (!node) {
        fputc('_', out);
        return;
    }
    // Leaves, lists and declarations have a negative arity, so the bit is looked at only on fixed
    // nodes with children.
    if (ast_arity(node->kind) > 0 && (node->flags & AST_PARENS)) {
        fputs("(paren ", out);
        // Must be dump_shape: dump_node would see the same flag again and never finish.
        dump_shape(out, node);
        fputc(')', out);
        return;
    }
    dump_shape(out, node);
}

// Accepts a null tree, which prints as "_".
void ast_dump(FILE *out, const ast *node)
{
    dump_node(out, node);
}
