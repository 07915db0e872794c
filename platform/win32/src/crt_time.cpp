// 32-bit time of the Windows runtime. _localtime32 fills a record of the
// calling thread, as the Windows runtime does, so threads do not share it.
#include <io.h>

#include <errno.h>
#include <time.h>

__time32_t _time32(__time32_t *destination)
{
    __time32_t now = static_cast<__time32_t>(time(NULL));
    if (destination)
        *destination = now;
    return now;
}

struct tm *_localtime32(const __time32_t *seconds)
{
    static thread_local struct tm result;
    if (!seconds || *seconds < 0) {
        errno = EINVAL;
        return NULL;
    }
    time_t value = *seconds;
    return localtime_r(&value, &result);
}
