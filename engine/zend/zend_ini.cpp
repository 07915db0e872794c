/*
** zend_ini.cpp: settings.
**
** The process table holds every registered setting with its start value:
** the configured one (php.ini, -d) when main/ has one and its handler
** takes it, else the default. Each thread works on its own copy, made when
** the thread starts, with every handler run again in that thread so that
** per-thread targets hold the values there too; during start-up the
** starting thread works on the process table itself. A change made while
** a request runs is recorded in EG(modified_ini_directives) and undone,
** handler and all, when the request ends.
*/
#include <strings.h>

#include "zend.h"
#include "zend_globals.h"
#include "zend_ini.h"

// The process table, which owns the registered entries. EG(ini_directives) either points here,
// during start-up, or at a thread's own copy, and comparing the two pointers tells which table a
// thread may destroy.
static HashTable *registered_zend_ini_directives;

// A hook that main/ fills in. While it is NULL no setting counts as configured, and defaults
// apply.
ZEND_API int (*zend_get_configuration_directive_p)(const char *name, uint name_length,
                                                   zval *contents);

ZEND_API int zend_get_configuration_directive(const char *name, uint name_length, zval *contents)
{
    if (!zend_get_configuration_directive_p) {
        return FAILURE;
    }
    return zend_get_configuration_directive_p(name, name_length, contents);
}

ZEND_API int zend_ini_startup(void ***tsrm_ls)
{
    // Allocated persistently, as the table has to survive every request. EG(ini_directives) is
    // only an alias of it here, so the starting thread's registrations and lookups use the same
    // entries.
    registered_zend_ini_directives = (HashTable *) __zend_malloc(sizeof(HashTable));
    EG(ini_directives) = registered_zend_ini_directives;
    EG(modified_ini_directives) = NULL;
    EG(error_reporting_ini_entry) = NULL;
    return zend_hash_init_ex(registered_zend_ini_directives, 100, NULL, NULL, 1, 0);
}

ZEND_API int zend_ini_shutdown(void ***tsrm_ls)
{
    // Frees the table only if it is the thread's own copy. A thread still using the process table
    // just drops its pointer, and zend_ini_global_shutdown does the freeing.
    if (EG(ini_directives) && EG(ini_directives) != registered_zend_ini_directives) {
        zend_hash_destroy(EG(ini_directives));
        free(EG(ini_directives));
    }
    EG(ini_directives) = NULL;
    return SUCCESS;
}

ZEND_API int zend_ini_global_shutdown(void ***tsrm_ls)
{
    /* the starting thread, when start-up never got as far as its own copy */
    if (EG(ini_directives) == registered_zend_ini_directives) {
        EG(ini_directives) = NULL;
    }
    if (registered_zend_ini_directives) {
        zend_hash_destroy(registered_zend_ini_directives);
        free(registered_zend_ini_directives);
        // Cleared so that a second call does nothing and zend_unregister_ini_entries can tell that
        // the table is gone.
        registered_zend_ini_directives = NULL;
    }
    return SUCCESS;
}

ZEND_API int zend_copy_ini_directives(void ***tsrm_ls)
{
    zend_ini_entry ini_entry;

    EG(modified_ini_directives) = NULL;
    EG(error_reporting_ini_entry) = NULL;
    EG(ini_directives) = (HashTable *) __zend_malloc(sizeof(HashTable));
    zend_hash_init_ex(EG(ini_directives), registered_zend_ini_directives->nNumOfElements, NULL,
                      NULL, 1, 0);
    // Copies the entry structs without a copy constructor, so names and values remain strings
    // shared with the process table. That works because zend_alter_ini_entry_ex replaces a value
    // by a new string and does not free the original one.
    zend_hash_copy(EG(ini_directives), registered_zend_ini_directives, NULL, &ini_entry,
                   sizeof(zend_ini_entry));
    return SUCCESS;
}

static int zend_ini_on_modify(zend_ini_entry *entry, char *value, uint value_length, int stage,
                              void ***tsrm_ls)
{
    // A setting without a handler accepts every value; it is then read through the entry alone.
    if (!entry->on_modify) {
        return SUCCESS;
    }
    return entry->on_modify(entry, value, value_length, entry->mh_arg1, entry->mh_arg2,
                            entry->mh_arg3, stage, tsrm_ls);
}

