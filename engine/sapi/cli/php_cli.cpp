/*
** php_cli.cpp: the command-line server, SAPI "cli".
**
**   php [-n] [-c path] [-d name[=value]]... [-m | -i | -v | [-f] file [args...]]
**
** A script runs as one request, and the program exits with the script's
** exit status. -m, -i and -v each print their listing inside a request, so
** that modules see a request around it as they would around a script.
*/
#include <unistd.h>
#include "php_main.h"
#include "zend_extensions.h"
#include "ext/standard/info.h"
#include "sapi/common/sapi_cmdline.h"

typedef enum { CLI_RUN_SCRIPT, CLI_MODULES, CLI_INFO, CLI_VERSION } cli_behavior;

typedef struct _cli_options {
    sapi_cmdline_ini ini;
    cli_behavior behavior;
    const char *script;
    int script_argc; /* the script and its arguments, as $argv sees them */
    char **script_argv;
} cli_options;

static int sapi_cli_ub_write(const char *str, unsigned int str_length, void ***tsrm_ls)
{
    return sapi_cmdline_write_all(STDOUT_FILENO, str, str_length) ? (int) str_length : 0;
}

static int php_cli_startup(sapi_module_struct *sapi_module)
{
    return php_module_startup(sapi_module, NULL, 0);
}

static sapi_module_struct cli_sapi_module = {
    "cli",                    /* name */
    "Command Line Interface", /* pretty name */
    php_cli_startup,          /* startup */
    NULL,                     /* shutdown */
    NULL,                     /* activate */
    NULL,                     /* deactivate */
    sapi_cli_ub_write,        /* unbuffered write */
    NULL,                     /* flush */
    NULL,                     /* getenv */
    zend_error,               /* error handler */
    sapi_cmdline_log_message, /* log message */
    NULL,                     /* request time */
    NULL,                     /* php.ini path override */
    NULL,                     /* executable location */
    0,                        /* ignore php.ini */
    0,                        /* ignore php.ini in the working directory */
    1,                        /* phpinfo as text */
    NULL,                     /* ini entries */
    NULL,                     /* additional functions */
};

static void php_cli_usage(FILE *out, const char *prog)
{
    fprintf(out,
            "Usage: %s [options] [-f] <file> [--] [args...]\n"
            "       %s [options] -m | -i | -v\n"
            "\n"
            "  -c <path>|<file> Look for php.ini file in this directory, or read this file\n"
            "  -n               No configuration (ini) files will be used\n"
            "  -d foo[=bar]     Define INI entry foo with value 'bar' (foo alone: foo=1)\n"
            "  -f <file>        Parse and execute <file>.\n"
            "  -h               This help\n"
            "  -i               PHP information\n"
            "  -m               Show compiled in modules\n"
            "  -v               Version number\n"
            "\n"
            "  args...          Arguments passed to script. Use -- args when first argument\n"
            "                   starts with - or script is read from stdin\n",
            prog, prog);
}

/* Fills *opts from the command line; returns -1 to go on, else the exit
** status (0 after -h, 1 after a usage error). */
static int php_cli_parse_options(int argc, char **argv, cli_options *opts)
{
    int i;

    for (i = 1; i < argc; i++) {
        const char *arg = argv[i];
        int taken = sapi_cmdline_ini_option(argc, argv, &i, &opts->ini);

        if (taken == 1) {
            continue;
        }
        if (taken < 0) {
            fprintf(stderr, "%s: option %s needs an argument\n", argv[0], arg);
            php_cli_usage(stderr, argv[0]);
            return 1;
        }
        if (!strcmp(arg, "--")) {
            i++;
            break;
        }
        if (arg[0] != '-' || !arg[1]) {
            break;
        }
        if (!strcmp(arg, "-m")) {
            opts->behavior = CLI_MODULES;
        } else if (!strcmp(arg, "-i")) {
            opts->behavior = CLI_INFO;
        } else if (!strcmp(arg, "-v")) {
            opts->behavior = CLI_VERSION;
        } else if (!strcmp(arg, "-h") || !strcmp(arg, "--help")) {
            php_cli_usage(stdout, argv[0]);
            return 0;
        } else if (!strcmp(arg, "-f") && i + 1 < argc) {
            opts->script = argv[++i];
            opts->script_argc = argc - i;
            opts->script_argv = argv + i;
            return -1;
        } else {
            fprintf(stderr, "%s: unknown option %s\n", argv[0], arg);
            php_cli_usage(stderr, argv[0]);
            return 1;
        }
    }
    if (opts->behavior != CLI_RUN_SCRIPT) {
        return -1;
    }
    if (i >= argc) {
        php_cli_usage(stderr, argv[0]);
        return 1;
    }
    opts->script = argv[i];
    opts->script_argc = argc - i;
    opts->script_argv = argv + i;
    return -1;
}

