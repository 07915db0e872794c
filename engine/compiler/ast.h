/*
** ast.h: the syntax tree of a PHP 5.4 script.
**
** Every node starts with the same header: kind, flags and the line of its
** first token. Four shapes share that header, told apart by the kind:
**
**   ast_leaf  a number or a string: AST_LONG, AST_DOUBLE, AST_STRING,
**             AST_NAME, AST_HALT_COMPILER;
**   ast_list  a run of nodes of any length (statements, arguments, ...);
**   ast_decl  a function, closure, method or class, with its name, doc
**             comment and last line;
**   ast       every other node, with the fixed number of children that
**             ast_arity() gives for its kind; absent children are null.
**
** All nodes and strings live in the arena of the parse. Strings are
** (pointer, length) slices, either into the source or decoded into the
** arena, and are not NUL-terminated. AST_STRING is a literal string or an
** identifier used as it stands (variable, property, method and label
** names); AST_NAME is a function, class or constant name as written, which
** the code generator resolves (AST_NAME_FQ when written with a leading
** backslash).
**
** Shapes of the nodes; "name" is an AST_STRING, or any expression when the
** name is computed at run time:
**
**   AST_VAR (name)                 $a is (var "a"); $$a is (var (var "a"))
**   AST_DIM (base, index|null)     $a[1], $a{1}; $a[] has no index
**   AST_PROP (object, name)
**   AST_STATIC_PROP (class, name)  class is an AST_NAME or an expression
**   AST_CALL (callee, ARG_LIST)    callee is an AST_NAME or an expression
**   AST_METHOD_CALL (object, name, ARG_LIST)
**   AST_STATIC_CALL (class, name, ARG_LIST)
**   AST_CONST (AST_NAME)           AST_CLASS_CONST (class, AST_STRING)
**   AST_ASSIGN, AST_ASSIGN_REF, AST_ASSIGN_OP (target, value); the target
**             of AST_ASSIGN may be an AST_LIST (items may be null)
**   AST_BINARY_OP (left, right)    flags: ast_op
**   AST_AND, AST_OR (left, right)  short-circuit: &&, and / ||, or
**   AST_UNARY_OP (operand)         flags: AST_OP_BOOL_NOT, AST_OP_BW_NOT
**   AST_CAST (operand)             flags: ast_cast
**   AST_INCLUDE_OR_EVAL (operand)  flags: ast_include
**   AST_CONDITIONAL (cond, then|null, else)   then is null for ?:
**   AST_ARRAY (ARRAY_ELEM...)      AST_ARRAY_ELEM (key|null, value)
**   AST_REF (variable)             &$v as array value, argument, foreach
**                                  value or key
**   AST_ENCAPS_LIST (parts)        AST_STRING pieces and variables; the
**                                  text after a variable may be empty
**   AST_NEW (class, ARG_LIST|null) null when written without parentheses
**   AST_INSTANCEOF (expr, class)   AST_ISSET (variable); isset(a, b) is
**                                  (and (isset a) (isset b))
**   AST_MAGIC_CONST                flags: ast_magic
**   AST_IF (IF_ELEM...)            AST_IF_ELEM (cond|null, statement)
**   AST_SWITCH (expr, SWITCH_LIST) AST_SWITCH_CASE (cond|null, STMT_LIST)
**   AST_FOR (EXPR_LIST|null x3, statement)
**   AST_FOREACH (expr, key|null, value, statement)
**   AST_TRY (STMT_LIST, CATCH_LIST)  AST_CATCH (AST_NAME, AST_STRING, STMT_LIST)
**   AST_DECLARE (CONST_LIST, statement|null)  null for "declare(...);"
**   AST_CONST_ELEM (AST_STRING, value): a top-level const, a class
**             constant, or a declare directive
**   AST_STATIC_VAR (AST_STRING, value|null)  AST_GLOBAL (AST_VAR)
**   AST_PARAM (type|null, AST_STRING, default|null); type is an AST_NAME
**             or AST_TYPE (flags AST_TYPE_ARRAY / AST_TYPE_CALLABLE)
**   AST_PROP_DECL (AST_STRING, default|null, doc AST_STRING|null)
**   AST_CLOSURE_VAR (AST_STRING)   flags AST_BY_REF
**   AST_WHILE (cond, statement)    AST_DO_WHILE (statement, cond)
**   AST_ECHO (expr)                also inline HTML and "<?=", with the text
**   AST_RETURN, AST_BREAK, AST_CONTINUE, AST_EXIT (expr|null)
**   AST_LABEL, AST_GOTO (AST_STRING)
**   AST_SHELL_EXEC (AST_STRING or ENCAPS_LIST)   `...`
**   AST_HALT_COMPILER              lval: offset of the bytes after it
**
** Statements that list several items (echo a, b; global $a, $b; static,
** unset, const) become one node per item, grouped in an AST_STMT_LIST.
** An expression statement is the expression itself in its list; an empty
** statement is left out of its list (and an empty STMT_LIST where a single
** statement is required).
**
** Chains are left-deep: "a . b . c" is (. (. a b) c) and $a[1][2] is
** (dim (dim $a 1) 2), so a long chain in the source is a deep tree.
**
** Default values and constant initialisers are built from AST_LONG,
** AST_DOUBLE, AST_STRING, AST_MAGIC_CONST, AST_CONST, AST_CLASS_CONST,
** AST_UNARY_PLUS, AST_UNARY_MINUS and AST_ARRAY only.
*/
#ifndef AST_H
#define AST_H

