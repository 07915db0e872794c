/*
** basic_functions_arginfo.h: the functions of the library part of
** "standard" (strings, arrays, math, variables, output control, files,
** the host), their argument descriptions and their table entries. The
** module's function table in basic_functions.cpp takes the entries with
** PHP_STANDARD_LIBRARY_FUNCTIONS; only that file includes this one.
*/
#ifndef BASIC_FUNCTIONS_ARGINFO_H
#define BASIC_FUNCTIONS_ARGINFO_H

#include "ext/standard/php_array.h"
#include "ext/standard/php_basic.h"
#include "ext/standard/php_callback.h"
#include "ext/standard/php_encoding.h"
#include "ext/standard/php_math.h"
#include "ext/standard/php_rand.h"
#include "ext/standard/php_string.h"
#include "ext/standard/php_var.h"

/* The module's constants and resource types, and its per-request state. */
void php_standard_library_startup(int module_number, void ***tsrm_ls);
/* Called from the module's request startup in basic_functions.cpp, so it runs once per request,
   while the function above it runs once per process start of the module and receives the module
   number. */
void php_standard_library_request_startup(void ***tsrm_ls);

/* In each block the first 0 says that arguments beyond those listed are not taken by reference,
   the second that the result is not one, and the last number how many are required: substr needs 2
   of its 3. A 1 in ZEND_ARG_INFO marks a parameter passed by reference, such as the array of sort
   or replace_count of str_replace. The engine reads that mark before the call, so it must match
   what the function does with the argument. Functions taking any number of values, like max, list
   only the leading ones, and aliases reuse the block of their target. */
