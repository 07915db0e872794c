/*
** zend_compile.h: compiled code. Op codes, literals, op arrays, functions,
** property infos, and the compiler's entry points.
**
** The structures keep the 32-bit layouts of Zend Engine 2.4.0: the cache
** copies op arrays and their parts byte for byte.
*/
#ifndef ZEND_COMPILE_H
#define ZEND_COMPILE_H

#include "zend.h"
#include "zend_stream.h"
#include "zend_vm_opcodes.h"

/* Declared ahead of their bodies because they refer to each other: znode_op points to zend_op and
   zend_literal, and a handler takes the frame that is defined near the end of the structures. */
typedef struct _zend_op zend_op;
typedef struct _zend_literal zend_literal;
typedef struct _zend_execute_data zend_execute_data;

/* The parameter names are part of the contract, since ZEND_OPCODE_HANDLER_ARGS_PASSTHRU forwards
   execute_data and tsrm_ls by name. */
#define ZEND_OPCODE_HANDLER_ARGS zend_execute_data *execute_data, void ***tsrm_ls
#define ZEND_OPCODE_HANDLER_ARGS_PASSTHRU execute_data, tsrm_ls
typedef int (*opcode_handler_t)(ZEND_OPCODE_HANDLER_ARGS);

/* An operand in four bytes with no tag of its own. Which member is valid follows from the operand
   type stored in the owning op and from whether pass_two has run: a constant operand holds index 3
   before it and the address of literals[3].constant after it. */
typedef union _znode_op {
    zend_uint constant;    /* literal index (before pass_two) */
    /* For a temporary, divide by sizeof(temp_variable), 16, to get its number: 48 is temporary 3.
       For a compiled variable the value is already the index into vars and CVs, and must not be
       divided. */
    zend_uint var;         /* byte offset of a temporary, or a compiled-variable index */
    zend_uint num;
    zend_ulong hash;
    zend_uint opline_num;  /* jump target as an op number (before pass_two) */
    zend_op *jmp_addr;     /* jump target address (after pass_two) */
    zval *zv;              /* literal's value (after pass_two) */
    /* constant is the first member of zend_literal, so zv and literal are the same address. This
       is how code holding an operand's zv can also reach the literal's hash and cache slot. */
    zend_literal *literal;
    void *ptr;
} znode_op;

/* One instruction in 28 bytes: the handler, three operands of 4 bytes, two 4-byte numbers and four
   single bytes. Each op carries its handler, so running it needs no table lookup, but changing
   opcode alone does not change what runs. */
struct _zend_op {
    opcode_handler_t handler;
    znode_op op1;
    znode_op op2;
    znode_op result;
    /* Its meaning depends on opcode: fetch kinds, foreach flags, call flags and others share this
       field, and their values overlap. Look at the opcode before testing a bit. */
    ulong extended_value;
    uint lineno;
    zend_uchar opcode;
    zend_uchar op1_type;
    zend_uchar op2_type;
    zend_uchar result_type;
};

struct _zend_literal {
    /* Must stay first, because operands point at this zval and the rest of the literal is found
       from that address. */
    zval constant;
    /* Hash of a string constant, worked out once so that lookups by name need not hash it again.
       It has to be updated if the constant's text changes. */
    zend_ulong hash_value;
    /* Index of this literal's entry in the op array's run_time_cache, where the result of a lookup
       is remembered. */
    zend_uint cache_slot;
};

/* One loop or switch. cont and brk are the op numbers that continue and break jump to, and parent
   is the index of the enclosing element, -1 at the outermost level. break 2 starts at the inner
   element, goes up once through parent and jumps to that element's brk. */
typedef struct _zend_brk_cont_element {
    int start;
    int cont;
    int brk;
    int parent;
} zend_brk_cont_element;

/* Target of a goto. brk_cont records the loop the label stands in, which a jump needs to tell
   whether it leaves loops or would enter one. */
typedef struct _zend_label {
    int brk_cont;
    zend_uint opline_num;
} zend_label;

/* Op numbers, not addresses, so the element stays valid when the op codes are copied elsewhere.
   try_op is where the guarded range starts and catch_op where its first catch starts. */
typedef struct _zend_try_catch_element {
    zend_uint try_op;
    zend_uint catch_op;
} zend_try_catch_element;

