/*
** zend_ini.h: settings. Modules register tables of zend_ini_entry; each
** entry has a handler (on_modify) that moves the value into the module's
** target, a process-wide global or a field of a per-thread record.
**
** Each thread works on its own copy of the settings: a new thread starts
** with the configured values and every handler runs again in that thread,
** so per-thread targets hold them on every thread. Changes made during a
** request are undone when it ends. ZEND_INI_SYSTEM settings cannot change
** at run time.
*/
#ifndef ZEND_INI_H
#define ZEND_INI_H

#include "zend.h"
#include "zend_modules.h"

#define ZEND_INI_USER (1 << 0)
#define ZEND_INI_PERDIR (1 << 1)
#define ZEND_INI_SYSTEM (1 << 2)
#define ZEND_INI_ALL (ZEND_INI_USER | ZEND_INI_PERDIR | ZEND_INI_SYSTEM)

#define ZEND_INI_STAGE_STARTUP (1 << 0)
#define ZEND_INI_STAGE_SHUTDOWN (1 << 1)
#define ZEND_INI_STAGE_ACTIVATE (1 << 2)
#define ZEND_INI_STAGE_DEACTIVATE (1 << 3)
#define ZEND_INI_STAGE_RUNTIME (1 << 4)
#define ZEND_INI_STAGE_HTACCESS (1 << 5)

#define ZEND_INI_DISPLAY_ORIG 1
#define ZEND_INI_DISPLAY_ACTIVE 2

#define ZEND_INI_MH(name)                                                                 \
    int name(zend_ini_entry *entry, char *new_value, uint new_value_length, void *mh_arg1, \
             void *mh_arg2, void *mh_arg3, int stage, void ***tsrm_ls)
#define ZEND_INI_DISP(name) void name(zend_ini_entry *ini_entry, int type)

struct _zend_ini_entry {
    int module_number;
    int modifiable;
    char *name;
    uint name_length;   /* counts the terminating NUL */
    ZEND_INI_MH((*on_modify));
    void *mh_arg1;
    void *mh_arg2;
    void *mh_arg3;

    char *value;
    uint value_length;

    char *orig_value;
    uint orig_value_length;
    int orig_modifiable;
    int modified;

    void (*displayer)(zend_ini_entry *ini_entry, int type);
};

#define ZEND_INI_BEGIN() static const zend_ini_entry ini_entries[] = {
#define ZEND_INI_END() { 0, 0, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, 0, 0, NULL } };

#define ZEND_INI_ENTRY3_EX(name, default_value, modifiable, on_modify, arg1, arg2, arg3, displayer) \
    { 0, modifiable, (char *) name, sizeof(name), on_modify, arg1, arg2, arg3,                   \
      (char *) default_value, sizeof(default_value) - 1, NULL, 0, 0, 0, displayer },
#define ZEND_INI_ENTRY3(name, default_value, modifiable, on_modify, arg1, arg2, arg3) \
    ZEND_INI_ENTRY3_EX(name, default_value, modifiable, on_modify, arg1, arg2, arg3, NULL)
#define ZEND_INI_ENTRY2(name, default_value, modifiable, on_modify, arg1, arg2) \
    ZEND_INI_ENTRY3_EX(name, default_value, modifiable, on_modify, arg1, arg2, NULL, NULL)
#define ZEND_INI_ENTRY1(name, default_value, modifiable, on_modify, arg1) \
    ZEND_INI_ENTRY3_EX(name, default_value, modifiable, on_modify, arg1, NULL, NULL, NULL)
#define ZEND_INI_ENTRY(name, default_value, modifiable, on_modify) \
    ZEND_INI_ENTRY3_EX(name, default_value, modifiable, on_modify, NULL, NULL, NULL, NULL)

