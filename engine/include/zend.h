/*
** zend.h: values, class entries, errors and bailout: the core of the
** engine's public interface. Every other engine header builds on it.
**
** zval is the engine's value cell (16 bytes on i386): an 8-byte value,
** the reference count, the type byte and the is-reference flag.
*/
#ifndef ZEND_H
#define ZEND_H

#include <setjmp.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zend_types.h"
#include "TSRM.h"
#include "zend_errors.h"
#include "zend_alloc.h"
#include "zend_hash.h"
#include "zend_llist.h"

#define ZEND_VERSION "2.4.0"
#define ZEND_ENGINE_2

#define ZEND_DEBUG 0

/* The D forms declare the two parameters, the C forms pass the place of the call, and the RELAY
   forms pass on the place the current function was itself given, so that a wrapper reports its
   caller instead of itself. A second C in the suffix adds the leading comma for use after other
   arguments; a function without other parameters needs the form without it. */
#define ZEND_FILE_LINE_D const char *__zend_filename, const uint __zend_lineno
#define ZEND_FILE_LINE_DC , ZEND_FILE_LINE_D
#define ZEND_FILE_LINE_C __FILE__, __LINE__
#define ZEND_FILE_LINE_CC , ZEND_FILE_LINE_C
#define ZEND_FILE_LINE_RELAY_C __zend_filename, __zend_lineno
#define ZEND_FILE_LINE_RELAY_CC , ZEND_FILE_LINE_RELAY_C

#define ZEND_MAX_RESERVED_RESOURCES 4

typedef sigjmp_buf JMP_BUF;
/* The 0 means that the signal mask is not saved, so LONGJMP does not put it back. Code that jumps
   out of a signal handler has to unblock the signal itself. */
#define SETJMP(a) sigsetjmp(a, 0)
#define LONGJMP(a, b) siglongjmp(a, b)

/* The !! turns a pointer or a number such as 4 into 0 or 1. Without it, EXPECTED(4) would compare
   4 with the predicted 1 and hint the wrong way. */
#define UNEXPECTED(c) __builtin_expect(!!(c), 0)
#define EXPECTED(c) __builtin_expect(!!(c), 1)

/* Value types (the type byte of a zval). */
#define IS_NULL 0
#define IS_LONG 1
#define IS_DOUBLE 2
#define IS_BOOL 3
#define IS_ARRAY 4
#define IS_OBJECT 5
#define IS_STRING 6
#define IS_RESOURCE 7
#define IS_CONSTANT 8
#define IS_CONSTANT_ARRAY 9
#define IS_CALLABLE 10

/* Flags that compile-time constants carry in the type byte. */
#define IS_CONSTANT_TYPE_MASK 0x00f
/* The flags lie above the low four bits, which hold the type itself. For example, IS_CONSTANT |
   IS_CONSTANT_UNQUALIFIED is 0x018, and masking with 0x00f gives back 8, IS_CONSTANT. A comparison
   of such a type byte without the mask fails. */
#define IS_CONSTANT_UNQUALIFIED 0x010
#define IS_CONSTANT_INDEX 0x080
#define IS_LEXICAL_VAR 0x020
#define IS_LEXICAL_REF 0x040
#define IS_CONSTANT_IN_NAMESPACE 0x100

/* These names let the declarations below use pointers before the structures are laid out.
   zend_function, zend_op_array and the trait records stay incomplete here, so code that looks
   inside them needs the header that defines them. */
typedef struct _zval_struct zval;
typedef struct _zend_class_entry zend_class_entry;
typedef struct _zend_object_handlers zend_object_handlers;
typedef union _zend_function zend_function;
typedef struct _zend_op_array zend_op_array;
typedef struct _zend_object_iterator zend_object_iterator;
typedef struct _zend_serialize_data zend_serialize_data;
typedef struct _zend_unserialize_data zend_unserialize_data;
typedef struct _zend_trait_alias zend_trait_alias;
typedef struct _zend_trait_precedence zend_trait_precedence;

/* An object value is a reference: the handle names the object and the handlers say how to work on
   it. Copying the pair gives a second name for the same object, not a second object. */
typedef struct _zend_object_value {
    zend_object_handle handle;
    const zend_object_handlers *handlers;
} zend_object_value;

/* The members share the same 8 bytes and nothing here records which one was written; the type byte
   of the enclosing zval tells. Change the value and the type together, or the bits are read as the
   wrong kind. Longs, booleans and resource numbers all live in lval. */
