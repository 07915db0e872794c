/*
** zend_qsort.h: the engine's array sort, in the shape that zend_hash_sort
** and zend_llist_sort take. It is stable: elements that compare equal keep
** their order.
*/
#ifndef ZEND_QSORT_H
#define ZEND_QSORT_H

#include "zend.h"

BEGIN_EXTERN_C()
ZEND_API void zend_qsort(void *base, size_t nmemb, size_t siz, compare_func_t compare,
                         void ***tsrm_ls);
END_EXTERN_C()

#endif