/* A per-thread target: offset of the field within the module's thread
** record, and the address of the record's resource id. */
#define STD_ZEND_INI_ENTRY(name, default_value, modifiable, on_modify, property_name, \
                           struct_type, struct_ptr)                                 \
    ZEND_INI_ENTRY2(name, default_value, modifiable, on_modify,                       \
                    (void *) offsetof(struct_type, property_name),                   \
                    (void *) &struct_ptr##_id)
#define STD_ZEND_INI_BOOLEAN(name, default_value, modifiable, on_modify, property_name, \
                             struct_type, struct_ptr)                                 \
    ZEND_INI_ENTRY3_EX(name, default_value, modifiable, on_modify,                      \
                       (void *) offsetof(struct_type, property_name),                  \
                       (void *) &struct_ptr##_id, NULL, zend_ini_boolean_displayer_cb)

#define INI_INT(name) zend_ini_long((char *) (name), sizeof(name), 0)
#define INI_FLT(name) zend_ini_double((char *) (name), sizeof(name), 0)
#define INI_STR(name) zend_ini_string_ex((char *) (name), sizeof(name), 0, NULL)
#define INI_BOOL(name) ((zend_bool) INI_INT(name))
#define INI_ORIG_INT(name) zend_ini_long((name), sizeof(name), 1)
#define INI_ORIG_STR(name) zend_ini_string((name), sizeof(name), 1)

#define REGISTER_INI_ENTRIES() zend_register_ini_entries(ini_entries, module_number, tsrm_ls)
#define UNREGISTER_INI_ENTRIES() zend_unregister_ini_entries(module_number, tsrm_ls)
#define DISPLAY_INI_ENTRIES() display_ini_entries(zend_module)

BEGIN_EXTERN_C()

ZEND_API int zend_ini_startup(void ***tsrm_ls);
ZEND_API int zend_ini_shutdown(void ***tsrm_ls);
ZEND_API int zend_ini_global_shutdown(void ***tsrm_ls);
ZEND_API int zend_ini_deactivate(void ***tsrm_ls);
ZEND_API int zend_copy_ini_directives(void ***tsrm_ls);
ZEND_API void zend_ini_refresh_caches(int stage, void ***tsrm_ls);

ZEND_API int zend_register_ini_entries(const zend_ini_entry *ini_entry, int module_number,
                                       void ***tsrm_ls);
ZEND_API void zend_unregister_ini_entries(int module_number, void ***tsrm_ls);
ZEND_API int zend_alter_ini_entry(char *name, uint name_length, char *new_value,
                                  uint new_value_length, int modify_type, int stage);
ZEND_API int zend_alter_ini_entry_ex(char *name, uint name_length, char *new_value,
                                     uint new_value_length, int modify_type, int stage,
                                     int force_change, void ***tsrm_ls);
ZEND_API int zend_restore_ini_entry(char *name, uint name_length, int stage);

ZEND_API long zend_ini_long(char *name, uint name_length, int orig);
ZEND_API double zend_ini_double(char *name, uint name_length, int orig);
ZEND_API char *zend_ini_string(char *name, uint name_length, int orig);
ZEND_API char *zend_ini_string_ex(char *name, uint name_length, int orig, zend_bool *exists);

ZEND_API void display_ini_entries(zend_module_entry *module);
ZEND_API ZEND_INI_DISP(zend_ini_boolean_displayer_cb);

/* "1", "on", "yes", "true" (any case) are true; otherwise the number. */
ZEND_API zend_bool zend_ini_parse_bool(const char *str, uint len);
/* atoi with the K, M and G suffixes of memory sizes. */
ZEND_API int zend_atoi(const char *str, int str_len);
ZEND_API long zend_atol(const char *str, int str_len);

ZEND_API ZEND_INI_MH(OnUpdateBool);
ZEND_API ZEND_INI_MH(OnUpdateLong);
ZEND_API ZEND_INI_MH(OnUpdateLongGEZero);
ZEND_API ZEND_INI_MH(OnUpdateReal);
ZEND_API ZEND_INI_MH(OnUpdateString);
ZEND_API ZEND_INI_MH(OnUpdateStringUnempty);

END_EXTERN_C()

#endif
