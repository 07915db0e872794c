/*
** math.cpp: the math functions: absolute value and rounding (with the
** pre-rounding that makes round(1.955, 2) give 1.96), powers that stay
** integers when they can, logarithms, trigonometry, float tests, max and
** min with PHP's comparison, and number_format.
*/
#include <ctype.h>
#include <float.h>
#include <limits.h>
#include <math.h>
#include "ext/standard/php_math.h"
#include "ext/standard/php_smart_str.h"
#include "ext/standard/php_var_args.h"

/* 10 to an integer power, exactly where the table has it */
static double php_intpow10(int power)
{
    // Each entry up to 1e22 is an exact double, because 5^22 still fits in the 53-bit mantissa;
    // 1e23 does not, so the table ends here.
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

    // Negative powers also go to pow(). The rounding code passes abs(places) and divides instead,
    // which keeps it on the exact entries.
    if (power < 0 || power > 22) {
        return pow(10.0, (double) power);
    }
    return powers[power];
}

/* floor(log10(|value|)), exact at the powers of ten */
static int php_intlog10abs(double value)
{
    // Index 0 stands for 10^-8, so an index minus 8 is the exponent. Adding entries at the low end
    // means changing that 8 and the range test with it.
    static const double values[] = {1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1,
                                    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

    value = fabs(value);
    if (value < 1e-8 || value > 1e22) {
        return (int) floor(log10(value));
    }
    int result = 0;
    // Steps up while the next power is still not above value, so a power of ten counts as its own
    // exponent. For 250 the scan stops at 1e2, index 10, and the result is 10 - 8 = 2. The size
    // test stops the scan at the last entry when value is 1e22.
    while (result + 1 < (int) (sizeof(values) / sizeof(values[0])) && values[result + 1] <= value) {
        result++;
    }
    return result - 8;
}

// Rounds to a whole number. The two halves mirror each other around zero, so "up" means away from
// zero and "down" means towards it: by default 2.5 gives 3 and -2.5 gives -3.
static double php_round_helper(double value, int mode)
{
    double r;

    if (value >= 0.0) {
        switch (mode) {
        case PHP_ROUND_HALF_DOWN:
            // Only an exact half is treated differently from the default: 2.5 gives ceil(2.0) = 2,
            // while 2.6 gives ceil(2.1) = 3.
            return ceil(value - 0.5);
        case PHP_ROUND_HALF_EVEN:
            r = floor(value + 0.5);
            // A difference of exactly 0.5 marks a tie that went up; it is taken back if it landed
            // on an odd number. 2.5 goes to 3 and back to 2, while 3.5 goes to 4 and stays.
            return (r - value == 0.5 && fmod(r, 2.0) != 0) ? r - 1.0 : r;
        case PHP_ROUND_HALF_ODD:
            r = floor(value + 0.5);
            // The same tie test with the parity reversed: 3.5 goes to 4 and back to 3, while 2.5
            // stays at 3.
            return (r - value == 0.5 && fmod(r, 2.0) == 0) ? r - 1.0 : r;
        default:
            return floor(value + 0.5);
        }
    }
    switch (mode) {
    case PHP_ROUND_HALF_DOWN:
        return floor(value + 0.5);
    case PHP_ROUND_HALF_EVEN:
        r = ceil(value - 0.5);
        // fmod() keeps the sign of its first argument, so an odd negative r gives -1. Comparing
        // with 0 rather than 1 makes the parity test work on this side too: -2.5 goes to -3 and
        // back to -2.
        return (value - r == 0.5 && fmod(r, 2.0) != 0) ? r + 1.0 : r;
    case PHP_ROUND_HALF_ODD:
        r = ceil(value - 0.5);
        return (value - r == 0.5 && fmod(r, 2.0) == 0) ? r + 1.0 : r;
    default:
        return ceil(value - 0.5);
    }
}

// Shifts the decimal point right by places, or left when places is negative. Dividing by a
// positive power avoids multiplying by something like 0.01, which no double holds exactly.
static double php_round_get_basic(double value, int places)
{
    double f1 = php_intpow10(abs(places));

    return places >= 0 ? value * f1 : value / f1;
}

// Scales value so that the wanted digit becomes the units digit, rounds with php_round_helper,
// then scales back. Where it can, it first rounds to about 15 significant digits, so that a
// decimal stored slightly too low still counts as a tie. For 1.005 and 2 places, 1.005e14 is
// rounded to 100500000000000, divided by 1e12 to give 100.5, rounded to 101 and returned as 1.01;
// plain 1.005 * 100 falls just below 100.5 and would give 1.
double _php_math_round(double value, int places, int mode)
{
    double tmp_value;

    // INF and NAN have no digits to round, and must leave before the logarithm below is turned
    // into an int.
    if (!isfinite(value)) {
        return value;
    }
    // abs(INT_MIN) does not fit in an int, so the lowest value is moved up by one before abs() is
    // used.
    places = places < INT_MIN + 1 ? INT_MIN + 1 : places;
    // The number of places that leaves 15 significant digits: 14 for 1.005, 11 for 1250.
    int precision_places = 14 - php_intlog10abs(value);
    double f1 = php_intpow10(abs(places));

    // Pre-rounding is used only when it keeps more places than were asked for. The second test
    // leaves out values smaller than one unit of the wanted place: 0.001 to 2 places has
    // precision_places 17, a difference of 15, and is scaled directly to 0.1.
    if (precision_places > places && precision_places - places < 15) {
        /* round to the precision the double has first */
        int use_precision = precision_places < -(4 * DBL_DIG) ? -(4 * DBL_DIG) : precision_places;
        tmp_value = php_round_helper(php_round_get_basic(value, use_precision), mode);
        // From here use_precision is the remaining shift, not a digit count. It is negative in
        // this branch, as places is below the precision already applied, so the division below
        // moves the point back left: 2 - 14 = -12 divides by 1e12.
        use_precision = places - use_precision;
        if (use_precision < -(4 * DBL_DIG)) {
            use_precision = -(4 * DBL_DIG);
        }
        tmp_value = tmp_value / php_intpow10(abs(use_precision));
    } else {
        tmp_value = places >= 0 ? value * f1 : value / f1;
        /* beyond the precision: nothing to round */
        if (fabs(tmp_value) >= 1e15) {
            return value;
        }
    }
    // This is the rounding that was asked for. After the pre-rounding its input is a clean decimal
    // such as 100.5, so the tie rules of mode apply to the digits a user sees.
    tmp_value = php_round_helper(tmp_value, mode);
    // Below 23 places f1 is an exact table entry, so a single division or multiplication gives the
    // result: 101 / 100 is 1.01, and 13 * 100 is 1300 for places -2.
    if (abs(places) < 23) {
        tmp_value = places > 0 ? tmp_value / f1 : tmp_value * f1;
    } else {
        // 10^23 and beyond are not exact doubles, and scaling by them would add an error. The
        // number is written out as decimal text with an exponent, for example 15.000000e-25, and
        // strtod() converts it in one step; it skips the padding blanks in front.
        char buf[40];
        snprintf(buf, 39, "%15fe%d", tmp_value, -places);
        buf[39] = '\0';
        tmp_value = strtod(buf, NULL);
        // If scaling back overflows, the caller gets the unrounded value rather than INF.
        if (!isfinite(tmp_value)) {
            return value;
        }
    }
    return tmp_value;
}

/* The number an argument stands for (strings converted): FAILURE for
** arrays and objects. */
static int php_number_arg(zval *value, zval *number, void ***tsrm_ls)
{
    // Resources are refused as well. The callers here turn FAILURE into a return value of false.
    if (Z_TYPE_P(value) == IS_ARRAY || Z_TYPE_P(value) == IS_OBJECT ||
        Z_TYPE_P(value) == IS_RESOURCE) {
        return FAILURE;
    }
    *number = *value;
    // The assignment above copied only the string pointer. Duplicating the string gives the
    // conversion its own copy to release, so the caller's argument stays intact.
    zval_copy_ctor(number);
    // Leaves a long or a double, which is why the callers test for IS_DOUBLE and take anything
    // else as a long.
    convert_scalar_to_number(number, tsrm_ls);
    return SUCCESS;
}

/* abs(mixed $number) */
PHP_FUNCTION(abs)
{
    zval *value, number;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &value) == FAILURE) {
        return;
    }
    if (php_number_arg(value, &number, tsrm_ls) == FAILURE) {
        RETURN_FALSE;
    }
    if (Z_TYPE(number) == IS_DOUBLE) {
        RETURN_DOUBLE(fabs(Z_DVAL(number)));
    }
    // The negative of LONG_MIN is one more than LONG_MAX, so this one integer gives a float: 2^63
    // where long has 64 bits.
    if (Z_LVAL(number) == LONG_MIN) {
        RETURN_DOUBLE(-(double) LONG_MIN);
    }
    RETURN_LONG(Z_LVAL(number) < 0 ? -Z_LVAL(number) : Z_LVAL(number));
}

