/*
** parse_expr.cpp: expressions, by precedence climbing.
**
** Binary operators are climbed by their PHP 5.4 precedence, with the
** ternary operator left-associative and the comparisons non-associative
** (a second one at the same level is a syntax error, as in the engine).
** Prefix operators take as operand what binds tighter than themselves:
** '!' takes an instanceof, print and include/require almost anything.
**
** Assignment is not climbed: as in the engine's grammar, '=' binds to the
** variable just before it whatever operator precedes that variable, so
** "!$a = f()" is "!($a = f())" and "$a + $b = 1" is "$a + ($b = 1)". The
** value is then everything that binds tighter than '='.
*/
#include "parser_internal.h"

// prec is the operator's level, kind the AST node to build and op that node's flags. nonassoc
// refuses a second operator of the same level right after it.
struct binary_operator {
    int prec;
    int kind;
    int op;
    bool nonassoc;
};

// Returns false and leaves *b untouched for any other token, so callers must test the result
// first. '?' and instanceof are absent because their right sides are not plain operands;
// parse_binary_rest handles them itself.
static bool binary_operator_of(int token, binary_operator *b)
{
    switch (token) {
    // 'or' and '||' build the same AST_OR node, as 'and' and '&&' share AST_AND; they differ only
    // in the level at which they are climbed.
    case T_LOGICAL_OR: *b = {PREC_LOGICAL_OR, AST_OR, 0, false}; return true;
    case T_LOGICAL_XOR: *b = {PREC_LOGICAL_XOR, AST_BINARY_OP, AST_OP_BOOL_XOR, false}; return true;
    case T_LOGICAL_AND: *b = {PREC_LOGICAL_AND, AST_AND, 0, false}; return true;
    case T_BOOLEAN_OR: *b = {PREC_BOOLEAN_OR, AST_OR, 0, false}; return true;
    case T_BOOLEAN_AND: *b = {PREC_BOOLEAN_AND, AST_AND, 0, false}; return true;
    case '|': *b = {PREC_BW_OR, AST_BINARY_OP, AST_OP_BW_OR, false}; return true;
    case '^': *b = {PREC_BW_XOR, AST_BINARY_OP, AST_OP_BW_XOR, false}; return true;
    case '&': *b = {PREC_BW_AND, AST_BINARY_OP, AST_OP_BW_AND, false}; return true;
    case T_IS_EQUAL: *b = {PREC_EQUALITY, AST_BINARY_OP, AST_OP_IS_EQUAL, true}; return true;
    case T_IS_NOT_EQUAL: *b = {PREC_EQUALITY, AST_BINARY_OP, AST_OP_IS_NOT_EQUAL, true}; return true;
    case T_IS_IDENTICAL: *b = {PREC_EQUALITY, AST_BINARY_OP, AST_OP_IS_IDENTICAL, true}; return true;
    case T_IS_NOT_IDENTICAL:
        *b = {PREC_EQUALITY, AST_BINARY_OP, AST_OP_IS_NOT_IDENTICAL, true};
        return true;
    case '<': *b = {PREC_COMPARISON, AST_BINARY_OP, AST_OP_IS_SMALLER, true}; return true;
    case T_IS_SMALLER_OR_EQUAL:
        *b = {PREC_COMPARISON, AST_BINARY_OP, AST_OP_IS_SMALLER_OR_EQUAL, true};
        return true;
    case '>': *b = {PREC_COMPARISON, AST_BINARY_OP, AST_OP_IS_GREATER, true}; return true;
    case T_IS_GREATER_OR_EQUAL:
        *b = {PREC_COMPARISON, AST_BINARY_OP, AST_OP_IS_GREATER_OR_EQUAL, true};
        return true;
    case T_SL: *b = {PREC_SHIFT, AST_BINARY_OP, AST_OP_SL, false}; return true;
    case T_SR: *b = {PREC_SHIFT, AST_BINARY_OP, AST_OP_SR, false}; return true;
    case '+': *b = {PREC_ADDITIVE, AST_BINARY_OP, AST_OP_ADD, false}; return true;
    case '-': *b = {PREC_ADDITIVE, AST_BINARY_OP, AST_OP_SUB, false}; return true;
    // '.' sits at the level of '+' and '-', so "a" . 1 + 2 groups as ("a" . 1) + 2.
    case '.': *b = {PREC_ADDITIVE, AST_BINARY_OP, AST_OP_CONCAT, false}; return true;
    case '*': *b = {PREC_MULTIPLICATIVE, AST_BINARY_OP, AST_OP_MUL, false}; return true;
    case '/': *b = {PREC_MULTIPLICATIVE, AST_BINARY_OP, AST_OP_DIV, false}; return true;
    case '%': *b = {PREC_MULTIPLICATIVE, AST_BINARY_OP, AST_OP_MOD, false}; return true;
    default: return false;
    }
}

