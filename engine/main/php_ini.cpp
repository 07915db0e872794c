/*
** php_ini.cpp: the configuration of the process. It is read once, at
** module start-up, into a table of name => persistent string: first
** php.ini, then the SAPI's ini_entries (its fixed settings and the -d
** options). Settings registered afterwards take their
** start values from it. extension= and zend_extension= lines are not
** settings: they are collected, in order, into two lists of libraries to
** load.
*/
#include <sys/stat.h>
#include <unistd.h>
#include "php.h"
#include "php_main.h"
#include "zend_extensions.h"
#include "main/fopen_wrappers.h"

// Builds a name-to-string table that the rest of the process reads for its settings.
// php_init_config works out the search path, reads the ini file and hands its text to the parser,
// which calls php_ini_parser_cb for each pair; the SAPI's entries then take the same path. Lookups
// go through cfg_get_entry, directly or by way of the engine's hook, and
// php_ini_register_extensions later walks the two library lists. The table and lists are
// process-wide and unlocked, so php_init_config must run before the other calls and
// php_shutdown_config after them.
static HashTable configuration_hash;
static zend_llist extension_lists_functions; /* extension= */
static zend_llist extension_lists_engine;    /* zend_extension= */

// The realpath of the ini file that was read; NULL when none was found or the path could not be
// resolved.
PHPAPI char *php_ini_opened_path;
PHPAPI char *php_ini_search_path;

// The strings come from zend_strndup with malloc memory, so they are released with free, not
// efree.
static void config_zval_dtor(void *data)
{
    free(Z_STRVAL_P((zval *) data));
}

static void free_config_string(void *data)
{
    free(*(char **) data);
}

// Runs once per parsed pair. The parser frees value after the call and name is not terminated, so
// both are copied here; the value's copy then belongs to a list or to the table.
static void php_ini_parser_cb(const char *name, uint name_len, const char *value,
                              uint value_len, void *arg)
{
    char *copy = zend_strndup(value, value_len);

    // Length and bytes must both match, case included: "extension_dir" has 13 characters, not 9,
    // and so is stored as a setting.
    if (name_len == sizeof("extension") - 1 && !memcmp(name, "extension", name_len)) {
        zend_llist_add_element(&extension_lists_functions, &copy);
    } else if (name_len == sizeof("zend_extension") - 1 && !memcmp(name, "zend_extension", name_len)) {
        zend_llist_add_element(&extension_lists_engine, &copy);
    } else {
        zval entry;
        Z_TYPE(entry) = IS_STRING;
        Z_STRVAL(entry) = copy;
        Z_STRLEN(entry) = value_len;
        INIT_PZVAL(&entry);
        char *key = zend_strndup(name, name_len);
        // The key counts its terminating zero, so lookups must pass strlen + 1. An update replaces
        // an earlier entry and frees its string: the last of two equal names wins.
        zend_hash_update(&configuration_hash, key, name_len + 1, &entry, sizeof(zval), NULL);
        free(key);
    }
}

static void php_ini_warning_cb(int lineno, const char *message, void *arg)
{
    zend_error(E_WARNING, "%s in %s on line %d", message, (const char *) arg, lineno);
}

/* The content of a regular file (malloc'ed), or NULL. */
static char *php_ini_read_file(const char *path, size_t *len)
{
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
        return NULL;
    }
    FILE *fp = fopen(path, "rb");
    if (!fp) {
        return NULL;
    }
    // The extra byte holds the terminator, which is placed after the bytes really read. An empty
    // file yields "", not NULL, and so counts as found.
    char *text = (char *) __zend_malloc(st.st_size + 1);
    *len = fread(text, 1, st.st_size, fp);
    text[*len] = '\0';
    fclose(fp);
    return text;
}

