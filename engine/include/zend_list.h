/*
** zend_list.h: resources, values that stand for something outside the
** engine (a file, a stream). A resource zval holds an id into the
** request's regular_list; each resource type has a destructor.
*/
#ifndef ZEND_LIST_H
#define ZEND_LIST_H

#include "zend.h"

struct _zend_rsrc_list_entry;
typedef void (*rsrc_dtor_func_t)(struct _zend_rsrc_list_entry *rsrc, void ***tsrm_ls);
#define ZEND_RSRC_DTOR_FUNC(name) void name(zend_rsrc_list_entry *rsrc, void ***tsrm_ls)

typedef struct _zend_rsrc_list_entry {
    void *ptr;
    int type;
    int refcount;
} zend_rsrc_list_entry;

BEGIN_EXTERN_C()
ZEND_API int zend_list_insert(void *ptr, int type, void ***tsrm_ls);
ZEND_API int _zend_list_addref(int id, void ***tsrm_ls);
ZEND_API int _zend_list_delete(int id, void ***tsrm_ls);
ZEND_API void *_zend_list_find(int id, int *type, void ***tsrm_ls);
ZEND_API int zend_register_list_destructors_ex(rsrc_dtor_func_t ld, rsrc_dtor_func_t pld,
                                               const char *type_name, int module_number);
ZEND_API const char *zend_rsrc_list_get_rsrc_type(int resource, void ***tsrm_ls);

/* The process-wide table of resource types: set up before any module
** registers one, torn down at process shutdown. */
int zend_init_rsrc_list_dtors(void);
void zend_destroy_rsrc_list_dtors(void);

/* A thread's regular_list (per request) and persistent_list (for the
** thread's life); zend_destroy_rsrc_list destroys either, newest first. */
int zend_init_rsrc_list(void ***tsrm_ls);
int zend_init_rsrc_plist(void ***tsrm_ls);
void zend_destroy_rsrc_list(HashTable *ht, void ***tsrm_ls);
END_EXTERN_C()

#define zend_list_addref(id) _zend_list_addref(id, tsrm_ls)
#define zend_list_delete(id) _zend_list_delete(id, tsrm_ls)
#define zend_list_find(id, type) _zend_list_find(id, type, tsrm_ls)

#endif
