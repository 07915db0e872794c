/*
** auto_globals.cpp: the superglobals ($GLOBALS, $_SERVER, ...), variables
** that every scope sees. The compiler fetches them by name from the global
** scope (ZEND_FETCH_GLOBAL) instead of making them compiled variables.
**
** Each has a callback that creates it. A "just in time" one is created
** only when a script mentions it: it is armed at request start-up and the
** compiler fires its callback when it first compiles the name; the others
** are created at request start-up. A callback returns whether it wants to
** be called again.
*/
#include "codegen.h"

#include "zend_string.h"

ZEND_API int zend_register_auto_global(const char *name, uint name_len, zend_bool jit,
                                       zend_auto_global_callback auto_global_callback,
                                       void ***tsrm_ls)
{
    zend_auto_global auto_global;

    auto_global.name = zend_new_interned_string(name, name_len + 1, 0, tsrm_ls);
    auto_global.name_len = name_len;
    auto_global.auto_global_callback = auto_global_callback;
    auto_global.jit = jit;
    auto_global.armed = 0;
    return zend_hash_add(CG(auto_globals), name, name_len + 1, &auto_global,
                         sizeof(zend_auto_global), NULL);
}

zend_bool zend_is_auto_global_quick(const char *name, uint name_len, ulong hashval,
                                    void ***tsrm_ls)
{
    zend_auto_global *auto_global;
    ulong hash = hashval ? hashval : zend_hash_func(name, name_len + 1);

    if (zend_hash_quick_find(CG(auto_globals), name, name_len + 1, hash, (void **) &auto_global) ==
        FAILURE) {
        return 0;
    }
    if (auto_global->armed) {
        auto_global->armed =
            auto_global->auto_global_callback(auto_global->name, auto_global->name_len, tsrm_ls);
    }
    return 1;
}

ZEND_API zend_bool zend_is_auto_global(const char *name, uint name_len, void ***tsrm_ls)
{
    return zend_is_auto_global_quick(name, name_len, 0, tsrm_ls);
}

static int zend_auto_global_init(void *data, void ***tsrm_ls)
{
    zend_auto_global *auto_global = (zend_auto_global *) data;

    if (auto_global->jit) {
        auto_global->armed = 1;
    } else if (auto_global->auto_global_callback) {
        auto_global->armed =
            auto_global->auto_global_callback(auto_global->name, auto_global->name_len, tsrm_ls);
    } else {
        auto_global->armed = 0;
    }
    return ZEND_HASH_APPLY_KEEP;
}

ZEND_API void zend_activate_auto_globals(void ***tsrm_ls)
{
    zend_hash_apply(CG(auto_globals), zend_auto_global_init, tsrm_ls);
}
