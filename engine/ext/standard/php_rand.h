/*
** php_rand.h: the module's random numbers: the system generator behind
** rand() (and shuffle, str_shuffle, array_rand), the Mersenne Twister
** behind mt_rand(), and the combined linear congruential generator behind
** lcg_value() and uniqid(). Each thread has its own state, seeded on first
** use unless a script seeds it.
*/
#ifndef PHP_RAND_H
#define PHP_RAND_H

#include "php.h"

/* The range of the Windows C runtime's rand(), which scripts see on this
** engine's target. */
#define PHP_RAND_MAX 32767L
#define PHP_MT_RAND_MAX 0x7FFFFFFFL

BEGIN_EXTERN_C()

PHP_FUNCTION(rand);
PHP_FUNCTION(srand);
PHP_FUNCTION(getrandmax);
PHP_FUNCTION(mt_rand);
PHP_FUNCTION(mt_srand);
PHP_FUNCTION(mt_getrandmax);
PHP_FUNCTION(lcg_value);
PHP_FUNCTION(uniqid);

/* The next number of the system generator, 0 to PHP_RAND_MAX. */
long php_rand(void ***tsrm_ls);
/* A number of the system generator scaled into min..max, as rand(min, max). */
long php_rand_range(long min, long max, void ***tsrm_ls);
/* A seed for a generator a script did not seed: the clock, the process
** and the combined generator mixed. */
long php_generate_seed(void ***tsrm_ls);
/* A double in (0, 1) from the combined generator. */
double php_combined_lcg(void ***tsrm_ls);
/* Forget the seeds, so that the next request seeds afresh. */
void php_rand_request_startup(void ***tsrm_ls);
void php_mt_rand_request_startup(void ***tsrm_ls);

END_EXTERN_C()

#endif
