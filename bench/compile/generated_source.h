/*
** generated_source.h: a large PHP script made up for the compile
** benchmark, like application code: functions with loops, branches and
** exceptions, string building and heredocs, nested arrays, closures.
*/
#ifndef GENERATED_SOURCE_H
#define GENERATED_SOURCE_H

#include <stddef.h>

#include <string>

/* A script of at least min_bytes bytes, the same for the same size. */
std::string generate_php_source(size_t min_bytes);

#endif