ZEND_BEGIN_ARG_INFO_EX(arginfo_substr, 0, 0, 2)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, start)
    ZEND_ARG_INFO(0, length)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_str_repeat, 0, 0, 2)
    ZEND_ARG_INFO(0, input)
    ZEND_ARG_INFO(0, mult)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_str_pad, 0, 0, 2)
    ZEND_ARG_INFO(0, input)
    ZEND_ARG_INFO(0, pad_length)
    ZEND_ARG_INFO(0, pad_string)
    ZEND_ARG_INFO(0, pad_type)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strrev, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_chunk_split, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, chunklen)
    ZEND_ARG_INFO(0, ending)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_chr, 0, 0, 1)
    ZEND_ARG_INFO(0, codepoint)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ord, 0, 0, 1)
    ZEND_ARG_INFO(0, character)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_substr_count, 0, 0, 2)
    ZEND_ARG_INFO(0, haystack)
    ZEND_ARG_INFO(0, needle)
    ZEND_ARG_INFO(0, offset)
    ZEND_ARG_INFO(0, length)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_nl2br, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, is_xhtml)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_wordwrap, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, width)
    ZEND_ARG_INFO(0, break)
    ZEND_ARG_INFO(0, cut)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_str_word_count, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, format)
    ZEND_ARG_INFO(0, charlist)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strspn, 0, 0, 2)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, mask)
    ZEND_ARG_INFO(0, start)
    ZEND_ARG_INFO(0, len)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strcspn, 0, 0, 2)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, mask)
    ZEND_ARG_INFO(0, start)
    ZEND_ARG_INFO(0, len)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_str_shuffle, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_quotemeta, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strpos, 0, 0, 2)
    ZEND_ARG_INFO(0, haystack)
    ZEND_ARG_INFO(0, needle)
    ZEND_ARG_INFO(0, offset)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_stripos, 0, 0, 2)
    ZEND_ARG_INFO(0, haystack)
    ZEND_ARG_INFO(0, needle)
    ZEND_ARG_INFO(0, offset)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strrpos, 0, 0, 2)
    ZEND_ARG_INFO(0, haystack)
    ZEND_ARG_INFO(0, needle)
    ZEND_ARG_INFO(0, offset)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strripos, 0, 0, 2)
    ZEND_ARG_INFO(0, haystack)
    ZEND_ARG_INFO(0, needle)
    ZEND_ARG_INFO(0, offset)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strstr, 0, 0, 2)
    ZEND_ARG_INFO(0, haystack)
    ZEND_ARG_INFO(0, needle)
    ZEND_ARG_INFO(0, part)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_stristr, 0, 0, 2)
    ZEND_ARG_INFO(0, haystack)
    ZEND_ARG_INFO(0, needle)
    ZEND_ARG_INFO(0, part)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strrchr, 0, 0, 2)
    ZEND_ARG_INFO(0, haystack)
    ZEND_ARG_INFO(0, needle)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_explode, 0, 0, 2)
    ZEND_ARG_INFO(0, separator)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, limit)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_implode, 0, 0, 1)
    ZEND_ARG_INFO(0, glue)
    ZEND_ARG_INFO(0, pieces)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_str_split, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, split_length)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strtolower, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strtoupper, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ucfirst, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_lcfirst, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ucwords, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_trim, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, character_mask)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ltrim, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, character_mask)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_rtrim, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, character_mask)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_addslashes, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_stripslashes, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_addcslashes, 0, 0, 2)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, charlist)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_str_replace, 0, 0, 3)
    ZEND_ARG_INFO(0, search)
    ZEND_ARG_INFO(0, replace)
    ZEND_ARG_INFO(0, subject)
    ZEND_ARG_INFO(1, replace_count)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_str_ireplace, 0, 0, 3)
    ZEND_ARG_INFO(0, search)
    ZEND_ARG_INFO(0, replace)
    ZEND_ARG_INFO(0, subject)
    ZEND_ARG_INFO(1, replace_count)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strtr, 0, 0, 2)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, from)
    ZEND_ARG_INFO(0, to)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_substr_replace, 0, 0, 3)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, replace)
    ZEND_ARG_INFO(0, start)
    ZEND_ARG_INFO(0, length)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strnatcmp, 0, 0, 2)
    ZEND_ARG_INFO(0, s1)
    ZEND_ARG_INFO(0, s2)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strnatcasecmp, 0, 0, 2)
    ZEND_ARG_INFO(0, s1)
    ZEND_ARG_INFO(0, s2)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_substr_compare, 0, 0, 3)
    ZEND_ARG_INFO(0, main_str)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, offset)
    ZEND_ARG_INFO(0, length)
    ZEND_ARG_INFO(0, case_sensitivity)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_similar_text, 0, 0, 2)
    ZEND_ARG_INFO(0, str1)
    ZEND_ARG_INFO(0, str2)
    ZEND_ARG_INFO(1, percent)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_levenshtein, 0, 0, 2)
    ZEND_ARG_INFO(0, str1)
    ZEND_ARG_INFO(0, str2)
    ZEND_ARG_INFO(0, cost_ins)
    ZEND_ARG_INFO(0, cost_rep)
    ZEND_ARG_INFO(0, cost_del)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_htmlspecialchars, 0, 0, 1)
    ZEND_ARG_INFO(0, string)
    ZEND_ARG_INFO(0, quote_style)
    ZEND_ARG_INFO(0, charset)
    ZEND_ARG_INFO(0, double_encode)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_htmlspecialchars_decode, 0, 0, 1)
    ZEND_ARG_INFO(0, string)
    ZEND_ARG_INFO(0, quote_style)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_sprintf, 0, 0, 1)
    ZEND_ARG_INFO(0, format)
    ZEND_ARG_INFO(0, arg1)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_vsprintf, 0, 0, 2)
    ZEND_ARG_INFO(0, format)
    ZEND_ARG_INFO(0, args)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_printf, 0, 0, 1)
    ZEND_ARG_INFO(0, format)
    ZEND_ARG_INFO(0, arg1)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_vprintf, 0, 0, 2)
    ZEND_ARG_INFO(0, format)
    ZEND_ARG_INFO(0, args)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_rand, 0, 0, 0)
    ZEND_ARG_INFO(0, min)
    ZEND_ARG_INFO(0, max)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_srand, 0, 0, 0)
    ZEND_ARG_INFO(0, seed)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_getrandmax, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_mt_rand, 0, 0, 0)
    ZEND_ARG_INFO(0, min)
    ZEND_ARG_INFO(0, max)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_mt_srand, 0, 0, 0)
    ZEND_ARG_INFO(0, seed)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_mt_getrandmax, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_lcg_value, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_uniqid, 0, 0, 0)
    ZEND_ARG_INFO(0, prefix)
    ZEND_ARG_INFO(0, more_entropy)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_crc32, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_sha1, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, raw_output)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_abs, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ceil, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_floor, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_round, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
    ZEND_ARG_INFO(0, precision)
    ZEND_ARG_INFO(0, mode)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_sin, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_cos, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_tan, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_asin, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_acos, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_atan, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_atan2, 0, 0, 2)
    ZEND_ARG_INFO(0, y)
    ZEND_ARG_INFO(0, x)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_sinh, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_cosh, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_tanh, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_pi, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_finite, 0, 0, 1)
    ZEND_ARG_INFO(0, val)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_infinite, 0, 0, 1)
    ZEND_ARG_INFO(0, val)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_nan, 0, 0, 1)
    ZEND_ARG_INFO(0, val)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_pow, 0, 0, 2)
    ZEND_ARG_INFO(0, base)
    ZEND_ARG_INFO(0, exponent)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_exp, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_log, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
    ZEND_ARG_INFO(0, base)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_log10, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_log1p, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_expm1, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_sqrt, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_hypot, 0, 0, 2)
    ZEND_ARG_INFO(0, num1)
    ZEND_ARG_INFO(0, num2)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_deg2rad, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_rad2deg, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_fmod, 0, 0, 2)
    ZEND_ARG_INFO(0, x)
    ZEND_ARG_INFO(0, y)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_number_format, 0, 0, 1)
    ZEND_ARG_INFO(0, number)
    ZEND_ARG_INFO(0, num_decimal_places)
    ZEND_ARG_INFO(0, dec_separator)
    ZEND_ARG_INFO(0, thousands_separator)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_max, 0, 0, 1)
    ZEND_ARG_INFO(0, value)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_min, 0, 0, 1)
    ZEND_ARG_INFO(0, value)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_bindec, 0, 0, 1)
    ZEND_ARG_INFO(0, binary_number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_hexdec, 0, 0, 1)
    ZEND_ARG_INFO(0, hexadecimal_number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_octdec, 0, 0, 1)
    ZEND_ARG_INFO(0, octal_number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_decbin, 0, 0, 1)
    ZEND_ARG_INFO(0, decimal_number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_dechex, 0, 0, 1)
    ZEND_ARG_INFO(0, decimal_number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_decoct, 0, 0, 1)
    ZEND_ARG_INFO(0, decimal_number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_base_convert, 0, 0, 3)
    ZEND_ARG_INFO(0, number)
    ZEND_ARG_INFO(0, frombase)
    ZEND_ARG_INFO(0, tobase)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_count, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
    ZEND_ARG_INFO(0, mode)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_in_array, 0, 0, 2)
    ZEND_ARG_INFO(0, needle)
    ZEND_ARG_INFO(0, haystack)
    ZEND_ARG_INFO(0, strict)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_search, 0, 0, 2)
    ZEND_ARG_INFO(0, needle)
    ZEND_ARG_INFO(0, haystack)
    ZEND_ARG_INFO(0, strict)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_keys, 0, 0, 1)
    ZEND_ARG_INFO(0, arg)
    ZEND_ARG_INFO(0, search_value)
    ZEND_ARG_INFO(0, strict)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_values, 0, 0, 1)
    ZEND_ARG_INFO(0, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_flip, 0, 0, 1)
    ZEND_ARG_INFO(0, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_combine, 0, 0, 2)
    ZEND_ARG_INFO(0, keys)
    ZEND_ARG_INFO(0, values)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_fill, 0, 0, 3)
    ZEND_ARG_INFO(0, start_key)
    ZEND_ARG_INFO(0, num)
    ZEND_ARG_INFO(0, val)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_fill_keys, 0, 0, 2)
    ZEND_ARG_INFO(0, keys)
    ZEND_ARG_INFO(0, val)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_pad, 0, 0, 3)
    ZEND_ARG_INFO(0, arg)
    ZEND_ARG_INFO(0, pad_size)
    ZEND_ARG_INFO(0, pad_value)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_chunk, 0, 0, 2)
    ZEND_ARG_INFO(0, arg)
    ZEND_ARG_INFO(0, size)
    ZEND_ARG_INFO(0, preserve_keys)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_key_exists, 0, 0, 2)
    ZEND_ARG_INFO(0, key)
    ZEND_ARG_INFO(0, search)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_reverse, 0, 0, 1)
    ZEND_ARG_INFO(0, input)
    ZEND_ARG_INFO(0, preserve_keys)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_sum, 0, 0, 1)
    ZEND_ARG_INFO(0, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_product, 0, 0, 1)
    ZEND_ARG_INFO(0, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_count_values, 0, 0, 1)
    ZEND_ARG_INFO(0, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_change_key_case, 0, 0, 1)
    ZEND_ARG_INFO(0, input)
    ZEND_ARG_INFO(0, case)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_rand, 0, 0, 1)
    ZEND_ARG_INFO(0, arg)
    ZEND_ARG_INFO(0, num_req)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_range, 0, 0, 2)
    ZEND_ARG_INFO(0, low)
    ZEND_ARG_INFO(0, high)
    ZEND_ARG_INFO(0, step)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_merge, 0, 0, 1)
    ZEND_ARG_INFO(0, arr1)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_merge_recursive, 0, 0, 1)
    ZEND_ARG_INFO(0, arr1)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_replace, 0, 0, 1)
    ZEND_ARG_INFO(0, arr1)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_slice, 0, 0, 2)
    ZEND_ARG_INFO(0, arg)
    ZEND_ARG_INFO(0, offset)
    ZEND_ARG_INFO(0, length)
    ZEND_ARG_INFO(0, preserve_keys)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_splice, 0, 0, 2)
    ZEND_ARG_INFO(1, arg)
    ZEND_ARG_INFO(0, offset)
    ZEND_ARG_INFO(0, length)
    ZEND_ARG_INFO(0, replacement)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_push, 0, 0, 2)
    ZEND_ARG_INFO(1, stack)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_pop, 0, 0, 1)
    ZEND_ARG_INFO(1, stack)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_shift, 0, 0, 1)
    ZEND_ARG_INFO(1, stack)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_unshift, 0, 0, 2)
    ZEND_ARG_INFO(1, stack)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_sort, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
    ZEND_ARG_INFO(0, sort_flags)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_rsort, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
    ZEND_ARG_INFO(0, sort_flags)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_asort, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
    ZEND_ARG_INFO(0, sort_flags)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_arsort, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
    ZEND_ARG_INFO(0, sort_flags)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ksort, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
    ZEND_ARG_INFO(0, sort_flags)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_krsort, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
    ZEND_ARG_INFO(0, sort_flags)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_natsort, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_natcasesort, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_usort, 0, 0, 2)
    ZEND_ARG_INFO(1, arg)
    ZEND_ARG_INFO(0, cmp_function)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_uasort, 0, 0, 2)
    ZEND_ARG_INFO(1, arg)
    ZEND_ARG_INFO(0, cmp_function)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_uksort, 0, 0, 2)
    ZEND_ARG_INFO(1, arg)
    ZEND_ARG_INFO(0, cmp_function)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_shuffle, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_unique, 0, 0, 1)
    ZEND_ARG_INFO(0, arg)
    ZEND_ARG_INFO(0, flags)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_diff, 0, 0, 2)
    ZEND_ARG_INFO(0, arr1)
    ZEND_ARG_INFO(0, arr2)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_diff_key, 0, 0, 2)
    ZEND_ARG_INFO(0, arr1)
    ZEND_ARG_INFO(0, arr2)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_diff_assoc, 0, 0, 2)
    ZEND_ARG_INFO(0, arr1)
    ZEND_ARG_INFO(0, arr2)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_intersect, 0, 0, 2)
    ZEND_ARG_INFO(0, arr1)
    ZEND_ARG_INFO(0, arr2)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_intersect_key, 0, 0, 2)
    ZEND_ARG_INFO(0, arr1)
    ZEND_ARG_INFO(0, arr2)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_intersect_assoc, 0, 0, 2)
    ZEND_ARG_INFO(0, arr1)
    ZEND_ARG_INFO(0, arr2)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_map, 0, 0, 2)
    ZEND_ARG_INFO(0, callback)
    ZEND_ARG_INFO(0, arr1)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_filter, 0, 0, 1)
    ZEND_ARG_INFO(0, arg)
    ZEND_ARG_INFO(0, callback)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_reduce, 0, 0, 2)
    ZEND_ARG_INFO(0, arg)
    ZEND_ARG_INFO(0, callback)
    ZEND_ARG_INFO(0, initial)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_array_walk, 0, 0, 2)
    ZEND_ARG_INFO(1, input)
    ZEND_ARG_INFO(0, funcname)
    ZEND_ARG_INFO(0, userdata)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_current, 0, 0, 1)
    ZEND_ARG_INFO(0, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_key, 0, 0, 1)
    ZEND_ARG_INFO(0, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_next, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_prev, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_reset, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_end, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_compact, 0, 0, 1)
    ZEND_ARG_INFO(0, var_names)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_extract, 0, 0, 1)
    ZEND_ARG_INFO(1, arg)
    ZEND_ARG_INFO(0, extract_type)
    ZEND_ARG_INFO(0, prefix)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_register_shutdown_function, 0, 0, 1)
    ZEND_ARG_INFO(0, function_name)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_call_user_func, 0, 0, 1)
    ZEND_ARG_INFO(0, function_name)
    ZEND_ARG_INFO(0, parameter)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_call_user_func_array, 0, 0, 2)
    ZEND_ARG_INFO(0, function_name)
    ZEND_ARG_INFO(0, parameters)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_callable, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
    ZEND_ARG_INFO(0, syntax_only)
    ZEND_ARG_INFO(1, callable_name)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_gettype, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_settype, 0, 0, 2)
    ZEND_ARG_INFO(1, var)
    ZEND_ARG_INFO(0, type)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_intval, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
    ZEND_ARG_INFO(0, base)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_floatval, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strval, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_null, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_resource, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_bool, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_long, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_float, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_string, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_array, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_object, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_numeric, 0, 0, 1)
    ZEND_ARG_INFO(0, value)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_scalar, 0, 0, 1)
    ZEND_ARG_INFO(0, value)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_var_dump, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_print_r, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
    ZEND_ARG_INFO(0, return)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_var_export, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
    ZEND_ARG_INFO(0, return)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ob_start, 0, 0, 0)
    ZEND_ARG_INFO(0, user_function)
    ZEND_ARG_INFO(0, chunk_size)
    ZEND_ARG_INFO(0, flags)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ob_flush, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ob_clean, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ob_end_flush, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ob_end_clean, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ob_get_flush, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ob_get_clean, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ob_get_contents, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ob_get_length, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ob_get_level, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ob_implicit_flush, 0, 0, 0)
    ZEND_ARG_INFO(0, flag)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_flush, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_fopen, 0, 0, 2)
    ZEND_ARG_INFO(0, filename)
    ZEND_ARG_INFO(0, mode)
    ZEND_ARG_INFO(0, use_include_path)
    ZEND_ARG_INFO(0, context)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_fclose, 0, 0, 1)
    ZEND_ARG_INFO(0, fp)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_fwrite, 0, 0, 2)
    ZEND_ARG_INFO(0, fp)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, length)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_fread, 0, 0, 2)
    ZEND_ARG_INFO(0, fp)
    ZEND_ARG_INFO(0, length)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_fgets, 0, 0, 1)
    ZEND_ARG_INFO(0, fp)
    ZEND_ARG_INFO(0, length)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_feof, 0, 0, 1)
    ZEND_ARG_INFO(0, fp)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_fflush, 0, 0, 1)
    ZEND_ARG_INFO(0, fp)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_rewind, 0, 0, 1)
    ZEND_ARG_INFO(0, fp)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ftell, 0, 0, 1)
    ZEND_ARG_INFO(0, fp)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_fseek, 0, 0, 2)
    ZEND_ARG_INFO(0, fp)
    ZEND_ARG_INFO(0, offset)
    ZEND_ARG_INFO(0, whence)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_file_get_contents, 0, 0, 1)
    ZEND_ARG_INFO(0, filename)
    ZEND_ARG_INFO(0, flags)
    ZEND_ARG_INFO(0, context)
    ZEND_ARG_INFO(0, offset)
    ZEND_ARG_INFO(0, maxlen)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_file_put_contents, 0, 0, 2)
    ZEND_ARG_INFO(0, filename)
    ZEND_ARG_INFO(0, data)
    ZEND_ARG_INFO(0, flags)
    ZEND_ARG_INFO(0, context)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_file, 0, 0, 1)
    ZEND_ARG_INFO(0, filename)
    ZEND_ARG_INFO(0, flags)
    ZEND_ARG_INFO(0, context)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_file_exists, 0, 0, 1)
    ZEND_ARG_INFO(0, filename)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_file, 0, 0, 1)
    ZEND_ARG_INFO(0, filename)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_dir, 0, 0, 1)
    ZEND_ARG_INFO(0, filename)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_readable, 0, 0, 1)
    ZEND_ARG_INFO(0, filename)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_writable, 0, 0, 1)
    ZEND_ARG_INFO(0, filename)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_filesize, 0, 0, 1)
    ZEND_ARG_INFO(0, filename)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_filemtime, 0, 0, 1)
    ZEND_ARG_INFO(0, filename)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_unlink, 0, 0, 1)
    ZEND_ARG_INFO(0, filename)
    ZEND_ARG_INFO(0, context)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_mkdir, 0, 0, 1)
    ZEND_ARG_INFO(0, pathname)
    ZEND_ARG_INFO(0, mode)
    ZEND_ARG_INFO(0, recursive)
    ZEND_ARG_INFO(0, context)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_rmdir, 0, 0, 1)
    ZEND_ARG_INFO(0, dirname)
    ZEND_ARG_INFO(0, context)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_rename, 0, 0, 2)
    ZEND_ARG_INFO(0, old_name)
    ZEND_ARG_INFO(0, new_name)
    ZEND_ARG_INFO(0, context)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_copy, 0, 0, 2)
    ZEND_ARG_INFO(0, source_file)
    ZEND_ARG_INFO(0, destination_file)
    ZEND_ARG_INFO(0, context)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_touch, 0, 0, 1)
    ZEND_ARG_INFO(0, filename)
    ZEND_ARG_INFO(0, time)
    ZEND_ARG_INFO(0, atime)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_realpath, 0, 0, 1)
    ZEND_ARG_INFO(0, path)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_getcwd, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_chmod, 0, 0, 2)
    ZEND_ARG_INFO(0, filename)
    ZEND_ARG_INFO(0, mode)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_tempnam, 0, 0, 2)
    ZEND_ARG_INFO(0, dir)
    ZEND_ARG_INFO(0, prefix)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_clearstatcache, 0, 0, 0)
    ZEND_ARG_INFO(0, clear_realpath_cache)
    ZEND_ARG_INFO(0, filename)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_basename, 0, 0, 1)
    ZEND_ARG_INFO(0, path)
    ZEND_ARG_INFO(0, suffix)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_dirname, 0, 0, 1)
    ZEND_ARG_INFO(0, path)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_pathinfo, 0, 0, 1)
    ZEND_ARG_INFO(0, path)
    ZEND_ARG_INFO(0, options)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_sleep, 0, 0, 1)
    ZEND_ARG_INFO(0, seconds)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_usleep, 0, 0, 1)
    ZEND_ARG_INFO(0, micro_seconds)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_getenv, 0, 0, 1)
    ZEND_ARG_INFO(0, varname)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_php_uname, 0, 0, 0)
    ZEND_ARG_INFO(0, mode)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_sys_get_temp_dir, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_getmypid, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_memory_get_usage, 0, 0, 0)
    ZEND_ARG_INFO(0, real_usage)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_memory_get_peak_usage, 0, 0, 0)
    ZEND_ARG_INFO(0, real_usage)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO(arginfo_error_get_last, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_error_log, 0, 0, 1)
    ZEND_ARG_INFO(0, message)
    ZEND_ARG_INFO(0, message_type)
    ZEND_ARG_INFO(0, destination)
    ZEND_ARG_INFO(0, extra_headers)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_bin2hex, 0, 0, 1)
    ZEND_ARG_INFO(0, data)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_hex2bin, 0, 0, 1)
    ZEND_ARG_INFO(0, data)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_base64_encode, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_base64_decode, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, strict)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_urlencode, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_urldecode, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_rawurlencode, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_rawurldecode, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_serialize, 0, 0, 1)
    ZEND_ARG_INFO(0, var)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_unserialize, 0, 0, 1)
    ZEND_ARG_INFO(0, variable_representation)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_version_compare, 0, 0, 2)
    ZEND_ARG_INFO(0, ver1)
    ZEND_ARG_INFO(0, ver2)
    ZEND_ARG_INFO(0, oper)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_opendir, 0, 0, 1)
    ZEND_ARG_INFO(0, path)
    ZEND_ARG_INFO(0, context)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_readdir, 0, 0, 1)
    ZEND_ARG_INFO(0, dir_handle)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_rewinddir, 0, 0, 1)
    ZEND_ARG_INFO(0, dir_handle)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_closedir, 0, 0, 1)
    ZEND_ARG_INFO(0, dir_handle)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_scandir, 0, 0, 1)
    ZEND_ARG_INFO(0, dir)
    ZEND_ARG_INFO(0, sorting_order)
    ZEND_ARG_INFO(0, context)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_str_getcsv, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, delimiter)
    ZEND_ARG_INFO(0, enclosure)
    ZEND_ARG_INFO(0, escapechar)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strip_tags, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
    ZEND_ARG_INFO(0, allowable_tags)
