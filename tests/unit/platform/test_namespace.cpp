// Names and namespaces of kernel objects: which names are one object,
// which namespaces are refused, and that objects stay private to the user
// who made them.
#include <windows.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "object_namespace.h"
#include "platform_test_support.h"

namespace {

// chown takes a bare number, so no account with this id has to exist.
const uid_t stranger = 12345;

// INVALID_HANDLE_VALUE asks for shared memory with no file of the caller's behind it. The size is
// the same in each call, so the calls differ by name only.
HANDLE create_mapping(const char *name)
{
    return CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, 4096, name);
}

// Gives tests the file behind an object, so that they can inspect or replace it without going
// through the API. The kind is 'm' or 'x', as in expect_refused.
std::string object_path(char kind, const char *name)
{
    char path[WIN32_OBJECT_PATH_SIZE];
    EXPECT_EQ(win32_object_path(kind, name, path, sizeof path), 0u);
    return path;
}

// Cuts at the last slash: "/a/b/c" becomes "/a/b".
std::string directory_of(const std::string &path)
{
    return path.substr(0, path.rfind('/'));
}

// Creating and opening that name fail alike, for each kind of object in
// kinds ('m' mappings, 'x' mutexes).
void expect_refused(const char *kinds, const char *name, DWORD error)
{
    // Each letter of kinds is one round, so "mx" covers both kinds and a single letter just one.
    // The error of the create is checked inside the branch, before the open can replace it; the
    // check after the branches belongs to the open.
    for (const char *kind = kinds; *kind; kind++) {
        SCOPED_TRACE(*kind);
        if (*kind == 'm') {
            EXPECT_EQ(create_mapping(name), nullptr);
            EXPECT_EQ(GetLastError(), error);
            EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name), nullptr);
        } else {
            EXPECT_EQ(CreateMutexA(NULL, FALSE, name), nullptr);
            EXPECT_EQ(GetLastError(), error);
            EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name), nullptr);
        }
        EXPECT_EQ(GetLastError(), error);
    }
}

} // namespace

TEST(Namespace, SeparatesObjectsOfTheSameName)
{
    HANDLE outer = create_mapping("same-name");
    ASSERT_NE(outer, nullptr);
    {
        // In force until the closing brace. The outer mapping stays open meanwhile, so its name is
        // really taken when the inner lookup fails.
        scoped_namespace inner("inner");
        EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "same-name"), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
        HANDLE other = create_mapping("same-name");
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        CloseHandle(other);
    }
    HANDLE again = create_mapping("same-name");
    // Back in the first namespace the name leads to the outer mapping again, untouched by the
    // inner one's creation and closing.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(again);
    CloseHandle(outer);
}

TEST(Namespace, BadNamespacesAreRefused)
{
    // The last entry consists of digits and a letter only, so its length is what gets it refused.
    for (const char *bad : {"../escape", "a/b", ".", "..", ".hidden", "with space", "tab\t",
                            "0123456789012345678901234567890123456789012345678901234567890123x"}) {
        SCOPED_TRACE(bad);
        const char *saved = getenv("WIN32_NAMESPACE");
        // Copied because setenv may invalidate the pointer that getenv returned.
        std::string restore = saved ? saved : "";
        setenv("WIN32_NAMESPACE", bad, 1);
        // Uses EXPECT checks only, so a failure does not skip the restoring of the environment
        // below.
        expect_refused("mx", "object", ERROR_INVALID_NAME);
        // A variable that was not set is removed again, since set but empty is a different state.
        if (saved)
            setenv("WIN32_NAMESPACE", restore.c_str(), 1);
        else
            unsetenv("WIN32_NAMESPACE");
    }
}

TEST(Namespace, NamesStayDistinctWhateverTheyContain)
{
    // Pairs that a careless mapping to file names would merge: "a/b" with "a_b" if slashes became
    // underscores, and "a/b" with "a%2Fb" if slashes were escaped but percent signs were not. Used
    // as they are, "." and ".." would name directories.
    const char *names[] = {"/tmp/spindlecache.cli", "_tmp_spindlecache.cli", "a/b", "a_b", "a%2Fb",
                           "a\\b", "C:\\x", ".", "..", "%"};
    // All mappings stay open until the loop is done, so a clash with an earlier name shows as
    // ERROR_ALREADY_EXISTS.
    std::vector<HANDLE> handles;
    for (const char *name : names) {
        SCOPED_TRACE(name);
        HANDLE mapping = create_mapping(name);
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "no other name is the same object";
        handles.push_back(mapping);
    }
    for (HANDLE h : handles)
        CloseHandle(h);

    // The longest plain name that is accepted; one character more is refused below.
    std::string longest(254, 'n');
    HANDLE mutex = CreateMutexA(NULL, FALSE, longest.c_str());
    EXPECT_NE(mutex, nullptr);
    CloseHandle(mutex);
    expect_refused("mx", std::string(255, 'n').c_str(), ERROR_FILENAME_EXCED_RANGE);
    // Only 90 characters, yet too long: a slash takes up more than one in the stored form. At
    // three each, as in "%2F", it comes to 270.
    expect_refused("mx", std::string(90, '/').c_str(), ERROR_FILENAME_EXCED_RANGE);
}

