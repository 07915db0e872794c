/*
** codegen.h: the code generator's working state and the helpers that
** every part of it shares.
**
** The generator walks the syntax tree and makes the same calls, in the
** same order, as the actions of the engine's grammar would, so that ops,
** temporaries and literals come out numbered exactly as the engine numbers
** them. The pieces that matter for this:
**
**   znode      an operand while it is being compiled: a constant that is
**              not yet a literal, a temporary, a compiled variable;
**   fetch list the ops of a variable that wait for its use to be known
**              (read, write, ...): a variable is parsed first and its
**              FETCH_* ops are emitted only once the construct using it
**              says how it is fetched (zend_do_end_variable_parse);
**   context    what belongs to the op array being generated: its
**              capacities, loop nesting, labels, and the switch and
**              foreach operands that a return has to free.
**
** The state lives in CG(state) for the length of one compile (a compile
** started meanwhile, an include run by an autoloader, gets its own).
*/
#ifndef CODEGEN_H
#define CODEGEN_H

#include "zend.h"
#include "zend_API.h"
#include "zend_compile.h"
#include "zend_globals.h"

#include "ast.h"

/* What kind of variable a znode came from (its EA). */
#define ZEND_PARSED_FUNCTION_CALL (1 << 3)
#define ZEND_PARSED_VARIABLE (1 << 4)
#define ZEND_PARSED_REFERENCE_VARIABLE (1 << 5)

#define INITIAL_OP_ARRAY_SIZE 64

struct znode {
    zend_uchar op_type;
    zend_uint EA;
    union {
        znode_op op;
        zval constant;   /* IS_CONST: the value, owned until it becomes a literal */
    } u;
};

/* A growable array of fixed-size items in request memory. */
struct cg_stack {
    char *items;
    int count;
    int size;
    int item_size;
};

void cg_stack_init(cg_stack *stack, int item_size);
void *cg_stack_push(cg_stack *stack, const void *item);
void *cg_stack_top(const cg_stack *stack);
void *cg_stack_at(const cg_stack *stack, int index);
void cg_stack_pop(cg_stack *stack);
void cg_stack_destroy(cg_stack *stack);

/* A switch being compiled: its operand (freed by a return inside it), the
** op of its default case and the temporary its cases compare into. */
struct cg_switch_entry {
    znode cond;
    int default_case;
    int control_var;
};

struct cg_context {
    zend_op_array *op_array;
    zend_uint opcodes_size;
    int vars_size;
    int literals_size;
    int current_brk_cont;
    HashTable *labels;          /* zend_label by name */
    cg_stack switch_stack;      /* cg_switch_entry */
    cg_stack foreach_stack;     /* znode: the array each foreach walks */
    cg_context *outer;
};

typedef struct _zend_compiler_state zend_compiler_state;

struct _zend_compiler_state {
    cg_context *context;
    cg_stack bp_stack;              /* cg_stack of zend_op: the fetch lists */
    cg_stack function_call_stack;   /* zend_function *, NULL when bound at run time */
    long ticks;                     /* declare(ticks=N) in effect */
};

#define CG_STATE() CG(state)

/* Ops and temporaries */
zend_op *get_next_op(zend_op_array *op_array, void ***tsrm_ls);
int get_next_op_number(zend_op_array *op_array);
zend_uint get_temporary_variable(zend_op_array *op_array);
void init_op(zend_op *op, void ***tsrm_ls);
void zend_make_nop(zend_op *opline);

/* Operands */
void zend_set_node(zend_uchar *type, znode_op *target, const znode *src, void ***tsrm_ls);
#define SET_NODE(target, src) zend_set_node(&target##_type, &target, (src), tsrm_ls)
#define SET_UNUSED(op) op##_type = IS_UNUSED
#define GET_NODE(target, src)                    \
    do {                                         \
        (target)->op_type = src##_type;          \
        (target)->u.op = src;                    \
        (target)->EA = 0;                        \
    } while (0)
#define CONSTANT_EX(op_array, n) ((op_array)->literals[n].constant)
#define CONSTANT(n) CONSTANT_EX(CG(active_op_array), n)

void znode_const_long(znode *node, long value);
void znode_const_bool(znode *node, int value);
void znode_const_stringl(znode *node, const char *value, uint len);
zend_bool zend_is_function_or_method_call(const znode *variable);

/* Literals (literals.cpp) */
int zend_add_literal(zend_op_array *op_array, const zval *zv, void ***tsrm_ls);
void zend_del_literal(zend_op_array *op_array, int n);
void zend_calculate_literal_hash(zend_op_array *op_array, int n);
void zend_get_cache_slot(zend_op_array *op_array, int n);
int zend_add_func_name_literal(zend_op_array *op_array, const zval *zv, void ***tsrm_ls);
int zend_add_const_name_literal(zend_op_array *op_array, const zval *zv, int unqualified,
                                void ***tsrm_ls);
int zend_add_class_name_literal(zend_op_array *op_array, const zval *zv, void ***tsrm_ls);
#define CALCULATE_LITERAL_HASH(n) zend_calculate_literal_hash(CG(active_op_array), (n))
#define GET_CACHE_SLOT(n) zend_get_cache_slot(CG(active_op_array), (n))
#define LITERAL_LONG(op, value)                              \
    do {                                                     \
        zval _c;                                             \
        ZVAL_LONG(&_c, value);                               \
        op.constant = zend_add_literal(CG(active_op_array), &_c, tsrm_ls); \
    } while (0)
