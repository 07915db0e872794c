/*
** zend_string.h: interned strings and string helpers.
**
** Interned strings are one persistent copy of a byte string, shared by
** everything that names it (function names, keys, literals). Interning is
** open during start-up; afterwards the table is read-only and shared by
** all threads, and requests get their own copies of anything new. Code
** must never free an interned string: str_efree checks first.
*/
#ifndef ZEND_STRING_H
#define ZEND_STRING_H

#include "zend.h"

BEGIN_EXTERN_C()

/* Returns the interned copy of str[0..len-1] (len counts the NUL), or str
** itself when interning is closed; frees str when free_src and it was
** interned. */
extern ZEND_API const char *(*zend_new_interned_string)(const char *str, int len, int free_src,
                                                         void ***tsrm_ls);
ZEND_API zend_bool zend_is_interned(const char *s);

void zend_interned_strings_init(void ***tsrm_ls);
void zend_interned_strings_close(void ***tsrm_ls);
void zend_interned_strings_dtor(void ***tsrm_ls);

ZEND_API char *zend_str_tolower_copy(char *dest, const char *source, unsigned int length);
ZEND_API void zend_str_tolower(char *str, unsigned int length);
ZEND_API char *zend_str_tolower_dup(const char *source, unsigned int length);

END_EXTERN_C()

#define IS_INTERNED(s) zend_is_interned(s)
#define str_efree(s) do { if (!IS_INTERNED(s)) efree((char *) (s)); } while (0)
#define str_free(s) do { if (!IS_INTERNED(s)) free((char *) (s)); } while (0)

#endif