TEST(Namespace, ObjectsArePrivateToTheirUser)
{
    HANDLE mapping = create_mapping("private");
    ASSERT_NE(mapping, nullptr);
    const std::string path = object_path('m', "private");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask strips the file type bits from st_mode, leaving the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, geteuid());
    ASSERT_EQ(stat(directory_of(path).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    CloseHandle(mapping);
}

TEST(Namespace, NamespaceOpenToOthersIsRefused)
{
    // A namespace of its own keeps the chmod below away from the directory that other tests use.
    scoped_namespace ns("opened");
    HANDLE mapping = create_mapping("first");
    ASSERT_NE(mapping, nullptr);
    CloseHandle(mapping);
    const std::string dir = directory_of(object_path('m', "first"));
    // Others may now list and enter the directory but not write to it, and that alone has to be
    // enough for a refusal.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    expect_refused("mx", "second", ERROR_ACCESS_DENIED);
    ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
    // The same name works once the mode is back, so the refusal came from the permissions and left
    // nothing behind.
    mapping = create_mapping("second");
    EXPECT_NE(mapping, nullptr) << "private again";
    CloseHandle(mapping);
}

TEST(Namespace, LinkInPlaceOfAnObjectIsRefused)
{
    scratch_dir dir;
    const std::string target = dir.file("target");
    int fd = open(target.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // Known content: an open that followed the link and truncated or resized its target would
    // change the four bytes.
    ASSERT_EQ(write(fd, "keep", 4), 4);
    close(fd);
    HANDLE mapping = create_mapping("placeholder");  // makes the namespace directory
    ASSERT_NE(mapping, nullptr);
    CloseHandle(mapping);

    for (char kind : {'m', 'x'}) {
        const std::string path = object_path(kind, "linked");
        // Clears what an earlier run may have left, as symlink fails on an existing path.
        unlink(path.c_str());
        ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
        expect_refused(std::string(1, kind).c_str(), "linked", ERROR_ACCESS_DENIED);
        unlink(path.c_str());
    }
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 4) << "the link's target is untouched";
}

TEST(Namespace, AnotherUsersObjectIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making an object of another user needs root";
    HANDLE mapping = create_mapping("placeholder");
    ASSERT_NE(mapping, nullptr);
    CloseHandle(mapping);

    for (char kind : {'m', 'x'}) {
        SCOPED_TRACE(kind);
        const std::string path = object_path(kind, "foreign");
        unlink(path.c_str());
        // O_EXCL makes sure the file is new. Mode and size match what a real object would have, so
        // the owner is the only thing out of place.
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 4096), 0);
        ASSERT_EQ(fchown(fd, stranger, stranger), 0);
        close(fd);
        // Root can open the file regardless of its mode, so the refusal has to come from a check
        // of the owner.
        expect_refused(std::string(1, kind).c_str(), "foreign", ERROR_ACCESS_DENIED);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0) << "another user's file is left alone";
        EXPECT_EQ(st.st_uid, stranger);
        unlink(path.c_str());
    }
}

TEST(Namespace, AnotherUsersNamespaceIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a directory to another user needs root";
    scoped_namespace ns("foreign");
    HANDLE mapping = create_mapping("first");
    ASSERT_NE(mapping, nullptr);
    CloseHandle(mapping);
    const std::string dir = directory_of(object_path('m', "first"));
    // The mode stays 0700, so this differs from NamespaceOpenToOthersIsRefused in the owner alone.
    ASSERT_EQ(chown(dir.c_str(), stranger, stranger), 0);
    expect_refused("mx", "second", ERROR_ACCESS_DENIED);
    // Hands the directory back to root, the user this test runs as, so that the namespace can be
    // used again.
    ASSERT_EQ(chown(dir.c_str(), 0, 0), 0);
}
