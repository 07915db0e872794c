/*
** core_functions_arginfo.h: the functions of "Core" that live in
** ext/standard (strlen and the strcmp family, each, the arguments of the
** running function, define, errors, the defined functions and variables,
** the cycle collector, the questions about classes and objects), their
** argument descriptions and their table entries. The module's function
** table in builtin_functions.cpp takes the entries with
** PHP_CORE_LIBRARY_FUNCTIONS; only that file includes this one.
*/
#ifndef CORE_FUNCTIONS_ARGINFO_H
#define CORE_FUNCTIONS_ARGINFO_H

#include "ext/standard/php_array.h"
#include "ext/standard/php_basic.h"
#include "ext/standard/php_string.h"

/* Describes to the engine how each function takes its arguments, then binds names, implementations
   and descriptions in one list macro. The last number of each opening line is how many arguments
   are required; those listed beyond it are optional, so define requires 2 of its 3. The first
   value of an argument entry is 1 when it is passed by reference, as only the array of each is. A
   new function needs both a block here and an entry in the list, where every line but the last
   must end in a backslash. user_error is an alias that shares trigger_error's code and
   description. */
ZEND_BEGIN_ARG_INFO_EX(arginfo_strlen, 0, 0, 1)
    ZEND_ARG_INFO(0, str)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strcmp, 0, 0, 2)
    ZEND_ARG_INFO(0, str1)
    ZEND_ARG_INFO(0, str2)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strncmp, 0, 0, 3)
    ZEND_ARG_INFO(0, str1)
    ZEND_ARG_INFO(0, str2)
    ZEND_ARG_INFO(0, len)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strcasecmp, 0, 0, 2)
    ZEND_ARG_INFO(0, str1)
    ZEND_ARG_INFO(0, str2)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strncasecmp, 0, 0, 3)
    ZEND_ARG_INFO(0, str1)
    ZEND_ARG_INFO(0, str2)
    ZEND_ARG_INFO(0, len)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_each, 0, 0, 1)
    ZEND_ARG_INFO(1, arr)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_func_num_args, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_func_get_arg, 0, 0, 1)
    ZEND_ARG_INFO(0, arg_num)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_func_get_args, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_define, 0, 0, 2)
    ZEND_ARG_INFO(0, constant_name)
    ZEND_ARG_INFO(0, value)
    ZEND_ARG_INFO(0, case_insensitive)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_trigger_error, 0, 0, 1)
    ZEND_ARG_INFO(0, message)
    ZEND_ARG_INFO(0, error_type)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_set_error_handler, 0, 0, 1)
    ZEND_ARG_INFO(0, error_handler)
    ZEND_ARG_INFO(0, error_types)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_restore_error_handler, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_get_defined_functions, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_get_defined_vars, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_gc_collect_cycles, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_gc_enabled, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_gc_enable, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_gc_disable, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_exists, 0, 0, 1)
    ZEND_ARG_INFO(0, classname)
    ZEND_ARG_INFO(0, autoload)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_interface_exists, 0, 0, 1)
    ZEND_ARG_INFO(0, classname)
    ZEND_ARG_INFO(0, autoload)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_get_class, 0, 0, 0)
    ZEND_ARG_INFO(0, object)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_get_parent_class, 0, 0, 0)
    ZEND_ARG_INFO(0, object)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_method_exists, 0, 0, 2)
    ZEND_ARG_INFO(0, object)
    ZEND_ARG_INFO(0, method)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_property_exists, 0, 0, 2)
    ZEND_ARG_INFO(0, object_or_class)
    ZEND_ARG_INFO(0, property_name)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_a, 0, 0, 2)
    ZEND_ARG_INFO(0, object)
    ZEND_ARG_INFO(0, class_name)
    ZEND_ARG_INFO(0, allow_string)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_is_subclass_of, 0, 0, 2)
    ZEND_ARG_INFO(0, object)
    ZEND_ARG_INFO(0, class_name)
    ZEND_ARG_INFO(0, allow_string)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_get_class_methods, 0, 0, 1)
    ZEND_ARG_INFO(0, class)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_get_object_vars, 0, 0, 1)
    ZEND_ARG_INFO(0, obj)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_set_exception_handler, 0, 0, 1)
    ZEND_ARG_INFO(0, exception_handler)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_restore_exception_handler, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_get_defined_constants, 0, 0, 0)
    ZEND_ARG_INFO(0, categorize)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_get_declared_classes, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_get_declared_interfaces, 0, 0, 0)
ZEND_END_ARG_INFO()

#define PHP_CORE_LIBRARY_FUNCTIONS \
    ZEND_FE(strlen, arginfo_strlen) \
    ZEND_FE(strcmp, arginfo_strcmp) \
    ZEND_FE(strncmp, arginfo_strncmp) \
    ZEND_FE(strcasecmp, arginfo_strcasecmp) \
    ZEND_FE(strncasecmp, arginfo_strncasecmp) \
    ZEND_FE(each, arginfo_each) \
    ZEND_FE(func_num_args, arginfo_func_num_args) \
    ZEND_FE(func_get_arg, arginfo_func_get_arg) \
    ZEND_FE(func_get_args, arginfo_func_get_args) \
    ZEND_FE(define, arginfo_define) \
    ZEND_FE(trigger_error, arginfo_trigger_error) \
    ZEND_FALIAS(user_error, trigger_error, arginfo_trigger_error) \
    ZEND_FE(set_error_handler, arginfo_set_error_handler) \
    ZEND_FE(restore_error_handler, arginfo_restore_error_handler) \
    ZEND_FE(get_defined_functions, arginfo_get_defined_functions) \
    ZEND_FE(get_defined_vars, arginfo_get_defined_vars) \
    ZEND_FE(gc_collect_cycles, arginfo_gc_collect_cycles) \
    ZEND_FE(gc_enabled, arginfo_gc_enabled) \
    ZEND_FE(gc_enable, arginfo_gc_enable) \
    ZEND_FE(gc_disable, arginfo_gc_disable) \
    ZEND_FE(class_exists, arginfo_class_exists) \
    ZEND_FE(interface_exists, arginfo_interface_exists) \
    ZEND_FE(get_class, arginfo_get_class) \
    ZEND_FE(get_parent_class, arginfo_get_parent_class) \
    ZEND_FE(method_exists, arginfo_method_exists) \
    ZEND_FE(property_exists, arginfo_property_exists) \
    ZEND_FE(is_a, arginfo_is_a) \
    ZEND_FE(is_subclass_of, arginfo_is_subclass_of) \
    ZEND_FE(get_class_methods, arginfo_get_class_methods) \
    ZEND_FE(get_object_vars, arginfo_get_object_vars) \
    ZEND_FE(set_exception_handler, arginfo_set_exception_handler) \
    ZEND_FE(restore_exception_handler, arginfo_restore_exception_handler) \
    ZEND_FE(get_defined_constants, arginfo_get_defined_constants) \
    ZEND_FE(get_declared_classes, arginfo_get_declared_classes) \
    ZEND_FE(get_declared_interfaces, arginfo_get_declared_interfaces)

#endif