typedef struct _zend_property_info {
    zend_uint flags;
    /* For private and protected properties this is the mangled name, and name_length and h belong
       to that form, not to the name seen in the script. */
    const char *name;
    int name_length;
    ulong h;
    /* Slot of the property's value in the object's table, or in the class's static members when
       flags has ZEND_ACC_STATIC. Children keep the slots of their parents, so a slot number works
       for both. */
    int offset;
    const char *doc_comment;
    int doc_comment_len;
    zend_class_entry *ce;
} zend_property_info;

/* Four 4-byte fields and three bytes, padded to 20. For internal functions the first element of an
   array is read as zend_internal_function_info instead, so the two structures must keep matching
   offsets. */
typedef struct _zend_arg_info {
    const char *name;
    zend_uint name_len;
    const char *class_name;
    zend_uint class_name_len;
    zend_uchar type_hint;
    zend_bool allow_null;
    /* Holds one of three modes despite its type: ZEND_SEND_BY_VAL 0, ZEND_SEND_BY_REF 1 or
       ZEND_SEND_PREFER_REF 2. Reducing it to 0 or 1 would turn "prefer" into "must". */
    zend_bool pass_by_reference;
} zend_arg_info;

/* The first arg_info of an internal function describes the function. */
typedef struct _zend_internal_function_info {
    /* The members with an underscore only hold the places of zend_arg_info's fields, so that the
       useful ones land at the offsets the ARG_INFO macros fill. */
    const char *_name;
    zend_uint _name_len;
    const char *_class_name;
    /* At offset 12, over class_name_len of zend_arg_info. */
    zend_uint required_num_args;
    zend_uchar _type_hint;
    zend_bool return_reference;
    zend_bool pass_rest_by_reference;
} zend_internal_function_info;

/* The name of variable number i of an op array, at vars[i]. The hash is kept so that binding the
   variable to a symbol table does not compute it on each call. */
typedef struct _zend_compiled_variable {
    const char *name;
    int name_len;
    ulong hash_value;
} zend_compiled_variable;

struct _zend_op_array {
    /* Common elements */
    zend_uchar type;
    /* From type to arg_info the members must match zend_internal_function and the common part of
       zend_function in order and type, since the same bytes are read through all three. */
    const char *function_name;
    zend_class_entry *scope;
    zend_uint fn_flags;
    union _zend_function *prototype;
    zend_uint num_args;
    zend_uint required_num_args;
    zend_arg_info *arg_info;
    /* END of common elements */

    zend_uint *refcount;

    /* Shared by the copies of a function and counted through refcount. Jump operands point into
       this array after pass_two, so moving it means rewriting those addresses. */
    zend_op *opcodes;
    /* Number of ops in use; the final one is opcodes[last - 1]. The other last_ members count
       their arrays in the same way. */
    zend_uint last;

    zend_compiled_variable *vars;
    int last_var;

    /* Number of temporaries a call needs. At 16 bytes each, T of 5 takes 80 bytes of the frame. */
    zend_uint T;

    zend_brk_cont_element *brk_cont_array;
    int last_brk_cont;

    zend_try_catch_element *try_catch_array;
    int last_try_catch;

    /* Not shared with opcodes: each copy of a function has a table of its own, or a value set in
       one copy would show up in another. */
    HashTable *static_variables;

    /* Number of the compiled variable that stands for $this, or -1 when the code does not use it
       that way. */
    zend_uint this_var;

    const char *filename;
    zend_uint line_start;
    zend_uint line_end;
    const char *doc_comment;
    zend_uint doc_comment_len;
    zend_uint early_binding; /* head of the delayed early-binding chain, or (zend_uint)-1 */

    /* Operands hold addresses into this array once pass_two has run. Code that copies it has to
       redirect every constant operand to the copy. */
    zend_literal *literals;
    int last_literal;

    void **run_time_cache;
    int last_cache_slot;

    void *reserved[ZEND_MAX_RESERVED_RESOURCES];
};

/* RETVAL_ macros, ZEND_NUM_ARGS and the parsing macros refer to these names directly, so renaming
   a parameter breaks handlers that never mention it. ht is the number of arguments. */
