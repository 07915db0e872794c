/*
** string_split.cpp: strings into pieces and pieces into strings:
** explode (with a limit, negative to drop pieces from the end), implode
** and join (glue first or last), str_split.
*/
#include <limits.h>
#include "ext/standard/php_string.h"

/* explode(string $delimiter, string $string [, int $limit]) */
PHP_FUNCTION(explode)
{
    char *delim, *str;
    int delim_len, str_len;
    // With no limit given, the count can't run out in practice and every piece is returned.
    long limit = LONG_MAX;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ss|l", &delim, &delim_len, &str,
                              &str_len, &limit) == FAILURE) {
        return;
    }
    if (delim_len == 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Empty delimiter");
        RETURN_FALSE;
    }
    array_init(return_value);
    if (str_len == 0) {
        // An empty string counts as one empty piece, which a negative limit drops, leaving an
        // empty array.
        if (limit >= 0) {
            add_next_index_stringl(return_value, "", 0, 1);
        }
        return;
    }
    const char *p1 = str, *endp = str + str_len;
    const char *p2 = php_memnstr(str, delim, delim_len, endp);
    if (p2 == NULL) {
        /* no delimiter: the whole string, unless the limit drops it */
        if (limit >= 0) {
            add_next_index_stringl(return_value, str, str_len, 1);
        }
        return;
    }
    if (limit >= 0) {
        // A limit of 0 acts as 1, which gives the whole string as one piece.
        if (limit == 0) {
            limit = 1;
        }
        do {
            // The limit is counted down before a piece is cut, so the last allowed piece is left
            // for the line after the loop and takes all the remaining text. With limit 2, "a,b,c"
            // gives "a" and then "b,c".
            if (--limit <= 0) {
                break;
            }
            add_next_index_stringl(return_value, p1, p2 - p1, 1);
            p1 = p2 + delim_len;
        } while ((p2 = php_memnstr(p1, delim, delim_len, endp)) != NULL);
        add_next_index_stringl(return_value, p1, endp - p1, 1);
        return;
    }
    /* negative limit: every piece but the last -limit ones */
    long allocated = 16, found = 0;
    // How many pieces to keep is known only after all have been found, so this first records where
    // each one starts. The entries point into str, and the list alone is freed at the end.
    const char **positions = (const char **) safe_emalloc(allocated, sizeof(char *), 0);
    positions[found++] = p1;
    do {
        // The room is checked before each write, and the list doubles when full.
        if (found >= allocated) {
            allocated *= 2;
            positions = (const char **) safe_erealloc(positions, allocated, sizeof(char *), 0);
        }
        positions[found++] = p1 = p2 + delim_len;
    } while ((p2 = php_memnstr(p1, delim, delim_len, endp)) != NULL);
    // For "a,b,c" with limit -1 the starts are 0, 2 and 4, so to_return is 3 - 1 = 2. If the limit
    // drops as many pieces as there are, or more, the loop does not run and the array stays empty.
    long to_return = limit + found;
    for (long i = 0; i < to_return; i++) {
        // A piece ends where the delimiter before the next start begins: (2 - 1) - 0 = 1 byte for
        // "a". The entry at i + 1 exists because to_return is less than found.
        add_next_index_stringl(return_value, positions[i],
                               (positions[i + 1] - delim_len) - positions[i], 1);
    }
    efree(positions);
}

// Joins the values of pieces in table order with glue between them and puts the string in
// return_value; the keys play no part.
void php_implode(const char *glue, int glue_len, HashTable *pieces, zval *return_value,
                 void ***tsrm_ls)
{
    smart_str out = {};
    HashPosition pos;
    zval **entry;
    int first = 1;

    for (zend_hash_internal_pointer_reset_ex(pieces, &pos);
         zend_hash_get_current_data_ex(pieces, (void **) &entry, &pos) == SUCCESS;
         zend_hash_move_forward_ex(pieces, &pos)) {
        zval copy;
        int use_copy;

        // Glue goes before every piece but the first, so none is left at the end.
        if (!first) {
            smart_str_appendl(&out, glue, glue_len);
        }
        first = 0;
        // use_copy tells whether a converted string was made in copy. A piece that needed no
        // conversion is read in place, so copy is not set up and must not be destroyed.
        zend_make_printable_zval(*entry, &copy, &use_copy);
        zval *s = use_copy ? &copy : *entry;
        smart_str_appendl(&out, Z_STRVAL_P(s), Z_STRLEN_P(s));
        if (use_copy) {
            zval_dtor(&copy);
        }
    }
    RETVAL_SMART_STR(out);
}

/* implode([string $glue,] array $pieces), or with the two the other way
** round */
PHP_FUNCTION(implode)
{
    zval *arg1, *arg2 = NULL;
    zval glue_copy;
    HashTable *pieces;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z|z", &arg1, &arg2) == FAILURE) {
        return;
    }
    INIT_ZVAL(glue_copy);
    // With one argument it must be the array, and the pieces are joined with nothing between them.
    if (arg2 == NULL) {
        if (Z_TYPE_P(arg1) != IS_ARRAY) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "Argument must be an array");
            return;
        }
        ZVAL_STRINGL(&glue_copy, "", 0, 1);
        pieces = Z_ARRVAL_P(arg1);
    } else if (Z_TYPE_P(arg1) == IS_ARRAY) {
        // Converting the argument itself would change the caller's value, so a duplicate is made
        // first. If both arguments are arrays, this branch is taken: the first supplies the pieces
        // and the second is converted to the glue.
        glue_copy = *arg2;
        zval_copy_ctor(&glue_copy);
        convert_to_string(&glue_copy);
        pieces = Z_ARRVAL_P(arg1);
    } else if (Z_TYPE_P(arg2) == IS_ARRAY) {
        glue_copy = *arg1;
        zval_copy_ctor(&glue_copy);
        convert_to_string(&glue_copy);
        pieces = Z_ARRVAL_P(arg2);
    } else {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Invalid arguments passed");
        return;
    }
    php_implode(Z_STRVAL(glue_copy), Z_STRLEN(glue_copy), pieces, return_value, tsrm_ls);
    // Each path that gets here has given glue_copy a string of its own, which is released now that
    // the join is done.
    zval_dtor(&glue_copy);
}

/* str_split(string $string [, int $split_length = 1]) */
PHP_FUNCTION(str_split)
{
    char *str;
    int str_len;
    long split_length = 1;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|l", &str, &str_len, &split_length) ==
        FAILURE) {
        return;
    }
    if (split_length <= 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING,
                         "The length of each segment must be greater than zero");
        RETURN_FALSE;
    }
    // Rounds up the number of pieces: 7 bytes in threes give (7 - 1) / 3 + 1 = 3.
    array_init_size(return_value, (uint) ((str_len - 1) / split_length + 1));
    // This also covers the empty string, which gives an array holding one empty string. Past this
    // point split_length is less than str_len, so the cast to int below loses nothing.
    if (split_length >= str_len) {
        add_next_index_stringl(return_value, str, str_len, 1);
        return;
    }
    for (int pos = 0; pos < str_len; pos += split_length) {
        // The last piece may be shorter: "abcdefg" in threes gives "abc", "def" and "g".
        int n = str_len - pos < split_length ? str_len - pos : (int) split_length;
        add_next_index_stringl(return_value, str + pos, n, 1);
    }
}
