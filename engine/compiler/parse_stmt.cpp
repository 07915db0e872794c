/*
** parse_stmt.cpp: statements, in both the brace and the alternative
** (':' ... endif;) syntax.
**
** There are three levels, as in the engine's grammar: top statements may
** also be constants, __halt_compiler() and namespace blocks; inner
** statements (in blocks and bodies) may also declare functions and
** classes; a single statement, such as the body of an if without braces,
** may do neither.
*/
#include "parser_internal.h"

static void end_statement(parser *p)
{
    parser_expect(p, ';', NULL);
}

/* The items pushed since mark as one statement, or a list of them. */
static ast *statement_group(parser *p, uint32_t line, uint32_t mark)
{
    // mark is the stack's height before the first push. A single item is popped and returned bare,
    // so "echo $a;" is a lone AST_ECHO, while "echo $a, $b;" becomes a list of two.
    if (p->top - mark == 1)
        return p->stack[--p->top];
    return parser_list(p, AST_STMT_LIST, line, mark);
}

/* A statement where one is required: ';' is an empty list. */
static ast *parse_body(parser *p)
{
    uint32_t line = p->tok.line;
    ast *statement = parse_statement(p);
    // parse_statement returns NULL for a lone ';'. Loops and branches get an empty list instead,
    // so "while (f());" still has a body node.
    return statement ? statement : ast_new_list(p->arena, AST_STMT_LIST, line, NULL, 0);
}

/* The statements of an alternative-syntax body up to "end...;". */
static ast *parse_alternative_body(parser *p, int end)
{
    // The caller has already accepted the ':'. parse_inner_statements stops on end without
    // consuming it, hence the advance that follows.
    ast *body = parse_inner_statements(p, end);
    parser_advance(p);
    parser_expect(p, ';', "';'");
    return body;
}

/* The body of a branch: a statement, or in the alternative syntax the
   statements up to the next elseif, else or endif. */
static ast *parse_branch(parser *p, bool alternative, bool last)
{
    // last is set for an else branch, which only endif may close; a further else or elseif then
    // reaches the statement parser and is a syntax error.
    if (!alternative)
        return parse_body(p);
    return last ? parse_inner_statements(p, T_ENDIF)
                : parse_inner_statements(p, T_ELSEIF, T_ELSE, T_ENDIF);
}

// Builds one AST_IF list for the whole chain: an if with one elseif and an else gives three
// AST_IF_ELEM items, the last with a NULL condition. In the brace syntax "else if" is instead an
// else whose body is a nested AST_IF.
static ast *parse_if(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    ast *cond = parse_paren_expr(p);
    // The first ':' decides the syntax for the whole chain; each later elseif and else must then
    // have one too.
    bool alternative = parser_accept(p, ':');
    uint32_t mark = parser_mark(p);
    parser_push(p, parser_node(p, AST_IF_ELEM, line, cond, parse_branch(p, alternative, false)));
    // An inner if without braces takes an elseif or else before control returns to the outer one,
    // so a dangling else belongs to the nearest if.
    while (p->tok.kind == T_ELSEIF) {
        uint32_t elem_line = p->tok.line;
        parser_advance(p);
        cond = parse_paren_expr(p);
        if (alternative)
            parser_expect(p, ':', "':'");
        parser_push(p, parser_node(p, AST_IF_ELEM, elem_line, cond,
                                   parse_branch(p, alternative, false)));
    }
    if (p->tok.kind == T_ELSE) {
        uint32_t elem_line = p->tok.line;
        parser_advance(p);
        if (alternative)
            parser_expect(p, ':', "':'");
        parser_push(p, parser_node(p, AST_IF_ELEM, elem_line, NULL,
                                   parse_branch(p, alternative, true)));
    }
    // The branches stop at elseif, else or endif and the first two are consumed above, so the
    // current token here is T_ENDIF.
    if (alternative) {
        parser_advance(p);
        parser_expect(p, ';', "';'");
    }
    return parser_list(p, AST_IF, line, mark);
}

static ast *parse_while(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    ast *cond = parse_paren_expr(p);
    ast *body = parser_accept(p, ':') ? parse_alternative_body(p, T_ENDWHILE) : parse_body(p);
    return parser_node(p, AST_WHILE, line, cond, body);
}

