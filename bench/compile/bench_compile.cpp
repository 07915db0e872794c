/*
** bench_compile.cpp: how fast the engine compiles, in bytes of source per
** second, measured on a generated script of a few megabytes.
**
**   bench-compile [--size BYTES] [--reps N]
**
** Each repetition times the front end alone (reading the file, lexer and
** parser: parse_source) and then the full compile (compile_file: the
** same front end, code generation and pass_two) of the same file, one
** after the other, so that their ratio compares runs made side by side.
** Each full compile runs in a request of its own, whose shutdown drops
** the functions the compile declared; only the compile itself
** is timed. The figures are medians over the repetitions.
*/
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/parser.h"
#include "engine_host.h"
#include "generated_source.h"
#include "php_main.h"

struct compile_counts {
    zend_uint ops;       /* ops of the script's own op array */
    zend_uint functions; /* functions the compile declared */
};

static double seconds_now()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/* The file's bytes with a NUL after them, as the front end wants them. */
static bool read_source(const char *path, std::string *source)
{
    FILE *fp = fopen(path, "rb");
    if (!fp) {
        return false;
    }
    char chunk[65536];
    size_t n;
    source->clear();
    while ((n = fread(chunk, 1, sizeof(chunk), fp)) > 0) {
        source->append(chunk, n);
    }
    fclose(fp);
    return true;
}

/* Seconds the front end takes over the file; negative when it failed. */
static double time_front_end(const char *path, bool short_open_tag)
{
    std::string source;
    parse_options options = {};
    parse_result result;

    options.short_open_tag = short_open_tag;
    double start = seconds_now();
    if (!read_source(path, &source)) {
        return -1;
    }
    parse_source(source.c_str(), source.size(), &options, &result);
    double elapsed = seconds_now() - start;
    bool ok = result.status == PARSE_OK;
    if (!ok) {
        fprintf(stderr, "bench-compile: line %u: %s\n", result.error_line, result.message);
    }
    parse_result_free(&result);
    return ok ? elapsed : -1;
}

/* Seconds a full compile of the file takes, in a request of its own;
** negative when it failed. */
static double time_full_compile(const char *path, compile_counts *counts, void ***tsrm_ls)
{
    if (php_request_startup(tsrm_ls) == FAILURE) {
        php_request_shutdown(NULL);
        return -1;
    }
    zend_uint functions_before = zend_hash_num_elements(CG(function_table));
    zend_file_handle file_handle;
    memset(&file_handle, 0, sizeof(file_handle));
    file_handle.type = ZEND_HANDLE_FILENAME;
    file_handle.filename = path;

    volatile double elapsed = -1;
    zend_try {
        double start = seconds_now();
        zend_op_array *op_array = compile_file(&file_handle, ZEND_INCLUDE, tsrm_ls);
        double end = seconds_now();
        zend_destroy_file_handle(&file_handle, tsrm_ls);
        if (op_array) {
            elapsed = end - start;
            counts->ops = op_array->last;
            counts->functions = zend_hash_num_elements(CG(function_table)) - functions_before;
            destroy_op_array(op_array, tsrm_ls);
            efree(op_array);
        }
    } zend_end_try();
    php_request_shutdown(NULL);
    return elapsed;
}

static bool write_file(const char *path, const std::string &text)
{
    FILE *fp = fopen(path, "wb");
    if (!fp) {
        return false;
    }
    bool ok = fwrite(text.data(), 1, text.size(), fp) == text.size();
    return fclose(fp) == 0 && ok;
}

static void usage(const char *prog)
{
    fprintf(stderr, "usage: %s [--size BYTES] [--reps N]\n", prog);
    exit(2);
}

int main(int argc, char **argv)
{
    long size = 4 * 1024 * 1024;
    long reps = 5;
    for (int i = 1; i < argc; i++) {
        if (i + 1 < argc && !strcmp(argv[i], "--size")) {
            size = strtol(argv[++i], NULL, 10);
        } else if (i + 1 < argc && !strcmp(argv[i], "--reps")) {
            reps = strtol(argv[++i], NULL, 10);
        } else {
            usage(argv[0]);
        }
    }
    if (size < 1 || reps < 1) {
        usage(argv[0]);
    }

    char dir[] = "/tmp/bench-compile.XXXXXX";
    if (!mkdtemp(dir)) {
        fprintf(stderr, "bench-compile: cannot make a directory: %s\n", strerror(errno));
        return 1;
    }
    std::string path = std::string(dir) + "/generated.php";
    std::string source = generate_php_source((size_t) size);
    if (!write_file(path.c_str(), source)) {
        fprintf(stderr, "bench-compile: cannot write %s: %s\n", path.c_str(), strerror(errno));
        rmdir(dir);
        return 1;
    }

    int status = 1;
    if (engine_host_start(argv[0])) {
        void ***tsrm_ls = engine_host_tsrm();
        std::vector<double> front, full;
        compile_counts counts = {};
        bool ok = true;
        for (long r = 0; r < reps && ok; r++) {
            double f = time_front_end(path.c_str(), CG(short_tags));
            double c = time_full_compile(path.c_str(), &counts, tsrm_ls);
            ok = f >= 0 && c >= 0;
            front.push_back(f);
            full.push_back(c);
        }
        engine_host_stop();
        if (ok) {
            double bytes = (double) source.size();
            double f = median(front), c = median(full);
            printf("compile: %.0f bytes of generated PHP: %u functions, %u top-level ops; median of %ld\n",
                   bytes, counts.functions, counts.ops, reps);
            printf("%-44s %8.1f ms %8.1f MB/s\n", "front end (read, lexer, parser)", f * 1e3,
                   bytes / f / 1e6);
            printf("%-44s %8.1f ms %8.1f MB/s\n", "full compile (+ code generation, pass_two)",
                   c * 1e3, bytes / c / 1e6);
            printf("front end / full compile: %.2f of the time\n", f / c);
            status = 0;
        } else {
            fprintf(stderr, "bench-compile: the generated script did not compile\n");
        }
    }
    unlink(path.c_str());
    rmdir(dir);
    return status;
}
