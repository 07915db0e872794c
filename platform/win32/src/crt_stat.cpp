// _stat32: the 32-bit stat record of the Windows runtime. Sizes and times
// that do not fit in 32 bits make the call fail with EOVERFLOW, as there.
#include <io.h>

#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>

#include "path.h"

// Fills the 32-bit record from the host's stat after translating the path. The asserts pin the
// layout at compile time, since callers may rely on its offsets. Failures return -1 and leave the
// record untouched.
static_assert(sizeof(struct _stat32) == 36, "struct _stat32 has its 32-bit layout");
static_assert(offsetof(struct _stat32, st_size) == 20, "st_size at offset 20");
// Where st_mtime is a macro, this measures the tv_sec inside the replacement member.
static_assert(offsetof(struct _stat32, st_mtime) == 28, "st_mtime at offset 28");

static int fits_32(int64_t value)
{
    return value >= INT32_MIN && value <= INT32_MAX;
}

int _stat32(const char *path, struct _stat32 *buffer)
{
    char posix_path[WIN32_PATH_SIZE];
    if (!win32_path(path, posix_path))
        return -1;
    struct stat st;
    if (stat(posix_path, &st) < 0)
        return -1;
    // Checked before anything is stored. A file of 2147483648 bytes is one too large and fails.
    if (!fits_32(st.st_size) || !fits_32(st.st_atime) || !fits_32(st.st_mtime) ||
        !fits_32(st.st_ctime)) {
        errno = EOVERFLOW;
        return -1;
    }
    buffer->st_dev = static_cast<_dev_t>(st.st_dev);
    // Identifiers are cut to width without an error: inode 65537 is stored as 1.
    buffer->st_ino = static_cast<_ino_t>(st.st_ino);
    buffer->st_mode = static_cast<unsigned short>(st.st_mode);
    buffer->st_nlink = static_cast<short>(st.st_nlink);
    buffer->st_uid = static_cast<short>(st.st_uid);
    buffer->st_gid = static_cast<short>(st.st_gid);
    buffer->st_rdev = static_cast<_dev_t>(st.st_rdev);
    buffer->st_size = static_cast<_off_t>(st.st_size);
    buffer->st_atime = static_cast<__time32_t>(st.st_atime);
    buffer->st_mtime = static_cast<__time32_t>(st.st_mtime);
    buffer->st_ctime = static_cast<__time32_t>(st.st_ctime);
    return 0;
}
