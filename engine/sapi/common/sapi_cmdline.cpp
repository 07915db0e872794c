/*
** sapi_cmdline.cpp: the configuration options of the command-line
** servers and the pieces of their server records they have in common.
**
** -d name=value becomes the line "name=value" of the server's
** ini_entries, read after php.ini and so stronger than it; a value that
** does not start with a letter, digit or quote is quoted, so that paths
** and the like stand as written. -d name alone means name=1.
*/
#include <ctype.h>
#include <errno.h>
#include <unistd.h>
#include "sapi/common/sapi_cmdline.h"

/* What every command-line server fixes, over php.ini. */
static const char sapi_cmdline_fixed_ini[] =
    "html_errors=0\n"
    "implicit_flush=1\n"
    "output_buffering=0\n"
    "max_execution_time=0\n";

// The bytes at str must not lie in buf itself, since growing may move the data. Appending zero
// bytes still allocates, so data becomes an empty string instead of NULL.
void sapi_cmdline_buffer_append(sapi_cmdline_buffer *buf, const char *str, size_t len)
{
    // The extra byte is for the terminator, which len does not count. With size 256 and len 200,
    // appending 100 bytes needs 301, so the size doubles to 512.
    if (buf->len + len + 1 > buf->size) {
        size_t size = buf->size ? buf->size : 256;
        while (size < buf->len + len + 1) {
            size *= 2;
        }
        buf->data = (char *) __zend_realloc(buf->data, size);
        buf->size = size;
    }
    memcpy(buf->data + buf->len, str, len);
    buf->len += len;
    buf->data[buf->len] = '\0';
}

void sapi_cmdline_buffer_free(sapi_cmdline_buffer *buf)
{
    free(buf->data);
    // Zeroing the record makes a second free harmless and lets the buffer be filled again.
    memset(buf, 0, sizeof(*buf));
}

static void sapi_cmdline_ini_append(sapi_cmdline_ini *ini, const char *text, size_t len)
{
    sapi_cmdline_buffer_append(&ini->ini_entries, text, len);
}

void sapi_cmdline_ini_init(sapi_cmdline_ini *ini)
{
    memset(ini, 0, sizeof(*ini));
    sapi_cmdline_ini_append(ini, sapi_cmdline_fixed_ini, sizeof(sapi_cmdline_fixed_ini) - 1);
}

void sapi_cmdline_ini_free(sapi_cmdline_ini *ini)
{
    sapi_cmdline_buffer_free(&ini->ini_entries);
}

static void sapi_cmdline_ini_define(sapi_cmdline_ini *ini, const char *arg)
{
    const char *equals = strchr(arg, '=');

    if (!equals) {
        sapi_cmdline_ini_append(ini, arg, strlen(arg));
        sapi_cmdline_ini_append(ini, "=1\n", 3);
        return;
    }
    const char *value = equals + 1;
    // The length takes in the '=' sign: error_log=/tmp/x is copied up to "error_log=", and the
    // value then follows as "/tmp/x" in quotes, while 64M would follow bare. An empty value leaves
    // "name=".
    sapi_cmdline_ini_append(ini, arg, value - arg);
    if (*value && !isalnum((unsigned char) *value) && *value != '"' && *value != '\'') {
        sapi_cmdline_ini_append(ini, "\"", 1);
        sapi_cmdline_ini_append(ini, value, strlen(value));
        sapi_cmdline_ini_append(ini, "\"", 1);
    } else {
        sapi_cmdline_ini_append(ini, value, strlen(value));
    }
    sapi_cmdline_ini_append(ini, "\n", 1);
}

int sapi_cmdline_ini_option(int argc, char **argv, int *i, sapi_cmdline_ini *ini)
{
    const char *arg = argv[*i];

    if (arg[0] != '-' || (arg[1] != 'n' && arg[1] != 'c' && arg[1] != 'd')) {
        return 0;
    }
    if (arg[1] == 'n') {
        // Only a bare -n counts; -c and -d take any further letters as their argument.
        if (arg[2]) {
            return 0;
        }
        ini->ini_ignore = 1;
        return 1;
    }
    const char *value = arg + 2;
    if (!*value) {
        if (*i + 1 >= argc) {
            return -1;
        }
        value = argv[++*i];
    }
    if (arg[1] == 'c') {
        // This points into argv, not to a copy, and a later -c replaces an earlier one.
        ini->ini_path_override = (char *) value;
    } else {
        sapi_cmdline_ini_define(ini, value);
    }
    return 1;
}

void sapi_cmdline_ini_apply(const sapi_cmdline_ini *ini, sapi_module_struct *module)
{
    // The record borrows this pointer, so apply comes after the last append, which could move the
    // text, and the list must outlive the record's use of it.
    module->ini_entries = ini->ini_entries.data;
    module->php_ini_ignore = ini->ini_ignore;
    module->php_ini_path_override = ini->ini_path_override;
}

int sapi_cmdline_script_handle(const char *path, zend_file_handle *handle, char **full_path)
{
    char resolved[MAXPATHLEN];
    FILE *fp = fopen(path, "rb");

    // Opening proves the file readable, and realpath supplies the full name. On failure neither
    // *handle nor *full_path is touched, so a caller that set the path to NULL can still free it.
    if (!fp || !realpath(path, resolved)) {
        if (fp) {
            fclose(fp);
        }
        php_printf("Could not open input file: %s\n", path);
        return FAILURE;
    }
    fclose(fp);
    *full_path = strdup(resolved);
    memset(handle, 0, sizeof(*handle));
    handle->type = ZEND_HANDLE_FILENAME;
    // The handle shares the caller's string, which must be freed only after the script has run.
    handle->filename = *full_path;
    return SUCCESS;
}

bool sapi_cmdline_write_all(int fd, const char *str, size_t len)
{
    while (len > 0) {
        // A write may take only part: if 4 of 10 bytes go out, the next round sends the remaining
        // 6. After a failure, earlier parts may already be written.
        ssize_t n = write(fd, str, len);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        str += n;
        len -= n;
    }
    return true;
}

void sapi_cmdline_log_message(char *message, void ***tsrm_ls)
{
    fprintf(stderr, "%s\n", message);
    fflush(stderr);
}
