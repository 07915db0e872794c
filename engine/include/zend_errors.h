/*
** zend_errors.h: error levels, with the values scripts see as E_* constants.
*/
#ifndef ZEND_ERRORS_H
#define ZEND_ERRORS_H

/* Each level is a single bit of its own, from 1 up to 16384, so levels combine with | into one
   mask and & tests for a level; a new level needs an unused bit. */
#define E_ERROR (1L << 0L)
#define E_WARNING (1L << 1L)
#define E_PARSE (1L << 2L)
#define E_NOTICE (1L << 3L)
#define E_CORE_ERROR (1L << 4L)
#define E_CORE_WARNING (1L << 5L)
#define E_COMPILE_ERROR (1L << 6L)
#define E_COMPILE_WARNING (1L << 7L)
#define E_USER_ERROR (1L << 8L)
#define E_USER_WARNING (1L << 9L)
#define E_USER_NOTICE (1L << 10L)
#define E_STRICT (1L << 11L)
#define E_RECOVERABLE_ERROR (1L << 12L)
#define E_DEPRECATED (1L << 13L)
#define E_USER_DEPRECATED (1L << 14L)

/* Bits 0 to 14 all set, 32767 in total; the mask is spelled out, so a new level has to be added
   here too. */
#define E_ALL (E_ERROR | E_WARNING | E_PARSE | E_NOTICE | E_CORE_ERROR | E_CORE_WARNING | \
               E_COMPILE_ERROR | E_COMPILE_WARNING | E_USER_ERROR | E_USER_WARNING |      \
               E_USER_NOTICE | E_RECOVERABLE_ERROR | E_DEPRECATED | E_USER_DEPRECATED |   \
               E_STRICT)
#define E_CORE (E_CORE_ERROR | E_CORE_WARNING)

#endif
