/*
** ast.cpp: constructors of syntax tree nodes, all allocated in the arena,
** and the one question about nodes that both parser and code generator ask.
*/
#include "ast.h"

#include <stddef.h>
#include <string.h>

// Allocates the four shapes of syntax tree node in an arena and fills their headers, with flags at
// zero until a caller sets them. ast_new builds the fixed shape, so its kind must come from those
// groups, where ast_arity gives 0 to 4. Nodes point to their children and string bytes without
// copying them, so both must live as long as the tree.
ast *ast_new(compile_arena *arena, int kind, uint32_t line, ast *c0, ast *c1, ast *c2, ast *c3)
{
    int arity = ast_arity(kind);
    ast *node = (ast *) compile_arena_alloc(arena, offsetof(ast, child) + arity * sizeof(ast *));
    node->kind = (uint16_t) kind;
    node->flags = 0;
    node->line = line;
    ast *const children[4] = {c0, c1, c2, c3};
    // Arguments beyond the arity are dropped: AST_DIM is 320, 320 >> 6 is 5, less 3 leaves two
    // children.
    for (int i = 0; i < arity; i++)
        node->child[i] = children[i];
    return node;
}

static ast_leaf *new_leaf(compile_arena *arena, int kind, uint32_t line)
{
    ast_leaf *leaf = (ast_leaf *) compile_arena_alloc(arena, sizeof *leaf);
    leaf->kind = (uint16_t) kind;
    leaf->flags = 0;
    leaf->line = line;
    return leaf;
}

ast *ast_new_long(compile_arena *arena, uint32_t line, long value)
{
    ast_leaf *leaf = new_leaf(arena, AST_LONG, line);
    leaf->u.lval = value;
    return (ast *) leaf;
}

ast *ast_new_double(compile_arena *arena, uint32_t line, double value)
{
    ast_leaf *leaf = new_leaf(arena, AST_DOUBLE, line);
    leaf->u.dval = value;
    return (ast *) leaf;
}

ast *ast_new_str(compile_arena *arena, int kind, uint32_t line, const char *val, uint32_t len)
{
    ast_leaf *leaf = new_leaf(arena, kind, line);
    leaf->u.str.val = val;
    leaf->u.str.len = len;
    return (ast *) leaf;
}

// Copies the pointers out of items, so the caller may reuse that buffer.
ast *ast_new_list(compile_arena *arena, int kind, uint32_t line, ast *const *items, uint32_t count)
{
    ast_list *list =
        (ast_list *) compile_arena_alloc(arena, offsetof(ast_list, child) + count * sizeof(ast *));
    list->kind = (uint16_t) kind;
    list->flags = 0;
    list->line = line;
    list->count = count;
    // An empty list may come with null items, which memcpy must not be given.
    if (count)
        memcpy(list->child, items, count * sizeof(ast *));
    return (ast *) list;
}

ast_decl *ast_new_decl(compile_arena *arena, int kind, uint32_t line)
{
    ast_decl *decl = (ast_decl *) compile_arena_alloc(arena, sizeof *decl);
    // Leaves children, name and doc comment null until the caller fills them.
    memset(decl, 0, sizeof *decl);
    decl->kind = (uint16_t) kind;
    decl->line = line;
    return decl;
}

// Goes by the kind alone, so a node marked AST_PARENS still yields true.
bool ast_is_variable(const ast *node)
{
    switch (node->kind) {
    case AST_VAR:
    case AST_DIM:
    case AST_PROP:
    case AST_STATIC_PROP:
    case AST_CALL:
    case AST_METHOD_CALL:
    case AST_STATIC_CALL:
        return true;
    default:
        return false;
    }
}
