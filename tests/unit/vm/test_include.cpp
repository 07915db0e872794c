/*
** test_include.cpp: include, require, the _once forms and eval. The
** compile step is a test hook in front of zend_compile_file and
** zend_compile_string that builds the op array of a script by its name,
** as a compiler (or an opcode cache) would return it.
*/
#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>

#include "op_builder.h"
#include "vm_env.h"
#include "vm_snippets.h"

// Replaces the compiler: the two compile hooks look a script up in the scripts map and let its
// callback emit ops into a fresh builder. An Include test registers the callbacks it needs after
// SetUp() has emptied the map and installed the hooks, runs a main op array that includes or
// evaluates them, and checks what was printed and raised. TearDown() puts the engine's hooks back
// and removes the temporary directory. The ClassLookup test at the end uses no hooks and calls the
// class lookup functions directly.
typedef std::function<void(op_builder &)> script_body;

static std::map<std::string, script_body> scripts;
static int compiles;

static std::string base_name(const char *path)
{
    const char *slash = strrchr(path, '/');

    return slash ? slash + 1 : path;
}

// The return of 1 added at the end gives an include its usual value; a body that returns by
// itself, such as ret.php, never gets that far. Counting here lets a test see how often a script
// was compiled.
static zend_op_array *build(const char *filename, const script_body &body)
{
    op_builder b(NULL, filename);

    compiles++;
    body(b);
    b.op(ZEND_RETURN, none, b.lit(1));
    return b.finish();
}

/* What compile_file does with a file it cannot open, then the script. */
static zend_op_array *test_compile_file(zend_file_handle *file_handle, int type, void ***tsrm_ls)
{
    auto script = scripts.find(base_name(file_handle->filename));

    if (script == scripts.end()) {
        // type tells the include forms from the require forms, which decides whether this ends in
        // a warning or a fatal error.
        zend_include_open_failed(type, file_handle->filename, tsrm_ls);
        return NULL;
    }
    return build("inc.php", script->second);
}

static zend_op_array *test_compile_string(zval *source, char *filename, void ***tsrm_ls)
{
    // The key is the whole source text, so it must match the evaluated string character for
    // character.
    auto script = scripts.find(Z_STRVAL_P(source));

    return script == scripts.end() ? NULL : build(filename, script->second);
}

class Include : public VmTest {
protected:
    zend_op_array *(*original_compile_file)(zend_file_handle *, int, void ***);
    zend_op_array *(*original_compile_string)(zval *, char *, void ***);
    char dir[64];

    void SetUp() override
    {
        VmTest::SetUp();
        original_compile_file = zend_compile_file;
        original_compile_string = zend_compile_string;
        zend_compile_file = test_compile_file;
        zend_compile_string = test_compile_string;
        scripts.clear();
        compiles = 0;
        // mkdtemp() overwrites the X characters in place, so the template has to be in a writable
        // buffer.
        strcpy(dir, "/tmp/vm-include-XXXXXX");
        ASSERT_TRUE(mkdtemp(dir));
    }

    void TearDown() override
    {
        zend_compile_file = original_compile_file;
        zend_compile_string = original_compile_string;
        std::string rm = std::string("rm -rf ") + dir;
        ASSERT_EQ(0, system(rm.c_str()));
        VmTest::TearDown();
    }

    /* A file on disk (the _once forms open what they include). */
    std::string file(const char *name)
    {
        std::string path = std::string(dir) + "/" + name;
        FILE *f = fopen(path.c_str(), "w");

        // The compile hook never reads the file, so its content does not matter; it only has to
        // exist for the _once forms to open.
        fputs("<?php\n", f);
        fclose(f);
        return path;
    }

    std::string include_path(void)
    {
        const char *path = INI_STR("include_path");

        return path ? path : "";
    }
};

/* echo include $name; */
static void include_and_echo(op_builder &b, operand name, int kind)
{
    operand result = b.var();

    b.op(ZEND_INCLUDE_OR_EVAL, result, name, none, kind);
    echo(b, result);
}

TEST_F(Include, IncludedCodeSharesTheGlobalScopeAndReturnsAValue)
{
    scripts["inc.php"] = [](op_builder &b) {
        echo(b, b.cv("x"));
        assign(b, b.cv("y"), b.lit_str("Y"));
    };
    scripts["ret.php"] = [](op_builder &b) { b.op(ZEND_RETURN, none, b.lit_str("R")); };
    op_builder b;
    operand x = b.cv("x");

    assign(b, x, b.lit_str("X"));
    include_and_echo(b, b.lit_str("inc.php"), ZEND_INCLUDE);
    echo(b, b.cv("y"));
    include_and_echo(b, b.lit_str("ret.php"), ZEND_REQUIRE);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    // X comes from the main script's variable, 1 from the return that build() adds, Y from the
    // variable the included code set, and R from the second script's own return.
    EXPECT_EQ("X1YR", output());
    EXPECT_EQ("", errors());
}

/* function f() { $local = 'L'; include 'inc.php'; echo $set; } */
TEST_F(Include, IncludedCodeInAFunctionSeesItsVariables)
{
    scripts["inc.php"] = [](op_builder &b) {
        echo(b, b.cv("local"));
        assign(b, b.cv("set"), b.lit_str("S"));
    };
    op_builder f("f");
    assign(f, f.cv("local"), f.lit_str("L"));
    f.op(ZEND_INCLUDE_OR_EVAL, f.unused_var(), f.lit_str("inc.php"), none, ZEND_INCLUDE);
    echo(f, f.cv("set"));
    f.ret();
    f.declare();

    op_builder b;
    call(b, "f", {}, false);
    // The include wrote $set into the variables of f(), so at the top level the name is still
    // undefined and raises the notice.
    echo(b, b.cv("set"));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("LS", output());
    EXPECT_EQ("Notice: Undefined variable: set on line 1\n", errors());
}