ZEND_END_ARG_INFO()

#define PHP_STANDARD_LIBRARY_FUNCTIONS \
    /* string.cpp */ \
    PHP_FE(substr, arginfo_substr) \
    PHP_FE(str_repeat, arginfo_str_repeat) \
    PHP_FE(str_pad, arginfo_str_pad) \
    PHP_FE(strrev, arginfo_strrev) \
    PHP_FE(chunk_split, arginfo_chunk_split) \
    PHP_FE(chr, arginfo_chr) \
    PHP_FE(ord, arginfo_ord) \
    PHP_FE(substr_count, arginfo_substr_count) \
    PHP_FE(nl2br, arginfo_nl2br) \
    PHP_FE(wordwrap, arginfo_wordwrap) \
    PHP_FE(str_word_count, arginfo_str_word_count) \
    PHP_FE(strspn, arginfo_strspn) \
    PHP_FE(strcspn, arginfo_strcspn) \
    PHP_FE(str_shuffle, arginfo_str_shuffle) \
    PHP_FE(quotemeta, arginfo_quotemeta) \
    /* string_search.cpp */ \
    PHP_FE(strpos, arginfo_strpos) \
    PHP_FE(stripos, arginfo_stripos) \
    PHP_FE(strrpos, arginfo_strrpos) \
    PHP_FE(strripos, arginfo_strripos) \
    PHP_FE(strstr, arginfo_strstr) \
    PHP_FALIAS(strchr, strstr, arginfo_strstr) \
    PHP_FE(stristr, arginfo_stristr) \
    PHP_FE(strrchr, arginfo_strrchr) \
    /* string_split.cpp */ \
    PHP_FE(explode, arginfo_explode) \
    PHP_FE(implode, arginfo_implode) \
    PHP_FALIAS(join, implode, arginfo_implode) \
    PHP_FE(str_split, arginfo_str_split) \
    /* string_case.cpp */ \
    PHP_FE(strtolower, arginfo_strtolower) \
    PHP_FE(strtoupper, arginfo_strtoupper) \
    PHP_FE(ucfirst, arginfo_ucfirst) \
    PHP_FE(lcfirst, arginfo_lcfirst) \
    PHP_FE(ucwords, arginfo_ucwords) \
    /* string_trim.cpp */ \
    PHP_FE(trim, arginfo_trim) \
    PHP_FE(ltrim, arginfo_ltrim) \
    PHP_FE(rtrim, arginfo_rtrim) \
    PHP_FALIAS(chop, rtrim, arginfo_rtrim) \
    PHP_FE(addslashes, arginfo_addslashes) \
    PHP_FE(stripslashes, arginfo_stripslashes) \
    PHP_FE(addcslashes, arginfo_addcslashes) \
    /* string_replace.cpp */ \
    PHP_FE(str_replace, arginfo_str_replace) \
    PHP_FE(str_ireplace, arginfo_str_ireplace) \
    PHP_FE(strtr, arginfo_strtr) \
    PHP_FE(substr_replace, arginfo_substr_replace) \
    /* string_compare.cpp */ \
    PHP_FE(strnatcmp, arginfo_strnatcmp) \
    PHP_FE(strnatcasecmp, arginfo_strnatcasecmp) \
    PHP_FE(substr_compare, arginfo_substr_compare) \
    PHP_FE(similar_text, arginfo_similar_text) \
    PHP_FE(levenshtein, arginfo_levenshtein) \
    /* html.cpp */ \
    PHP_FE(htmlspecialchars, arginfo_htmlspecialchars) \
    PHP_FE(htmlspecialchars_decode, arginfo_htmlspecialchars_decode) \
    /* formatted_print.cpp */ \
    PHP_FE(sprintf, arginfo_sprintf) \
    PHP_FE(vsprintf, arginfo_vsprintf) \
    PHP_FE(printf, arginfo_printf) \
    PHP_FE(vprintf, arginfo_vprintf) \
    /* rand.cpp */ \
    PHP_FE(rand, arginfo_rand) \
    PHP_FE(srand, arginfo_srand) \
    PHP_FE(getrandmax, arginfo_getrandmax) \
    PHP_FE(mt_rand, arginfo_mt_rand) \
    PHP_FE(mt_srand, arginfo_mt_srand) \
    PHP_FE(mt_getrandmax, arginfo_mt_getrandmax) \
    PHP_FE(lcg_value, arginfo_lcg_value) \
    PHP_FE(uniqid, arginfo_uniqid) \
    /* hash.cpp */ \
    PHP_FE(crc32, arginfo_crc32) \
    PHP_FE(sha1, arginfo_sha1) \
    /* math.cpp */ \
    PHP_FE(abs, arginfo_abs) \
    PHP_FE(ceil, arginfo_ceil) \
    PHP_FE(floor, arginfo_floor) \
    PHP_FE(round, arginfo_round) \
    PHP_FE(sin, arginfo_sin) \
    PHP_FE(cos, arginfo_cos) \
    PHP_FE(tan, arginfo_tan) \
    PHP_FE(asin, arginfo_asin) \
    PHP_FE(acos, arginfo_acos) \
    PHP_FE(atan, arginfo_atan) \
    PHP_FE(atan2, arginfo_atan2) \
    PHP_FE(sinh, arginfo_sinh) \
    PHP_FE(cosh, arginfo_cosh) \
    PHP_FE(tanh, arginfo_tanh) \
    PHP_FE(pi, arginfo_pi) \
    PHP_FE(is_finite, arginfo_is_finite) \
    PHP_FE(is_infinite, arginfo_is_infinite) \
    PHP_FE(is_nan, arginfo_is_nan) \
    PHP_FE(pow, arginfo_pow) \
    PHP_FE(exp, arginfo_exp) \
    PHP_FE(log, arginfo_log) \
    PHP_FE(log10, arginfo_log10) \
    PHP_FE(log1p, arginfo_log1p) \
    PHP_FE(expm1, arginfo_expm1) \
    PHP_FE(sqrt, arginfo_sqrt) \
    PHP_FE(hypot, arginfo_hypot) \
    PHP_FE(deg2rad, arginfo_deg2rad) \
    PHP_FE(rad2deg, arginfo_rad2deg) \
    PHP_FE(fmod, arginfo_fmod) \
    PHP_FE(number_format, arginfo_number_format) \
    PHP_FE(max, arginfo_max) \
    PHP_FE(min, arginfo_min) \
    PHP_FE(bindec, arginfo_bindec) \
    PHP_FE(hexdec, arginfo_hexdec) \
    PHP_FE(octdec, arginfo_octdec) \
    PHP_FE(decbin, arginfo_decbin) \
    PHP_FE(dechex, arginfo_dechex) \
    PHP_FE(decoct, arginfo_decoct) \
    PHP_FE(base_convert, arginfo_base_convert) \
    /* array.cpp */ \
    PHP_FE(count, arginfo_count) \
    PHP_FALIAS(sizeof, count, arginfo_count) \
    PHP_FE(in_array, arginfo_in_array) \
    PHP_FE(array_search, arginfo_array_search) \
    PHP_FE(array_keys, arginfo_array_keys) \
    PHP_FE(array_values, arginfo_array_values) \
    PHP_FE(array_flip, arginfo_array_flip) \
    PHP_FE(array_combine, arginfo_array_combine) \
    PHP_FE(array_fill, arginfo_array_fill) \
    PHP_FE(array_fill_keys, arginfo_array_fill_keys) \
    PHP_FE(array_pad, arginfo_array_pad) \
    PHP_FE(array_chunk, arginfo_array_chunk) \
    PHP_FE(array_key_exists, arginfo_array_key_exists) \
    PHP_FALIAS(key_exists, array_key_exists, arginfo_array_key_exists) \
    PHP_FE(array_reverse, arginfo_array_reverse) \
    PHP_FE(array_sum, arginfo_array_sum) \
    PHP_FE(array_product, arginfo_array_product) \
    PHP_FE(array_count_values, arginfo_array_count_values) \
    PHP_FE(array_change_key_case, arginfo_array_change_key_case) \
    PHP_FE(array_rand, arginfo_array_rand) \
    PHP_FE(range, arginfo_range) \
    PHP_FE(array_merge, arginfo_array_merge) \
    PHP_FE(array_merge_recursive, arginfo_array_merge_recursive) \
    PHP_FE(array_replace, arginfo_array_replace) \
    PHP_FE(array_slice, arginfo_array_slice) \
    PHP_FE(array_splice, arginfo_array_splice) \
    PHP_FE(array_push, arginfo_array_push) \
    PHP_FE(array_pop, arginfo_array_pop) \
    PHP_FE(array_shift, arginfo_array_shift) \
    PHP_FE(array_unshift, arginfo_array_unshift) \
    PHP_FE(sort, arginfo_sort) \
    PHP_FE(rsort, arginfo_rsort) \
    PHP_FE(asort, arginfo_asort) \
    PHP_FE(arsort, arginfo_arsort) \
    PHP_FE(ksort, arginfo_ksort) \
    PHP_FE(krsort, arginfo_krsort) \
    PHP_FE(natsort, arginfo_natsort) \
    PHP_FE(natcasesort, arginfo_natcasesort) \
    PHP_FE(usort, arginfo_usort) \
    PHP_FE(uasort, arginfo_uasort) \
    PHP_FE(uksort, arginfo_uksort) \
    PHP_FE(shuffle, arginfo_shuffle) \
    PHP_FE(array_unique, arginfo_array_unique) \
    PHP_FE(array_diff, arginfo_array_diff) \
    PHP_FE(array_diff_key, arginfo_array_diff_key) \
    PHP_FE(array_diff_assoc, arginfo_array_diff_assoc) \
    PHP_FE(array_intersect, arginfo_array_intersect) \
    PHP_FE(array_intersect_key, arginfo_array_intersect_key) \
    PHP_FE(array_intersect_assoc, arginfo_array_intersect_assoc) \
    PHP_FE(array_map, arginfo_array_map) \
    PHP_FE(array_filter, arginfo_array_filter) \
    PHP_FE(array_reduce, arginfo_array_reduce) \
    PHP_FE(array_walk, arginfo_array_walk) \
    PHP_FE(current, arginfo_current) \
    PHP_FALIAS(pos, current, arginfo_current) \
    PHP_FE(key, arginfo_key) \
    PHP_FE(next, arginfo_next) \
    PHP_FE(prev, arginfo_prev) \
    PHP_FE(reset, arginfo_reset) \
    PHP_FE(end, arginfo_end) \
    PHP_FE(compact, arginfo_compact) \
    PHP_FE(extract, arginfo_extract) \
    /* callback.cpp */ \
    PHP_FE(call_user_func, arginfo_call_user_func) \
    PHP_FE(register_shutdown_function, arginfo_register_shutdown_function) \
    PHP_FE(call_user_func_array, arginfo_call_user_func_array) \
    PHP_FE(is_callable, arginfo_is_callable) \
    /* type.cpp */ \
    PHP_FE(gettype, arginfo_gettype) \
    PHP_FE(settype, arginfo_settype) \
    PHP_FE(intval, arginfo_intval) \
    PHP_FE(floatval, arginfo_floatval) \
    PHP_FALIAS(doubleval, floatval, arginfo_floatval) \
    PHP_FE(strval, arginfo_strval) \
    PHP_FE(is_null, arginfo_is_null) \
    PHP_FE(is_resource, arginfo_is_resource) \
    PHP_FE(is_bool, arginfo_is_bool) \
    PHP_FE(is_long, arginfo_is_long) \
    PHP_FALIAS(is_int, is_long, arginfo_is_long) \
    PHP_FALIAS(is_integer, is_long, arginfo_is_long) \
    PHP_FE(is_float, arginfo_is_float) \
    PHP_FALIAS(is_double, is_float, arginfo_is_float) \
    PHP_FALIAS(is_real, is_float, arginfo_is_float) \
    PHP_FE(is_string, arginfo_is_string) \
    PHP_FE(is_array, arginfo_is_array) \
    PHP_FE(is_object, arginfo_is_object) \
    PHP_FE(is_numeric, arginfo_is_numeric) \
    PHP_FE(is_scalar, arginfo_is_scalar) \
    /* var.cpp */ \
    PHP_FE(var_dump, arginfo_var_dump) \
    PHP_FE(print_r, arginfo_print_r) \
    PHP_FE(var_export, arginfo_var_export) \
    /* output_control.cpp */ \
    PHP_FE(ob_start, arginfo_ob_start) \
    PHP_FE(ob_flush, arginfo_ob_flush) \
    PHP_FE(ob_clean, arginfo_ob_clean) \
    PHP_FE(ob_end_flush, arginfo_ob_end_flush) \
    PHP_FE(ob_end_clean, arginfo_ob_end_clean) \
    PHP_FE(ob_get_flush, arginfo_ob_get_flush) \
    PHP_FE(ob_get_clean, arginfo_ob_get_clean) \
    PHP_FE(ob_get_contents, arginfo_ob_get_contents) \
    PHP_FE(ob_get_length, arginfo_ob_get_length) \
    PHP_FE(ob_get_level, arginfo_ob_get_level) \
    PHP_FE(ob_implicit_flush, arginfo_ob_implicit_flush) \
    PHP_FE(flush, arginfo_flush) \
    /* file.cpp */ \
    PHP_FE(fopen, arginfo_fopen) \
    PHP_FE(fclose, arginfo_fclose) \
    PHP_FE(fwrite, arginfo_fwrite) \
    PHP_FALIAS(fputs, fwrite, arginfo_fwrite) \
    PHP_FE(fread, arginfo_fread) \
    PHP_FE(fgets, arginfo_fgets) \
    PHP_FE(feof, arginfo_feof) \
    PHP_FE(fflush, arginfo_fflush) \
    PHP_FE(rewind, arginfo_rewind) \
    PHP_FE(ftell, arginfo_ftell) \
    PHP_FE(fseek, arginfo_fseek) \
    PHP_FE(file_get_contents, arginfo_file_get_contents) \
    PHP_FE(file_put_contents, arginfo_file_put_contents) \
    PHP_FE(file, arginfo_file) \
    /* filestat.cpp */ \
    PHP_FE(file_exists, arginfo_file_exists) \
    PHP_FE(is_file, arginfo_is_file) \
    PHP_FE(is_dir, arginfo_is_dir) \
    PHP_FE(is_readable, arginfo_is_readable) \
    PHP_FE(is_writable, arginfo_is_writable) \
    PHP_FALIAS(is_writeable, is_writable, arginfo_is_writable) \
    PHP_FE(filesize, arginfo_filesize) \
    PHP_FE(filemtime, arginfo_filemtime) \
    PHP_FE(unlink, arginfo_unlink) \
    PHP_FE(mkdir, arginfo_mkdir) \
    PHP_FE(rmdir, arginfo_rmdir) \
    PHP_FE(rename, arginfo_rename) \
    PHP_FE(copy, arginfo_copy) \
    PHP_FE(touch, arginfo_touch) \
    PHP_FE(realpath, arginfo_realpath) \
    PHP_FE(getcwd, arginfo_getcwd) \
    PHP_FE(chmod, arginfo_chmod) \
    PHP_FE(tempnam, arginfo_tempnam) \
    PHP_FE(clearstatcache, arginfo_clearstatcache) \
    /* path.cpp */ \
    PHP_FE(basename, arginfo_basename) \
    PHP_FE(dirname, arginfo_dirname) \
    PHP_FE(pathinfo, arginfo_pathinfo) \
    /* system.cpp */ \
    PHP_FE(sleep, arginfo_sleep) \
    PHP_FE(usleep, arginfo_usleep) \
    PHP_FE(getenv, arginfo_getenv) \
    PHP_FE(php_uname, arginfo_php_uname) \
    PHP_FE(sys_get_temp_dir, arginfo_sys_get_temp_dir) \
    PHP_FE(getmypid, arginfo_getmypid) \
    PHP_FE(memory_get_usage, arginfo_memory_get_usage) \
    PHP_FE(memory_get_peak_usage, arginfo_memory_get_peak_usage) \
    /* errors.cpp */ \
    PHP_FE(error_log, arginfo_error_log) \
    PHP_FE(error_get_last, arginfo_error_get_last) \
    /* hex.cpp */ \
    PHP_FE(bin2hex, arginfo_bin2hex) \
    PHP_FE(hex2bin, arginfo_hex2bin) \
    /* base64.cpp */ \
    PHP_FE(base64_encode, arginfo_base64_encode) \
    PHP_FE(base64_decode, arginfo_base64_decode) \
    /* url.cpp */ \
    PHP_FE(urlencode, arginfo_urlencode) \
    PHP_FE(urldecode, arginfo_urldecode) \
    PHP_FE(rawurlencode, arginfo_rawurlencode) \
    PHP_FE(rawurldecode, arginfo_rawurldecode) \
    /* var_serialize.cpp */ \
    PHP_FE(serialize, arginfo_serialize) \
    PHP_FE(unserialize, arginfo_unserialize) \
    /* versioning.cpp */ \
    PHP_FE(version_compare, arginfo_version_compare) \
    /* dir.cpp */ \
    PHP_FE(opendir, arginfo_opendir) \
    PHP_FE(readdir, arginfo_readdir) \
    PHP_FE(rewinddir, arginfo_rewinddir) \
    PHP_FE(closedir, arginfo_closedir) \
    PHP_FE(scandir, arginfo_scandir) \
    /* csv.cpp */ \
    PHP_FE(str_getcsv, arginfo_str_getcsv) \
    /* strip_tags.cpp */ \
    PHP_FE(strip_tags, arginfo_strip_tags)

#endif
