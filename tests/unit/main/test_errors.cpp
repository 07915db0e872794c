/*
** test_errors.cpp: how errors reach the user: the display form in the
** request output and the log form, as the settings choose them, the names
** of the levels, and the end of the request after a fatal error.
*/
#include <fstream>
#include <unistd.h>

#include "main_engine.h"

// php_error_cb takes a va_list, which only a variadic function can make, hence this wrapper.
static void raise(int type, const char *file, uint line, const char *format, ...)
{
    va_list args;

    va_start(args, format);
    php_error_cb(type, file, line, format, args);
    va_end(args);
}

/* Is line "[dd-Mon-yyyy hh:mm:ss UTC] " followed by message? */
static bool stamped(const std::string &line, const std::string &message)
{
    // consumed starts at 0 and is set only if the whole prefix matched, so a line that breaks off
    // after the seconds fails the test of its length below.
    int day, year, hour, minute, second, consumed = 0;
    char month[4];

    // %n does not count as a conversion, so six are expected. The prefix is 27 characters: 12 for
    // "[dd-Mon-yyyy", 9 for " hh:mm:ss" and 6 for " UTC] ". The length check also turns down
    // one-digit fields, which %2d alone would accept.
    if (sscanf(line.c_str(), "[%2d-%3[A-Za-z]-%4d %2d:%2d:%2d UTC] %n", &day, month, &year, &hour,
               &minute, &second, &consumed) != 6 ||
        consumed != 27) {
        return false;
    }
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The scan takes any three letters for the month, so the name is checked separately.
    bool known_month = false;
    for (const char *m : months) {
        known_month = known_month || !strcmp(m, month);
    }
    return known_month && line.substr(consumed) == message;
}

class Errors : public MainEngine {
protected:
    /* Raises inside a request; true when the error ended the request. */
    bool raise_in_request(int type, const char *file, uint line, const char *message)
    {
        bool bailed_out = false;
        // A fatal error does not return from raise(): it jumps to zend_catch, which is what tells
        // the two outcomes apart.
        zend_try {
            raise(type, file, line, "%s", message);
        } zend_catch {
            bailed_out = true;
        } zend_end_try();
        return bailed_out;
    }

    /* What fn wrote to standard error. */
    template <typename F> std::string stderr_of(F fn)
    {
        FILE *capture = tmpfile();
        int saved = dup(STDERR_FILENO);
        // Text already buffered goes to the real standard error before the switch; the second
        // flush sends fn's own text to the capture before switching back.
        fflush(stderr);
        dup2(fileno(capture), STDERR_FILENO);
        fn();
        fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::string text;
        char buf[256];
        size_t n;
        // The duplicated descriptor shares its file offset with capture, which now stands at the
        // end of what was written.
        rewind(capture);
        while ((n = fread(buf, 1, sizeof(buf), capture)) > 0) {
            text.append(buf, n);
        }
        fclose(capture);
        return text;
    }
};

TEST_F(Errors, EveryLevelIsNamedAndOnlyFatalOnesEndTheRequest)
{
    const struct {
        int type;
        const char *name;
        bool fatal;
    } levels[] = {
        {E_ERROR, "Fatal error", true},
        {E_CORE_ERROR, "Fatal error", true},
        {E_COMPILE_ERROR, "Fatal error", true},
        {E_USER_ERROR, "Fatal error", true},
        {E_RECOVERABLE_ERROR, "Catchable fatal error", true},
        {E_WARNING, "Warning", false},
        {E_CORE_WARNING, "Warning", false},
        {E_COMPILE_WARNING, "Warning", false},
        {E_USER_WARNING, "Warning", false},
        {E_PARSE, "Parse error", false},
        {E_NOTICE, "Notice", false},
        {E_USER_NOTICE, "Notice", false},
        {E_STRICT, "Strict Standards", false},
        {E_DEPRECATED, "Deprecated", false},
        {E_USER_DEPRECATED, "Deprecated", false},
    };
    // -1 sets every bit, so no level is filtered out.
    restart("html_errors=0\nerror_reporting=-1\n");
    for (const auto &level : levels) {
        start_request();
        // Drops whatever the request's start wrote, so that the comparison below sees the error
        // alone.
        take_output();
        EXPECT_EQ(level.fatal, raise_in_request(level.type, "/s/a.php", 7, "it broke")) << level.name;
        // A parse error sets the exit status to 255 like the fatal ones, though it does not end
        // the request here.
        if (level.fatal || level.type == E_PARSE) {
            EXPECT_EQ(255, EG(exit_status)) << level.name;
        }
        end_request();
        // The two forms differ: the displayed one starts with a newline and has one space after
        // the colon, the logged one starts with "PHP " and has two.
        EXPECT_EQ(std::string("\n") + level.name + ": it broke in /s/a.php on line 7\n", take_output());
        EXPECT_EQ(std::vector<std::string>{std::string("PHP ") + level.name +
                                           ":  it broke in /s/a.php on line 7"},
                  take_log());
    }
}

