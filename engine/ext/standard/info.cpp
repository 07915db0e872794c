/*
** info.cpp: the info page. php_print_info writes the general part (version,
** system, server interface, engine) and then each module's section in
** alphabetical order; the table functions write rows either as text
** ("Name => value") or as HTML, as the SAPI asks.
*/
#include <sys/utsname.h>
#include "php_main.h"
#include "zend_extensions.h"
#include "ext/standard/info.h"

// Builds the page as a stream of small writes that php_info_print_len passes to the output layer,
// with sapi_module.phpinfo_as_text consulted at each step to choose between text and markup.
// php_print_info drives the run by its flag bits: the general part, the configuration heading,
// then the modules, sorted by name. A module with an info_func writes its own section, for which
// the exported table functions serve. Their start and end calls must be paired or the HTML will
// not nest. phpinfo puts an output buffer around the whole run.
#define SECTION(name)                                        \
    do {                                                     \
        if (!sapi_module.phpinfo_as_text) {                  \
            php_info_print("<h2>" name "</h2>\n");           \
        } else {                                             \
            php_info_print_table_start();                    \
            php_info_print_table_header(1, name);            \
            php_info_print_table_end();                      \
        }                                                    \
    } while (0)

// The one place where this code reaches the output layer. It fetches the thread's tsrm_ls itself,
// so the table functions need no such parameter.
static void php_info_print_len(const char *str, size_t len)
{
    TSRMLS_FETCH();
    php_output_write(str, len, tsrm_ls);
}

static void php_info_print(const char *str)
{
    php_info_print_len(str, strlen(str));
}

// The attribute lets the compiler check the arguments against the format string: the format is
// parameter 1 and its values start at parameter 2.
static void php_info_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Formats into a buffer of whatever size is needed (the 0 sets no limit), which must be freed
// after the write. Nothing is escaped here, so text that may hold metacharacters goes through
// php_info_print_html_esc instead.
static void php_info_printf(const char *fmt, ...)
{
    va_list args;
    char *buf;

    va_start(args, fmt);
    int len = zend_vspprintf(&buf, 0, fmt, args);
    va_end(args);
    php_info_print_len(buf, len);
    efree(buf);
}

/* Writes text with the HTML metacharacters escaped. */
static void php_info_print_html_esc(const char *str)
{
    size_t len;
    char *escaped = php_escape_html_text(str, strlen(str), &len);
    php_info_print_len(escaped, len);
    efree(escaped);
}

// In text mode a table has no frame; an empty line sets it off from what came before, and the end
// function writes nothing.
PHPAPI void php_info_print_table_start(void)
{
    php_info_print(sapi_module.phpinfo_as_text ? "\n" : "<table>\n");
}

PHPAPI void php_info_print_table_end(void)
{
    if (!sapi_module.phpinfo_as_text) {
        php_info_print("</table>\n");
    }
}

// A box is a table with a single cell, left open for the caller to fill until
// php_info_print_box_end. A nonzero flag gives it the header style "h", zero the value style "v".
PHPAPI void php_info_print_box_start(int flag)
{
    php_info_print_table_start();
    if (!sapi_module.phpinfo_as_text) {
        php_info_print(flag ? "<tr class=\"h\"><td>\n" : "<tr class=\"v\"><td>\n");
    }
}

// Closes in the reverse order of the start: first the cell and row, then the table. In text mode
// it writes nothing at all.
PHPAPI void php_info_print_box_end(void)
{
    if (!sapi_module.phpinfo_as_text) {
        php_info_print("</td></tr>\n");
    }
    php_info_print_table_end();
}

PHPAPI void php_info_print_hr(void)
{
    php_info_print(sapi_module.phpinfo_as_text
                       ? "\n\n _______________________________________________________________________\n\n"
                       : "<hr />\n");
}

PHPAPI void php_info_print_table_colspan_header(int num_cols, char *header)
{
    if (!sapi_module.phpinfo_as_text) {
        php_info_printf("<tr class=\"h\"><th colspan=\"%d\">", num_cols);
        php_info_print_html_esc(header);
        php_info_print("</th></tr>\n");
        return;
    }
    // Centres the header in about 74 columns, half of the spare room on each side: a header of 10
    // characters gets 32 blanks before and after.
    int spaces = 74 - (int) strlen(header);
    // A negative width would not mean "no padding": printf takes it as left alignment with the
    // absolute value as width, so long headers are held at 0.
    if (spaces < 0) {
        spaces = 0;
    }
    php_info_printf("%*s%s%*s\n", spaces / 2, "", header, spaces / 2, "");
}

