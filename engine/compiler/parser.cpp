/*
** parser.cpp: the parse of one script, its token stream, errors and lists.
**
** The token stream drops what the grammar does not see: white space,
** comments and open tags. "?>" stands for ';' and "<?=" for echo, as in
** the engine. A doc comment is kept until a declaration takes it; a '}'
** forgets it, so that a comment before the end of a block does not attach
** to whatever follows the block.
*/
#include "parser_internal.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void fetch(parser *p, lex_token *tok)
{
    for (;;) {
        switch (lexer_next(&p->lx, tok)) {
        case T_WHITESPACE:
        case T_COMMENT:
        case T_OPEN_TAG:
            continue;
        case T_DOC_COMMENT:
            p->doc.val = tok->text;
            p->doc.len = tok->text_len;
            continue;
        case T_OPEN_TAG_WITH_ECHO:
            tok->kind = T_ECHO;
            return;
        case T_CLOSE_TAG:
            tok->kind = ';';
            return;
        case '}':
            p->doc.val = NULL;
            p->doc.len = 0;
            return;
        default:
            return;
        }
    }
}

void parser_advance(parser *p)
{
    if (p->has_ahead) {
        p->tok = p->ahead;
        p->has_ahead = false;
    } else {
        fetch(p, &p->tok);
    }
}

const lex_token *parser_peek(parser *p)
{
    if (!p->has_ahead) {
        fetch(p, &p->ahead);
        p->has_ahead = true;
    }
    return &p->ahead;
}

bool parser_accept(parser *p, int kind)
{
    if (p->tok.kind != kind)
        return false;
    parser_advance(p);
    return true;
}

void parser_expect(parser *p, int kind, const char *expecting)
{
    if (p->tok.kind != kind)
        parser_syntax_error(p, expecting);
    parser_advance(p);
}

compile_str parser_take_doc(parser *p)
{
    compile_str doc = p->doc;
    p->doc.val = NULL;
    p->doc.len = 0;
    return doc;
}

[[noreturn]] static void fail(parser *p, parse_status status)
{
    p->result->status = status;
    p->result->error_line = p->tok.line;
    longjmp(p->fail, 1);
}

void parser_syntax_error(parser *p, const char *expecting)
{
    char token[256];
    token_describe(&p->tok, token, sizeof token);
    if (expecting)
        snprintf(p->result->message, sizeof p->result->message,
                 "syntax error, unexpected %s, expecting %s", token, expecting);
    else
        snprintf(p->result->message, sizeof p->result->message, "syntax error, unexpected %s",
                 token);
    fail(p, PARSE_SYNTAX_ERROR);
}

void parser_too_deep(parser *p)
{
    snprintf(p->result->message, sizeof p->result->message, "memory exhausted");
    fail(p, PARSE_SYNTAX_ERROR);
}

void parser_compile_error(parser *p, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    vsnprintf(p->result->message, sizeof p->result->message, format, ap);
    va_end(ap);
    fail(p, PARSE_COMPILE_ERROR);
}

void parser_push(parser *p, ast *node)
{
    if (p->top == p->stack_size) {
        p->stack_size = p->stack_size ? p->stack_size * 2 : 64;
        p->stack = (ast **) realloc(p->stack, p->stack_size * sizeof *p->stack);
        if (!p->stack) {
            fprintf(stderr, "Out of memory while parsing\n");
            abort();
        }
    }
    p->stack[p->top++] = node;
}

ast *parser_list(parser *p, int kind, uint32_t line, uint32_t mark)
{
    ast *list = ast_new_list(p->arena, kind, line, p->stack + mark, p->top - mark);
    p->top = mark;
    return list;
}

ast *parser_token_string(parser *p, int kind)
{
    return ast_new_str(p->arena, kind, p->tok.line, p->tok.value.str.val, p->tok.value.str.len);
}

void parse_source(const char *src, size_t len, const parse_options *options, parse_result *result)
{
    compile_arena_init(&result->arena);
    result->status = PARSE_OK;
    result->message[0] = '\0';
    result->error_line = 0;
    result->root = NULL;
    result->last_line = 0;

    /* In the arena, not on the stack: its fields change between setjmp and
       longjmp, and must be read after the jump. */
    parser *const p = (parser *) compile_arena_alloc(&result->arena, sizeof *p);
    memset(p, 0, sizeof *p);
    p->arena = &result->arena;
    p->result = result;
    lex_options lex = {options->short_open_tag, options->eval_code, options->first_line};
    lexer_init(&p->lx, src, len, p->arena, &lex);

    if (setjmp(p->fail) == 0) {
        parser_advance(p);
        result->root = parse_top_statements(p);
        result->last_line = p->tok.line;
    }
    result->warnings = p->lx.warnings;
    free(p->stack);
}

void parse_result_free(parse_result *result)
{
    compile_arena_free(&result->arena);
    result->root = NULL;
    result->warnings = NULL;
}
