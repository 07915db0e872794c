/*
** parse_decl.cpp: functions, closures, classes and interfaces.
**
** A declaration takes the doc comment pending when its name is read.
** Member modifiers are checked as they are combined, since the tree keeps
** only their union: a repeated or clashing modifier is a compile error at
** this point, as in the engine. Traits are refused.
*/
#include "parser_internal.h"

// Reads the parts in a fixed order: an optional type, an optional '&', the variable and an
// optional default. A part that is absent becomes a NULL child, so the children keep their
// positions: type, name, value.
static ast *parse_parameter(parser *p)
{
    // Taken before the type is read, so the node carries the line of the parameter's first token
    // even when the variable stands on a later one.
    uint32_t line = p->tok.line;
    ast *type = NULL;
    if (p->tok.kind == T_ARRAY || p->tok.kind == T_CALLABLE) {
        int which = p->tok.kind == T_ARRAY ? AST_TYPE_ARRAY : AST_TYPE_CALLABLE;
        type = parser_flagged(p, AST_TYPE, which, line);
        parser_advance(p);
    } else if (p->tok.kind == T_STRING || p->tok.kind == T_NS_SEPARATOR || p->tok.kind == T_NAMESPACE) {
        type = parse_name(p);
    }
    int flags = 0;
    if (parser_accept(p, '&'))
        flags = AST_BY_REF;
    // Once '&' has been read only a variable can follow, so the expected tokens in the message
    // depend on flags.
    if (p->tok.kind != T_VARIABLE)
        parser_syntax_error(p, flags ? "T_VARIABLE" : "'&' or T_VARIABLE");
    ast *name = parser_token_string(p, AST_STRING);
    parser_advance(p);
    ast *value = parser_accept(p, '=') ? parse_static_scalar(p) : NULL;
    return parser_flagged(p, AST_PARAM, flags, line, type, name, value);
}

// Parameters go on the parser's stack, and parser_list gathers those above mark into one node.
// "()" gives an empty list, not NULL. "($a,)" is a syntax error, because after a comma
// parse_parameter insists on a variable.
static ast *parse_parameters(parser *p)
{
    uint32_t line = p->tok.line;
    parser_expect(p, '(', "'('");
    uint32_t mark = parser_mark(p);
    if (!parser_accept(p, ')')) {
        do
            parser_push(p, parse_parameter(p));
        while (parser_accept(p, ','));
        parser_expect(p, ')', "')'");
    }
    return parser_list(p, AST_PARAM_LIST, line, mark);
}

/* '{' statements '}' of a function, method or closure. */
static ast *parse_function_body(parser *p, ast_decl *decl)
{
    if (p->tok.kind != '{')
        parser_syntax_error(p, "'{'");
    parser_advance(p);
    parser_enter(p);
    ast *body = parse_inner_statements(p, '}');
    parser_leave(p);
    // parse_inner_statements stops with '}' still the current token, so end_line must be read
    // before the advance.
    decl->end_line = p->tok.line;
    parser_advance(p);
    return body;
}

/* A declaration named by the current token. */
static ast_decl *named_decl(parser *p, int kind, uint32_t line, int flags)
{
    ast_decl *decl = ast_new_decl(p->arena, kind, line);
    // The field holds 16 bits, so the modifier and by-reference bits passed in flags have to fit
    // in them.
    decl->flags = (uint16_t) flags;
    // Name and doc comment are both taken while the name is the current token; after
    // parser_advance the token would be the one behind the name.
    decl->name = p->tok.value.str;
    decl->doc_comment = parser_take_doc(p);
    parser_advance(p);
    return decl;
}

// Expects the function's name as the current token and does not check it; a leading '&' must
// already be in flags. Parameters go in child[0] and the body in child[2], the layout closures and
// methods share.
ast *parse_function_declaration(parser *p, uint32_t line, int flags)
{
    ast_decl *decl = named_decl(p, AST_FUNC_DECL, line, flags);
    decl->child[0] = parse_parameters(p);
    decl->child[2] = parse_function_body(p, decl);
    return (ast *) decl;
}

// Unlike a parameter list this needs at least one variable: "use ()" fails at ')' because the loop
// reads a variable before it looks for the end.
static ast *parse_closure_uses(parser *p)
{
    uint32_t line = p->tok.line;
    parser_expect(p, '(', "'('");
    uint32_t mark = parser_mark(p);
    do {
        uint32_t var_line = p->tok.line;
        int flags = parser_accept(p, '&') ? AST_BY_REF : 0;
        if (p->tok.kind != T_VARIABLE)
            parser_syntax_error(p, flags ? "T_VARIABLE" : "'&' or T_VARIABLE");
        parser_push(p, parser_flagged(p, AST_CLOSURE_VAR, flags, var_line,
                                      parser_token_string(p, AST_STRING)));
        parser_advance(p);
    } while (parser_accept(p, ','));
    parser_expect(p, ')', "',' or ')'");
    return parser_list(p, AST_CLOSURE_USES, line, mark);
}

