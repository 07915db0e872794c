/*
** lexer.cpp: the scanner's modes, inline HTML and script code.
**
** lexer_next dispatches on the current mode. This file scans the two modes
** outside strings: inline HTML up to an open tag, and code, where operators,
** names, variables, white space and comments are recognised here and
** numbers, keywords and strings are handed to their own scanners. After
** "->" the scanner reads the next word as a plain name, so that a property
** or method may be called like a keyword.
*/
#include "lexer_internal.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

// Splits PHP source into tokens on demand, and supplies the mode stack, line counter and warning
// list that the other scanners share. After lexer_init, each lexer_next call runs the scanner for
// the current mode at lx->cur, which moves the cursor on and may change the mode for the next
// call. Open and close tags assign the mode directly, while braces and "->" save it on the stack
// for a later pop. Much of the lookahead has no length check and relies on the NUL at src[len] to
// stop it. The class table built here decides which scanner a character leads to.
static constexpr lex_char_classes make_char_classes()
{
    lex_char_classes t = {};
    for (int c = 0; c < 256; c++) {
        // Bytes from 0x7f up count as letters, so a name in UTF-8 passes whole without being
        // decoded.
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x7f;
        bool digit = c >= '0' && c <= '9';
        // The classes are bits that add up: 'a' gets 1 + 2 + 8 = 11 (label start, label, hex) and
        // '7' gets 2 + 4 + 8 + 16 = 30 (label, digit, hex, octal).
        unsigned char v = 0;
        if (letter)
            v |= CC_LABEL_START | CC_LABEL;
        if (digit)
            v |= CC_LABEL | CC_DIGIT | CC_HEX;
        if (c >= '0' && c <= '7')
            v |= CC_OCT;
        if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
            v |= CC_HEX;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            v |= CC_SPACE;
        t.c[c] = v;
    }
    return t;
}

const lex_char_classes lex_classes = make_char_classes();

static const uint32_t INITIAL_STACK = 16;

void lexer_init(lexer *lx, const char *src, size_t len, compile_arena *arena,
                const lex_options *options)
{
    lx->src = src;
    lx->cur = src;
    lx->end = src + len;
    // A first_line of 0 means it was not given, and counting starts at 1.
    lx->line = options->first_line ? options->first_line : 1;
    lx->state = options->start_in_code ? LEX_SCRIPTING : LEX_INITIAL;
    lx->short_open_tag = options->short_open_tag;
    lx->stack = NULL;
    lx->depth = 0;
    lx->stack_size = 0;
    lx->labels = NULL;
    lx->label_depth = 0;
    lx->label_size = 0;
    lx->arena = arena;
    lx->warnings = NULL;
    // The tail points into the lexer itself until the first warning, so the struct must not be
    // copied or moved after this call.
    lx->warnings_tail = &lx->warnings;
}

void lex_count_lines(lexer *lx, const char *from, const char *to)
{
    uint32_t lines = 0;
    // In "\r\n" only the "\n" counts, so "a\r\nb\rc\n" gives 3. The test reads s[1] even when that
    // is at "to"; a pair split there is counted with the range that holds its "\n".
    for (const char *s = from; s < to; s++)
        if (*s == '\n' || (*s == '\r' && s[1] != '\n'))
            lines++;
    lx->line += lines;
}

// Saves the current mode and enters the given one; a later lex_pop_state undoes exactly this step.
void lex_push_state(lexer *lx, int state)
{
    if (lx->depth == lx->stack_size) {
        // Doubling keeps regrowth rare: room for 16 modes at the first push, then 32, then 64.
        lx->stack_size = lx->stack_size ? lx->stack_size * 2 : INITIAL_STACK;
        lx->stack = (uint8_t *) compile_arena_regrow(lx->arena, lx->stack, lx->depth, lx->stack_size);
    }
    lx->stack[lx->depth++] = lx->state;
    lx->state = (uint8_t) state;
}

void lex_pop_state(lexer *lx)
{
    // With nothing saved, as after a stray '}', the mode stays as it is, so unbalanced braces
    // cannot underflow the stack.
    if (lx->depth)
        lx->state = lx->stack[--lx->depth];
}

