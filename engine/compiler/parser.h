/*
** parser.h: parsing a PHP 5.4 script into a syntax tree.
**
** parse_source reads the whole source in one pass and either builds the
** tree or stops at the first error. Errors come back in the result, not
** through the engine, so that the front end stands on its own; the code
** generator reports them: a syntax error as E_PARSE ("syntax error,
** unexpected T_STRING, expecting ',' or ';'"), a compile error found while
** parsing (modifier clashes, constructs this engine does not support) as
** E_COMPILE_ERROR, and the scanner's warnings as E_COMPILE_WARNING.
**
** The tree, its strings and the messages live in the result's arena until
** parse_result_free. The source must outlive the tree and have a NUL byte
** at src[len].
*/
#ifndef PARSER_H
#define PARSER_H

#include <stddef.h>
#include <stdint.h>

#include "ast.h"
#include "compile_arena.h"
#include "lexer.h"

enum parse_status {
    PARSE_OK,
    PARSE_SYNTAX_ERROR,
    PARSE_COMPILE_ERROR
};

struct parse_options {
    bool short_open_tag;
    bool eval_code;              /* code of eval(): starts in code, not HTML */
    uint32_t first_line;         /* 0 means 1 */
};

struct parse_result {
    compile_arena arena;
    parse_status status;
    char message[512];           /* the error, when status is not PARSE_OK */
    uint32_t error_line;
    ast *root;                   /* the script's STMT_LIST, null on error */
    uint32_t last_line;          /* the line at the end of the source */
    const lex_warning *warnings; /* in the order raised, also on error */
};

void parse_source(const char *src, size_t len, const parse_options *options, parse_result *result);
void parse_result_free(parse_result *result);

#endif