// Returns 0 for a token that is no compound assignment. parse_after_variable tests the result as a
// condition, so the AST_OP_ codes listed here must stay nonzero.
static int assignment_operator_of(int token)
{
    switch (token) {
    case T_PLUS_EQUAL: return AST_OP_ADD;
    case T_MINUS_EQUAL: return AST_OP_SUB;
    case T_MUL_EQUAL: return AST_OP_MUL;
    case T_DIV_EQUAL: return AST_OP_DIV;
    case T_CONCAT_EQUAL: return AST_OP_CONCAT;
    case T_MOD_EQUAL: return AST_OP_MOD;
    case T_AND_EQUAL: return AST_OP_BW_AND;
    case T_OR_EQUAL: return AST_OP_BW_OR;
    case T_XOR_EQUAL: return AST_OP_BW_XOR;
    case T_SL_EQUAL: return AST_OP_SL;
    case T_SR_EQUAL: return AST_OP_SR;
    default: return 0;
    }
}

static int cast_type_of(int token)
{
    switch (token) {
    case T_INT_CAST: return AST_CAST_LONG;
    case T_DOUBLE_CAST: return AST_CAST_DOUBLE;
    case T_STRING_CAST: return AST_CAST_STRING;
    case T_ARRAY_CAST: return AST_CAST_ARRAY;
    case T_OBJECT_CAST: return AST_CAST_OBJECT;
    case T_BOOL_CAST: return AST_CAST_BOOL;
    default: return AST_CAST_NULL;
    }
}

static int include_kind_of(int token)
{
    switch (token) {
    case T_INCLUDE: return AST_INCLUDE;
    case T_INCLUDE_ONCE: return AST_INCLUDE_ONCE;
    case T_REQUIRE: return AST_REQUIRE;
    default: return AST_REQUIRE_ONCE;
    }
}

/* What may follow a variable: an assignment, ++ or --. */
static ast *parse_after_variable(parser *p, ast *var)
{
    uint32_t line = var->line;
    int token = p->tok.kind;
    if (token == '=') {
        parser_advance(p);
        if (parser_accept(p, '&')) {
            ast *source = p->tok.kind == T_NEW ? parse_new(p) : parse_variable(p);
            return parser_node(p, AST_ASSIGN_REF, line, var, source);
        }
        // In "$a = $b and $c" the value ends before 'and', which binds looser than '=', giving
        // "($a = $b) and $c". In "$a = $b = 1" the value's own operand comes back to this
        // function, which makes assignment right-associative.
        return parser_node(p, AST_ASSIGN, line, var, parse_expr_prec(p, PREC_ASSIGN));
    }
    if (int op = assignment_operator_of(token)) {
        parser_advance(p);
        return parser_flagged(p, AST_ASSIGN_OP, op, line, var, parse_expr_prec(p, PREC_ASSIGN));
    }
    if (token == T_INC || token == T_DEC) {
        parser_advance(p);
        return parser_node(p, token == T_INC ? AST_POST_INC : AST_POST_DEC, line, var);
    }
    return var;
}

static ast *parse_variable_expr(parser *p)
{
    bool is_variable;
    ast *node = parse_variable_or_name(p, &is_variable);
    return is_variable ? parse_after_variable(p, node) : node;
}

/* list(...) with nested lists and empty slots. */
static ast *parse_list(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    parser_expect(p, '(', "'('");
    // Items collect on the parser's stack above this mark until parser_list gathers them. A nested
    // list gathers its own items before the outer one pushes the result, so the two do not mix.
    uint32_t mark = parser_mark(p);
    // Nested lists call parse_list directly and do not pass through parse_unary, so each level
    // makes its own enter and leave pair.
    parser_enter(p);
    do {
        // An empty slot is pushed as NULL to keep the positions: list(, $a) has two items, NULL
        // and $a, and list() has a single NULL.
        if (p->tok.kind == T_LIST)
            parser_push(p, parse_list(p));
        else if (p->tok.kind == ',' || p->tok.kind == ')')
            parser_push(p, NULL);
        else
            parser_push(p, parse_variable(p));
    } while (parser_accept(p, ','));
    parser_leave(p);
    parser_expect(p, ')', "',' or ')'");
    return parser_list(p, AST_LIST, line, mark);
}

static ast *parse_list_assignment(parser *p)
{
    uint32_t line = p->tok.line;
    ast *list = parse_list(p);
    parser_expect(p, '=', "'='");
    return parser_node(p, AST_ASSIGN, line, list, parse_expr_prec(p, PREC_ASSIGN));
}