#define INTERNAL_FUNCTION_PARAMETERS \
    int ht, zval *return_value, zval **return_value_ptr, zval *this_ptr, int return_value_used, \
        void ***tsrm_ls
/* Must list the same names in the same order as the declaration above, so that a handler can pass
   its whole call on to another one. */
#define INTERNAL_FUNCTION_PARAM_PASSTHRU \
    ht, return_value, return_value_ptr, this_ptr, return_value_used, tsrm_ls

typedef struct _zend_internal_function {
    /* Common elements */
    zend_uchar type;
    const char *function_name;
    zend_class_entry *scope;
    zend_uint fn_flags;
    union _zend_function *prototype;
    zend_uint num_args;
    zend_uint required_num_args;
    zend_arg_info *arg_info;
    /* END of common elements */

    void (*handler)(INTERNAL_FUNCTION_PARAMETERS);
    struct _zend_module_entry *module;
} zend_internal_function;

/* Read type first: ZEND_INTERNAL_FUNCTION means internal_function is valid, ZEND_USER_FUNCTION and
   ZEND_EVAL_CODE mean op_array. Every member begins with a type byte, so reading it is valid for
   each of them. */
union _zend_function {
    zend_uchar type; /* MUST be the first element of this struct! */

    /* The fields present in both kinds, usable without looking at type. Anything beyond arg_info
       differs between them. */
    struct {
        zend_uchar type; /* never used */
        const char *function_name;
        zend_class_entry *scope;
        zend_uint fn_flags;
        union _zend_function *prototype;
        zend_uint num_args;
        zend_uint required_num_args;
        zend_arg_info *arg_info;
    } common;

    zend_op_array op_array;
    zend_internal_function internal_function;
};

typedef struct _zend_function_state {
    zend_function *function;
    void **arguments;
} zend_function_state;

/* A temporary of a running op array. Operands name temporaries by byte
** offset, so an operand's `var` divided by 16 is the temporary's number. */
typedef union _temp_variable {
    /* A ZEND_VM temporary (IS_TMP_VAR) keeps its value here directly, while IS_VAR results use the
       pointer forms below. Reading the wrong form takes value bytes for addresses. */
    zval tmp_var;
    struct {
        zval **ptr_ptr;
        zval *ptr;
        zend_bool fcall_returned_reference;
    } var;
    /* This form and the foreach form both keep ptr_ptr first, as var does, so that it can be
       looked at before the form is known. */
    struct {
        zval **ptr_ptr;
        zval *str;
        zend_uint offset;
    } str_offset;
    struct {
        zval **ptr_ptr;
        zval *ptr;
        HashPointer fe_pos;
    } fe;
    zend_class_entry *class_entry;
} temp_variable;

/* One running op array. Frames are linked through prev_execute_data, from the current one back to
   its caller, and that chain is what a backtrace walks. */
struct _zend_execute_data {
    struct _zend_op *opline;
    zend_function_state function_state;
    /* This, object and called_scope describe a call being prepared, while its arguments are still
       evaluated. An argument can contain another call, so the outer values have to be saved before
       they are overwritten. */
    zend_function *fbc; /* function being called */
    zend_class_entry *called_scope;
    zend_op_array *op_array;
    zval *object;
    union _temp_variable *Ts;
    /* One entry per compiled variable. An entry is NULL until the variable is first used; after
       that it points to the place holding its zval. */
    zval ***CVs;
    HashTable *symbol_table;
    struct _zend_execute_data *prev_execute_data;
    zval *old_error_reporting;
    zend_bool nested;
    zval **original_return_value;
    /* Together with the next three, keeps the caller's scope, called class and $this while a call
       runs, so that they can be put back when it returns. */
    zend_class_entry *current_scope;
    zend_class_entry *current_called_scope;
    zval *current_this;
    zval *current_object;
};

/* The sizes hold only with 4-byte pointers, so a 64-bit build stops here. Adding or widening a
   member stops it as well, before a byte-for-byte copy could go wrong. */