/* ceil and floor: always a float */
static void php_ceil_floor(INTERNAL_FUNCTION_PARAMETERS, double (*fn)(double))
{
    zval *value, number;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &value) == FAILURE) {
        return;
    }
    if (php_number_arg(value, &number, tsrm_ls) == FAILURE) {
        RETURN_FALSE;
    }
    if (Z_TYPE(number) == IS_DOUBLE) {
        // fn is the C library's ceil or floor, handed in by the two functions below.
        RETURN_DOUBLE(fn(Z_DVAL(number)));
    }
    // An integer is already whole and only changes type. With a 64-bit long, values beyond 2^53
    // may lose their lowest digits here.
    RETURN_DOUBLE((double) Z_LVAL(number));
}

PHP_FUNCTION(ceil)
{
    php_ceil_floor(INTERNAL_FUNCTION_PARAM_PASSTHRU, ceil);
}

PHP_FUNCTION(floor)
{
    php_ceil_floor(INTERNAL_FUNCTION_PARAM_PASSTHRU, floor);
}

/* round(float $val [, int $precision = 0 [, int $mode = PHP_ROUND_HALF_UP]]) */
PHP_FUNCTION(round)
{
    zval *value, number;
    long places = 0, mode = PHP_ROUND_HALF_UP;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z|ll", &value, &places, &mode) ==
        FAILURE) {
        return;
    }
    if (php_number_arg(value, &number, tsrm_ls) == FAILURE) {
        RETURN_FALSE;
    }
    // An integer has no decimals to round, so only negative places need the work below:
    // round(1250, -2) scales to 12.5, rounds to 13 and gives 1300. The result is a float in both
    // cases.
    if (Z_TYPE(number) == IS_LONG && places >= 0) {
        RETURN_DOUBLE((double) Z_LVAL(number));
    }
    double d = Z_TYPE(number) == IS_LONG ? (double) Z_LVAL(number) : Z_DVAL(number);
    RETURN_DOUBLE(_php_math_round(d, (int) places, (int) mode));
}

