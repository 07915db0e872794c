/*
** zend_types.h: the engine's basic scalar types and result codes.
**
** The engine is a 32-bit build: long, pointers and size_t are 4 bytes, as
** in the Windows build whose structures the extension copies byte for byte.
*/
#ifndef ZEND_TYPES_H
#define ZEND_TYPES_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
# define BEGIN_EXTERN_C() extern "C" {
# define END_EXTERN_C() }
#else
# define BEGIN_EXTERN_C()
# define END_EXTERN_C()
#endif

#define ZEND_API __attribute__((visibility("default")))
#define ZEND_DLEXPORT __attribute__((visibility("default")))
#define ZEND_DLIMPORT
#define PHPAPI ZEND_API
#define ZEND_FASTCALL

typedef unsigned char zend_bool;
typedef unsigned char zend_uchar;
typedef unsigned int zend_uint;
typedef unsigned long zend_ulong;
typedef unsigned short zend_ushort;
typedef long zend_long;

typedef long zend_intptr_t;
typedef unsigned long zend_uintptr_t;

typedef unsigned int zend_object_handle;

#define SUCCESS 0
#define FAILURE -1

#ifndef MAX_PATH
# define MAX_PATH 260
#endif
/* Paths are Windows paths: at most 260 bytes with the NUL. */
#define MAXPATHLEN MAX_PATH

#define ZEND_MM_ALIGNMENT 8
#define ZEND_MM_ALIGNED_SIZE(size) (((size) + ZEND_MM_ALIGNMENT - 1) & ~(ZEND_MM_ALIGNMENT - 1))

static_assert(sizeof(long) == 4, "the engine is built for i386 (-m32)");
static_assert(sizeof(void *) == 4, "the engine is built for i386 (-m32)");

#endif