static_assert(sizeof(zend_op) == 28, "zend_op must keep its 32-bit layout");
static_assert(sizeof(zend_literal) == 24, "zend_literal must keep its 32-bit layout");
static_assert(sizeof(zend_arg_info) == 20, "zend_arg_info must keep its 32-bit layout");
static_assert(sizeof(zend_compiled_variable) == 12, "zend_compiled_variable layout");
static_assert(sizeof(zend_brk_cont_element) == 16, "zend_brk_cont_element layout");
static_assert(sizeof(zend_try_catch_element) == 8, "zend_try_catch_element layout");
static_assert(sizeof(zend_property_info) == 32, "zend_property_info layout");
/* The members before reserved take 120 bytes, which leaves 16, or four pointers. Changing
   ZEND_MAX_RESERVED_RESOURCES therefore fails this check. */
static_assert(sizeof(zend_op_array) == 136, "zend_op_array must keep its 32-bit layout");
/* The union is as large as its op array, so an internal function, 40 bytes by itself, takes 136 in
   a zend_function. */
static_assert(sizeof(zend_function) == 136, "zend_function must keep its 32-bit layout");
static_assert(sizeof(zend_internal_function) == 40, "zend_internal_function layout");
static_assert(sizeof(temp_variable) == 16, "temp_variable layout");

/* Operand types (op1_type, op2_type, result_type). */
#define IS_CONST (1 << 0)
/* Each type is one bit, so several can be tested at once: IS_TMP_VAR | IS_VAR is 6. A result with
   EXT_TYPE_UNUSED added is 4 + 32 = 36, which is no longer equal to IS_VAR, so mask the bit off
   before comparing. */
#define IS_TMP_VAR (1 << 1)
#define IS_VAR (1 << 2)
#define IS_UNUSED (1 << 3)
#define IS_CV (1 << 4)

/* Set in result_type of an IS_VAR result that nothing reads. */
#define EXT_TYPE_UNUSED (1 << 5)

/* extended_value of a ZEND_FREE or ZEND_SWITCH_FREE emitted on the path of
** a return out of a loop: breaking out of that loop must not free again. */
#define EXT_TYPE_FREE_ON_RETURN (1 << 2)

/* extended_value of ZEND_ASSIGN_REF and ZEND_RETURN_BY_REF: where the
** variable operand came from. */
#define ZEND_RETURNS_FUNCTION 1 << 0
#define ZEND_RETURNS_NEW 1 << 1

/* How an operand is fetched: read, write, read-write, isset (quiet),
** function argument (decided by the callee) or unset. */
#define BP_VAR_R 0
/* Plain numbers and not bits, to be compared with ==. Writing creates a missing variable quietly;
   read-write creates it too but gives the notice first, because the old value is used. */
#define BP_VAR_W 1
#define BP_VAR_RW 2
#define BP_VAR_IS 3
#define BP_VAR_NA 4
#define BP_VAR_FUNC_ARG 5
#define BP_VAR_UNSET 6

/* Function, op-array and class types. */
#define ZEND_INTERNAL_FUNCTION 1
/* The two kinds backed by an op array, 2 and 4, are the even numbers; the others are odd. */
#define ZEND_USER_FUNCTION 2
#define ZEND_OVERLOADED_FUNCTION 3
#define ZEND_EVAL_CODE 4
#define ZEND_OVERLOADED_FUNCTION_TEMPORARY 5

#define ZEND_INTERNAL_CLASS 1
#define ZEND_USER_CLASS 2

/* fn_flags and ce_flags. */
#define ZEND_ACC_STATIC 0x01
/* Functions and classes share one numbering, and some bits mean different things in each: 0x10,
   0x100000 and 0x400000 have two names. Test fn_flags only with the function names and ce_flags
   with the class names. */
#define ZEND_ACC_ABSTRACT 0x02
#define ZEND_ACC_FINAL 0x04
#define ZEND_ACC_IMPLEMENTED_ABSTRACT 0x08
#define ZEND_ACC_IMPLICIT_ABSTRACT_CLASS 0x10
#define ZEND_ACC_EXPLICIT_ABSTRACT_CLASS 0x20
#define ZEND_ACC_FINAL_CLASS 0x40
#define ZEND_ACC_INTERFACE 0x80
/* Two bits, 0x100 and 0x20, and 0x20 is also ZEND_ACC_EXPLICIT_ABSTRACT_CLASS. A test has to
   compare (flags & ZEND_ACC_TRAIT) == ZEND_ACC_TRAIT, since a plain & is also true for an abstract
   class. */
