/*
** zend_modules.cpp: the module registry: registration of modules (built
** in or loaded from libraries), their start-up in dependency order, the
** per-request walks over them, and their destruction.
**
** The registry holds copies of the records that modules supply, keyed by
** lower-case name, in registration order. The process fills it on one
** thread during start-up; afterwards every request thread only reads it.
*/
#include "zend_API.h"
#include "zend/zend_dl.h"

ZEND_API HashTable module_registry;

typedef void (*module_visit_t)(zend_module_entry *module, void *arg, void ***tsrm_ls);

/* Visits every module, in registry order or in reverse. Only reads the
** registry, so request threads may walk it at the same time. */
static void module_registry_walk(int reverse, module_visit_t visit, void *arg, void ***tsrm_ls)
{
    HashPosition pos;
    zend_module_entry *module;

    if (reverse)
        zend_hash_internal_pointer_end_ex(&module_registry, &pos);
    else
        zend_hash_internal_pointer_reset_ex(&module_registry, &pos);
    while (zend_hash_get_current_data_ex(&module_registry, (void **) &module, &pos) == SUCCESS) {
        visit(module, arg, tsrm_ls);
        if (reverse)
            zend_hash_move_backwards_ex(&module_registry, &pos);
        else
            zend_hash_move_forward_ex(&module_registry, &pos);
    }
}

/* One more than the count, as PHP numbers modules; after a module was
** taken out, also past every number still in use. */
static void module_number_above(zend_module_entry *module, void *next, void ***tsrm_ls)
{
    if (module->module_number >= *(int *) next)
        *(int *) next = module->module_number + 1;
}

ZEND_API int zend_next_free_module(void)
{
    int next = zend_hash_num_elements(&module_registry) + 1;

    module_registry_walk(0, module_number_above, &next, NULL);
    return next;
}

static zend_module_entry *zend_find_module(const char *name)
{
    uint len = strlen(name);
    char *lcname = zend_str_tolower_dup(name, len);
    zend_module_entry *module;
    int found = zend_hash_find(&module_registry, lcname, len + 1, (void **) &module);

    efree(lcname);
    return found == SUCCESS ? module : NULL;
}

/* Deletes a module's entry; with `destruct`, module_destructor runs on it. */
static void module_registry_delete(const char *name, int destruct)
{
    uint len = strlen(name);
    char *lcname = zend_str_tolower_dup(name, len);
    dtor_func_t dtor = module_registry.pDestructor;

    if (!destruct)
        module_registry.pDestructor = NULL;
    zend_hash_del(&module_registry, lcname, len + 1);
    module_registry.pDestructor = dtor;
    efree(lcname);
}

ZEND_API void zend_unregister_module(const zend_module_entry *module)
{
    module_registry_delete(module->name, 1);
}

ZEND_API zend_module_entry *zend_register_module_ex(zend_module_entry *module, void ***tsrm_ls)
{
    const zend_module_dep *dep;
    zend_module_entry *module_ptr;
    uint len;
    char *lcname;
    int added;

    if (!module)
        return NULL;

    for (dep = module->deps; dep && dep->name; dep++) {
        if (dep->type == MODULE_DEP_CONFLICTS && zend_find_module(dep->name)) {
            zend_error(E_CORE_WARNING,
                       "Cannot load module '%s' because conflicting module '%s' is already loaded",
                       module->name, dep->name);
            return NULL;
        }
    }

    len = strlen(module->name);
    lcname = zend_str_tolower_dup(module->name, len);
    added = zend_hash_add(&module_registry, lcname, len + 1, module, sizeof(zend_module_entry),
                          (void **) &module_ptr);
    efree(lcname);
    if (added == FAILURE) {
        zend_error(E_CORE_WARNING, "Module '%s' already loaded", module->name);
        return NULL;
    }

    EG(current_module) = module_ptr;
    if (module_ptr->functions &&
        zend_register_functions(NULL, module_ptr->functions, NULL, module_ptr->type, tsrm_ls) ==
            FAILURE) {
        EG(current_module) = NULL;
        zend_error(E_CORE_WARNING, "%s: Unable to register functions, unable to load",
                   module->name);
        /* Nothing of it was registered, and its library is still the
        ** caller's to close. */
        module_registry_delete(module->name, 0);
        return NULL;
    }
    EG(current_module) = NULL;
    return module_ptr;
}

ZEND_API zend_module_entry *zend_register_internal_module(zend_module_entry *module,
                                                          void ***tsrm_ls)
{
    module->module_number = zend_next_free_module();
    module->type = MODULE_PERSISTENT;
    return zend_register_module_ex(module, tsrm_ls);
}

ZEND_API int zend_startup_module_ex(zend_module_entry *module, void ***tsrm_ls)
{
    const zend_module_dep *dep;

    if (module->module_started)
        return SUCCESS;
    module->module_started = 1;

    for (dep = module->deps; dep && dep->name; dep++) {
        zend_module_entry *required;

        if (dep->type != MODULE_DEP_REQUIRED)
            continue;
        required = zend_find_module(dep->name);
        if (!required || !required->module_started) {
            zend_error(E_CORE_WARNING,
                       "Cannot load module '%s' because required module '%s' is not loaded",
                       module->name, dep->name);
            module->module_started = 0;
            return FAILURE;
        }
    }

    if (module->globals_size && module->globals_id_ptr)
        ts_allocate_id(module->globals_id_ptr, module->globals_size, module->globals_ctor,
                       module->globals_dtor);

    if (module->module_startup_func) {
        EG(current_module) = module;
        if (module->module_startup_func(module->type, module->module_number, tsrm_ls) == FAILURE) {
            zend_error(E_CORE_WARNING, "Unable to start %s module", module->name);
            EG(current_module) = NULL;
            module->module_started = 0;
            return FAILURE;
        }
        EG(current_module) = NULL;
    }
    return SUCCESS;
}

