/*
** html_escape.cpp: text made safe for HTML, for the pages and messages
** this layer writes as HTML (the info page, errors with html_errors).
*/
#include "php.h"

static const char *php_html_entity(char c)
{
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case '\'':
            return "&#039;";
        default:
            return NULL;
    }
}

PHPAPI char *php_escape_html_text(const char *text, size_t len, size_t *new_len)
{
    size_t out_len = 0;
    for (size_t i = 0; i < len; i++) {
        const char *entity = php_html_entity(text[i]);
        out_len += entity ? strlen(entity) : 1;
    }
    char *out = (char *) emalloc(out_len + 1), *q = out;
    for (size_t i = 0; i < len; i++) {
        const char *entity = php_html_entity(text[i]);
        if (entity) {
            size_t n = strlen(entity);
            memcpy(q, entity, n);
            q += n;
        } else {
            *q++ = text[i];
        }
    }
    *q = '\0';
    if (new_len) {
        *new_len = out_len;
    }
    return out;
}