// Callers must pass exactly num_cols string pointers after the count, as va_arg has no means of
// checking. A null or empty one is allowed and shows as a blank.
PHPAPI void php_info_print_table_header(int num_cols, ...)
{
    va_list row_elements;

    va_start(row_elements, num_cols);
    if (!sapi_module.phpinfo_as_text) {
        php_info_print("<tr class=\"h\">");
    }
    for (int i = 0; i < num_cols; i++) {
        const char *element = va_arg(row_elements, const char *);
        if (!element || !*element) {
            element = " ";
        }
        if (!sapi_module.phpinfo_as_text) {
            php_info_print("<th>");
            php_info_print_html_esc(element);
            php_info_print("</th>");
        } else {
            php_info_print(element);
            // The arrow goes between columns only, so a header with one column is just its name on
            // a line.
            if (i < num_cols - 1) {
                php_info_print(" => ");
            }
        }
    }
    php_info_print(sapi_module.phpinfo_as_text ? "\n" : "</tr>\n");
    va_end(row_elements);
}

// Shared by both row functions. It uses up the caller's va_list, which the caller may then only
// pass to va_end. The first column gets the class "e" and the others value_class; text mode
// ignores the class.
static void php_info_print_table_row_internal(int num_cols, const char *value_class,
                                              va_list row_elements)
{
    if (!sapi_module.phpinfo_as_text) {
        php_info_print("<tr>");
    }
    for (int i = 0; i < num_cols; i++) {
        const char *element = va_arg(row_elements, const char *);
        bool empty = !element || !*element;

        if (sapi_module.phpinfo_as_text) {
            php_info_print(empty ? " " : element);
            if (i < num_cols - 1) {
                php_info_print(" => ");
            }
            continue;
        }
        php_info_printf("<td class=\"%s\">", i == 0 ? "e" : value_class);
        // The placeholder is markup of its own and must not go through the escaping that real
        // values get.
        if (empty) {
            php_info_print("<i>no value</i>");
        } else {
            php_info_print_html_esc(element);
        }
        php_info_print(" </td>");
    }
    php_info_print(sapi_module.phpinfo_as_text ? "\n" : "</tr>\n");
}

PHPAPI void php_info_print_table_row(int num_cols, ...)
{
    va_list row_elements;

    va_start(row_elements, num_cols);
    php_info_print_table_row_internal(num_cols, "v", row_elements);
    va_end(row_elements);
}

PHPAPI void php_info_print_table_row_ex(int num_cols, const char *value_class, ...)
{
    va_list row_elements;

    // va_start has to name the last fixed parameter, here value_class, or the first column would
    // be read from the wrong place.
    va_start(row_elements, value_class);
    php_info_print_table_row_internal(num_cols, value_class, row_elements);
    va_end(row_elements);
}

// Writes one module in one of two shapes. With neither info_func nor version it is a bare table
// row, so the caller must have a table open, as php_info_print_modules does for its closing list.
// Otherwise it is a section with its own heading, and no table should be open.
PHPAPI void php_info_print_module(zend_module_entry *zend_module, void ***tsrm_ls)
{
    if (!zend_module->info_func && !zend_module->version) {
        if (!sapi_module.phpinfo_as_text) {
            php_info_print("<tr><td>");
            php_info_print_html_esc(zend_module->name);
            php_info_print("</td></tr>\n");
        } else {
            php_info_printf("%s\n", zend_module->name);
        }
        return;
    }
    if (!sapi_module.phpinfo_as_text) {
        php_info_printf("<h2><a name=\"module_%s\">%s</a></h2>\n", zend_module->name,
                        zend_module->name);
    } else {
        php_info_print_table_start();
        php_info_print_table_header(1, zend_module->name);
        php_info_print_table_end();
    }
    // A module with an info_func has full charge of its section: the version row and the INI
    // entries below are written only for modules without one.
    if (zend_module->info_func) {
        zend_module->info_func(zend_module, tsrm_ls);
    } else {
        php_info_print_table_start();
        php_info_print_table_row(2, "Version", zend_module->version);
        php_info_print_table_end();
        DISPLAY_INI_ENTRIES();
    }
}

// qsort hands over the addresses of array elements, which are pointers themselves, hence the
// double indirection. Case is ignored, so "Core" comes before "ctype" and not before all
// lower-case names.
static int module_name_cmp(const void *a, const void *b)
{
    const zend_module_entry *ma = *(const zend_module_entry *const *) a;
    const zend_module_entry *mb = *(const zend_module_entry *const *) b;
    return strcasecmp(ma->name, mb->name);
}

