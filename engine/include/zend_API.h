/*
** zend_API.h: what a module needs to offer PHP functions: function
** tables, argument parsing with PHP's warnings, return values and array
** builders. It pulls in the rest of the engine's public interface.
*/
#ifndef ZEND_API_H
#define ZEND_API_H

#include "zend.h"
#include "zend_alloc.h"
#include "zend_compile.h"
#include "zend_constants.h"
#include "zend_execute.h"
#include "zend_globals.h"
#include "zend_ini.h"
#include "zend_list.h"
#include "zend_modules.h"
#include "zend_operators.h"
#include "zend_string.h"
#include "zend_variables.h"
#include "zend_vm_stack.h"

/* One row of a function or method table. Registration is given no row count, so a table has to end
   with ZEND_FE_END, whose fname is NULL. */
typedef struct _zend_function_entry {
    const char *fname;
    void (*handler)(INTERNAL_FUNCTION_PARAMETERS);
    /* Points at the whole array opened by ZEND_BEGIN_ARG_INFO_EX. Element 0 describes the function
       itself and the arguments start at element 1, so num_args is one less than the array's
       length. */
    const struct _zend_arg_info *arg_info;
    zend_uint num_args;
    zend_uint flags;
} zend_function_entry;

#define ZEND_FN(name) zif_##name
#define ZEND_MN(name) zim_##name
#define ZEND_NAMED_FUNCTION(name) void name(INTERNAL_FUNCTION_PARAMETERS)
/* The handler's symbol comes from the PHP name: ZEND_FUNCTION(foo) defines zif_foo, which is the
   symbol ZEND_FE(foo, ...) puts into the table. The prefix keeps a PHP function such as strlen
   apart from the C function. */
#define ZEND_FUNCTION(name) ZEND_NAMED_FUNCTION(ZEND_FN(name))
#define ZEND_METHOD(classname, name) ZEND_NAMED_FUNCTION(ZEND_MN(classname##_##name))

/* The argument count is computed with sizeof, so arg_info must be the array itself, visible at
   this point. Two argument rows make three elements and num_args 2. A pointer would give 4 / 20 -
   1, which wraps to 4294967295. */
