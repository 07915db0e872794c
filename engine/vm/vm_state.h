/*
** vm_state.h: the executor's per-thread working state, EG(state).
**
** Three stacks serve the calls in progress of one thread:
**
**   frames  the zend_execute_data of every running op array, with its
**           compiled-variable slots and temporaries behind it, taken and
**           given back in strict nesting order;
**   calls   for every call being prepared (ZEND_INIT_FCALL_BY_NAME up to
**           its ZEND_DO_FCALL_BY_NAME), the fbc, object and called scope
**           of the enclosing call being prepared, which it hides;
**   args    the arguments sent so far to calls being prepared, in order,
**           each holding one reference; a call takes the top argc.
**
** The memory is the process heap and lives as long as the thread: a frame
** costs a pointer bump, not an allocation. A request that dies in a fatal
** error leaves its frames behind; the next outermost execute() starts the
** stacks afresh.
*/
#ifndef VM_STATE_H
#define VM_STATE_H

#include "zend.h"
#include "zend_compile.h"
#include "zend_globals.h"

typedef struct _zend_vm_frame_page zend_vm_frame_page;

typedef struct _zend_vm_pending_call {
    zend_function *fbc;
    zval *object;
    zend_class_entry *called_scope;
} zend_vm_pending_call;

struct _zend_executor_state {
    zend_vm_frame_page *page; /* the page holding the top frame */
    char *top;                /* first free byte of that page */

    zend_vm_pending_call *calls;
    int calls_top;
    int calls_size;

    zval **args;
    int args_top;
    int args_size;
};

typedef struct _zend_executor_state zend_executor_state;

/* Registers the thread resource; once per process, at engine start-up. */
void zend_vm_startup_state(void);

/* Empties all three stacks: nothing of them is in use. */
void zend_vm_state_reset(void ***tsrm_ls);

/* A frame of `size` bytes (8-byte aligned), and giving back the top one. */
void *zend_vm_frame_alloc(size_t size, void ***tsrm_ls);
void zend_vm_frame_free(void *frame, void ***tsrm_ls);

/* Saves the call being prepared in `execute_data` (fbc, object, called
** scope) before a nested one replaces it; and, when the nested call is
** made, takes the saved one back (its object into current_object: the
** called function still runs on EX(object) until the call is over). */
void zend_vm_push_pending_call(zend_execute_data *execute_data, void ***tsrm_ls);
void zend_vm_pop_pending_call(zend_execute_data *execute_data, void ***tsrm_ls);

void zend_vm_grow_args(void ***tsrm_ls);

/* Sends one argument to the call being prepared; the stack takes over the
** reference the caller holds. */
static inline void zend_vm_send_arg(zval *arg, void ***tsrm_ls)
{
    zend_executor_state *state = EG(state);

    if (UNEXPECTED(state->args_top == state->args_size)) {
        zend_vm_grow_args(tsrm_ls);
    }
    state->args[state->args_top++] = arg;
}

/* Releases the arguments sent since the stack held `base` of them (a call
** that was given up). */
void zend_vm_drop_sent_args(int base, void ***tsrm_ls);

#endif