// Starts at the '(' of the parameters. With no name to read, the doc comment is taken here rather
// than through named_decl, and child[1] is filled only when a use list follows.
ast *parse_closure(parser *p, uint32_t line, int flags)
{
    if (p->tok.kind != '(')
        parser_syntax_error(p, "'('");
    ast_decl *decl = ast_new_decl(p->arena, AST_CLOSURE, line);
    decl->flags = (uint16_t) flags;
    decl->doc_comment = parser_take_doc(p);
    decl->child[0] = parse_parameters(p);
    if (parser_accept(p, T_USE))
        decl->child[1] = parse_closure_uses(p);
    decl->child[2] = parse_function_body(p, decl);
    return (ast *) decl;
}

// Leaves its nodes on the parser's stack and returns nothing, so the caller must set a mark first
// and gather them. "A = 1, B = 2;" pushes two nodes, and the ';' is consumed.
void parse_const_elements(parser *p)
{
    do {
        if (p->tok.kind != T_STRING)
            parser_syntax_error(p, "T_STRING");
        ast *name = parser_token_string(p, AST_STRING);
        parser_advance(p);
        parser_expect(p, '=', "'='");
        parser_push(p, parser_node(p, AST_CONST_ELEM, name->line, name, parse_static_scalar(p)));
    } while (parser_accept(p, ','));
    parser_expect(p, ';', "',' or ';'");
}

// Returns 0 for a token that is no modifier, which ends the loop in parse_modifiers and lets
// parse_class_statement test for a first one.
static int modifier_of(int token)
{
    switch (token) {
    case T_PUBLIC: return AST_MOD_PUBLIC;
    case T_PROTECTED: return AST_MOD_PROTECTED;
    case T_PRIVATE: return AST_MOD_PRIVATE;
    case T_STATIC: return AST_MOD_STATIC;
    case T_ABSTRACT: return AST_MOD_ABSTRACT;
    case T_FINAL: return AST_MOD_FINAL;
    default: return 0;
    }
}

static int parse_modifiers(parser *p)
{
    int flags = 0;
    while (int modifier = modifier_of(p->tok.kind)) {
        parser_advance(p);
        // Tests the whole visibility group on both sides, so "public private" is refused as well
        // as "public public". The checks below compare one bit, and so catch only a repeat.
        if ((flags & AST_MOD_VISIBILITY) && (modifier & AST_MOD_VISIBILITY))
            parser_compile_error(p, "Multiple access type modifiers are not allowed");
        if (flags & modifier & AST_MOD_ABSTRACT)
            parser_compile_error(p, "Multiple abstract modifiers are not allowed");
        if (flags & modifier & AST_MOD_STATIC)
            parser_compile_error(p, "Multiple static modifiers are not allowed");
        if (flags & modifier & AST_MOD_FINAL)
            parser_compile_error(p, "Multiple final modifiers are not allowed");
        flags |= modifier;
        // Runs after the merge, so the order does not matter: "final abstract" has both bits set
        // on its second round, just as "abstract final" has.
        if ((flags & (AST_MOD_ABSTRACT | AST_MOD_FINAL)) == (AST_MOD_ABSTRACT | AST_MOD_FINAL))
            parser_compile_error(p, "Cannot use the final modifier on an abstract class member");
    }
    return flags;
}

/* $a = 1, $b; each property takes the doc comment before it. */
static void parse_properties(parser *p, int flags)
{
    do {
        if (p->tok.kind != T_VARIABLE)
            parser_syntax_error(p, "T_VARIABLE");
        uint32_t line = p->tok.line;
        ast *name = parser_token_string(p, AST_STRING);
        // Must come before the default value and the next property are read, or a doc comment
        // further on could be taken for this one.
        compile_str doc = parser_take_doc(p);
        ast *doc_node = doc.val ? ast_new_str(p->arena, AST_STRING, line, doc.val, doc.len) : NULL;
        parser_advance(p);
        ast *value = parser_accept(p, '=') ? parse_static_scalar(p) : NULL;
        // The modifiers apply to the whole statement: in "private $a, $b;" both nodes get the same
        // flags.
        parser_push(p, parser_flagged(p, AST_PROP_DECL, flags, line, name, value, doc_node));
    } while (parser_accept(p, ','));
    parser_expect(p, ';', "',' or ';'");
}