#define ZEND_FENTRY(zend_name, name, arg_info, flags) \
    { #zend_name, name, arg_info, (zend_uint) (sizeof(arg_info) / sizeof(struct _zend_arg_info) - 1), flags },
/* Takes the name as a string expression instead of turning a token into one, for names that are
   not a single C identifier, such as one with a namespace separator. */
#define ZEND_RAW_FENTRY(zend_name, name, arg_info, flags) \
    { zend_name, name, arg_info, (zend_uint) (sizeof(arg_info) / sizeof(struct _zend_arg_info) - 1), flags },
#define ZEND_NAMED_FE(zend_name, name, arg_info) ZEND_FENTRY(zend_name, name, arg_info, 0)
#define ZEND_FE(name, arg_info) ZEND_FENTRY(name, ZEND_FN(name), arg_info, 0)
/* The row gets the PHP name from name but the handler from alias: ZEND_FALIAS(sizeof, count, ai)
   makes "sizeof" run zif_count. Only alias needs a ZEND_FUNCTION body. */
#define ZEND_FALIAS(name, alias, arg_info) ZEND_FENTRY(name, ZEND_FN(alias), arg_info, 0)
/* The class goes into the C symbol only. ZEND_ME(Foo, bar, ai, flags) makes a row named "bar" with
   handler zim_Foo_bar, matching ZEND_METHOD(Foo, bar); the class itself is tied to the row when
   the table is registered. */
#define ZEND_ME(classname, name, arg_info, flags) \
    ZEND_FENTRY(name, ZEND_MN(classname##_##name), arg_info, flags)
/* An abstract method has no body, so the handler is NULL and the flags say public and abstract.
   classname does not reach the expansion and serves the reader alone. */
#define ZEND_ABSTRACT_ME(classname, name, arg_info) \
    ZEND_FENTRY(name, NULL, arg_info, ZEND_ACC_PUBLIC | ZEND_ACC_ABSTRACT)
#define ZEND_FE_END { NULL, NULL, NULL, 0, 0 }

/* The trailing comma is part of the row, so rows are written one after another without separators.
   Type 0 and a NULL class mean that no type is declared. The length leaves out the NUL: for "abc",
   sizeof is 4 and the stored length 3. */
#define ZEND_ARG_INFO(pass_by_ref, name) { #name, sizeof(#name) - 1, NULL, 0, 0, 0, pass_by_ref },
#define ZEND_ARG_PASS_INFO(pass_by_ref) { NULL, 0, NULL, 0, 0, 0, pass_by_ref },
/* The class is written as a bare token and stored as text, so it need not exist when the array is
   built. allow_null set lets a caller pass NULL in place of the object. */
#define ZEND_ARG_OBJ_INFO(pass_by_ref, name, classname, allow_null) \
    { #name, sizeof(#name) - 1, #classname, sizeof(#classname) - 1, IS_OBJECT, allow_null, pass_by_ref },
#define ZEND_ARG_ARRAY_INFO(pass_by_ref, name, allow_null) \
    { #name, sizeof(#name) - 1, NULL, 0, IS_ARRAY, allow_null, pass_by_ref },
/* Opens an array that ZEND_END_ARG_INFO closes, with argument rows between them. This first row is
   read as zend_internal_function_info: required_num_args sits where class_name_len would be,
   return_reference where allow_null would be, and the last 0 is pass_rest_by_reference. The
   positions must follow both structures. */
#define ZEND_BEGIN_ARG_INFO_EX(name, _unused, return_reference, required_num_args) \
    static const zend_arg_info name[] = {                                           \
        { NULL, 0, NULL, (zend_uint) (required_num_args), 0, return_reference, 0 },
/* States no number of required arguments: the cast to zend_uint turns -1 into 4294967295, a value
   no real argument count reaches. */
#define ZEND_BEGIN_ARG_INFO(name, _unused) ZEND_BEGIN_ARG_INFO_EX(name, 0, ZEND_RETURN_VALUE, -1)
#define ZEND_END_ARG_INFO() };
#define ZEND_RETURN_VALUE 0
#define ZEND_RETURN_REFERENCE 1

/* These aliases have no parameter list, so the arguments go straight to the ZEND_ macro and are
   not expanded an extra time on the way. */
#define PHP_FN ZEND_FN
#define PHP_MN ZEND_MN
#define PHP_NAMED_FUNCTION ZEND_NAMED_FUNCTION
#define PHP_FUNCTION ZEND_FUNCTION
#define PHP_METHOD ZEND_METHOD
#define PHP_FE ZEND_FE
#define PHP_FALIAS ZEND_FALIAS
#define PHP_NAMED_FE ZEND_NAMED_FE
#define PHP_ME ZEND_ME
#define PHP_FE_END ZEND_FE_END

/* Each module hook has two macros: _N gives the symbol's name and _D the header of its definition.
   PHP_MINIT_FUNCTION(foo) starts the definition of zm_startup_foo, and PHP_MINIT(foo) names that
   same function for the module entry. */
#define ZEND_MODULE_STARTUP_N(module) zm_startup_##module
#define ZEND_MODULE_SHUTDOWN_N(module) zm_shutdown_##module
#define ZEND_MODULE_ACTIVATE_N(module) zm_activate_##module
#define ZEND_MODULE_DEACTIVATE_N(module) zm_deactivate_##module
#define ZEND_MODULE_INFO_N(module) zm_info_##module
#define ZEND_MODULE_STARTUP_D(module) int ZEND_MODULE_STARTUP_N(module)(INIT_FUNC_ARGS)
#define ZEND_MODULE_SHUTDOWN_D(module) int ZEND_MODULE_SHUTDOWN_N(module)(SHUTDOWN_FUNC_ARGS)
/* Request start takes the same parameter list as module startup, and request end the same as
   module shutdown, so a body can be moved between the two levels without changing the parameters
   it uses. */
#define ZEND_MODULE_ACTIVATE_D(module) int ZEND_MODULE_ACTIVATE_N(module)(INIT_FUNC_ARGS)
#define ZEND_MODULE_DEACTIVATE_D(module) int ZEND_MODULE_DEACTIVATE_N(module)(SHUTDOWN_FUNC_ARGS)
#define ZEND_MODULE_INFO_D(module) void ZEND_MODULE_INFO_N(module)(ZEND_MODULE_INFO_FUNC_ARGS)
#define PHP_MINIT_FUNCTION ZEND_MODULE_STARTUP_D
#define PHP_MSHUTDOWN_FUNCTION ZEND_MODULE_SHUTDOWN_D
#define PHP_RINIT_FUNCTION ZEND_MODULE_ACTIVATE_D
#define PHP_RSHUTDOWN_FUNCTION ZEND_MODULE_DEACTIVATE_D
#define PHP_MINFO_FUNCTION ZEND_MODULE_INFO_D
#define PHP_MINIT ZEND_MODULE_STARTUP_N
#define PHP_MSHUTDOWN ZEND_MODULE_SHUTDOWN_N
#define PHP_RINIT ZEND_MODULE_ACTIVATE_N
#define PHP_RSHUTDOWN ZEND_MODULE_DEACTIVATE_N
#define PHP_MINFO ZEND_MODULE_INFO_N

/* Exported with C linkage so that a loader can find the plain symbol get_module. The entry
   variable must be called name_module_entry and be declared before this line, and a shared library
   can hold one such function only. */
#define ZEND_GET_MODULE(name) \
    BEGIN_EXTERN_C() ZEND_DLEXPORT zend_module_entry *get_module(void) { return &name##_module_entry; } END_EXTERN_C()

/* Reads the handler's own ht parameter, which is the number of arguments passed and not a hash
   table. It therefore compiles only where INTERNAL_FUNCTION_PARAMETERS, or another ht, is in
   scope. */
#define ZEND_NUM_ARGS() (ht)
/* Contains a return, so nothing after it in the handler runs; anything allocated before it has to
   be released first. WRONG_PARAM_COUNT already carries the parentheses and is written without
   them. */
#define ZEND_WRONG_PARAM_COUNT() { zend_wrong_param_count(tsrm_ls); return; }
#define WRONG_PARAM_COUNT ZEND_WRONG_PARAM_COUNT()

/* A bit of the flags argument of zend_parse_parameters_ex, with value 2, so it can be combined
   with others by |. */
#define ZEND_PARSE_PARAMS_QUIET (1 << 1)

BEGIN_EXTERN_C()

/* Parses the arguments of the running internal function by a format:
** b bool, l long (L: clamped to the long range), d double, s string
** (char**, int*), p path (a string without NUL bytes), a array zval, h
** array table, z any zval, Z zval**, r resource, o object, | optional from
** here, ! null allowed (gives NULL), / separate before converting. Numbers
** and booleans are converted in place, as the argument's own value. Wrong
** counts and types give PHP's warnings ("%s() expects exactly %d
** parameter%s, %d given", "%s() expects parameter %d to be %s, %s given")
** and FAILURE; ZEND_PARSE_PARAMS_QUIET keeps them quiet. */
ZEND_API int zend_parse_parameters(int num_args, void ***tsrm_ls, const char *format, ...);
/* Takes the same format and result pointers as zend_parse_parameters. The pointers are variadic,
   so the compiler does not check them against the format: "s" needs a char** and then an int*, and
   a wrong type there overwrites memory. */
ZEND_API int zend_parse_parameters_ex(int flags, int num_args, void ***tsrm_ls,
                                      const char *format, ...);
/* For functions that take no arguments. The macro below supplies ht and tsrm_ls from the calling
   handler, so the handler only has to return when the result is FAILURE. */
ZEND_API int zend_parse_parameters_none_impl(int num_args, void ***tsrm_ls);
#define zend_parse_parameters_none() zend_parse_parameters_none_impl(ZEND_NUM_ARGS(), tsrm_ls)
#define zend_get_parameters_array_ex(param_count, argument_array) \
    _zend_get_parameters_array_ex(param_count, argument_array, tsrm_ls)
/* Fills argument_array with param_count entries, so the caller must provide room for that many.
   Each is a zval**, the place that holds the argument, which lets the caller replace or separate
   the argument there. */
ZEND_API int _zend_get_parameters_array_ex(int param_count, zval ***argument_array,
                                           void ***tsrm_ls);
ZEND_API void zend_wrong_param_count(void ***tsrm_ls);
ZEND_API const char *zend_zval_type_name(const zval *arg);

/* scope is the class when the rows are methods. The rows are read until the NULL fname, while
   zend_unregister_functions is told a count. */
ZEND_API int zend_register_functions(zend_class_entry *scope, const zend_function_entry *functions,
                                     HashTable *function_table, int type, void ***tsrm_ls);
ZEND_API void zend_unregister_functions(const zend_function_entry *functions, int count,
                                        HashTable *function_table, void ***tsrm_ls);

/* Internal classes. INIT_CLASS_ENTRY fills a record on the stack that
** zend_register_internal_class(_ex) copies into persistent memory, with
** its methods registered and its magic methods bound. */
#define INIT_CLASS_ENTRY(class_container, class_name, functions) \
    INIT_CLASS_ENTRY_EX(class_container, class_name, sizeof(class_name) - 1, functions)
/* The memset wipes the record, so fields such as handlers must be set after this macro.
   zend_new_interned_string may hand back the same pointer; then the name is copied to the process
   heap, so the record does not keep the caller's buffer. For "Foo", _len is 3, interning gets 4 to
   include the NUL, and name_length is 3. INIT_CLASS_ENTRY uses sizeof, so it needs a literal or an
   array. */
#define INIT_CLASS_ENTRY_EX(class_container, class_name, class_name_len, functions)    \
    do {                                                                             \
        const char *cl_name = (class_name);                                          \
        int _len = (class_name_len);                                                 \
        memset(&(class_container), 0, sizeof(zend_class_entry));                     \
        (class_container).name = zend_new_interned_string(cl_name, _len + 1, 0, tsrm_ls); \
        if ((class_container).name == cl_name) {                                     \
            (class_container).name = zend_strndup(cl_name, _len);                    \
        }                                                                            \
        (class_container).name_length = _len;                                        \
        (class_container).info.internal.builtin_functions = (functions);             \
    } while (0)

/* Use the returned entry from here on, for declaring properties and constants and for creating
   objects. The record passed in was only the source of the copy. */
ZEND_API zend_class_entry *zend_register_internal_class(zend_class_entry *class_entry,
                                                        void ***tsrm_ls);
/* The parent is given as an entry or by name, and has to be registered before its child. */
ZEND_API zend_class_entry *zend_register_internal_class_ex(zend_class_entry *class_entry,
                                                           zend_class_entry *parent_ce,
                                                           const char *parent_name,
                                                           void ***tsrm_ls);

/* Properties and constants of a class being built. The property zval is
** taken over (persistent for internal classes); an access type without
** visibility is public. */
ZEND_API int zend_declare_property_ex(zend_class_entry *ce, const char *name, int name_length,
                                      zval *property, int access_type, const char *doc_comment,
                                      int doc_comment_len, void ***tsrm_ls);
/* The same as zend_declare_property_ex without a doc comment. The typed forms below build the zval
   themselves, so their callers have no zval to hand over. */
ZEND_API int zend_declare_property(zend_class_entry *ce, const char *name, int name_length,
                                   zval *property, int access_type, void ***tsrm_ls);
ZEND_API int zend_declare_property_null(zend_class_entry *ce, const char *name, int name_length,
                                        int access_type, void ***tsrm_ls);
ZEND_API int zend_declare_property_long(zend_class_entry *ce, const char *name, int name_length,
                                        long value, int access_type, void ***tsrm_ls);
ZEND_API int zend_declare_property_string(zend_class_entry *ce, const char *name,
                                          int name_length, const char *value, int access_type,
                                          void ***tsrm_ls);
ZEND_API int zend_declare_class_constant(zend_class_entry *ce, const char *name,
                                         size_t name_length, zval *value, void ***tsrm_ls);
ZEND_API int zend_declare_class_constant_null(zend_class_entry *ce, const char *name,
                                              size_t name_length, void ***tsrm_ls);
ZEND_API int zend_declare_class_constant_long(zend_class_entry *ce, const char *name,
                                              size_t name_length, long value, void ***tsrm_ls);
ZEND_API int zend_declare_class_constant_string(zend_class_entry *ce, const char *name,
                                                size_t name_length, const char *value,
                                                void ***tsrm_ls);

/* Arrays. */
ZEND_API int _array_init(zval *arg, uint size ZEND_FILE_LINE_DC);
/* ZEND_FILE_LINE_CC follows the last argument without a comma because it brings its own when it
   expands to something. Size 0 gives no hint; array_init_size is for a known number of elements,
   to save regrowing the table. */
#define array_init(arg) _array_init((arg), 0 ZEND_FILE_LINE_CC)
#define array_init_size(arg, size) _array_init((arg), (size) ZEND_FILE_LINE_CC)

/* In the _ex forms key_len counts the terminating NUL, as the macros below show with strlen + 1:
   for "id" it is 3. Passing 2 would store a different key, which a normal lookup of "id" does not
   find. */
ZEND_API int add_assoc_long_ex(zval *arg, const char *key, uint key_len, long n);
ZEND_API int add_assoc_null_ex(zval *arg, const char *key, uint key_len);
ZEND_API int add_assoc_bool_ex(zval *arg, const char *key, uint key_len, int b);
ZEND_API int add_assoc_resource_ex(zval *arg, const char *key, uint key_len, int r);
ZEND_API int add_assoc_double_ex(zval *arg, const char *key, uint key_len, double d);
/* With duplicate set the array gets its own copy of str. With 0 it takes str over and later frees
   it, so str must then be request memory and not a literal. */
ZEND_API int add_assoc_string_ex(zval *arg, const char *key, uint key_len, char *str,
                                 int duplicate);
/* length leaves out the NUL, unlike key_len, and lets the value contain NUL bytes. */
ZEND_API int add_assoc_stringl_ex(zval *arg, const char *key, uint key_len, char *str,
                                  uint length, int duplicate);
/* The caller's reference to value passes to the array. To keep using the zval as well, add a
   reference before the call. */
ZEND_API int add_assoc_zval_ex(zval *arg, const char *key, uint key_len, zval *value);
/* __key appears twice in the expansion, so an argument with side effects, such as a call that
   builds the key, would be evaluated twice. A key with NUL bytes inside needs the _ex form, since
   strlen stops at the first one. */
#define add_assoc_long(__arg, __key, __n) add_assoc_long_ex(__arg, __key, strlen(__key) + 1, __n)
#define add_assoc_null(__arg, __key) add_assoc_null_ex(__arg, __key, strlen(__key) + 1)
#define add_assoc_bool(__arg, __key, __b) add_assoc_bool_ex(__arg, __key, strlen(__key) + 1, __b)
#define add_assoc_resource(__arg, __key, __r) add_assoc_resource_ex(__arg, __key, strlen(__key) + 1, __r)
#define add_assoc_double(__arg, __key, __d) add_assoc_double_ex(__arg, __key, strlen(__key) + 1, __d)
#define add_assoc_string(__arg, __key, __str, __duplicate) \
    add_assoc_string_ex(__arg, __key, strlen(__key) + 1, __str, __duplicate)
#define add_assoc_stringl(__arg, __key, __str, __length, __duplicate) \
    add_assoc_stringl_ex(__arg, __key, strlen(__key) + 1, __str, __length, __duplicate)
#define add_assoc_zval(__arg, __key, __value) add_assoc_zval_ex(__arg, __key, strlen(__key) + 1, __value)

/* The index is unsigned, so a negative PHP key is passed as its wrapped value: -1 becomes
   4294967295 with a 32-bit ulong. */
ZEND_API int add_index_long(zval *arg, ulong idx, long n);
ZEND_API int add_index_null(zval *arg, ulong idx);
ZEND_API int add_index_bool(zval *arg, ulong idx, int b);
ZEND_API int add_index_double(zval *arg, ulong idx, double d);
/* The const does not change the ownership rule: with duplicate 0 the array still takes the string
   over and frees it later. */
ZEND_API int add_index_string(zval *arg, ulong idx, const char *str, int duplicate);
ZEND_API int add_index_stringl(zval *arg, ulong idx, const char *str, uint length,
                               int duplicate);
ZEND_API int add_index_zval(zval *arg, ulong index, zval *value);

/* Appends like $a[] = in PHP, under the key after the highest integer key used so far. It fails
   when no such key is left, so the result matters for arrays with very large keys. */
ZEND_API int add_next_index_long(zval *arg, long n);
ZEND_API int add_next_index_null(zval *arg);
ZEND_API int add_next_index_bool(zval *arg, int b);
ZEND_API int add_next_index_double(zval *arg, double d);
ZEND_API int add_next_index_string(zval *arg, const char *str, int duplicate);
ZEND_API int add_next_index_stringl(zval *arg, const char *str, uint length, int duplicate);
ZEND_API int add_next_index_zval(zval *arg, zval *value);

END_EXTERN_C()

/* Return values. */
#define RETVAL_RESOURCE(l) ZVAL_RESOURCE(return_value, l)
#define RETVAL_BOOL(b) ZVAL_BOOL(return_value, b)
#define RETVAL_NULL() ZVAL_NULL(return_value)
#define RETVAL_LONG(l) ZVAL_LONG(return_value, l)
#define RETVAL_DOUBLE(d) ZVAL_DOUBLE(return_value, d)
#define RETVAL_STRING(s, duplicate) ZVAL_STRING(return_value, s, duplicate)
#define RETVAL_STRINGL(s, l, duplicate) ZVAL_STRINGL(return_value, s, l, duplicate)
#define RETVAL_EMPTY_STRING() ZVAL_EMPTY_STRING(return_value)
#define RETVAL_ZVAL(zv, copy, dtor) ZVAL_ZVAL(return_value, zv, copy, dtor)
#define RETVAL_FALSE ZVAL_BOOL(return_value, 0)
#define RETVAL_TRUE ZVAL_BOOL(return_value, 1)

#define RETURN_RESOURCE(l) { RETVAL_RESOURCE(l); return; }
#define RETURN_BOOL(b) { RETVAL_BOOL(b); return; }
#define RETURN_NULL() { RETVAL_NULL(); return; }
#define RETURN_LONG(l) { RETVAL_LONG(l); return; }
#define RETURN_DOUBLE(d) { RETVAL_DOUBLE(d); return; }
#define RETURN_STRING(s, duplicate) { RETVAL_STRING(s, duplicate); return; }
#define RETURN_STRINGL(s, l, duplicate) { RETVAL_STRINGL(s, l, duplicate); return; }
#define RETURN_EMPTY_STRING() { RETVAL_EMPTY_STRING(); return; }
#define RETURN_ZVAL(zv, copy, dtor) { RETVAL_ZVAL(zv, copy, dtor); return; }
#define RETURN_FALSE { RETVAL_FALSE; return; }
#define RETURN_TRUE { RETVAL_TRUE; return; }

#endif