static bool php_ini_is_dir(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

/* Appends a directory to the search path. */
static void php_ini_search_add(char **search, const char *dir)
{
    // The 2 extra bytes are for the separator and the terminator: adding "/etc" to "/a" takes 2 +
    // 4 + 2 = 8 bytes for "/a:/etc". A NULL path is a valid start, and its first directory gets no
    // separator.
    size_t old_len = *search ? strlen(*search) : 0, len = strlen(dir);
    *search = (char *) __zend_realloc(*search, old_len + len + 2);
    if (old_len) {
        (*search)[old_len++] = DEFAULT_DIR_SEPARATOR;
    }
    memcpy(*search + old_len, dir, len + 1);
}

// An override is the whole path; otherwise it is the current directory, unless the SAPI ignores
// it, followed by the directory of the binary. The result is malloc'ed, even when empty, because
// php_shutdown_config frees it.
static char *php_ini_search_path_for(const char *binary_location)
{
    char *search = NULL;

    if (sapi_module.php_ini_path_override && sapi_module.php_ini_path_override[0]) {
        php_ini_search_add(&search, sapi_module.php_ini_path_override);
        return search;
    }
    char cwd[MAXPATHLEN];
    if (!sapi_module.php_ini_ignore_cwd && getcwd(cwd, sizeof(cwd))) {
        php_ini_search_add(&search, cwd);
    }
    if (binary_location && *binary_location) {
        char *dir = strdup(binary_location);
        // Cuts the file name off: "/usr/bin/php" becomes "/usr/bin", while "/php" keeps its slash
        // and becomes "/". A location without a slash adds nothing.
        char *slash = strrchr(dir, '/');
        if (slash) {
            *(slash == dir ? slash + 1 : slash) = '\0';
            php_ini_search_add(&search, dir);
        }
        free(dir);
    }
    return search ? search : strdup("");
}

typedef struct _php_ini_file {
    char *text;
    size_t len;
    char *opened_path;
} php_ini_file;

// Accepts a path only if it could be read as a regular file, and then leaves text and opened_path
// for the caller to free.
static bool php_ini_accept_file(const char *path, void *arg)
{
    php_ini_file *file = (php_ini_file *) arg;

    file->text = php_ini_read_file(path, &file->len);
    if (file->text) {
        file->opened_path = realpath(path, NULL);
    }
    return file->text != NULL;
}

/* Reads the first php.ini found: the override itself when it is a file,
** else php.ini in each directory of the search path. */
static bool php_ini_find(const char *search, php_ini_file *file)
{
    const char *override = sapi_module.php_ini_path_override;

    // An override that is not a directory is the only candidate: if it cannot be read, no other
    // place is tried. A directory falls through, as it is then the search path itself.
    if (override && override[0] && !php_ini_is_dir(override)) {
        return php_ini_accept_file(override, file);
    }
    return php_path_list_find(search, "php.ini", php_ini_accept_file, file);
}

// Copies the zval but not its string, which still belongs to the table. name_length includes the
// terminating zero, as in cfg_get_entry.
static int php_get_configuration_directive_for_zend(const char *name, uint name_length,
                                                    zval *contents)
{
    zval *entry = cfg_get_entry(name, name_length);
    if (!entry) {
        return FAILURE;
    }
    *contents = *entry;
    return SUCCESS;
}

int php_init_config(const char *binary_location, void ***tsrm_ls)
{
    // The table and lists must exist before the parser runs, since its callback fills them.
    zend_hash_init(&configuration_hash, 8, NULL, config_zval_dtor, 1);
    zend_llist_init(&extension_lists_functions, sizeof(char *), free_config_string, 1);
    zend_llist_init(&extension_lists_engine, sizeof(char *), free_config_string, 1);
    zend_get_configuration_directive_p = php_get_configuration_directive_for_zend;

    // Ignoring php.ini skips only the file; the SAPI's entries below are still read.
    if (!sapi_module.php_ini_ignore) {
        php_ini_search_path = php_ini_search_path_for(binary_location);
        php_ini_file file = {NULL, 0, NULL};
        if (php_ini_find(php_ini_search_path, &file)) {
            php_ini_opened_path = file.opened_path;
            const char *name = php_ini_opened_path ? php_ini_opened_path : "php.ini";
            // The file name travels as the callback argument to end up in warnings. The parser
            // stops at the first bad line, but the pairs before it stay and start-up goes on.
            php_ini_parse_string(file.text, file.len, php_ini_parser_cb, php_ini_warning_cb,
                                 (void *) name, tsrm_ls);
            free(file.text);
        }
    }

    // Parsed second, so that these entries replace those of the same name from php.ini.
    if (sapi_module.ini_entries) {
        php_ini_parse_string(sapi_module.ini_entries, strlen(sapi_module.ini_entries),
                             php_ini_parser_cb, php_ini_warning_cb, (void *) "Unknown", tsrm_ls);
    }
    return SUCCESS;
}

int php_shutdown_config(void)
{
    // Unhooks the engine before the table it would search is destroyed. Strings handed out by
    // cfg_get_string end here too.
    zend_get_configuration_directive_p = NULL;
    zend_hash_destroy(&configuration_hash);
    zend_llist_destroy(&extension_lists_functions);
    zend_llist_destroy(&extension_lists_engine);
    free(php_ini_opened_path);
    php_ini_opened_path = NULL;
    free(php_ini_search_path);
    php_ini_search_path = NULL;
    return SUCCESS;
}

static void php_load_zend_extension_cb(void *arg, void ***tsrm_ls)
{
    char *filename = *(char **) arg;
    int length = strlen(filename);

    // An absolute path is loaded as written; other names are looked up below extension_dir.
    if (IS_ABSOLUTE_PATH(filename, length)) {
        zend_load_extension(filename);
        return;
    }
    const char *extension_dir = PG(extension_dir) ? PG(extension_dir) : "";
    int dir_len = strlen(extension_dir);
    char *libpath;
    // Adds a slash only if the directory lacks one: "/lib/php" and "/lib/php/" both give
    // "/lib/php/x.so". Testing dir_len first keeps an empty directory from being indexed at -1.
    zend_spprintf(&libpath, 0, dir_len && IS_SLASH(extension_dir[dir_len - 1]) ? "%s%s" : "%s/%s",
                  extension_dir, filename);
    zend_load_extension(libpath);
    efree(libpath);
}

static void php_load_php_extension_cb(void *arg, void ***tsrm_ls)
{
    php_load_extension(*(char **) arg, MODULE_PERSISTENT, 0, tsrm_ls);
}

void php_ini_register_extensions(void ***tsrm_ls)
{
    zend_llist_apply(&extension_lists_engine, php_load_zend_extension_cb, tsrm_ls);
    zend_llist_apply(&extension_lists_functions, php_load_php_extension_cb, tsrm_ls);
}

PHPAPI zval *cfg_get_entry(const char *name, uint name_length)
{
    zval *entry;
    if (zend_hash_find(&configuration_hash, name, name_length, (void **) &entry) == SUCCESS) {
        return entry;
    }
    return NULL;
}

// Reads leading decimal digits only, so "128M" gives 128 and an empty value 0. The return value
// tells a missing entry from a stored 0.
PHPAPI int cfg_get_long(const char *varname, long *result)
{
    zval *entry = cfg_get_entry(varname, strlen(varname) + 1);
    if (!entry) {
        *result = 0;
        return FAILURE;
    }
    *result = strtol(Z_STRVAL_P(entry), NULL, 10);
    return SUCCESS;
}

// The string stays the table's: callers must not free it.
PHPAPI int cfg_get_string(const char *varname, char **result)
{
    zval *entry = cfg_get_entry(varname, strlen(varname) + 1);
    if (!entry) {
        *result = NULL;
        return FAILURE;
    }
    *result = Z_STRVAL_P(entry);
    return SUCCESS;
}
