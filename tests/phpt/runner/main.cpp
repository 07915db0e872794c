// main.cpp: phpt-run, the runner of the .phpt tests.
//
//   phpt-run --php PATH [--php-embed PATH] [--mode NAME[,NAME...]]...
//            [--timeout SECONDS] FILE.phpt|DIR...
//   phpt-run --list-modes
//
// Runs each test (each .phpt file below a DIR, in name order, fixtures/
// folders aside) in each selected mode (all modes when none is named),
// prints a line per test and mode, the report of each failure, and at the
// end "phpt: N passed, N failed, N skipped". Exits with 0 when nothing
// failed, 1 when a test failed, 2 for a usage error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "mode.h"
#include "phpt_file.h"
#include "test_run.h"

namespace fs = std::filesystem;

namespace {

// Runs the chosen tests in the chosen modes and counts the outcomes. parse_options fills an
// Options, collect_tests expands its paths into files, and main passes each file and mode to
// run_test. Errors travel as strings in which empty means success, and main turns those from the
// command line into the usage message. The modes are held as pointers into the list behind
// all_modes(), so that list must stay in place for the whole run.
struct Options {
    Programs programs{"", "", 60};
    std::vector<const Mode *> modes;
    std::vector<std::string> paths;
    bool list_modes = false;
};

// Returns the exit status, so that main can return the call directly.
int usage_error(const std::string &message)
{
    fprintf(stderr,
            "phpt-run: %s\n"
            "usage: phpt-run --php PATH [--php-embed PATH] [--mode NAME[,NAME...]]...\n"
            "                [--timeout SECONDS] FILE.phpt|DIR...\n"
            "       phpt-run --list-modes\n",
            message.c_str());
    return 2;
}

// The name must match exactly; null means there is no such mode.
const Mode *find_mode(const std::string &name)
{
    for (const Mode &mode : all_modes()) {
        if (mode.name == name) {
            return &mode;
        }
    }
    return nullptr;
}

// Fills *opts; returns "" or what is wrong with the command line.
std::string parse_options(int argc, char **argv, Options *opts)
{
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // Tested before any branch reads argv[++i], which keeps that access inside the arguments.
        // The value may look like an option: "--mode --php" is refused as a mode named "--php".
        bool has_value = i + 1 < argc;
        if (arg == "--list-modes") {
            opts->list_modes = true;
        } else if ((arg == "--php" || arg == "--php-embed" || arg == "--mode" || arg == "--timeout") &&
                   !has_value) {
            return arg + " needs a value";
        } else if (arg == "--php") {
            // An absolute path keeps naming the same program from another working directory. A
            // bare "php" therefore means a file in the current directory, not one searched for in
            // PATH.
            opts->programs.php = fs::absolute(argv[++i]).lexically_normal().string();
        } else if (arg == "--php-embed") {
            opts->programs.php_embed = fs::absolute(argv[++i]).lexically_normal().string();
        } else if (arg == "--timeout") {
            // atoi gives 0 for text such as "abc", which the check below then refuses.
            opts->programs.timeout_seconds = atoi(argv[++i]);
            if (opts->programs.timeout_seconds < 1) {
                return "--timeout needs a whole number of seconds, at least 1";
            }
        } else if (arg == "--mode") {
            // The names add to those of earlier --mode options, and a mode named twice runs twice.
            std::istringstream names(argv[++i]);
            for (std::string name; std::getline(names, name, ',');) {
                const Mode *mode = find_mode(name);
                if (!mode) {
                    return "no mode named '" + name + "' (see --list-modes)";
                }
                opts->modes.push_back(mode);
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg;
        } else {
            opts->paths.push_back(arg);
        }
    }
    // Listing needs neither programs nor tests, so it returns before those checks.
    if (opts->list_modes) {
        return "";
    }
    // The default is filled in before the checks below, so they cover it too: if the full list
    // holds an embed mode, leaving out --mode makes --php-embed necessary.
    if (opts->modes.empty()) {
        for (const Mode &mode : all_modes()) {
            opts->modes.push_back(&mode);
        }
    }
    for (const Mode *mode : opts->modes) {
        if (mode->sapi == Mode::Cli && mode->runs != 1) {
            return "mode " + mode->name + " runs php more than once in a process";
        }
        if (mode->sapi == Mode::Embed && opts->programs.php_embed.empty()) {
            return "mode " + mode->name + " needs --php-embed";
        }
    }
    // Required even when only embed modes are selected.
    if (opts->programs.php.empty()) {
        return "--php is required";
    }
    if (opts->paths.empty()) {
        return "no test given";
    }
    return "";
}

void list_modes()
{
    for (const Mode &mode : all_modes()) {
        std::string settings;
        for (const std::string &setting : mode.settings) {
            // Each setting brings its own leading comma, so the string can follow the process
            // count directly and leaves no trace when there are no settings.
            settings += ", -d " + setting;
        }
        printf("%-14s %-5s runs %d, processes %d%s: %s\n", mode.name.c_str(),
               mode.sapi == Mode::Cli ? "cli" : "embed", mode.runs, mode.processes,
               settings.c_str(), mode.about.c_str());
    }
}

// The .phpt files named by the paths, directories searched in name order.
std::vector<std::string> collect_tests(const std::vector<std::string> &paths, std::string *error)
{
    std::vector<std::string> tests;
    for (const std::string &path : paths) {
        // A file named directly is taken whatever its extension, and also from inside a fixtures
        // folder.
        if (!fs::is_directory(path)) {
            if (!fs::is_regular_file(path)) {
                *error = "no such test: " + path;
                return {};
            }
            tests.push_back(path);
            continue;
        }
        std::vector<std::string> found;
        for (auto it = fs::recursive_directory_iterator(path); it != fs::recursive_directory_iterator();
             ++it) {
            if (it->is_directory() && it->path().filename() == "fixtures") {
                // Keeps the iterator from entering this folder. Only folders met during the search
                // are left out; a fixtures folder given as the path itself is searched.
                it.disable_recursion_pending();
            } else if (it->is_regular_file() && it->path().extension() == ".phpt") {
                found.push_back(it->path().string());
            }
        }
        // Directory iteration has no defined order. Sorting each directory's files separately
        // keeps the arguments in the order given.
        std::sort(found.begin(), found.end());
        tests.insert(tests.end(), found.begin(), found.end());
    }
    // Without this a directory holding no tests would end as a successful run of nothing.
    if (tests.empty()) {
        *error = "no .phpt file found";
    }
    return tests;
}

} // namespace

