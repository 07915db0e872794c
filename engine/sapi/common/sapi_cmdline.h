/*
** sapi_cmdline.h: what the command-line servers (php, php-embed) share:
** the configuration options -n, -c and -d, the settings every
** command-line server fixes, the script's file handle, and how output and
** log lines reach the terminal.
*/
#ifndef SAPI_CMDLINE_H
#define SAPI_CMDLINE_H

#include "php_main.h"

/* A growable string of the process heap, always NUL-terminated once
** anything was appended. */
typedef struct _sapi_cmdline_buffer {
    char *data;
    size_t len;
    size_t size;
} sapi_cmdline_buffer;

void sapi_cmdline_buffer_append(sapi_cmdline_buffer *buf, const char *str, size_t len);
void sapi_cmdline_buffer_free(sapi_cmdline_buffer *buf);

typedef struct _sapi_cmdline_ini {
    sapi_cmdline_buffer ini_entries; /* "name=value\n" lines */
    char *ini_path_override;
    int ini_ignore;
} sapi_cmdline_ini;

/* Starts the list with the settings a command-line server fixes. */
void sapi_cmdline_ini_init(sapi_cmdline_ini *ini);
void sapi_cmdline_ini_free(sapi_cmdline_ini *ini);

/* Takes -n, -c path and -d name[=value] (also written -cpath, -dname=v)
** at argv[*i], advancing *i past an option's argument. Returns 1 when it
** took the option, 0 when argv[*i] is another one, -1 when the option's
** argument is missing. */
int sapi_cmdline_ini_option(int argc, char **argv, int *i, sapi_cmdline_ini *ini);

/* Hands the options to the server's record before its start-up. */
void sapi_cmdline_ini_apply(const sapi_cmdline_ini *ini, sapi_module_struct *module);

/* A handle naming the script by its full path (malloc'ed into
** *full_path); FAILURE, after "Could not open input file: <path>", when it
** cannot be read. */
int sapi_cmdline_script_handle(const char *path, zend_file_handle *handle, char **full_path);

/* Writes all of str to a descriptor; false when it cannot. */
bool sapi_cmdline_write_all(int fd, const char *str, size_t len);

/* The log of a command-line server: standard error, a line each. */
void sapi_cmdline_log_message(char *message, void ***tsrm_ls);

#endif