/* The functions of one double that give a double. */
#define PHP_MATH_DOUBLE_FUNCTION(name, expr)                                                     \
    PHP_FUNCTION(name)                                                                           \
    {                                                                                            \
        double num;                                                                              \
        if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "d", &num) == FAILURE) {             \
            return;                                                                              \
        }                                                                                        \
        RETURN_DOUBLE(expr);                                                                     \
    }

// Inside expr the name is the C function and num the parsed argument. Arguments outside the domain
// give the C library's NAN without a warning, as sqrt(-1) does.
PHP_MATH_DOUBLE_FUNCTION(sin, sin(num))
PHP_MATH_DOUBLE_FUNCTION(cos, cos(num))
PHP_MATH_DOUBLE_FUNCTION(tan, tan(num))
PHP_MATH_DOUBLE_FUNCTION(asin, asin(num))
PHP_MATH_DOUBLE_FUNCTION(acos, acos(num))
PHP_MATH_DOUBLE_FUNCTION(atan, atan(num))
PHP_MATH_DOUBLE_FUNCTION(sinh, sinh(num))
PHP_MATH_DOUBLE_FUNCTION(cosh, cosh(num))
PHP_MATH_DOUBLE_FUNCTION(tanh, tanh(num))
PHP_MATH_DOUBLE_FUNCTION(exp, exp(num))
PHP_MATH_DOUBLE_FUNCTION(expm1, expm1(num))
PHP_MATH_DOUBLE_FUNCTION(log1p, log1p(num))
PHP_MATH_DOUBLE_FUNCTION(log10, log10(num))
PHP_MATH_DOUBLE_FUNCTION(sqrt, sqrt(num))
PHP_MATH_DOUBLE_FUNCTION(deg2rad, num / 180.0 * M_PI)
PHP_MATH_DOUBLE_FUNCTION(rad2deg, num / M_PI * 180.0)

