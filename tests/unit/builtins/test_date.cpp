/*
** test_date.cpp: the date functions in UTC: every format character,
** building timestamps with carried-over parts and two-digit years,
** checkdate, strtotime's forms, and the default zone.
*/
#include "builtins_env.h"

// Fixed timestamps go through the date functions in tables, so the expected texts and numbers
// depend neither on the clock nor on the machine's zone. The one call that reads the clock has
// only its error checked. The zone table depends on its order, since its rows share one request
// and a later row reads what an earlier one set.
TEST_F(Builtins, DateFormatsEveryCharacter)
{
    // 1104537600 is Saturday 1 January 2005, still in ISO week 53 of 2004; 1230508800 is Monday 29
    // December 2008, already week 1 of 2009. 'z' counts days from 0, and 'B' runs on UTC+1, so at
    // 0 it is 3600 / 86.4, cut to 041. A backslash makes the next letter literal.
    expect_calls(this, {
        {"date", "'Y-m-d H:i:s', 0", "'1970-01-01 00:00:00'", ""},
        {"date", "'D, d M Y', 1000000000", "'Sun, 09 Sep 2001'", ""},
        {"date", "'N jS F y, g:i a A G h', 1000000000", "'7 9th September 01, 1:46 am AM 1 01'", ""},
        {"date", "'l w z t L n m', 1000000000", "'Sunday 0 251 30 0 9 09'", ""},
        {"date", "'c', 1000000000", "'2001-09-09T01:46:40+00:00'", ""},
        {"date", "'r', 1000000000", "'Sun, 09 Sep 2001 01:46:40 +0000'", ""},
        {"date", "'U e T O P Z I u', 1234567890", "'1234567890 UTC UTC +0000 +00:00 0 0 000000'", ""},
        {"date", "'o-W', 1104537600", "'2004-53'", ""},
        {"date", "'o-W', 1230508800", "'2009-01'", ""},
        {"date", "'jS jS jS jS', 949363200", "'1st 1st 1st 1st'", ""},
        {"date", "'L t', 949363200", "'1 29'", ""},
        {"date", "'\\\\Y\\\\m: Y', 0", "'Ym: 1970'", ""},
        {"date", "'B', 0", "'041'", ""},
        {"gmdate", "'H:i', 3600", "'01:00'", ""},
        {"date", "'Y', -86400", "'1969'", ""},
    });
}

TEST_F(Builtins, MktimeCarriesOverflowingParts)
{
    // The order is hour, minute, second, month, day, year. 30 February 2001 carries to 2 March,
    // and month 13 of 2000 to January 2001. Year 70 means 1970 and year 1 means 2001. -1 is a
    // proper timestamp, while 2040 is beyond a 32-bit one and gives false.
    expect_calls(this, {
        {"mktime", "0, 0, 0, 1, 1, 1970", "0", ""},
        {"mktime", "0, 0, 0, 2, 30, 2001", "983491200", ""},
        {"mktime", "0, 0, 0, 13, 1, 2000", "978307200", ""},
        {"mktime", "0, 0, 0, 1, 1, 70", "0", ""},
        {"gmmktime", "1, 46, 40, 9, 9, 1", "1000000000", ""},
        {"mktime", "0, 0, -1, 1, 1, 1970", "-1", ""},
        {"mktime", "0, 0, 0, 1, 1, 2040", "false", ""},
        {"checkdate", "2, 29, 2001", "false", ""},
        {"checkdate", "2, 29, 2000", "true", ""},
        {"checkdate", "13, 1, 2000", "false", ""},
    });
    call_result r = call("mktime", "");
    EXPECT_EQ("Strict Standards: mktime(): You should be using the time() function instead", r.errors);
}

TEST_F(Builtins, StrtotimeReadsTheCommonForms)
{
    // Relative forms start from the second argument. 'tomorrow' also drops the time of day, so 100
    // gives 86400, not 86500. The long row is 1000000000 + 604800 - 7200.
    expect_calls(this, {
        {"strtotime", "'1970-01-02'", "86400", ""},
        {"strtotime", "'2001-09-09 01:46:40'", "1000000000", ""},
        {"strtotime", "'2001/09/09'", "999993600", ""},
        {"strtotime", "'09/09/2001'", "999993600", ""},
        {"strtotime", "'@123'", "123", ""},
        {"strtotime", "'+1 day', 0", "86400", ""},
        {"strtotime", "'1 month', 0", "2678400", ""},
        {"strtotime", "'tomorrow', 100", "86400", ""},
        {"strtotime", "'yesterday noon', 100000", "43200", ""},
        {"strtotime", "'2001-09-09T01:46:40 +1 week -2 hours'", "1000597600", ""},
        {"strtotime", "'garbage'", "false", ""},
        {"strtotime", "''", "false", ""},
    });
}

TEST_F(Builtins, TheDefaultZoneIsUtc)
{
    // The refused zone leaves the setting alone; 'gmt' is accepted in lower case and reported in
    // capitals.
    expect_calls(this, {
        {"date_default_timezone_get", "", "'UTC'", ""},
        {"date_default_timezone_set", "'Europe/Paris'", "false",
         "Notice: date_default_timezone_set(): Timezone ID 'Europe/Paris' is invalid"},
        {"date_default_timezone_set", "'gmt'", "true", ""},
        {"date_default_timezone_get", "", "'GMT'", ""},
    });
}
