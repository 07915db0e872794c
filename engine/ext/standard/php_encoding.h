/*
** php_encoding.h: the encodings of binary data as text: hexadecimal,
** base64 and the percent-encoding of URLs.
*/
#ifndef PHP_ENCODING_H
#define PHP_ENCODING_H

#include "php.h"

BEGIN_EXTERN_C()

/* hex.cpp */
PHP_FUNCTION(bin2hex);
PHP_FUNCTION(hex2bin);

/* base64.cpp */
PHP_FUNCTION(base64_encode);
PHP_FUNCTION(base64_decode);

/* url.cpp */
PHP_FUNCTION(urlencode);
PHP_FUNCTION(urldecode);
PHP_FUNCTION(rawurlencode);
PHP_FUNCTION(rawurldecode);

END_EXTERN_C()

#endif
