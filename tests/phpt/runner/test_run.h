// test_run.h: one test run in one mode.
//
// Every run gets a private temporary directory holding the script (the
// --FILE-- section as NAME.php), the --SKIPIF-- code (NAME.skip.php) and a
// copy of the test directory's fixtures/ folder, if it has one; php runs
// with that directory as its working directory. So a test includes its
// fixtures as 'fixtures/x.php' or __DIR__ . '/fixtures/x.php', and
// "{PWD}" in an --INI-- line stands for that directory.
#pragma once

#include <string>

#include "mode.h"
#include "phpt_file.h"

struct Programs {
    std::string php;       // SAPI "cli"
    std::string php_embed; // SAPI "embed"
    int timeout_seconds;
};

struct TestResult {
    enum Outcome { Pass, Fail, Skip } outcome;
    std::string detail; // why it was skipped, or the report of the failure
};

TestResult run_test(const PhptFile &file, const Mode &mode, const Programs &programs);
