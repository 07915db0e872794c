/*
** test_request.cpp: the request life cycle: its start time, and scripts
** run without a compiler.
*/
#include <sys/time.h>

#include "main_engine.h"

// The tests drive whole requests through MainEngine: one compares the request time with clock
// readings around the start, the others run a script with no compile function set and check what
// is printed and logged.
class Request : public MainEngine {};

/* The engine as it is before a compiler sets zend_compile_file. */
class RequestWithoutCompiler : public MainEngine {
protected:
    // The compile function is a global pointer, so its value is kept here to be put back after the
    // test.
    zend_op_array *(*saved_compile_file)(zend_file_handle *, int, void ***) = NULL;

    void SetUp() override
    {
        MainEngine::SetUp();
        saved_compile_file = zend_compile_file;
        zend_compile_file = NULL;
    }

    void TearDown() override
    {
        zend_compile_file = saved_compile_file;
        MainEngine::TearDown();
    }

    // Runs one script in a request of its own and expects the failure of a fatal error, exit
    // status 255. The status is read before the request ends; the printed and logged text is left
    // for the caller to take.
    void run(const char *filename)
    {
        zend_file_handle handle;
        // Clears the fields that are not set below.
        memset(&handle, 0, sizeof(handle));
        handle.type = ZEND_HANDLE_FILENAME;
        handle.filename = filename;
        start_request();
        EXPECT_FALSE(php_execute_script(&handle, tsrm_ls));
        EXPECT_EQ(255, EG(exit_status));
        end_request();
    }
};

static double now(void)
{
    struct timeval tv;
    gettimeofday(&tv, NULL);
    return tv.tv_sec + tv.tv_usec / 1000000.0;
}

TEST_F(Request, TheRequestTimeIsTakenAtStartUpAndHeld)
{
    double before = now();
    start_request();
    double after = now();
    double t = sapi_get_request_time(tsrm_ls);
    // A millisecond of slack on either side allows for small differences between the two clock
    // readings.
    EXPECT_GE(t, before - 0.001);
    EXPECT_LE(t, after + 0.001);
    // Waits until the clock is more than two microseconds past the reading after the start. A time
    // taken anew would then differ from t, and the second request is sure to start later than that
    // reading.
    while (now() <= after + 0.000002) {
    }
    EXPECT_EQ(t, sapi_get_request_time(tsrm_ls)) << "not taken again within the request";
    end_request();

    start_request();
    EXPECT_GT(sapi_get_request_time(tsrm_ls), after) << "every request takes its own";
    end_request();
}

TEST_F(RequestWithoutCompiler, ScriptsCannotRun)
{
    run("/srv/app.php");
    EXPECT_EQ("\nFatal error: No compiler is available to compile /srv/app.php in Unknown on line 0\n",
              take_output());
    // The logged form has a "PHP " prefix and two spaces after the colon, unlike the printed one.
    EXPECT_EQ(std::vector<std::string>{"PHP Fatal error:  No compiler is available to compile "
                                       "/srv/app.php in Unknown on line 0"},
              take_log());
}

TEST_F(RequestWithoutCompiler, AutoPrependFileComesFirst)
{
    restart("html_errors=0\nlog_errors=0\nauto_prepend_file=/srv/first.php\n");
    // Cleared once more after the restart, as run() depends on there being no compile function.
    zend_compile_file = NULL;
    run("/srv/app.php");
    // The message names the prepended file, and there is no second one for app.php.
    EXPECT_EQ("\nFatal error: No compiler is available to compile /srv/first.php in Unknown on line 0\n",
              take_output());
}
