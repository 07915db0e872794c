/*
** zend_ini_display.cpp: a module's settings on the info page, one table
** row per setting with its value in this request and its start value.
**
** Rows go through the info page's table functions, which know whether the
** page is text or HTML. A setting with a displayer of its own (On/Off for
** booleans) writes its value as output, so that output is caught in a
** buffer and put into the row.
*/
#include "zend.h"
#include "zend_globals.h"
#include "zend_ini.h"
#include "ext/standard/info.h"

/* What a value shows as, in request memory; an empty value shows as
** "no value". */
static char *zend_ini_display_value(zend_ini_entry *ini_entry, int type, void ***tsrm_ls)
{
    zval contents;
    char *value = NULL;

    if (!ini_entry->displayer) {
        value = type == ZEND_INI_DISPLAY_ORIG && ini_entry->modified ? ini_entry->orig_value
                                                                      : ini_entry->value;
        value = value && *value ? estrdup(value) : NULL;
    } else if (php_output_start_default(tsrm_ls) == SUCCESS) {
        ini_entry->displayer(ini_entry, type);
        if (php_output_get_contents(&contents, tsrm_ls) == SUCCESS) {
            value = Z_STRVAL(contents);
        }
        php_output_discard(tsrm_ls);
    }
    return value ? value : estrdup("no value");
}

static int zend_ini_displayer(void *data, void *arg, void ***tsrm_ls)
{
    zend_ini_entry *ini_entry = (zend_ini_entry *) data;
    char *local, *master;

    if (ini_entry->module_number != *(int *) arg) {
        return ZEND_HASH_APPLY_KEEP;
    }
    local = zend_ini_display_value(ini_entry, ZEND_INI_DISPLAY_ACTIVE, tsrm_ls);
    master = zend_ini_display_value(ini_entry, ZEND_INI_DISPLAY_ORIG, tsrm_ls);
    php_info_print_table_row(3, ini_entry->name, local, master);
    efree(local);
    efree(master);
    return ZEND_HASH_APPLY_KEEP;
}

typedef struct _zend_ini_module_scan {
    int module_number;
    zend_bool found;
} zend_ini_module_scan;

static int zend_ini_available(void *data, void *arg, void ***tsrm_ls)
{
    zend_ini_module_scan *scan = (zend_ini_module_scan *) arg;

    if (((zend_ini_entry *) data)->module_number != scan->module_number) {
        return ZEND_HASH_APPLY_KEEP;
    }
    scan->found = 1;
    return ZEND_HASH_APPLY_STOP;
}

ZEND_API void display_ini_entries(zend_module_entry *module)
{
    zend_ini_module_scan scan = {module ? module->module_number : 0, 0};
    TSRMLS_FETCH();

    zend_hash_apply_with_argument(EG(ini_directives), zend_ini_available, &scan, tsrm_ls);
    if (!scan.found) {
        return;
    }
    php_info_print_table_start();
    php_info_print_table_header(3, "Directive", "Local Value", "Master Value");
    zend_hash_apply_with_argument(EG(ini_directives), zend_ini_displayer, &scan.module_number,
                                  tsrm_ls);
    php_info_print_table_end();
}
