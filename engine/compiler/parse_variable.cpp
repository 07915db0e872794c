/*
** parse_variable.cpp: variables, members, calls and names.
**
** PHP 5.4 binds these the way its grammar does, which differs from later
** versions in places that change meaning:
**   $$a[0]      is ${$a[0]}: indirection takes the whole $a[0];
**   $a->$b[0]   is $a->{$b[0]}, but $a->b[0] is ($a->b)[0];
**   A::$b[0]    is (A::$b)[0], but A::$b[0]() calls the method named by
**               $b[0];
**   $a->b[0]()  calls the value of ($a->b)[0], it is no method call.
** Only plain variables ($a, ${expr}, with [] and {} offsets) may name a
** class before '::'; calls may be dereferenced with [] (new in 5.4) and
** then with ->, but a call's result cannot be called again.
*/
#include "parser_internal.h"

#include <string.h>

static bool is_name_start(int token)
{
    return token == T_STRING || token == T_NS_SEPARATOR || token == T_NAMESPACE;
}

ast *parse_name(parser *p)
{
    uint32_t line = p->tok.line;
    int flags = 0;
    if (parser_accept(p, T_NAMESPACE)) {
        parser_expect(p, T_NS_SEPARATOR, "T_NS_SEPARATOR");
        flags = AST_NAME_FQ;
    } else if (parser_accept(p, T_NS_SEPARATOR)) {
        flags = AST_NAME_FQ;
    } else if (p->tok.kind != T_STRING) {
        parser_syntax_error(p, "T_STRING or T_NAMESPACE or T_NS_SEPARATOR");
    }
    if (p->tok.kind != T_STRING)
        parser_syntax_error(p, "T_STRING");
    compile_str name = p->tok.value.str;
    const char *end = p->tok.text + p->tok.text_len;
    parser_advance(p);
    while (parser_accept(p, T_NS_SEPARATOR)) {
        if (p->tok.kind != T_STRING)
            parser_syntax_error(p, "T_STRING");
        compile_str part = p->tok.value.str;
        if (name.val + name.len == end && end[0] == '\\' && part.val == end + 1) {
            name.len += 1 + part.len;
        } else {
            /* Blanks or comments around the separator: build the name. */
            char *joined = (char *) compile_arena_alloc(p->arena, name.len + 1 + part.len);
            memcpy(joined, name.val, name.len);
            joined[name.len] = '\\';
            memcpy(joined + name.len + 1, part.val, part.len);
            name.val = joined;
            name.len += 1 + part.len;
        }
        end = part.val + part.len;
        parser_advance(p);
    }
    ast *node = ast_new_str(p->arena, AST_NAME, line, name.val, name.len);
    node->flags = (uint16_t) flags;
    return node;
}

ast *parse_call_args(parser *p)
{
    uint32_t line = p->tok.line;
    parser_advance(p);
    uint32_t mark = parser_mark(p);
    if (!parser_accept(p, ')')) {
        do {
            if (p->tok.kind == '&') {
                uint32_t ref_line = p->tok.line;
                parser_advance(p);
                parser_push(p, parser_node(p, AST_REF, ref_line, parse_variable(p)));
            } else {
                parser_push(p, parse_expr(p));
            }
        } while (parser_accept(p, ','));
        parser_expect(p, ')', NULL);
    }
    return parser_list(p, AST_ARG_LIST, line, mark);
}

/* Offsets: [expr], [] and, when braces, {expr}. */
static ast *parse_offsets(parser *p, ast *base, bool braces)
{
    for (;;) {
        if (p->tok.kind == '[') {
            parser_advance(p);
            ast *index = NULL;
            if (p->tok.kind != ']')
                index = parse_expr(p);
            parser_expect(p, ']', "']'");
            base = parser_node(p, AST_DIM, base->line, base, index);
        } else if (braces && p->tok.kind == '{') {
            parser_advance(p);
            ast *index = parse_expr(p);
            parser_expect(p, '}', NULL);
            base = parser_node(p, AST_DIM, base->line, base, index);
        } else {
            return base;
        }
    }
}

