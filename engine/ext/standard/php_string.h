/*
** php_string.h: the string functions of "standard" (and strlen and the
** strcmp family, which belong to "Core"), and the helpers that other
** functions of the module share with them.
*/
#ifndef PHP_STRING_H
#define PHP_STRING_H

#include "php.h"
#include "ext/standard/php_smart_str.h"

#define STR_PAD_LEFT 0
#define STR_PAD_RIGHT 1
#define STR_PAD_BOTH 2

BEGIN_EXTERN_C()

/* string.cpp */
PHP_FUNCTION(strlen);
PHP_FUNCTION(substr);
PHP_FUNCTION(str_repeat);
PHP_FUNCTION(str_pad);
PHP_FUNCTION(strrev);
PHP_FUNCTION(chunk_split);
PHP_FUNCTION(chr);
PHP_FUNCTION(ord);
PHP_FUNCTION(substr_count);
PHP_FUNCTION(nl2br);
PHP_FUNCTION(wordwrap);
PHP_FUNCTION(str_word_count);
PHP_FUNCTION(strspn);
PHP_FUNCTION(strcspn);
PHP_FUNCTION(str_shuffle);
PHP_FUNCTION(quotemeta);

/* string_search.cpp */
PHP_FUNCTION(strpos);
PHP_FUNCTION(stripos);
PHP_FUNCTION(strrpos);
PHP_FUNCTION(strripos);
PHP_FUNCTION(strstr);
PHP_FUNCTION(stristr);
PHP_FUNCTION(strrchr);

/* string_split.cpp */
PHP_FUNCTION(explode);
PHP_FUNCTION(implode);
PHP_FUNCTION(str_split);

/* string_case.cpp */
PHP_FUNCTION(strtolower);
PHP_FUNCTION(strtoupper);
PHP_FUNCTION(ucfirst);
PHP_FUNCTION(lcfirst);
PHP_FUNCTION(ucwords);

/* string_trim.cpp */
PHP_FUNCTION(trim);
PHP_FUNCTION(ltrim);
PHP_FUNCTION(rtrim);
PHP_FUNCTION(addslashes);
PHP_FUNCTION(stripslashes);
PHP_FUNCTION(addcslashes);

/* string_replace.cpp */
PHP_FUNCTION(str_replace);
PHP_FUNCTION(str_ireplace);
PHP_FUNCTION(strtr);
PHP_FUNCTION(substr_replace);

/* string_compare.cpp */
PHP_FUNCTION(strcmp);
PHP_FUNCTION(strncmp);
PHP_FUNCTION(strcasecmp);
PHP_FUNCTION(strncasecmp);
PHP_FUNCTION(strnatcmp);
PHP_FUNCTION(strnatcasecmp);
PHP_FUNCTION(substr_compare);
PHP_FUNCTION(similar_text);
PHP_FUNCTION(levenshtein);

/* html.cpp */
PHP_FUNCTION(htmlspecialchars);
PHP_FUNCTION(htmlspecialchars_decode);

/* strip_tags.cpp */
PHP_FUNCTION(strip_tags);

/* csv.cpp */
PHP_FUNCTION(str_getcsv);

/* versioning.cpp */
PHP_FUNCTION(version_compare);

/* formatted_print.cpp */
PHP_FUNCTION(sprintf);
PHP_FUNCTION(vsprintf);
PHP_FUNCTION(printf);
PHP_FUNCTION(vprintf);

/* The 256-entry mask of the characters a list names, with "a..z" ranges;
** malformed ranges are warned about and skipped. */
void php_charmask(const unsigned char *input, int len, char *mask, void ***tsrm_ls);

/* trim's work on str[0..len-1]: mode 1 left, 2 right, 3 both; with
** what == NULL the default list " \t\n\r\0\x0B". Writes into return_value. */
void php_trim(char *c, int len, char *what, int what_len, zval *return_value, int mode,
              void ***tsrm_ls);

/* The string form of a value: the value itself when it is a string, else
** *copy (made for it); zval_dtor(copy) releases it either way. */
zval *php_string_form(zval *value, zval *copy);

/* The first occurrence of needle in haystack[0..end), or NULL. */
const char *php_memnstr(const char *haystack, const char *needle, int needle_len,
                        const char *end);

/* The string with ASCII letters lowered (or raised), in place. */
char *php_strtolower(char *s, size_t len);
char *php_strtoupper(char *s, size_t len);

/* Natural-order comparison of two strings: -1, 0 or 1. */
int strnatcmp_ex(const char *a, size_t a_len, const char *b, size_t b_len, int fold_case);

/* The string form of each element of `pieces`, glued, into return_value. */
void php_implode(const char *glue, int glue_len, HashTable *pieces, zval *return_value,
                 void ***tsrm_ls);

/* Backslashes before the characters of the list (as addcslashes). */
char *php_addcslashes(const char *str, int length, int *new_length, const char *what,
                      int wlength, void ***tsrm_ls);

/* The characters that a case-insensitive or sensitive search with
** str_replace's rules replaces: every occurrence of needle in haystack by
** str, counting the replacements in *replace_count. */
void php_str_to_str_ex(smart_str *out, const char *haystack, int length, const char *needle,
                       int needle_len, const char *str, int str_len, int case_sensitivity,
                       long *replace_count);

END_EXTERN_C()

#endif
