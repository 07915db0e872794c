/*
** lcg.cpp: the combined linear congruential generator (two generators
** of periods near 2^31 combined, after L'Ecuyer), behind lcg_value() and
** the extra entropy of uniqid(). The state is per thread, seeded from the
** clock and the process id on first use.
*/
#include <sys/time.h>
#include <time.h>
#include <unistd.h>
#include "ext/standard/php_rand.h"

typedef struct {
    int32_t s1;
    int32_t s2;
    bool seeded;
} php_lcg_state;

static thread_local php_lcg_state lcg;

static void lcg_seed(void)
{
    struct timeval tv;

    gettimeofday(&tv, NULL);
    lcg.s1 = (int32_t) (tv.tv_sec ^ (tv.tv_usec << 11));
    lcg.s2 = (int32_t) getpid();
    gettimeofday(&tv, NULL);
    lcg.s2 ^= (int32_t) (tv.tv_usec << 11);
    lcg.seeded = true;
}

/* s := (b * s) mod m by Schrage's method, without overflow */
static void modmult(int32_t a, int32_t b, int32_t c, int32_t m, int32_t *s)
{
    int32_t q = *s / a;

    *s = b * (*s - a * q) - c * q;
    if (*s < 0) {
        *s += m;
    }
}

double php_combined_lcg(void ***tsrm_ls)
{
    if (!lcg.seeded) {
        lcg_seed();
    }
    modmult(53668, 40014, 12211, 2147483563L, &lcg.s1);
    modmult(52774, 40692, 3791, 2147483399L, &lcg.s2);
    int32_t z = lcg.s1 - lcg.s2;
    if (z < 1) {
        z += 2147483562;
    }
    return z * 4.656613e-10;
}

long php_generate_seed(void ***tsrm_ls)
{
    return (long) (time(NULL) * getpid()) ^ (long) (1000000.0 * php_combined_lcg(tsrm_ls));
}

/* lcg_value() */
PHP_FUNCTION(lcg_value)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    RETURN_DOUBLE(php_combined_lcg(tsrm_ls));
}
