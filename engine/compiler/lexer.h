/*
** lexer.h: the scanner of PHP 5.4 source.
**
** The lexer turns a source buffer into tokens one at a time, each handed
** out by value with its line and its raw text. It returns every token,
** white space and comments included, as the tokenizer functions need them;
** the parser skips what it does not use. Its modes follow the language:
** inline HTML until an open tag, script code, and the insides of strings
** with interpolation, where it keeps a stack of modes because "{$" and "${"
** switch back to code until the matching '}'.
**
** The source must stay alive as long as the tokens (their strings point
** into it) and must have a NUL byte at src[len].
*/
#ifndef LEXER_H
#define LEXER_H

#include <stddef.h>
#include <stdint.h>

#include "compile_arena.h"
#include "tokens.h"

/* Modes of the scanner, numbered as the engine numbers them in its
   "Unexpected character" warning. */
enum lex_state {
    LEX_SCRIPTING = 0,
    LEX_LOOKING_FOR_PROPERTY,
    LEX_BACKQUOTE,
    LEX_DOUBLE_QUOTES,
    LEX_HEREDOC,
    LEX_LOOKING_FOR_VARNAME,
    LEX_VAR_OFFSET,
    LEX_INITIAL,
    LEX_END_HEREDOC,
    LEX_NOWDOC
};

enum lex_value_type {
    LEX_VALUE_NONE,
    LEX_VALUE_LONG,
    LEX_VALUE_DOUBLE,
    LEX_VALUE_STRING
};

struct lex_token {
    int kind;                    /* token_kind or a character */
    uint32_t line;               /* line where the token starts */
    const char *text;            /* raw text in the source */
    uint32_t text_len;
    uint8_t value_type;          /* which member of value is set */
    union {
        long lval;               /* T_LNUMBER, numeric T_NUM_STRING */
        double dval;             /* T_DNUMBER */
        compile_str str;         /* names without '$', decoded strings */
    } value;
};

/* A warning the scanner raises and goes on (the engine's E_COMPILE_WARNING). */
struct lex_warning {
    const char *message;
    uint32_t line;
    lex_warning *next;
};

struct lex_options {
    bool short_open_tag;         /* "<?" opens code */
    bool start_in_code;          /* eval()'d code: no open tag needed */
    uint32_t first_line;
};

struct lexer {
    const char *src;
    const char *cur;
    const char *end;
    uint32_t line;
    uint8_t state;
    bool short_open_tag;
    uint8_t *stack;              /* saved modes */
    uint32_t depth;
    uint32_t stack_size;
    compile_str *labels;         /* heredoc labels, innermost last */
    uint32_t label_depth;
    uint32_t label_size;
    compile_arena *arena;
    lex_warning *warnings;       /* in the order raised */
    lex_warning **warnings_tail;
};

void lexer_init(lexer *lx, const char *src, size_t len, compile_arena *arena,
                const lex_options *options);

/* Scans the next token into *tok and returns its kind; T_END at the end. */
int lexer_next(lexer *lx, lex_token *tok);

#endif
