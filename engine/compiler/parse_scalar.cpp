/*
** parse_scalar.cpp: literals, constant expressions and array literals.
**
** Default values, constant and property initialisers, static variables and
** declare directives take a constant expression: a literal, a constant or
** class constant, a sign before one, or an array of those. Nothing else,
** not even 1 + 1, is accepted there.
*/
#include "parser_internal.h"

static int magic_of(int token)
{
    switch (token) {
    case T_LINE: return AST_MAGIC_LINE;
    case T_FILE: return AST_MAGIC_FILE;
    case T_DIR: return AST_MAGIC_DIR;
    case T_CLASS_C: return AST_MAGIC_CLASS;
    case T_TRAIT_C: return AST_MAGIC_TRAIT;
    case T_METHOD_C: return AST_MAGIC_METHOD;
    case T_FUNC_C: return AST_MAGIC_FUNCTION;
    case T_NS_C: return AST_MAGIC_NAMESPACE;
    default: return 0;
    }
}

// Returns NULL with the token still current when it is no literal, so parse_operand and
// parse_constant_operand can try their other cases. The node is built before parser_advance
// because it takes its value from p->tok.
ast *parse_literal(parser *p)
{
    ast *node;
    switch (p->tok.kind) {
    case T_LNUMBER:
        node = ast_new_long(p->arena, p->tok.line, p->tok.value.lval);
        break;
    case T_DNUMBER:
        node = ast_new_double(p->arena, p->tok.line, p->tok.value.dval);
        break;
    case T_CONSTANT_ENCAPSED_STRING:
        node = parser_token_string(p, AST_STRING);
        break;
    default:
        if (int magic = magic_of(p->tok.kind)) {
            node = parser_flagged(p, AST_MAGIC_CONST, magic, p->tok.line);
            break;
        }
        return NULL;
    }
    parser_advance(p);
    return node;
}

static ast *parse_constant_operand(parser *p)
{
    if (ast *literal = parse_literal(p))
        return literal;
    uint32_t line = p->tok.line;
    switch (p->tok.kind) {
    case T_START_HEREDOC:
        return parse_constant_heredoc(p);
    case '+':
    case '-': {
        int kind = p->tok.kind == '+' ? AST_UNARY_PLUS : AST_UNARY_MINUS;
        parser_advance(p);
        // The operand comes back through parse_static_scalar, so signs can be repeated: "- -1"
        // gives two nested AST_UNARY_MINUS nodes. The value is not folded here.
        return parser_node(p, kind, line, parse_static_scalar(p));
    }
    case T_ARRAY:
        parser_advance(p);
        if (p->tok.kind != '(')
            parser_syntax_error(p, "'('");
        return parse_array_literal(p, true);
    case '[':
        return parse_array_literal(p, true);
    case T_STATIC:
    case T_STRING:
    case T_NS_SEPARATOR:
    case T_NAMESPACE: {
        ast *name;
        if (p->tok.kind == T_STATIC) {
            name = parse_static_name(p);
            // A plain name may be a constant by itself, but 'static' is accepted only before '::'.
            if (p->tok.kind != T_PAAMAYIM_NEKUDOTAYIM)
                parser_syntax_error(p, "T_PAAMAYIM_NEKUDOTAYIM");
        } else {
            name = parse_name(p);
        }
        if (!parser_accept(p, T_PAAMAYIM_NEKUDOTAYIM))
            return parser_node(p, AST_CONST, line, name);
        if (p->tok.kind != T_STRING)
            parser_syntax_error(p, "T_STRING");
        ast *constant = parser_token_string(p, AST_STRING);
        parser_advance(p);
        return parser_node(p, AST_CLASS_CONST, line, name, constant);
    }
    default:
        parser_syntax_error(p, NULL);
    }
}

// Array items and signed operands recurse through here, so enter and leave pair up at each level
// of nesting.
ast *parse_static_scalar(parser *p)
{
    parser_enter(p);
    ast *value = parse_constant_operand(p);
    parser_leave(p);
    return value;
}

/* &$v as a value, in array literals of code only. */
static ast *parse_array_value(parser *p, bool constant)
{
    // In constant arrays '&' is not looked for, so parse_constant_operand rejects it as a syntax
    // error.
    if (constant)
        return parse_static_scalar(p);
    if (p->tok.kind != '&')
        return parse_expr(p);
    uint32_t line = p->tok.line;
    parser_advance(p);
    return parser_node(p, AST_REF, line, parse_variable(p));
}

// The current token must be the opening '[' or '(', which selects the closing one and is skipped
// unchecked. constant is passed on to keys and values alike, so nested arrays keep the same
// restriction.
ast *parse_array_literal(parser *p, bool constant)
{
    uint32_t line = p->tok.line;
    int close = p->tok.kind == '[' ? ']' : ')';
    parser_advance(p);
    uint32_t mark = parser_mark(p);
    // Testing for the closing token on each round admits both an empty array and a trailing comma:
    // in [1, 2,] the loop ends after the last ','.
    while (p->tok.kind != close) {
        uint32_t item_line = p->tok.line;
        ast *key = NULL;
        ast *value = parse_array_value(p, constant);
        // The first value becomes the key once '=>' follows. A reference cannot be a key, so a
        // '=>' after one is left for parser_expect to reject.
        if (value->kind != AST_REF && parser_accept(p, T_DOUBLE_ARROW)) {
            key = value;
            value = parse_array_value(p, constant);
        }
        parser_push(p, parser_node(p, AST_ARRAY_ELEM, item_line, key, value));
        if (!parser_accept(p, ','))
            break;
    }
    parser_expect(p, close, close == ']' ? "']'" : "')'");
    return parser_list(p, AST_ARRAY, line, mark);
}