static void php_cli_print_modules(void ***tsrm_ls)
{
    int count;
    zend_module_entry **modules = php_info_sorted_modules(&count);
    zend_llist_position pos;

    php_printf("[PHP Modules]\n");
    for (int i = 0; i < count; i++) {
        php_printf("%s\n", modules[i]->name);
    }
    free(modules);

    php_printf("\n[Zend Modules]\n");
    for (zend_extension *ext = (zend_extension *) zend_llist_get_first_ex(&zend_extensions, &pos);
         ext; ext = (zend_extension *) zend_llist_get_next_ex(&zend_extensions, &pos)) {
        php_printf("%s\n", ext->name);
    }
    php_printf("\n");
}

/* Runs the chosen behavior as one request; returns the exit status. */
static int php_cli_request(const cli_options *opts, void ***tsrm_ls)
{
    zend_file_handle file_handle;
    char *script_path = NULL;
    int exit_status = 0;

    if (opts->behavior == CLI_RUN_SCRIPT &&
        sapi_cmdline_script_handle(opts->script, &file_handle, &script_path) == FAILURE) {
        return 1;
    }
    if (php_request_startup(tsrm_ls) == FAILURE) {
        php_request_shutdown(NULL);
        free(script_path);
        return 1;
    }
    switch (opts->behavior) {
        case CLI_MODULES:
            php_cli_print_modules(tsrm_ls);
            break;
        case CLI_INFO:
            php_print_info(PHP_INFO_ALL, tsrm_ls);
            break;
        case CLI_VERSION:
            php_printf("PHP %s (%s) (built: %s %s) \n%s", PHP_VERSION, sapi_module.name, __DATE__,
                       __TIME__, get_zend_version());
            break;
        case CLI_RUN_SCRIPT:
            SG(request_info).path_translated = script_path;
            SG(request_info).argc = opts->script_argc;
            SG(request_info).argv = opts->script_argv;
            php_execute_script(&file_handle, tsrm_ls);
            exit_status = EG(exit_status);
            break;
    }
    php_request_shutdown(NULL);
    free(script_path);
    return exit_status;
}

int main(int argc, char **argv)
{
    cli_options opts;

    memset(&opts, 0, sizeof(opts));
    sapi_cmdline_ini_init(&opts.ini);
    int exit_status = php_cli_parse_options(argc, argv, &opts);
    if (exit_status >= 0) {
        sapi_cmdline_ini_free(&opts.ini);
        return exit_status;
    }

    tsrm_startup(1, 1, 0, NULL);
    sapi_startup(&cli_sapi_module);
    cli_sapi_module.executable_location = argv[0];
    sapi_cmdline_ini_apply(&opts.ini, &cli_sapi_module);

    if (cli_sapi_module.startup(&cli_sapi_module) == FAILURE) {
        exit_status = 1;
    } else {
        TSRMLS_FETCH();
        exit_status = php_cli_request(&opts, tsrm_ls);
        php_module_shutdown(tsrm_ls);
    }
    sapi_shutdown();
    tsrm_shutdown();
    sapi_cmdline_ini_free(&opts.ini);
    return exit_status;
}
