/*
** lexer_strings.cpp: quoted strings, heredocs and nowdocs.
**
** A single-quoted string, or a double-quoted one without variables, is one
** T_CONSTANT_ENCAPSED_STRING. Any other double-quoted string, backquoted
** command or heredoc is handed to the parser in pieces: the opening token,
** runs of text (T_ENCAPSED_AND_WHITESPACE) and the tokens of each embedded
** variable, then the closing token. Escapes are decoded into the arena
** only when the text holds a backslash; otherwise the value is the slice
** of the source.
**
** A heredoc or nowdoc ends at a line that begins with its label, followed
** by an optional ';' and a line end; the line end before the label is not
** part of the text. Heredoc labels are kept on a stack, so that a heredoc
** inside "{$...}" of another finds its own end.
*/
#include "lexer_internal.h"

#include <string.h>

/* Escapes of double quotes, backquotes and heredocs. quote is the string's
   delimiter ('"', '`', or 0 for a heredoc): only that one is unescaped. */
static void decode_escapes(lexer *lx, lex_token *tok, const char *s, size_t len, char quote)
{
    const char *bs = (const char *) memchr(s, '\\', len);
    if (!bs) {
        lex_set_string(tok, s, len);
        return;
    }
    const char *e = s + len;
    char *out = (char *) compile_arena_alloc(lx->arena, len);
    char *t = out;
    memcpy(t, s, (size_t) (bs - s));
    t += bs - s;
    for (const char *p = bs; p < e; p++) {
        if (*p != '\\' || p + 1 == e) {
            *t++ = *p;
            continue;
        }
        char c = *++p;
        switch (c) {
        case 'n': *t++ = '\n'; break;
        case 't': *t++ = '\t'; break;
        case 'r': *t++ = '\r'; break;
        case 'v': *t++ = '\v'; break;
        case 'e': *t++ = '\x1b'; break;
        case 'f': *t++ = '\f'; break;
        case '\\':
        case '$':
            *t++ = c;
            break;
        case '"':
        case '`':
            if (c != quote)
                *t++ = '\\';
            *t++ = c;
            break;
        case 'x':
        case 'X':
            if (p + 1 < e && lex_is((unsigned char) p[1], CC_HEX)) {
                int v = lex_digit_value((unsigned char) *++p);
                if (p + 1 < e && lex_is((unsigned char) p[1], CC_HEX))
                    v = v * 16 + lex_digit_value((unsigned char) *++p);
                *t++ = (char) v;
            } else {
                *t++ = '\\';
                *t++ = c;
            }
            break;
        default:
            if (lex_is((unsigned char) c, CC_OCT)) {
                int v = c - '0';
                for (int i = 0; i < 2 && p + 1 < e && lex_is((unsigned char) p[1], CC_OCT); i++)
                    v = v * 8 + (*++p - '0');
                *t++ = (char) v;
            } else {
                *t++ = '\\';
                *t++ = c;
            }
            break;
        }
    }
    lex_set_string(tok, out, (size_t) (t - out));
}

/* '...': only \' and \\ are escapes. Unterminated, the rest of the file is
   one T_ENCAPSED_AND_WHITESPACE, which no rule of the grammar accepts. */
int lex_single_quoted(lexer *lx, lex_token *tok, const char *p)
{
    const char *q = p + 1;
    bool escapes = false;
    while (q < lx->end && *q != '\'') {
        if (*q == '\\') {
            escapes = true;
            if (q + 1 < lx->end)
                q++;
        }
        q++;
    }
    if (q >= lx->end) {
        lex_count_lines(lx, lx->cur, lx->end);
        lx->cur = lx->end;
        lex_set_string(tok, p + 1, (size_t) (lx->end - p - 1));
        return T_ENCAPSED_AND_WHITESPACE;
    }
    const char *s = p + 1;
    size_t len = (size_t) (q - s);
    lex_count_lines(lx, lx->cur, q);
    lx->cur = q + 1;
    if (!escapes) {
        lex_set_string(tok, s, len);
        return T_CONSTANT_ENCAPSED_STRING;
    }
    char *out = (char *) compile_arena_alloc(lx->arena, len);
    char *t = out;
    for (const char *c = s; c < q; c++) {
        if (c[0] == '\\' && (c[1] == '\\' || c[1] == '\''))
            c++;
        *t++ = *c;
    }
    lex_set_string(tok, out, (size_t) (t - out));
    return T_CONSTANT_ENCAPSED_STRING;
}