/* Tests of one double. */
#define PHP_MATH_TEST_FUNCTION(name, expr)                                                       \
    PHP_FUNCTION(name)                                                                           \
    {                                                                                            \
        double num;                                                                              \
        if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "d", &num) == FAILURE) {             \
            return;                                                                              \
        }                                                                                        \
        RETURN_BOOL(expr);                                                                       \
    }

PHP_MATH_TEST_FUNCTION(is_finite, isfinite(num))
PHP_MATH_TEST_FUNCTION(is_infinite, isinf(num))
PHP_MATH_TEST_FUNCTION(is_nan, isnan(num))

/* The functions of two doubles. */
#define PHP_MATH_DOUBLE2_FUNCTION(name, expr)                                                    \
    PHP_FUNCTION(name)                                                                           \
    {                                                                                            \
        double x, y;                                                                             \
        if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "dd", &x, &y) == FAILURE) {          \
            return;                                                                              \
        }                                                                                        \
        RETURN_DOUBLE(expr);                                                                     \
    }

PHP_MATH_DOUBLE2_FUNCTION(atan2, atan2(x, y))
PHP_MATH_DOUBLE2_FUNCTION(hypot, hypot(x, y))
PHP_MATH_DOUBLE2_FUNCTION(fmod, fmod(x, y))

/* pi() */
PHP_FUNCTION(pi)
{
    RETURN_DOUBLE(M_PI);
}

/* pow(number $base, number $exp): an integer when both are and the
** result fits */
PHP_FUNCTION(pow)
{
    zval *zbase, *zexp;

    // The slash after each z separates the argument from other holders of the same value, so
    // converting it in place below does not change their variables.
    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z/z/", &zbase, &zexp) == FAILURE) {
        return;
    }
    convert_scalar_to_number(zbase, tsrm_ls);
    convert_scalar_to_number(zexp, tsrm_ls);
    // A negative exponent gives a fraction in general, so it takes the floating-point path at the
    // end even for two integers: pow(2, -1) is 0.5.
    if (Z_TYPE_P(zbase) == IS_LONG && Z_TYPE_P(zexp) == IS_LONG && Z_LVAL_P(zexp) >= 0) {
        // The loop below keeps l1 * l2^i equal to the result. For 3^5: i drops to 4 with l1 = 3,
        // then l2 becomes 9 and 81 while i goes to 2 and 1, and the last odd step gives l1 = 3 *
        // 81 = 243.
        long l1 = 1, l2 = Z_LVAL_P(zbase), i = Z_LVAL_P(zexp);
        // Tested before the zero base, so pow(0, 0) is 1.
        if (i == 0) {
            RETURN_LONG(1L);
        } else if (l2 == 0) {
            RETURN_LONG(0);
        }
        /* by squaring, switching to doubles on overflow */
        while (i >= 1) {
            if (i % 2) {
                --i;
                long long product = (long long) l1 * l2;
                if (product > LONG_MAX || product < LONG_MIN) {
                    RETURN_DOUBLE((double) l1 * (double) l2 * pow((double) l2, (double) i));
                }
                l1 = (long) product;
            } else {
                i /= 2;
                long long square = (long long) l2 * l2;
                if (square > LONG_MAX || square < LONG_MIN) {
                    RETURN_DOUBLE((double) l1 * pow((double) l2 * (double) l2, (double) i));
                }
                l2 = (long) square;
            }
        }
        RETURN_LONG(l1);
    }
    convert_to_double(zbase);
    convert_to_double(zexp);
    RETURN_DOUBLE(pow(Z_DVAL_P(zbase), Z_DVAL_P(zexp)));
}

