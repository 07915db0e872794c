/*
** test_ini.cpp: settings: start values from the configuration, handlers
** with per-thread and process-wide targets, run-time changes and their
** undoing, and the value parsers.
*/
#include <map>
#include <string>

#include "core_engine.h"
#include "SAPI.h"
#include "php_output.h"

namespace {

// Registers a small module's settings and follows each value from the configuration or the
// default, through its handler, into a per-thread struct or a process-wide long. A fixture test
// calls start before it touches a setting, since that installs the configuration lookup and
// allocates the struct's id ahead of registration, which already runs the handlers. The tests then
// compare the stored text, read by value, with the handler's target, read by thread_demo or from
// process_limit. The parser tests at the end run without a started engine.
const int demo_module = 42;

struct demo_globals {
    zend_bool enabled;
    long size;
    char *name;
    char *path;
};
// In a thread-safe build the STD_ZEND_INI macros form this name from their last argument plus _id,
// so the two have to be renamed together.
ts_rsrc_id demo_globals_id;
// One target for all threads: demo.limit is bound to this address, the other entries to a field in
// the calling thread's struct.
long process_limit;

ZEND_INI_BEGIN()
    STD_ZEND_INI_BOOLEAN("demo.enabled", "0", ZEND_INI_ALL, OnUpdateBool, enabled, demo_globals,
                         demo_globals)
    STD_ZEND_INI_ENTRY("demo.size", "8K", ZEND_INI_SYSTEM, OnUpdateLong, size, demo_globals,
                       demo_globals)
    STD_ZEND_INI_ENTRY("demo.name", "none", ZEND_INI_ALL, OnUpdateStringUnempty, name,
                       demo_globals, demo_globals)
    ZEND_INI_ENTRY1("demo.limit", "5", ZEND_INI_SYSTEM, OnUpdateLongGEZero, &process_limit)
    STD_ZEND_INI_ENTRY("demo.path", "", ZEND_INI_ALL, OnUpdateString, path, demo_globals,
                       demo_globals)
ZEND_INI_END()

std::map<std::string, std::string> configuration;

int configured_value(const char *name, uint name_length, zval *contents)
{
    // name_length counts the closing NUL: "demo.enabled" arrives as 13 and the map key has 12
    // characters.
    auto found = configuration.find(std::string(name, name_length - 1));

    if (found == configuration.end()) {
        return FAILURE;
    }
    // The final 0 means no copy: the zval borrows the map's bytes, so configuration must not
    // change while they are in use.
    ZVAL_STRINGL(contents, (char *) found->second.c_str(), found->second.size(), 0);
    return SUCCESS;
}

demo_globals *thread_demo(void)
{
    return (demo_globals *) ts_resource(demo_globals_id);
}

/* A module that registers its settings at start-up, with the configured
** values given by the test. */
class Ini : public CoreEngine {
protected:
    void start(std::map<std::string, std::string> configured)
    {
        configuration = configured;
        zend_get_configuration_directive_p = configured_value;
        // Has to come before registration, whose handlers write into the struct. It needs no
        // constructor because those handlers fill the fields.
        ts_allocate_id(&demo_globals_id, sizeof(demo_globals), NULL, NULL);
        zend_register_standard_ini_entries(tsrm_ls);
        ASSERT_EQ(SUCCESS, zend_register_ini_entries(ini_entries, demo_module, tsrm_ls));
        // Runs after both registrations, so that the settings are in place when start-up
        // completes.
        finish_startup();
        start_request();
    }

    // The name's length includes the closing NUL, the value's does not. The result is FAILURE for
    // an unknown name, for a modify_type the setting does not allow and for a value its handler
    // refuses.
    int alter(const char *name, const char *value, int modify_type)
    {
        return zend_alter_ini_entry((char *) name, strlen(name) + 1, (char *) value,
                                    strlen(value), modify_type, ZEND_INI_STAGE_RUNTIME);
    }