static bool starts_variable(const char *p)
{
    return (p[0] == '$' && (lex_is((unsigned char) p[1], CC_LABEL_START) || p[1] == '{'))
        || (p[0] == '{' && p[1] == '$');
}

/* "...": one token when it holds no variable; otherwise only the quote,
   and the scanner goes on inside the string. */
int lex_double_quoted(lexer *lx, lex_token *tok, const char *p)
{
    for (const char *q = p + 1; q < lx->end; q++) {
        if (*q == '"') {
            decode_escapes(lx, tok, p + 1, (size_t) (q - p - 1), '"');
            lex_count_lines(lx, lx->cur, q);
            lx->cur = q + 1;
            return T_CONSTANT_ENCAPSED_STRING;
        }
        if (starts_variable(q))
            break;
        if (*q == '\\' && q + 1 < lx->end)
            q++;
    }
    lx->cur = p + 1;
    lx->state = LEX_DOUBLE_QUOTES;
    return '"';
}

static const compile_str *current_label(const lexer *lx)
{
    return &lx->labels[lx->label_depth - 1];
}

static void push_label(lexer *lx, const char *label, size_t len)
{
    if (lx->label_depth == lx->label_size) {
        lx->label_size = lx->label_size ? lx->label_size * 2 : 4;
        lx->labels = (compile_str *) compile_arena_regrow(
            lx->arena, lx->labels, lx->label_depth * sizeof *lx->labels,
            lx->label_size * sizeof *lx->labels);
    }
    lx->labels[lx->label_depth].val = label;
    lx->labels[lx->label_depth].len = (uint32_t) len;
    lx->label_depth++;
}

/* Whether p, at the start of a line, holds the closing label. */
static bool closing_label_at(const lexer *lx, const char *p)
{
    const compile_str *label = current_label(lx);
    if (label->len >= lex_left(lx, p) || memcmp(p, label->val, label->len) != 0)
        return false;
    const char *e = p + label->len;
    if (*e == ';')
        e++;
    return *e == '\n' || *e == '\r';
}

/* "<<<" [ \t]* (LABEL | 'LABEL' | "LABEL") line-end */
int lex_heredoc_open(lexer *lx, lex_token *tok, const char *p)
{
    const char *q = p + 3;
    while (*q == ' ' || *q == '\t')
        q++;
    char quote = 0;
    if (*q == '\'' || *q == '"')
        quote = *q++;
    if (!lex_is((unsigned char) *q, CC_LABEL_START))
        return 0;
    const char *label = q;
    q = lex_skip_label(q);
    size_t label_len = (size_t) (q - label);
    if (quote && *q++ != quote)
        return 0;
    if (*q == '\r')
        q += q[1] == '\n' ? 2 : 1;
    else if (*q == '\n')
        q++;
    else
        return 0;
    lx->line++;
    lx->cur = q;
    push_label(lx, label, label_len);
    lex_set_string(tok, label, label_len);
    lx->state = quote == '\'' ? LEX_NOWDOC : LEX_HEREDOC;
    if (closing_label_at(lx, q))
        lx->state = LEX_END_HEREDOC;
    return T_START_HEREDOC;
}

/* Text of a heredoc (interpolate) or nowdoc, up to a variable or the line
   end before the closing label. */
static int heredoc_text(lexer *lx, lex_token *tok, bool interpolate)
{
    const char *p = lx->cur;
    const char *q = p;
    size_t newline = 0;
    while (q < lx->end) {
        char c = *q++;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && *q == '\n')
                q++;
            if (lex_is((unsigned char) *q, CC_LABEL_START) && closing_label_at(lx, q)) {
                newline = (q[-2] == '\r' && q[-1] == '\n') ? 2 : 1;
                lx->state = LEX_END_HEREDOC;
                break;
            }
            continue;
        }
        if (!interpolate)
            continue;
        if ((c == '$' || c == '{') && starts_variable(q - 1)) {
            q--;
            break;
        }
        if (c == '\\' && q < lx->end && *q != '\n' && *q != '\r')
            q++;
    }
    lex_count_lines(lx, p, q);
    lx->cur = q;
    size_t len = (size_t) (q - p) - newline;
    if (interpolate)
        decode_escapes(lx, tok, p, len, 0);
    else
        lex_set_string(tok, p, len);
    return T_ENCAPSED_AND_WHITESPACE;
}

/* Text of a double-quoted or backquoted string, up to a variable or the
   closing delimiter. */
