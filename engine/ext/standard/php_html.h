/*
** php_html.h: the flags of the HTML escaping functions.
*/
#ifndef PHP_HTML_H
#define PHP_HTML_H

#define ENT_HTML_QUOTE_NONE 0
#define ENT_HTML_QUOTE_SINGLE 1
#define ENT_HTML_QUOTE_DOUBLE 2
#define ENT_COMPAT ENT_HTML_QUOTE_DOUBLE
/* Quote styles are bits, so this is 2 | 1 = 3, while ENT_NOQUOTES is 0 and cannot be tested with
   &. */
#define ENT_QUOTES (ENT_HTML_QUOTE_DOUBLE | ENT_HTML_QUOTE_SINGLE)
#define ENT_NOQUOTES ENT_HTML_QUOTE_NONE
#define ENT_IGNORE 4
#define ENT_SUBSTITUTE 8
/* The document type is a two-bit field: mask with ENT_DOCTYPE_MASK and compare, since ENT_HTML5
   (48) also contains the bits of ENT_XML1 and ENT_XHTML. */
#define ENT_HTML401 0
#define ENT_XML1 16
#define ENT_XHTML 32
#define ENT_HTML5 (16 | 32)
#define ENT_DOCTYPE_MASK (16 | 32)
#define ENT_DISALLOWED 128

#endif
