/*
** zend_modules.h: the module record through which the engine loads and
** drives a module (built in, or from a library by extension=), and the
** module registry.
*/
#ifndef ZEND_MODULES_H
#define ZEND_MODULES_H

#include "zend.h"
#include "zend_compile.h"

#define INIT_FUNC_ARGS int type, int module_number, void ***tsrm_ls
#define INIT_FUNC_ARGS_PASSTHRU type, module_number, tsrm_ls
#define SHUTDOWN_FUNC_ARGS int type, int module_number, void ***tsrm_ls
#define SHUTDOWN_FUNC_ARGS_PASSTHRU type, module_number, tsrm_ls
#define ZEND_MODULE_INFO_FUNC_ARGS zend_module_entry *zend_module, void ***tsrm_ls
#define ZEND_MODULE_INFO_FUNC_ARGS_PASSTHRU zend_module, tsrm_ls

#define ZEND_MODULE_API_NO 20100525
#define ZEND_MODULE_BUILD_ID "API20100525,TS,VC9"
#define USING_ZTS 1

#define STANDARD_MODULE_HEADER_EX sizeof(zend_module_entry), ZEND_MODULE_API_NO, ZEND_DEBUG, USING_ZTS
#define STANDARD_MODULE_HEADER STANDARD_MODULE_HEADER_EX, NULL, NULL
#define ZE2_STANDARD_MODULE_HEADER STANDARD_MODULE_HEADER_EX, ini_entries, NULL
#define STANDARD_MODULE_PROPERTIES_EX 0, 0, NULL, 0, ZEND_MODULE_BUILD_ID
#define NO_MODULE_GLOBALS 0, NULL, NULL, NULL
#define NO_VERSION_YET NULL
#define STANDARD_MODULE_PROPERTIES NO_MODULE_GLOBALS, NULL, STANDARD_MODULE_PROPERTIES_EX

#define MODULE_PERSISTENT 1
#define MODULE_TEMPORARY 2

#define MODULE_DEP_REQUIRED 1
#define MODULE_DEP_CONFLICTS 2
#define MODULE_DEP_OPTIONAL 3

typedef struct _zend_ini_entry zend_ini_entry;
typedef struct _zend_module_entry zend_module_entry;
typedef struct _zend_module_dep zend_module_dep;
struct _zend_function_entry;

struct _zend_module_entry {
    unsigned short size;
    unsigned int zend_api;
    unsigned char zend_debug;
    unsigned char zts;
    const struct _zend_ini_entry *ini_entry;
    const struct _zend_module_dep *deps;
    const char *name;
    const struct _zend_function_entry *functions;
    int (*module_startup_func)(INIT_FUNC_ARGS);
    int (*module_shutdown_func)(SHUTDOWN_FUNC_ARGS);
    int (*request_startup_func)(INIT_FUNC_ARGS);
    int (*request_shutdown_func)(SHUTDOWN_FUNC_ARGS);
    void (*info_func)(ZEND_MODULE_INFO_FUNC_ARGS);
    const char *version;
    size_t globals_size;
    ts_rsrc_id *globals_id_ptr;
    void (*globals_ctor)(void *global, void ***tsrm_ls);
    void (*globals_dtor)(void *global, void ***tsrm_ls);
    int (*post_deactivate_func)(void);
    int module_started;
    unsigned char type;
    void *handle;
    int module_number;
    const char *build_id;
};

static_assert(sizeof(zend_module_entry) == 92, "zend_module_entry must keep its 32-bit layout");

struct _zend_module_dep {
    const char *name;
    const char *rel;
    const char *version;
    unsigned char type;
};

BEGIN_EXTERN_C()

/* Every registered module by lower-case name; the data is a copy of the
** record the module supplied. Its destructor is module_destructor:
** zend_hash_init_ex(&module_registry, 50, NULL, ZEND_MODULE_DTOR, 1, 0). */
extern ZEND_API HashTable module_registry;
#define ZEND_MODULE_DTOR (void (*)(void *)) module_destructor

/* The number the next registered module gets: one more than the count
** (and than any number in use). */
ZEND_API int zend_next_free_module(void);
ZEND_API zend_module_entry *zend_register_module_ex(zend_module_entry *module, void ***tsrm_ls);
ZEND_API zend_module_entry *zend_register_internal_module(zend_module_entry *module,
                                                          void ***tsrm_ls);
ZEND_API int zend_startup_module(zend_module_entry *module_entry);
ZEND_API int zend_startup_module_ex(zend_module_entry *module, void ***tsrm_ls);
/* Orders the registry so that a module comes after those it depends on,
** then starts every module; one that fails to start is taken out. */
ZEND_API int zend_startup_modules(void ***tsrm_ls);
/* Takes a module out of the registry: module_destructor shuts it down (if
** it started), drops what it registered and unloads its library. */
ZEND_API void zend_unregister_module(const zend_module_entry *module);
ZEND_API void zend_destroy_modules(void);
ZEND_API void module_destructor(zend_module_entry *module);
/* One module's part of zend_activate_modules: its request start-up. */
ZEND_API int module_registry_request_startup(zend_module_entry *module, void ***tsrm_ls);
/* For zend_hash_reverse_apply at request end: removes the modules that
** were loaded for this request only (MODULE_TEMPORARY). */
ZEND_API int module_registry_unload_temp(const zend_module_entry *module, void ***tsrm_ls);

/* Loads a module library: an absolute path, or a name relative to
** extension_dir. Reports failures as PHP does and returns FAILURE. */
ZEND_API int php_load_extension(char *filename, int type, int start_now, void ***tsrm_ls);

END_EXTERN_C()

#endif