// Formats into a fixed buffer, then puts an exact-size copy in the arena, so the message lives as
// long as the arena does.
void lex_warn(lexer *lx, uint32_t line, const char *format, ...)
{
    char buf[256];
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n < 0)
        n = 0;
    // vsnprintf returns the length the whole text would have had. A longer message is cut to 255
    // characters, and n must follow or the copy below would read past buf.
    if ((size_t) n >= sizeof buf)
        n = sizeof buf - 1;
    lex_warning *w = (lex_warning *) compile_arena_alloc(lx->arena, sizeof *w);
    char *message = (char *) compile_arena_alloc(lx->arena, (size_t) n + 1);
    memcpy(message, buf, (size_t) n + 1);
    w->message = message;
    w->line = line;
    w->next = NULL;
    *lx->warnings_tail = w;
    // Appending through the tail pointer keeps the warnings in the order raised without walking
    // the list.
    lx->warnings_tail = &w->next;
}

int lex_bad_character(lexer *lx)
{
    unsigned char c = (unsigned char) *lx->cur;
    lex_warn(lx, lx->line, "Unexpected character in input:  '%c' (ASCII=%d) state=%d", c, c,
             lx->state);
    // The cursor has to move before LEX_AGAIN is returned, or the loop in lexer_next would meet
    // the same byte forever.
    lx->cur++;
    return LEX_AGAIN;
}

static bool newline_at(const char *p)
{
    return *p == '\n' || *p == '\r';
}

/* Skips one line end ("\n", "\r\n" or "\r") at p, if there is one. */
static const char *skip_newline(lexer *lx, const char *p)
{
    if (*p == '\r') {
        lx->line++;
        // Both bytes of "\r\n" are passed as one line end, which matches the single line added
        // above.
        return p[1] == '\n' ? p + 2 : p + 1;
    }
    if (*p == '\n') {
        lx->line++;
        return p + 1;
    }
    return p;
}

/* ------------------------------------------------------------------ */
/* Inline HTML */

static bool php_word_at(const lexer *lx, const char *p)
{
    return lex_left(lx, p) >= 3 && strncasecmp(p, "php", 3) == 0;
}

// Returns an open tag if one starts at the cursor, otherwise the run of HTML up to the next
// possible tag. Only the open tags switch to code; the saved modes are untouched, so a block may
// be closed in a later stretch of code.
static int lex_inline(lexer *lx, lex_token *tok)
{
    const char *p = lx->cur;
    if (p >= lx->end)
        return T_END;
    if (p[0] == '<' && p[1] == '?') {
        // "<?=" is tested first and works whether or not short tags are enabled.
        if (p[2] == '=') {
            lx->cur = p + 3;
            lx->state = LEX_SCRIPTING;
            return T_OPEN_TAG_WITH_ECHO;
        }
        // The long tag needs a white space character after it, hence more than 5 characters left.
        // A "<?php" that ends the source is not matched here; with short tags on, the next test
        // takes "<?" and leaves "php" to be read as a name.
        if (php_word_at(lx, p + 2) && lex_left(lx, p) > 5 && lex_is((unsigned char) p[5], CC_SPACE)) {
            // Exactly one white space character, or one whole line end, belongs to the tag. Only
            // the line end needs skip_newline, which also counts the line.
            lx->cur = newline_at(p + 5) ? skip_newline(lx, p + 5) : p + 6;
            lx->state = LEX_SCRIPTING;
            return T_OPEN_TAG;
        }
        if (lx->short_open_tag) {
            lx->cur = p + 2;
            lx->state = LEX_SCRIPTING;
            return T_OPEN_TAG;
        }
    }
    /* At least one character, then up to the next '<' that may open code. */
    const char *q = p + 1;
    while (q < lx->end) {
        const char *lt = (const char *) memchr(q, '<', (size_t) (lx->end - q));
        if (!lt) {
            q = lx->end;
            break;
        }
        // This test is looser than the one above, as it does not look past "php". With short tags
        // off, "a<?phpx" stops after "a"; the next call finds no tag at '<' and, as it always
        // takes at least one character, returns the rest as a second piece of HTML.
        if (lt[1] == '?' && (lx->short_open_tag || lt[2] == '=' || php_word_at(lx, lt + 2))) {
            q = lt;
            break;
        }
        q = lt + 1;
    }
    lex_count_lines(lx, p, q);
    lx->cur = q;
    lex_set_string(tok, p, (size_t) (q - p));
    return T_INLINE_HTML;
}

/* ------------------------------------------------------------------ */
/* Code */

static int lex_whitespace(lexer *lx)
{
    const char *p = lx->cur;
    // NUL is not in CC_SPACE, so the terminator ends this loop at the end of the source.
    while (lex_is((unsigned char) *p, CC_SPACE))
        p++;
    lex_count_lines(lx, lx->cur, p);
    lx->cur = p;
    return T_WHITESPACE;
}