#define ZEND_ACC_TRAIT 0x120
#define ZEND_ACC_INTERACTIVE 0x10
#define ZEND_ACC_PUBLIC 0x100
#define ZEND_ACC_PROTECTED 0x200
#define ZEND_ACC_PRIVATE 0x400
/* Isolates the visibility, 0x700. The values grow with strictness, public 0x100, protected 0x200,
   private 0x400, so two masked values can be compared by size. Zero means that none was written. */
#define ZEND_ACC_PPP_MASK (ZEND_ACC_PUBLIC | ZEND_ACC_PROTECTED | ZEND_ACC_PRIVATE)
#define ZEND_ACC_CHANGED 0x800
#define ZEND_ACC_IMPLICIT_PUBLIC 0x1000
#define ZEND_ACC_CTOR 0x2000
#define ZEND_ACC_DTOR 0x4000
#define ZEND_ACC_CLONE 0x8000
#define ZEND_ACC_ALLOW_STATIC 0x10000
#define ZEND_ACC_SHADOW 0x20000
#define ZEND_ACC_DEPRECATED 0x40000
#define ZEND_ACC_IMPLEMENT_INTERFACES 0x80000
#define ZEND_ACC_CLOSURE 0x100000
#define ZEND_ACC_CONSTANTS_UPDATED 0x100000
#define ZEND_ACC_CALL_VIA_HANDLER 0x200000
#define ZEND_ACC_IMPLEMENT_TRAITS 0x400000
#define ZEND_ACC_NEVER_CACHE 0x400000
#define ZEND_HAS_STATIC_IN_METHODS 0x800000
/* This flag and the next apply to arguments past the declared ones, where there is no arg_info to
   ask; the ARG_ macros below read them. */
#define ZEND_ACC_PASS_REST_BY_REFERENCE 0x1000000
#define ZEND_ACC_PASS_REST_PREFER_REF 0x2000000
#define ZEND_ACC_RETURN_REFERENCE 0x4000000
/* Tells which members of znode_op are valid: with it set, constants and jumps hold addresses.
   Running pass_two again would take those addresses for indexes. */
#define ZEND_ACC_DONE_PASS_TWO 0x8000000

/* compiler_options */
#define ZEND_COMPILE_EXTENDED_INFO (1 << 0)
#define ZEND_COMPILE_HANDLE_OP_ARRAY (1 << 1)
#define ZEND_COMPILE_IGNORE_INTERNAL_FUNCTIONS (1 << 2)
/* Leaves classes whose parent is not bound yet on the early_binding chain, for
   zend_do_delayed_early_binding to handle later. This suits a cache, as the parent may differ in
   the request that uses the code. */
#define ZEND_COMPILE_DELAYED_BINDING (1 << 3)
#define ZEND_COMPILE_NO_CONSTANT_SUBSTITUTION (1 << 4)
#define ZEND_COMPILE_DEFAULT ZEND_COMPILE_HANDLE_OP_ARRAY
#define ZEND_COMPILE_DEFAULT_FOR_EVAL 0

/* Fetch kinds in extended_value. */
#define ZEND_FETCH_CLASS_DEFAULT 0
#define ZEND_FETCH_CLASS_SELF 1
#define ZEND_FETCH_CLASS_PARENT 2
#define ZEND_FETCH_CLASS_MAIN 3
#define ZEND_FETCH_CLASS_GLOBAL 4
#define ZEND_FETCH_CLASS_AUTO 5
#define ZEND_FETCH_CLASS_INTERFACE 6
#define ZEND_FETCH_CLASS_STATIC 7
#define ZEND_FETCH_CLASS_TRAIT 14
/* The low four bits hold the kind and the two modifiers below lie above them. 0x85 is
   ZEND_FETCH_CLASS_AUTO without autoloading: 0x85 & 0x0f gives 5. */
#define ZEND_FETCH_CLASS_MASK 0x0f
#define ZEND_FETCH_CLASS_NO_AUTOLOAD 0x80
#define ZEND_FETCH_CLASS_SILENT 0x0100