// There is no alternative syntax here, and the children are the body first, then the condition,
// the reverse of AST_WHILE.
static ast *parse_do_while(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    ast *body = parse_body(p);
    parser_expect(p, T_WHILE, "T_WHILE");
    ast *cond = parse_paren_expr(p);
    parser_expect(p, ';', "';'");
    return parser_node(p, AST_DO_WHILE, line, body, cond);
}

/* One part of for (...): comma-separated expressions, or nothing. */
static ast *parse_for_part(parser *p, int end, const char *expecting)
{
    uint32_t line = p->tok.line;
    // An empty part is NULL, not an empty list; "for (;;)" gives three of them. The closing token
    // is consumed in either case.
    if (parser_accept(p, end))
        return NULL;
    uint32_t mark = parser_mark(p);
    do
        parser_push(p, parse_expr(p));
    while (parser_accept(p, ','));
    parser_expect(p, end, expecting);
    return parser_list(p, AST_EXPR_LIST, line, mark);
}

static ast *parse_for(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    parser_expect(p, '(', "'('");
    ast *init = parse_for_part(p, ';', "';'");
    ast *cond = parse_for_part(p, ';', "';'");
    ast *step = parse_for_part(p, ')', "')'");
    ast *body = parser_accept(p, ':') ? parse_alternative_body(p, T_ENDFOR) : parse_body(p);
    return parser_node(p, AST_FOR, line, init, cond, step, body);
}

static ast *parse_foreach_variable(parser *p)
{
    if (p->tok.kind != '&')
        return parse_variable(p);
    uint32_t line = p->tok.line;
    parser_advance(p);
    return parser_node(p, AST_REF, line, parse_variable(p));
}

static ast *parse_foreach(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    parser_expect(p, '(', "'('");
    ast *subject = parse_expr(p);
    parser_expect(p, T_AS, NULL);
    ast *key = NULL;
    // The first variable is taken as the value until a '=>' shows that it was the key.
    ast *value = parse_foreach_variable(p);
    if (parser_accept(p, T_DOUBLE_ARROW)) {
        key = value;
        value = parse_foreach_variable(p);
    }
    parser_expect(p, ')', "')'");
    ast *body = parser_accept(p, ':') ? parse_alternative_body(p, T_ENDFOREACH) : parse_body(p);
    return parser_node(p, AST_FOREACH, line, subject, key, value, body);
}

static ast *parse_switch(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    ast *subject = parse_paren_expr(p);
    int end;
    if (parser_accept(p, '{'))
        end = '}';
    else if (parser_accept(p, ':'))
        end = T_ENDSWITCH;
    else
        parser_syntax_error(p, "':' or '{'");
    // One ';' is tolerated between the opening and the first case.
    parser_accept(p, ';');
    uint32_t cases_line = p->tok.line;
    uint32_t mark = parser_mark(p);
    while (p->tok.kind != end) {
        uint32_t case_line = p->tok.line;
        ast *cond = NULL;
        if (parser_accept(p, T_CASE))
            cond = parse_expr(p);
        else if (!parser_accept(p, T_DEFAULT))
            parser_syntax_error(p, end == '}' ? "T_CASE or T_DEFAULT or '}'"
                                              : "T_ENDSWITCH or T_CASE or T_DEFAULT");
        // After a case expression an operator could also have followed, so the error then names no
        // expected token; after default only these two can come.
        if (!parser_accept(p, ':') && !parser_accept(p, ';'))
            parser_syntax_error(p, cond ? NULL : "':' or ';'");
        // The body ends at the next label, which stays unread. In "case 1: case 2: f();" the first
        // case gets an empty list and keeps its own AST_SWITCH_CASE node.
        ast *body = parse_inner_statements(p, T_CASE, T_DEFAULT, end);
        parser_push(p, parser_node(p, AST_SWITCH_CASE, case_line, cond, body));
    }
    parser_advance(p);
    if (end == T_ENDSWITCH)
        parser_expect(p, ';', "';'");
    ast *cases = parser_list(p, AST_SWITCH_LIST, cases_line, mark);
    return parser_node(p, AST_SWITCH, line, subject, cases);
}