/* "#" and "//" comments run to the end of the line, which they include,
   or up to a "?>", which they leave. */
static int lex_line_comment(lexer *lx, const char *body)
{
    const char *q = body;
    while (q < lx->end) {
        if (newline_at(q)) {
            // skip_newline counts this line itself, so lex_count_lines is not called for these
            // comments.
            q = skip_newline(lx, q);
            break;
        }
        // A close tag ends the comment even in mid-line: "// a ?>" yields a comment "// a " and
        // then T_CLOSE_TAG.
        if (q[0] == '?' && q[1] == '>')
            break;
        q++;
    }
    lx->cur = q;
    return T_COMMENT;
}

/* "/ *" comments; "/ **" followed by white space is a doc comment. */
static int lex_block_comment(lexer *lx, lex_token *tok)
{
    const char *p = lx->cur;
    bool doc = p[2] == '*' && lex_is((unsigned char) p[3], CC_SPACE);
    const char *q = p + (doc ? 4 : 2);
    const char *e = NULL;
    while (q < lx->end) {
        const char *star = (const char *) memchr(q, '*', (size_t) (lx->end - q));
        if (!star)
            break;
        if (star[1] == '/') {
            e = star + 2;
            break;
        }
        q = star + 1;
    }
    // An unclosed comment is only a warning; it swallows the rest of the source and the next call
    // returns T_END.
    if (!e) {
        lex_warn(lx, tok->line, "Unterminated comment starting line %u", (unsigned) tok->line);
        e = lx->end;
    }
    lex_count_lines(lx, p, e);
    lx->cur = e;
    return doc ? T_DOC_COMMENT : T_COMMENT;
}

struct cast_word {
    const char *word;
    int kind;
};

// Several spellings share a kind. lex_paren scans this list in order and ignores case, so the
// words must be in lower or upper case letters only, without digits or '_'.
static const cast_word cast_words[] = {
    {"int", T_INT_CAST},         {"integer", T_INT_CAST},   {"real", T_DOUBLE_CAST},
    {"double", T_DOUBLE_CAST},   {"float", T_DOUBLE_CAST},  {"string", T_STRING_CAST},
    {"binary", T_STRING_CAST},   {"array", T_ARRAY_CAST},   {"object", T_OBJECT_CAST},
    {"bool", T_BOOL_CAST},       {"boolean", T_BOOL_CAST},  {"unset", T_UNSET_CAST},
};

/* '(' or a cast: "(" [ \t]* type [ \t]* ")". */
static int lex_paren(lexer *lx)
{
    const char *q = lx->cur + 1;
    while (*q == ' ' || *q == '\t')
        q++;
    const char *word = q;
    while ((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))
        q++;
    size_t len = (size_t) (q - word);
    while (*q == ' ' || *q == '\t')
        q++;
    // The shortest cast word has 3 letters, so "()" and "(a)" skip the search.
    if (*q == ')' && len >= 3) {
        for (const cast_word &c : cast_words) {
            // Comparing the lengths first stops a prefix from matching: "(inte)" is not "(int)".
            // When no word fits, only the '(' is consumed and the rest is scanned again as
            // ordinary tokens.
            if (strlen(c.word) == len && strncasecmp(word, c.word, len) == 0) {
                lx->cur = q + 1;
                return c.kind;
            }
        }
    }
    lx->cur++;
    return '(';
}

static int lex_name(lexer *lx, lex_token *tok)
{
    const char *p = lx->cur;
    // A 'b' directly before a quote or "<<<" is a string prefix, so this has to be checked before
    // the letter is read as a name.
    if (p[0] == 'b' || p[0] == 'B') {
        if (p[1] == '\'')
            return lex_single_quoted(lx, tok, p + 1);
        if (p[1] == '"')
            return lex_double_quoted(lx, tok, p + 1);
        if (p[1] == '<' && p[2] == '<' && p[3] == '<') {
            // A result of 0 means no heredoc starts here, and the 'b' is then read as a plain
            // name.
            int kind = lex_heredoc_open(lx, tok, p + 1);
            if (kind)
                return kind;
        }
    }
    const char *e = lex_skip_label(p);
    lx->cur = e;
    int kind = lex_keyword(p, (size_t) (e - p));
    // Only plain names carry a string value; for a keyword the kind and the raw text say
    // everything.
    if (kind == T_STRING)
        lex_set_string(tok, p, (size_t) (e - p));
    return kind;
}

