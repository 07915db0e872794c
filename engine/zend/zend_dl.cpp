/*
** zend_dl.cpp: loading modules from libraries (the extension= lines of
** php.ini), and the library primitives that the Zend-extension loader
** shares.
**
** A module library exports get_module, which hands out its module record;
** the record must have been built for this engine's module API and build
** id, or the library is refused with PHP's messages.
*/
#include <dlfcn.h>

#include "zend_API.h"
#include "zend/zend_dl.h"

/* The built-in default of "extension_dir", also used when the setting is
** empty or not registered yet. */
static const char zend_default_extension_dir[] = "./";

void *zend_dl_load(const char *path)
{
    return dlopen(path, RTLD_NOW | RTLD_GLOBAL);
}

void *zend_dl_fetch_symbol(void *handle, const char *name)
{
    char prefixed[64];
    void *symbol = dlsym(handle, name);

    if (!symbol && strlen(name) + 2 <= sizeof(prefixed)) {
        snprintf(prefixed, sizeof(prefixed), "_%s", name);
        symbol = dlsym(handle, prefixed);
    }
    return symbol;
}

void zend_dl_unload(void *handle)
{
#if defined(__SANITIZE_ADDRESS__)
    (void) handle;
#else
    if (!getenv("ZEND_DONT_UNLOAD_MODULES"))
        dlclose(handle);
#endif
}

/* The path to open: a name with a directory part as it stands, a bare
** file name inside extension_dir. The result is request memory. */
static char *php_extension_path(const char *filename)
{
    const char *dir;
    char *libpath;
    size_t len;

    if (strchr(filename, '/'))
        return estrdup(filename);
    dir = INI_STR("extension_dir");
    if (!dir || !*dir)
        dir = zend_default_extension_dir;
    len = strlen(dir);
    zend_spprintf(&libpath, 0, dir[len - 1] == '/' ? "%s%s" : "%s/%s", dir, filename);
    return libpath;
}

/* The module record of an open library, if it was built for this engine. */
static zend_module_entry *php_library_module(void *handle, const char *filename, int error_type)
{
    zend_module_entry *(*get_module)(void) =
        (zend_module_entry * (*) (void)) zend_dl_fetch_symbol(handle, "get_module");
    zend_module_entry *module;

    if (!get_module) {
        zend_error(error_type, "Invalid library (maybe not a PHP library) '%s'", filename);
        return NULL;
    }
    module = get_module();
    if (module->zend_api != ZEND_MODULE_API_NO) {
        zend_error(error_type,
                   "%s: Unable to initialize module\n"
                   "Module compiled with module API=%d\n"
                   "PHP    compiled with module API=%d\n"
                   "These options need to match\n",
                   module->name, module->zend_api, ZEND_MODULE_API_NO);
        return NULL;
    }
    if (strcmp(module->build_id, ZEND_MODULE_BUILD_ID)) {
        zend_error(error_type,
                   "%s: Unable to initialize module\n"
                   "Module compiled with build ID=%s\n"
                   "PHP    compiled with build ID=%s\n"
                   "These options need to match\n",
                   module->name, module->build_id, ZEND_MODULE_BUILD_ID);
        return NULL;
    }
    return module;
}

ZEND_API int php_load_extension(char *filename, int type, int start_now, void ***tsrm_ls)
{
    int error_type = type == MODULE_TEMPORARY ? E_WARNING : E_CORE_WARNING;
    char *libpath = php_extension_path(filename);
    zend_module_entry *module;
    void *handle = zend_dl_load(libpath);

    if (!handle) {
        zend_error(error_type, "Unable to load dynamic library '%s' - %s", libpath, dlerror());
        efree(libpath);
        return FAILURE;
    }
    efree(libpath);

    module = php_library_module(handle, filename, error_type);
    if (!module) {
        zend_dl_unload(handle);
        return FAILURE;
    }
    module->type = type;
    module->module_number = zend_next_free_module();
    module->handle = handle;

    module = zend_register_module_ex(module, tsrm_ls);
    if (!module) {
        zend_dl_unload(handle);
        return FAILURE;
    }

    /* From here the registry owns the library: taking the module out of
    ** it unloads the library too. */
    if (type == MODULE_TEMPORARY || start_now) {
        if (zend_startup_module_ex(module, tsrm_ls) == FAILURE) {
            zend_unregister_module(module);
            return FAILURE;
        }
        if (module->request_startup_func &&
            module->request_startup_func(type, module->module_number, tsrm_ls) == FAILURE) {
            zend_error(error_type, "Unable to initialize module '%s'", module->name);
            zend_unregister_module(module);
            return FAILURE;
        }
    }
    return SUCCESS;
}
