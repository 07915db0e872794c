/*
** mt_rand.cpp: mt_rand(), mt_srand() and mt_getrandmax(): the Mersenne
** Twister (MT19937) in the variant this engine has always had, so that a
** seeded sequence is the one scripts written for it expect. The state is
** per thread.
*/
#include "ext/standard/php_rand.h"

#define MT_N 624
#define MT_M 397
#define hiBit(u) ((u) & 0x80000000U)
#define loBit(u) ((u) & 0x00000001U)
#define loBits(u) ((u) & 0x7FFFFFFFU)
#define mixBits(u, v) (hiBit(u) | loBits(v))
/* the low bit is taken from u, not v: the engine's variant */
#define twist(m, u, v) ((m) ^ (mixBits(u, v) >> 1) ^ ((uint32_t) (-(int32_t) (loBit(u))) & 0x9908b0dfU))

typedef struct {
    uint32_t state[MT_N];
    uint32_t *next;
    int left;
    bool seeded;
} php_mt_state;

static thread_local php_mt_state mt;

static void php_mt_initialize(uint32_t seed, uint32_t *state)
{
    uint32_t *s = state, *r = state;

    *s++ = seed;
    for (int i = 1; i < MT_N; ++i, ++r) {
        *s++ = 1812433253U * (*r ^ (*r >> 30)) + i;
    }
}

static void php_mt_reload(void)
{
    uint32_t *state = mt.state, *p = state;
    int i;

    for (i = MT_N - MT_M; i--; ++p) {
        *p = twist(p[MT_M], p[0], p[1]);
    }
    for (i = MT_M; --i; ++p) {
        *p = twist(p[MT_M - MT_N], p[0], p[1]);
    }
    *p = twist(p[MT_M - MT_N], p[0], state[0]);
    mt.left = MT_N;
    mt.next = state;
}

static void php_mt_srand(uint32_t seed)
{
    php_mt_initialize(seed, mt.state);
    php_mt_reload();
    mt.seeded = true;
}

static uint32_t php_mt_rand(void ***tsrm_ls)
{
    uint32_t s1;

    if (!mt.seeded) {
        php_mt_srand((uint32_t) php_generate_seed(tsrm_ls));
    }
    if (mt.left == 0) {
        php_mt_reload();
    }
    --mt.left;
    s1 = *mt.next++;
    s1 ^= (s1 >> 11);
    s1 ^= (s1 << 7) & 0x9d2c5680U;
    s1 ^= (s1 << 15) & 0xefc60000U;
    return s1 ^ (s1 >> 18);
}

/* mt_srand([int $seed]) */
PHP_FUNCTION(mt_srand)
{
    long seed = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|l", &seed) == FAILURE) {
        return;
    }
    if (ZEND_NUM_ARGS() == 0) {
        seed = php_generate_seed(tsrm_ls);
    }
    php_mt_srand((uint32_t) seed);
}

/* mt_rand([int $min, int $max]) */
PHP_FUNCTION(mt_rand)
{
    long min, max;
    int argc = ZEND_NUM_ARGS();

    if (argc != 0) {
        if (zend_parse_parameters(argc, tsrm_ls, "ll", &min, &max) == FAILURE) {
            return;
        }
        if (max < min) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "max(%ld) is smaller than min(%ld)", max,
                             min);
            RETURN_FALSE;
        }
    }
    long number = (long) (php_mt_rand(tsrm_ls) >> 1);
    if (argc == 2) {
        number = min + (long) (((double) max - min + 1.0) * (number / (PHP_MT_RAND_MAX + 1.0)));
    }
    RETURN_LONG(number);
}

/* mt_getrandmax() */
PHP_FUNCTION(mt_getrandmax)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    RETURN_LONG(PHP_MT_RAND_MAX);
}

void php_mt_rand_request_startup(void ***tsrm_ls)
{
    mt.seeded = false;
}