static int quoted_text(lexer *lx, lex_token *tok, char close)
{
    const char *p = lx->cur;
    const char *q = p;
    while (q < lx->end && *q != close && !starts_variable(q)) {
        if (*q == '\\' && q + 1 < lx->end)
            q++;
        q++;
    }
    decode_escapes(lx, tok, p, (size_t) (q - p), close);
    lex_count_lines(lx, p, q);
    lx->cur = q;
    return T_ENCAPSED_AND_WHITESPACE;
}

/* Inside "...", `...` and heredocs: a variable, "{$", "${", the closing
   delimiter, or text. */
int lex_in_string(lexer *lx, lex_token *tok)
{
    const char *p = lx->cur;
    if (p >= lx->end)
        return T_END;
    if (p[0] == '$' && lex_is((unsigned char) p[1], CC_LABEL_START)) {
        const char *e = lex_skip_label(p + 1);
        lex_set_string(tok, p + 1, (size_t) (e - p - 1));
        lx->cur = e;
        if (*e == '[')
            lex_push_state(lx, LEX_VAR_OFFSET);
        else if (e[0] == '-' && e[1] == '>' && lex_is((unsigned char) e[2], CC_LABEL_START))
            lex_push_state(lx, LEX_LOOKING_FOR_PROPERTY);
        return T_VARIABLE;
    }
    if (p[0] == '$' && p[1] == '{') {
        lx->cur = p + 2;
        lex_push_state(lx, LEX_LOOKING_FOR_VARNAME);
        return T_DOLLAR_OPEN_CURLY_BRACES;
    }
    if (p[0] == '{' && p[1] == '$') {
        lx->cur = p + 1;
        lex_push_state(lx, LEX_SCRIPTING);
        return T_CURLY_OPEN;
    }
    switch (lx->state) {
    case LEX_DOUBLE_QUOTES:
    case LEX_BACKQUOTE: {
        char close = lx->state == LEX_DOUBLE_QUOTES ? '"' : '`';
        if (*p == close) {
            lx->cur = p + 1;
            lx->state = LEX_SCRIPTING;
            return close;
        }
        return quoted_text(lx, tok, close);
    }
    default:
        return heredoc_text(lx, tok, true);
    }
}

int lex_in_nowdoc(lexer *lx, lex_token *tok)
{
    if (lx->cur >= lx->end)
        return T_END;
    return heredoc_text(lx, tok, false);
}

int lex_end_heredoc(lexer *lx, lex_token *tok)
{
    const compile_str *label = current_label(lx);
    lex_set_string(tok, label->val, label->len);
    lx->cur += label->len;
    lx->label_depth--;
    lx->state = LEX_SCRIPTING;
    return T_END_HEREDOC;
}

/* After "$name[" inside a string: the key is a name, a number or a
   variable. Anything else yields a token the grammar refuses, so that the
   parse error names it. */
int lex_var_offset(lexer *lx, lex_token *tok)
{
    const char *p = lx->cur;
    if (p >= lx->end)
        return T_END;
    unsigned char c = (unsigned char) *p;
    if (lex_is(c, CC_DIGIT))
        return lex_num_string(lx, tok);
    if (c == '$' && lex_is((unsigned char) p[1], CC_LABEL_START)) {
        const char *e = lex_skip_label(p + 1);
        lex_set_string(tok, p + 1, (size_t) (e - p - 1));
        lx->cur = e;
        return T_VARIABLE;
    }
    if (lex_is(c, CC_LABEL_START)) {
        const char *e = lex_skip_label(p);
        lex_set_string(tok, p, (size_t) (e - p));
        lx->cur = e;
        return T_STRING;
    }
    if (c == ']') {
        lx->cur = p + 1;
        lex_pop_state(lx);
        return ']';
    }
    if (c && strchr(";:,.[]()|^&+-/*=%!~$<>?@{}\"`", c)) {
        lx->cur = p + 1;
        return c;
    }
    if (c && strchr(" \n\r\t\\'#", c)) {
        lex_pop_state(lx);
        lex_set_string(tok, p, 0);
        return T_ENCAPSED_AND_WHITESPACE;
    }
    return lex_bad_character(lx);
}

/* After "${": a name directly followed by '[' or '}' is the variable's
   name; anything else is an expression in code. */
int lex_looking_for_varname(lexer *lx, lex_token *tok)
{
    const char *p = lx->cur;
    lx->state = LEX_SCRIPTING;
    if (lex_is((unsigned char) *p, CC_LABEL_START)) {
        const char *e = lex_skip_label(p);
        if (*e == '[' || *e == '}') {
            lex_set_string(tok, p, (size_t) (e - p));
            lx->cur = e;
            return T_STRING_VARNAME;
        }
    }
    return LEX_AGAIN;
}