/* One character, or the two- or three-character operator it begins. */
static int op(lexer *lx, int len, int kind)
{
    lx->cur += len;
    return kind;
}

// Names and numbers are settled by character class first, then the switch picks the longest
// operator. Reading p[2] is fine because it happens only after p[1] has matched a character other
// than the final NUL.
static int lex_code(lexer *lx, lex_token *tok)
{
    const char *p = lx->cur;
    if (p >= lx->end)
        return T_END;
    unsigned char c = (unsigned char) *p;
    if (lex_is(c, CC_LABEL_START))
        return lex_name(lx, tok);
    if (lex_is(c, CC_DIGIT))
        return lex_number(lx, tok);
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
        return lex_whitespace(lx);
    case '$':
        // A '$' without a name after it is a token of its own, so "$$a" gives '$' and then
        // T_VARIABLE "a".
        if (lex_is((unsigned char) p[1], CC_LABEL_START)) {
            const char *e = lex_skip_label(p + 1);
            lex_set_string(tok, p + 1, (size_t) (e - p - 1));
            lx->cur = e;
            return T_VARIABLE;
        }
        return op(lx, 1, '$');
    case '"':
        return lex_double_quoted(lx, tok, p);
    case '\'':
        return lex_single_quoted(lx, tok, p);
    case '`':
        lx->state = LEX_BACKQUOTE;
        return op(lx, 1, '`');
    case '.':
        // A number may begin with its point: ".5" goes to lex_number, while "." and ".=" are
        // operators.
        if (lex_is((unsigned char) p[1], CC_DIGIT))
            return lex_number(lx, tok);
        return p[1] == '=' ? op(lx, 2, T_CONCAT_EQUAL) : op(lx, 1, '.');
    case '#':
        return lex_line_comment(lx, p + 1);
    case '/':
        if (p[1] == '/')
            return lex_line_comment(lx, p + 2);
        if (p[1] == '*')
            return lex_block_comment(lx, tok);
        return p[1] == '=' ? op(lx, 2, T_DIV_EQUAL) : op(lx, 1, '/');
    case '?':
        if (p[1] == '>') {
            // One line end right after "?>" is part of the tag, so it does not appear in the HTML
            // that follows.
            lx->cur = skip_newline(lx, p + 2);
            lx->state = LEX_INITIAL;
            return T_CLOSE_TAG;
        }
        return op(lx, 1, '?');
    case '<':
        if (p[1] == '<') {
            if (p[2] == '<') {
                // If this is no heredoc, "<<<" falls through to T_SL, and the third '<' is left
                // for the next call.
                int kind = lex_heredoc_open(lx, tok, p);
                if (kind)
                    return kind;
            }
            return p[2] == '=' ? op(lx, 3, T_SL_EQUAL) : op(lx, 2, T_SL);
        }
        if (p[1] == '=')
            return op(lx, 2, T_IS_SMALLER_OR_EQUAL);
        if (p[1] == '>')
            return op(lx, 2, T_IS_NOT_EQUAL);
        return op(lx, 1, '<');
    case '>':
        if (p[1] == '>')
            return p[2] == '=' ? op(lx, 3, T_SR_EQUAL) : op(lx, 2, T_SR);
        return p[1] == '=' ? op(lx, 2, T_IS_GREATER_OR_EQUAL) : op(lx, 1, '>');
    case '=':
        if (p[1] == '=')
            return p[2] == '=' ? op(lx, 3, T_IS_IDENTICAL) : op(lx, 2, T_IS_EQUAL);
        return p[1] == '>' ? op(lx, 2, T_DOUBLE_ARROW) : op(lx, 1, '=');
    case '!':
        if (p[1] == '=')
            return p[2] == '=' ? op(lx, 3, T_IS_NOT_IDENTICAL) : op(lx, 2, T_IS_NOT_EQUAL);
        return op(lx, 1, '!');
    case '+':
        if (p[1] == '+')
            return op(lx, 2, T_INC);
        return p[1] == '=' ? op(lx, 2, T_PLUS_EQUAL) : op(lx, 1, '+');
    case '-':
        if (p[1] == '>') {
            // The push comes before the operator is returned, so the next call already runs
            // lex_property.
            lex_push_state(lx, LEX_LOOKING_FOR_PROPERTY);
            return op(lx, 2, T_OBJECT_OPERATOR);
        }
        if (p[1] == '-')
            return op(lx, 2, T_DEC);
        return p[1] == '=' ? op(lx, 2, T_MINUS_EQUAL) : op(lx, 1, '-');
    case '*':
        return p[1] == '=' ? op(lx, 2, T_MUL_EQUAL) : op(lx, 1, '*');
    case '%':
        return p[1] == '=' ? op(lx, 2, T_MOD_EQUAL) : op(lx, 1, '%');
    case '&':
        if (p[1] == '&')
            return op(lx, 2, T_BOOLEAN_AND);
        return p[1] == '=' ? op(lx, 2, T_AND_EQUAL) : op(lx, 1, '&');
    case '|':
        if (p[1] == '|')
            return op(lx, 2, T_BOOLEAN_OR);
        return p[1] == '=' ? op(lx, 2, T_OR_EQUAL) : op(lx, 1, '|');
    case '^':
        return p[1] == '=' ? op(lx, 2, T_XOR_EQUAL) : op(lx, 1, '^');
    case ':':
        return p[1] == ':' ? op(lx, 2, T_PAAMAYIM_NEKUDOTAYIM) : op(lx, 1, ':');
    case '\\':
        return op(lx, 1, T_NS_SEPARATOR);
    case '(':
        return lex_paren(lx);
    case '{':
        // Code pushes its own mode so that every '{' has a level to pop. Otherwise the '}' of a
        // nested block inside "{$" in a string would return to the string too early.
        lex_push_state(lx, LEX_SCRIPTING);
        return op(lx, 1, '{');
    case '}':
        lex_pop_state(lx);
        return op(lx, 1, '}');
    case ';':
    case ',':
    case '[':
    case ']':
    case ')':
    case '~':
    case '@':
        return op(lx, 1, c);
    default:
        return lex_bad_character(lx);
    }
}

