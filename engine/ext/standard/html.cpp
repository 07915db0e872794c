/*
** html.cpp: htmlspecialchars and htmlspecialchars_decode: the five
** characters that HTML gives a meaning (&, ", ', <, >) as entities and
** back. Input is UTF-8 (or a single-byte character set); ill-formed UTF-8
** gives an empty string unless ENT_IGNORE drops or ENT_SUBSTITUTE replaces
** the bad bytes.
*/
#include <ctype.h>
#include <strings.h>
#include "ext/standard/php_string.h"
#include "ext/standard/php_html.h"

/* The length of the well-formed UTF-8 character at s[0..len), or 0. */
static int php_utf8_char_len(const unsigned char *s, int len)
{
    unsigned char c = s[0];
    int need;
    unsigned int cp;

    if (c < 0x80) {
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        need = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 4;
        cp = c & 0x07;
    } else {
        // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and
        // 0xF5 upwards would pass 0x10FFFF.
        return 0;
    }
    // Must come before the loop, which reads need - 1 further bytes; a character cut off by the
    // end of the string counts as ill-formed.
    if (len < need) {
        return 0;
    }
    for (int i = 1; i < need; i++) {
        if ((s[i] & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    // Refuses overlong forms, surrogates and values beyond Unicode. E0 80 AF has the right bit
    // pattern but yields 0x2F, which belongs in one byte.
    if ((need == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (need == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
        return 0;
    }
    return need;
}

/* Does s[0..len) begin (after an '&') with an entity that is already
** there: &name; &#123; or &#x1F; ? */
static int php_is_entity(const char *s, int len)
{
    int i = 0;

    if (i < len && s[i] == '#') {
        i++;
        int hex = i < len && (s[i] == 'x' || s[i] == 'X');
        if (hex) {
            i++;
        }
        int start = i;
        while (i < len && (hex ? isxdigit((unsigned char) s[i]) : isdigit((unsigned char) s[i]))) {
            i++;
        }
        // Wants at least one digit and the closing semicolon, so "#;" and "#12" fail. The number
        // itself is not looked at.
        return i > start && i < len && s[i] == ';';
    }
    if (i >= len || !isalpha((unsigned char) s[i])) {
        return 0;
    }
    // A name is judged by its shape alone, not looked up: "foo;" passes as well as "lt;".
    while (i < len && isalnum((unsigned char) s[i])) {
        i++;
    }
    return i < len && s[i] == ';';
}

/* htmlspecialchars(string $string [, int $flags = ENT_COMPAT | ENT_HTML401
** [, string $encoding = 'UTF-8' [, bool $double_encode = true]]]) */
PHP_FUNCTION(htmlspecialchars)
{
    char *str, *hint_charset = NULL;
    int str_len, hint_charset_len = 0;
    long flags = ENT_COMPAT;
    zend_bool double_encode = 1;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|ls!b", &str, &str_len, &flags,
                              &hint_charset, &hint_charset_len, &double_encode) == FAILURE) {
        return;
    }
    int utf8 = 1;
    if (hint_charset && hint_charset_len) {
        if (!strcasecmp(hint_charset, "ISO-8859-1") || !strcasecmp(hint_charset, "ISO8859-1") ||
            !strcasecmp(hint_charset, "latin1") || !strcasecmp(hint_charset, "cp1252") ||
            !strcasecmp(hint_charset, "Windows-1252")) {
            // Every byte is then a character of length 1, so the handling of ill-formed input
            // below is not reached.
            utf8 = 0;
        } else if (strcasecmp(hint_charset, "UTF-8") && strcasecmp(hint_charset, "utf8")) {
            // Only a warning: utf8 stays 1 and the call goes on.
            php_error_docref(NULL, tsrm_ls, E_WARNING, "charset `%s' not supported, assuming utf-8",
                             hint_charset);
        }
    }
    const char *apos = (flags & ENT_DOCTYPE_MASK) == ENT_HTML5 ? "&apos;" : "&#039;";
    smart_str out = {};
    for (int i = 0; i < str_len;) {
        // The loop condition leaves at least one byte here, which php_utf8_char_len relies on when
        // it reads s[0].
        int n = utf8 ? php_utf8_char_len((const unsigned char *) str + i, str_len - i) : 1;
        if (n == 0) {
            // ENT_SUBSTITUTE wins if both flags are set. With neither, one bad byte discards all
            // the output gathered so far.
            if (flags & ENT_SUBSTITUTE) {
                smart_str_appends(&out, "\xEF\xBF\xBD");
            } else if (!(flags & ENT_IGNORE)) {
                smart_str_free(&out);
                RETURN_EMPTY_STRING();
            }
            // Steps over one byte only, so that what follows is examined afresh: in "\xE2<" the
            // '<' is still escaped.
            i++;
            continue;
        }
        // The characters to escape are all ASCII, so a longer sequence can be copied whole.
        if (n > 1) {
            smart_str_appendl(&out, str + i, n);
            i += n;
            continue;
        }
        char c = str[i++];
        switch (c) {
        case '&':
            // i is already past the '&'. With double_encode off, "&lt;" keeps its '&' here and the
            // later turns copy "lt;" unchanged; with it on, the result is "&amp;lt;".
            if (!double_encode && php_is_entity(str + i, str_len - i)) {
                smart_str_appendc(&out, '&');
            } else {
                smart_str_appends(&out, "&amp;");
            }
            break;
        case '"':
            if (flags & ENT_HTML_QUOTE_DOUBLE) {
                smart_str_appends(&out, "&quot;");
            } else {
                smart_str_appendc(&out, c);
            }
            break;
        case '\'':
            if (flags & ENT_HTML_QUOTE_SINGLE) {
                smart_str_appends(&out, apos);
            } else {
                smart_str_appendc(&out, c);
            }
            break;
        case '<':
            smart_str_appends(&out, "&lt;");
            break;
        case '>':
            smart_str_appends(&out, "&gt;");
            break;
        default:
            smart_str_appendc(&out, c);
            break;
        }
    }
    RETURN_SMART_STR(out);
}

/* htmlspecialchars_decode(string $string [, int $flags = ENT_COMPAT | ENT_HTML401]) */
PHP_FUNCTION(htmlspecialchars_decode)
{
    char *str;
    int str_len;
    long flags = ENT_COMPAT;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|l", &str, &str_len, &flags) ==
        FAILURE) {
        return;
    }
    // Spellings tried in order at each '&'. Quote entities are decoded only if the matching quote
    // flag is set; otherwise they stay as they are.
    struct {
        const char *entity;
        char c;
        long needs; /* quote flag that must be set, or 0 */
    } table[] = {
        {"&amp;", '&', 0},      {"&#38;", '&', 0},     {"&#x26;", '&', 0},
        {"&lt;", '<', 0},       {"&#60;", '<', 0},     {"&#x3c;", '<', 0},
        {"&gt;", '>', 0},       {"&#62;", '>', 0},     {"&#x3e;", '>', 0},
        {"&quot;", '"', ENT_HTML_QUOTE_DOUBLE},        {"&#34;", '"', ENT_HTML_QUOTE_DOUBLE},
        {"&#x22;", '"', ENT_HTML_QUOTE_DOUBLE},        {"&#039;", '\'', ENT_HTML_QUOTE_SINGLE},
        {"&#39;", '\'', ENT_HTML_QUOTE_SINGLE},        {"&#x27;", '\'', ENT_HTML_QUOTE_SINGLE},
    };
    // &apos; is left out of the table because it also depends on the document type: it is not
    // decoded under HTML 4.01.
    int apos_named = (flags & ENT_DOCTYPE_MASK) != ENT_HTML401;
    smart_str out = {};
    for (int i = 0; i < str_len;) {
        int done = 0;
        if (str[i] == '&') {
            for (size_t t = 0; t < sizeof(table) / sizeof(table[0]) && !done; t++) {
                int len = (int) strlen(table[t].entity);
                // The length is checked before the comparison, so it stays inside the string.
                // Numeric entities ignore case, making "&#X3C;" equal to "&#x3c;", but names must
                // match exactly.
                if ((!table[t].needs || (flags & table[t].needs)) && len <= str_len - i &&
                    !(table[t].entity[1] == '#' ? strncasecmp : strncmp)(str + i, table[t].entity, len)) {
                    smart_str_appendc(&out, table[t].c);
                    // Moves past the whole entity, so its result is not decoded again: "&amp;lt;"
                    // becomes "&lt;", not "<".
                    i += len;
                    done = 1;
                }
            }
            if (!done && apos_named && (flags & ENT_HTML_QUOTE_SINGLE) && str_len - i >= 6 &&
                !strncmp(str + i, "&apos;", 6)) {
                smart_str_appendc(&out, '\'');
                i += 6;
                done = 1;
            }
        }
        // Also takes an '&' that begins no known entity, which is copied as it stands.
        if (!done) {
            smart_str_appendc(&out, str[i++]);
        }
    }
    RETURN_SMART_STR(out);
}