// Gives the caller an array to release with free(), not efree(), since it does not come from the
// request's memory. Only the array is the caller's: the entries still belong to module_registry.
PHPAPI zend_module_entry **php_info_sorted_modules(int *count)
{
    HashPosition pos;
    zend_module_entry *module;
    // The extra element keeps the size above zero even with an empty registry.
    zend_module_entry **modules = (zend_module_entry **) __zend_malloc(
        (zend_hash_num_elements(&module_registry) + 1) * sizeof(zend_module_entry *));
    int n = 0;

    for (zend_hash_internal_pointer_reset_ex(&module_registry, &pos);
         zend_hash_get_current_data_ex(&module_registry, (void **) &module, &pos) == SUCCESS;
         zend_hash_move_forward_ex(&module_registry, &pos)) {
        modules[n++] = module;
    }
    // The registry is walked in its own order, so the sorting happens here, on the pointers; the
    // registry stays as it was.
    qsort(modules, n, sizeof(zend_module_entry *), module_name_cmp);
    *count = n;
    return modules;
}

static void php_info_print_general(void ***tsrm_ls)
{
    struct utsname name;
    // A decimal int takes at most 11 characters and the NUL, so 16 bytes hold any of the three
    // numbers.
    char *system, api[16], ext_api[16], zend_api[16];

    if (uname(&name) == 0) {
        zend_spprintf(&system, 0, "%s %s %s %s %s", name.sysname, name.nodename, name.release,
                      name.version, name.machine);
    } else {
        // Duplicated although it is a constant, so that system can be released with efree()
        // whichever branch was taken.
        system = estrdup(PHP_OS);
    }
    snprintf(api, sizeof(api), "%d", PHP_API_VERSION);
    snprintf(ext_api, sizeof(ext_api), "%d", ZEND_MODULE_API_NO);
    snprintf(zend_api, sizeof(zend_api), "%d", ZEND_EXTENSION_API_NO);

    if (!sapi_module.phpinfo_as_text) {
        php_info_print_box_start(1);
        php_info_print("<h1 class=\"p\">PHP Version " PHP_VERSION "</h1>\n");
    } else {
        php_info_print_table_row(2, "PHP Version", PHP_VERSION);
    }
    // Can stand outside the condition although only HTML opened a box, because it writes nothing
    // in text mode.
    php_info_print_box_end();

    php_info_print_table_start();
    php_info_print_table_row(2, "System", system);
    php_info_print_table_row(2, "Build Date", __DATE__ " " __TIME__);
    php_info_print_table_row(2, "Server API", sapi_module.pretty_name);
    // These paths may be null when no php.ini was searched for or opened; the fallback shows
    // "(none)" instead of the table's own mark for an empty value.
    php_info_print_table_row(2, "Configuration File (php.ini) Path",
                             php_ini_search_path ? php_ini_search_path : "(none)");
    php_info_print_table_row(2, "Loaded Configuration File",
                             php_ini_opened_path ? php_ini_opened_path : "(none)");
    php_info_print_table_row(2, "PHP API", api);
    php_info_print_table_row(2, "PHP Extension", ext_api);
    php_info_print_table_row(2, "Zend Extension", zend_api);
    php_info_print_table_row(2, "Zend Extension Build", ZEND_EXTENSION_BUILD_ID);
    php_info_print_table_row(2, "PHP Extension Build", ZEND_MODULE_BUILD_ID);
    php_info_print_table_row(2, "Debug Build", PHP_DEBUG ? "yes" : "no");
    php_info_print_table_row(2, "Thread Safety", "enabled");
    php_info_print_table_end();
    efree(system);

    php_info_print_box_start(0);
    const char *zend_version = get_zend_version();
    if (sapi_module.phpinfo_as_text) {
        php_info_print(zend_version);
    } else {
        php_info_print_html_esc(zend_version);
    }
    php_info_print_box_end();
}

// Goes through the sorted array twice with opposite conditions, so each module appears exactly
// once: first those with something to tell, as sections, then the rest as rows of one table.
static void php_info_print_modules(void ***tsrm_ls)
{
    int count;
    zend_module_entry **modules = php_info_sorted_modules(&count);

    for (int i = 0; i < count; i++) {
        if (modules[i]->info_func || modules[i]->version) {
            php_info_print_module(modules[i], tsrm_ls);
        }
    }
    SECTION("Additional Modules");
    // This table must stay open around the loop, since php_info_print_module writes only a row for
    // these modules.
    php_info_print_table_start();
    php_info_print_table_header(1, "Module Name");
    for (int i = 0; i < count; i++) {
        if (!modules[i]->info_func && !modules[i]->version) {
            php_info_print_module(modules[i], tsrm_ls);
        }
    }
    php_info_print_table_end();
    free(modules);
}

