// Directory search: FindFirstFileA/FindNextFileA/FindClose over a directory
// stream, with '*' (any run of characters) and '?' (one character) in the
// last component of the pattern. Names are compared as they are, case
// included. Entries are reported as lstat sees them: a symbolic link is a
// reparse point, never a directory, so a walk that deletes what it finds
// never follows one.
#include <windows.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "error_map.h"
#include "handle.h"
#include "path.h"

// Splits a search path into a directory and a final pattern, then hands out matching entries one
// at a time. FindFirstFileA builds a find_search, already consumes the first match, and puts the
// state behind a handle. FindNextFileA continues through the same next_match, and the position of
// the directory stream is the only record of progress. FindClose releases the stream, the state
// and the handle together.
static_assert(sizeof(WIN32_FIND_DATAA) == 320, "WIN32_FIND_DATAA has its 32-bit layout");

namespace {

struct find_search {
    DIR *dir;
    char pattern[WIN32_PATH_SIZE];
};

// Greedy match that returns to the latest star on a mismatch. For "*ab" against "aab", the star
// first takes nothing, 'a' matches, then 'b' fails on the second 'a'; the star takes one character
// and "ab" matches the rest. Earlier stars never need another try.
int wildcard_match(const char *pattern, const char *name)
{
    const char *star = NULL;
    const char *resume = NULL;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            pattern++;
            name++;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return 0;
        }
    }
    // The name is used up, so only stars may remain: "a*" matches "a", but "a?" does not.
    while (*pattern == '*')
        pattern++;
    return *pattern == '\0';
}

// Seconds and nanoseconds since 1970 as 100-nanosecond ticks since 1601.
FILETIME file_time(struct timespec time)
{
    const uint64_t ticks_1601_to_1970 = 116444736000000000ull;
    // One second after 1970 gives 116444736010000000. Remainders below 100 nanoseconds are
    // dropped.
    uint64_t ticks = ticks_1601_to_1970 + static_cast<uint64_t>(time.tv_sec) * 10000000ull +
                     static_cast<uint64_t>(time.tv_nsec) / 100;
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(ticks);
    result.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return result;
}

DWORD attributes_of(mode_t mode)
{
    DWORD attributes = 0;
    if (S_ISDIR(mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (S_ISLNK(mode))
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    // Only the owner's write bit counts: a regular file with mode 0444 is read-only, one with 0644
    // is normal. The normal attribute is used only when no other applies.
    if (!(mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// Fills data for one entry; 0 when it has gone or its name does not fit.
int describe(find_search *search, const char *name, WIN32_FIND_DATAA *data)
{
    size_t length = strlen(name);
    struct stat st;
    // A name of 259 bytes is the longest that fits with its terminator. The lookup is relative to
    // the open stream, so a later change of working directory does not matter.
    if (length >= MAX_PATH || fstatat(dirfd(search->dir), name, &st, AT_SYMLINK_NOFOLLOW) < 0)
        return 0;
    memset(data, 0, sizeof *data);
    data->dwFileAttributes = attributes_of(st.st_mode);
    // struct stat has no creation time here; the time of the last inode change stands in for it.
    data->ftCreationTime = file_time(st.st_ctim);
    data->ftLastAccessTime = file_time(st.st_atim);
    data->ftLastWriteTime = file_time(st.st_mtim);
    data->nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
    data->nFileSizeLow = static_cast<DWORD>(st.st_size);
    memcpy(data->cFileName, name, length + 1);
    return 1;
}

int next_match(find_search *search, WIN32_FIND_DATAA *data)
{
    struct dirent *entry;
    // An entry that describe refuses is skipped, so a file deleted during the search does not end
    // it.
    while ((entry = readdir(search->dir)) != NULL)
        if (wildcard_match(search->pattern, entry->d_name) && describe(search, entry->d_name, data))
            return 1;
    return 0;
}

} // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    char path[WIN32_PATH_SIZE];
    if (!data || !win32_path(pattern, path)) {
        // With null data the path is never converted, so errno would say nothing about this call.
        SetLastError(data ? win32_error_from_errno(errno) : ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    char *slash = strrchr(path, '/');
    const char *last = slash ? slash + 1 : path;
    const char *directory = ".";
    if (slash == path)
        directory = "/";
    else if (slash) {
        *slash = '\0';
        directory = path;
    }
    if (!*last) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    find_search *search = static_cast<find_search *>(malloc(sizeof *search));
    if (!search) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    // Fits, because the pattern is a tail of a path held in a buffer of the same size.
    strcpy(search->pattern, last);
    search->dir = opendir(directory);
    if (!search->dir) {
        // A missing directory is told apart from a directory without a match, which gives
        // ERROR_FILE_NOT_FOUND below.
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : win32_error_from_errno(errno));
        free(search);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = NULL;
    if (!next_match(search, data))
        SetLastError(ERROR_FILE_NOT_FOUND);
    else
        handle = win32_handle_new(WIN32_KIND_FIND, 0, search);
    // Reached both without a match and without a handle record; the error is already set in either
    // case.
    if (!handle) {
        closedir(search->dir);
        free(search);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

BOOL FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data)
{
    win32_handle *handle = win32_handle_get(search, WIN32_KIND_FIND);
    if (!handle)
        return FALSE;
    if (!data)
        return win32_fail(ERROR_INVALID_PARAMETER);
    if (!next_match(static_cast<find_search *>(handle->object), data))
        return win32_fail(ERROR_NO_MORE_FILES);
    return TRUE;
}

BOOL FindClose(HANDLE search)
{
    win32_handle *handle = win32_handle_get(search, WIN32_KIND_FIND);
    if (!handle)
        return FALSE;
    find_search *state = static_cast<find_search *>(handle->object);
    closedir(state->dir);
    free(state);
    win32_handle_free(handle);
    return TRUE;
}