TEST_F(Errors, AnErrorWithoutAFileIsFromUnknownLineZero)
{
    start_request();
    raise_in_request(E_WARNING, NULL, 12, "nowhere");
    end_request();
    EXPECT_EQ("\nWarning: nowhere in Unknown on line 0\n", take_output());
}

TEST_F(Errors, ErrorReportingFiltersBothFormsButNotCoreLevels)
{
    // Each level is a bit of its own, so clearing E_WARNING does not silence E_USER_WARNING.
    // E_CORE_WARNING is reported whatever the mask says.
    restart("html_errors=0\nerror_reporting = E_ALL & ~E_NOTICE & ~E_WARNING\n");
    start_request();
    raise_in_request(E_NOTICE, "f", 1, "quiet notice");
    raise_in_request(E_WARNING, "f", 2, "quiet warning");
    raise_in_request(E_CORE_WARNING, "f", 3, "core warning");
    raise_in_request(E_USER_WARNING, "f", 4, "user warning");
    end_request();
    EXPECT_EQ("\nWarning: core warning in f on line 3\n\nWarning: user warning in f on line 4\n",
              take_output());
    // The log went through the same filter: two lines, as in the output.
    EXPECT_EQ(2u, take_log().size());
}

TEST_F(Errors, TheBuiltInDefaultHidesNoticesStrictAndDeprecated)
{
    // SetUp() gives html_errors only, so error_reporting still has its built-in value here.
    start_request();
    raise_in_request(E_NOTICE, "f", 1, "n");
    raise_in_request(E_STRICT, "f", 1, "s");
    raise_in_request(E_DEPRECATED, "f", 1, "d");
    raise_in_request(E_WARNING, "f", 1, "w");
    end_request();
    EXPECT_EQ("\nWarning: w in f on line 1\n", take_output());
}

TEST_F(Errors, DisplayAndLogAreSwitchedApart)
{
    // With "stderr" the message leaves the request output for standard error, so displayed is
    // false in that row; the text there also lacks the leading newline.
    const struct {
        const char *ini;
        bool displayed, logged, on_stderr;
    } cases[] = {
        {"display_errors=0\nlog_errors=1\n", false, true, false},
        {"display_errors=1\nlog_errors=0\n", true, false, false},
        {"display_errors=Off\nlog_errors=Off\n", false, false, false},
        {"display_errors=stderr\nlog_errors=0\n", false, false, true},
    };
    for (const auto &c : cases) {
        restart((std::string("html_errors=0\n") + c.ini).c_str());
        start_request();
        // Only the raise is captured, so output from the engine's restart cannot reach err.
        std::string err = stderr_of([this] { raise_in_request(E_WARNING, "f", 1, "w"); });
        end_request();
        EXPECT_EQ(c.displayed, !take_output().empty()) << c.ini;
        EXPECT_EQ(c.logged, !take_log().empty()) << c.ini;
        EXPECT_EQ(c.on_stderr ? "Warning: w in f on line 1\n" : "", err) << c.ini;
    }
}

