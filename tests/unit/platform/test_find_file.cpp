// FindFirstFileA/FindNextFileA/FindClose with wildcards in the last
// component, and DeleteFileA, with '\' or '/' as separators.
#include <windows.h>

#include <gtest/gtest.h>
#include <io.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <set>
#include <string>

#include "platform_test_support.h"

namespace {

// The set makes a comparison independent of the order in which a directory is listed. It also
// swallows duplicates, so a name reported twice is only noticed where the result of insert() is
// checked, as in DeletingWhatItFindsVisitsEveryEntryOnce.
typedef std::set<std::string> names;

// Every name the search reports, or {"!<error>"} when it finds nothing.
names search(const std::string &pattern)
{
    WIN32_FIND_DATAA data;
    HANDLE handle = FindFirstFileA(pattern.c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE)
        return {"!" + std::to_string(GetLastError())};
    names found;
    // FindFirstFileA has already filled data with the first match, so the body must run before
    // FindNextFileA overwrites it.
    do
        found.insert(data.cFileName);
    while (FindNextFileA(handle, &data));
    // Read before FindClose, which may set the last error itself. It tells a search that ran to
    // its end from one that broke off.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(handle));
    return found;
}

WIN32_FIND_DATAA describe(const std::string &path)
{
    // Zeroed because EXPECT_NE lets the function go on: after a failed search the caller gets an
    // empty record, not stack garbage.
    WIN32_FIND_DATAA data = {};
    HANDLE handle = FindFirstFileA(path.c_str(), &data);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << path;
    if (handle != INVALID_HANDLE_VALUE)
        FindClose(handle);
    return data;
}

// Returns void because ASSERT_GE needs it. A failed open leaves only this helper, and the calling
// test carries on with the failure recorded.
void write_file(const std::string &path, const char *text)
{
    int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path;
    _write(fd, text, static_cast<unsigned>(strlen(text)));
    _close(fd);
}

} // namespace

class FindFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_file(dir.file("spindlecache-a"), "abc");
        write_file(dir.file("spindlecache-bb"), "");
        write_file(dir.file("other.txt"), "");
        ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0700), 0);
        write_file(dir.file("sub/spindlecache-c"), "");
        // The target is relative to the directory that holds the link, so it leads to the "sub"
        // made above.
        ASSERT_EQ(symlink("sub", dir.file("link").c_str()), 0);
    }

    scratch_dir dir;
};

TEST_F(FindFile, PatternsMatchTheLastComponent)
{
    // The two errors separate an existing directory without a match from a directory that does not
    // exist.
    const std::string no_match = "!" + std::to_string(ERROR_FILE_NOT_FOUND);
    const std::string no_path = "!" + std::to_string(ERROR_PATH_NOT_FOUND);
    struct { const char *pattern; names expected; } cases[] = {
        {"\\spindlecache*", {"spindlecache-a", "spindlecache-bb"}},
        {"/spindlecache-?", {"spindlecache-a"}},
        {"\\spindlecache-??", {"spindlecache-bb"}},
        {"/*.txt", {"other.txt"}},
        {"/s*b", {"spindlecache-bb", "sub"}},
        {"/*he-b*", {"spindlecache-bb"}},
        {"/other.txt", {"other.txt"}},
        {"/*", {".", "..", "spindlecache-a", "spindlecache-bb", "other.txt", "sub", "link"}},
        {"\\sub\\*-c", {"spindlecache-c"}},
        {"/spindlecache", {no_match}},
        {"/nothing*", {no_match}},
        {"/", {no_match}},
        {"/missing/*", {no_path}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(search(dir.path() + c.pattern), c.expected);
    }
}

TEST_F(FindFile, ReportsKindSizeAndTime)
{
    // Access time comes first, modification time second. They differ, so a mix-up of the two would
    // show in ftLastWriteTime.
    struct utimbuf times = {1000000000, 1234567890};
    ASSERT_EQ(utime(dir.file("spindlecache-a").c_str(), &times), 0);
    WIN32_FIND_DATAA file = describe(dir.file("spindlecache-a"));
    // Compared whole, not masked, because FILE_ATTRIBUTE_NORMAL is only valid on its own.
    EXPECT_EQ(file.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(file.nFileSizeLow, 3u);
    EXPECT_EQ(file.nFileSizeHigh, 0u);
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    uint64_t ticks = (static_cast<uint64_t>(file.ftLastWriteTime.dwHighDateTime) << 32) |
                     file.ftLastWriteTime.dwLowDateTime;
    // FILETIME counts 100 ns ticks from 1601, and 11644473600 seconds lie between 1601 and 1970.
    // Here that gives 12879041490 seconds, or 128790414900000000 ticks.
    EXPECT_EQ(ticks, (1234567890ull + 11644473600ull) * 10000000ull);

    EXPECT_EQ(describe(dir.file("sub")).dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY,
              FILE_ATTRIBUTE_DIRECTORY);
    // A link is never reported as a directory, so a deleting walk stays out.
    DWORD link = describe(dir.file("link")).dwFileAttributes;
    EXPECT_EQ(link & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(link & FILE_ATTRIBUTE_REPARSE_POINT, FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST_F(FindFile, DeletingWhatItFindsVisitsEveryEntryOnce)
{
    for (int i = 0; i < 50; i++)
        write_file(dir.file("spindlecache-" + std::to_string(i)), "x");
    WIN32_FIND_DATAA data;
    HANDLE handle = FindFirstFileA((dir.path() + "\\spindlecache-*").c_str(), &data);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    names deleted;
    do {
        EXPECT_TRUE(deleted.insert(data.cFileName).second) << data.cFileName;
        // Deletes while the search is still open: entries that vanish from the directory must not
        // make the search skip or repeat others.
        EXPECT_TRUE(DeleteFileA((dir.path() + "\\" + data.cFileName).c_str()));
    } while (FindNextFileA(handle, &data));
    FindClose(handle);
    // The 50 files made here and the two from SetUp. A skipped entry would make the number
    // smaller.
    EXPECT_EQ(deleted.size(), 52u);
    EXPECT_EQ(search(dir.path() + "/*"), names({".", "..", "other.txt", "sub", "link"}));
}

TEST_F(FindFile, DeleteFileRemovesFilesOnly)
{
    EXPECT_TRUE(DeleteFileA((dir.path() + "\\sub\\spindlecache-c").c_str()));
    EXPECT_NE(access(dir.file("sub/spindlecache-c").c_str(), F_OK), 0);

    // A directory is refused and must still be there afterwards.
    EXPECT_FALSE(DeleteFileA(dir.file("sub").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(access(dir.file("sub").c_str(), F_OK), 0);

    EXPECT_TRUE(DeleteFileA(dir.file("link").c_str()));
    EXPECT_EQ(access(dir.file("sub").c_str(), F_OK), 0) << "the link goes, not its target";

    EXPECT_FALSE(DeleteFileA(dir.file("missing").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FindFile, RefusesWhatIsNoSearch)
{
    WIN32_FIND_DATAA data;
    HANDLE handle = FindFirstFileA(dir.file("*").c_str(), &data);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // The refused CloseHandle must also leave the search intact, which the successful FindClose
    // after it confirms.
    EXPECT_FALSE(CloseHandle(handle)) << "a search ends with FindClose";
    EXPECT_TRUE(FindClose(handle));

    for (HANDLE h : {INVALID_HANDLE_VALUE, static_cast<HANDLE>(NULL)}) {
        EXPECT_FALSE(FindNextFileA(h, &data));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(FindClose(h));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}