static int zend_ini_refresh_cache(void *data, void *arg, void ***tsrm_ls)
{
    zend_ini_entry *entry = (zend_ini_entry *) data;

    // The handler's answer is ignored. A refused value stays in the entry, and the walk goes on to
    // the next setting.
    zend_ini_on_modify(entry, entry->value, entry->value_length, (int) (zend_intptr_t) arg,
                       tsrm_ls);
    return ZEND_HASH_APPLY_KEEP;
}

ZEND_API void zend_ini_refresh_caches(int stage, void ***tsrm_ls)
{
    // The stage travels inside the pointer argument and is cast back in the callback, so nothing
    // has to be allocated for it.
    zend_hash_apply_with_argument(EG(ini_directives), zend_ini_refresh_cache,
                                  (void *) (zend_intptr_t) stage, tsrm_ls);
}

/* The start value: the configured one if its handler accepts it, else the
** default. */
static void zend_ini_set_start_value(zend_ini_entry *entry, void ***tsrm_ls)
{
    zval configured;

    // The order matters: `configured` is filled only if the lookup succeeds, and the value goes
    // into the entry only after the handler accepted it. The string is taken over without a copy,
    // so the configuration must outlive the entry.
    if (zend_get_configuration_directive(entry->name, entry->name_length, &configured) ==
            SUCCESS &&
        zend_ini_on_modify(entry, Z_STRVAL(configured), Z_STRLEN(configured),
                           ZEND_INI_STAGE_STARTUP, tsrm_ls) == SUCCESS) {
        entry->value = Z_STRVAL(configured);
        entry->value_length = Z_STRLEN(configured);
        return;
    }
    // Reached with no configured value or a refused one. The handler runs with the default so that
    // its target is set in either case, and its result is not checked.
    zend_ini_on_modify(entry, entry->value, entry->value_length, ZEND_INI_STAGE_STARTUP,
                       tsrm_ls);
}

/* Settings registered after start-up go into the process table, for the
** threads that start later, and into the calling thread's own table. */
ZEND_API int zend_register_ini_entries(const zend_ini_entry *ini_entry, int module_number,
                                       void ***tsrm_ls)
{
    HashTable *thread_directives = EG(ini_directives);

    // The array ends at the entry whose name is NULL.
    for (const zend_ini_entry *p = ini_entry; p->name; p++) {
        zend_ini_entry *hashed;

        // `hashed` points at the copy inside the table, and the caller's array is not changed. A
        // name that is already registered makes the add fail.
        if (zend_hash_add(registered_zend_ini_directives, p->name, p->name_length, (void *) p,
                          sizeof(zend_ini_entry), (void **) &hashed) == FAILURE) {
            // Undoes the registration by module number, which also removes entries the same module
            // registered in an earlier call.
            zend_unregister_ini_entries(module_number, tsrm_ls);
            return FAILURE;
        }
        hashed->module_number = module_number;
        zend_ini_set_start_value(hashed, tsrm_ls);
        // Copied only now, so that the thread's entry has the module number and the start value.
        // When the thread works on the process table itself, the add above was enough.
        if (thread_directives && thread_directives != registered_zend_ini_directives) {
            zend_hash_update(thread_directives, hashed->name, hashed->name_length, hashed,
                             sizeof(zend_ini_entry), NULL);
        }
    }
    return SUCCESS;
}

static int zend_remove_ini_entries(void *data, void *arg, void ***tsrm_ls)
{
    zend_ini_entry *entry = (zend_ini_entry *) data;

    return entry->module_number == *(int *) arg ? ZEND_HASH_APPLY_REMOVE : ZEND_HASH_APPLY_KEEP;
}

ZEND_API void zend_unregister_ini_entries(int module_number, void ***tsrm_ls)
{
    if (registered_zend_ini_directives) {
        zend_hash_apply_with_argument(registered_zend_ini_directives, zend_remove_ini_entries,
                                      &module_number, tsrm_ls);
    }
    // A thread with its own table needs a second pass, since its entries are copies. When both
    // pointers are equal the first pass has done the work.
    if (EG(ini_directives) && EG(ini_directives) != registered_zend_ini_directives) {
        zend_hash_apply_with_argument(EG(ini_directives), zend_remove_ini_entries,
                                      &module_number, tsrm_ls);
    }
}

