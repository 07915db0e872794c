/*
 * The Win32 API as the cache uses it, over POSIX: the 32-bit Windows types
 * and constants, named file mappings and mutexes, byte-range file locks,
 * directory search and file deletion. Everything is implemented in the
 * win32 library; see platform/win32/README.md for what each call maps to.
 */
#ifndef WIN32_WINDOWS_H
#define WIN32_WINDOWS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define WINAPI

/* Gives Windows-style callers the types, codes and prototypes they compile against, while the
   win32 library does the work through POSIX. Calls report failure by their return value and leave
   the reason for GetLastError. Shared memory is used by creating or opening a named mapping and
   then mapping a view of it; a mutex is taken with WaitForSingleObject and given back with
   ReleaseMutex. File locks take their start from an OVERLAPPED record. */
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned int DWORD;
/* This is 32 bits wide only where long is; the layout checks in crt_stat.cpp and file_lock.cpp
   hold the library to such a target. */
typedef long LONG;
typedef uintptr_t ULONG_PTR;
typedef size_t SIZE_T;
typedef char CHAR;
typedef void *HANDLE;
typedef void *PVOID;
typedef void *LPVOID;
typedef const void *LPCVOID;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef DWORD *LPDWORD;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAX_PATH 260
/* All bits set, and distinct from NULL. _get_osfhandle returns the same value, -1, for a bad
   descriptor, so a NULL test does not catch that failure. */
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

/* GetLastError() codes */
#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_NO_MORE_FILES 18
#define ERROR_GEN_FAILURE 31
#define ERROR_SHARING_VIOLATION 32
/* LockFileEx reports this when told not to wait and a conflicting lock exists. */
#define ERROR_LOCK_VIOLATION 33
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_DISK_FULL 112
#define ERROR_INVALID_NAME 123
#define ERROR_DIR_NOT_EMPTY 145
/* UnlockFileEx reports this when no granted lock has exactly the given start and length. */
#define ERROR_NOT_LOCKED 158
#define ERROR_ALREADY_EXISTS 183
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_NOT_OWNER 288
#define ERROR_INVALID_ADDRESS 487
#define ERROR_MAPPED_ALIGNMENT 1132

/* WaitForSingleObject() */
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
/* The caller does own the mutex, but its last owner ended without releasing it, so the data it
   guards may be half changed. */
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
/* Same bits as INFINITE, but this one is a result and that one a timeout argument. */
#define WAIT_FAILED 0xFFFFFFFFu

/* Access rights */
#define SYNCHRONIZE 0x00100000u
#define MUTEX_MODIFY_STATE 0x0001u
/* Includes SYNCHRONIZE (0x00100000) and MUTEX_MODIFY_STATE (0x0001). */
#define MUTEX_ALL_ACCESS 0x001F0001u
#define FILE_MAP_COPY 0x0001u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
/* The low bits 0x1F include the copy, write and read rights. */
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

/* CreateFileMappingA() protection */
#define PAGE_READWRITE 0x04u
#define SEC_COMMIT 0x08000000u

/* LockFileEx() flags */
#define LOCKFILE_FAIL_IMMEDIATELY 0x00000001u
/* Without this flag the lock is shared and needs a descriptor open for reading; with it, one open
   for writing. */
#define LOCKFILE_EXCLUSIVE_LOCK 0x00000002u

/* File attributes reported by the directory search */
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    /* Low and high halves of the 64-bit start: OffsetHigh 1 with Offset 0 means byte 4294967296.
       The lock calls read only these two fields. */
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

/* 100-nanosecond intervals since 1601-01-01 UTC */
typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    /* The high half comes first here, unlike in FILETIME and OVERLAPPED. */
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD error);
BOOL WINAPI CloseHandle(HANDLE object);

HANDLE WINAPI CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes,
                                 DWORD protect, DWORD maximum_size_high,
                                 DWORD maximum_size_low, LPCSTR name);
HANDLE WINAPI OpenFileMappingA(DWORD desired_access, BOOL inherit_handle, LPCSTR name);
LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD desired_access, DWORD offset_high,
                            DWORD offset_low, SIZE_T bytes);
LPVOID WINAPI MapViewOfFileEx(HANDLE mapping, DWORD desired_access, DWORD offset_high,
                              DWORD offset_low, SIZE_T bytes, LPVOID base_address);
BOOL WINAPI UnmapViewOfFile(LPCVOID base_address);

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCSTR name);
HANDLE WINAPI OpenMutexA(DWORD desired_access, BOOL inherit_handle, LPCSTR name);
BOOL WINAPI ReleaseMutex(HANDLE mutex);
DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds);

BOOL WINAPI LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD bytes_low,
                       DWORD bytes_high, LPOVERLAPPED overlapped);
/* Releases one whole lock; part of a locked range cannot be given back. */
BOOL WINAPI UnlockFileEx(HANDLE file, DWORD reserved, DWORD bytes_low, DWORD bytes_high,
                         LPOVERLAPPED overlapped);

/* The first match is already in data on success, so callers use it before asking FindNextFileA for
   more. The search handle is closed with FindClose, not CloseHandle. */
HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL WINAPI FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data);
BOOL WINAPI FindClose(HANDLE search);
BOOL WINAPI DeleteFileA(LPCSTR path);

#ifdef __cplusplus
}
#endif

#endif