#define LITERAL_NULL(op)                                     \
    do {                                                     \
        zval _c;                                             \
        INIT_ZVAL(_c);                                       \
        op.constant = zend_add_literal(CG(active_op_array), &_c, tsrm_ls); \
    } while (0)

/* Op arrays and their contexts (codegen.cpp) */
void zend_begin_context(zend_op_array *op_array, void ***tsrm_ls);
void zend_end_context(void ***tsrm_ls);
/* Ends an op array as the engine does: the final return, the exception
** handler's op, resolved labels, then pass_two. */
void zend_finish_op_array(znode *retval, void ***tsrm_ls);
void zend_do_extended_info(void ***tsrm_ls);
void zend_do_extended_fcall_begin(void ***tsrm_ls);
void zend_do_extended_fcall_end(void ***tsrm_ls);
void zend_set_lineno(const ast *node, void ***tsrm_ls);
[[noreturn]] void zend_unsupported(const char *what, void ***tsrm_ls);

/* Variables (codegen_var.cpp) */
void zend_do_begin_variable_parse(void ***tsrm_ls);
void zend_do_end_variable_parse(znode *variable, int type, int arg_offset, void ***tsrm_ls);
void fetch_simple_variable_ex(znode *result, znode *varname, int bp, zend_uchar op,
                              void ***tsrm_ls);
#define fetch_simple_variable(result, varname, bp) \
    fetch_simple_variable_ex(result, varname, bp, ZEND_FETCH_W, tsrm_ls)
/* The compiled variable of a name, which it takes over (emalloc'd). */
int lookup_cv(zend_op_array *op_array, char *name, int name_len, ulong hash, void ***tsrm_ls);
void fetch_array_dim(znode *result, const znode *parent, const znode *dim, void ***tsrm_ls);
void zend_check_writable_variable(const znode *variable, void ***tsrm_ls);
void zend_do_assign(znode *result, znode *variable, znode *value, void ***tsrm_ls);
void zend_do_assign_ref(znode *result, const znode *lvar, const znode *rvar, void ***tsrm_ls);
void zend_do_free(znode *op1, void ***tsrm_ls);
zend_bool zend_is_variable_node(const ast *node);
/* Compiles a variable and leaves its fetch list for the caller to end. */
void zend_compile_variable(znode *result, ast *node, void ***tsrm_ls);
void zend_compile_list_assign(znode *result, ast *list, ast *value, void ***tsrm_ls);

/* Superglobals (auto_globals.cpp): a name that is one arms it. */
zend_bool zend_is_auto_global_quick(const char *name, uint name_len, ulong hashval,
                                    void ***tsrm_ls);

/* Expressions (codegen_expr.cpp, codegen_string.cpp, codegen_scalar.cpp) */
void zend_compile_expr(znode *result, ast *node, void ***tsrm_ls);
void zend_compile_interpolated(znode *result, ast *list, void ***tsrm_ls);
void zend_compile_magic_constant(znode *result, const ast *node, void ***tsrm_ls);
void zend_compile_constant_fetch(znode *result, const ast *name, void ***tsrm_ls);
/* A default value, static or constant initialiser, as a constant. */
void zend_compile_static_scalar(zval *result, const ast *node, void ***tsrm_ls);
void zend_string_constant(zval *result, const compile_str *str);
/* +x, -x of a constant, as 0 + x and 0 - x. */
void zend_fold_sign(zval *operand, int kind, void ***tsrm_ls);
/* true, false, null and the other names that are never redefined. */
zend_bool zend_is_ct_constant_name(const zval *name, void ***tsrm_ls);

/* Calls (codegen_call.cpp) */
void zend_compile_call(znode *result, ast *node, void ***tsrm_ls);

/* Statements (codegen_stmt.cpp, codegen_loop.cpp, codegen_func.cpp, codegen_try.cpp) */
void zend_compile_top_statements(ast *list, void ***tsrm_ls);
void zend_compile_statements(ast *list, void ***tsrm_ls);
void zend_compile_stmt(ast *node, void ***tsrm_ls);
void zend_do_return(znode *expr, int do_end_vparse, void ***tsrm_ls);
void zend_free_foreach_copy(const znode *array, void ***tsrm_ls);
/* A static variable (ZEND_FETCH_STATIC), or a variable a closure uses
** (ZEND_FETCH_LEXICAL), with its initial value. */
void zend_do_fetch_static_variable(const compile_str *name, const zval *value, int fetch_type,
                                   void ***tsrm_ls);
void zend_compile_while(ast *node, void ***tsrm_ls);
void zend_compile_do_while(ast *node, void ***tsrm_ls);
void zend_compile_for(ast *node, void ***tsrm_ls);
void zend_compile_foreach(ast *node, void ***tsrm_ls);
void zend_compile_switch(ast *node, void ***tsrm_ls);
void zend_compile_break_continue(ast *node, void ***tsrm_ls);
void zend_compile_func_decl(ast_decl *decl, void ***tsrm_ls);
void zend_compile_closure(znode *result, ast_decl *decl, void ***tsrm_ls);
void zend_compile_try(ast *node, void ***tsrm_ls);
void zend_compile_throw(ast *node, void ***tsrm_ls);
void zend_do_early_binding(void ***tsrm_ls);

/* Labels and goto (codegen_goto.cpp) */
void zend_compile_label(ast *node, void ***tsrm_ls);
void zend_compile_goto(ast *node, void ***tsrm_ls);
/* The gotos to labels further down, once the op array is complete. */
void zend_resolve_goto_labels(zend_op_array *op_array, void ***tsrm_ls);

#endif