/* log(float $arg [, float $base = M_E]) */
PHP_FUNCTION(log)
{
    double num, base = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "d|d", &num, &base) == FAILURE) {
        return;
    }
    // The argument count tells a missing base from a given one; the initial 0 would otherwise be
    // refused by the check below.
    if (ZEND_NUM_ARGS() == 1) {
        RETURN_DOUBLE(log(num));
    }
    if (base <= 0.0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "base must be greater than 0");
        RETURN_FALSE;
    }
    // log(1) is 0, so the quotient at the end would divide by zero; the answer is set to NAN for
    // every num.
    if (base == 1.0) {
        RETURN_DOUBLE(NAN);
    }
    if (base == 2.0) {
        RETURN_DOUBLE(log2(num));
    }
    // log10() is exact at powers of ten, where the quotient is not: log(1000) / log(10) comes out
    // just below 3. The base 2 case above has the same reason.
    if (base == 10.0) {
        RETURN_DOUBLE(log10(num));
    }
    RETURN_DOUBLE(log(num) / log(base));
}

/* d rounded to dec places, with dec_point and groups of three digits
** separated by thousand_sep */
static void php_math_number_format(smart_str *out, double d, int dec, const char *dec_point,
                                   int dec_point_len, const char *thousand_sep,
                                   int thousand_sep_len)
{
    char buf[NUM_BUF_SIZE];

    // Negative decimals count as none; they do not round to tens or hundreds as in round().
    dec = dec < 0 ? 0 : dec;
    d = _php_math_round(d, dec, PHP_ROUND_HALF_UP);
    // The sign is taken after rounding, so -0.4 without decimals prints as 0 and not as -0.
    int is_negative = d < 0;
    if (d == 0) {
        is_negative = 0;
    }
    // The sign is dropped here and written separately, so buf starts with a digit and the grouping
    // below counts digits alone.
    int len = ap_php_snprintf(buf, sizeof(buf), "%.*F", dec, fabs(d));
    if (!isdigit((unsigned char) buf[0])) {
        /* INF and NAN are written as they are */
        smart_str_appendl(out, buf, len);
        return;
    }
    const char *point = strchr(buf, '.');
    int integer_len = point ? (int) (point - buf) : len;
    if (is_negative) {
        smart_str_appendc(out, '-');
    }
    for (int i = 0; i < integer_len; i++) {
        // A separator goes in wherever the number of digits left is a multiple of three: with
        // 1234567 that is before i = 1 and i = 4, giving 1,234,567. The test i > 0 keeps 123456
        // from starting with one.
        if (i > 0 && (integer_len - i) % 3 == 0) {
            smart_str_appendl(out, thousand_sep, thousand_sep_len);
        }
        smart_str_appendc(out, buf[i]);
    }
    if (dec > 0 && point) {
        smart_str_appendl(out, dec_point, dec_point_len);
        // What follows the point: for 1234.50, len is 7 and integer_len 4, which leaves 2 digits.
        smart_str_appendl(out, point + 1, len - integer_len - 1);
    }
}

