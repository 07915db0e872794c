/*
** date_functions_arginfo.h: the date functions that live in ext/standard
** (formatting and building timestamps, parsing dates, the default zone),
** their argument descriptions and their table entries. The "date"
** module's function table takes the entries with
** PHP_DATE_LIBRARY_FUNCTIONS; only php_date.cpp includes this file.
*/
#ifndef DATE_FUNCTIONS_ARGINFO_H
#define DATE_FUNCTIONS_ARGINFO_H

#include "ext/standard/php_datetime.h"

ZEND_BEGIN_ARG_INFO_EX(arginfo_date, 0, 0, 1)
    ZEND_ARG_INFO(0, format)
    ZEND_ARG_INFO(0, timestamp)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_gmdate, 0, 0, 1)
    ZEND_ARG_INFO(0, format)
    ZEND_ARG_INFO(0, timestamp)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_mktime, 0, 0, 0)
    ZEND_ARG_INFO(0, hour)
    ZEND_ARG_INFO(0, min)
    ZEND_ARG_INFO(0, sec)
    ZEND_ARG_INFO(0, mon)
    ZEND_ARG_INFO(0, day)
    ZEND_ARG_INFO(0, year)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_gmmktime, 0, 0, 0)
    ZEND_ARG_INFO(0, hour)
    ZEND_ARG_INFO(0, min)
    ZEND_ARG_INFO(0, sec)
    ZEND_ARG_INFO(0, mon)
    ZEND_ARG_INFO(0, day)
    ZEND_ARG_INFO(0, year)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_checkdate, 0, 0, 3)
    ZEND_ARG_INFO(0, month)
    ZEND_ARG_INFO(0, day)
    ZEND_ARG_INFO(0, year)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_strtotime, 0, 0, 1)
    ZEND_ARG_INFO(0, time)
    ZEND_ARG_INFO(0, now)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_date_default_timezone_set, 0, 0, 1)
    ZEND_ARG_INFO(0, timezone_identifier)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_date_default_timezone_get, 0, 0, 0)
ZEND_END_ARG_INFO()

#define PHP_DATE_LIBRARY_FUNCTIONS \
    PHP_FE(date, arginfo_date) \
    PHP_FE(gmdate, arginfo_gmdate) \
    PHP_FE(mktime, arginfo_mktime) \
    PHP_FE(gmmktime, arginfo_gmmktime) \
    PHP_FE(checkdate, arginfo_checkdate) \
    PHP_FE(strtotime, arginfo_strtotime) \
    PHP_FE(date_default_timezone_set, arginfo_date_default_timezone_set) \
    PHP_FE(date_default_timezone_get, arginfo_date_default_timezone_get)

#endif
