// Helpers of the front-end tests: a source as a token list or as a tree
// dump, and a runner for tables of cases.
#ifndef COMPILER_TEST_SUPPORT_H
#define COMPILER_TEST_SUPPORT_H

#include <string>
#include <vector>

// Every token but white space, as KIND or KIND(value): T_VARIABLE(a),
// T_LNUMBER(15), T_ENCAPSED_AND_WHITESPACE("x\n"), ';'. Comments, tags and
// casts show their raw text in brackets: T_CLOSE_TAG[?>\n].
std::string lex_tokens(const std::string &source, bool short_open_tag = false);

// The tokens' lines, as "line:KIND" words.
std::string lex_lines(const std::string &source);

// The scanner's warnings, one "line: message" per line.
std::string lex_warnings(const std::string &source);

// The tree of a whole source, or "error N: message" (N the line, with
// "compile error" for errors other than syntax errors).
std::string parse_source_dump(const std::string &source, bool short_open_tag = false);

// The statements of "<?php " + code, without the enclosing (stmts ...).
std::string parse_code(const std::string &code);

struct dump_case {
    const char *source;
    const char *expected;
};

// Checks every case of a table with the given function, naming the source of
// each case that fails.
void check_cases(const std::vector<dump_case> &cases, std::string (*run)(const std::string &));

#endif
