// Runtime calls that are POSIX calls under another name.
#include <io.h>
#include <process.h>

#include <strings.h>
#include <unistd.h>

int _getpid(void)
{
    return static_cast<int>(getpid());
}

int _strnicmp(const char *a, const char *b, size_t count)
{
    return strncasecmp(a, b, count);
}

int _fileno(FILE *stream)
{
    return fileno(stream);
}