typedef union _zvalue_value {
    long lval;
    double dval;
    struct {
        char *val;
        int len;
    } str;
    HashTable *ht;
    zend_object_value obj;
} zvalue_value;

/* The count is the number of holders that share this cell. With is_ref clear, a holder that wants
   to write while the count is above 1 must first take a copy of its own; with is_ref set, the
   write is meant to be seen by every holder. */
struct _zval_struct {
    zvalue_value value;
    zend_uint refcount__gc;
    zend_uchar type;
    zend_uchar is_ref__gc;
};

/* On i386 this is 8 bytes of value, 4 of count, 1 of type, 1 of flag and 2 of padding. With 64-bit
   pointers the value alone would take 16 bytes and the cell 24, so such a build stops here. */
static_assert(sizeof(zval) == 16, "zval must keep its 32-bit layout");

/* Accessors. */
#define Z_REFCOUNT_P(pz) ((pz)->refcount__gc)
#define Z_SET_REFCOUNT_P(pz, rc) ((pz)->refcount__gc = (rc))
#define Z_ADDREF_P(pz) (++(pz)->refcount__gc)
/* Yields the count after the decrement, so a result of 0 means that the last holder is gone. It
   frees nothing: the caller has to act on the 0. */
#define Z_DELREF_P(pz) (--(pz)->refcount__gc)
#define Z_ISREF_P(pz) ((pz)->is_ref__gc)
#define Z_SET_ISREF_P(pz) ((pz)->is_ref__gc = 1)
#define Z_UNSET_ISREF_P(pz) ((pz)->is_ref__gc = 0)
#define Z_SET_ISREF_TO_P(pz, isref) ((pz)->is_ref__gc = (isref))
#define Z_REFCOUNT_PP(ppz) Z_REFCOUNT_P(*(ppz))
#define Z_SET_REFCOUNT_PP(ppz, rc) Z_SET_REFCOUNT_P(*(ppz), rc)
#define Z_ADDREF_PP(ppz) Z_ADDREF_P(*(ppz))
#define Z_DELREF_PP(ppz) Z_DELREF_P(*(ppz))
#define Z_ISREF_PP(ppz) Z_ISREF_P(*(ppz))
#define Z_SET_ISREF_PP(ppz) Z_SET_ISREF_P(*(ppz))
#define Z_UNSET_ISREF_PP(ppz) Z_UNSET_ISREF_P(*(ppz))
#define Z_REFCOUNT(z) Z_REFCOUNT_P(&(z))
#define Z_SET_REFCOUNT(z, rc) Z_SET_REFCOUNT_P(&(z), rc)
#define Z_ADDREF(z) Z_ADDREF_P(&(z))
#define Z_DELREF(z) Z_DELREF_P(&(z))
#define Z_ISREF(z) Z_ISREF_P(&(z))
#define Z_SET_ISREF(z) Z_SET_ISREF_P(&(z))
#define Z_UNSET_ISREF(z) Z_UNSET_ISREF_P(&(z))

/* The accessors check nothing and most can be assigned to. Storing a new type or value does not
   release the string or table held before. */
#define Z_TYPE(zval) (zval).type
#define Z_TYPE_P(zval_p) Z_TYPE(*(zval_p))
#define Z_TYPE_PP(zval_pp) Z_TYPE(**(zval_pp))
#define Z_LVAL(zval) (zval).value.lval
/* The cast makes this readable only; to store a boolean, assign 0 or 1 through Z_LVAL and set the
   type to IS_BOOL. */
