/*
** parser_internal.h: the parser's state and the helpers its parts share.
**
** The parser is recursive descent over statements and declarations with
** precedence climbing for expressions. It reads one token ahead, and a
** second one in the three places where the grammar needs it (a label, a
** static variable statement, a static closure). A syntax error leaves the
** parse at once by longjmp back to parse_source: nothing on the way owns
** memory, the tree lives in the arena.
**
** Lists are collected on a scratch stack of nodes that every list shares
** (a list only grows while the lists it contains are complete), then copied
** into the arena at their final size.
*/
#ifndef PARSER_INTERNAL_H
#define PARSER_INTERNAL_H

#include <setjmp.h>

#include "ast.h"
#include "lexer.h"
#include "parser.h"

struct parser {
    lexer lx;
    lex_token tok;               /* the current token */
    lex_token ahead;             /* the token after it, when has_ahead */
    bool has_ahead;
    compile_str doc;             /* the last doc comment not yet taken */
    compile_arena *arena;
    ast **stack;                 /* scratch stack of list items */
    uint32_t top;
    uint32_t stack_size;
    bool halted;                 /* __halt_compiler(); was read */
    uint32_t depth;              /* nesting of expressions and statements */
    parse_result *result;
    jmp_buf fail;
};

/* Tokens */
void parser_advance(parser *p);
const lex_token *parser_peek(parser *p);
bool parser_accept(parser *p, int kind);
/* Consumes a token of the kind, or fails with "expecting" in the message
   (null for none). */
void parser_expect(parser *p, int kind, const char *expecting);
/* The doc comment for a declaration whose name is the current token. */
compile_str parser_take_doc(parser *p);

/* Errors: both leave the parse. */
[[noreturn]] void parser_syntax_error(parser *p, const char *expecting);
[[noreturn]] void parser_compile_error(parser *p, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

/* Nesting: the parse recurses once per level of brackets, blocks and
   declarations; past the limit it stops, as a parser with a bounded stack
   does, instead of running out of C stack. */
enum { PARSER_MAX_DEPTH = 2000 };
[[noreturn]] void parser_too_deep(parser *p);
static inline void parser_enter(parser *p)
{
    if (++p->depth > PARSER_MAX_DEPTH)
        parser_too_deep(p);
}
static inline void parser_leave(parser *p)
{
    p->depth--;
}

/* Lists */
static inline uint32_t parser_mark(const parser *p)
{
    return p->top;
}
void parser_push(parser *p, ast *node);
/* The items pushed since mark, as a list node; pops them. */
ast *parser_list(parser *p, int kind, uint32_t line, uint32_t mark);

/* Nodes */
static inline ast *parser_node(parser *p, int kind, uint32_t line, ast *c0 = 0, ast *c1 = 0,
                               ast *c2 = 0, ast *c3 = 0)
{
    return ast_new(p->arena, kind, line, c0, c1, c2, c3);
}
static inline ast *parser_flagged(parser *p, int kind, int flags, uint32_t line, ast *c0 = 0,
                                  ast *c1 = 0, ast *c2 = 0)
{
    ast *node = ast_new(p->arena, kind, line, c0, c1, c2);
    node->flags = (uint16_t) flags;
    return node;
}
/* A leaf holding the current token's string value. */
ast *parser_token_string(parser *p, int kind);

/* Expressions (parse_expr.cpp) */
enum precedence {
    PREC_LOGICAL_OR = 1,         /* also the whole expression */
    PREC_LOGICAL_XOR,
    PREC_LOGICAL_AND,
    PREC_PRINT,
    PREC_ASSIGN,
    PREC_TERNARY,
    PREC_BOOLEAN_OR,
    PREC_BOOLEAN_AND,
    PREC_BW_OR,
    PREC_BW_XOR,
    PREC_BW_AND,
    PREC_EQUALITY,
    PREC_COMPARISON,
    PREC_SHIFT,
    PREC_ADDITIVE,
    PREC_MULTIPLICATIVE,
    PREC_NOT,
    PREC_INSTANCEOF,
    PREC_UNARY
};
ast *parse_expr(parser *p);
ast *parse_expr_prec(parser *p, int min_prec);
/* Continues an expression whose first operand is already parsed. */
ast *parse_binary_rest(parser *p, ast *left, int min_prec);
/* '(' expr ')' */
ast *parse_paren_expr(parser *p);
ast *parse_new(parser *p);

/* Variables, names and calls (parse_variable.cpp) */
/* A variable, function call, constant or class constant; *is_variable
   tells the first two from the last two. */
ast *parse_variable_or_name(parser *p, bool *is_variable);
/* A variable (calls included); anything else is a syntax error. */
ast *parse_variable(parser *p);
/* The class after new and instanceof. */
ast *parse_class_reference(parser *p);
/* A class or function name as written: name, \name, namespace\name. */
ast *parse_name(parser *p);
/* The keyword static as a class name (static::, new static), as written. */
ast *parse_static_name(parser *p);
/* The calls and members hanging off (new Foo): [...] and ->... */
ast *parse_instance_chain(parser *p, ast *object);
ast *parse_call_args(parser *p);

/* Strings (parse_string.cpp); the current token opens the string. */
ast *parse_interpolated(parser *p);
ast *parse_constant_heredoc(parser *p);

/* Constant expressions and array literals (parse_scalar.cpp) */
/* A number, a constant string or a magic constant; null for other tokens. */
ast *parse_literal(parser *p);
ast *parse_static_scalar(parser *p);
/* The items of array(...) or [...]; the current token is the opener. */
ast *parse_array_literal(parser *p, bool constant);

/* Statements (parse_stmt.cpp) */
ast *parse_top_statements(parser *p);
ast *parse_inner_statements(parser *p, int end1, int end2 = -1, int end3 = -1);
ast *parse_statement(parser *p);

/* Declarations (parse_decl.cpp) */
ast *parse_function_declaration(parser *p, uint32_t line, int flags);
ast *parse_closure(parser *p, uint32_t line, int flags);
ast *parse_class_declaration(parser *p);
/* const A = 1, B = 2 up to ';', one CONST_ELEM each pushed on the stack. */
void parse_const_elements(parser *p);

#endif