/* A variable without members: "$"* ($name | ${expr}) offsets. *direct
   (when asked) is false when it began with an indirection ($$a), which
   then spans the whole rest, offsets included. */
static ast *parse_simple_variable(parser *p, bool *direct)
{
    uint32_t line = p->tok.line;
    unsigned indirections = 0;
    while (parser_accept(p, '$'))
        indirections++;
    ast *var;
    if (p->tok.kind == T_VARIABLE) {
        var = parser_node(p, AST_VAR, line, parser_token_string(p, AST_STRING));
        parser_advance(p);
    } else if (indirections && p->tok.kind == '{') {
        indirections--;
        parser_advance(p);
        ast *name = parse_expr(p);
        parser_expect(p, '}', NULL);
        var = parser_node(p, AST_VAR, line, name);
    } else {
        parser_syntax_error(p, "T_VARIABLE or '{' or '$'");
    }
    var = parse_offsets(p, var, true);
    if (direct)
        *direct = indirections == 0;
    while (indirections--)
        var = parser_node(p, AST_VAR, line, var);
    return var;
}

/* A::$b[1][2] is ((A::$b)[1])[2]: the static member is the innermost
   variable of the offsets. */
static ast *static_member(parser *p, ast *class_ref, ast *var)
{
    ast **slot = &var;
    while ((*slot)->kind == AST_DIM)
        slot = &(*slot)->child[0];
    *slot = parser_node(p, AST_STATIC_PROP, class_ref->line, class_ref, (*slot)->child[0]);
    return var;
}

static ast *parse_call(parser *p, ast *callee)
{
    ast *call = parser_node(p, AST_CALL, callee->line, callee, parse_call_args(p));
    return parse_offsets(p, call, false);
}

static ast *parse_method_call(parser *p, int kind, ast *base, ast *name)
{
    ast *call = parser_node(p, kind, base->line, base, name, parse_call_args(p));
    return parse_offsets(p, call, false);
}

/* After "->": a name, {expr} or a variable naming the member; with calls,
   an argument list makes it a method call. */
static ast *parse_member(parser *p, ast *object, bool calls)
{
    ast *name;
    if (p->tok.kind == T_VARIABLE || p->tok.kind == '$') {
        name = parse_simple_variable(p, NULL);
        if (calls && p->tok.kind == '(')
            return parse_method_call(p, AST_METHOD_CALL, object, name);
        return parser_node(p, AST_PROP, object->line, object, name);
    }
    if (p->tok.kind == T_STRING) {
        name = parser_token_string(p, AST_STRING);
        parser_advance(p);
    } else if (parser_accept(p, '{')) {
        name = parse_expr(p);
        parser_expect(p, '}', NULL);
    } else {
        parser_syntax_error(p, "T_STRING or T_VARIABLE or '{' or '$'");
    }
    if (calls && p->tok.kind == '(')
        return parse_method_call(p, AST_METHOD_CALL, object, name);
    ast *prop = parser_node(p, AST_PROP, object->line, object, name);
    ast *member = parse_offsets(p, prop, true);
    if (calls && member != prop && p->tok.kind == '(')
        return parse_call(p, member);
    return member;
}

static ast *parse_members(parser *p, ast *base, bool calls)
{
    while (parser_accept(p, T_OBJECT_OPERATOR))
        base = parse_member(p, base, calls);
    return base;
}

ast *parse_instance_chain(parser *p, ast *object)
{
    return parse_members(p, parse_offsets(p, object, false), true);
}

