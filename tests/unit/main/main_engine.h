/*
** main_engine.h: the whole engine started as a server would start it,
** under a test server interface that records what would reach the user:
** the request output (ub_write) and the log lines (log_message).
*/
#ifndef MAIN_ENGINE_H
#define MAIN_ENGINE_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "php_main.h"

class MainEngine : public ::testing::Test {
protected:
    void ***tsrm_ls = nullptr;

    /* Starts the engine with the default configuration (no php.ini). */
    void SetUp() override;
    void TearDown() override;

    /* Restarts the engine: php.ini as `php_ini_path` says (NULL: none is
    ** read) and these "name=value\n" lines over it. */
    void restart(const char *ini_entries, const char *php_ini_path = NULL);

    /* A request in which the test plays the running script. */
    void start_request(void);
    void end_request(void);

    /* A built-in function called as the executor calls it, with string
    ** arguments; the result is for the test to zval_dtor. */
    zval call(const char *function, std::vector<const char *> args = {});
    /* The same, returning the result as PHP would print it. */
    std::string call_string(const char *function, std::vector<const char *> args = {});

    /* What reached the server since the last take. */
    std::string take_output(void);
    std::vector<std::string> take_log(void);

private:
    bool started = false;
    bool in_request = false;
    std::string ini_entries_text;
    std::string php_ini_text;
    void startup(void);
    void shutdown(void);
};

#endif
