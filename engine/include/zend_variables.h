/*
** zend_variables.h: value life cycle. Copy constructors duplicate what a
** value owns (string bytes, array tables); destructors release it;
** zval_ptr_dtor drops one reference to a heap zval and frees it at zero.
*/
#ifndef ZEND_VARIABLES_H
#define ZEND_VARIABLES_H

#include "zend.h"

BEGIN_EXTERN_C()

ZEND_API void _zval_dtor_func(zval *zvalue ZEND_FILE_LINE_DC);
ZEND_API void _zval_copy_ctor_func(zval *zvalue ZEND_FILE_LINE_DC);
ZEND_API void _zval_ptr_dtor(zval **zval_ptr ZEND_FILE_LINE_DC);
ZEND_API void _zval_internal_dtor(zval *zvalue ZEND_FILE_LINE_DC);
ZEND_API void _zval_internal_ptr_dtor(zval **zvalue ZEND_FILE_LINE_DC);
ZEND_API void _zval_dtor_wrapper(zval *zvalue);
ZEND_API void _zval_copy_ctor_wrapper(zval *zvalue);
ZEND_API void _zval_ptr_dtor_wrapper(zval **zval_ptr);
ZEND_API void _zval_internal_dtor_wrapper(zval *zvalue);
ZEND_API void _zval_internal_ptr_dtor_wrapper(zval **zvalue);
ZEND_API void zval_add_ref(zval **p);

/* How copying and destroying a value of type IS_OBJECT gains and drops a
** reference to the object: set by the object model when it starts. While
** they are NULL, object values own nothing. */
extern ZEND_API void (*zend_object_add_ref)(zval *object, void ***tsrm_ls);
extern ZEND_API void (*zend_object_del_ref)(zval *object, void ***tsrm_ls);

static inline void _zval_dtor(zval *zvalue ZEND_FILE_LINE_DC)
{
    if (zvalue->type <= IS_BOOL)
        return;
    _zval_dtor_func(zvalue ZEND_FILE_LINE_RELAY_CC);
}

static inline void _zval_copy_ctor(zval *zvalue ZEND_FILE_LINE_DC)
{
    if (zvalue->type <= IS_BOOL)
        return;
    _zval_copy_ctor_func(zvalue ZEND_FILE_LINE_RELAY_CC);
}

END_EXTERN_C()

#define zval_copy_ctor(zvalue) _zval_copy_ctor((zvalue) ZEND_FILE_LINE_CC)
#define zval_dtor(zvalue) _zval_dtor((zvalue) ZEND_FILE_LINE_CC)
#define zval_ptr_dtor(zval_ptr) _zval_ptr_dtor((zval_ptr) ZEND_FILE_LINE_CC)
#define zval_internal_dtor(zvalue) _zval_internal_dtor((zvalue) ZEND_FILE_LINE_CC)
#define zval_internal_ptr_dtor(zvalue) _zval_internal_ptr_dtor((zvalue) ZEND_FILE_LINE_CC)

/* Destructors in the shape hash tables take. */
#define ZVAL_DESTRUCTOR (void (*)(void *)) _zval_dtor_wrapper
#define ZVAL_PTR_DTOR (void (*)(void *)) _zval_ptr_dtor_wrapper
#define ZVAL_INTERNAL_DTOR (void (*)(void *)) _zval_internal_dtor_wrapper
#define ZVAL_INTERNAL_PTR_DTOR (void (*)(void *)) _zval_internal_ptr_dtor_wrapper
#define ZVAL_COPY_CTOR (void (*)(void *)) _zval_copy_ctor_wrapper

#endif
