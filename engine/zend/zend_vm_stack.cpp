/*
** zend_vm_stack.cpp: the argument stack of calls in progress, and the call
** of an internal function with a prepared frame.
**
** The frame layout (arguments, then their count) is what every internal
** function reads through zend_parse_parameters, so the executor and the
** callers outside it (server interfaces, tests) build frames only here.
*/
#include "zend.h"
#include "zend_compile.h"
#include "zend_globals.h"
#include "zend_variables.h"
#include "zend_vm_stack.h"

// Keeps call arguments on a linked list of pages, with EG(argument_stack) naming the newest. A
// push stores the argument pointers and then their count, so popping and lookup work backwards
// from the top. Init must precede the first push, and frames must be popped in reverse order of
// pushing. Calling an internal function wraps its handler in one push and one pop.
static zend_vm_stack zend_vm_stack_new_page(int count)
{
    zend_vm_stack page = (zend_vm_stack) emalloc(
        ZEND_MM_ALIGNED_SIZE(sizeof(*page)) + sizeof(void *) * count);

    page->top = ZEND_VM_STACK_ELEMETS(page);
    page->end = page->top + count;
    page->prev = NULL;
    return page;
}

ZEND_API void zend_vm_stack_init(void ***tsrm_ls)
{
    EG(argument_stack) = zend_vm_stack_new_page(ZEND_VM_STACK_PAGE_SIZE);
}

ZEND_API void zend_vm_stack_destroy(void ***tsrm_ls)
{
    zend_vm_stack page = EG(argument_stack);

    while (page) {
        zend_vm_stack prev = page->prev;
        efree(page);
        page = prev;
    }
    EG(argument_stack) = NULL;
}

/* Makes room for `count` consecutive slots on the top page. */
static void zend_vm_stack_reserve(int count, void ***tsrm_ls)
{
    zend_vm_stack page;

    // A frame never spans two pages. With 2 slots free, a call with 3 arguments needs 4, so it
    // starts a new page and the 2 stay unused meanwhile.
    if (EG(argument_stack)->end - EG(argument_stack)->top >= count)
        return;
    page = zend_vm_stack_new_page(count > ZEND_VM_STACK_PAGE_SIZE ? count : ZEND_VM_STACK_PAGE_SIZE);
    page->prev = EG(argument_stack);
    EG(argument_stack) = page;
}

ZEND_API void zend_push_call_arguments(int argc, zval **argv, void ***tsrm_ls)
{
    int i;

    // The extra slot holds the count. Reserving everything first lets the loop store without
    // bounds checks.
    zend_vm_stack_reserve(argc + 1, tsrm_ls);
    for (i = 0; i < argc; i++) {
        // The frame holds its own reference to each argument until the pop gives it back.
        Z_ADDREF_P(argv[i]);
        *(EG(argument_stack)->top++) = argv[i];
    }
    *(EG(argument_stack)->top++) = (void *) (zend_uintptr_t) argc;
}

ZEND_API void zend_pop_call_arguments(void ***tsrm_ls)
{
    zend_vm_stack page = EG(argument_stack);
    void **p = page->top - 1;
    int count = (int) (zend_uintptr_t) *p;

    while (--count >= 0) {
        zval *arg = (zval *) *(--p);
        // Destroying an argument may run code that pushes frames; top is lowered only after the
        // loop, so those land above this one.
        zval_ptr_dtor(&arg);
    }
    page->top = p;
    // The first page has no predecessor and is kept even when empty.
    if (page->top == ZEND_VM_STACK_ELEMETS(page) && page->prev) {
        EG(argument_stack) = page->prev;
        efree(page);
    }
}

ZEND_API zval **zend_get_arguments(int count, void ***tsrm_ls)
{
    zend_vm_stack page = EG(argument_stack);
    void **p;
    int frame_count;

    // On an empty page the slot below top is not a count.
    if (!page || page->top == ZEND_VM_STACK_ELEMETS(page))
        return NULL;
    p = page->top - 1;
    frame_count = (int) (zend_uintptr_t) *p;
    if (count > frame_count)
        return NULL;
    // This is the first argument even if fewer are asked for: with 3 in the frame, p - 3.
    return (zval **) (p - frame_count);
}

ZEND_API void zend_call_internal_function(zend_function *f, int argc, zval **argv,
                                          zval *return_value, void ***tsrm_ls)
{
    zend_execute_data frame;

    memset(&frame, 0, sizeof(frame));
    frame.function_state.function = f;
    frame.prev_execute_data = EG(current_execute_data);
    INIT_ZVAL(*return_value);

    zend_push_call_arguments(argc, argv, tsrm_ls);
    // Points at the count slot; the arguments lie just below it.
    frame.function_state.arguments = EG(argument_stack)->top - 1;
    EG(current_execute_data) = &frame;
    f->internal_function.handler(argc, return_value, &return_value, NULL, 1, tsrm_ls);
    // Restored before the pop, so destructors run there see the caller's frame.
    EG(current_execute_data) = frame.prev_execute_data;
    zend_pop_call_arguments(tsrm_ls);
}
