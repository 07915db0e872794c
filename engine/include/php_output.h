/*
** php_output.h: request output. What a request writes goes onto a stack
** of buffers (ob_start and friends push and pop them); what leaves the
** bottom of the stack goes to the SAPI's ub_write. Outside of a request
** the output goes straight to the SAPI (or standard output before it is
** known). zend_write and php_printf end here.
*/
#ifndef PHP_OUTPUT_H
#define PHP_OUTPUT_H

#include "zend_API.h"

BEGIN_EXTERN_C()

/* Process start-up and shutdown of the per-thread output state. */
PHPAPI void php_output_startup(void);
PHPAPI void php_output_shutdown(void);

/* Request start and end: activate opens the stack; deactivate passes
** whatever is still buffered on to the SAPI and closes the stack. */
PHPAPI int php_output_activate(void ***tsrm_ls);
PHPAPI void php_output_deactivate(void ***tsrm_ls);

/* Flush to the SAPI after every write that reaches it. */
PHPAPI void php_output_set_implicit_flush(int flush, void ***tsrm_ls);

PHPAPI int php_output_write(const char *str, size_t len, void ***tsrm_ls);
PHPAPI int php_output_write_unbuffered(const char *str, size_t len, void ***tsrm_ls);

/* Pushes a buffer; the chunked form passes the buffer's contents down
** whenever it holds chunk_size bytes or more (0: never). */
PHPAPI int php_output_start_default(void ***tsrm_ls);
PHPAPI int php_output_start_chunked(size_t chunk_size, void ***tsrm_ls);

/* The top buffer's contents as a new string zval; FAILURE without one. */
PHPAPI int php_output_get_contents(zval *p, void ***tsrm_ls);
/* The number of buffers on the stack. */
PHPAPI int php_output_get_level(void ***tsrm_ls);

/* Pops the top buffer, passing its contents down (end) or dropping them
** (discard); FAILURE when the stack is empty. */
PHPAPI int php_output_end(void ***tsrm_ls);
PHPAPI int php_output_discard(void ***tsrm_ls);
PHPAPI void php_output_end_all(void ***tsrm_ls);

PHPAPI int php_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

END_EXTERN_C()

#define PHPWRITE(str, str_len) php_output_write((str), (str_len), tsrm_ls)
#define PUTS(str)                                                          \
    do {                                                                   \
        const char *__str = (str);                                         \
        php_output_write(__str, strlen(__str), tsrm_ls);                   \
    } while (0)

#endif
