/*
** php_math.h: the math functions of "standard": rounding, powers and
** logarithms, trigonometry, the largest and smallest of values, number
** formatting and the conversions between number bases.
*/
#ifndef PHP_MATH_H
#define PHP_MATH_H

#include "php.h"

#define PHP_ROUND_HALF_UP 0x01
#define PHP_ROUND_HALF_DOWN 0x02
#define PHP_ROUND_HALF_EVEN 0x03
#define PHP_ROUND_HALF_ODD 0x04

BEGIN_EXTERN_C()

/* math.cpp */
PHP_FUNCTION(abs);
PHP_FUNCTION(ceil);
PHP_FUNCTION(floor);
PHP_FUNCTION(round);
PHP_FUNCTION(sin);
PHP_FUNCTION(cos);
PHP_FUNCTION(tan);
PHP_FUNCTION(asin);
PHP_FUNCTION(acos);
PHP_FUNCTION(atan);
PHP_FUNCTION(atan2);
PHP_FUNCTION(sinh);
PHP_FUNCTION(cosh);
PHP_FUNCTION(tanh);
PHP_FUNCTION(pi);
PHP_FUNCTION(is_finite);
PHP_FUNCTION(is_infinite);
PHP_FUNCTION(is_nan);
PHP_FUNCTION(pow);
PHP_FUNCTION(exp);
PHP_FUNCTION(log);
PHP_FUNCTION(log10);
PHP_FUNCTION(log1p);
PHP_FUNCTION(expm1);
PHP_FUNCTION(sqrt);
PHP_FUNCTION(hypot);
PHP_FUNCTION(deg2rad);
PHP_FUNCTION(rad2deg);
PHP_FUNCTION(fmod);
PHP_FUNCTION(number_format);
PHP_FUNCTION(max);
PHP_FUNCTION(min);

/* math_base.cpp */
PHP_FUNCTION(bindec);
PHP_FUNCTION(hexdec);
PHP_FUNCTION(octdec);
PHP_FUNCTION(decbin);
PHP_FUNCTION(dechex);
PHP_FUNCTION(decoct);
PHP_FUNCTION(base_convert);

/* value rounded to `places` decimal places by `mode`, after rounding it to
** the precision a double really has, so that 1.955 rounds to 1.96 */
double _php_math_round(double value, int places, int mode);

END_EXTERN_C()

#endif
