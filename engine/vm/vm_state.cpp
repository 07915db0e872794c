/*
** vm_state.cpp: the executor's per-thread stacks (frames, calls being
** prepared, their arguments), a thread resource whose record EG(state)
** points at.
**
** Frames are cut from pages: a frame never spans two pages, so a frame
** stays where it is while deeper calls run. A page given up by the top
** frame is kept for the next deeper call instead of being freed, so a
** loop of calls across a page boundary does not allocate.
*/
#include "zend_variables.h"
#include "vm_state.h"

#define ZEND_VM_FRAME_PAGE_SIZE (256 * 1024)
#define ZEND_VM_INITIAL_STACK 64

struct _zend_vm_frame_page {
    zend_vm_frame_page *prev;
    zend_vm_frame_page *next; /* a page kept for reuse, or NULL */
    char *prev_top;           /* the previous page's top when this one was taken */
    char *end;
};

#define ZEND_VM_PAGE_START(page) \
    ((char *) (page) + ZEND_MM_ALIGNED_SIZE(sizeof(zend_vm_frame_page)))

static ts_rsrc_id executor_state_id;

static zend_vm_frame_page *zend_vm_new_page(size_t size)
{
    size_t bytes = ZEND_MM_ALIGNED_SIZE(sizeof(zend_vm_frame_page)) + size;
    zend_vm_frame_page *page;

    if (bytes < ZEND_VM_FRAME_PAGE_SIZE) {
        bytes = ZEND_VM_FRAME_PAGE_SIZE;
    }
    page = (zend_vm_frame_page *) __zend_malloc(bytes);
    page->prev = NULL;
    page->next = NULL;
    page->prev_top = NULL;
    page->end = (char *) page + bytes;
    return page;
}

static void executor_state_ctor(void *resource, void ***tsrm_ls)
{
    zend_executor_state *state = (zend_executor_state *) resource;

    state->page = zend_vm_new_page(0);
    state->top = ZEND_VM_PAGE_START(state->page);
    state->calls_size = ZEND_VM_INITIAL_STACK;
    state->calls =
        (zend_vm_pending_call *) __zend_malloc(sizeof(zend_vm_pending_call) * state->calls_size);
    state->args_size = ZEND_VM_INITIAL_STACK;
    state->args = (zval **) __zend_malloc(sizeof(zval *) * state->args_size);
    EG(state) = state;
}

static void executor_state_dtor(void *resource, void ***tsrm_ls)
{
    zend_executor_state *state = (zend_executor_state *) resource;
    zend_vm_frame_page *page = state->page;

    while (page->prev) {
        page = page->prev;
    }
    while (page) {
        zend_vm_frame_page *next = page->next;
        free(page);
        page = next;
    }
    free(state->calls);
    free(state->args);
    EG(state) = NULL;
}

void zend_vm_startup_state(void)
{
    ts_allocate_id(&executor_state_id, sizeof(zend_executor_state), executor_state_ctor,
                   executor_state_dtor);
}

void zend_vm_state_reset(void ***tsrm_ls)
{
    zend_executor_state *state = EG(state);

    while (state->page->prev) {
        state->page = state->page->prev;
    }
    state->top = ZEND_VM_PAGE_START(state->page);
    state->calls_top = 0;
    state->args_top = 0;
}

/* Moves the top to a page after the current one with room for `size`. */
static void zend_vm_next_page(zend_executor_state *state, size_t size)
{
    zend_vm_frame_page *page = state->page->next;

    if (page && (size_t) (page->end - ZEND_VM_PAGE_START(page)) < size) {
        state->page->next = page->next;
        free(page);
        page = NULL;
    }
    if (!page) {
        page = zend_vm_new_page(size);
        page->next = state->page->next;
        state->page->next = page;
    }
    page->prev = state->page;
    page->prev_top = state->top;
    state->page = page;
    state->top = ZEND_VM_PAGE_START(page);
}

void *zend_vm_frame_alloc(size_t size, void ***tsrm_ls)
{
    zend_executor_state *state = EG(state);
    void *frame;

    if (UNEXPECTED((size_t) (state->page->end - state->top) < size)) {
        zend_vm_next_page(state, size);
    }
    frame = state->top;
    state->top += size;
    return frame;
}

void zend_vm_frame_free(void *frame, void ***tsrm_ls)
{
    zend_executor_state *state = EG(state);

    state->top = (char *) frame;
    if (state->top == ZEND_VM_PAGE_START(state->page) && state->page->prev) {
        state->top = state->page->prev_top;
        state->page = state->page->prev;
    }
}

void zend_vm_push_pending_call(zend_execute_data *execute_data, void ***tsrm_ls)
{
    zend_executor_state *state = EG(state);
    zend_vm_pending_call *call;

    if (UNEXPECTED(state->calls_top == state->calls_size)) {
        state->calls_size *= 2;
        state->calls = (zend_vm_pending_call *) __zend_realloc(
            state->calls, sizeof(zend_vm_pending_call) * state->calls_size);
    }
    call = &state->calls[state->calls_top++];
    call->fbc = execute_data->fbc;
    call->object = execute_data->object;
    call->called_scope = execute_data->called_scope;
}

void zend_vm_pop_pending_call(zend_execute_data *execute_data, void ***tsrm_ls)
{
    zend_vm_pending_call *call = &EG(state)->calls[--EG(state)->calls_top];

    execute_data->fbc = call->fbc;
    execute_data->current_object = call->object;
    execute_data->called_scope = call->called_scope;
}

void zend_vm_grow_args(void ***tsrm_ls)
{
    zend_executor_state *state = EG(state);

    state->args_size *= 2;
    state->args = (zval **) __zend_realloc(state->args, sizeof(zval *) * state->args_size);
}

void zend_vm_drop_sent_args(int base, void ***tsrm_ls)
{
    zend_executor_state *state = EG(state);

    while (state->args_top > base) {
        zval_ptr_dtor(&state->args[--state->args_top]);
    }
}
