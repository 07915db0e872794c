/*
** modules_engine.h: a started engine core for the module tests, with the
** errors that zend_error raises and the text that zend_write prints
** recorded instead of shown, and an argument stack for calls.
*/
#ifndef MODULES_ENGINE_H
#define MODULES_ENGINE_H

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zend_API.h"
#include "zend_extensions.h"

struct modules_error {
    int type;
    std::string message;
};

class ModulesEngine : public ::testing::Test {
protected:
    void ***tsrm_ls = nullptr;

    void SetUp() override;
    void TearDown() override;

    /* Ends the engine within the test, to see what shutdown does. */
    void shutdown_engine(void);

    /* The errors raised, and the text written, since the test began. */
    const std::vector<modules_error> &errors(void) const;
    std::string transcript(void) const;
    void forget_output(void);

    /* What fn wrote to standard error. */
    std::string capture_stderr(const std::function<void()> &fn);

    /* The registry's record of a module, by its name in any case. */
    zend_module_entry *registered(const char *name);
    /* A function of the process function table, by its name in any case. */
    zend_function *function(const char *name);
    /* Calls an internal function with the given arguments. */
    void call(zend_function *f, std::vector<zval *> args, zval *return_value);
    /* The names of the Zend extensions, in list order. */
    std::vector<std::string> extension_names(void);

private:
    bool engine_up = false;
};

/* Fresh zvals that the test owns; release them with zval_ptr_dtor. */
zval *new_long(long l);
zval *new_string(const char *s);

#endif
