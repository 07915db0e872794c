/*
** parse_string.cpp: strings with embedded variables.
**
** "...", `...` and heredocs arrive from the lexer in pieces. Inside them a
** variable is one of: $a, $a[key] with a name, number or variable as key,
** $a->b (one level), ${name}, ${name[expr]}, ${expr} (the variable named
** by expr), and {$...} around any variable expression. A heredoc or
** backquoted string without variables becomes a plain string.
*/
#include "parser_internal.h"

// Turns the token pieces of a quoted, backquoted or heredoc string into one syntax tree node. The
// main loop pushes text pieces and variables onto the parser's shared scratch stack, leaving each
// kind of variable to its own routine. Each routine starts on the token that opens its piece and
// leaves the current token just past it, which the loop relies on. A string with a variable
// becomes a list node, one without becomes a plain string node, and backquotes wrap either in a
// shell call. Constant expressions have a separate, text-only entry point.
static ast *empty_string(parser *p, uint32_t line)
{
    return ast_new_str(p->arena, AST_STRING, line, "", 0);
}

/* $a, $a[key], $a->b */
static ast *parse_simple_interpolation(parser *p)
{
    uint32_t line = p->tok.line;
    // The name is read from the current token, so the node must be built before advancing.
    ast *var = parser_node(p, AST_VAR, line, parser_token_string(p, AST_STRING));
    parser_advance(p);
    if (parser_accept(p, '[')) {
        ast *key;
        switch (p->tok.kind) {
        case T_STRING:
            key = parser_token_string(p, AST_STRING);
            break;
        case T_NUM_STRING:
            // A key the lexer valued as a long becomes an integer node, so $a[3] gets the integer
            // 3; otherwise the key stays a string.
            key = p->tok.value_type == LEX_VALUE_LONG ? ast_new_long(p->arena, line, p->tok.value.lval)
                                                      : parser_token_string(p, AST_STRING);
            break;
        case T_VARIABLE:
            key = parser_node(p, AST_VAR, line, parser_token_string(p, AST_STRING));
            break;
        default:
            // Does not return, so key is set whenever the switch is left.
            parser_syntax_error(p, "T_STRING or T_VARIABLE or T_NUM_STRING");
        }
        parser_advance(p);
        parser_expect(p, ']', "']'");
        return parser_flagged(p, AST_DIM, AST_ENCAPS_VAR, line, var, key);
    }
    // Tested once, not in a loop: in $a->b->c only ->b is taken here.
    if (parser_accept(p, T_OBJECT_OPERATOR)) {
        if (p->tok.kind != T_STRING)
            parser_syntax_error(p, "T_STRING");
        ast *name = parser_token_string(p, AST_STRING);
        parser_advance(p);
        return parser_node(p, AST_PROP, line, var, name);
    }
    return var;
}

/* ${name}, ${name[expr]}, ${expr} */
static ast *parse_dollar_brace(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    if (p->tok.kind != T_STRING_VARNAME) {
        // The expression's value is the variable's name, so it becomes the child of AST_VAR where
        // a plain variable has a string.
        ast *name = parse_expr(p);
        parser_expect(p, '}', NULL);
        return parser_node(p, AST_VAR, line, name);
    }
    ast *var = parser_node(p, AST_VAR, line, parser_token_string(p, AST_STRING));
    parser_advance(p);
    if (parser_accept(p, '[')) {
        ast *index = parse_expr(p);
        parser_expect(p, ']', NULL);
        var = parser_flagged(p, AST_DIM, AST_ENCAPS_VAR, line, var, index);
    }
    parser_expect(p, '}', "'}'");
    return var;
}

/* What the grammar expects when a piece is wrong: after text, only a
   variable may follow before the first variable. */
static const char *expected_piece(int open, bool has_text, bool has_variable)
{
    // Once a variable has been read, the message names only the unexpected token.
    if (has_variable)
        return NULL;
    switch (open) {
    case '"':
        return has_text ? "T_VARIABLE or T_DOLLAR_OPEN_CURLY_BRACES or T_CURLY_OPEN"
                        : "T_VARIABLE or T_ENCAPSED_AND_WHITESPACE or T_DOLLAR_OPEN_CURLY_BRACES "
                          "or T_CURLY_OPEN";
    case '`':
        return has_text ? "T_VARIABLE or T_DOLLAR_OPEN_CURLY_BRACES or T_CURLY_OPEN or '`'" : NULL;
    default:
        return has_text ? "T_VARIABLE or T_END_HEREDOC or T_DOLLAR_OPEN_CURLY_BRACES or T_CURLY_OPEN"
                        : NULL;
    }
}

ast *parse_interpolated(parser *p)
{
    uint32_t line = p->tok.line;
    int open = p->tok.kind;
    int close = open == T_START_HEREDOC ? T_END_HEREDOC : open;
    parser_advance(p);
    // Strings can nest, as in a quoted string inside ${...}; each one works above its own mark and
    // restores the stack to it.
    uint32_t mark = parser_mark(p);
    bool has_text = false;
    bool has_variable = false;
    while (p->tok.kind != close) {
        switch (p->tok.kind) {
        case T_ENCAPSED_AND_WHITESPACE:
            parser_push(p, parser_token_string(p, AST_STRING));
            parser_advance(p);
            has_text = true;
            // Skips the assignment after the switch, which only the variable cases reach by break.
            continue;
        case T_VARIABLE:
            parser_push(p, parse_simple_interpolation(p));
            break;
        case T_DOLLAR_OPEN_CURLY_BRACES:
            parser_push(p, parse_dollar_brace(p));
            break;
        case T_CURLY_OPEN: {
            parser_advance(p);
            ast *var = parse_variable(p);
            parser_expect(p, '}', "'}'");
            parser_push(p, var);
            break;
        }
        default:
            parser_syntax_error(p, expected_piece(open, has_text, has_variable));
        }
        has_variable = true;
    }
    parser_advance(p);
    ast *value;
    if (has_variable) {
        // Also pops the pieces, so only the other branch resets top itself.
        value = parser_list(p, AST_ENCAPS_LIST, line, mark);
    } else {
        // With no text nothing was pushed, so the slot at mark is not this string's and a fresh
        // empty node is needed.
        value = has_text ? p->stack[mark] : empty_string(p, line);
        p->top = mark;
    }
    return open == '`' ? parser_node(p, AST_SHELL_EXEC, line, value) : value;
}

/* A heredoc in a constant expression: text only. */
ast *parse_constant_heredoc(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    ast *value;
    // At most one text piece is taken; a variable before or after it is a syntax error.
    if (p->tok.kind == T_ENCAPSED_AND_WHITESPACE) {
        value = parser_token_string(p, AST_STRING);
        parser_advance(p);
    } else if (p->tok.kind == T_END_HEREDOC) {
        // The end token is left in place for the shared check below to consume.
        value = empty_string(p, line);
    } else {
        parser_syntax_error(p, "T_ENCAPSED_AND_WHITESPACE or T_END_HEREDOC");
    }
    parser_expect(p, T_END_HEREDOC, "T_END_HEREDOC");
    return value;
}
