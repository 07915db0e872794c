// mode.h: the ways of running a test. A test passes only when every run
// in every selected mode prints what the test expects, so each mode of
// the table in modes.cpp is one column of the transparency matrix.
#pragma once

#include <string>
#include <vector>

struct Mode {
    enum Sapi { Cli, Embed };

    std::string name;
    Sapi sapi;                         // php (SAPI "cli") or php-embed (SAPI "embed")
    std::vector<std::string> settings; // extra -d settings, name=value
    int runs;      // runs of the script in one process (php-embed only; cli runs once)
    int processes; // processes started one after the other, sharing the test's directory
    std::string about;
};

// The modes a test runs in, in the order they run.
const std::vector<Mode> &all_modes();