/* break, continue, return: an optional expression. */
static ast *parse_jump(parser *p, int kind)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    // NULL records that no expression was given; "break 2;" keeps its count as an ordinary
    // expression node.
    ast *expr = p->tok.kind == ';' ? NULL : parse_expr(p);
    end_statement(p);
    return parser_node(p, kind, line, expr);
}

static ast *parse_global(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    uint32_t mark = parser_mark(p);
    do {
        uint32_t var_line = p->tok.line;
        ast *var;
        if (p->tok.kind == T_VARIABLE) {
            var = parser_node(p, AST_VAR, var_line, parser_token_string(p, AST_STRING));
            parser_advance(p);
        } else if (parser_accept(p, '$')) {
            // After '$' comes a dynamic name: ${expr} or, as in $$a, another variable. The AST_VAR
            // then holds an expression where a plain $a holds an AST_STRING.
            ast *name;
            if (parser_accept(p, '{')) {
                name = parse_expr(p);
                parser_expect(p, '}', NULL);
            } else {
                name = parse_variable(p);
            }
            var = parser_node(p, AST_VAR, var_line, name);
        } else {
            parser_syntax_error(p, "T_VARIABLE or '$'");
        }
        parser_push(p, parser_node(p, AST_GLOBAL, var_line, var));
    } while (parser_accept(p, ','));
    parser_expect(p, ';', "',' or ';'");
    return statement_group(p, line, mark);
}

// parse_statement_kind calls this only once it has seen a variable after 'static'. An initialiser
// must be a constant expression; without one the value is NULL.
static ast *parse_static_vars(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    uint32_t mark = parser_mark(p);
    do {
        if (p->tok.kind != T_VARIABLE)
            parser_syntax_error(p, "T_VARIABLE");
        ast *name = parser_token_string(p, AST_STRING);
        parser_advance(p);
        ast *value = parser_accept(p, '=') ? parse_static_scalar(p) : NULL;
        parser_push(p, parser_node(p, AST_STATIC_VAR, name->line, name, value));
    } while (parser_accept(p, ','));
    parser_expect(p, ';', "',' or ';'");
    return statement_group(p, line, mark);
}

static ast *parse_echo(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    uint32_t mark = parser_mark(p);
    do {
        ast *expr = parse_expr(p);
        parser_push(p, parser_node(p, AST_ECHO, expr->line, expr));
    } while (parser_accept(p, ','));
    parser_expect(p, ';', "',' or ';'");
    return statement_group(p, line, mark);
}

static ast *parse_unset(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    parser_expect(p, '(', "'('");
    uint32_t mark = parser_mark(p);
    do {
        ast *var = parse_variable(p);
        parser_push(p, parser_node(p, AST_UNSET, var->line, var));
    } while (parser_accept(p, ','));
    parser_expect(p, ')', "',' or ')'");
    parser_expect(p, ';', "';'");
    return statement_group(p, line, mark);
}

static ast *parse_declare(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    parser_expect(p, '(', "'('");
    uint32_t directives_line = p->tok.line;
    uint32_t mark = parser_mark(p);
    do {
        if (p->tok.kind != T_STRING)
            parser_syntax_error(p, "T_STRING");
        ast *name = parser_token_string(p, AST_STRING);
        parser_advance(p);
        parser_expect(p, '=', "'='");
        parser_push(p, parser_node(p, AST_CONST_ELEM, name->line, name, parse_static_scalar(p)));
    } while (parser_accept(p, ','));
    parser_expect(p, ')', "',' or ')'");
    ast *directives = parser_list(p, AST_CONST_LIST, directives_line, mark);
    // parse_statement is used here rather than parse_body, so "declare(ticks=1);" has a NULL body,
    // distinct from the empty list of "declare(ticks=1) {}".
    ast *body = parser_accept(p, ':') ? parse_alternative_body(p, T_ENDDECLARE) : parse_statement(p);
    return parser_node(p, AST_DECLARE, line, directives, body);
}

