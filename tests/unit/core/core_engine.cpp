/*
** core_engine.cpp: the engine set-up shared by the core tests.
*/
#include "core_engine.h"

#include <mutex>
#include <thread>

// Brings the resource manager and the engine up and down around each test, and collects raised
// errors in one mutex-guarded list, which core_errors copies out. SetUp empties the list and
// starts TSRM before the engine; TearDown ends an open request first, then shuts down in the
// reverse order.
static std::mutex errors_lock;
static std::vector<core_error> errors;

static void record_error(int type, const char *error_filename, const uint error_lineno,
                         const char *format, va_list args)
{
    char message[1024];

    vsnprintf(message, sizeof(message), format, args);
    {
        std::lock_guard<std::mutex> guard(errors_lock);
        errors.push_back({type, error_filename, error_lineno, message});
    }
    // Done only after the guard's scope has closed: zend_bailout leaves by longjmp, which would
    // skip the unlock.
    if (type & (E_ERROR | E_CORE_ERROR | E_COMPILE_ERROR | E_USER_ERROR | E_PARSE)) {
        zend_bailout();
    }
}

std::vector<core_error> core_errors(void)
{
    std::lock_guard<std::mutex> guard(errors_lock);
    return errors;
}

void CoreEngine::SetUp()
{
    zend_utility_functions uf = {};

    uf.error_function = record_error;
    {
        std::lock_guard<std::mutex> guard(errors_lock);
        errors.clear();
    }
    tsrm_startup(1, 1, 0, NULL);
    ASSERT_EQ(SUCCESS, zend_startup(&uf, NULL));
    tsrm_ls = (void ***) ts_resource(0);
}

void CoreEngine::finish_startup(void)
{
    zend_post_startup(tsrm_ls);
}

void CoreEngine::start_request(void)
{
    zend_activate(tsrm_ls);
    in_request = true;
}

void CoreEngine::end_request(void)
{
    zend_deactivate(tsrm_ls);
    in_request = false;
}

void CoreEngine::TearDown()
{
    if (in_request) {
        end_request();
    }
    zend_shutdown(tsrm_ls);
    tsrm_shutdown();
    // The pointer is process-wide and a test may have set its own lookup, which the next test must
    // not inherit.
    zend_get_configuration_directive_p = NULL;
}

void core_run_thread(void (*body)(void *arg), void *arg)
{
    std::thread thread([body, arg] {
        body(arg);
        ts_free_thread();
    });
    thread.join();
}
