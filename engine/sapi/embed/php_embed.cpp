/*
** php_embed.cpp: the embedding runner, SAPI "embed".
**
**   php-embed [-n] [-c path] [-d name=value]... [--requests N]
**             [--threads T] [--processes P] file.php [more.php ...]
**
** Every process runs its own module start-up and then each file N times,
** the requests shared out among T threads; each request has its own
** request start-up and shutdown on the thread that runs it. Further
** processes are started as fresh runs of this program (fork and exec, so
** that each one starts its modules itself), told to skip the spawning.
**
** A request's output is collected whole and written in one piece under a
** lock that all threads and processes of the run share (a mutex in the
** process, flock on a lock file across processes), so outputs of
** different requests never interleave; what modules write at start-up and
** shutdown is written whole in the same way after each. The exit status is non-zero when
** any request or process failed.
*/
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include "php_main.h"
#include "sapi/common/sapi_cmdline.h"

/* The first argument of a process that another one of the run started:
** the path of the run's lock file follows it. */
#define EMBED_CHILD_FLAG "--embed-child-lock"

typedef struct _embed_options {
    sapi_cmdline_ini ini;
    long requests;
    long threads;
    long processes;
    const char *lock_path; /* set in a process started by another */
    char **files;
    int file_count;
} embed_options;

typedef struct _embed_run {
    const embed_options *opts;
    pthread_mutex_t work_mutex;
    long next_request; /* the next of files x requests to run */
    bool failed;
} embed_run;

/* Where output goes: written under `mutex` and, when other processes run
** too, an exclusive flock of the run's lock file. What modules write
** outside of a request (at module start-up and shutdown) is collected in
** `outside` and written whole in the same way. */
static struct {
    pthread_mutex_t mutex;
    int lock_fd; /* -1 when this process is the only one */
    sapi_cmdline_buffer outside;
} embed_output = {PTHREAD_MUTEX_INITIALIZER, -1, {NULL, 0, 0}};

static int sapi_embed_ub_write(const char *str, unsigned int str_length, void ***tsrm_ls)
{
    /* the running request's output, collected until the request ends */
    sapi_cmdline_buffer *request_output = (sapi_cmdline_buffer *) SG(server_context);

    if (!request_output) {
        pthread_mutex_lock(&embed_output.mutex);
        sapi_cmdline_buffer_append(&embed_output.outside, str, str_length);
        pthread_mutex_unlock(&embed_output.mutex);
        return (int) str_length;
    }
    sapi_cmdline_buffer_append(request_output, str, str_length);
    return (int) str_length;
}

static int php_embed_startup(sapi_module_struct *sapi_module)
{
    return php_module_startup(sapi_module, NULL, 0);
}

