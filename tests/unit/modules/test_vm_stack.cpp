/*
** test_vm_stack.cpp: the argument stack: frames as callees see them,
** frames that need a page of their own, and calls of internal functions
** with a prepared frame, nested ones included.
*/
#include "modules_engine.h"

// The frame takes a reference of its own to each argument: the count of 1 from new_long becomes 2
// while the frame is on the stack, and popping must bring it back to 1 without freeing the value.
TEST_F(ModulesEngine, FramesHoldReferencesToTheirArguments)
{
    zval *a = new_long(1);
    zval *b = new_long(2);
    zval *argv[] = {a, b};

    EXPECT_EQ(nullptr, zend_get_arguments(0, tsrm_ls)) << "no frame";
    zend_push_call_arguments(2, argv, tsrm_ls);
    zval **args = zend_get_arguments(2, tsrm_ls);
    ASSERT_NE(nullptr, args);
    EXPECT_EQ(a, args[0]);
    EXPECT_EQ(b, args[1]);
    EXPECT_EQ(args, zend_get_arguments(1, tsrm_ls)) << "the frame's first argument either way";
    // Asking for more arguments than the frame holds gives null instead of a pointer that would
    // read past it.
    EXPECT_EQ(nullptr, zend_get_arguments(3, tsrm_ls));
    EXPECT_EQ(2u, Z_REFCOUNT_P(a));

    zend_pop_call_arguments(tsrm_ls);
    EXPECT_EQ(1u, Z_REFCOUNT_P(a));
    EXPECT_EQ(1u, Z_REFCOUNT_P(b));
    EXPECT_EQ(nullptr, zend_get_arguments(0, tsrm_ls));
    zval_ptr_dtor(&a);
    zval_ptr_dtor(&b);
}

TEST_F(ModulesEngine, FrameLargerThanAPageStaysWhole)
{
    zval *outer_arg = new_long(7);
    zval *filler = new_long(0);
    // Ten entries more than ZEND_VM_STACK_PAGE_SIZE, so the frame cannot share the current page
    // and the push has to switch to another one.
    std::vector<zval *> big(ZEND_VM_STACK_PAGE_SIZE + 10, filler);

    zend_push_call_arguments(1, &outer_arg, tsrm_ls);
    zval **outer = zend_get_arguments(1, tsrm_ls);
    zend_vm_stack first_page = EG(argument_stack);

    zend_push_call_arguments((int) big.size(), big.data(), tsrm_ls);
    EXPECT_NE(first_page, EG(argument_stack));
    zval **args = zend_get_arguments((int) big.size(), tsrm_ls);
    ASSERT_NE(nullptr, args);
    EXPECT_EQ(filler, args[0]);
    EXPECT_EQ(filler, args[big.size() - 1]);
    // Each slot took one reference, and the test's own makes the extra one.
    EXPECT_EQ(big.size() + 1, Z_REFCOUNT_P(filler));
    EXPECT_EQ(outer_arg, *outer) << "the outer frame did not move";

    zend_pop_call_arguments(tsrm_ls);
    EXPECT_EQ(first_page, EG(argument_stack)) << "the emptied page is given back";
    EXPECT_EQ(outer, zend_get_arguments(1, tsrm_ls));
    EXPECT_EQ(1u, Z_REFCOUNT_P(filler));
    zend_pop_call_arguments(tsrm_ls);
    zval_ptr_dtor(&outer_arg);
    zval_ptr_dtor(&filler);
}

/* Returns the sum of its arguments; with one argument n > 0 it also calls
** itself with n - 1 and adds that result. */
static zend_function sum_function;

// For n = 3 the nested calls add 3 + 2 + 1 + 0 = 6; the argument 0 fails sum > 0 and ends the
// recursion.
static ZEND_NAMED_FUNCTION(sum_handler)
{
    zval ***args = (zval ***) safe_emalloc(ht, sizeof(zval **), 0);
    // Taken before any nested call, so that the check at the end can tell whether that call put
    // this frame back.
    zend_execute_data *frame = EG(current_execute_data);
    long sum = 0;
    int i;

    zend_get_parameters_array_ex(ht, args);
    for (i = 0; i < ht; i++)
        sum += Z_LVAL_PP(args[i]);
    if (ht == 1 && sum > 0) {
        zval *n = new_long(sum - 1);
        zval inner;

        zend_call_internal_function(&sum_function, 1, &n, &inner, tsrm_ls);
        sum += Z_LVAL(inner);
        zval_ptr_dtor(&n);
    }
    efree(args);
    // If another function or frame is active here, return_value stays untouched, which the test's
    // IS_LONG checks are there to notice.
    if (frame->function_state.function == &sum_function && EG(current_execute_data) == frame)
        RETURN_LONG(sum);
}

TEST_F(ModulesEngine, CallInternalFunction)
{
    zval *a = new_long(2);
    zval *b = new_long(40);
    zval result;

    // The handler passes sum_function to its nested call and compares its address, so the entry
    // must be filled in before the first call.
    memset(&sum_function, 0, sizeof(sum_function));
    sum_function.internal_function.type = ZEND_INTERNAL_FUNCTION;
    sum_function.internal_function.function_name = "sum";
    sum_function.internal_function.handler = sum_handler;

    // The literal is not duplicated (last argument 0), so the call has to overwrite result without
    // freeing its old value.
    ZVAL_STRING(&result, "overwritten", 0);
    call(&sum_function, {a, b}, &result);
    ASSERT_EQ(IS_LONG, Z_TYPE(result)) << "the function ran as the active one";
    EXPECT_EQ(42, Z_LVAL(result));

    // 40 + 39 + ... + 1 + 0 = 820, reached through 41 runs of the handler.
    call(&sum_function, {b}, &result);
    ASSERT_EQ(IS_LONG, Z_TYPE(result));
    EXPECT_EQ(40 * 41 / 2, Z_LVAL(result)) << "nested calls see their own frames";

    call(&sum_function, {}, &result);
    ASSERT_EQ(IS_LONG, Z_TYPE(result));
    EXPECT_EQ(0, Z_LVAL(result));

    EXPECT_EQ(nullptr, EG(current_execute_data));
    EXPECT_EQ(nullptr, zend_get_arguments(0, tsrm_ls));
    EXPECT_EQ(1u, Z_REFCOUNT_P(a));
    zval_ptr_dtor(&a);
    zval_ptr_dtor(&b);
}
