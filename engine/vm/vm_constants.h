/*
** vm_constants.h: copying values out of literals.
*/
#ifndef VM_CONSTANTS_H
#define VM_CONSTANTS_H

#include "zend.h"

/* A complete copy of `src` (a literal's value) into `dst` (reference count
** 1): strings and arrays, element by element, get new storage, and nothing
** of `src` is written, not even a reference count. */
void zend_vm_copy_constant(zval *dst, const zval *src);

#endif