#define Z_BVAL(zval) ((zend_bool) (zval).value.lval)
#define Z_DVAL(zval) (zval).value.dval
#define Z_STRVAL(zval) (zval).value.str.val
#define Z_STRLEN(zval) (zval).value.str.len
#define Z_ARRVAL(zval) (zval).value.ht
#define Z_OBJVAL(zval) (zval).value.obj
#define Z_OBJ_HANDLE(zval) Z_OBJVAL(zval).handle
#define Z_OBJ_HT(zval) Z_OBJVAL(zval).handlers
#define Z_RESVAL(zval) (zval).value.lval
#define Z_LVAL_P(zval_p) Z_LVAL(*(zval_p))
#define Z_BVAL_P(zval_p) Z_BVAL(*(zval_p))
#define Z_DVAL_P(zval_p) Z_DVAL(*(zval_p))
#define Z_STRVAL_P(zval_p) Z_STRVAL(*(zval_p))
#define Z_STRLEN_P(zval_p) Z_STRLEN(*(zval_p))
#define Z_ARRVAL_P(zval_p) Z_ARRVAL(*(zval_p))
#define Z_OBJVAL_P(zval_p) Z_OBJVAL(*(zval_p))
#define Z_OBJ_HANDLE_P(zval_p) Z_OBJ_HANDLE(*(zval_p))
#define Z_OBJ_HT_P(zval_p) Z_OBJ_HT(*(zval_p))
#define Z_RESVAL_P(zval_p) Z_RESVAL(*(zval_p))
#define Z_LVAL_PP(zval_pp) Z_LVAL(**(zval_pp))
#define Z_BVAL_PP(zval_pp) Z_BVAL(**(zval_pp))
#define Z_DVAL_PP(zval_pp) Z_DVAL(**(zval_pp))
#define Z_STRVAL_PP(zval_pp) Z_STRVAL(**(zval_pp))
#define Z_STRLEN_PP(zval_pp) Z_STRLEN(**(zval_pp))
#define Z_ARRVAL_PP(zval_pp) Z_ARRVAL(**(zval_pp))
#define Z_OBJVAL_PP(zval_pp) Z_OBJVAL(**(zval_pp))
#define Z_OBJ_HANDLE_PP(zval_pp) Z_OBJ_HANDLE(**(zval_pp))
#define Z_OBJ_HT_PP(zval_pp) Z_OBJ_HT(**(zval_pp))
#define Z_RESVAL_PP(zval_pp) Z_RESVAL(**(zval_pp))

/* Sets only the count and the flag; value and type keep whatever they held. */
#define INIT_PZVAL(z) \
    do { (z)->refcount__gc = 1; (z)->is_ref__gc = 0; } while (0)
/* Zeroing the cell also makes it a null, because IS_NULL is 0. It takes the zval itself, not a
   pointer to it. */
#define INIT_ZVAL(z) \
    do { memset(&(z), 0, sizeof(zval)); (z).refcount__gc = 1; } while (0)
/* A shallow copy: a string or table pointer is then in both cells, under two separate counts.
   Duplicate the contents before both cells are destroyed, or they are freed twice. */
#define INIT_PZVAL_COPY(z, v) \
    do { (z)->value = (v)->value; Z_TYPE_P(z) = Z_TYPE_P(v); INIT_PZVAL(z); } while (0)

/* The 5.4 name of a zval with the collector's extra word behind it: every
** zval that the engine allocates on its own is one of these. */
typedef struct _zval_gc_info {
    /* Must stay the first member: the allocation macros cast between zval * and zval_gc_info *,
       which works only while both start at the same address. */
    zval z;
    union {
        void *buffered;
        struct _zval_gc_info *next;
    } u;
} zval_gc_info;

/* Allocates room for the collector's word and clears it, but leaves the zval itself uninitialised.
   A plain zval, on the stack or inside another structure, has no such word behind it and must not
   be cast to zval_gc_info. */
#define ALLOC_ZVAL(z) \
    do { (z) = (zval *) emalloc(sizeof(zval_gc_info)); ((zval_gc_info *) (z))->u.buffered = NULL; } while (0)
/* Gives back only the cell. A string or table it refers to has to be released first, and a cell
   from ALLOC_PERMANENT_ZVAL does not belong here. */
#define FREE_ZVAL(z) efree(z)
#define ALLOC_INIT_ZVAL(zp) \
    do { ALLOC_ZVAL(zp); INIT_ZVAL(*(zp)); } while (0)
/* The new cell has a count of 1 but no type or value yet; set both before anything reads or
   destroys it. ALLOC_INIT_ZVAL gives a finished null instead. */
#define MAKE_STD_ZVAL(zv) \
    do { ALLOC_ZVAL(zv); INIT_PZVAL(zv); } while (0)
/* Uses malloc so that the cell can outlive the request's memory; it must therefore be released
   with free, not efree. */
#define ALLOC_PERMANENT_ZVAL(z) \
    do { (z) = (zval *) malloc(sizeof(zval_gc_info)); ((zval_gc_info *) (z))->u.buffered = NULL; } while (0)

/* Class entries: the engine's record of a class (user or internal). */
typedef struct _zend_class_iterator_funcs {
    void *funcs;
    union _zend_function *zf_new_iterator;
    union _zend_function *zf_valid;
    union _zend_function *zf_current;
    union _zend_function *zf_key;
    union _zend_function *zf_next;
    union _zend_function *zf_rewind;
} zend_class_iterator_funcs;

struct _zend_function_entry;
struct _zend_module_entry;

/* The type member tells a user class from an internal one, and so which arm of info at the end may
   be read. */
