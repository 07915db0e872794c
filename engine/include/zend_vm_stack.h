/*
** zend_vm_stack.h: the per-thread argument stack, EG(argument_stack),
** through which every call hands its arguments to the called function.
**
** A call's frame is its arguments (zval *, first argument lowest) followed
** by their count. An internal function is called with that count as `ht`
** and finds its arguments below the count at the top of the stack, which
** is what zend_parse_parameters reads. The stack is a chain of pages and a
** frame never spans two, so pointers into a frame stay valid while nested
** calls push theirs. Pages are request memory: zend_vm_stack_init runs when
** the executor starts for a request, zend_vm_stack_destroy when it stops.
*/
#ifndef ZEND_VM_STACK_H
#define ZEND_VM_STACK_H

#include "zend.h"

/* Slots of a page. */
#define ZEND_VM_STACK_PAGE_SIZE ((16 * 1024) - 16)

typedef struct _zend_vm_stack *zend_vm_stack;

struct _zend_vm_stack {
    void **top; /* the first free slot */
    void **end;
    zend_vm_stack prev;
};

/* The first slot of a page. */
#define ZEND_VM_STACK_ELEMETS(stack) \
    ((void **) (((char *) (stack)) + ZEND_MM_ALIGNED_SIZE(sizeof(struct _zend_vm_stack))))

BEGIN_EXTERN_C()

ZEND_API void zend_vm_stack_init(void ***tsrm_ls);
ZEND_API void zend_vm_stack_destroy(void ***tsrm_ls);

/* Pushes a frame: each argument, which gains a reference, then argc. */
ZEND_API void zend_push_call_arguments(int argc, zval **argv, void ***tsrm_ls);
/* Pops the top frame, releasing the frame's reference to each argument
** (the argument a function separated, too). */
ZEND_API void zend_pop_call_arguments(void ***tsrm_ls);
/* The arguments of the top frame, or NULL when there is no frame or it
** holds fewer than `count`. */
ZEND_API zval **zend_get_arguments(int count, void ***tsrm_ls);

/* Calls an internal function as the executor does: pushes the frame, makes
** the function the active one (the one argument warnings name), runs its
** handler with `return_value` (initialised to null) and pops the frame. */
ZEND_API void zend_call_internal_function(zend_function *f, int argc, zval **argv,
                                          zval *return_value, void ***tsrm_ls);

END_EXTERN_C()

#endif
