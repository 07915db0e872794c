/*
** zend_string.cpp: interned strings and the ASCII lower-case helpers.
**
** Interned strings live in one persistent arena, so zend_is_interned is an
** address-range test that any thread may make without a lock. The arena
** and its lookup table are written only while interning is open, which is
** during process start-up, before any request thread exists; once closed,
** zend_new_interned_string hands back its argument and nothing writes to
** the arena again. A full arena interns nothing more.
*/
#include "zend.h"
#include "zend_string.h"

#define ZEND_INTERNED_ARENA_SIZE (1024 * 1024)

static const char *zend_new_interned_string_closed(const char *str, int len, int free_src,
                                                   void ***tsrm_ls);

ZEND_API const char *(*zend_new_interned_string)(const char *str, int len, int free_src,
                                                  void ***tsrm_ls) =
    zend_new_interned_string_closed;

static char *interned_start; /* the arena */
static char *interned_top;   /* end of the strings written so far */
static char *interned_end;
static HashTable interned_table; /* string bytes -> their copy in the arena */
static zend_bool interned_table_open;

static const char *zend_new_interned_string_closed(const char *str, int len, int free_src,
                                                   void ***tsrm_ls)
{
    return str;
}

static const char *zend_new_interned_string_open(const char *str, int len, int free_src,
                                                 void ***tsrm_ls)
{
    ulong h;
    const char **found;
    char *copy;

    if (len <= 0 || zend_is_interned(str))
        return str;
    h = zend_inline_hash_func(str, len);
    if (zend_hash_quick_find(&interned_table, str, len, h, (void **) &found) == SUCCESS) {
        if (free_src)
            efree((char *) str);
        return *found;
    }
    if ((size_t) len > (size_t) (interned_end - interned_top))
        return str;
    copy = interned_top;
    memcpy(copy, str, len);
    interned_top += len;
    zend_hash_quick_add(&interned_table, copy, len, h, &copy, sizeof(char *), NULL);
    if (free_src)
        efree((char *) str);
    return copy;
}

ZEND_API zend_bool zend_is_interned(const char *s)
{
    return s >= interned_start && s < interned_top;
}

void zend_interned_strings_init(void ***tsrm_ls)
{
    interned_start = (char *) __zend_malloc(ZEND_INTERNED_ARENA_SIZE);
    interned_top = interned_start;
    interned_end = interned_start + ZEND_INTERNED_ARENA_SIZE;
    zend_hash_init(&interned_table, 1024, NULL, NULL, 1);
    interned_table_open = 1;
    zend_new_interned_string = zend_new_interned_string_open;
}

void zend_interned_strings_close(void ***tsrm_ls)
{
    zend_new_interned_string = zend_new_interned_string_closed;
    if (interned_table_open) {
        zend_hash_destroy(&interned_table);
        interned_table_open = 0;
    }
}

void zend_interned_strings_dtor(void ***tsrm_ls)
{
    zend_interned_strings_close(tsrm_ls);
    free(interned_start);
    interned_start = interned_top = interned_end = NULL;
}

static inline char zend_tolower_ascii(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char) (c + ('a' - 'A')) : c;
}

ZEND_API char *zend_str_tolower_copy(char *dest, const char *source, unsigned int length)
{
    unsigned int i;

    for (i = 0; i < length; i++)
        dest[i] = zend_tolower_ascii(source[i]);
    dest[length] = '\0';
    return dest;
}

ZEND_API void zend_str_tolower(char *str, unsigned int length)
{
    unsigned int i;

    for (i = 0; i < length; i++)
        str[i] = zend_tolower_ascii(str[i]);
}

ZEND_API char *zend_str_tolower_dup(const char *source, unsigned int length)
{
    return zend_str_tolower_copy((char *) emalloc(length + 1), source, length);
}