#include <stdint.h>

#include "compile_arena.h"

/* Kinds are grouped by shape: the group is kind >> 6. */
enum {
    AST_GROUP_LEAF = 0,
    AST_GROUP_LIST = 1,
    AST_GROUP_DECL = 2,
    AST_GROUP_FIXED = 3          /* + number of children */
};

#define AST_KIND(group, n) (((group) << 6) | (n))

enum ast_kind {
    AST_LONG = AST_KIND(AST_GROUP_LEAF, 0),
    AST_DOUBLE,
    AST_STRING,
    AST_NAME,
    AST_HALT_COMPILER,           /* lval: offset of the data after it */

    AST_STMT_LIST = AST_KIND(AST_GROUP_LIST, 0),
    AST_ARG_LIST,
    AST_EXPR_LIST,
    AST_ARRAY,
    AST_LIST,
    AST_ENCAPS_LIST,
    AST_IF,
    AST_SWITCH_LIST,
    AST_CATCH_LIST,
    AST_PARAM_LIST,
    AST_CLOSURE_USES,
    AST_NAME_LIST,
    AST_CLASS_BODY,
    AST_CONST_LIST,

    AST_FUNC_DECL = AST_KIND(AST_GROUP_DECL, 0),
    AST_CLOSURE,
    AST_METHOD,
    AST_CLASS,

    AST_MAGIC_CONST = AST_KIND(AST_GROUP_FIXED + 0, 0),
    AST_TYPE,

    AST_VAR = AST_KIND(AST_GROUP_FIXED + 1, 0),
    AST_CONST,
    AST_UNARY_OP,
    AST_UNARY_PLUS,
    AST_UNARY_MINUS,
    AST_CAST,
    AST_EMPTY,
    AST_ISSET,
    AST_SILENCE,
    AST_SHELL_EXEC,
    AST_CLONE,
    AST_EXIT,
    AST_PRINT,
    AST_INCLUDE_OR_EVAL,
    AST_PRE_INC,
    AST_PRE_DEC,
    AST_POST_INC,
    AST_POST_DEC,
    AST_REF,
    AST_ECHO,
    AST_RETURN,
    AST_LABEL,
    AST_GOTO,
    AST_BREAK,
    AST_CONTINUE,
    AST_GLOBAL,
    AST_UNSET,
    AST_THROW,
    AST_CLOSURE_VAR,