#define ZEND_FETCH_GLOBAL 0x00000000
#define ZEND_FETCH_LOCAL 0x10000000
#define ZEND_FETCH_STATIC 0x20000000
#define ZEND_FETCH_STATIC_MEMBER 0x30000000
#define ZEND_FETCH_GLOBAL_LOCK 0x40000000
#define ZEND_FETCH_LEXICAL 0x50000000
/* The kinds are numbers in three bits, not single flags: ZEND_FETCH_STATIC_MEMBER contains the
   bits of both ZEND_FETCH_LOCAL and ZEND_FETCH_STATIC. Mask first, then compare with ==. */
#define ZEND_FETCH_TYPE_MASK 0x70000000

#define ZEND_FETCH_STANDARD 0x00000000
#define ZEND_FETCH_ADD_LOCK 0x08000000
#define ZEND_FETCH_MAKE_REF 0x04000000

#define ZEND_ISSET 0x02000000
#define ZEND_ISEMPTY 0x01000000
#define ZEND_ISSET_ISEMPTY_MASK (ZEND_ISSET | ZEND_ISEMPTY)
#define ZEND_QUICK_SET 0x00800000

/* The low 20 bits carry an argument number, up to 1048575, beside the fetch flags above them in
   one extended_value. */
#define ZEND_FETCH_ARG_MASK 0x000fffff

#define ZEND_FE_FETCH_BYREF 1
#define ZEND_FE_FETCH_WITH_KEY 2
/* The same numbers as the two ZEND_FE_FETCH flags with other meanings; the opcode decides which
   pair applies. */
#define ZEND_FE_RESET_VARIABLE (1 << 0)
#define ZEND_FE_RESET_REFERENCE (1 << 1)

#define ZEND_MEMBER_FUNC_CALL 1<<0
#define ZEND_CTOR_CALL 1<<1
#define ZEND_ARG_SEND_BY_REF (1 << 0)
#define ZEND_ARG_COMPILE_TIME_BOUND (1 << 1)
#define ZEND_ARG_SEND_FUNCTION (1 << 2)
#define ZEND_ARG_SEND_SILENT (1 << 3)

/* The modes stored in pass_by_reference. They are not the ZEND_ARG_ bits above, which describe how
   a send op was compiled. */
#define ZEND_SEND_BY_VAL 0
#define ZEND_SEND_BY_REF 1
#define ZEND_SEND_PREFER_REF 2

#define ZEND_RETURN_VAL 0
#define ZEND_RETURN_REF 1

/* How function zf takes its argument arg_num (1-based): the declared
** argument's mode, or for arguments past the declared ones the function's
** "rest" flags. */
#define ARG_SHOULD_BE_SENT_BY_REF(zf, arg_num)                                         \
    ((zf) && (((zf)->common.arg_info && (arg_num) <= (zf)->common.num_args)            \
                  ? (zf)->common.arg_info[(arg_num) - 1].pass_by_reference != 0          \
                  : ((zf)->common.fn_flags &                                             \
                     (ZEND_ACC_PASS_REST_BY_REFERENCE | ZEND_ACC_PASS_REST_PREFER_REF)) != 0))
/* True only where a reference is required; ZEND_SEND_PREFER_REF does not count. With num_args 2,
   argument 2 reads arg_info[1] and argument 3 the rest flag, so common.arg_info must point at the
   first real argument, past the describing element of an internal function. A NULL zf gives 0. zf
   is evaluated several times. */
#define ARG_MUST_BE_SENT_BY_REF(zf, arg_num)                                                 \
    ((zf) && (((zf)->common.arg_info && (arg_num) <= (zf)->common.num_args)                  \
                  ? (zf)->common.arg_info[(arg_num) - 1].pass_by_reference == ZEND_SEND_BY_REF \
                  : ((zf)->common.fn_flags & ZEND_ACC_PASS_REST_BY_REFERENCE) != 0))
/* True where a reference is preferred and a plain value is accepted too. For a declared argument
   it is never true together with ARG_MUST_BE_SENT_BY_REF, and ARG_SHOULD_BE_SENT_BY_REF covers
   both. */
#define ARG_MAY_BE_SENT_BY_REF(zf, arg_num)                                                     \
    ((zf) && (((zf)->common.arg_info && (arg_num) <= (zf)->common.num_args)                     \
                  ? (zf)->common.arg_info[(arg_num) - 1].pass_by_reference == ZEND_SEND_PREFER_REF \
                  : ((zf)->common.fn_flags & ZEND_ACC_PASS_REST_PREFER_REF) != 0))