// The current token is T_FUNCTION, while line may be that of an earlier modifier. AST_BY_REF joins
// the modifiers in the same flags.
static ast *parse_method(parser *p, uint32_t line, int flags)
{
    parser_advance(p);
    if (parser_accept(p, '&'))
        flags |= AST_BY_REF;
    if (p->tok.kind != T_STRING)
        parser_syntax_error(p, "T_STRING");
    ast_decl *decl = named_decl(p, AST_METHOD, line, flags);
    decl->child[0] = parse_parameters(p);
    // A method that ends in ';' gets no child[2], and its end_line is the line of that ';'. The
    // modifiers are not consulted here.
    if (p->tok.kind == ';') {
        decl->end_line = p->tok.line;
        parser_advance(p);
    } else if (p->tok.kind == '{') {
        decl->child[2] = parse_function_body(p, decl);
    } else {
        parser_syntax_error(p, "';' or '{'");
    }
    return (ast *) decl;
}

/* One class statement; its members are pushed on the stack. */
static void parse_class_statement(parser *p)
{
    uint32_t line = p->tok.line;
    switch (p->tok.kind) {
    case T_USE:
        // There is no break, so this relies on parser_compile_error not returning; otherwise
        // control would run on into the constants.
        parser_compile_error(p, "Traits are not supported");
    case T_CONST:
        parser_advance(p);
        parse_const_elements(p);
        return;
    case T_VAR:
        parser_advance(p);
        // "var" skips parse_modifiers, so it stands for public alone and a variable must follow:
        // "var static $a" is a syntax error.
        parse_properties(p, AST_MOD_PUBLIC);
        return;
    case T_FUNCTION:
        parser_push(p, parse_method(p, line, 0));
        return;
    default:
        break;
    }
    // Ensures at least one modifier, so a bare "$a;" in a class body is a syntax error and not a
    // property without flags.
    if (!modifier_of(p->tok.kind))
        parser_syntax_error(p, "T_FUNCTION");
    int flags = parse_modifiers(p);
    if (p->tok.kind == T_FUNCTION)
        parser_push(p, parse_method(p, line, flags));
    else
        parse_properties(p, flags);
}

static ast *parse_name_list(parser *p)
{
    uint32_t line = p->tok.line;
    uint32_t mark = parser_mark(p);
    do
        parser_push(p, parse_name(p));
    while (parser_accept(p, ','));
    return parser_list(p, AST_NAME_LIST, line, mark);
}

// child[0] depends on the kind: a class has a single parent name there, an interface a list of
// names. child[1], the implemented interfaces, is set for classes only.
ast *parse_class_declaration(parser *p)
{
    uint32_t line = p->tok.line;
    int flags = 0;
    switch (p->tok.kind) {
    case T_TRAIT:
        parser_compile_error(p, "Traits are not supported");
    case T_ABSTRACT:
    case T_FINAL:
        flags = p->tok.kind == T_ABSTRACT ? AST_CLASS_ABSTRACT : AST_CLASS_FINAL;
        parser_advance(p);
        // Only one of the two modifiers is read, so "abstract final class" fails here.
        parser_expect(p, T_CLASS, "T_CLASS");
        break;
    case T_INTERFACE:
        flags = AST_CLASS_INTERFACE;
        parser_advance(p);
        break;
    default:
        parser_advance(p);
        break;
    }
    if (p->tok.kind != T_STRING)
        parser_syntax_error(p, "T_STRING");
    ast_decl *decl = named_decl(p, AST_CLASS, line, flags);
    if (flags & AST_CLASS_INTERFACE) {
        if (parser_accept(p, T_EXTENDS))
            decl->child[0] = parse_name_list(p);
    } else {
        if (parser_accept(p, T_EXTENDS))
            decl->child[0] = parse_name(p);
        if (parser_accept(p, T_IMPLEMENTS))
            decl->child[1] = parse_name_list(p);
    }
    uint32_t body_line = p->tok.line;
    parser_expect(p, '{', "'{'");
    uint32_t mark = parser_mark(p);
    // One statement may push several nodes, as "const A = 1, B = 2;" does, so the list counts
    // members, not statements.
    while (p->tok.kind != '}')
        parse_class_statement(p);
    decl->end_line = p->tok.line;
    parser_advance(p);
    decl->child[2] = parser_list(p, AST_CLASS_BODY, body_line, mark);
    return (ast *) decl;
}