struct _zend_class_entry {
    char type;
    const char *name;
    zend_uint name_length;
    struct _zend_class_entry *parent;
    int refcount;
    zend_uint ce_flags;

    HashTable function_table;
    HashTable properties_info;
    /* Property values are kept in arrays of slots, with properties_info describing the properties
       by name. The two counts below give the lengths of the default tables and must change along
       with them. */
    zval **default_properties_table;
    zval **default_static_members_table;
    zval **static_members_table;
    HashTable constants_table;
    int default_properties_count;
    int default_static_members_count;

    /* Direct pointers to the special methods, so that the engine need not look them up by name
       each time. NULL means that the class has none. */
    union _zend_function *constructor;
    union _zend_function *destructor;
    union _zend_function *clone;
    union _zend_function *__get;
    union _zend_function *__set;
    union _zend_function *__unset;
    union _zend_function *__isset;
    union _zend_function *__call;
    union _zend_function *__callstatic;
    union _zend_function *__tostring;
    union _zend_function *serialize_func;
    union _zend_function *unserialize_func;

    zend_class_iterator_funcs iterator_funcs;

    /* Hooks through which a class replaces the engine's usual behaviour. create_object returns the
       handle and handlers by value, and the handlers it picks govern what the new object does from
       then on. */
    zend_object_value (*create_object)(zend_class_entry *class_type, void ***tsrm_ls);
    zend_object_iterator *(*get_iterator)(zend_class_entry *ce, zval *object, int by_ref,
                                          void ***tsrm_ls);
    int (*interface_gets_implemented)(zend_class_entry *iface, zend_class_entry *class_type,
                                      void ***tsrm_ls);
    union _zend_function *(*get_static_method)(zend_class_entry *ce, char *method, int method_len,
                                               void ***tsrm_ls);

    int (*serialize)(zval *object, unsigned char **buffer, zend_uint *buf_len,
                     zend_serialize_data *data, void ***tsrm_ls);
    int (*unserialize)(zval **object, zend_class_entry *ce, const unsigned char *buf,
                       zend_uint buf_len, zend_unserialize_data *data, void ***tsrm_ls);

    zend_class_entry **interfaces;
    zend_uint num_interfaces;

    zend_class_entry **traits;
    zend_uint num_traits;
    zend_trait_alias **trait_aliases;
    zend_trait_precedence **trait_precedences;

    /* The two arms overlap in memory: reading user.filename of an internal class would take its
       function list pointer for a string. */
    union {
        struct {
            const char *filename;
            zend_uint line_start;
            zend_uint line_end;
            const char *doc_comment;
            zend_uint doc_comment_len;
        } user;
        struct {
            const struct _zend_function_entry *builtin_functions;
            struct _zend_module_entry *module;
        } internal;
    } info;
};

/* Bailout: a fatal error unwinds to the innermost zend_try of the thread. */
#define zend_try                                            \
    {                                                       \
        JMP_BUF *__orig_bailout = EG(bailout);              \
        JMP_BUF __bailout;                                  \
                                                            \
        EG(bailout) = &__bailout;                           \
        if (SETJMP(__bailout) == 0) {
/* The outer target is put back before the handler's body runs, so a bailout raised inside the
   handler goes to the enclosing zend_try instead of looping back here. */
#define zend_catch                                          \
        } else {                                            \
            EG(bailout) = __orig_bailout;
/* Closes the braces that zend_try opened, so both must stand in the same function. It restores the
   outer target on the normal path too; a return, or a goto out of the body, skips this and leaves
   EG(bailout) pointing into a dead stack frame. Locals changed inside the body and read after a
   bailout must be volatile. */
#define zend_end_try()                                      \
        }                                                   \
        EG(bailout) = __orig_bailout;                       \
    }
/* For the outermost level of a thread: clearing the target first means that NULL, not a stale
   pointer, is saved and later restored. It expands to more than one statement, so it cannot be the
   unbraced body of an if. */
#define zend_first_try EG(bailout) = NULL; zend_try

#define zend_bailout() _zend_bailout(__FILE__, __LINE__)

BEGIN_EXTERN_C()