int main(int argc, char **argv)
{
    Options opts;
    std::string error = parse_options(argc, argv, &opts);
    if (!error.empty()) {
        return usage_error(error);
    }
    if (opts.list_modes) {
        list_modes();
        return 0;
    }
    std::vector<std::string> tests = collect_tests(opts.paths, &error);
    if (!error.empty()) {
        return usage_error(error);
    }

    int passed = 0, failed = 0, skipped = 0;
    for (const std::string &path : tests) {
        PhptFile file;
        // A malformed file counts as one failure however many modes are selected, and the run goes
        // on with the next file.
        if (!read_phpt(path, &file, &error)) {
            printf("FAIL %s: malformed test: %s\n", path.c_str(), error.c_str());
            failed++;
            continue;
        }
        for (const Mode *mode : opts.modes) {
            TestResult result = run_test(file, *mode, opts.programs);
            const char *label = mode->name.c_str();
            switch (result.outcome) {
                case TestResult::Pass:
                    printf("PASS %s [%s]\n", path.c_str(), label);
                    passed++;
                    break;
                case TestResult::Skip:
                    printf("SKIP %s [%s]: %s (%s)\n", path.c_str(), label, file.title().c_str(),
                           result.detail.c_str());
                    skipped++;
                    break;
                case TestResult::Fail:
                    // No newline follows the detail, so the report has to end with its own.
                    printf("FAIL %s [%s]: %s\n%s", path.c_str(), label, file.title().c_str(),
                           result.detail.c_str());
                    failed++;
                    break;
            }
            // Output to a pipe or file is buffered in blocks; flushing shows each result before
            // the next test starts.
            fflush(stdout);
        }
    }
    // The totals count pairs of test and mode: 10 readable files in 3 modes add up to 30.
    printf("phpt: %d passed, %d failed, %d skipped\n", passed, failed, skipped);
    // Skipped tests do not affect the exit status.
    return failed ? 1 : 0;
}
