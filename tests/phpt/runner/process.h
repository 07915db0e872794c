// process.h: running a program with its standard output and standard
// error collected together, in the order they were written.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    std::string output;
    std::string ending; // "exit status N", "killed by signal N" or "timed out after N s"
    bool timed_out;
};

// Runs argv[0] with the arguments argv in directory dir, standard input
// from /dev/null. A run that lasts longer than timeout_seconds is killed
// (with everything it started) and reported as timed out.
ProcessResult run_process(const std::vector<std::string> &argv, const std::string &dir,
                          int timeout_seconds);