ZEND_API int zend_alter_ini_entry_ex(char *name, uint name_length, char *new_value,
                                     uint new_value_length, int modify_type, int stage,
                                     int force_change, void ***tsrm_ls)
{
    zend_ini_entry *ini_entry;
    char *duplicate;
    int modifiable;
    int modified;

    if (zend_hash_find(EG(ini_directives), name, name_length, (void **) &ini_entry) == FAILURE) {
        return FAILURE;
    }
    // Saved before the lock below changes it, so that the end of the request restores the old
    // permission. `modified` is likewise the state before this call and decides later whether a
    // value may be freed.
    modifiable = ini_entry->modifiable;
    modified = ini_entry->modified;

    /* what the system sets per directory stays fixed for the request */
    if (stage == ZEND_INI_STAGE_ACTIVATE && modify_type == ZEND_INI_SYSTEM) {
        // From here on, a change with ZEND_INI_USER fails the permission test unless it is forced.
        // The lock goes away with the restored orig_modifiable.
        ini_entry->modifiable = ZEND_INI_SYSTEM;
    }
    if (!force_change && !(ini_entry->modifiable & modify_type)) {
        return FAILURE;
    }

    // Created at the first change, so a request that changes nothing has nothing to undo.
    if (!EG(modified_ini_directives)) {
        EG(modified_ini_directives) = (HashTable *) emalloc(sizeof(HashTable));
        zend_hash_init(EG(modified_ini_directives), 8, NULL, NULL, 0);
    }
    // Only the first change saves the original; a later one would overwrite it with a value from
    // the same request.
    if (!modified) {
        ini_entry->orig_value = ini_entry->value;
        ini_entry->orig_value_length = ini_entry->value_length;
        ini_entry->orig_modifiable = modifiable;
        ini_entry->modified = 1;
        // The table stores the address of the entry, not a copy, so undoing a change works
        // directly on the thread's entry.
        zend_hash_add(EG(modified_ini_directives), name, name_length, &ini_entry,
                      sizeof(zend_ini_entry *), NULL);
    }

    duplicate = estrndup(new_value, new_value_length);
    // The handler gets the duplicate and not the caller's string because it may keep the pointer,
    // as OnUpdateString does. After a refusal the entry keeps its value but stays listed as
    // modified, which is harmless since value and orig_value are then equal.
    if (zend_ini_on_modify(ini_entry, duplicate, new_value_length, stage, tsrm_ls) != SUCCESS) {
        efree(duplicate);
        return FAILURE;
    }
    // Frees the value of an earlier change, but not the original. If A becomes B and then C, the
    // second call frees B; if B had been refused, value is still A and is kept. This follows the
    // handler so that a kept pointer has already moved on.
    if (modified && ini_entry->orig_value != ini_entry->value) {
        efree(ini_entry->value);
    }
    ini_entry->value = duplicate;
    ini_entry->value_length = new_value_length;
    return SUCCESS;
}

ZEND_API int zend_alter_ini_entry(char *name, uint name_length, char *new_value,
                                  uint new_value_length, int modify_type, int stage)
{
    TSRMLS_FETCH();

    return zend_alter_ini_entry_ex(name, name_length, new_value, new_value_length, modify_type,
                                   stage, 0, tsrm_ls);
}

/* Puts back the value from before the request; 1 when a run-time handler
** refused it, which leaves the entry as it is. */
static int zend_restore_ini_entry_cb(zend_ini_entry *ini_entry, int stage, void ***tsrm_ls)
{
    // Starts as a failure, so a handler that bails out counts as one that refused.
    volatile int result = FAILURE; /* set inside zend_try */

    if (!ini_entry->modified) {
        return 0;
    }
    /* the value is restored even when its handler bails out: the changed
    ** value is request memory, gone after the request */
    zend_try {
        result = zend_ini_on_modify(ini_entry, ini_entry->orig_value,
                                    ini_entry->orig_value_length, stage, tsrm_ls);
    } zend_end_try();
    // Only at run time does a refusal stop the restore. At the end of the request the code goes on
    // regardless.
    if (stage == ZEND_INI_STAGE_RUNTIME && result == FAILURE) {
        return 1;
    }
    // The two are equal if the only change was refused, and then there is nothing to free. The
    // handler has run by now, so a target that held this string points at the original again.
    if (ini_entry->value != ini_entry->orig_value) {
        efree(ini_entry->value);
    }
    ini_entry->value = ini_entry->orig_value;
    ini_entry->value_length = ini_entry->orig_value_length;
    ini_entry->modifiable = ini_entry->orig_modifiable;
    // Clearing this makes the next change save the original afresh.
    ini_entry->modified = 0;
    ini_entry->orig_value = NULL;
    ini_entry->orig_value_length = 0;
    ini_entry->orig_modifiable = 0;
    return 0;
}