    std::string value(const char *name, int orig = 0)
    {
        char *v = zend_ini_string((char *) name, strlen(name) + 1, orig);
        return v ? v : "<none>";
    }
};

TEST_F(Ini, RegistrationRunsHandlersWithTheConfiguredValueOrTheDefault)
{
    /* a configured value that its handler refuses gives way to the default */
    start({{"demo.enabled", "yes"}, {"demo.limit", "-3"}});

    EXPECT_EQ(1, thread_demo()->enabled);
    // The handler applies the suffix, 8 * 1024 = 8192, while the stored text remains "8K".
    EXPECT_EQ(8192, thread_demo()->size);
    EXPECT_STREQ("none", thread_demo()->name);
    // OnUpdateLongGEZero refuses -3, so both the target and the stored text hold the default 5.
    EXPECT_EQ(5, process_limit);
    EXPECT_EQ("yes", value("demo.enabled"));
    EXPECT_EQ("5", value("demo.limit"));
}

struct thread_view {
    zend_bool enabled_at_start, enabled_after_change, enabled_after_request;
    long size;
    std::string name;
};

void look_from_new_thread(void *arg)
{
    thread_view *view = (thread_view *) arg;
    TSRMLS_FETCH();

    // Read before zend_activate: the handlers have run for this thread as soon as its resources
    // exist, with no request needed.
    view->enabled_at_start = thread_demo()->enabled;
    view->size = thread_demo()->size;
    view->name = thread_demo()->name;
    zend_activate(tsrm_ls);
    zend_alter_ini_entry((char *) "demo.enabled", sizeof("demo.enabled"), (char *) "off", 3,
                         ZEND_INI_USER, ZEND_INI_STAGE_RUNTIME);
    view->enabled_after_change = thread_demo()->enabled;
    zend_deactivate(tsrm_ls);
    // Ending the request runs the handler again with the old text, so the field is back at 1.
    view->enabled_after_request = thread_demo()->enabled;
}

TEST_F(Ini, ANewThreadRunsTheHandlersForItsOwnTargets)
{
    thread_view view = {};

    start({{"demo.enabled", "On"}, {"demo.size", "2M"}});
    core_run_thread(look_from_new_thread, &view);

    EXPECT_EQ(1, view.enabled_at_start);
    EXPECT_EQ(2 * 1024 * 1024, view.size);
    EXPECT_EQ("none", view.name);
    EXPECT_EQ(0, view.enabled_after_change);
    EXPECT_EQ(1, view.enabled_after_request);
    /* the other thread's change never reached this one */
    EXPECT_EQ(1, thread_demo()->enabled);
    EXPECT_EQ("On", value("demo.enabled"));
}

TEST_F(Ini, SystemSettingsRefuseRunTimeChanges)
{
    start({});

    // ZEND_INI_USER is not among the levels demo.size allows. The same change passes below with
    // ZEND_INI_SYSTEM, and is still undone when the request ends.
    EXPECT_EQ(FAILURE, alter("demo.size", "1", ZEND_INI_USER));
    EXPECT_EQ(8192, thread_demo()->size);
    EXPECT_EQ("8K", value("demo.size"));

    EXPECT_EQ(SUCCESS, alter("demo.size", "1", ZEND_INI_SYSTEM));
    EXPECT_EQ(1, thread_demo()->size);
    end_request();
    EXPECT_EQ(8192, thread_demo()->size);
}

TEST_F(Ini, ChangesDuringARequestAreUndoneWithTheirHandlers)
{
    start({});

    EXPECT_EQ(SUCCESS, alter("demo.name", "first", ZEND_INI_USER));
    // The second change must not replace the saved original: orig and the end of the request both
    // give "none", not "first".
    EXPECT_EQ(SUCCESS, alter("demo.name", "second", ZEND_INI_USER));
    EXPECT_STREQ("second", thread_demo()->name);
    EXPECT_EQ("second", value("demo.name"));
    EXPECT_EQ("none", value("demo.name", 1));

    end_request();
    EXPECT_STREQ("none", thread_demo()->name);
    EXPECT_EQ("none", value("demo.name"));

    /* the next request starts clean and may change it again */
    start_request();
    EXPECT_EQ(SUCCESS, alter("demo.name", "third", ZEND_INI_USER));
    // Restoring takes effect at once, through the handler, without waiting for the request to end.
    EXPECT_EQ(SUCCESS, zend_restore_ini_entry((char *) "demo.name", sizeof("demo.name"),
                                              ZEND_INI_STAGE_RUNTIME));
    EXPECT_STREQ("none", thread_demo()->name);
}

TEST_F(Ini, ChangesTheHandlerRefusesLeaveTheValue)
{
    start({});

    EXPECT_EQ(FAILURE, alter("demo.name", "", ZEND_INI_USER));
    EXPECT_STREQ("none", thread_demo()->name);
    EXPECT_EQ(FAILURE, alter("demo.limit", "-1", ZEND_INI_SYSTEM));
    EXPECT_EQ(5, process_limit);
    EXPECT_EQ("5", value("demo.limit"));
    EXPECT_EQ(FAILURE, alter("demo.missing", "1", ZEND_INI_ALL));
}

TEST_F(Ini, LookupsOfValues)
{
    // Starts at 1 so that the check below proves the lookup wrote the 0.
    zend_bool exists = 1;

    start({{"demo.name", "0x1F"}});
    // The hexadecimal text counts as 1 * 16 + 15 = 31 in both lookups.
    EXPECT_EQ(31, INI_INT("demo.name"));
    EXPECT_DOUBLE_EQ(31.0, INI_FLT("demo.name"));
    EXPECT_EQ(nullptr, zend_ini_string_ex((char *) "demo.missing", sizeof("demo.missing"), 0,
                                          &exists));
    EXPECT_FALSE(exists);
    EXPECT_EQ("<none>", value("demo.missing"));
    // A missing setting reads as 0 just like one set to 0; only the exists argument of
    // zend_ini_string_ex tells them apart.
    EXPECT_EQ(0, INI_INT("demo.missing"));
}

TEST_F(Ini, TheEnginesOwnSettings)
{
    start({{"error_reporting", "32767"}});

    EXPECT_EQ(32767, EG(error_reporting));
    EXPECT_EQ(14, EG(precision));
    EXPECT_EQ(1, EG(gc_enabled));
    EXPECT_EQ(SUCCESS, alter("precision", "10", ZEND_INI_USER));
    EXPECT_EQ(10, EG(precision));
    end_request();
    EXPECT_EQ(14, EG(precision));
}

TEST_F(Ini, ErrorReportingDefaultsWithoutConfiguration)
{
    start({});
    EXPECT_EQ(E_ALL & ~E_NOTICE & ~E_STRICT & ~E_DEPRECATED, EG(error_reporting));
}

void thread_sees_demo_name(void *arg)
{
    *(zend_bool *) arg = zend_ini_string_ex((char *) "demo.name", sizeof("demo.name"), 0, NULL) !=
                         NULL;
}

TEST_F(Ini, UnregisteredSettingsAreGoneForEveryLaterThread)
{
    zend_bool seen = 1;

    start({});
    /* a second registration of the same names fails and takes the module's settings out */
    EXPECT_EQ(FAILURE, zend_register_ini_entries(ini_entries, demo_module, tsrm_ls));
    EXPECT_EQ("<none>", value("demo.name"));
    // The new thread shows that the names are gone from the process table as well as from this
    // thread's own.
    core_run_thread(thread_sees_demo_name, &seen);
    EXPECT_FALSE(seen);

    /* registered after start-up: the process table and this thread get them */
    EXPECT_EQ(SUCCESS, zend_register_ini_entries(ini_entries, demo_module, tsrm_ls));
    EXPECT_EQ("none", value("demo.name"));
    // Here settings differ from constants: one registered after start-up still reaches threads
    // that start later.
    core_run_thread(thread_sees_demo_name, &seen);
    EXPECT_TRUE(seen);

    zend_unregister_ini_entries(demo_module, tsrm_ls);
    EXPECT_EQ("<none>", value("demo.enabled"));
    core_run_thread(thread_sees_demo_name, &seen);
    EXPECT_FALSE(seen);
}

// Serves as zend_write, which passes no thread handle, so the handle is fetched here. The text
// lands in the buffer that info_table opens.
int write_to_output(const char *str, uint str_length)
{
    TSRMLS_FETCH();
    return php_output_write(str, str_length, tsrm_ls);
}

/* What display_ini_entries writes for a module, as text. */
std::string info_table(int module_number, void ***tsrm_ls)
{
    zend_module_entry module = {};
    zval contents;

    // The table is chosen by module number alone, so the rest of the entry can stay zero.
    module.module_number = module_number;
    php_output_start_default(tsrm_ls);
    display_ini_entries(&module);
    // Copies the text out before the discard drops the buffer, which would otherwise take it
    // along.
    php_output_get_contents(&contents, tsrm_ls);
    php_output_discard(tsrm_ls);
    std::string text(Z_STRVAL(contents), Z_STRLEN(contents));
    zval_dtor(&contents);
    return text;
}

TEST_F(Ini, InfoPageTableOfAModulesSettings)
{
    start({{"demo.enabled", "yes"}});
    // The fixture does not start the output layer, so this test does, and takes it down in reverse
    // order at the end.
    php_output_startup();
    php_output_activate(tsrm_ls);
    zend_write = write_to_output;
    sapi_module.phpinfo_as_text = 1;

    EXPECT_EQ(SUCCESS, alter("demo.name", "custom", ZEND_INI_USER));
    // The local column shows this request's value and the master column the one before it; a
    // boolean entry prints "0" as Off and "yes" as On.
    EXPECT_EQ(SUCCESS, alter("demo.enabled", "0", ZEND_INI_USER));
    EXPECT_EQ("\n"
              "Directive => Local Value => Master Value\n"
              "demo.enabled => Off => On\n"
              "demo.size => 8K => 8K\n"
              "demo.name => custom => none\n"
              "demo.limit => 5 => 5\n"
              "demo.path => no value => no value\n",
              info_table(demo_module, tsrm_ls));
    /* a module without settings gets no table */
    EXPECT_EQ("", info_table(demo_module + 1, tsrm_ls));

    php_output_deactivate(tsrm_ls);
    php_output_shutdown();
}

TEST(IniParsers, SizesWithSuffixes)
{
    // The prefix picks the base, so 010 is octal 8, and a suffix multiplies: -2k is -2 * 1024 =
    // -2048. Text without a leading number gives 0.
    const struct {
        const char *text;
        long value;
    } cases[] = {
        {"12", 12},         {"1K", 1024},     {"1k", 1024}, {"2M", 2 * 1024 * 1024},
        {"1G", 1L << 30},   {"0x10", 16},     {"010", 8},   {"-2k", -2048},
        {"4G", 0}, /* wraps as a 32-bit long */ {"abc", 0},  {"", 0},
    };

    for (const auto &c : cases) {
        EXPECT_EQ(c.value, zend_atol(c.text, strlen(c.text))) << c.text;
        // A length of 0 makes zend_atoi measure the text itself.
        EXPECT_EQ((int) c.value, zend_atoi(c.text, 0)) << c.text;
    }
}

TEST(IniParsers, Booleans)
{
    // Words have to match in full, in any case; other text is read as a number. So "2" gives 2
    // rather than 1, and "on " with its trailing space gives 0.
    const struct {
        const char *text;
        zend_bool value;
    } cases[] = {
        {"1", 1},     {"On", 1},  {"on", 1},  {"YES", 1}, {"True", 1}, {"2", 2},
        {"0", 0},     {"off", 0}, {"no", 0},  {"", 0},    {"on ", 0},  {"truely", 0},
    };

    for (const auto &c : cases) {
        EXPECT_EQ(c.value, zend_ini_parse_bool(c.text, strlen(c.text))) << c.text;
    }
}

} // namespace
