/*
** vm_env.h: the engine started once (SAPI "embed", no php.ini), one
** request per test, the output that reaches the server and the errors
** that would be displayed (those error_reporting lets through), recorded
** as text. Scripts are op arrays built with op_builder and run through
** zend_execute as a request runs its main script.
*/
#ifndef VM_ENV_H
#define VM_ENV_H

#include <string>

#include <gtest/gtest.h>

#include "php.h"

class VmTest : public ::testing::Test {
protected:
    void ***tsrm_ls = nullptr;

    void SetUp() override;
    void TearDown() override;

    /* Runs the main op array (finished by pass_two) and destroys it.
    ** Returns false when the run ended in a bailout (a fatal error, exit). */
    bool run(zend_op_array *op_array);

    /* Output since the last take; errors since the last take, one
    ** "Kind: message" line each. */
    std::string output(void);
    std::string errors(void);

    /* Request memory in use: a script whose variables are all gone again
    ** must leave it as it found it. */
    size_t heap(void);
    /* Drops the global variables a script left. */
    void clear_globals(void);

private:
    bool own_argument_stack = false;
};

#endif