static sapi_module_struct embed_sapi_module = {
    "embed",                  /* name */
    "PHP Embedded Library",   /* pretty name */
    php_embed_startup,        /* startup */
    NULL,                     /* shutdown */
    NULL,                     /* activate */
    NULL,                     /* deactivate */
    sapi_embed_ub_write,      /* unbuffered write */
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

static void php_embed_usage(FILE *out, const char *prog)
{
    fprintf(out,
            "Usage: %s [options] file.php [more.php ...]\n"
            "\n"
            "Runs each file as N requests, shared out among T threads, in each of P\n"
            "processes. Every process starts its modules itself; every request has its\n"
            "own request start-up and shutdown on the thread that runs it.\n"
            "\n"
            "  -c <path>|<file> Look for php.ini file in this directory, or read this file\n"
            "  -n               No configuration (ini) files will be used\n"
            "  -d foo[=bar]     Define INI entry foo with value 'bar' (foo alone: foo=1)\n"
            "  --requests N     Requests per file in each process (default 1)\n"
            "  --threads T      Threads per process (default 1)\n"
            "  --processes P    Processes (default 1)\n"
            "  -h, --help       This help\n"
            "\n"
            "Output: each request's output is written whole, in one piece, after the\n"
            "request has ended; outputs of different requests never interleave. With\n"
            "one thread in one process the requests appear in order (each file's N\n"
            "requests, file after file); otherwise the order among requests is not fixed.\n"
            "Errors that are logged go to standard error as they happen.\n"
            "\n"
            "The exit status is 0 when every request of every process ended with status 0.\n",
            prog);
}

/* A count option's value: a whole number of at least 1. */
static bool php_embed_count(const char *text, long *value)
{
    char *end;
    errno = 0;
    long v = strtol(text, &end, 10);
    if (errno || end == text || *end || v < 1) {
        return false;
    }
    *value = v;
    return true;
}

/* Fills *opts; returns -1 to go on, else the exit status. */
static int php_embed_parse_options(int argc, char **argv, embed_options *opts)
{
    int i = 1;

    if (argc > 2 && !strcmp(argv[1], EMBED_CHILD_FLAG)) {
        opts->lock_path = argv[2];
        i = 3;
    }
    for (; i < argc; i++) {
        const char *arg = argv[i];
        int taken = sapi_cmdline_ini_option(argc, argv, &i, &opts->ini);
        long *count = NULL;

        if (taken == 1) {
            continue;
        }
        if (taken == 0 && (!strcmp(arg, "-h") || !strcmp(arg, "--help"))) {
            php_embed_usage(stdout, argv[0]);
            return 0;
        }
        if (taken == 0 && arg[0] != '-') {
            break;
        }
        if (!strcmp(arg, "--requests")) {
            count = &opts->requests;
        } else if (!strcmp(arg, "--threads")) {
            count = &opts->threads;
        } else if (!strcmp(arg, "--processes")) {
            count = &opts->processes;
        }
        if (taken < 0 || (count && i + 1 >= argc)) {
            fprintf(stderr, "%s: option %s needs an argument\n", argv[0], arg);
        } else if (!count) {
            fprintf(stderr, "%s: unknown option %s\n", argv[0], arg);
        } else if (!php_embed_count(argv[++i], count)) {
            fprintf(stderr, "%s: %s needs a whole number of at least 1, not '%s'\n", argv[0],
                    arg, argv[i]);
        } else {
            continue;
        }
        php_embed_usage(stderr, argv[0]);
        return 1;
    }
    if (i >= argc) {
        php_embed_usage(stderr, argv[0]);
        return 1;
    }
    opts->files = argv + i;
    opts->file_count = argc - i;
    return -1;
}

/* Writes one piece of output whole, under the run's lock; the caller
** holds embed_output.mutex. */
static bool php_embed_emit_locked(const char *output, size_t len)
{
    if (!len) {
        return true;
    }
    if (embed_output.lock_fd >= 0) {
        while (flock(embed_output.lock_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    bool written = sapi_cmdline_write_all(STDOUT_FILENO, output, len);
    if (embed_output.lock_fd >= 0) {
        flock(embed_output.lock_fd, LOCK_UN);
    }
    return written;
}

static bool php_embed_emit(const char *output, size_t len)
{
    pthread_mutex_lock(&embed_output.mutex);
    bool written = php_embed_emit_locked(output, len);
    pthread_mutex_unlock(&embed_output.mutex);
    return written;
}

/* Writes what was written outside of requests so far. */
static void php_embed_emit_outside(void)
{
    pthread_mutex_lock(&embed_output.mutex);
    php_embed_emit_locked(embed_output.outside.data, embed_output.outside.len);
    embed_output.outside.len = 0;
    pthread_mutex_unlock(&embed_output.mutex);
}

/* Runs one request of a file on the calling thread; false when it failed. */
static bool php_embed_request(const char *file, void ***tsrm_ls)
{
    sapi_cmdline_buffer output;
    zend_file_handle file_handle;
    char *script_path = NULL;
    bool ok = false;

    memset(&output, 0, sizeof(output));
    SG(server_context) = &output;
    if (php_request_startup(tsrm_ls) == SUCCESS &&
        sapi_cmdline_script_handle(file, &file_handle, &script_path) == SUCCESS) {
        SG(request_info).path_translated = script_path;
        ok = php_execute_script(&file_handle, tsrm_ls) && EG(exit_status) == 0;
    }
    php_request_shutdown(NULL);
    SG(server_context) = NULL;
    SG(request_info).path_translated = NULL;
    free(script_path);

    if (!php_embed_emit(output.data, output.len)) {
        ok = false;
    }
    sapi_cmdline_buffer_free(&output);
    return ok;
}

/* Takes the next request of the run; false when all are taken. */
static bool php_embed_next(embed_run *run, long *index)
{
    long total = run->opts->requests * run->opts->file_count;

    pthread_mutex_lock(&run->work_mutex);
    *index = run->next_request < total ? run->next_request++ : -1;
    pthread_mutex_unlock(&run->work_mutex);
    return *index >= 0;
}

static void *php_embed_thread(void *arg)
{
    embed_run *run = (embed_run *) arg;
    TSRMLS_FETCH();
    long index;
    bool failed = false;

    while (php_embed_next(run, &index)) {
        if (!php_embed_request(run->opts->files[index / run->opts->requests], tsrm_ls)) {
            failed = true;
        }
    }
    if (failed) {
        pthread_mutex_lock(&run->work_mutex);
        run->failed = true;
        pthread_mutex_unlock(&run->work_mutex);
    }
    ts_free_thread();
    return NULL;
}

/* Runs this process's share: module start-up, every request, shutdown.
** Returns the process's exit status. */
static int php_embed_process(const embed_options *opts, const char *argv0, int lock_fd)
{
    embed_run run;

    memset(&run, 0, sizeof(run));
    run.opts = opts;
    pthread_mutex_init(&run.work_mutex, NULL);
    embed_output.lock_fd = lock_fd;

    tsrm_startup((int) opts->threads + 1, 1, 0, NULL);
    sapi_startup(&embed_sapi_module);
    embed_sapi_module.executable_location = (char *) argv0;
    sapi_cmdline_ini_apply(&opts->ini, &embed_sapi_module);

    int started_up = embed_sapi_module.startup(&embed_sapi_module);
    php_embed_emit_outside();
    if (started_up == FAILURE) {
        run.failed = true;
    } else {
        pthread_t *threads = (pthread_t *) __zend_calloc(opts->threads, sizeof(pthread_t));
        long started = 0;
        int error = 0;
        for (; started < opts->threads; started++) {
            if ((error = pthread_create(&threads[started], NULL, php_embed_thread, &run)) != 0) {
                fprintf(stderr, "php-embed: cannot start a thread: %s\n", strerror(error));
                break;
            }
        }
        for (long t = 0; t < started; t++) {
            pthread_join(threads[t], NULL);
        }
        free(threads);
        if (error) {
            run.failed = true;
        }
        TSRMLS_FETCH();
        php_module_shutdown(tsrm_ls);
        php_embed_emit_outside();
    }
    sapi_shutdown();
    tsrm_shutdown();
    sapi_cmdline_buffer_free(&embed_output.outside);
    pthread_mutex_destroy(&run.work_mutex);
    return run.failed ? 1 : 0;
}

/* Starts another process of the run: this program again, with the child
** flag and the lock file in front of the original arguments. */
static pid_t php_embed_spawn(int argc, char **argv, const char *lock_path)
{
    char **child_argv = (char **) __zend_calloc(argc + 3, sizeof(char *));
    child_argv[0] = argv[0];
    child_argv[1] = (char *) EMBED_CHILD_FLAG;
    child_argv[2] = (char *) lock_path;
    for (int i = 1; i < argc; i++) {
        child_argv[i + 2] = argv[i];
    }
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        execv("/proc/self/exe", child_argv);
        fprintf(stderr, "php-embed: cannot start a process: %s\n", strerror(errno));
        _exit(127);
    }
    free(child_argv);
    return pid;
}

/* The first process of a run: starts the others, runs its own share and
** waits for them. */
static int php_embed_parent(int argc, char **argv, const embed_options *opts)
{
    if (opts->processes == 1) {
        return php_embed_process(opts, argv[0], -1);
    }
    char lock_path[] = "/tmp/php-embed-lock.XXXXXX";
    int lock_fd = mkstemp(lock_path);
    if (lock_fd < 0) {
        fprintf(stderr, "php-embed: cannot create the output lock: %s\n", strerror(errno));
        return 1;
    }
    int exit_status = 0;
    pid_t *children = (pid_t *) __zend_calloc(opts->processes - 1, sizeof(pid_t));
    long spawned = 0;
    for (; spawned < opts->processes - 1; spawned++) {
        children[spawned] = php_embed_spawn(argc, argv, lock_path);
        if (children[spawned] < 0) {
            fprintf(stderr, "php-embed: cannot start a process: %s\n", strerror(errno));
            exit_status = 1;
            break;
        }
    }
    if (php_embed_process(opts, argv[0], lock_fd) != 0) {
        exit_status = 1;
    }
    for (long c = 0; c < spawned; c++) {
        int status = 0;
        pid_t waited;
        while ((waited = waitpid(children[c], &status, 0)) < 0 && errno == EINTR) {
        }
        if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            exit_status = 1;
        }
    }
    free(children);
    close(lock_fd);
    unlink(lock_path);
    return exit_status;
}

int main(int argc, char **argv)
{
    embed_options opts;

    memset(&opts, 0, sizeof(opts));
    opts.requests = opts.threads = opts.processes = 1;
    sapi_cmdline_ini_init(&opts.ini);

    int exit_status = php_embed_parse_options(argc, argv, &opts);
    if (exit_status < 0) {
        if (opts.lock_path) {
            int lock_fd = open(opts.lock_path, O_RDWR);
            if (lock_fd < 0) {
                fprintf(stderr, "php-embed: cannot open the output lock %s: %s\n", opts.lock_path,
                        strerror(errno));
                exit_status = 1;
            } else {
                exit_status = php_embed_process(&opts, argv[0], lock_fd);
                close(lock_fd);
            }
        } else {
            exit_status = php_embed_parent(argc, argv, &opts);
        }
    }
    sapi_cmdline_ini_free(&opts.ini);
    return exit_status;
}
