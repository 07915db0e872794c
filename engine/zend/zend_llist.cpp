/*
** zend_llist.cpp: the doubly linked list. Each element is one allocation
** of the links and a copy of the element's bytes; the list's own walk
** (get_first/get_next without a position) keeps its place in traverse_ptr.
*/
#include "zend.h"
#include "zend_qsort.h"

// Allocates nothing and frees nothing, so calling it on a list that still holds elements loses
// them. `size` is the number of bytes copied from each element, and `persistent` picks the
// allocator for both allocation and release, so neither may change while elements exist. `dtor`
// may be NULL.
ZEND_API void zend_llist_init(zend_llist *l, size_t size, llist_dtor_func_t dtor,
                              unsigned char persistent)
{
    l->head = NULL;
    l->tail = NULL;
    l->count = 0;
    l->size = size;
    l->dtor = dtor;
    l->persistent = persistent;
    l->traverse_ptr = NULL;
}

static zend_llist_element *zend_llist_new_element(const zend_llist *l, const void *element)
{
    // The struct's size already covers one byte of data, hence the - 1: for a size of 8 the block
    // is the struct plus 7 bytes.
    zend_llist_element *tmp =
        (zend_llist_element *) pemalloc(sizeof(zend_llist_element) - 1 + l->size, l->persistent);

    // A shallow copy: the caller may reuse its own buffer, but pointers inside the element still
    // refer to the same targets.
    memcpy(tmp->data, element, l->size);
    return tmp;
}

ZEND_API void zend_llist_add_element(zend_llist *l, void *element)
{
    zend_llist_element *tmp = zend_llist_new_element(l, element);

    tmp->prev = l->tail;
    tmp->next = NULL;
    // Without a tail the list is empty, so the new element becomes the head as well.
    if (l->tail)
        l->tail->next = tmp;
    else
        l->head = tmp;
    l->tail = tmp;
    ++l->count;
}

ZEND_API void zend_llist_prepend_element(zend_llist *l, void *element)
{
    zend_llist_element *tmp = zend_llist_new_element(l, element);

    tmp->next = l->head;
    tmp->prev = NULL;
    if (l->head)
        l->head->prev = tmp;
    else
        l->tail = tmp;
    l->head = tmp;
    ++l->count;
}

/* Unlinks an element, runs the list's destructor on its data and frees it. */
static void zend_llist_del_current(zend_llist *l, zend_llist_element *current)
{
    // A missing neighbour means the element is at that end, so head or tail moves instead; for a
    // sole element both become NULL.
    if (current->prev)
        current->prev->next = current->next;
    else
        l->head = current->next;
    if (current->next)
        current->next->prev = current->prev;
    else
        l->tail = current->prev;
    // The destructor gets the address of the data inside the element, so it has to run before the
    // element is freed.
    if (l->dtor)
        l->dtor(current->data);
    pefree(current, l->persistent);
    --l->count;
}

// Removes the first match only. `compare` gets the stored data first and returns nonzero for a
// match, the reverse of a sort comparison, where 0 means equal.
ZEND_API void zend_llist_del_element(zend_llist *l, void *element,
                                     int (*compare)(void *element1, void *element2))
{
    zend_llist_element *current;

    for (current = l->head; current; current = current->next) {
        if (compare(current->data, element)) {
            zend_llist_del_current(l, current);
            // `current` has been freed, so the loop must not go on to read its next link.
            return;
        }
    }
}

ZEND_API void zend_llist_destroy(zend_llist *l)
{
    zend_llist_element *current = l->head, *next;

    while (current) {
        // Read before the element that holds it is freed.
        next = current->next;
        if (l->dtor)
            l->dtor(current->data);
        pefree(current, l->persistent);
        current = next;
    }
    l->head = NULL;
    l->tail = NULL;
    l->count = 0;
}

// The size, destructor and allocator survive, so the list can be filled again without another
// init.
ZEND_API void zend_llist_clean(zend_llist *l)
{
    zend_llist_destroy(l);
}

/* Returns the address the removed element's data had, or NULL for an
** empty list: the element is freed, so the value only says that one was
** removed. */
ZEND_API void *zend_llist_remove_tail(zend_llist *l)
{
    zend_llist_element *old_tail = l->tail;
    void *data;

    if (!old_tail)
        return NULL;
    if (old_tail->prev)
        old_tail->prev->next = NULL;
    else
        l->head = NULL;
    l->tail = old_tail->prev;
    data = old_tail->data;
    if (l->dtor)
        l->dtor(data);
    pefree(old_tail, l->persistent);
    --l->count;
    return data;
}

