/*
** test_virtual_cwd.cpp: real paths (relative names, symbolic links, '\'
** separators, missing files) and plain path expansion.
*/
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tsrm_virtual_cwd.h"

namespace {

/* A directory with dir/file.php and link.php -> dir/file.php, made the
** working directory for the test. */
class RealPath : public ::testing::Test {
protected:
    // The path as realpath gives it, not the mkdtemp template, so that expected strings still
    // match where /tmp itself is a symbolic link.
    std::string root;
    // Where TearDown goes back to; it has to be read before the chdir to root, or the process
    // would stay in a directory that is about to be removed.
    char saved_cwd[MAXPATHLEN];

    void SetUp() override
    {
        char templ[] = "/tmp/core-cwd-XXXXXX";
        char real[MAXPATHLEN];

        ASSERT_NE(nullptr, mkdtemp(templ));
        ASSERT_NE(nullptr, realpath(templ, real));
        root = real;
        ASSERT_EQ(0, mkdir((root + "/dir").c_str(), 0700));
        FILE *f = fopen((root + "/dir/file.php").c_str(), "w");
        ASSERT_NE(nullptr, f);
        fclose(f);
        ASSERT_EQ(0, symlink((root + "/dir/file.php").c_str(), (root + "/link.php").c_str()));
        ASSERT_NE(nullptr, getcwd(saved_cwd, sizeof(saved_cwd)));
        ASSERT_EQ(0, chdir(root.c_str()));
    }

    void TearDown() override
    {
        EXPECT_EQ(0, chdir(saved_cwd));
        // rmdir takes empty directories only, so the link and the file go first, then dir, then
        // root.
        unlink((root + "/link.php").c_str());
        unlink((root + "/dir/file.php").c_str());
        rmdir((root + "/dir").c_str());
        rmdir(root.c_str());
    }

    std::string real(const char *path)
    {
        char buf[MAXPATHLEN];
        char *result = tsrm_realpath(path, buf, NULL);

        if (!result) {
            return "<none>";
        }
        // Compares addresses, not text: with a buffer supplied, the result must be that very
        // buffer.
        EXPECT_EQ(buf, result);
        return result;
    }
};

TEST_F(RealPath, ResolvesRelativeNamesLinksAndBackslashes)
{
    std::string file = root + "/dir/file.php";
    // The empty path resolves to the working directory. "missing/../dir/file.php" fails although
    // folding the dots by text alone would lead to an existing file: each directory passed through
    // has to exist.
    const struct {
        const char *path;
        std::string expected;
    } cases[] = {
        {"dir/file.php", file},
        {"./dir/../dir/file.php", file},
        {"link.php", file},
        {"dir\\file.php", file},
        {".\\link.php", file},
        {"", root},
        {"dir", root + "/dir"},
        {"dir/missing.php", "<none>"},
        {"missing/../dir/file.php", "<none>"},
    };

    for (const auto &c : cases) {
        EXPECT_EQ(c.expected, real(c.path)) << c.path;
    }
    EXPECT_EQ(file, real((root + "\\dir\\file.php").c_str()));
}

TEST_F(RealPath, VirtualRealpathAndMallocedResults)
{
    char buf[MAXPATHLEN];
    // Without a buffer the result is allocated and belongs to the caller, hence the free below.
    char *copy = tsrm_realpath("link.php", NULL, NULL);

    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(root + "/dir/file.php", copy);
    free(copy);
    EXPECT_EQ(buf, virtual_realpath("dir/file.php", buf, NULL));
    EXPECT_EQ(root + "/dir/file.php", buf);
    EXPECT_EQ(nullptr, virtual_realpath("nothing.php", buf, NULL));
}

std::string expand(const char *cwd, const char *path, int mode)
{
    cwd_state state;

    state.cwd = strdup(cwd);
    state.cwd_length = strlen(cwd);
    // Non-zero means the path was refused. On success the expanded path is in state.cwd, which is
    // copied into result before it is freed.
    std::string result = virtual_file_ex(&state, path, NULL, mode) ? "<refused>" : state.cwd;
    free(state.cwd);
    return result;
}

TEST_F(RealPath, ExpansionFoldsDotsWithoutTouchingTheFiles)
{
    // From /srv/www two ".." reach the root and a third stays there, so "../../../x" gives "/x".
    // CWD_EXPAND works on the text alone and leaves link.php as it is; CWD_FILEPATH follows the
    // link but accepts a missing file; CWD_REALPATH refuses one.
    const struct {
        const char *cwd, *path;
        int mode;
        std::string expected;
    } cases[] = {
        {"/srv/www", "a/./b/../c.php", CWD_EXPAND, "/srv/www/a/c.php"},
        {"/srv/www", "../../../x", CWD_EXPAND, "/x"},
        {"/srv/www", "\\etc\\\\php.ini", CWD_EXPAND, "/etc/php.ini"},
        {"/srv/www", "", CWD_EXPAND, "/srv/www"},
        {"/", "..", CWD_EXPAND, "/"},
        {"/srv/www", "new/file.php", CWD_FILEPATH, "/srv/www/new/file.php"},
        {"/srv/www", "new/file.php", CWD_REALPATH, "<refused>"},
        {root.c_str(), "link.php", CWD_FILEPATH, root + "/dir/file.php"},
        {root.c_str(), "link.php", CWD_EXPAND, root + "/link.php"},
    };

    for (const auto &c : cases) {
        EXPECT_EQ(c.expected, expand(c.cwd, c.path, c.mode)) << c.cwd << " + " << c.path;
    }
}

// A verifier for virtual_file_ex that turns down whatever it is given: non-zero means refused.
int refuse_all(const cwd_state *state)
{
    return 1;
}

TEST_F(RealPath, ARefusedPathLeavesTheState)
{
    cwd_state state;

    state.cwd = strdup("/srv");
    state.cwd_length = 4;
    EXPECT_EQ(1, virtual_file_ex(&state, "x", refuse_all, CWD_EXPAND));
    // The refusal must leave the old directory in place, not the expanded "/srv/x".
    EXPECT_STREQ("/srv", state.cwd);
    free(state.cwd);
}

} // namespace
