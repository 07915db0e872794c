/*
** datetime.cpp: date() and gmdate() with the format characters of
** PHP's date(), mktime() and gmmktime() (out-of-range parts carry over,
** two-digit years are 1970-2069), checkdate(), a strtotime() for the usual
** forms (ISO dates and times, "@timestamp", "now", "today", "tomorrow",
** "yesterday", "midnight", "noon" and relative "+1 day" steps), and the
** default zone, which is UTC.
*/
#include <ctype.h>
#include <limits.h>
#include <strings.h>
#include <time.h>
#include "ext/standard/php_datetime.h"
#include "ext/standard/php_smart_str.h"

/* A moment broken into its calendar parts (UTC). */
typedef struct {
    // Wide because a 64-bit timestamp reaches years in the hundreds of billions, which an int
    // cannot hold.
    long long y;
    int m, d;          /* 1-12, 1-31 */
    int h, i, s;
    int dow;           /* 0 (Sunday) to 6 */
    int doy;           /* 0-based day of the year */
} php_date_parts;

static const char *const day_full[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
static const char *const day_short[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
static const char *const mon_full[] = {"January", "February", "March",     "April",
                                       "May",     "June",     "July",      "August",
                                       "September", "October", "November", "December"};
static const char *const mon_short[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

static int php_is_leap(long long y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

static int php_days_in_month(long long y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    // m must be 1 to 12, since m - 1 indexes the table; February of a leap year is answered before
    // the table is read.
    return m == 2 && php_is_leap(y) ? 29 : days[m - 1];
}

/* Days from 1970-01-01 to y-m-d of the proleptic Gregorian calendar. */
static long long php_days_from_civil(long long y, int m, int d)
{
    // Counts the year from March, so January and February belong to the year before and the leap
    // day comes last, where it shifts no later month. The result adds whole 400-year eras of
    // 146097 days to the day within the era, less 719468, the distance from 0000-03-01 to
    // 1970-01-01. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080
    // - 719468 is 0.
    y -= m <= 2;
    // Integer division truncates toward zero, so a negative year is lowered by 399 first to round
    // down. Year -1 gives era -1 and yoe 399, which keeps yoe within 0 to 399.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0, 31,
    // 61, 92 and so on, the mix of 30 and 31 day months coming from the rounding.
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of php_days_from_civil, using the same March-based year. It sets y, m and d only;
// php_gmtime fills in the rest.
static void php_civil_from_days(long long z, php_date_parts *p)
{
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    // Leap days are taken out before dividing by 365, or the last days of an era would run into a
    // year too many. For day 0, doe is 135080 and (135080 - 92 + 3 - 0) / 365 gives 369.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    p->d = (int) (doy - (153 * mp + 2) / 5 + 1);
    p->m = (int) (mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get their own year back
    // here: 369 + 1600 + 1 is 1970.
    p->y = yoe + era * 400 + (p->m <= 2);
}

static void php_gmtime(long long ts, php_date_parts *p)
{
    // Rounds down before 1970 too, so that secs stays within 0 to 86399. Timestamp -1 gives day -1
    // and second 86399, which is 1969-12-31 23:59:59.
    long long days = ts >= 0 ? ts / 86400 : -((-ts + 86399) / 86400);
    long long secs = ts - days * 86400;

    php_civil_from_days(days, p);
    p->h = (int) (secs / 3600);
    p->i = (int) (secs / 60 % 60);
    p->s = (int) (secs % 60);
    // Day 0 was a Thursday, number 4; 11 is 4 plus 7, so the sum stays positive when days % 7 is
    // negative. Day -1 gives 10 % 7, a Wednesday.
    p->dow = (int) (((days % 7) + 11) % 7);
    // Needs the year that php_civil_from_days has just stored.
    p->doy = (int) (days - php_days_from_civil(p->y, 1, 1));
}

/* The ISO-8601 week and the year it belongs to. */
static void php_iso_week(const php_date_parts *p, long long *iso_year, int *week)
{
    int wd = (p->dow + 6) % 7; /* Monday 0 */
    // The week number follows from the Thursday of the same week, and can come out as 0 or 53 near
    // the year's ends. Friday 2021-01-01 has doy 0 and wd 4, so w is 6 / 7, which is 0, and the
    // date falls in the last week of 2020.
    int w = (p->doy - wd + 10) / 7;
    long long y = p->y;

    auto weeks_in = [](long long year) {
        auto jan1 = [](long long yr) { return (int) ((php_days_from_civil(yr, 1, 1) % 7 + 11) % 7); };
        int d = jan1(year);
        // A year has 53 ISO weeks when it starts on a Thursday, or on a Wednesday in a leap year.
        // 2020 was a leap year starting on a Wednesday, so 2021-01-01 is in week 53 of 2020.
        return (d == 4 || (d == 3 && php_is_leap(year))) ? 53 : 52;
    };
    if (w < 1) {
        y--;
        w = weeks_in(y);
    } else if (w > weeks_in(y)) {
        // The last days of December can belong to week 1 of the next year: Monday 2024-12-30 gives
        // 374 / 7, which is 53, while 2024 has 52 weeks.
        y++;
        w = 1;
    }
    *iso_year = y;
    *week = w;
}

// One copy per thread. It holds only "UTC" or a spelling from the table in
// date_default_timezone_set, and affects the 'e' format and the getter, not the calculations.
static thread_local char default_zone[64] = "UTC";

// The format must hold exactly one long long conversion; int arguments are widened by the
// parameter, so callers need no casts. The longest 64-bit number takes 20 characters, which fits
// buf.
static void php_append_int(smart_str *out, const char *format, long long n)
{
    char buf[32];
    int len = snprintf(buf, sizeof(buf), format, n);

    smart_str_appendl(out, buf, len);
}

static void php_format_date(smart_str *out, const char *format, int format_len, long long ts)
{
    php_date_parts p;
    long long iso_year;
    int week;

    php_gmtime(ts, &p);
    for (int k = 0; k < format_len; k++) {
        switch (format[k]) {
        case 'd': php_append_int(out, "%02lld", p.d); break;
        case 'D': smart_str_appends(out, day_short[p.dow]); break;
        case 'j': php_append_int(out, "%lld", p.d); break;
        case 'l': smart_str_appends(out, day_full[p.dow]); break;
        case 'N': php_append_int(out, "%lld", p.dow == 0 ? 7 : p.dow); break;
        case 'S':
            // 11, 12 and 13 take "th" although they end in 1, 2 and 3; 21, 22 and 23 go by their
            // last digit.
            if (p.d >= 11 && p.d <= 13) {
                smart_str_appends(out, "th");
            } else {
                switch (p.d % 10) {
                case 1: smart_str_appends(out, "st"); break;
                case 2: smart_str_appends(out, "nd"); break;
                case 3: smart_str_appends(out, "rd"); break;
                default: smart_str_appends(out, "th"); break;
                }
            }
            break;
        case 'w': php_append_int(out, "%lld", p.dow); break;
        case 'z': php_append_int(out, "%lld", p.doy); break;
        case 'W':
            php_iso_week(&p, &iso_year, &week);
            php_append_int(out, "%02lld", week);
            break;
        case 'o':
            // 'o' differs from 'Y' around New Year: on 2021-01-01 it gives 2020, to go with week
            // 53 from 'W'.
            php_iso_week(&p, &iso_year, &week);
            php_append_int(out, "%lld", iso_year);
            break;
        case 'F': smart_str_appends(out, mon_full[p.m - 1]); break;
        case 'm': php_append_int(out, "%02lld", p.m); break;
        case 'M': smart_str_appends(out, mon_short[p.m - 1]); break;
        case 'n': php_append_int(out, "%lld", p.m); break;
        case 't': php_append_int(out, "%lld", php_days_in_month(p.y, p.m)); break;
        case 'L': php_append_int(out, "%lld", php_is_leap(p.y)); break;
        // The sign is written apart from the digits, because the width of %04lld would count it:
        // year -5 becomes -0005, not -005.
        case 'Y': php_append_int(out, p.y < 0 ? "-%04lld" : "%04lld", p.y < 0 ? -p.y : p.y); break;
        case 'y': php_append_int(out, "%02lld", p.y % 100); break;
        case 'a': smart_str_appends(out, p.h >= 12 ? "pm" : "am"); break;
        case 'A': smart_str_appends(out, p.h >= 12 ? "PM" : "AM"); break;
        case 'B': {
            // Swatch beats split the day, taken at UTC+1, into 1000 parts of 86.4 seconds. The
            // double modulo keeps the second of the day positive before 1970. Timestamp 0 gives
            // 3600 * 10 / 864, printed as 041.
            long long beat = (((ts + 3600) % 86400) + 86400) % 86400 * 10 / 864;
            php_append_int(out, "%03lld", beat % 1000);
            break;
        }
        // Hours 0 and 12 both leave remainder 0 and are shown as 12.
        case 'g': php_append_int(out, "%lld", p.h % 12 ? p.h % 12 : 12); break;
        case 'G': php_append_int(out, "%lld", p.h); break;
        case 'h': php_append_int(out, "%02lld", p.h % 12 ? p.h % 12 : 12); break;
        case 'H': php_append_int(out, "%02lld", p.h); break;
        case 'i': php_append_int(out, "%02lld", p.i); break;
        case 's': php_append_int(out, "%02lld", p.s); break;
        case 'u': smart_str_appends(out, "000000"); break;
        case 'e': smart_str_appends(out, default_zone); break;
        case 'I': smart_str_appendc(out, '0'); break;
        case 'O': smart_str_appends(out, "+0000"); break;
        case 'P': smart_str_appends(out, "+00:00"); break;
        case 'T': smart_str_appends(out, "UTC"); break;
        case 'Z': smart_str_appendc(out, '0'); break;
        // The length must match the literal, with the backslash pair counting as one character.
        // The backslash keeps T a plain letter instead of the zone name. The recursion ends after
        // one level, as neither this format nor that of 'r' contains 'c' or 'r'.
        case 'c': php_format_date(out, "Y-m-d\\TH:i:sP", 13, ts); break;
        case 'r': php_format_date(out, "D, d M Y H:i:s O", 16, ts); break;
        case 'U': php_append_int(out, "%lld", ts); break;
        case '\\':
            // The next character is copied as it stands; a backslash at the very end has nothing
            // to escape and is printed itself.
            if (k + 1 < format_len) {
                k++;
            }
            smart_str_appendc(out, format[k]);
            break;
        default: smart_str_appendc(out, format[k]); break;
        }
    }
}

/* date and gmdate: (string $format [, int $timestamp = time()]) */
static void php_date(INTERNAL_FUNCTION_PARAMETERS)
{
    char *format;
    int format_len;
    long ts = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|l", &format, &format_len, &ts) ==
        FAILURE) {
        RETURN_FALSE;
    }
    // Goes by the argument count and not by the value, so an explicit 0 still means 1970-01-01.
    if (ZEND_NUM_ARGS() == 1) {
        ts = (long) time(NULL);
    }
    smart_str out = {};
    php_format_date(&out, format, format_len, ts);
    RETURN_SMART_STR(out);
}

PHP_FUNCTION(date)
{
    // date and gmdate can share one body because local time is UTC here.
    php_date(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

PHP_FUNCTION(gmdate)
{
    php_date(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

/* The timestamp of the parts, carrying what is out of range into the
** next larger part; false when it does not fit a long. */
static int php_make_time(long long y, long long mon, long long d, long long h, long long i,
                         long long s, long *ts)
{
    long long m0 = mon - 1;
    // Rounds down, so months below 1 move the year back. Month 14 gives m0 13, hence the next year
    // and February; month 0 gives m0 -1, hence the year before and December.
    y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    // The day is added to the first of the month as a plain count, so it needs no range check: day
    // 0 is the last day of the month before, and April 31 is May 1.
    long long t = (php_days_from_civil(y, (int) m0 + 1, 1) + d - 1) * 86400 + h * 3600 + i * 60 + s;
    // Matters where long is narrower than long long; *ts is left untouched on failure.
    if (t < LONG_MIN || t > LONG_MAX) {
        return FAILURE;
    }
    *ts = (long) t;
    return SUCCESS;
}

/* mktime and gmmktime: ([int $hour [, int $minute [, int $second [, int $month
** [, int $day [, int $year]]]]]]), missing parts from the current time */
static void php_mktime(INTERNAL_FUNCTION_PARAMETERS)
{
    long hou = 0, min = 0, sec = 0, mon = 0, day = 0, yea = 0, dst = -1;
    php_date_parts now;
    int argc = ZEND_NUM_ARGS();

    if (zend_parse_parameters(argc, tsrm_ls, "|lllllll", &hou, &min, &sec, &mon, &day, &yea,
                              &dst) == FAILURE) {
        RETURN_FALSE;
    }
    if (argc == 0) {
        // Only a notice: the call goes on and builds the timestamp from the current time.
        php_error_docref(NULL, tsrm_ls, E_STRICT,
                         "You should be using the time() function instead");
    }
    if (argc == 7) {
        php_error_docref(NULL, tsrm_ls, E_DEPRECATED, "The is_dst parameter is deprecated");
    }
    php_gmtime((long long) time(NULL), &now);
    // Arguments fill in from the left, so argc tells which parts were given; a zero that was
    // passed is kept and not replaced by the current value.
    long long y = argc >= 6 ? yea : now.y;
    // Two-digit years: 0 to 69 become 2000 to 2069, and 70 to 100 become 1970 to 2000. Other years
    // are taken as given.
    if (argc >= 6 && yea >= 0 && yea < 70) {
        y += 2000;
    } else if (argc >= 6 && yea >= 70 && yea <= 100) {
        y += 1900;
    }
    long ts;
    if (php_make_time(y, argc >= 4 ? mon : now.m, argc >= 5 ? day : now.d, argc >= 1 ? hou : now.h,
                      argc >= 2 ? min : now.i, argc >= 3 ? sec : now.s, &ts) == FAILURE) {
        RETURN_FALSE;
    }
    RETURN_LONG(ts);
}

PHP_FUNCTION(mktime)
{
    php_mktime(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

PHP_FUNCTION(gmmktime)
{
    php_mktime(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

/* checkdate(int $month, int $day, int $year) */
PHP_FUNCTION(checkdate)
{
    long m, d, y;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "lll", &m, &d, &y) == FAILURE) {
        RETURN_FALSE;
    }
    // The month is tested before php_days_in_month runs, which depends on it being 1 to 12. For
    // February 29, 2023 the last test is 29 <= 28, so the result is false.
    RETURN_BOOL(y >= 1 && y <= 32767 && m >= 1 && m <= 12 && d >= 1 &&
                d <= php_days_in_month(y, (int) m));
}

/* A run of digits at *p as a number; -1 when there are none. */
static long long php_read_number(const char **p, int max_digits)
{
    long long n = 0;
    int digits = 0;

    // Stops after max_digits and leaves further digits unread at *p. No sign is accepted here, so
    // -1 cannot be mistaken for a number that was read.
    while (isdigit((unsigned char) **p) && digits < max_digits) {
        n = n * 10 + (**p - '0');
        (*p)++;
        digits++;
    }
    return digits ? n : -1;
}

static void php_skip_space(const char **p)
{
    // A comma counts as space, so "2024-01-05, +1 day" reads like the form without it.
    while (**p == ' ' || **p == '\t' || **p == ',') {
        (*p)++;
    }
}

/* Reads a date (and time) of the forms YYYY-MM-DD, YYYY/MM/DD, MM/DD/YYYY
** with an optional [T ]HH:MM[:SS]; SUCCESS with the timestamp. */
static int php_parse_absolute(const char **text, long long *ts)
{
    // Works on a copy; *text and *ts change only on success, so strtotime can read the same text
    // again as words or steps. "10 days" fails here and is then read from its first digit.
    const char *p = *text;
    long long a = php_read_number(&p, 4), y, m, d;

    if (a < 0) {
        return FAILURE;
    }
    // Exactly four digits before the separator mean the year comes first; one or two digits before
    // a slash mean the month does.
    if ((*p == '-' || *p == '/') && p - *text == 4) {
        char sep = *p++;
        m = php_read_number(&p, 2);
        // Both separators must be the same, so "2024-01/05" is refused.
        if (m < 1 || *p++ != sep) {
            return FAILURE;
        }
        d = php_read_number(&p, 2);
        y = a;
    } else if (*p == '/' && p - *text <= 2) {
        p++;
        m = a;
        d = php_read_number(&p, 2);
        if (d < 1 || *p++ != '/') {
            return FAILURE;
        }
        y = php_read_number(&p, 4);
    } else {
        return FAILURE;
    }
    // Missing digits arrive as -1 and are caught here. A day up to 31 passes for every month and
    // carries over below: 2023-02-30 becomes March 2.
    if (d < 1 || y < 0 || m > 12 || d > 31) {
        return FAILURE;
    }
    long long h = 0, i = 0, s = 0;
    // The time is read through a second pointer and taken only once a colon follows the hour. In
    // "2024-01-05 10 days" no colon comes, so p stays behind the date and " 10 days" is left for
    // the relative step.
    const char *t = p;
    if (*t == 'T' || *t == ' ') {
        t++;
        long long hh = php_read_number(&t, 2);
        if (hh >= 0 && *t == ':') {
            t++;
            i = php_read_number(&t, 2);
            if (i < 0) {
                return FAILURE;
            }
            if (*t == ':') {
                t++;
                s = php_read_number(&t, 2);
                if (s < 0) {
                    return FAILURE;
                }
            }
            h = hh;
            p = t;
        }
    }
    *ts = (php_days_from_civil(y, (int) m, 1) + d - 1) * 86400 + h * 3600 + i * 60 + s;
    *text = p;
    return SUCCESS;
}

/* One relative step "[+-]N unit" at *text, added to *ts. */
static int php_parse_relative(const char **text, long long *ts)
{
    const char *p = *text;
    int sign = 1;

    if (*p == '+' || *p == '-') {
        sign = *p++ == '-' ? -1 : 1;
    }
    php_skip_space(&p);
    // Nine digits at most keep n times the largest unit, 1209600 seconds, well within a long long.
    long long n = php_read_number(&p, 9);
    if (n < 0) {
        return FAILURE;
    }
    n *= sign;
    php_skip_space(&p);
    const char *unit = p;
    while (isalpha((unsigned char) *p)) {
        p++;
    }
    int len = (int) (p - unit);
    static const struct {
        const char *name;
        long long seconds; /* 0: months, -1: years */
    } units[] = {
        {"sec", 1},          {"secs", 1},         {"second", 1},     {"seconds", 1},
        {"min", 60},         {"mins", 60},        {"minute", 60},    {"minutes", 60},
        {"hour", 3600},      {"hours", 3600},     {"day", 86400},    {"days", 86400},
        {"week", 604800},    {"weeks", 604800},   {"fortnight", 1209600},
        {"fortnights", 1209600}, {"month", 0},    {"months", 0},     {"year", -1},
        {"years", -1},
    };
    for (const auto &u : units) {
        // The lengths must agree as well, or the letters "mo" would match the start of "month".
        if ((int) strlen(u.name) == len && !strncasecmp(unit, u.name, len)) {
            if (u.seconds > 0) {
                *ts += n * u.seconds;
            } else {
                // Months and years vary in length, so they are added to the calendar parts. The
                // day is kept and carries over when the month is too short: 2023-01-31 plus one
                // month is February 1 plus 30 days, March 3.
                php_date_parts parts;
                php_gmtime(*ts, &parts);
                long long months = u.seconds == 0 ? n : n * 12;
                long long m0 = parts.m - 1 + months;
                long long y = parts.y + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
                m0 = ((m0 % 12) + 12) % 12;
                *ts = (php_days_from_civil(y, (int) m0 + 1, 1) + parts.d - 1) * 86400 +
                      parts.h * 3600 + parts.i * 60 + parts.s;
            }
            *text = p;
            return SUCCESS;
        }
    }
    // An unknown unit ends here with *text unmoved, and strtotime then returns false for the whole
    // string.
    return FAILURE;
}

/* strtotime(string $time [, int $now = time()]) */
PHP_FUNCTION(strtotime)
{
    char *times;
    int time_len;
    long preset_ts = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|l", &times, &time_len, &preset_ts) ==
        FAILURE || time_len == 0) {
        RETURN_FALSE;
    }
    long long ts = ZEND_NUM_ARGS() > 1 ? preset_ts : (long long) time(NULL);
    const char *p = times;
    php_skip_space(&p);
    // The number replaces the base time, but relative steps may follow: "@86400 +1 day" gives
    // 172800.
    if (*p == '@') {
        p++;
        int sign = 1;
        if (*p == '-') {
            sign = -1;
            p++;
        }
        long long n = php_read_number(&p, 19);
        if (n < 0) {
            RETURN_FALSE;
        }
        ts = sign * n;
    } else if (php_parse_absolute(&p, &ts) == FAILURE) {
        static const struct {
            const char *word;
            int keeps_time;
            long long day_offset; /* from the base day */
            long long seconds;    /* after that day's midnight */
        } words[] = {
            {"now", 1, 0, 0},      {"today", 0, 0, 0},      {"midnight", 0, 0, 0},
            {"tomorrow", 0, 1, 0}, {"yesterday", 0, -1, 0}, {"noon", 0, 0, 43200},
        };
        /* words apply one after the other: "yesterday noon" */
        for (size_t k = 0; k < sizeof(words) / sizeof(words[0]); k++) {
            size_t len = strlen(words[k].word);
            php_skip_space(&p);
            // The character after the word must not be a letter, so "nowadays" is not taken for
            // "now".
            if (!strncasecmp(p, words[k].word, len) && !isalpha((unsigned char) p[len])) {
                p += len;
                if (!words[k].keeps_time) {
                    // Goes back to midnight of the current day, rounding down before 1970 as
                    // php_gmtime does. For "yesterday noon" the first word gives midnight of the
                    // day before, and the second adds 43200 to that same day.
                    long long days = ts >= 0 ? ts / 86400 : -((-ts + 86399) / 86400);
                    ts = (days + words[k].day_offset) * 86400 + words[k].seconds;
                }
                // The loop's k++ wraps this to 0, so the whole table is tried again for the next
                // word. It ends because each match moves p forward.
                k = (size_t) -1;
            }
        }
    }
    php_skip_space(&p);
    // Steps apply from left to right, each to the result of the one before. Text that is no step
    // makes the whole call return false.
    while (*p) {
        if (php_parse_relative(&p, &ts) == FAILURE) {
            RETURN_FALSE;
        }
        php_skip_space(&p);
    }
    if (ts < LONG_MIN || ts > LONG_MAX) {
        RETURN_FALSE;
    }
    RETURN_LONG((long) ts);
}

/* date_default_timezone_set(string $timezone_identifier): UTC and its
** aliases are the zones the engine knows */
PHP_FUNCTION(date_default_timezone_set)
{
    char *zone;
    int zone_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &zone, &zone_len) == FAILURE) {
        RETURN_FALSE;
    }
    static const char *const known[] = {"UTC", "GMT", "Etc/UTC", "Etc/GMT", "Universal", "Zulu",
                                        "Etc/Universal", "Etc/Zulu", "GMT0", "Etc/GMT0"};
    for (const char *k : known) {
        if (!strcasecmp(zone, k)) {
            // Stores the table's spelling, so "utc" is kept as "UTC". An unknown name leaves the
            // zone as it was.
            snprintf(default_zone, sizeof(default_zone), "%s", k);
            RETURN_TRUE;
        }
    }
    php_error_docref(NULL, tsrm_ls, E_NOTICE, "Timezone ID '%s' is invalid", zone);
    RETURN_FALSE;
}

void php_date_request_startup(void)
{
    // Puts this thread's zone back, so that one set earlier on the same thread does not carry
    // over.
    snprintf(default_zone, sizeof(default_zone), "%s", "UTC");
}

/* date_default_timezone_get() */
PHP_FUNCTION(date_default_timezone_get)
{
    // The 1 asks for a copy, since the engine must not free or keep a pointer to the static
    // buffer.
    RETURN_STRING(default_zone, 1);
}
