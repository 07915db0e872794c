/*
** test_files.cpp: files and paths: writing and reading whole files and
** streams, the file system tests and changes, and the parts of paths.
*/
#include "builtins_env.h"

#include <unistd.h>

// Gives each test a temporary directory of its own on top of the started engine, and removes it
// afterwards. Tests name their files through path(), which returns a quoted literal ready to be
// joined into an argument list, while expected warnings use dir itself, without quotes. Within a
// test the calls build on each other's files, so their order matters.
class BuiltinFiles : public Builtins {
protected:
    std::string dir;

    void SetUp() override
    {
        Builtins::SetUp();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a string constant.
        char tmpl[] = "/tmp/builtins-files-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(0, system(cmd.c_str()));
        // The engine goes down last, in the reverse order of SetUp.
        Builtins::TearDown();
    }
    /* The path of a name in the test's directory, as a literal. */
    std::string path(const char *name) { return "'" + dir + "/" + name + "'"; }
};

TEST_F(BuiltinFiles, WholeFilesAreWrittenAndRead)
{
    std::string f = path("a.txt");
    EXPECT_EQ("6", value("file_put_contents", (f + ", \"one\\ntw\"").c_str()));
    // The array's elements are joined without a separator, "o\n" then '' then 3, which makes 3
    // bytes, and the flag 8 puts them after the first 6. The file is then "one\ntwo\n3", the 9
    // bytes that the later lines rely on.
    EXPECT_EQ("3", value("file_put_contents", (f + ", [\"o\\n\", '', 3], 8").c_str()));
    EXPECT_EQ("'one\\x0Atwo\\x0A3'", value("file_get_contents", f.c_str()));
    // Offset 2 and length 3 take the bytes 'e', newline and 't', so the read crosses a line end.
    EXPECT_EQ("'e\\x0At'", value("file_get_contents", (f + ", false, null, 2, 3").c_str()));
    EXPECT_EQ("['one\\x0A', 'two\\x0A', '3']", value("file", f.c_str()));
    EXPECT_EQ("['one', 'two', '3']", value("file", (f + ", 2").c_str()));
    EXPECT_EQ("9", value("filesize", f.c_str()));
    call_result r = call("file_get_contents", path("missing").c_str());
    EXPECT_EQ("false", r.value);
    EXPECT_EQ("Warning: file_get_contents(" + dir +
                  "/missing): failed to open stream: No such file or directory",
              r.errors);
}

TEST_F(BuiltinFiles, StreamsReadLineByLine)
{
    std::string f = path("s.txt");
    call("file_put_contents", (f + ", \"ab\\ncd\"").c_str());
    // The stream needs a heap value that can be passed on as an argument and released at the end,
    // so a parsed null serves as the container for the result of fopen.
    zval *fp = php_literal("null");
    zend_function *fopen_f;
    zend_hash_find(EG(function_table), "fopen", sizeof("fopen"), (void **) &fopen_f);
    zval *args[] = {php_literal(f.c_str()), php_literal("'r'")};
    zend_call_internal_function(fopen_f, 2, args, fp, tsrm_ls);
    // Everything below needs an open stream, so a failure stops the test here.
    ASSERT_EQ(IS_RESOURCE, Z_TYPE_P(fp));
    // A resource has no literal notation, so call() can't pass one; this calls the function with
    // the open stream and an optional second argument.
    auto on_stream = [&](const char *name, zval *extra) {
        zend_function *f;
        zval result;
        std::string lc(name);
        zend_hash_find(EG(function_table), lc.c_str(), lc.size() + 1, (void **) &f);
        zval *argv[] = {fp, extra};
        zend_call_internal_function(f, extra ? 2 : 1, argv, &result, tsrm_ls);
        std::string rendered = render(&result);
        zval_dtor(&result);
        return rendered;
    };
    EXPECT_EQ("'ab\\x0A'", on_stream("fgets", nullptr));
    EXPECT_EQ("false", on_stream("feof", nullptr));
    EXPECT_EQ("3", on_stream("ftell", nullptr));
    EXPECT_EQ("'cd'", on_stream("fgets", nullptr));
    // The last line has no newline, so reading it runs into the end of the file and sets the end
    // flag. After the first line, at offset 3, it was still clear.
    EXPECT_EQ("true", on_stream("feof", nullptr));
    EXPECT_EQ("false", on_stream("fgets", nullptr));
    EXPECT_EQ("true", on_stream("rewind", nullptr));
    zval *two = php_literal("2");
    EXPECT_EQ("'ab'", on_stream("fread", two));
    EXPECT_EQ("true", on_stream("fclose", nullptr));
    // The first fclose ended the resource, so the same handle is refused; only the returned false
    // is checked.
    EXPECT_EQ("false", on_stream("fclose", nullptr));
    zval_ptr_dtor(&two);
    zval_ptr_dtor(&args[0]);
    zval_ptr_dtor(&args[1]);
    zval_ptr_dtor(&fp);
}