ZEND_API int zend_restore_ini_entry(char *name, uint name_length, int stage)
{
    zend_ini_entry *ini_entry;
    TSRMLS_FETCH();

    // A script may reset only what it may set: at run time the entry needs the ZEND_INI_USER
    // permission, and a setting locked at activation fails here.
    if (zend_hash_find(EG(ini_directives), name, name_length, (void **) &ini_entry) == FAILURE ||
        (stage == ZEND_INI_STAGE_RUNTIME && !(ini_entry->modifiable & ZEND_INI_USER))) {
        return FAILURE;
    }
    // Without the table nothing was changed in this request, so the call succeeds. A refused
    // restore leaves the entry listed, and zend_ini_deactivate tries it again.
    if (EG(modified_ini_directives)) {
        if (zend_restore_ini_entry_cb(ini_entry, stage, tsrm_ls) != 0) {
            return FAILURE;
        }
        zend_hash_del(EG(modified_ini_directives), name, name_length);
    }
    return SUCCESS;
}

static int zend_restore_ini_entry_wrapper(void *data, void ***tsrm_ls)
{
    // The element is a pointer to the entry, hence the extra dereference. The result is dropped,
    // because outside run time a restore does not report a refusal.
    zend_restore_ini_entry_cb(*(zend_ini_entry **) data, ZEND_INI_STAGE_DEACTIVATE, tsrm_ls);
    return ZEND_HASH_APPLY_REMOVE;
}

ZEND_API int zend_ini_deactivate(void ***tsrm_ls)
{
    if (EG(modified_ini_directives)) {
        zend_hash_apply(EG(modified_ini_directives), zend_restore_ini_entry_wrapper, tsrm_ls);
        zend_hash_destroy(EG(modified_ini_directives));
        efree(EG(modified_ini_directives));
        // The table is request memory, and NULL makes the next request create a new one.
        EG(modified_ini_directives) = NULL;
    }
    return SUCCESS;
}

static zend_ini_entry *zend_ini_find(char *name, uint name_length, void ***tsrm_ls)
{
    zend_ini_entry *ini_entry;

    // `name_length` goes to the hash as it is, so callers must count it the same way as the
    // registered entry does.
    if (zend_hash_find(EG(ini_directives), name, name_length, (void **) &ini_entry) == FAILURE) {
        return NULL;
    }
    return ini_entry;
}

/* The entry's current value, or with `orig` the one from before the
** request changed it. */
static char *zend_ini_value(const zend_ini_entry *ini_entry, int orig)
{
    return orig && ini_entry->modified ? ini_entry->orig_value : ini_entry->value;
}

ZEND_API long zend_ini_long(char *name, uint name_length, int orig)
{
    TSRMLS_FETCH();
    zend_ini_entry *ini_entry = zend_ini_find(name, name_length, tsrm_ls);
    char *value = ini_entry ? zend_ini_value(ini_entry, orig) : NULL;

    // Base 0 accepts prefixes: "0x10" gives 16 and "010" gives 8. Size suffixes are not applied,
    // so "8M" gives 8. An unknown setting and one without a value both give 0.
    return value ? strtol(value, NULL, 0) : 0;
}

ZEND_API double zend_ini_double(char *name, uint name_length, int orig)
{
    TSRMLS_FETCH();
    zend_ini_entry *ini_entry = zend_ini_find(name, name_length, tsrm_ls);
    char *value = ini_entry ? zend_ini_value(ini_entry, orig) : NULL;

    return value ? strtod(value, NULL) : 0.0;
}

ZEND_API char *zend_ini_string_ex(char *name, uint name_length, int orig, zend_bool *exists)
{
    TSRMLS_FETCH();
    zend_ini_entry *ini_entry = zend_ini_find(name, name_length, tsrm_ls);

    // `exists` is optional. It separates an unknown setting from one whose value is NULL, as both
    // return NULL.
    if (exists) {
        *exists = ini_entry != NULL;
    }
    return ini_entry ? zend_ini_value(ini_entry, orig) : NULL;
}

ZEND_API char *zend_ini_string(char *name, uint name_length, int orig)
{
    zend_bool exists;
    char *value = zend_ini_string_ex(name, name_length, orig, &exists);

    // NULL means that the setting is unknown. A known one without a value gives an empty string,
    // so callers can use any other result directly.
    if (!exists) {
        return NULL;
    }
    return value ? value : (char *) "";
}

