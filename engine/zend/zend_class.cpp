/*
** zend_class.cpp: the life cycle of a class entry: setting up its tables
** and slots, sharing it between tables by reference count, and freeing it
** with the memory its kind was built from (request memory for user
** classes, persistent memory for internal ones).
*/
#include "zend_API.h"

/* The property-info destructor of user classes: their names and doc
** comments live in request memory. */
ZEND_API void zend_destroy_property_info(zend_property_info *property_info)
{
    str_efree(property_info->name);
    if (property_info->doc_comment) {
        efree((char *) property_info->doc_comment);
    }
}

/* Internal classes keep their property names in persistent memory. */
ZEND_API void zend_destroy_property_info_internal(zend_property_info *property_info)
{
    str_free(property_info->name);
}

ZEND_API void zend_initialize_class_data(zend_class_entry *ce, zend_bool nullify_handlers,
                                         void ***tsrm_ls)
{
    zend_bool persistent_hashes = ce->type == ZEND_INTERNAL_CLASS;
    dtor_func_t zval_ptr_dtor_func = persistent_hashes ? ZVAL_INTERNAL_PTR_DTOR : ZVAL_PTR_DTOR;

    ce->refcount = 1;
    ce->ce_flags = 0;

    ce->default_properties_table = NULL;
    ce->default_static_members_table = NULL;
    zend_hash_init_ex(&ce->properties_info, 0, NULL,
                      (dtor_func_t) (persistent_hashes ? zend_destroy_property_info_internal
                                                       : zend_destroy_property_info),
                      persistent_hashes, 0);
    zend_hash_init_ex(&ce->constants_table, 0, NULL, zval_ptr_dtor_func, persistent_hashes, 0);
    zend_hash_init_ex(&ce->function_table, 0, NULL, (dtor_func_t) zend_function_dtor,
                      persistent_hashes, 0);

    if (ce->type == ZEND_INTERNAL_CLASS) {
        ce->static_members_table = NULL;
    } else {
        ce->static_members_table = ce->default_static_members_table;
        ce->info.user.doc_comment = NULL;
        ce->info.user.doc_comment_len = 0;
    }

    ce->default_properties_count = 0;
    ce->default_static_members_count = 0;

    if (nullify_handlers) {
        ce->constructor = NULL;
        ce->destructor = NULL;
        ce->clone = NULL;
        ce->__get = NULL;
        ce->__set = NULL;
        ce->__unset = NULL;
        ce->__isset = NULL;
        ce->__call = NULL;
        ce->__callstatic = NULL;
        ce->__tostring = NULL;
        ce->create_object = NULL;
        ce->get_iterator = NULL;
        ce->iterator_funcs.funcs = NULL;
        ce->interface_gets_implemented = NULL;
        ce->get_static_method = NULL;
        ce->parent = NULL;
        ce->num_interfaces = 0;
        ce->interfaces = NULL;
        ce->num_traits = 0;
        ce->traits = NULL;
        ce->trait_aliases = NULL;
        ce->trait_precedences = NULL;
        ce->serialize = NULL;
        ce->unserialize = NULL;
        ce->serialize_func = NULL;
        ce->unserialize_func = NULL;
        if (ce->type == ZEND_INTERNAL_CLASS) {
            ce->info.internal.module = NULL;
            ce->info.internal.builtin_functions = NULL;
        }
    }
}

ZEND_API void zend_class_add_ref(zend_class_entry **ce)
{
    (*ce)->refcount++;
}

/* Drops the zvals of a default property or static member table and the
** table itself; an inherited property the child redeclared leaves a hole. */
static void zend_destroy_zval_table(zval **table, int count, zend_bool persistent)
{
    int i;

    if (!table) {
        return;
    }
    for (i = 0; i < count; i++) {
        if (!table[i]) {
            continue;
        }
        if (persistent) {
            zval_internal_ptr_dtor(&table[i]);
        } else {
            zval_ptr_dtor(&table[i]);
        }
    }
    pefree(table, persistent);
}

ZEND_API void destroy_zend_class(zend_class_entry **pce)
{
    zend_class_entry *ce = *pce;
    zend_bool persistent = ce->type == ZEND_INTERNAL_CLASS;

    if (--ce->refcount > 0) {
        return;
    }
    zend_destroy_zval_table(ce->default_properties_table, ce->default_properties_count,
                            persistent);
    zend_destroy_zval_table(ce->default_static_members_table, ce->default_static_members_count,
                            persistent);
    zend_hash_destroy(&ce->properties_info);
    zend_hash_destroy(&ce->function_table);
    zend_hash_destroy(&ce->constants_table);
    if (ce->num_interfaces > 0 && ce->interfaces) {
        pefree(ce->interfaces, persistent);
    }
    if (persistent) {
        str_free(ce->name);
        free(ce);
        return;
    }
    str_efree(ce->name);
    if (ce->info.user.doc_comment) {
        efree((char *) ce->info.user.doc_comment);
    }
    efree(ce);
}