/* After "Class::": a constant, a static call or a static property. */
static ast *parse_static_access(parser *p, ast *class_ref, bool *is_variable)
{
    parser_advance(p);
    switch (p->tok.kind) {
    case T_STRING: {
        ast *name = parser_token_string(p, AST_STRING);
        parser_advance(p);
        if (p->tok.kind == '(')
            return parse_members(p, parse_method_call(p, AST_STATIC_CALL, class_ref, name), true);
        *is_variable = false;
        return parser_node(p, AST_CLASS_CONST, class_ref->line, class_ref, name);
    }
    case '{': {
        parser_advance(p);
        ast *name = parse_expr(p);
        parser_expect(p, '}', NULL);
        if (p->tok.kind != '(')
            parser_syntax_error(p, "'('");
        return parse_members(p, parse_method_call(p, AST_STATIC_CALL, class_ref, name), true);
    }
    case T_VARIABLE:
    case '$': {
        ast *var = parse_simple_variable(p, NULL);
        if (p->tok.kind == '(')
            return parse_members(p, parse_method_call(p, AST_STATIC_CALL, class_ref, var), true);
        return parse_members(p, static_member(p, class_ref, var), true);
    }
    default:
        parser_syntax_error(p, "T_STRING or T_VARIABLE or '{' or '$'");
    }
}

ast *parse_static_name(parser *p)
{
    ast *name = ast_new_str(p->arena, AST_NAME, p->tok.line, p->tok.text, p->tok.text_len);
    parser_advance(p);
    return name;
}

ast *parse_variable_or_name(parser *p, bool *is_variable)
{
    *is_variable = true;
    if (p->tok.kind == T_VARIABLE || p->tok.kind == '$') {
        bool direct;
        ast *var = parse_simple_variable(p, &direct);
        if (direct && p->tok.kind == T_PAAMAYIM_NEKUDOTAYIM)
            return parse_static_access(p, var, is_variable);
        if (p->tok.kind == '(')
            var = parse_call(p, var);
        return parse_members(p, var, true);
    }
    if (p->tok.kind == T_STATIC) {
        ast *class_ref = parse_static_name(p);
        if (p->tok.kind != T_PAAMAYIM_NEKUDOTAYIM)
            parser_syntax_error(p, "T_PAAMAYIM_NEKUDOTAYIM");
        return parse_static_access(p, class_ref, is_variable);
    }
    ast *name = parse_name(p);
    if (p->tok.kind == '(')
        return parse_members(p, parse_call(p, name), true);
    if (p->tok.kind == T_PAAMAYIM_NEKUDOTAYIM)
        return parse_static_access(p, name, is_variable);
    *is_variable = false;
    return parser_node(p, AST_CONST, name->line, name);
}

ast *parse_variable(parser *p)
{
    int token = p->tok.kind;
    if (token != T_VARIABLE && token != '$' && token != T_STATIC && !is_name_start(token))
        parser_syntax_error(p, NULL);
    bool is_variable;
    ast *var = parse_variable_or_name(p, &is_variable);
    if (!is_variable)
        parser_syntax_error(p, NULL);
    return var;
}

/* new and instanceof take a class name, or a variable with members but
   no calls: new $a->b['c'] is new ($a->b['c']). */
ast *parse_class_reference(parser *p)
{
    ast *class_ref;
    bool direct = false;
    if (p->tok.kind == T_VARIABLE || p->tok.kind == '$') {
        class_ref = parse_simple_variable(p, &direct);
    } else if (p->tok.kind == T_STATIC) {
        class_ref = parse_static_name(p);
        direct = true;
    } else if (is_name_start(p->tok.kind)) {
        class_ref = parse_name(p);
        direct = true;
    } else {
        parser_syntax_error(p, NULL);
    }
    if (direct && parser_accept(p, T_PAAMAYIM_NEKUDOTAYIM)) {
        if (p->tok.kind != T_VARIABLE && p->tok.kind != '$')
            parser_syntax_error(p, "T_VARIABLE or '$'");
        class_ref = static_member(p, class_ref, parse_simple_variable(p, NULL));
    } else if (class_ref->kind == AST_NAME) {
        return class_ref;
    }
    return parse_members(p, class_ref, false);
}
