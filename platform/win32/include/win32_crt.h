/*
 * The parts of the Windows C runtime that io.h, direct.h and process.h
 * share: 32-bit time, the 32-bit stat record, the _O_ and _S_ constants
 * and the small string and stream calls. Any of those headers brings it in.
 */
#ifndef WIN32_CRT_H
#define WIN32_CRT_H

#include <stddef.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef long __time32_t;
typedef unsigned int _dev_t;
typedef unsigned short _ino_t;
typedef long _off_t;

/*
 * The C library may define st_atime, st_mtime and st_ctime as macros that
 * name a member's tv_sec; the record then spells its times that way, so
 * that s.st_mtime works either way. The layout is the same: 36 bytes.
 */
#ifdef st_mtime
struct win32_time32_member {
    __time32_t tv_sec;
};
#endif

struct _stat32 {
    _dev_t st_dev;
    _ino_t st_ino;
    unsigned short st_mode;
    short st_nlink;
    short st_uid;
    short st_gid;
    _dev_t st_rdev;
    _off_t st_size;
#ifdef st_mtime
    struct win32_time32_member st_atim;
    struct win32_time32_member st_mtim;
    struct win32_time32_member st_ctim;
#else
    __time32_t st_atime;
    __time32_t st_mtime;
    __time32_t st_ctime;
#endif
};

#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000

#define _S_IFMT 0xF000
#define _S_IFDIR 0x4000
#define _S_IFCHR 0x2000
#define _S_IFREG 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#define _S_IEXEC 0x0040

int _stat32(const char *path, struct _stat32 *buffer);
__time32_t _time32(__time32_t *destination);
struct tm *_localtime32(const __time32_t *seconds);
int _strnicmp(const char *a, const char *b, size_t count);
int _fileno(FILE *stream);

#ifdef __cplusplus
}
#endif

#endif