ZEND_API void zend_error(int type, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
/* The compiler drops whatever follows a call, so use it only with an error type whose handling
   ends in a bailout; coming back from it would be undefined. */
ZEND_API void zend_error_noreturn(int type, const char *format, ...)
    __attribute__((format(printf, 2, 3), noreturn));
/* Jumps straight to the saved target. The functions in between do not finish, so memory or locks
   they hold are not released by their own code. */
ZEND_API void _zend_bailout(const char *filename, uint lineno) __attribute__((noreturn));
ZEND_API const char *zend_error_type_name(int type);

/* Declared at file scope so that the prototypes below all mean the same type; a tag first seen
   inside a C parameter list would be local to that prototype. */
struct _zend_file_handle;

/* What the layer above the engine core (main/) supplies at start-up. */
typedef struct _zend_utility_functions {
    void (*error_function)(int type, const char *error_filename, const uint error_lineno,
                           const char *format, va_list args);
    int (*printf_function)(const char *format, ...);
    int (*write_function)(const char *str, uint str_length);
    int (*stream_open_function)(const char *filename, struct _zend_file_handle *handle,
                                void ***tsrm_ls);
    int (*vspprintf_function)(char **pbuf, size_t max_len, const char *format, va_list ap);
    char *(*getenv_function)(char *name, size_t name_len, void ***tsrm_ls);
    char *(*resolve_path_function)(const char *filename, int filename_len, void ***tsrm_ls);
} zend_utility_functions;

/* The length is passed along, so the text may contain NUL bytes and needs no terminator. */
typedef int (*zend_write_func_t)(const char *str, uint str_length);

/* Engine core life cycle: zend_startup once per process (before any module
** starts), zend_post_startup once modules are in, zend_activate and
** zend_deactivate around every request, zend_shutdown at the end. */
ZEND_API int zend_startup(zend_utility_functions *utility_functions, char **extensions);
ZEND_API void zend_post_startup(void ***tsrm_ls);
ZEND_API void zend_shutdown(void ***tsrm_ls);
ZEND_API void zend_activate(void ***tsrm_ls);
ZEND_API void zend_deactivate(void ***tsrm_ls);
/* Modules are handled apart from the core: their request start relies on zend_activate having run,
   and their request end on zend_deactivate not having run yet. */
ZEND_API void zend_activate_modules(void ***tsrm_ls);
ZEND_API void zend_deactivate_modules(void ***tsrm_ls);
ZEND_API void zend_post_deactivate_modules(void ***tsrm_ls);

/* The process-wide tables that every thread's tables start as copies of. */
extern ZEND_API HashTable *global_function_table;
extern ZEND_API HashTable *global_class_table;
extern ZEND_API HashTable *global_constants_table;
extern ZEND_API HashTable *global_auto_globals_table;

/* Set from the utility functions; zend_error formats nothing itself: it
** finds the file and line and hands the message to zend_error_cb. */
extern ZEND_API void (*zend_error_cb)(int type, const char *error_filename,
                                      const uint error_lineno, const char *format, va_list args);
/* These are variables, not functions: calling through them is valid only once zend_startup has
   filled them in. */
extern ZEND_API int (*zend_printf)(const char *format, ...);
extern ZEND_API zend_write_func_t zend_write;
extern ZEND_API int (*zend_stream_open_function)(const char *filename,
                                                 struct _zend_file_handle *handle,
                                                 void ***tsrm_ls);
extern ZEND_API char *(*zend_resolve_path)(const char *filename, int filename_len,
                                           void ***tsrm_ls);
extern ZEND_API char *(*zend_getenv)(char *name, size_t name_len, void ***tsrm_ls);

ZEND_API int zend_vspprintf(char **pbuf, size_t max_len, const char *format, va_list ap);
ZEND_API int zend_spprintf(char **message, int max_len, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

#define ZEND_WRITE(str, str_len) zend_write((str), (str_len))
/* Evaluates str twice, so an argument with side effects runs twice; PUTS in php_output.h keeps it
   in a local instead. It also stops at the first NUL, so binary data needs ZEND_WRITE. */
#define ZEND_PUTS(str) zend_write((str), strlen((str)))

ZEND_API char *get_zend_version(void);

/* The configured value (php.ini, -d) of a setting: main/ sets the lookup
** before modules start; without one every setting takes its default. The
** string must live as long as the process. SUCCESS with `contents` a
** string zval, or FAILURE when the setting is not configured. */
extern ZEND_API int (*zend_get_configuration_directive_p)(const char *name, uint name_length,
                                                          zval *contents);
ZEND_API int zend_get_configuration_directive(const char *name, uint name_length, zval *contents);

/* Registers the engine's own settings ("error_reporting", "precision",
** "zend.enable_gc"); main/ calls it once its configuration is read. */
ZEND_API void zend_register_standard_ini_entries(void ***tsrm_ls);

/* The globals macros can follow zend_try although it uses EG, because a macro is expanded only
   where it is used. */
END_EXTERN_C()

#include "zend_globals_macros.h"

#endif
