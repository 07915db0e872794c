/*
** lexer_internal.h: what the lexer's source files share.
**
** The character classes of the scanner, the mode stack, line counting and
** the scanners of the separate token families (numbers, keywords, strings).
** Each scanner starts at lx->cur, advances it past its token and returns
** the token kind, or LEX_AGAIN when it only changed mode and the next token
** is still to be scanned.
*/
#ifndef LEXER_INTERNAL_H
#define LEXER_INTERNAL_H

#include "lexer.h"

enum {
    CC_LABEL_START = 1,          /* [a-zA-Z_\x7f-\xff] */
    CC_LABEL = 2,                /* a label character: start or digit */
    CC_DIGIT = 4,
    CC_HEX = 8,
    CC_OCT = 16,
    CC_SPACE = 32                /* [ \t\n\r] */
};

struct lex_char_classes {
    unsigned char c[256];
};

extern const lex_char_classes lex_classes;

#define LEX_AGAIN (-1)

static inline bool lex_is(unsigned char c, unsigned char cls)
{
    return (lex_classes.c[c] & cls) != 0;
}

static inline size_t lex_left(const lexer *lx, const char *p)
{
    return (size_t) (lx->end - p);
}

/* The value of a hexadecimal digit, or 99 for a character that is none. */
static inline int lex_digit_value(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return 99;
}

/* Skips a label starting at p (which is a label start). */
static inline const char *lex_skip_label(const char *p)
{
    do
        p++;
    while (lex_is((unsigned char) *p, CC_LABEL));
    return p;
}

/* Counts the line ends in [from, to): "\n", "\r\n" and a lone "\r". */
void lex_count_lines(lexer *lx, const char *from, const char *to);

void lex_push_state(lexer *lx, int state);
void lex_pop_state(lexer *lx);
/* Warns of a character no token begins with and skips it. */
int lex_bad_character(lexer *lx);
void lex_warn(lexer *lx, uint32_t line, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

/* The keyword spelt by [s, s+len), case-insensitively, or T_STRING. */
int lex_keyword(const char *s, size_t len);

/* Numbers in code: T_LNUMBER or T_DNUMBER, with PHP's overflow to float. */
int lex_number(lexer *lx, lex_token *tok);
/* A number as an array key inside a string: T_NUM_STRING. */
int lex_num_string(lexer *lx, lex_token *tok);

/* Quotes and heredocs opened in code; p is at the quote or "<<<" (after
   any 'b' prefix). lex_heredoc_open returns 0 when p starts no heredoc. */
int lex_single_quoted(lexer *lx, lex_token *tok, const char *p);
int lex_double_quoted(lexer *lx, lex_token *tok, const char *p);
int lex_heredoc_open(lexer *lx, lex_token *tok, const char *p);

/* The modes inside strings. */
int lex_in_string(lexer *lx, lex_token *tok);
int lex_in_nowdoc(lexer *lx, lex_token *tok);
int lex_end_heredoc(lexer *lx, lex_token *tok);
int lex_var_offset(lexer *lx, lex_token *tok);
int lex_looking_for_varname(lexer *lx, lex_token *tok);

static inline void lex_set_string(lex_token *tok, const char *val, size_t len)
{
    tok->value_type = LEX_VALUE_STRING;
    tok->value.str.val = val;
    tok->value.str.len = (uint32_t) len;
}

#endif
