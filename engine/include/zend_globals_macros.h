/*
** zend_globals_macros.h: CG() and EG(), the calling thread's compiler and
** executor globals, reached through the thread's storage handle tsrm_ls.
*/
#ifndef ZEND_GLOBALS_MACROS_H
#define ZEND_GLOBALS_MACROS_H

#include "TSRM.h"

typedef struct _zend_compiler_globals zend_compiler_globals;
typedef struct _zend_executor_globals zend_executor_globals;

BEGIN_EXTERN_C()
extern ZEND_API ts_rsrc_id compiler_globals_id;
extern ZEND_API ts_rsrc_id executor_globals_id;
END_EXTERN_C()

#define CG(v) TSRMG(compiler_globals_id, zend_compiler_globals *, v)
#define EG(v) TSRMG(executor_globals_id, zend_executor_globals *, v)

#endif