/* After "->": white space, another "->", or a name taken as it stands. */
static int lex_property(lexer *lx, lex_token *tok)
{
    const char *p = lx->cur;
    if (p < lx->end && lex_is((unsigned char) *p, CC_SPACE))
        return lex_whitespace(lx);
    // The mode was pushed by the first "->", so another one directly after it must not push again;
    // the single pop below restores the code mode.
    if (p[0] == '-' && p[1] == '>')
        return op(lx, 2, T_OBJECT_OPERATOR);
    // Anything else ends this mode, name or not. For "->$b" nothing is consumed, and LEX_AGAIN
    // lets the restored mode scan the '$'.
    lex_pop_state(lx);
    if (lex_is((unsigned char) *p, CC_LABEL_START)) {
        const char *e = lex_skip_label(p);
        lex_set_string(tok, p, (size_t) (e - p));
        lx->cur = e;
        return T_STRING;
    }
    return LEX_AGAIN;
}

// Loops until a scanner yields a real token, so LEX_AGAIN never reaches the caller.
int lexer_next(lexer *lx, lex_token *tok)
{
    for (;;) {
        // Start and line are set anew on each pass, before scanning: a token over several lines
        // reports its first, and a skipped bad character is not part of the next token's text.
        tok->text = lx->cur;
        tok->line = lx->line;
        tok->value_type = LEX_VALUE_NONE;
        int kind;
        switch (lx->state) {
        case LEX_INITIAL:
            kind = lex_inline(lx, tok);
            break;
        case LEX_SCRIPTING:
            kind = lex_code(lx, tok);
            break;
        case LEX_LOOKING_FOR_PROPERTY:
            kind = lex_property(lx, tok);
            break;
        case LEX_DOUBLE_QUOTES:
        case LEX_BACKQUOTE:
        case LEX_HEREDOC:
            kind = lex_in_string(lx, tok);
            break;
        case LEX_NOWDOC:
            kind = lex_in_nowdoc(lx, tok);
            break;
        case LEX_END_HEREDOC:
            kind = lex_end_heredoc(lx, tok);
            break;
        case LEX_VAR_OFFSET:
            kind = lex_var_offset(lx, tok);
            break;
        // LEX_LOOKING_FOR_VARNAME is the one mode without a case of its own; a mode added to
        // lex_state would also land here until it gets one.
        default:
            kind = lex_looking_for_varname(lx, tok);
            break;
        }
        if (kind != LEX_AGAIN) {
            tok->kind = kind;
            // The scanners only move lx->cur, so the raw length is simply the distance covered
            // since the start of this pass.
            tok->text_len = (uint32_t) (lx->cur - tok->text);
            return kind;
        }
    }
}
