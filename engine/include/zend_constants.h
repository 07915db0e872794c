/*
** zend_constants.h: named constants. Persistent constants are registered
** at module start-up in the process table; every thread's table
** (EG(zend_constants)) starts as a copy of it, and scripts add their own
** for the length of a request.
*/
#ifndef ZEND_CONSTANTS_H
#define ZEND_CONSTANTS_H

#include <limits.h>
#include "zend.h"

#define CONST_CS (1 << 0)         /* case sensitive */
#define CONST_PERSISTENT (1 << 1) /* survives requests */
#define CONST_CT_SUBST (1 << 2)   /* may be substituted at compile time */

#define PHP_USER_CONSTANT INT_MAX

typedef struct _zend_constant {
    zval value;
    int flags;
    char *name;
    uint name_len; /* counts the terminating NUL */
    int module_number;
} zend_constant;

#define REGISTER_LONG_CONSTANT(name, lval, flags) \
    zend_register_long_constant((name), sizeof(name), (lval), (flags), module_number, tsrm_ls)
#define REGISTER_DOUBLE_CONSTANT(name, dval, flags) \
    zend_register_double_constant((name), sizeof(name), (dval), (flags), module_number, tsrm_ls)
#define REGISTER_STRING_CONSTANT(name, str, flags) \
    zend_register_string_constant((name), sizeof(name), (str), (flags), module_number, tsrm_ls)
#define REGISTER_STRINGL_CONSTANT(name, str, len, flags) \
    zend_register_stringl_constant((name), sizeof(name), (str), (len), (flags), module_number, tsrm_ls)

BEGIN_EXTERN_C()

ZEND_API int zend_startup_constants(void ***tsrm_ls);
ZEND_API int zend_shutdown_constants(void ***tsrm_ls);
ZEND_API void zend_register_standard_constants(void ***tsrm_ls);
ZEND_API void clean_non_persistent_constants(void ***tsrm_ls);
ZEND_API void zend_copy_constants(HashTable *target, HashTable *sourc);
ZEND_API void clean_module_constants(int module_number, void ***tsrm_ls);

/* Lookup by name without its NUL; the result is a copy the caller destroys. */
ZEND_API int zend_get_constant(const char *name, uint name_len, zval *result, void ***tsrm_ls);
ZEND_API int zend_get_constant_ex(const char *name, uint name_len, zval *result,
                                  zend_class_entry *scope, ulong flags, void ***tsrm_ls);

ZEND_API void zend_register_bool_constant(const char *name, uint name_len, zend_bool bval,
                                          int flags, int module_number, void ***tsrm_ls);
ZEND_API void zend_register_null_constant(const char *name, uint name_len, int flags,
                                          int module_number, void ***tsrm_ls);
ZEND_API void zend_register_long_constant(const char *name, uint name_len, long lval, int flags,
                                          int module_number, void ***tsrm_ls);
ZEND_API void zend_register_double_constant(const char *name, uint name_len, double dval,
                                            int flags, int module_number, void ***tsrm_ls);
ZEND_API void zend_register_string_constant(const char *name, uint name_len, char *strval,
                                            int flags, int module_number, void ***tsrm_ls);
ZEND_API void zend_register_stringl_constant(const char *name, uint name_len, char *strval,
                                             uint strlen, int flags, int module_number,
                                             void ***tsrm_ls);
ZEND_API int zend_register_constant(zend_constant *c, void ***tsrm_ls);

END_EXTERN_C()

#endif