    AST_DIM = AST_KIND(AST_GROUP_FIXED + 2, 0),
    AST_PROP,
    AST_STATIC_PROP,
    AST_CALL,
    AST_CLASS_CONST,
    AST_ASSIGN,
    AST_ASSIGN_REF,
    AST_ASSIGN_OP,
    AST_BINARY_OP,
    AST_AND,
    AST_OR,
    AST_ARRAY_ELEM,
    AST_NEW,
    AST_INSTANCEOF,
    AST_STATIC_VAR,
    AST_WHILE,
    AST_DO_WHILE,
    AST_IF_ELEM,
    AST_SWITCH,
    AST_SWITCH_CASE,
    AST_DECLARE,
    AST_CONST_ELEM,
    AST_TRY,

    AST_METHOD_CALL = AST_KIND(AST_GROUP_FIXED + 3, 0),
    AST_STATIC_CALL,
    AST_CONDITIONAL,
    AST_CATCH,
    AST_PARAM,
    AST_PROP_DECL,

    AST_FOR = AST_KIND(AST_GROUP_FIXED + 4, 0),
    AST_FOREACH
};

/* Operators of AST_BINARY_OP, AST_ASSIGN_OP and AST_UNARY_OP, numbered as
   the engine's opcodes, except the two comparisons that the code generator
   turns into IS_SMALLER(_OR_EQUAL) with swapped operands. */
enum ast_op {
    AST_OP_ADD = 1,
    AST_OP_SUB = 2,
    AST_OP_MUL = 3,
    AST_OP_DIV = 4,
    AST_OP_MOD = 5,
    AST_OP_SL = 6,
    AST_OP_SR = 7,
    AST_OP_CONCAT = 8,
    AST_OP_BW_OR = 9,
    AST_OP_BW_AND = 10,
    AST_OP_BW_XOR = 11,
    AST_OP_BW_NOT = 12,
    AST_OP_BOOL_NOT = 13,
    AST_OP_BOOL_XOR = 14,
    AST_OP_IS_IDENTICAL = 15,
    AST_OP_IS_NOT_IDENTICAL = 16,
    AST_OP_IS_EQUAL = 17,
    AST_OP_IS_NOT_EQUAL = 18,
    AST_OP_IS_SMALLER = 19,
    AST_OP_IS_SMALLER_OR_EQUAL = 20,
    AST_OP_IS_GREATER = 256,
    AST_OP_IS_GREATER_OR_EQUAL = 257
};

/* Flags of AST_CAST: the engine's type codes. */
enum ast_cast {
    AST_CAST_NULL = 0,           /* (unset) */
    AST_CAST_LONG = 1,
    AST_CAST_DOUBLE = 2,
    AST_CAST_BOOL = 3,
    AST_CAST_ARRAY = 4,
    AST_CAST_OBJECT = 5,
    AST_CAST_STRING = 6
};

/* Flags of AST_INCLUDE_OR_EVAL: the engine's include kinds. */
enum ast_include {
    AST_EVAL = 1,
    AST_INCLUDE = 2,
    AST_INCLUDE_ONCE = 4,
    AST_REQUIRE = 8,
    AST_REQUIRE_ONCE = 16
};

enum ast_magic {
    AST_MAGIC_LINE = 1,          /* the node's line */
    AST_MAGIC_FILE,
    AST_MAGIC_DIR,
    AST_MAGIC_CLASS,
    AST_MAGIC_TRAIT,
    AST_MAGIC_METHOD,
    AST_MAGIC_FUNCTION,
    AST_MAGIC_NAMESPACE
};

/* Other flags. The member modifiers and class flags have the values of the
   engine's ZEND_ACC_* bits. */
enum {
    AST_NAME_FQ = 1,             /* AST_NAME written as \name or namespace\name */

