// test_run.cpp: runs a test in a mode. The command line is the program of
// the mode's SAPI, -n, the settings every test runs with, the mode's
// settings, then the test's --INI-- lines (so a test's own setting wins).
// When a mode runs a script several times in one php-embed process, the
// runs are told apart by a boundary file run between them, which prints
// a marker line and nothing else.
#include "test_run.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <strings.h>

#include "expectation.h"
#include "process.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

const char *const run_boundary = "\n==== phpt run boundary ====\n";

const char *const fixed_settings[] = {
    "display_errors=1", "log_errors=0", "html_errors=0", "error_reporting=32767",
};

void write_file(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> words(const std::string &text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        result.push_back(word);
    }
    return result;
}

std::string trim(const std::string &text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    return begin == std::string::npos ? ""
                                      : text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// The program and options that start each of the test's runs.
std::vector<std::string> base_command(const PhptFile &file, const Mode &mode,
                                      const Programs &programs, const std::string &dir)
{
    std::vector<std::string> argv = {mode.sapi == Mode::Cli ? programs.php : programs.php_embed, "-n"};
    auto add_setting = [&argv](const std::string &setting) {
        argv.push_back("-d");
        argv.push_back(setting);
    };
    for (const char *setting : fixed_settings) {
        add_setting(setting);
    }
    for (const std::string &setting : mode.settings) {
        add_setting(setting);
    }
    std::istringstream ini(file.section("INI"));
    for (std::string line; std::getline(ini, line);) {
        line = trim(line);
        if (!line.empty()) {
            add_setting(std::regex_replace(line, std::regex("\\{PWD\\}"), dir));
        }
    }
    return argv;
}

// Writes the script (and the boundary file, for several runs in one
// process) and returns the command that runs it.
std::vector<std::string> script_command(const PhptFile &file, const Mode &mode,
                                        std::vector<std::string> command, const std::string &dir)
{
    std::string script = dir + "/" + file.name + ".php";
    write_file(script, file.section("FILE"));
    std::string boundary = dir + "/phpt-run-boundary.txt";
    if (mode.runs > 1) {
        write_file(boundary, run_boundary);
    }
    for (int r = 0; r < mode.runs; r++) {
        if (r > 0) {
            command.push_back(boundary);
        }
        command.push_back(script);
    }
    for (const std::string &arg : words(file.section("ARGS"))) {
        command.push_back(arg);
    }
    return command;
}

std::string shell_words(const std::vector<std::string> &argv)
{
    std::string line;
    for (const std::string &arg : argv) {
        bool plain = arg.find_first_of(" \t'\"\\$&|;<>()*?") == std::string::npos && !arg.empty();
        line += (line.empty() ? "" : " ") + (plain ? arg : "'" + arg + "'");
    }
    return line;
}

// The outputs of the runs in one process's output, or none when the
// number of boundaries is not that of the runs.
std::vector<std::string> split_runs(const std::string &output, int runs)
{
    std::vector<std::string> pieces;
    size_t pos = 0;
    for (size_t at; (at = output.find(run_boundary, pos)) != std::string::npos;) {
        pieces.push_back(output.substr(pos, at - pos));
        pos = at + std::string(run_boundary).size();
    }
    pieces.push_back(output.substr(pos));
    if ((int) pieces.size() != runs) {
        pieces.clear();
    }
    return pieces;
}

std::string block(const std::string &title, const std::string &text)
{
    return "---- " + title + "\n" + text + (text.empty() || text.back() == '\n' ? "" : "\n");
}

TestResult failure(const std::string &what, const std::vector<std::string> &command,
                   const ProcessResult &run, const Expectation &expected, const std::string &actual,
                   const std::string &diff)
{
    std::string report = "  " + what + "\n  command: " + shell_words(command) +
                         "\n  ended: " + run.ending + "\n";
    report += block("expected (--" + expected.section() + "--)", expected.text());
    report += block("actual", actual);
    if (!diff.empty()) {
        report += block("diff (- expected, + actual)", diff);
    }
    report += "----\n";
    return {TestResult::Fail, report};
}

// Whether --SKIPIF-- output asks to skip the test: it starts with "skip"
// (in any case); what follows, less a colon, is the reason.
bool skip_reason(const std::string &output, std::string *reason)
{
    std::string text = trim(output);
    if (text.size() < 4 || strncasecmp(text.c_str(), "skip", 4) != 0) {
        return false;
    }
    *reason = trim(text.substr(4));
    if (!reason->empty() && reason->front() == ':') {
        *reason = trim(reason->substr(1));
    }
    return true;
}

} // namespace

TestResult run_test(const PhptFile &file, const Mode &mode, const Programs &programs)
{
    if (mode.sapi == Mode::Embed && file.has("ARGS")) {
        return {TestResult::Skip, "arguments need SAPI cli"};
    }
    TempDir temp;
    if (temp.path().empty()) {
        return {TestResult::Fail, "  cannot create a temporary directory\n"};
    }
    const std::string &dir = temp.path();
    std::error_code error;
    if (fs::is_directory(file.dir + "/fixtures")) {
        fs::copy(file.dir + "/fixtures", dir + "/fixtures", fs::copy_options::recursive, error);
        if (error) {
            return {TestResult::Fail, "  cannot copy fixtures/: " + error.message() + "\n"};
        }
    }
    std::vector<std::string> base = base_command(file, mode, programs, dir);

    if (file.has("SKIPIF")) {
        std::string skipif = dir + "/" + file.name + ".skip.php";
        write_file(skipif, file.section("SKIPIF"));
        std::vector<std::string> command = base;
        command.push_back(skipif);
        ProcessResult run = run_process(command, dir, programs.timeout_seconds);
        std::string reason;
        if (skip_reason(run.output, &reason)) {
            return {TestResult::Skip, reason};
        }
    }

    std::vector<std::string> command = script_command(file, mode, base, dir);

    Expectation expected(file);
    int total = mode.runs * mode.processes;
    for (int p = 0; p < mode.processes; p++) {
        ProcessResult run = run_process(command, dir, programs.timeout_seconds);
        std::vector<std::string> outputs = split_runs(run.output, mode.runs);
        if (run.timed_out || outputs.empty()) {
            std::string what = run.timed_out ? "the run timed out"
                                             : "the output does not hold " + std::to_string(mode.runs) + " runs";
            return failure(what, command, run, expected, run.output, "");
        }
        for (int r = 0; r < mode.runs; r++) {
            int number = p * mode.runs + r + 1;
            std::string what = "run " + std::to_string(number) + " of " + std::to_string(total);
            try {
                if (!expected.matches(outputs[r])) {
                    return failure(what, command, run, expected, normalise_output(outputs[r]),
                                   expected.diff(outputs[r]));
                }
            } catch (const std::regex_error &) {
                return failure("invalid regular expression in the expectation", command, run,
                               expected, normalise_output(outputs[r]), "");
            }
        }
    }
    return {TestResult::Pass, ""};
}