// Tests each flag bit on its own, so parts can be combined freely and come out in a fixed order.
// The opening and closing lines are written whatever the flags say.
PHPAPI void php_print_info(int flag, void ***tsrm_ls)
{
    if (!sapi_module.phpinfo_as_text) {
        php_info_print("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\" />"
                       "<title>phpinfo()</title></head>\n<body>\n");
    } else {
        php_info_print("phpinfo()\n");
    }
    if (flag & PHP_INFO_GENERAL) {
        php_info_print_general(tsrm_ls);
    }
    if (flag & PHP_INFO_CONFIGURATION) {
        php_info_print_hr();
        if (!sapi_module.phpinfo_as_text) {
            php_info_print("<h1>Configuration</h1>\n");
        } else {
            SECTION("Configuration");
        }
        // Asked for together with the modules, the configuration part is only a heading, and the
        // entries are left to the module sections. Alone, it lists those that display_ini_entries
        // gives for no module.
        if (!(flag & PHP_INFO_MODULES)) {
            SECTION("PHP Core");
            display_ini_entries(NULL);
        }
    }
    if (flag & PHP_INFO_MODULES) {
        php_info_print_modules(tsrm_ls);
    }
    if (!sapi_module.phpinfo_as_text) {
        php_info_print("</body></html>\n");
    }
}

// Persistent constants outlive the request, so this belongs in module startup, which also supplies
// the module number the macros take from INIT_FUNC_ARGS. CONST_CS makes the names case-sensitive.
void php_register_info_constants(INIT_FUNC_ARGS)
{
    REGISTER_LONG_CONSTANT("INFO_GENERAL", PHP_INFO_GENERAL, CONST_PERSISTENT | CONST_CS);
    REGISTER_LONG_CONSTANT("INFO_CREDITS", PHP_INFO_CREDITS, CONST_PERSISTENT | CONST_CS);
    REGISTER_LONG_CONSTANT("INFO_CONFIGURATION", PHP_INFO_CONFIGURATION,
                           CONST_PERSISTENT | CONST_CS);
    REGISTER_LONG_CONSTANT("INFO_MODULES", PHP_INFO_MODULES, CONST_PERSISTENT | CONST_CS);
    REGISTER_LONG_CONSTANT("INFO_ENVIRONMENT", PHP_INFO_ENVIRONMENT, CONST_PERSISTENT | CONST_CS);
    REGISTER_LONG_CONSTANT("INFO_VARIABLES", PHP_INFO_VARIABLES, CONST_PERSISTENT | CONST_CS);
    REGISTER_LONG_CONSTANT("INFO_LICENSE", PHP_INFO_LICENSE, CONST_PERSISTENT | CONST_CS);
    REGISTER_LONG_CONSTANT("INFO_ALL", (long) PHP_INFO_ALL, CONST_PERSISTENT | CONST_CS);
}

/* phpinfo([int $what = INFO_ALL]) */
PHP_FUNCTION(phpinfo)
{
    long flag = PHP_INFO_ALL;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|l", &flag) == FAILURE) {
        return;
    }
    /* the page is written whole, after everything it asks its modules for */
    php_output_start_default(tsrm_ls);
    php_print_info((int) flag, tsrm_ls);
    // Closes the buffer opened above. php_print_info has no early return, so the two calls stay
    // paired.
    php_output_end(tsrm_ls);
    RETURN_TRUE;
}

/* phpversion([string $extension]): PHP's version, or a module's */
PHP_FUNCTION(phpversion)
{
    char *ext_name = NULL;
    int ext_name_len = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "|s", &ext_name, &ext_name_len) ==
        FAILURE) {
        return;
    }
    if (!ext_name) {
        // sizeof counts the closing NUL, which is not part of the PHP string, hence the - 1.
        RETURN_STRINGL(PHP_VERSION, sizeof(PHP_VERSION) - 1, 1);
    }
    // The registry is keyed by lower-case names, so "Standard" must become "standard" before the
    // lookup. The key length includes the NUL, hence the + 1 below.
    char *lcname = zend_str_tolower_dup(ext_name, ext_name_len);
    zend_module_entry *module;
    int found = zend_hash_find(&module_registry, lcname, ext_name_len + 1, (void **) &module);
    efree(lcname);
    // The order of the tests matters: module is set only if the lookup succeeded. A module without
    // a version gives false, just like an unknown one.
    if (found == FAILURE || !module->version) {
        RETURN_FALSE;
    }
    RETURN_STRING(module->version, 1);
}

/* php_sapi_name(): the server interface's name */
PHP_FUNCTION(php_sapi_name)
{
    if (zend_parse_parameters_none() == FAILURE) {
        return;
    }
    if (!sapi_module.name) {
        RETURN_FALSE;
    }
    // The name belongs to the SAPI, so the script receives a duplicate.
    RETURN_STRING(sapi_module.name, 1);
}