/* Include kinds (op2 of ZEND_INCLUDE_OR_EVAL, and the compile hook's type). */
#define ZEND_EVAL (1 << 0)
#define ZEND_INCLUDE (1 << 1)
#define ZEND_INCLUDE_ONCE (1 << 2)
#define ZEND_REQUIRE (1 << 3)
#define ZEND_REQUIRE_ONCE (1 << 4)

#define ZEND_CT (1 << 0)
#define ZEND_RT (1 << 1)

/* Method tables are keyed by lower-case names, so these are all lower case, including
   "__callstatic" and "__tostring". Compare them with the lowered name, not with the spelling in
   the script. */
#define ZEND_CLONE_FUNC_NAME "__clone"
#define ZEND_CONSTRUCTOR_FUNC_NAME "__construct"
#define ZEND_DESTRUCTOR_FUNC_NAME "__destruct"
#define ZEND_GET_FUNC_NAME "__get"
#define ZEND_SET_FUNC_NAME "__set"
#define ZEND_UNSET_FUNC_NAME "__unset"
#define ZEND_ISSET_FUNC_NAME "__isset"
#define ZEND_CALL_FUNC_NAME "__call"
#define ZEND_CALLSTATIC_FUNC_NAME "__callstatic"
#define ZEND_TOSTRING_FUNC_NAME "__tostring"
#define ZEND_AUTOLOAD_FUNC_NAME "__autoload"

BEGIN_EXTERN_C()

/* The compile step. Both pointers may be replaced (an opcode cache does);
** the engine calls through them for every script file and every eval. */
extern ZEND_API zend_op_array *(*zend_compile_file)(zend_file_handle *file_handle, int type,
                                                     void ***tsrm_ls);
extern ZEND_API zend_op_array *(*zend_compile_string)(zval *source_string, char *filename,
                                                       void ***tsrm_ls);
/* The engine's own compiler. Calling it directly passes by a replaced zend_compile_file, so other
   code should go through the pointer. */
ZEND_API zend_op_array *compile_file(zend_file_handle *file_handle, int type, void ***tsrm_ls);
ZEND_API zend_op_array *compile_string(zval *source_string, char *filename, void ***tsrm_ls);
ZEND_API zend_op_array *compile_filename(int type, zval *filename, void ***tsrm_ls);
ZEND_API int open_file_for_scanning(zend_file_handle *file_handle, void ***tsrm_ls);

ZEND_API void init_op_array(zend_op_array *op_array, zend_uchar type, int initial_ops_size,
                            void ***tsrm_ls);
/* Gives up one reference. The op codes, literals and variable names are freed with the last one,
   while the static variables belong to this copy and go each time. */
ZEND_API void destroy_op_array(zend_op_array *op_array, void ***tsrm_ls);
/* Turns literal indexes and jump numbers into addresses and sets the handlers. It has to come
   after the last op or literal is added, since growing either array would leave the addresses
   pointing at the old one. */
ZEND_API int pass_two(zend_op_array *op_array, void ***tsrm_ls);
ZEND_API void zend_destroy_file_handle(zend_file_handle *file_handle, void ***tsrm_ls);
ZEND_API void zend_function_dtor(zend_function *function);
/* A user function copied into another table shares the op codes (one more
** reference) but gets its own static variables and run-time cache. */
ZEND_API void function_add_ref(zend_function *function);
/* Takes zend_class_entry ** because class tables store pointers, so an element of such a table is
   a pointer to one. destroy_zend_class has the same shape and frees the class when its last
   reference goes. */
ZEND_API void zend_class_add_ref(zend_class_entry **ce);
/* The destructors of properties_info elements: user classes free the name
** and doc comment from request memory, internal classes the name. */
ZEND_API void zend_destroy_property_info(zend_property_info *property_info);
ZEND_API void zend_destroy_property_info_internal(zend_property_info *property_info);
ZEND_API void destroy_zend_class(zend_class_entry **pce);
ZEND_API void zend_initialize_class_data(zend_class_entry *ce, zend_bool nullify_handlers,
                                         void ***tsrm_ls);
/* The parent must be complete, with its own parent already applied, because the child takes over
   what it has at this moment. */
