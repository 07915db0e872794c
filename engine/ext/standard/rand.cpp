/*
** rand.cpp: rand(), srand() and getrandmax() over the system generator,
** with a state of its own in each thread, and the scaling into a range
** that rand(min, max) and the shuffling functions use.
*/
#include <stdlib.h>
#include "ext/standard/php_rand.h"

static thread_local struct random_data rand_state;
static thread_local char rand_state_buf[64];
static thread_local bool rand_is_seeded;

static void php_srand(long seed)
{
    memset(&rand_state, 0, sizeof(rand_state));
    initstate_r((unsigned int) seed, rand_state_buf, sizeof(rand_state_buf), &rand_state);
    rand_is_seeded = true;
}

long php_rand(void ***tsrm_ls)
{
    int32_t result;

    if (!rand_is_seeded) {
        php_srand(php_generate_seed(tsrm_ls));
    }
    random_r(&rand_state, &result);
    return result % (PHP_RAND_MAX + 1);
}

/* n (0..tmax) scaled into min..max */
static long php_rand_scale(long n, long min, long max, long tmax)
{
    return min + (long) (((double) max - min + 1.0) * (n / (tmax + 1.0)));
}

long php_rand_range(long min, long max, void ***tsrm_ls)
{
    return php_rand_scale(php_rand(tsrm_ls), min, max, PHP_RAND_MAX);
}

void php_rand_request_startup(void ***tsrm_ls)
{
    rand_is_seeded = false;
}

/* srand([int $seed]) */
PHP_FUNCTION(srand)
{
    long seed = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|l", &seed) == FAILURE) {
        return;
    }
    if (ZEND_NUM_ARGS() == 0) {
        seed = php_generate_seed(tsrm_ls);
    }
    php_srand(seed);
}

/* rand([int $min, int $max]) */
PHP_FUNCTION(rand)
{
    long min, max;
    int argc = ZEND_NUM_ARGS();

    if (argc != 0 && zend_parse_parameters(argc, tsrm_ls, "ll", &min, &max) == FAILURE) {
        return;
    }
    long number = php_rand(tsrm_ls);
    if (argc == 2) {
        number = php_rand_scale(number, min, max, PHP_RAND_MAX);
    }
    RETURN_LONG(number);
}

/* getrandmax() */
PHP_FUNCTION(getrandmax)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    RETURN_LONG(PHP_RAND_MAX);
}
