/*
** ast_dump.h: a syntax tree as S-expressions, for tests and debugging.
**
** Variables print as $a, names bare, strings quoted, operators by their
** symbol: "$a = 1 + 2;" is (= $a (+ 1 2)). Absent children print as _.
*/
#ifndef AST_DUMP_H
#define AST_DUMP_H

#include <stdio.h>

#include "ast.h"

void ast_dump(FILE *out, const ast *node);

#endif
