/*
** strip_tags.cpp: strip_tags(), text without its HTML and PHP tags and
** comments, keeping the tags the caller allows ("<a><b>"). Quotes inside
** a tag may hold '>', and a '<' followed by white space is text.
*/
#include <ctype.h>
#include "ext/standard/php_string.h"

/* States of the scanner. */
#define STRIP_TEXT 0
// In this state the characters are dropped, or collected in the tag buffer when there is an allow
// list.
#define STRIP_TAG 1
// Entered at "<?" and left at "?>".
#define STRIP_PHP 2
#define STRIP_DECLARATION 3 /* <!...> */
#define STRIP_COMMENT 4     /* <!-- ... --> */

/* Is the tag in tag[0..len) (as "<name ...>" or "</name>") among the
** allowed ones, given as lower-case "<name>" sequences? */
static int php_tag_allowed(const char *tag, size_t len, const char *allow)
{
    smart_str norm = {};
    size_t i = 1;

    smart_str_appendc(&norm, '<');
    if (i < len && tag[i] == '/') {
        i++;
    }
    while (i < len && !isspace((unsigned char) tag[i]) && tag[i] != '>' && tag[i] != '/') {
        smart_str_appendc(&norm, (char) tolower((unsigned char) tag[i]));
        i++;
    }
    smart_str_appendc(&norm, '>');
    smart_str_0(&norm);
    int found = strstr(allow, norm.c) != NULL;
    smart_str_free(&norm);
    return found;
}

// Walks the bytes once with a small state machine and appends the text to out. With an allow list,
// a tag is collected until its '>' and then written or dropped as a whole. The allow string must
// be NULL or lower case, since php_tag_allowed compares exactly.
static void php_strip_tags(const char *buf, int len, const char *allow, smart_str *out)
{
    int state = STRIP_TEXT, depth = 0;
    char in_q = 0, lc = 0;
    smart_str tag = {};

    for (int i = 0; i < len; i++) {
        char c = buf[i];
        char prev = i > 0 ? buf[i - 1] : 0;
        switch (c) {
        case '<':
            if (in_q) {
                break;
            }
            if (state == STRIP_TEXT) {
                // This holds just when there is no allow list; with one, "< b" opens a tag as
                // well.
                if (i + 1 < len && isspace((unsigned char) buf[i + 1]) && !allow) {
                    smart_str_appendc(out, c);
                    break;
                }
                state = STRIP_TAG;
                lc = '<';
                if (allow) {
                    smart_str_appendc(&tag, c);
                }
            } else if (state == STRIP_TAG) {
                // Counts a '<' nested inside a tag, so that in "<a<b>c>" the first '>' lowers the
                // depth and the second closes the tag.
                depth++;
            }
            break;
        case '>':
            if (depth) {
                depth--;
                break;
            }
            if (in_q) {
                break;
            }
            switch (state) {
            case STRIP_TAG:
                lc = '>';
                state = STRIP_TEXT;
                if (allow) {
                    smart_str_appendc(&tag, c);
                    if (php_tag_allowed(tag.c, tag.len, allow)) {
                        smart_str_appendl(out, tag.c, tag.len);
                    }
                    // Resetting the length keeps the memory for the next tag.
                    tag.len = 0;
                }
                break;
            case STRIP_PHP:
                if (lc != '"' && prev == '?') {
                    state = STRIP_TEXT;
                }
                break;
            case STRIP_DECLARATION:
                state = STRIP_TEXT;
                break;
            case STRIP_COMMENT:
                // The two dashes may be those of the opening, so "<!-->" is a complete comment.
                if (i >= 2 && buf[i - 1] == '-' && buf[i - 2] == '-') {
                    state = STRIP_TEXT;
                }
                break;
            default:
                smart_str_appendc(out, c);
                break;
            }
            break;
        case '"':
        case '\'':
            // An apostrophe in a comment, as in "don't", would otherwise open a quote and hide the
            // closing "-->".
            if (state == STRIP_COMMENT) {
                break;
            }
            if (state == STRIP_TEXT) {
                smart_str_appendc(out, c);
            } else if (allow && state == STRIP_TAG) {
                smart_str_appendc(&tag, c);
            }
            if (state == STRIP_PHP && prev != '\\') {
                lc = lc == c ? 0 : c;
            }
            // in_q holds the quote character that is open, and just the same character closes it,
            // so the apostrophe in "it's" inside double quotes changes nothing. A backslash
            // escapes a quote in PHP code and declarations but not in an ordinary tag, where HTML
            // gives it no such meaning.
            if (state != STRIP_TEXT && (state == STRIP_TAG || prev != '\\') &&
                (!in_q || c == in_q)) {
                in_q = in_q ? 0 : c;
            }
            break;
        case '?':
            if (state == STRIP_TAG && prev == '<') {
                state = STRIP_PHP;
                // Drops the '<' already collected, so a later allowed tag does not start with it.
                tag.len = 0;
                break;
            }
            goto regular;
        case '!':
            if (state == STRIP_TAG && prev == '<') {
                state = STRIP_DECLARATION;
                tag.len = 0;
                break;
            }
            goto regular;
        case '-':
            // At the second dash of "<!--" the two bytes before it are "!-", which turns the
            // declaration into a comment.
            if (state == STRIP_DECLARATION && i >= 2 && prev == '-' && buf[i - 2] == '!') {
                state = STRIP_COMMENT;
                break;
            }
            goto regular;
        default:
        regular:
            if (state == STRIP_TEXT) {
                smart_str_appendc(out, c);
            } else if (allow && state == STRIP_TAG) {
                smart_str_appendc(&tag, c);
            }
            break;
        }
    }
    // A tag still open at the end of the input was not written to out, so it is lost along with
    // what followed its '<'.
    smart_str_free(&tag);
}

/* strip_tags(string $str [, string $allowable_tags]) */
PHP_FUNCTION(strip_tags)
{
    char *str, *allow = NULL;
    int str_len, allow_len = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|s", &str, &str_len, &allow,
                              &allow_len) == FAILURE) {
        return;
    }
    // Lowercasing works in place, so it is done on a copy to leave the caller's argument alone. An
    // empty list becomes NULL and acts like no list.
    char *allow_lc = allow_len ? php_strtolower(estrndup(allow, allow_len), allow_len) : NULL;
    smart_str out = {};
    php_strip_tags(str, str_len, allow_lc, &out);
    if (allow_lc) {
        efree(allow_lc);
    }
    RETURN_SMART_STR(out);
}