ZEND_API void zend_do_inheritance(zend_class_entry *ce, zend_class_entry *parent_ce,
                                  void ***tsrm_ls);
ZEND_API void zend_do_implement_interface(zend_class_entry *ce, zend_class_entry *iface,
                                          void ***tsrm_ls);
ZEND_API void zend_do_delayed_early_binding(const zend_op_array *op_array, void ***tsrm_ls);
ZEND_API int do_bind_function(const zend_op_array *op_array, zend_op *opline,
                              HashTable *function_table, zend_bool compile_time);
ZEND_API zend_class_entry *do_bind_class(const zend_op_array *op_array, const zend_op *opline,
                                         HashTable *class_table, zend_bool compile_time,
                                         void ***tsrm_ls);
/* Takes the parent already looked up, so the caller decides about autoloading and about a parent
   that does not exist. */
ZEND_API zend_class_entry *do_bind_inherited_class(const zend_op_array *op_array,
                                                   const zend_op *opline,
                                                   HashTable *class_table,
                                                   zend_class_entry *parent_ce,
                                                   zend_bool compile_time, void ***tsrm_ls);

/* The compiler's request state: CG(filenames_table), where the names of
** compiled files live until the request ends. */
ZEND_API void init_compiler(void ***tsrm_ls);
ZEND_API void shutdown_compiler(void ***tsrm_ls);
/* The returned name stays valid until the request ends, so op arrays can point to it without a
   copy. For a nested compile, read the current name first and put it back with
   zend_restore_compiled_filename. */
ZEND_API char *zend_set_compiled_filename(const char *new_compiled_filename, void ***tsrm_ls);
ZEND_API void zend_restore_compiled_filename(char *original_compiled_filename, void ***tsrm_ls);
ZEND_API char *zend_get_compiled_filename(void ***tsrm_ls);
ZEND_API int zend_get_compiled_lineno(void ***tsrm_ls);
ZEND_API zend_bool zend_is_compiling(void ***tsrm_ls);
/* Builds the name shown for evaluated code from the file and line being compiled, such as
   "a.php(3) : eval()'d code". The caller frees the result. */
ZEND_API char *zend_make_compiled_string_description(const char *name, void ***tsrm_ls);

typedef zend_bool (*zend_auto_global_callback)(const char *name, uint name_len, void ***tsrm_ls);
/* A superglobal such as $_SERVER. With jit set, the callback waits until the compiler first meets
   the name, so scripts that do not use the variable do not pay for filling it. */
typedef struct _zend_auto_global {
    const char *name;
    uint name_len;
    zend_auto_global_callback auto_global_callback;
    zend_bool jit;
    /* Set while the callback still has to run in this request. The callback's result is stored
       here, so returning 0 keeps it from running again. */
    zend_bool armed;
} zend_auto_global;
ZEND_API int zend_register_auto_global(const char *name, uint name_len, zend_bool jit,
                                       zend_auto_global_callback auto_global_callback,
                                       void ***tsrm_ls);
/* Not a pure test: if the entry is armed, its callback runs here and fills the variable. */
ZEND_API zend_bool zend_is_auto_global(const char *name, uint name_len, void ***tsrm_ls);
ZEND_API void zend_activate_auto_globals(void ***tsrm_ls);

/* Joins NUL, src1, NUL, src2: "Foo" and "bar" give 1 + 3 + 1 + 3 = 8 bytes, and "*" in place of a
   class marks a protected property. internal selects persistent memory, which must match the
   memory the class is freed from. */
ZEND_API int zend_mangle_property_name(char **dest, int *dest_length, const char *src1,
                                       int src1_length, const char *src2, int src2_length,
                                       int internal);
/* The results point into mangled_property and are not copies, so they last as long as it does. A
   public name has no prefix and gives a NULL class_name. */
ZEND_API int zend_unmangle_property_name(const char *mangled_property, int mangled_property_len,
                                         const char **class_name, const char **prop_name);

/* Recognises self, parent and static in any letter case and gives ZEND_FETCH_CLASS_DEFAULT for
   other names, which then need an ordinary lookup. */
ZEND_API int zend_get_class_fetch_type(const char *class_name, uint class_name_len);

END_EXTERN_C()

#endif