/* number_format(float $number [, int $decimals = 0 [, string $dec_point = "."
** , string $thousands_sep = ","]]): one, two or four arguments */
PHP_FUNCTION(number_format)
{
    double num;
    long dec = 0;
    char *dec_point = (char *) ".", *thousand_sep = (char *) ",";
    int dec_point_len = 1, thousand_sep_len = 1;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "d|ls!s!", &num, &dec, &dec_point,
                              &dec_point_len, &thousand_sep, &thousand_sep_len) == FAILURE) {
        return;
    }
    if (ZEND_NUM_ARGS() == 3) {
        WRONG_PARAM_COUNT;
    }
    // The ! in the format lets a script pass null, which sets the pointer to NULL; null then means
    // the default, as if the argument had been left out.
    if (!dec_point) {
        dec_point = (char *) ".";
        dec_point_len = 1;
    }
    if (!thousand_sep) {
        thousand_sep = (char *) ",";
        thousand_sep_len = 1;
    }
    smart_str out = {};
    php_math_number_format(&out, num, (int) dec, dec_point, dec_point_len, thousand_sep,
                           thousand_sep_len);
    RETURN_SMART_STR(out);
}

/* max and min: of an array's values, or of the arguments */
static void php_minmax(INTERNAL_FUNCTION_PARAMETERS, int want_max)
{
    int argc = ZEND_NUM_ARGS();

    if (argc == 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "At least one value should be passed");
        RETURN_NULL();
    }
    // The array of argument pointers belongs to this function, so each way out from here on frees
    // it. The values it points to stay with the caller.
    zval ***args = php_var_args(argc, tsrm_ls);
    zval *best = NULL;
    if (argc == 1) {
        if (Z_TYPE_PP(args[0]) != IS_ARRAY) {
            php_error_docref(NULL, tsrm_ls, E_WARNING,
                             "When only one parameter is given, it must be an array");
            efree(args);
            RETURN_NULL();
        }
        // Follows the list in insertion order, so among equal values the first one inserted is
        // kept.
        for (Bucket *p = Z_ARRVAL_PP(args[0])->pListHead; p; p = p->pListNext) {
            zval *value = *(zval **) p->pData, result;
            if (best) {
                compare_function(&result, best, value, tsrm_ls);
            }
            // On the first element result is not set yet; testing !best first keeps it from being
            // read. Later the sign tells how best compares with value, and a tie leaves best
            // alone.
            if (!best || (want_max ? Z_LVAL(result) < 0 : Z_LVAL(result) > 0)) {
                best = value;
            }
        }
        if (!best) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "Array must contain at least one element");
            efree(args);
            RETURN_FALSE;
        }
    } else {
        best = *args[0];
        for (int i = 1; i < argc; i++) {
            zval result;
            if (want_max) {
                // Replaces best only if the argument is not smaller or equal, so the earlier of
                // two equal arguments wins. The strict test used for min has the same effect.
                is_smaller_or_equal_function(&result, *args[i], best, tsrm_ls);
                if (Z_LVAL(result) == 0) {
                    best = *args[i];
                }
            } else {
                is_smaller_function(&result, *args[i], best, tsrm_ls);
                if (Z_LVAL(result) == 1) {
                    best = *args[i];
                }
            }
        }
    }
    // Copies the winner into the return value and leaves the original alone, since the array or
    // the caller still holds it. RETVAL rather than RETURN lets the efree below run.
    RETVAL_ZVAL(best, 1, 0);
    efree(args);
}

/* max(array $values) or max(mixed $value1, mixed $value2 [, mixed $... ]) */
PHP_FUNCTION(max)
{
    php_minmax(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* min(array $values) or min(mixed $value1, mixed $value2 [, mixed $... ]) */
PHP_FUNCTION(min)
{
    php_minmax(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}