TEST_F(BuiltinFiles, TheFileSystemIsTestedAndChanged)
{
    std::string d = path("sub/deeper");
    std::string f = path("x");
    // The rows run in order on one directory: x is created, renamed to y, copied back and deleted,
    // so the second unlink must fail. rmdir removes only 'deeper', which leaves 'sub' for the
    // realpath row to pass through. The strings behind the c_str() pointers are temporaries that
    // live until this whole call ends, so the table can't be moved into a variable as it stands.
    expect_calls(this, {
        {"file_exists", f.c_str(), "false", ""},
        {"mkdir", (d + ", 0777, true").c_str(), "true", ""},
        {"is_dir", d.c_str(), "true", ""},
        {"mkdir", d.c_str(), "false", "Warning: mkdir(): File exists"},
        {"touch", f.c_str(), "true", ""},
        {"is_file", f.c_str(), "true", ""},
        {"is_dir", f.c_str(), "false", ""},
        {"rename", (f + ", " + path("y")).c_str(), "true", ""},
        {"copy", (path("y") + ", " + f).c_str(), "true", ""},
        {"unlink", f.c_str(), "true", ""},
        {"unlink", f.c_str(), "false", ("Warning: unlink(" + dir + "/x): No such file or directory").c_str()},
        {"rmdir", d.c_str(), "true", ""},
        {"realpath", path("sub/../y").c_str(), ("'" + dir + "/y'").c_str(), ""},
        {"realpath", path("nothing").c_str(), "false", ""},
    });
}

TEST_F(Builtins, PathsSplitIntoParts)
{
    // A suffix is not cut when it is the whole name, so '.d' stays. Only the last dot starts an
    // extension: 'lib.inc.php' gives 'php' and 'lib.inc'. Without a dot the array has no
    // 'extension' entry at all, but asking for that part alone gives ''.
    expect_calls(this, {
        {"basename", "'/etc/sudoers.d'", "'sudoers.d'", ""},
        {"basename", "'/etc/sudoers.d', '.d'", "'sudoers'", ""},
        {"basename", "'/etc/'", "'etc'", ""},
        {"basename", "'.d', '.d'", "'.d'", ""},
        {"dirname", "'/etc/passwd'", "'/etc'", ""},
        {"dirname", "'/etc/'", "'/'", ""},
        {"dirname", "'file'", "'.'", ""},
        {"dirname", "'/'", "'/'", ""},
        {"dirname", "'a/b//c'", "'a/b'", ""},
        {"pathinfo", "'/www/htdocs/inc/lib.inc.php'",
         "['dirname' => '/www/htdocs/inc', 'basename' => 'lib.inc.php', 'extension' => 'php', "
         "'filename' => 'lib.inc']", ""},
        {"pathinfo", "'/a/b.txt', 4", "'txt'", ""},
        {"pathinfo", "'noext', 4", "''", ""},
        {"pathinfo", "'noext'", "['dirname' => '.', 'basename' => 'noext', 'filename' => 'noext']", ""},
    });
}

TEST_F(BuiltinFiles, DirectoriesListTheirEntries)
{
    // b is made before a, so the listing shows sorting and not the order of creation.
    call("touch", path("b").c_str());
    call("touch", path("a").c_str());
    expect_calls(this, {
        {"scandir", ("'" + dir + "'").c_str(), "['.', '..', 'a', 'b']", ""},
        {"scandir", ("'" + dir + "', 1").c_str(), "['b', 'a', '..', '.']", ""},
        {"scandir", "''", "false", "Warning: scandir(): Directory name cannot be empty"},
        {"opendir", path("missing").c_str(), "false",
         ("Warning: opendir(" + dir + "/missing): failed to open dir: No such file or directory").c_str()},
    });
    std::string temp = value("tempnam", ("'" + dir + "', 'pre'").c_str());
    EXPECT_EQ(0u, temp.find("'" + dir + "/pre")) << temp;
    // temp was rendered with its quotes, so it can go back in as an argument unchanged.
    EXPECT_EQ("true", value("is_file", temp.c_str()));
}