ZEND_API int zend_startup_module(zend_module_entry *module_entry)
{
    TSRMLS_FETCH();
    zend_module_entry *module = zend_register_internal_module(module_entry, tsrm_ls);

    if (!module)
        return FAILURE;
    if (zend_startup_module_ex(module, tsrm_ls) == FAILURE) {
        zend_unregister_module(module);
        return FAILURE;
    }
    return SUCCESS;
}

/* Start-up order. */

/* Does `m` have to start after one of rest[0..n)? Only required and
** optional dependencies order modules, and only modules not yet started. */
static int zend_module_waits(const zend_module_entry *m, Bucket **rest, size_t n)
{
    const zend_module_dep *dep;
    size_t i;

    if (m->module_started)
        return 0;
    for (dep = m->deps; dep && dep->name; dep++) {
        if (dep->type != MODULE_DEP_REQUIRED && dep->type != MODULE_DEP_OPTIONAL)
            continue;
        for (i = 0; i < n; i++) {
            const zend_module_entry *other = (const zend_module_entry *) rest[i]->pData;

            if (other != m && !strcasecmp(dep->name, other->name))
                return 1;
        }
    }
    return 0;
}

/* A stable order in which every module follows the modules it depends
** on: each place goes to the first remaining module that waits for none of
** the others, so a module moves back only as far as its dependencies
** make it. Modules in a dependency cycle keep their registration order. */
static void zend_sort_modules(void *base, size_t count, size_t size, compare_func_t compare,
                              void ***tsrm_ls)
{
    Bucket **b = (Bucket **) base;
    size_t done, i;

    for (done = 0; done < count; done++) {
        Bucket *next;

        for (i = done; i < count; i++) {
            if (!zend_module_waits((const zend_module_entry *) b[i]->pData, b + done,
                                   count - done))
                break;
        }
        if (i == count)
            i = done;
        next = b[i];
        memmove(b + done + 1, b + done, (i - done) * sizeof(Bucket *));
        b[done] = next;
    }
}

static int zend_startup_module_apply(void *module, void ***tsrm_ls)
{
    return zend_startup_module_ex((zend_module_entry *) module, tsrm_ls) == SUCCESS
               ? ZEND_HASH_APPLY_KEEP
               : ZEND_HASH_APPLY_REMOVE;
}

ZEND_API int zend_startup_modules(void ***tsrm_ls)
{
    zend_hash_sort(&module_registry, zend_sort_modules, NULL, 0, tsrm_ls);
    zend_hash_apply(&module_registry, zend_startup_module_apply, tsrm_ls);
    return SUCCESS;
}

/* Destruction. */

ZEND_API void module_destructor(zend_module_entry *module)
{
    TSRMLS_FETCH();

    if (module->module_started && module->module_shutdown_func)
        module->module_shutdown_func(module->type, module->module_number, tsrm_ls);
    module->module_started = 0;

    clean_module_constants(module->module_number, tsrm_ls);
    zend_unregister_ini_entries(module->module_number, tsrm_ls);
    if (module->functions)
        zend_unregister_functions(module->functions, -1, NULL, tsrm_ls);
    if (module->globals_size && module->globals_id_ptr && *module->globals_id_ptr) {
        ts_free_id(*module->globals_id_ptr);
        *module->globals_id_ptr = 0;
    }
    if (module->handle)
        zend_dl_unload(module->handle);
}

ZEND_API void zend_destroy_modules(void)
{
    zend_hash_graceful_reverse_destroy(&module_registry);
}

/* Requests: start-ups in registry order, shutdowns in reverse. */

ZEND_API int module_registry_request_startup(zend_module_entry *module, void ***tsrm_ls)
{
    if (module->request_startup_func &&
        module->request_startup_func(module->type, module->module_number, tsrm_ls) == FAILURE) {
        zend_error(E_WARNING, "request_startup() for %s module failed", module->name);
        exit(1);
    }
    return 0;
}

ZEND_API int module_registry_unload_temp(const zend_module_entry *module, void ***tsrm_ls)
{
    return module->type == MODULE_TEMPORARY ? ZEND_HASH_APPLY_REMOVE : ZEND_HASH_APPLY_STOP;
}

static void module_request_startup(zend_module_entry *module, void *arg, void ***tsrm_ls)
{
    module_registry_request_startup(module, tsrm_ls);
}

static void module_request_shutdown(zend_module_entry *module, void *arg, void ***tsrm_ls)
{
    if (module->request_shutdown_func)
        module->request_shutdown_func(module->type, module->module_number, tsrm_ls);
}

static void module_post_deactivate(zend_module_entry *module, void *arg, void ***tsrm_ls)
{
    if (module->post_deactivate_func)
        module->post_deactivate_func();
}

ZEND_API void zend_activate_modules(void ***tsrm_ls)
{
    module_registry_walk(0, module_request_startup, NULL, tsrm_ls);
}

ZEND_API void zend_deactivate_modules(void ***tsrm_ls)
{
    EG(opline_ptr) = NULL;
    zend_try {
        module_registry_walk(1, module_request_shutdown, NULL, tsrm_ls);
    } zend_end_try();
}

ZEND_API void zend_post_deactivate_modules(void ***tsrm_ls)
{
    module_registry_walk(1, module_post_deactivate, NULL, tsrm_ls);
    if (EG(full_tables_cleanup))
        zend_hash_reverse_apply(&module_registry, (apply_func_t) module_registry_unload_temp,
                                tsrm_ls);
}
