// The C runtime calls: _open with the Windows flags, 32-bit _stat32 and
// time, _mkdir, _unlink and the small string and process calls; paths may
// use '\' as separator.
#include <direct.h>
#include <io.h>
#include <process.h>

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <string>
#include <thread>

#include "platform_test_support.h"

namespace {

// Runs the Windows-named calls on real files in a scratch directory and compares return values,
// errno and file content with expected ones. Paths are built with '/' and often passed through
// backslashed, so a file made under one spelling is checked under the other. read_all turns the
// outcome of an open into text that a table row can state. The remaining tests compare time,
// string and process calls with their plain counterparts or with fixed results.
std::string backslashed(std::string path)
{
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string read_all(const std::string &path)
{
    int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return "<none>";
    char buffer[256];
    int n = _read(fd, buffer, sizeof buffer);
    _close(fd);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

} // namespace

TEST(Crt, OpenTranslatesTheWindowsFlags)
{
    scratch_dir dir;
    const std::string path = dir.file("file");
    const int create_new = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY;
    // A row with error 0 needs a non-null written, because its length is taken. After a refused
    // open of the existing file, content repeats the previous row's text, which shows that the
    // refusal changed nothing.
    struct open_case {
        const char *what;
        int flags;
        const char *written;
        int error;  // 0: opens
        const char *content;
    } cases[] = {
        {"read of a missing file", _O_RDONLY, NULL, ENOENT, "<none>"},
        {"new file", create_new, "first", 0, "first"},
        {"new file that exists", create_new, NULL, EEXIST, "first"},
        {"append", _O_WRONLY | _O_APPEND | _O_TEXT, "+more", 0, "first+more"},
        {"overwrite in place", _O_RDWR, "F", 0, "First+more"},
        {"truncate", _O_WRONLY | _O_TRUNC, "new", 0, "new"},
        {"unknown flag", _O_RDWR | 0x10000, NULL, EINVAL, "new"},
        {"two access modes", _O_WRONLY | _O_RDWR, NULL, EINVAL, "new"},
    };
    // The rows share one file and depend on their order: "first" grows to "first+more", then the
    // single byte "F" written at offset 0 without truncation makes "First+more", and _O_TRUNC
    // leaves just "new".
    for (const open_case &c : cases) {
        SCOPED_TRACE(c.what);
        errno = 0;
        int fd = _open(backslashed(path).c_str(), c.flags, _S_IREAD | _S_IWRITE);
        if (c.error) {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(errno, c.error);
        } else {
            ASSERT_GE(fd, 0);
            int length = static_cast<int>(strlen(c.written));
            EXPECT_EQ(_write(fd, c.written, static_cast<unsigned>(length)), length);
            EXPECT_EQ(_close(fd), 0);
        }
        EXPECT_EQ(read_all(path), c.content);
    }
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(_close(-1), -1);
}

TEST(Crt, Stat32ReportsSizeTimeAndKind)
{
    scratch_dir dir;
    const std::string path = dir.file("script.php");
    int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT, 0600);
    ASSERT_EQ(_write(fd, "<?php echo 1;", 13), 13);
    _close(fd);
    // utimbuf holds the access time first, then the modification time; two different values would
    // expose a swap.
    struct utimbuf times = {1000000000, 1234567890};
    ASSERT_EQ(utime(path.c_str(), &times), 0);

    struct _stat32 st;
    ASSERT_EQ(_stat32(backslashed(path).c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 13);
    EXPECT_EQ(st.st_mtime, 1234567890);
    EXPECT_EQ(st.st_atime, 1000000000);
    EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFREG);
    ASSERT_EQ(_stat32(dir.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFDIR);

    errno = 0;
    EXPECT_EQ(_stat32(dir.file("missing").c_str(), &st), -1);
    EXPECT_EQ(errno, ENOENT);

    // A size beyond 32 bits cannot be reported.
    const std::string big = dir.file("big");
    fd = _open(big.c_str(), _O_WRONLY | _O_CREAT, 0600);
    // 3 << 30 is 3,221,225,472 bytes, above the signed 32-bit limit of 2,147,483,647. Extending
    // the file by ftruncate64 avoids writing that much data.
    ASSERT_EQ(ftruncate64(fd, 3ll << 30), 0);
    _close(fd);
    errno = 0;
    EXPECT_EQ(_stat32(big.c_str(), &st), -1);
    EXPECT_EQ(errno, EOVERFLOW);
}

TEST(Crt, MkdirAndUnlinkTakeWindowsPaths)
{
    scratch_dir dir;
    const std::string sub = dir.file("0");
    EXPECT_EQ(_mkdir(backslashed(sub).c_str()), 0);
    // Works only after the line above has made the parent directory.
    EXPECT_EQ(_mkdir(backslashed(sub + "/3").c_str()), 0);
    errno = 0;
    EXPECT_EQ(_mkdir(sub.c_str()), -1);
    EXPECT_EQ(errno, EEXIST);
    struct _stat32 st;
    ASSERT_EQ(_stat32((sub + "\\3").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFDIR);

    const std::string file = sub + "/3/f";
    int fd = _open(file.c_str(), _O_WRONLY | _O_CREAT, 0600);
    _close(fd);
    EXPECT_EQ(_unlink(backslashed(file).c_str()), 0);
    errno = 0;
    EXPECT_EQ(_unlink(file.c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(Crt, Time32AndLocaltime32)
{
    time_t before = time(NULL);
    __time32_t stored = 0;
    __time32_t now = _time32(&stored);
    time_t after = time(NULL);
    EXPECT_EQ(now, stored);
    // The two time() calls bracket _time32, so the check holds even if the second changes in
    // between.
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);

    __time32_t moment = 1234567890;
    struct tm *mine = _localtime32(&moment);
    ASSERT_NE(mine, nullptr);
    time_t plain = moment;
    struct tm expected;
    // localtime_r fills a buffer of the test's own, so working out the expected fields cannot
    // overwrite the record that mine points to.
    localtime_r(&plain, &expected);
    EXPECT_EQ(mine->tm_year, expected.tm_year);
    EXPECT_EQ(mine->tm_yday, expected.tm_yday);
    EXPECT_EQ(mine->tm_hour, expected.tm_hour);
    EXPECT_EQ(mine->tm_sec, expected.tm_sec);

    // Each thread has a record of its own.
    struct tm *other = nullptr;
    // The pointer is only compared afterwards, not followed, since the thread that owned the
    // record has ended.
    std::thread([&] { other = _localtime32(&moment); }).join();
    EXPECT_NE(other, mine);

    __time32_t negative = -1;
    EXPECT_EQ(_localtime32(&negative), nullptr);
}

TEST(Crt, StringAndProcessCalls)
{
    // A count of 3 takes in the terminator of "on", so "onx" compares greater; with a count of 2
    // "ONE" equals "onx" because the third letter is not reached.
    struct { const char *a, *b; size_t count; int sign; } cases[] = {
        {"On", "on", 3, 0},
        {"ON", "on", 3, 0},
        {"onx", "on", 3, 1},
        {"of", "on", 3, -1},
        {"ONE", "onx", 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        int result = _strnicmp(c.a, c.b, c.count);
        // Reduces the result to -1, 0 or 1, as only its sign matters.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
    EXPECT_EQ(_getpid(), static_cast<int>(getpid()));
    EXPECT_EQ(_fileno(stdout), 1);
    EXPECT_EQ(_fileno(stderr), 2);
}