/* isset(a, b, c) is isset(a) && isset(b) && isset(c). */
static ast *parse_isset(parser *p)
{
    parser_advance(p);
    parser_expect(p, '(', "'('");
    ast *var = parse_variable(p);
    ast *result = parser_node(p, AST_ISSET, var->line, var);
    while (parser_accept(p, ',')) {
        var = parse_variable(p);
        // The nodes nest to the left: three variables give AND(AND(ISSET a, ISSET b), ISSET c),
        // which keeps the tests in source order.
        result = parser_node(p, AST_AND, result->line, result,
                             parser_node(p, AST_ISSET, var->line, var));
    }
    parser_expect(p, ')', "',' or ')'");
    return result;
}

/* A variable that the grammar has made an expression. */
static ast *no_longer_variable(ast *node)
{
    // The node keeps its kind, so this flag is what tells ($a) from $a later. For other nodes the
    // parentheses leave no trace.
    if (ast_is_variable(node))
        node->flags |= AST_PARENS;
    return node;
}

/* "(" expr ")", and "(new Foo)" with the calls and members hanging off it. */
static ast *parse_parenthesized(parser *p)
{
    parser_advance(p);
    ast *expr;
    if (p->tok.kind == T_NEW) {
        ast *object = parse_new(p);
        // Only a 'new' closed right away by ')' may carry a chain, as in (new Foo)->bar().
        // Otherwise the object is just the first operand, as in (new Foo == $x), and the climb
        // goes on from it because its tokens are already consumed.
        if (parser_accept(p, ')'))
            return no_longer_variable(parse_instance_chain(p, object));
        expr = parse_binary_rest(p, object, PREC_LOGICAL_OR);
    } else {
        expr = parse_expr(p);
    }
    parser_expect(p, ')', NULL);
    return no_longer_variable(expr);
}

ast *parse_paren_expr(parser *p)
{
    parser_expect(p, '(', "'('");
    ast *expr = parse_expr(p);
    parser_expect(p, ')', NULL);
    return expr;
}

ast *parse_new(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    ast *class_ref = parse_class_reference(p);
    ast *args = p->tok.kind == '(' ? parse_call_args(p) : NULL;
    return parser_node(p, AST_NEW, line, class_ref, args);
}

/* A prefix operator; its operand is what binds at least as tightly as
   operand_prec. */
static ast *prefix(parser *p, int kind, int flags, int operand_prec)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    // The level limits the binary operators after the operand, not the operand itself. In "-$a *
    // 3" the '*' is below PREC_UNARY, so the result is (-$a) * 3, while in "-!$a" the '!' is read
    // as the operand whatever its own level.
    return parser_flagged(p, kind, flags, line, parse_expr_prec(p, operand_prec));
}

/* An operand: a prefix operator with its operand, or a primary. */
static ast *parse_operand(parser *p)
{
    uint32_t line = p->tok.line;
    int token = p->tok.kind;
    switch (token) {
    case T_VARIABLE:
    case '$':
    case T_STRING:
    case T_NS_SEPARATOR:
    case T_NAMESPACE:
        return parse_variable_expr(p);
    case T_STATIC:
        if (parser_peek(p)->kind != T_FUNCTION)
            return parse_variable_expr(p);
        parser_advance(p);
        parser_advance(p);
        return parse_closure(p, line, AST_MOD_STATIC | (parser_accept(p, '&') ? AST_BY_REF : 0));
    case T_FUNCTION:
        parser_advance(p);
        return parse_closure(p, line, parser_accept(p, '&') ? AST_BY_REF : 0);
    case T_LIST:
        return parse_list_assignment(p);
    case T_INC:
    case T_DEC:
        parser_advance(p);
        return parser_node(p, token == T_INC ? AST_PRE_INC : AST_PRE_DEC, line, parse_variable(p));
    case '!':
        // One level above '!' still admits instanceof, so "!$a instanceof B" negates the test, but
        // the operand stops before '*' or '=='.
        return prefix(p, AST_UNARY_OP, AST_OP_BOOL_NOT, PREC_NOT + 1);
    case '~':
        return prefix(p, AST_UNARY_OP, AST_OP_BW_NOT, PREC_UNARY);
    case '-':
        return prefix(p, AST_UNARY_MINUS, 0, PREC_UNARY);
    case '+':
        return prefix(p, AST_UNARY_PLUS, 0, PREC_UNARY);
    case '@':
        return prefix(p, AST_SILENCE, 0, PREC_UNARY);
    case T_INT_CAST:
    case T_DOUBLE_CAST:
    case T_STRING_CAST:
    case T_ARRAY_CAST:
    case T_OBJECT_CAST:
    case T_BOOL_CAST:
    case T_UNSET_CAST:
        return prefix(p, AST_CAST, cast_type_of(token), PREC_UNARY);
    case T_CLONE:
        return prefix(p, AST_CLONE, 0, PREC_UNARY);
    case T_PRINT:
        return prefix(p, AST_PRINT, 0, PREC_PRINT + 1);
    case T_INCLUDE:
    case T_INCLUDE_ONCE:
    case T_REQUIRE:
    case T_REQUIRE_ONCE:
        // The lowest level makes the operand a full expression: "include $f or g()" includes the
        // value of "$f or g()".
        return prefix(p, AST_INCLUDE_OR_EVAL, include_kind_of(token), PREC_LOGICAL_OR);
    case T_EVAL:
        parser_advance(p);
        return parser_flagged(p, AST_INCLUDE_OR_EVAL, AST_EVAL, line, parse_paren_expr(p));
    case T_NEW:
        return parse_new(p);
    case T_ISSET:
        return parse_isset(p);
    case T_EMPTY: {
        parser_advance(p);
        parser_expect(p, '(', "'('");
        ast *var = parse_variable(p);
        parser_expect(p, ')', "')'");
        return parser_node(p, AST_EMPTY, line, var);
    }
    case T_EXIT: {
        parser_advance(p);
        ast *status = NULL;
        // exit, exit() and exit(expr) are all accepted, and the first two both leave status NULL.
        // The second accept runs only once '(' has been consumed.
        if (parser_accept(p, '(') && !parser_accept(p, ')')) {
            status = parse_expr(p);
            parser_expect(p, ')', NULL);
        }
        return parser_node(p, AST_EXIT, line, status);
    }
    case T_ARRAY:
        parser_advance(p);
        // parse_array_literal picks its closing token from the current one and skips that token
        // unchecked, so '(' must be verified first.
        if (p->tok.kind != '(')
            parser_syntax_error(p, "'('");
        return parse_array_literal(p, false);
    case '[':
        return parse_array_literal(p, false);
    case '"':
    case T_START_HEREDOC:
    case '`':
        return parse_interpolated(p);
    case '(':
        return parse_parenthesized(p);
    default:
        if (ast *literal = parse_literal(p))
            return literal;
        parser_syntax_error(p, NULL);
    }
}