TEST_F(Errors, HtmlErrorsEscapeTheMessage)
{
    restart("html_errors=1\n");
    start_request();
    // Holds each character that needs escaping: the angle brackets, the ampersand and the double
    // quotes. The markup around the level, file and line must stay unescaped.
    raise_in_request(E_WARNING, "/s/a.php", 3, "a <b> & \"c\"");
    end_request();
    EXPECT_EQ("<br />\n<b>Warning</b>:  a &lt;b&gt; &amp; &quot;c&quot; in <b>/s/a.php</b> on line "
              "<b>3</b><br />\n",
              take_output());
}

TEST_F(Errors, ErrorLogFileGetsStampedLinesInsteadOfTheServerLog)
{
    char path[] = "/tmp/main-error-log-XXXXXX";
    // mkstemp creates the file under a unique name; only the name is needed, so the descriptor is
    // closed at once.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);

    restart((std::string("html_errors=0\ndisplay_errors=0\nerror_log=") + path + "\n").c_str());
    start_request();
    raise_in_request(E_WARNING, "f.php", 9, "first");
    raise_in_request(E_USER_NOTICE, "f.php", 10, "second");
    end_request();
    EXPECT_TRUE(take_log().empty());

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    unlink(path);
    // An ASSERT, because the checks below index lines[0] and lines[1].
    ASSERT_EQ(2u, lines.size());
    EXPECT_TRUE(stamped(lines[0], "PHP Warning:  first in f.php on line 9")) << lines[0];
    // E_USER_NOTICE is logged under the same name as E_NOTICE.
    EXPECT_TRUE(stamped(lines[1], "PHP Notice:  second in f.php on line 10")) << lines[1];
}

TEST_F(Errors, AnUnwritableErrorLogFallsBackToTheServerLog)
{
    // The directory does not exist, so the log file cannot be created. The line then goes to the
    // server's log without a time stamp.
    restart("html_errors=0\ndisplay_errors=0\nerror_log=/nonexistent-dir/x.log\n");
    start_request();
    raise_in_request(E_WARNING, "f", 1, "w");
    end_request();
    EXPECT_EQ(std::vector<std::string>{"PHP Warning:  w in f on line 1"}, take_log());
}

TEST_F(Errors, DocrefNamesTheRunningFunction)
{
    start_request();
    // The name before "()" in the warning comes from the function being executed, which is why
    // this goes through call() and not raise(). The result is null, so there is nothing to free.
    zval result = call("constant", {"NO_SUCH_CONSTANT"});
    EXPECT_EQ(IS_NULL, Z_TYPE(result));
    end_request();
    EXPECT_NE(std::string::npos,
              take_output().find("\nWarning: constant(): Couldn't find constant NO_SUCH_CONSTANT in "));
}

TEST_F(Errors, StartupErrorsAreLoggedAndShownOnlyWhenAsked)
{
    // Loading a missing library gives a warning while the engine starts, before any request. By
    // default it is logged only; display_startup_errors=1 in the second half shows it too.
    restart("html_errors=0\nextension=/nonexistent/lib.so\n");
    std::vector<std::string> log = take_log();
    ASSERT_EQ(1u, log.size());
    // The match stops after the dash because the rest is the system loader's own wording.
    EXPECT_EQ(0u, log[0].find("PHP Warning:  PHP Startup: Unable to load dynamic library "
                              "'/nonexistent/lib.so' - "))
        << log[0];
    EXPECT_NE(std::string::npos, log[0].find(" in Unknown on line 0"));
    EXPECT_EQ("", take_output());

    restart("html_errors=0\ndisplay_startup_errors=1\nextension=/nonexistent/lib.so\n");
    EXPECT_EQ(0u, take_output().find("\nWarning: PHP Startup: Unable to load dynamic library"));
}

TEST_F(Errors, CoreWarningsAfterStartupCarryNoStartupOrigin)
{
    start_request();
    // The same level and missing file as a start-up error might have, but raised in a request:
    // "PHP Startup: " must not be put in front any more.
    raise_in_request(E_CORE_WARNING, NULL, 0, "late");
    end_request();
    EXPECT_EQ("\nWarning: late in Unknown on line 0\n", take_output());
}