static ast *parse_try(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    parser_expect(p, '{', "'{'");
    ast *body = parse_inner_statements(p, '}');
    parser_advance(p);
    // At least one catch is required, and the try and catch bodies both need braces.
    if (p->tok.kind != T_CATCH)
        parser_syntax_error(p, "T_CATCH");
    uint32_t catches_line = p->tok.line;
    uint32_t mark = parser_mark(p);
    while (p->tok.kind == T_CATCH) {
        uint32_t catch_line = p->tok.line;
        parser_advance(p);
        parser_expect(p, '(', "'('");
        ast *class_name = parse_name(p);
        if (p->tok.kind != T_VARIABLE)
            parser_syntax_error(p, "T_VARIABLE");
        ast *var = parser_token_string(p, AST_STRING);
        parser_advance(p);
        parser_expect(p, ')', "')'");
        parser_expect(p, '{', "'{'");
        ast *catch_body = parse_inner_statements(p, '}');
        parser_advance(p);
        parser_push(p, parser_node(p, AST_CATCH, catch_line, class_name, var, catch_body));
    }
    return parser_node(p, AST_TRY, line, body, parser_list(p, AST_CATCH_LIST, catches_line, mark));
}

// Returns NULL for a lone ';', which the statement loops leave out of their lists. Tokens that
// match no case, and those whose case breaks out of the switch, begin an expression statement,
// returned as the bare expression node.
static ast *parse_statement_kind(parser *p)
{
    uint32_t line = p->tok.line;
    switch (p->tok.kind) {
    case '{': {
        parser_advance(p);
        ast *block = parse_inner_statements(p, '}');
        parser_advance(p);
        return block;
    }
    case ';':
        parser_advance(p);
        return NULL;
    case T_IF:
        return parse_if(p);
    case T_WHILE:
        return parse_while(p);
    case T_DO:
        return parse_do_while(p);
    case T_FOR:
        return parse_for(p);
    case T_FOREACH:
        return parse_foreach(p);
    case T_SWITCH:
        return parse_switch(p);
    case T_BREAK:
        return parse_jump(p, AST_BREAK);
    case T_CONTINUE:
        return parse_jump(p, AST_CONTINUE);
    case T_RETURN:
        return parse_jump(p, AST_RETURN);
    case T_GLOBAL:
        return parse_global(p);
    case T_ECHO:
        return parse_echo(p);
    case T_UNSET:
        return parse_unset(p);
    case T_DECLARE:
        return parse_declare(p);
    case T_TRY:
        return parse_try(p);
    case T_INLINE_HTML: {
        // Text outside the PHP tags becomes an echo of that text and takes no ';'.
        ast *html = parser_node(p, AST_ECHO, line, parser_token_string(p, AST_STRING));
        parser_advance(p);
        return html;
    }
    case T_THROW: {
        parser_advance(p);
        ast *expr = parse_expr(p);
        end_statement(p);
        return parser_node(p, AST_THROW, line, expr);
    }
    case T_GOTO: {
        parser_advance(p);
        if (p->tok.kind != T_STRING)
            parser_syntax_error(p, "T_STRING");
        ast *label = parser_token_string(p, AST_STRING);
        parser_advance(p);
        parser_expect(p, ';', "';'");
        return parser_node(p, AST_GOTO, line, label);
    }
    case T_STATIC:
        // 'static' may also begin an expression, such as static::f() or a static closure; those go
        // on to parse_expr below.
        if (parser_peek(p)->kind == T_VARIABLE)
            return parse_static_vars(p);
        break;
    case T_STRING:
        // A name followed by ':' is a goto label, and both tokens are consumed. Foo::bar() is not
        // mistaken for one because '::' is a token of its own, and neither is the FOO of "case
        // FOO:", which parse_switch reads as an expression.
        if (parser_peek(p)->kind == ':') {
            ast *label = parser_token_string(p, AST_STRING);
            parser_advance(p);
            parser_advance(p);
            return parser_node(p, AST_LABEL, line, label);
        }
        break;
    default:
        break;
    }
    ast *expr = parse_expr(p);
    end_statement(p);
    return expr;
}

// Statements nested in one another pass through here, so enter and leave bracket each level of
// nesting.
ast *parse_statement(parser *p)
{
    parser_enter(p);
    ast *statement = parse_statement_kind(p);
    parser_leave(p);
    return statement;
}

/* __halt_compiler(); ends the script: the parse stops at the ';', and the
   data after it is left unread. */