ZEND_API zend_bool zend_ini_parse_bool(const char *str, uint len)
{
    // The length is compared first, so only the whole word matches, in any case. Other text goes
    // to atoi: "off" gives 0 and "1" gives 1. The string must therefore end in a NUL.
    if ((len == 4 && !strncasecmp(str, "true", 4)) || (len == 3 && !strncasecmp(str, "yes", 3)) ||
        (len == 2 && !strncasecmp(str, "on", 2))) {
        return 1;
    }
    return (zend_bool) atoi(str);
}

ZEND_API ZEND_INI_DISP(zend_ini_boolean_displayer_cb)
{
    char *value = zend_ini_value(ini_entry, type == ZEND_INI_DISPLAY_ORIG);
    // Follows the same choice as zend_ini_value, so that the length belongs to the string that was
    // picked.
    uint length = type == ZEND_INI_DISPLAY_ORIG && ini_entry->modified
                      ? ini_entry->orig_value_length
                      : ini_entry->value_length;

    ZEND_PUTS(value && zend_ini_parse_bool(value, length) ? "On" : "Off");
}

ZEND_API long zend_atol(const char *str, int str_len)
{
    /* unsigned, so that too large a size wraps as a 32-bit long does */
    unsigned long retval;

    // A length of 0 asks for it to be measured. An empty string still has length 0 afterwards, and
    // the test below then keeps the suffix lookup from reading before its start.
    if (!str_len) {
        str_len = strlen(str);
    }
    retval = (unsigned long) strtol(str, NULL, 0);
    if (str_len > 0) {
        // strtol stops at the suffix, and each case falls into the next smaller unit. "2M"
        // multiplies 2 by 1024 twice and gives 2097152; "1K" gives 1024. Any other last character
        // leaves the number alone.
        switch (str[str_len - 1]) {
            case 'g':
            case 'G':
                retval *= 1024;
                /* fall through */
            case 'm':
            case 'M':
                retval *= 1024;
                /* fall through */
            case 'k':
            case 'K':
                retval *= 1024;
                break;
        }
    }
    return (long) retval;
}

ZEND_API int zend_atoi(const char *str, int str_len)
{
    return (int) zend_atol(str, str_len);
}

/* A handler's target: a field of the calling thread's record when mh_arg2
** holds the record's resource id (mh_arg1 is then the field's offset),
** else the process-wide address mh_arg1. */
static char *zend_ini_target(void *mh_arg1, void *mh_arg2)
{
    if (!mh_arg2) {
        return (char *) mh_arg1;
    }
    // For example, an offset of 16 addresses the field 16 bytes into this thread's record. The id
    // is read through the pointer at each call, so it may be assigned after the settings array was
    // built.
    return (char *) ts_resource(*(int *) mh_arg2) + (size_t) mh_arg1;
}

ZEND_API ZEND_INI_MH(OnUpdateBool)
{
    *(zend_bool *) zend_ini_target(mh_arg1, mh_arg2) = zend_ini_parse_bool(new_value,
                                                                           new_value_length);
    return SUCCESS;
}

ZEND_API ZEND_INI_MH(OnUpdateLong)
{
    *(long *) zend_ini_target(mh_arg1, mh_arg2) = zend_atol(new_value, new_value_length);
    return SUCCESS;
}

ZEND_API ZEND_INI_MH(OnUpdateLongGEZero)
{
    long value = zend_atol(new_value, new_value_length);

    // Checked before the target is written, so a refused value leaves the old one in force.
    if (value < 0) {
        return FAILURE;
    }
    *(long *) zend_ini_target(mh_arg1, mh_arg2) = value;
    return SUCCESS;
}

ZEND_API ZEND_INI_MH(OnUpdateReal)
{
    *(double *) zend_ini_target(mh_arg1, mh_arg2) = strtod(new_value, NULL);
    return SUCCESS;
}

// Stores the pointer without copying. The string belongs to the settings entry, which is why a
// replaced value may be freed only after this handler has run with the new one.
ZEND_API ZEND_INI_MH(OnUpdateString)
{
    *(char **) zend_ini_target(mh_arg1, mh_arg2) = new_value;
    return SUCCESS;
}

ZEND_API ZEND_INI_MH(OnUpdateStringUnempty)
{
    // Refuses an empty string but accepts NULL, so the target can still be unset. Nothing is
    // stored on refusal.
    if (new_value && !new_value[0]) {
        return FAILURE;
    }
    *(char **) zend_ini_target(mh_arg1, mh_arg2) = new_value;
    return SUCCESS;
}