// Nested expressions come back through here, whether inside parentheses, after a prefix operator
// or as a right-hand side, so enter and leave must stay paired around the operand.
static ast *parse_unary(parser *p)
{
    parser_enter(p);
    ast *operand = parse_operand(p);
    parser_leave(p);
    return operand;
}

// Extends left with operators of at least min_prec and leaves the first other token unread for the
// caller. Each right operand is parsed one level higher, which gives left associativity: in 1 - 2
// - 3 the first right operand stops at the second '-', left becomes (1 - 2) and the loop goes on
// from there. In 1 + 2 * 3 the '*' is above that level, so the operand is 2 * 3.
ast *parse_binary_rest(parser *p, ast *left, int min_prec)
{
    for (;;) {
        int token = p->tok.kind;
        if (token == '?') {
            if (PREC_TERNARY < min_prec)
                return left;
            parser_advance(p);
            ast *then = NULL;
            // The short form "$a ?: $b" has a NULL middle. A middle that is present is delimited
            // by '?' and ':', so it restarts at the lowest level.
            if (!parser_accept(p, ':')) {
                then = parse_expr(p);
                parser_expect(p, ':', NULL);
            }
            // One level above the ternary stops before a second '?', so $a ? 1 : $b ? 2 : 3
            // becomes ($a ? 1 : $b) ? 2 : 3.
            ast *otherwise = parse_expr_prec(p, PREC_TERNARY + 1);
            left = parser_node(p, AST_CONDITIONAL, left->line, left, then, otherwise);
            continue;
        }
        if (token == T_INSTANCEOF) {
            if (PREC_INSTANCEOF < min_prec)
                return left;
            parser_advance(p);
            left = parser_node(p, AST_INSTANCEOF, left->line, left, parse_class_reference(p));
            if (p->tok.kind == T_INSTANCEOF)
                parser_syntax_error(p, NULL);
            continue;
        }
        binary_operator b;
        if (!binary_operator_of(token, &b) || b.prec < min_prec)
            return left;
        parser_advance(p);
        ast *right = parse_expr_prec(p, b.prec + 1);
        left = parser_flagged(p, b.kind, b.op, left->line, left, right);
        binary_operator next;
        // Without this test the loop would group 1 < 2 < 3 to the left. Only the same level is
        // refused: 1 < 2 == 3 goes on as (1 < 2) == 3.
        if (b.nonassoc && binary_operator_of(p->tok.kind, &next) && next.prec == b.prec)
            parser_syntax_error(p, NULL);
    }
}

// min_prec does not restrict the first operand, which may itself be an assignment or a prefix
// expression; it bounds the operators that follow.
ast *parse_expr_prec(parser *p, int min_prec)
{
    return parse_binary_rest(p, parse_unary(p), min_prec);
}

ast *parse_expr(parser *p)
{
    return parse_expr_prec(p, PREC_LOGICAL_OR);
}
