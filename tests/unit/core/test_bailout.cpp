/*
** test_bailout.cpp: fatal errors unwind to the innermost zend_try, which
** nest, and leave the thread's state marked as unclean.
*/
#include "core_engine.h"

namespace {

// Checks how zend_bailout jumps to the zend_try whose address EG(bailout) holds, and what state
// the jump leaves behind. Each test begins inside an active request, and errors come back through
// the list that core_errors copies.
class Bailout : public CoreEngine {
protected:
    void SetUp() override
    {
        CoreEngine::SetUp();
        finish_startup();
        start_request();
    }
};

TEST_F(Bailout, NestedTriesCatchInnermostFirstAndRestoreTheOuterAddress)
{
    JMP_BUF *before = EG(bailout);
    JMP_BUF *outer_address = nullptr;
    // These change between the setjmp in zend_try and the longjmp back, so without volatile their
    // values would be indeterminate afterwards.
    volatile int inner_caught = 0, outer_caught = 0, after_inner = 0;

    zend_try {
        outer_address = EG(bailout);
        zend_try {
            zend_bailout();
        } zend_catch {
            inner_caught = 1;
            EXPECT_EQ(outer_address, EG(bailout));
        } zend_end_try();
        after_inner = 1;
        EXPECT_EQ(outer_address, EG(bailout));
        zend_bailout();
    } zend_catch {
        outer_caught = 1;
    } zend_end_try();

    EXPECT_TRUE(inner_caught);
    EXPECT_TRUE(after_inner);
    EXPECT_TRUE(outer_caught);
    EXPECT_EQ(before, EG(bailout));
}

TEST_F(Bailout, ATryThatEndsNormallyRestoresTheAddress)
{
    JMP_BUF *before = EG(bailout);
    volatile int caught = 0;

    zend_try {
        EXPECT_NE(before, EG(bailout));
    } zend_catch {
        caught = 1;
    } zend_end_try();
    EXPECT_FALSE(caught);
    EXPECT_EQ(before, EG(bailout));
}

TEST_F(Bailout, ClearsCompilingAndExecutingState)
{
    zend_execute_data frame = {};

    CG(in_compilation) = 1;
    EG(in_execution) = 1;
    // The frame lives on this test's stack, so the bailout has to drop the pointer before the test
    // returns.
    EG(current_execute_data) = &frame;
    zend_try {
        zend_bailout();
    } zend_end_try();
    EXPECT_TRUE(CG(unclean_shutdown));
    EXPECT_FALSE(CG(in_compilation));
    EXPECT_FALSE(EG(in_execution));
    EXPECT_EQ(nullptr, EG(current_execute_data));
}

TEST_F(Bailout, FatalErrorsBailOutAndWarningsReturn)
{
    volatile int returned = 0;

    zend_try {
        zend_error(E_WARNING, "just a warning");
        returned = 1;
        zend_error(E_ERROR, "fatal");
        returned = 2;
    } zend_end_try();
    // The warning comes back and 1 is stored; the fatal error jumps away before the 2.
    EXPECT_EQ(1, returned);
    ASSERT_EQ(2u, core_errors().size());
    EXPECT_EQ("fatal", core_errors()[1].message);
}

TEST_F(Bailout, ErrorNoreturnBailsOutEvenForANonFatalLevel)
{
    volatile int returned = 0;

    // record_error does not bail out for E_NOTICE, so the jump has to come from
    // zend_error_noreturn itself.
    zend_try {
        zend_error_noreturn(E_NOTICE, "never returns");
        returned = 1;
    } zend_end_try();
    EXPECT_FALSE(returned);
    EXPECT_EQ(1u, core_errors().size());
}

TEST_F(Bailout, WithoutAnAddressTheProcessEnds)
{
    // The statement runs in a child process, so clearing the address and exiting leave this one
    // running.
    EXPECT_EXIT(
        {
            EG(bailout) = NULL;
            zend_bailout();
        },
        ::testing::ExitedWithCode(255), "Bailed out without a bailout address!");
}

} // namespace