static ast *parse_halt_compiler(parser *p, bool top)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    parser_expect(p, '(', "'('");
    parser_expect(p, ')', "')'");
    // The ';' is checked but not consumed: advancing would make the lexer read the raw data after
    // it.
    if (p->tok.kind != ';')
        parser_syntax_error(p, "';'");
    if (!top)
        parser_compile_error(p, "__HALT_COMPILER() can only be used from the outermost scope");
    // The value is the offset in the source just past the ';'. For "<?php __halt_compiler();DATA"
    // the ';' is at offset 23 and one character long, so 24 is stored, the position of the 'D'.
    // The node is made as an integer and then relabelled, keeping that number as its value.
    ast *halt = ast_new_long(p->arena, line, (long) (p->tok.text + p->tok.text_len - p->lx.src));
    halt->kind = AST_HALT_COMPILER;
    p->halted = true;
    return halt;
}

static ast *parse_inner_statement(parser *p)
{
    uint32_t line = p->tok.line;
    switch (p->tok.kind) {
    case T_FUNCTION: {
        // A one-token peek would not be enough, as '&' may stand between 'function' and the name,
        // so the tokens are consumed first and the choice made after. A name means a declaration,
        // '(' a closure.
        parser_advance(p);
        int flags = parser_accept(p, '&') ? AST_BY_REF : 0;
        if (p->tok.kind == T_STRING)
            return parse_function_declaration(p, line, flags);
        if (p->tok.kind != '(')
            parser_syntax_error(p, "T_STRING or '('");
        // The closure is already parsed, so it is handed to parse_binary_rest as the left operand
        // of whatever operators follow.
        ast *expr = parse_binary_rest(p, parse_closure(p, line, flags), PREC_LOGICAL_OR);
        end_statement(p);
        return expr;
    }
    case T_ABSTRACT:
    case T_FINAL:
    case T_CLASS:
    case T_INTERFACE:
    case T_TRAIT:
        return parse_class_declaration(p);
    case T_HALT_COMPILER:
        return parse_halt_compiler(p, false);
    default:
        return parse_statement(p);
    }
}

// Stops at any of the given tokens and leaves it current, so the caller can see which one it was,
// as parse_if does. End of input has no test of its own here: it falls through to parse_operand,
// which reports a syntax error.
ast *parse_inner_statements(parser *p, int end1, int end2, int end3)
{
    uint32_t line = p->tok.line;
    uint32_t mark = parser_mark(p);
    while (p->tok.kind != end1 && p->tok.kind != end2 && p->tok.kind != end3) {
        if (ast *statement = parse_inner_statement(p))
            parser_push(p, statement);
    }
    return parser_list(p, AST_STMT_LIST, line, mark);
}

static ast *parse_top_statements_until(parser *p, int end);

static ast *parse_top_statement(parser *p)
{
    uint32_t line = p->tok.line;
    switch (p->tok.kind) {
    case T_CONST: {
        parser_advance(p);
        uint32_t mark = parser_mark(p);
        parse_const_elements(p);
        return statement_group(p, line, mark);
    }
    case T_HALT_COMPILER:
        return parse_halt_compiler(p, true);
    case T_NAMESPACE: {
        // "namespace\f()" begins an expression, not a declaration, so it goes on to
        // parse_inner_statement.
        int next = parser_peek(p)->kind;
        if (next == T_NS_SEPARATOR)
            break;
        if (next != '{')
            parser_compile_error(p, "Namespace declarations other than the global namespace are "
                                    "not supported");
        parser_advance(p);
        parser_advance(p);
        ast *block = parse_top_statements_until(p, '}');
        // After __halt_compiler() inside the block the current token is still its ';', not a '}',
        // and advancing would read into the data.
        if (!p->halted)
            parser_advance(p);
        return block;
    }
    case T_USE:
        parser_compile_error(p, "Importing names with 'use' is not supported");
    default:
        break;
    }
    return parse_inner_statement(p);
}

// After __halt_compiler() the loop ends without having reached end. Because the flag is on the
// parser, a halt inside a namespace block ends both the inner and the outer loop.
static ast *parse_top_statements_until(parser *p, int end)
{
    uint32_t line = p->tok.line;
    uint32_t mark = parser_mark(p);
    while (!p->halted && p->tok.kind != end) {
        if (ast *statement = parse_top_statement(p))
            parser_push(p, statement);
    }
    return parser_list(p, AST_STMT_LIST, line, mark);
}

ast *parse_top_statements(parser *p)
{
    return parse_top_statements_until(p, T_END);
}