    AST_TYPE_ARRAY = 1,
    AST_TYPE_CALLABLE = 2,

    AST_MOD_STATIC = 0x01,       /* methods, properties; static closures */
    AST_MOD_ABSTRACT = 0x02,
    AST_MOD_FINAL = 0x04,
    AST_MOD_PUBLIC = 0x100,
    AST_MOD_PROTECTED = 0x200,
    AST_MOD_PRIVATE = 0x400,
    AST_MOD_VISIBILITY = AST_MOD_PUBLIC | AST_MOD_PROTECTED | AST_MOD_PRIVATE,

    AST_CLASS_ABSTRACT = 0x20,
    AST_CLASS_FINAL = 0x40,
    AST_CLASS_INTERFACE = 0x80,

    /* A parameter or closure variable taken by reference, a function or
       method returning a reference. */
    AST_BY_REF = 0x1000,

    /* On a variable, property, element or call written in parentheses, or
       hanging off "(new Foo)": an expression there, no longer a variable
       (it cannot be assigned and is passed by value). */
    AST_PARENS = 0x8000,

    /* An AST_DIM written in a string without braces: $a[key], ${a[expr]}.
       Its offset is compiled before the variable. */
    AST_ENCAPS_VAR = 0x4000
};

struct ast {
    uint16_t kind;
    uint16_t flags;
    uint32_t line;
    ast *child[];                /* ast_arity(kind) entries */
};

struct ast_leaf {
    uint16_t kind;
    uint16_t flags;
    uint32_t line;
    union {
        long lval;               /* AST_LONG, AST_HALT_COMPILER */
        double dval;             /* AST_DOUBLE */
        compile_str str;         /* AST_STRING, AST_NAME */
    } u;
};

struct ast_list {
    uint16_t kind;
    uint16_t flags;
    uint32_t line;
    uint32_t count;
    ast *child[];
};

struct ast_decl {
    uint16_t kind;
    uint16_t flags;              /* modifiers, class flags, AST_BY_REF */
    uint32_t line;
    uint32_t end_line;           /* line of the closing '}' (or ';') */
    compile_str name;            /* empty for closures */
    compile_str doc_comment;     /* the preceding doc comment, or empty */
    /* functions: PARAM_LIST, CLOSURE_USES|null, STMT_LIST|null (no body);
       classes:   extends (AST_NAME, or NAME_LIST for an interface)|null,
                  implements NAME_LIST|null, CLASS_BODY */
    ast *child[3];
};

static inline int ast_group(int kind)
{
    return kind >> 6;
}

static inline int ast_arity(int kind)
{
    return ast_group(kind) - AST_GROUP_FIXED;
}

static inline ast_leaf *ast_as_leaf(const ast *node)
{
    return (ast_leaf *) node;
}

static inline ast_list *ast_as_list(const ast *node)
{
    return (ast_list *) node;
}

static inline ast_decl *ast_as_decl(const ast *node)
{
    return (ast_decl *) node;
}

/* Whether the node is what the grammar calls a variable: a variable,
   element, property, static property or call. Such a node marked
   AST_PARENS is an expression. */
bool ast_is_variable(const ast *node);

/* Constructors; children may be null where the shape allows it. */
ast *ast_new(compile_arena *arena, int kind, uint32_t line, ast *c0 = 0, ast *c1 = 0, ast *c2 = 0,
             ast *c3 = 0);
ast *ast_new_long(compile_arena *arena, uint32_t line, long value);
ast *ast_new_double(compile_arena *arena, uint32_t line, double value);
ast *ast_new_str(compile_arena *arena, int kind, uint32_t line, const char *val, uint32_t len);
ast *ast_new_list(compile_arena *arena, int kind, uint32_t line, ast *const *items, uint32_t count);
ast_decl *ast_new_decl(compile_arena *arena, int kind, uint32_t line);

#endif