// `dst` is initialised first, so it must not be `src` and must not hold elements. The destructor
// is shared too, and will run on both copies of the data.
ZEND_API void zend_llist_copy(zend_llist *dst, zend_llist *src)
{
    zend_llist_element *ptr;

    zend_llist_init(dst, src->size, src->dtor, src->persistent);
    for (ptr = src->head; ptr; ptr = ptr->next)
        zend_llist_add_element(dst, ptr->data);
}

ZEND_API void zend_llist_apply(zend_llist *l, llist_apply_func_t func, void ***tsrm_ls)
{
    zend_llist_element *element;

    // The next link is read after `func` returns, so `func` must not remove the element it is
    // given.
    for (element = l->head; element; element = element->next)
        func(element->data, tsrm_ls);
}

ZEND_API void zend_llist_apply_with_del(zend_llist *l, int (*func)(void *data))
{
    zend_llist_element *element = l->head, *next;

    // A nonzero result from `func` deletes the element, which is why its successor is fetched
    // beforehand.
    while (element) {
        next = element->next;
        if (func(element->data))
            zend_llist_del_current(l, element);
        element = next;
    }
}

ZEND_API void zend_llist_apply_with_argument(zend_llist *l, llist_apply_with_arg_func_t func,
                                             void *arg, void ***tsrm_ls)
{
    zend_llist_element *element;

    for (element = l->head; element; element = element->next)
        func(element->data, arg, tsrm_ls);
}

ZEND_API void zend_llist_apply_with_arguments(zend_llist *l, llist_apply_with_args_func_t func,
                                              void ***tsrm_ls, int num_args, ...)
{
    zend_llist_element *element;
    va_list args, each;

    va_start(args, num_args);
    for (element = l->head; element; element = element->next) {
        // A callee that reads a va_list uses it up, so each element gets a fresh copy starting at
        // the first argument.
        va_copy(each, args);
        func(element->data, num_args, each, tsrm_ls);
        va_end(each);
    }
    va_end(args);
}

ZEND_API int zend_llist_count(zend_llist *l)
{
    return (int) l->count;
}

// Sorts an array of element pointers and then relinks, so data stays at its address. `comp_func`
// therefore receives pointers to element pointers, not to the data.
ZEND_API void zend_llist_sort(zend_llist *l, llist_compare_func_t comp_func, void ***tsrm_ls)
{
    zend_llist_element **elements, *element;
    size_t i;

    // Also keeps an empty list away from the elements[0] access below.
    if (l->count < 2)
        return;
    elements = (zend_llist_element **) safe_pemalloc(l->count, sizeof(zend_llist_element *), 0,
                                                     l->persistent);
    for (i = 0, element = l->head; element; element = element->next)
        elements[i++] = element;
    zend_qsort(elements, l->count, sizeof(zend_llist_element *), (compare_func_t) comp_func,
               tsrm_ls);
    // With three elements, index 0 gets prev NULL and next elements[1]; index 2 gets prev
    // elements[1] and next NULL.
    for (i = 0; i < l->count; i++) {
        elements[i]->prev = i > 0 ? elements[i - 1] : NULL;
        elements[i]->next = i + 1 < l->count ? elements[i + 1] : NULL;
    }
    l->head = elements[0];
    l->tail = elements[l->count - 1];
    pefree(elements, l->persistent);
}

ZEND_API void *zend_llist_get_first_ex(zend_llist *l, zend_llist_position *pos)
{
    // A position supplied by the caller lets several walks over one list run independently.
    zend_llist_position *current = pos ? pos : &l->traverse_ptr;

    *current = l->head;
    return *current ? (*current)->data : NULL;
}

ZEND_API void *zend_llist_get_last_ex(zend_llist *l, zend_llist_position *pos)
{
    zend_llist_position *current = pos ? pos : &l->traverse_ptr;

    *current = l->tail;
    return *current ? (*current)->data : NULL;
}

ZEND_API void *zend_llist_get_next_ex(zend_llist *l, zend_llist_position *pos)
{
    zend_llist_position *current = pos ? pos : &l->traverse_ptr;

    // A walk that has run off the end stays there and keeps returning NULL until get_first or
    // get_last sets the position again.
    if (!*current)
        return NULL;
    *current = (*current)->next;
    return *current ? (*current)->data : NULL;
}

ZEND_API void *zend_llist_get_prev_ex(zend_llist *l, zend_llist_position *pos)
{
    zend_llist_position *current = pos ? pos : &l->traverse_ptr;

    // Stepping back from the head also leaves a NULL position, from which get_next cannot resume.
    if (!*current)
        return NULL;
    *current = (*current)->prev;
    return *current ? (*current)->data : NULL;
}
