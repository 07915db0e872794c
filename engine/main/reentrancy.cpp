/*
** reentrancy.cpp: strtok with the caller keeping the position, so that
** request threads can cut strings at the same time.
*/
#include <string.h>
#include "php_reentrancy.h"

PHPAPI char *php_strtok_r(char *s, const char *delim, char **last)
{
    if (s == NULL) {
        s = *last;
        if (s == NULL) {
            return NULL;
        }
    }
    s += strspn(s, delim);
    if (*s == '\0') {
        *last = NULL;
        return NULL;
    }
    char *token = s;
    s += strcspn(s, delim);
    if (*s == '\0') {
        *last = NULL;
    } else {
        *s = '\0';
        *last = s + 1;
    }
    return token;
}
