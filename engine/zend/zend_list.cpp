/*
** zend_list.cpp: resources. A resource is an entry of the thread's
** regular_list under a positive id; its type, registered once per process
** by a module, names the destructors that run when the last reference
** goes away (regular list) or when the thread ends (persistent list).
*/
#include "zend.h"
#include "zend_globals.h"
#include "zend_list.h"

typedef struct _zend_rsrc_list_dtors_entry {
    rsrc_dtor_func_t list_dtor_ex;
    rsrc_dtor_func_t plist_dtor_ex;
    const char *type_name;
    int module_number;
    int resource_id;
} zend_rsrc_list_dtors_entry;

/* Resource types by id; written only while modules start. */
static HashTable list_destructors;

ZEND_API int zend_list_insert(void *ptr, int type, void ***tsrm_ls)
{
    zend_rsrc_list_entry le;
    int index = (int) zend_hash_next_free_element(&EG(regular_list));

    if (index == 0)
        index = 1;
    le.ptr = ptr;
    le.type = type;
    le.refcount = 1;
    zend_hash_index_update(&EG(regular_list), index, &le, sizeof(le), NULL);
    return index;
}

ZEND_API int _zend_list_addref(int id, void ***tsrm_ls)
{
    zend_rsrc_list_entry *le;

    if (zend_hash_index_find(&EG(regular_list), id, (void **) &le) == FAILURE)
        return FAILURE;
    le->refcount++;
    return SUCCESS;
}

ZEND_API int _zend_list_delete(int id, void ***tsrm_ls)
{
    zend_rsrc_list_entry *le;

    if (zend_hash_index_find(&EG(regular_list), id, (void **) &le) == FAILURE)
        return FAILURE;
    if (--le->refcount <= 0)
        zend_hash_index_del(&EG(regular_list), id);
    return SUCCESS;
}

ZEND_API void *_zend_list_find(int id, int *type, void ***tsrm_ls)
{
    zend_rsrc_list_entry *le;

    if (zend_hash_index_find(&EG(regular_list), id, (void **) &le) == FAILURE) {
        *type = -1;
        return NULL;
    }
    *type = le->type;
    return le->ptr;
}

ZEND_API int zend_register_list_destructors_ex(rsrc_dtor_func_t ld, rsrc_dtor_func_t pld,
                                               const char *type_name, int module_number)
{
    zend_rsrc_list_dtors_entry lde;

    lde.list_dtor_ex = ld;
    lde.plist_dtor_ex = pld;
    lde.type_name = type_name;
    lde.module_number = module_number;
    lde.resource_id = (int) list_destructors.nNextFreeElement;
    if (zend_hash_next_index_insert(&list_destructors, &lde, sizeof(lde), NULL) == FAILURE)
        return FAILURE;
    return lde.resource_id;
}

ZEND_API const char *zend_rsrc_list_get_rsrc_type(int resource, void ***tsrm_ls)
{
    zend_rsrc_list_dtors_entry *lde;
    int rsrc_type;

    if (!_zend_list_find(resource, &rsrc_type, tsrm_ls))
        return NULL;
    if (zend_hash_index_find(&list_destructors, rsrc_type, (void **) &lde) == FAILURE)
        return NULL;
    return lde->type_name;
}

/* Runs the type's destructor of the regular list, or of the persistent
** list when `persistent` is set. */
static void zend_rsrc_entry_destructor(zend_rsrc_list_entry *le, int persistent)
{
    zend_rsrc_list_dtors_entry *ld;
    rsrc_dtor_func_t dtor;
    TSRMLS_FETCH();

    if (zend_hash_index_find(&list_destructors, le->type, (void **) &ld) == FAILURE) {
        if (persistent)
            zend_error(E_WARNING, "Unknown persistent list entry type in module shutdown (%d)",
                       le->type);
        else
            zend_error(E_WARNING, "Unknown list entry type in request shutdown (%d)", le->type);
        return;
    }
    dtor = persistent ? ld->plist_dtor_ex : ld->list_dtor_ex;
    if (dtor)
        dtor(le, tsrm_ls);
}

static void list_entry_destructor(void *ptr)
{
    zend_rsrc_entry_destructor((zend_rsrc_list_entry *) ptr, 0);
}

static void plist_entry_destructor(void *ptr)
{
    zend_rsrc_entry_destructor((zend_rsrc_list_entry *) ptr, 1);
}

int zend_init_rsrc_list_dtors(void)
{
    int retval = zend_hash_init(&list_destructors, 50, NULL, NULL, 1);

    /* Type 0 is never handed out. */
    list_destructors.nNextFreeElement = 1;
    return retval;
}

void zend_destroy_rsrc_list_dtors(void)
{
    zend_hash_destroy(&list_destructors);
}

int zend_init_rsrc_list(void ***tsrm_ls)
{
    int retval = zend_hash_init(&EG(regular_list), 0, NULL, list_entry_destructor, 0);

    /* Resource id 0 is never handed out. */
    EG(regular_list).nNextFreeElement = 1;
    return retval;
}

int zend_init_rsrc_plist(void ***tsrm_ls)
{
    return zend_hash_init_ex(&EG(persistent_list), 0, NULL, plist_entry_destructor, 1, 0);
}

void zend_destroy_rsrc_list(HashTable *ht, void ***tsrm_ls)
{
    zend_hash_graceful_reverse_destroy(ht);
}
