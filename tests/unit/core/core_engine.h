/*
** core_engine.h: a started engine core for the core tests, with every
** error that zend_error raises recorded instead of printed.
*/
#ifndef CORE_ENGINE_H
#define CORE_ENGINE_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zend_API.h"

struct core_error {
    int type;
    std::string file;
    uint line;
    std::string message;
};

/* Errors seen since the engine started; fatal ones also bail out. */
std::vector<core_error> core_errors(void);

/* Starts TSRM and the engine; finish_startup and the request are left to
** the test, so that it can register what start-up registers first. */
class CoreEngine : public ::testing::Test {
protected:
    void ***tsrm_ls = nullptr;
    bool in_request = false;

    void SetUp() override;
    void TearDown() override;

    void finish_startup(void);
    void start_request(void);
    void end_request(void);
};

/* Runs `body` on a new thread that frees its engine state at the end. */
void core_run_thread(void (*body)(void *arg), void *arg);

#endif