TEST_F(Include, OnceFormsIncludeAFileOnce)
{
    scripts["once.php"] = [](op_builder &b) { echo(b, b.lit_str("[once]")); };
    std::string path = file("once.php");
    op_builder b;

    include_and_echo(b, b.lit_str(path.c_str()), ZEND_INCLUDE_ONCE);
    include_and_echo(b, b.lit_str(path.c_str()), ZEND_REQUIRE_ONCE);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    // The first 1 is the script's return value, the second the true given for a file already
    // included, since both forms share one list.
    EXPECT_EQ("[once]11", output());
    EXPECT_EQ(1, compiles);
    char *resolved = realpath(path.c_str(), NULL);
    // The table is keyed by the resolved path, and its key length counts the final NUL, hence the
    // + 1.
    EXPECT_TRUE(zend_hash_exists(&EG(included_files), resolved, strlen(resolved) + 1));
    free(resolved);
}

TEST_F(Include, MissingFilesWarnAndIncludeReturnsFalse)
{
    op_builder b;

    include_and_echo(b, b.lit_str("none.php"), ZEND_INCLUDE);
    include_and_echo(b, b.lit_str("gone.php"), ZEND_INCLUDE_ONCE);
    echo(b, b.lit_str("."));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ(".", output());
    // The include path comes from the settings, so the expected text is put together at run time.
    // Each file gives two warnings, one for the stream and one for the include. The false results
    // print nothing.
    EXPECT_EQ("Warning: include(none.php): failed to open stream: No such file or directory on "
              "line 1\n"
              "Warning: include(): Failed opening 'none.php' for inclusion (include_path='" +
                  include_path() + "') on line 1\n"
                                   "Warning: include_once(gone.php): failed to open stream: No "
                                   "such file or directory on line 1\n"
                                   "Warning: include_once(): Failed opening 'gone.php' for "
                                   "inclusion (include_path='" +
                  include_path() + "') on line 1\n",
              errors());
}

TEST_F(Include, MissingRequiredFilesAreFatal)
{
    op_builder b;

    include_and_echo(b, b.lit_str("none.php"), ZEND_REQUIRE_ONCE);
    echo(b, b.lit_str("not reached"));
    b.ret();
    EXPECT_FALSE(run(b.finish()));
    EXPECT_EQ("", output());
    EXPECT_EQ("Warning: require_once(none.php): failed to open stream: No such file or "
              "directory on line 1\n"
              "Fatal error: require_once(): Failed opening required 'none.php' (include_path='" +
                  include_path() + "') on line 1\n",
              errors());
}

TEST_F(Include, EvalRunsCodeInTheScopeAndFromC)
{
    scripts["$e = 'E';"] = [](op_builder &b) { assign(b, b.cv("e"), b.lit_str("E")); };
    // zend_eval_string() puts a return in front of the expression and a semicolon after it when a
    // result is wanted, so the 6 * 7 passed below is looked up under this key.
    scripts["return 6 * 7;"] = [](op_builder &b) {
        operand t = b.tmp();
        b.op(ZEND_MUL, t, b.lit(6), b.lit(7));
        b.op(ZEND_RETURN, none, t);
    };
    op_builder b;

    b.op(ZEND_INCLUDE_OR_EVAL, b.unused_var(), b.lit_str("$e = 'E';"), none, ZEND_EVAL);
    echo(b, b.cv("e"));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("E", output());

    zval result;
    ASSERT_EQ(SUCCESS, zend_eval_string((char *) "6 * 7", &result, (char *) "test", tsrm_ls));
    EXPECT_EQ(IS_LONG, Z_TYPE(result));
    EXPECT_EQ(42, Z_LVAL(result));
}

class ClassLookup : public VmTest {};

/* function __autoload($name) { echo $name; } */
TEST_F(ClassLookup, FindsClassesByAnyCaseAndAsksAutoloadForOthers)
{
    zend_class_entry entry, **found = NULL;
    zend_class_entry *pentry = &entry;

    memset(&entry, 0, sizeof(entry));
    entry.name = "Known";
    // The table stores a pointer to the local entry, so it must be removed again before this test
    // returns. The key is lower case because a lookup lowers the name first.
    zend_hash_add(EG(class_table), "known", sizeof("known"), &pentry, sizeof(pentry), NULL);
    op_builder autoload("__autoload");
    autoload.param("name");
    echo(autoload, autoload.cv("name"));
    autoload.ret();
    autoload.declare();

    // The leading backslash is dropped and the rest lowered, so these 6 characters become known.
    EXPECT_EQ(SUCCESS, zend_lookup_class_ex("\\KNOWN", 6, NULL, 1, &found, tsrm_ls));
    EXPECT_EQ(&entry, *found);
    EXPECT_EQ(FAILURE, zend_lookup_class_ex("Missing", 7, NULL, 0, &found, tsrm_ls));
    EXPECT_EQ("", output());
    // This form does ask autoload, which prints the name; the lookup still fails because no class
    // gets declared.
    EXPECT_EQ(FAILURE, zend_lookup_class("Missing", 7, &found, tsrm_ls));
    EXPECT_EQ("Missing", output());
    zend_hash_del(EG(class_table), "known", sizeof("known"));
}
