/*
** test_config.cpp: where the configuration comes from: php.ini found
** through the server's override (a directory or a file), the server's
** entries (-d) over it, the built-in defaults under both, and warnings
** for a broken php.ini.
*/
#include <fstream>
#include <unistd.h>

#include "main_engine.h"

class Config : public MainEngine {
protected:
    std::string dir;

    // Makes the directory before the engine starts; the tests then write their php.ini and call
    // restart() to have it read.
    void SetUp() override
    {
        char tmpl[] = "/tmp/main-config-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir = tmpl;
        MainEngine::SetUp();
    }

    void TearDown() override
    {
        // The engine stops before the files it was configured from are removed.
        MainEngine::TearDown();
        unlink((dir + "/php.ini").c_str());
        unlink((dir + "/other.ini").c_str());
        rmdir(dir.c_str());
    }

    void write(const char *name, const char *text)
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when restart() reads it.
        std::ofstream((dir + "/" + name).c_str()) << text;
    }

    // Reads one setting in a request of its own, so it must not be called while a request is open.
    std::string setting(const char *name)
    {
        start_request();
        std::string value = call_string("ini_get", {name});
        end_request();
        return value;
    }
};

TEST_F(Config, ServerEntriesOverridePhpIniWhichOverridesDefaults)
{
    // memory_limit is given twice, 64M here and 32M by the server, and the server's must win.
    // display_errors is given in neither place, so its built-in value shows.
    write("php.ini", "include_path = /from/ini\n"
                     "memory_limit = 64M\n"
                     "[Errors]\n"
                     "log_errors = Off\n");
    restart("memory_limit=32M\n", dir.c_str());

    EXPECT_EQ("/from/ini", setting("include_path"));
    EXPECT_EQ("32M", setting("memory_limit")) << "-d wins over php.ini";
    // Off is stored as an empty string, not as "0".
    EXPECT_EQ("", setting("log_errors"));
    EXPECT_EQ("1", setting("display_errors")) << "built-in default";
    ASSERT_NE(nullptr, php_ini_opened_path);
    EXPECT_EQ(dir + "/php.ini", php_ini_opened_path);
}

TEST_F(Config, TheOverrideMayNameTheFileItself)
{
    write("other.ini", "include_path = /other\n");
    restart(NULL, (dir + "/other.ini").c_str());
    EXPECT_EQ("/other", setting("include_path"));
}

TEST_F(Config, IgnoringPhpIniLeavesTheDefaults)
{
    write("php.ini", "include_path = /from/ini\n");
    // The file exists, but without an override path startup() leaves php_ini_path_override alone
    // and nothing is opened.
    restart(NULL);
    EXPECT_EQ(".:/usr/share/php", setting("include_path"));
    EXPECT_EQ(nullptr, php_ini_opened_path);
}

TEST_F(Config, AnyNameIsKeptForLaterLookups)
{
    write("php.ini", "custom.count = 5\ncustom.name = \"five\"\n");
    restart("custom.count=6\n", dir.c_str());

    long count;
    char *name;
    // These names belong to no registered setting, so ini_get would not know them; the cfg_get
    // functions read the parsed configuration itself. Here too the server's 6 replaces the file's
    // 5.
    EXPECT_EQ(SUCCESS, cfg_get_long("custom.count", &count));
    EXPECT_EQ(6, count);
    EXPECT_EQ(SUCCESS, cfg_get_string("custom.name", &name));
    EXPECT_STREQ("five", name);
    EXPECT_EQ(FAILURE, cfg_get_string("custom.missing", &name));
    EXPECT_EQ(nullptr, cfg_get_entry("extension", sizeof("extension")))
        << "library lines are not settings";
}

TEST_F(Config, ABrokenPhpIniWarnsWithItsLineAndKeepsWhatCameBefore)
{
    write("php.ini", "include_path = /before\nthis line is broken\nmemory_limit = 1M\n");
    restart(NULL, dir.c_str());

    // Taken straight after restart(), since the warning was logged during the start-up.
    std::vector<std::string> log = take_log();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(0u, log[0].find("PHP Warning:  syntax error"));
    EXPECT_NE(std::string::npos, log[0].find(" in " + dir + "/php.ini on line 2"));
    EXPECT_EQ("/before", setting("include_path"));
    EXPECT_EQ("128M", setting("memory_limit"));
}
