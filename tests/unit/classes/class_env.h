/*
** class_env.h: a started engine inside a request for the class tests,
** with helpers that build internal classes through the declaration API and
** user classes by hand, and that free them again.
*/
#ifndef CLASS_ENV_H
#define CLASS_ENV_H

#include <string>

#include "core_engine.h"

class ClassTest : public CoreEngine {
protected:
    void SetUp() override;

    /* Registers an internal class (its methods bound) and takes it out of
    ** the class table again, so that the test owns it. */
    zend_class_entry *internal_class(const char *name, const zend_function_entry *methods);
    /* A user class as the compiler leaves it before binding. */
    zend_class_entry *user_class(const char *name, zend_uint ce_flags = 0);
    /* Adds a user method (an op array of its own) to a class. */
    zend_function *user_method(zend_class_entry *ce, const char *lcname, zend_uint fn_flags);

    zend_property_info *property_info(zend_class_entry *ce, const char *name);
    zval *constant(zend_class_entry *ce, const char *name);
    zend_function *method(zend_class_entry *ce, const char *lcname);

    /* Runs `zend_do_inheritance(child, parent)`; returns the fatal error's
    ** text, or "" when there was none. */
    std::string inherit(zend_class_entry *child, zend_class_entry *parent);
};

#endif
