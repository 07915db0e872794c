/*
** vm_handlers_call.cpp: the caller's side of a call.
**
** ZEND_INIT_FCALL_BY_NAME finds the function: a constant name through the
** run-time cache slot of its literal (the lower-cased name, hashed, is
** the literal after it), any other by its value. The ZEND_SEND_* ops send
** the arguments (op2.opline_num: the argument's number; extended_value:
** ZEND_DO_FCALL when the compiler knew the function and decided how to
** send, else ZEND_DO_FCALL_BY_NAME and the function decides now). Then
** ZEND_DO_FCALL (the function named by op1, lower-cased) or
** ZEND_DO_FCALL_BY_NAME (the one found) makes the call with
** extended_value arguments.
*/
#include "zend_string.h"
#include "vm_call.h"
#include "vm_state.h"
#include "vm_table.h"
#include "vm_unsupported.h"

/* A function by its lower-cased name (the `key` literal, with its hash),
** through the cache slot of the `slot` literal. */
static zend_function *zend_vm_cached_function(const zend_literal *slot, const zend_literal *key,
                                              const zval *shown_name,
                                              zend_execute_data *execute_data, void ***tsrm_ls)
{
    // The slot stays NULL until a lookup has succeeded. A failed lookup ends in a fatal error and
    // leaves nothing in the cache.
    zend_function *fbc = (zend_function *) CACHED_PTR(slot->cache_slot);

    if (EXPECTED(fbc != NULL)) {
        return fbc;
    }
    // Hash keys count the terminating NUL, hence the + 1: "strlen" is looked up with length 7. The
    // hash stored in the literal saves computing it again.
    if (zend_hash_quick_find(EG(function_table), Z_STRVAL(key->constant),
                             Z_STRLEN(key->constant) + 1, key->hash_value,
                             (void **) &fbc) == FAILURE) {
        zend_error_noreturn(E_ERROR, "Call to undefined function %s()", Z_STRVAL_P(shown_name));
    }
    CACHE_PTR(slot->cache_slot, fbc);
    return fbc;
}

// Opens a call by leaving the function in EX(fbc), where the ZEND_SEND_* handlers look up how each
// argument is to be passed and zend_vm_do_fcall_by_name finds what to call.
struct zend_vm_init_fcall_by_name {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op2;
        zval *function_name;
        char *lcname;
        const char *name;
        int name_len;

        // Must come before EX(object) and EX(fbc) are overwritten. In f(g(1)) the call to f is
        // still collecting arguments when g is set up, and its state has to come back afterwards.
        zend_vm_push_pending_call(execute_data, tsrm_ls);
        EX(object) = NULL;
        if (OP2_TYPE == IS_CONST) {
            // The first literal supplies the cache slot and the name as written for the error
            // message; the one after it supplies the lower-cased lookup key.
            EX(fbc) = zend_vm_cached_function(OP_LITERAL(opline->op2.zv),
                                              OP_LITERAL(opline->op2.zv) + 1, opline->op2.zv,
                                              execute_data, tsrm_ls);
            ZEND_VM_NEXT_OPCODE();
        }
        function_name = GET_OP2_ZVAL_PTR(BP_VAR_R);
        // From here on the name is known just at run time, so it is checked, normalized and looked
        // up on each execution, without a cache slot.
        if (Z_TYPE_P(function_name) != IS_STRING) {
            if (Z_TYPE_P(function_name) == IS_OBJECT || Z_TYPE_P(function_name) == IS_ARRAY) {
                zend_vm_unsupported("Callables other than function names");
            }
            zend_error_noreturn(E_ERROR, "Function name must be a string");
        }
        name = Z_STRVAL_P(function_name);
        name_len = Z_STRLEN_P(function_name);
        // A fully qualified name is stored without its leading backslash: "\strlen" with length 7
        // becomes "strlen" with length 6. An empty string has a NUL in name[0], passes through
        // unchanged and is simply looked up.
        if (name[0] == '\\') {
            name++;
            name_len--;
        }
        lcname = zend_str_tolower_dup(name, name_len);
        // On success this writes straight into EX(fbc). The error message uses the operand, not
        // lcname, so it shows the name with its original case and backslash.
        if (zend_hash_find(EG(function_table), lcname, name_len + 1, (void **) &EX(fbc)) ==
            FAILURE) {
            zend_error_noreturn(E_ERROR, "Call to undefined function %s()",
                                Z_STRVAL_P(function_name));
        }
        efree(lcname);
        // The operand can be released only now, since name points into its buffer.
        FREE_OP(free_op2);
        ZEND_VM_NEXT_OPCODE();
    }
};

// No pending call is pushed here, because zend_vm_init_fcall_by_name did so before the arguments
// were sent.
ZEND_VM_HANDLER(zend_vm_do_fcall_by_name)
{
    EX(function_state).function = EX(fbc);
    return zend_vm_do_fcall(execute_data, tsrm_ls);
}

ZEND_VM_HANDLER(zend_vm_do_fcall_handler)
{
    USE_OPLINE

    zend_vm_push_pending_call(execute_data, tsrm_ls);
    // One literal serves as cache slot, key and shown name, as op1 is already lower-cased. An
    // undefined function is therefore reported in lower case here. The push above is needed
    // because this form of call has no INIT op before it.
    EX(function_state).function =
        zend_vm_cached_function(OP_LITERAL(opline->op1.zv), OP_LITERAL(opline->op1.zv),
                                opline->op1.zv, execute_data, tsrm_ls);
    EX(object) = NULL;
    return zend_vm_do_fcall(execute_data, tsrm_ls);
}

// Sends a constant or a temporary. Neither has a variable behind it, so a parameter that insists
// on a reference is a fatal error.
struct zend_vm_send_val {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval *value, *valptr;

        // EX(fbc) is consulted just when the function was found at run time. For ZEND_DO_FCALL no
        // INIT op ran, and EX(fbc) would not describe this call.
        if (opline->extended_value == ZEND_DO_FCALL_BY_NAME &&
            ARG_MUST_BE_SENT_BY_REF(EX(fbc), opline->op2.opline_num)) {
            zend_error_noreturn(E_ERROR, "Cannot pass parameter %d by reference",
                                opline->op2.opline_num);
        }
        value = GET_OP1_ZVAL_PTR(BP_VAR_R);
        ALLOC_ZVAL(valptr);
        INIT_PZVAL_COPY(valptr, value);
        // The new zval starts as a shallow copy. A temporary's contents move into it, while a
        // constant's must be duplicated, or freeing the argument would destroy the literal used by
        // the next execution.
        if (OP1_TYPE != IS_TMP_VAR) {
            zval_copy_ctor(valptr);
        }
        zend_vm_send_arg(valptr, tsrm_ls);
        FREE_OP_IF_VAR(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

/* Sends a variable's value: the zval is shared, unless it is a reference,
** which the called function must not see. */
static void zend_vm_send_value_of(zval *varptr, void ***tsrm_ls)
{
    // The shared null that stands for undefined variables is replaced by a fresh one, so the
    // called function gets a zval of its own.
    if (varptr == &EG(uninitialized_zval)) {
        ALLOC_ZVAL(varptr);
        INIT_ZVAL(*varptr);
        // The count starts at 0 because the common Z_ADDREF_P below raises it to 1. A shared
        // variable takes the same path from, say, 1 to 2.
        Z_SET_REFCOUNT_P(varptr, 0);
    } else if (PZVAL_IS_REF(varptr)) {
        zval *original_var = varptr;

        // Splits the value off the reference set: new zval, reference flag cleared, contents
        // duplicated. The original keeps its flag and its count.
        ALLOC_ZVAL(varptr);
        ZVAL_COPY_VALUE(varptr, original_var);
        Z_UNSET_ISREF_P(varptr);
        Z_SET_REFCOUNT_P(varptr, 0);
        zval_copy_ctor(varptr);
    }
    Z_ADDREF_P(varptr);
    zend_vm_send_arg(varptr, tsrm_ls);
}

template <int OP1>
static int zend_vm_send_by_var(zend_op *opline, zend_execute_data *execute_data,
                               void ***tsrm_ls)
{
    zend_free_op free_op1;

    zend_vm_send_value_of(GET_OP1_ZVAL_PTR(BP_VAR_R), tsrm_ls);
    // Released after sending, when the argument already holds its own reference.
    FREE_OP(free_op1);
    ZEND_VM_NEXT_OPCODE();
}

struct zend_vm_send_ref {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval **varptr_ptr = GET_OP1_ZVAL_PTR_PTR(BP_VAR_W);
        zval *varptr;

        if (OP1_TYPE == IS_VAR && UNEXPECTED(varptr_ptr == NULL)) {
            zend_error_noreturn(E_ERROR, "Only variables can be passed by reference");
        }
        if (OP1_TYPE == IS_VAR && UNEXPECTED(*varptr_ptr == &EG(error_zval))) {
            // The write fetch failed, so a fresh null takes the argument's place. Whatever the
            // function writes to it reaches no variable, and error_zval itself is not exposed.
            ALLOC_INIT_ZVAL(varptr);
            zend_vm_send_arg(varptr, tsrm_ls);
            ZEND_VM_NEXT_OPCODE();
        }
        // The fall back to by value applies just to internal functions found at run time. A user
        // function reached through this op gets a reference whatever its signature says.
        if (opline->extended_value == ZEND_DO_FCALL_BY_NAME &&
            EX(fbc)->type == ZEND_INTERNAL_FUNCTION &&
            !ARG_SHOULD_BE_SENT_BY_REF(EX(fbc), opline->op2.opline_num)) {
            /* the variable was fetched for writing, but goes by value */
            zend_vm_send_value_of(*varptr_ptr, tsrm_ls);
            FREE_OP_VAR_PTR(free_op1);
            ZEND_VM_NEXT_OPCODE();
        }
        // Separates the zval from variables that share it by value before flagging it as a
        // reference. Without this, after $b = $a, sending $a by reference would let the function
        // change $b too.
        SEPARATE_ZVAL_TO_MAKE_IS_REF(varptr_ptr);
        // Read again after the separation, which may have put a new zval in the slot.
        varptr = *varptr_ptr;
        Z_ADDREF_P(varptr);
        zend_vm_send_arg(varptr, tsrm_ls);
        FREE_OP_VAR_PTR(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

// Decides between value and reference without fetching op1 first, as both targets do their own
// fetch and a second one would drop the temporary's reference twice.
struct zend_vm_send_var {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE

        if (opline->extended_value == ZEND_DO_FCALL_BY_NAME &&
            ARG_SHOULD_BE_SENT_BY_REF(EX(fbc), opline->op2.opline_num)) {
            return zend_vm_send_ref::handler<OP1, OP2>(execute_data, tsrm_ls);
        }
        return zend_vm_send_by_var<OP1>(opline, execute_data, tsrm_ls);
    }
};

/* A value that is no variable (a call's result) sent where a reference is
** wanted: it goes as a reference when it can be one, else as a copy. */
struct zend_vm_send_var_no_ref {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval *varptr;

        // Here extended_value is a set of flags. With the compile-time flag set, the compiler's
        // decision stands and EX(fbc) is not consulted; otherwise the function's signature
        // decides.
        if (opline->extended_value & ZEND_ARG_COMPILE_TIME_BOUND) {
            if (!(opline->extended_value & ZEND_ARG_SEND_BY_REF)) {
                return zend_vm_send_by_var<OP1>(opline, execute_data, tsrm_ls);
            }
        } else if (!ARG_SHOULD_BE_SENT_BY_REF(EX(fbc), opline->op2.opline_num)) {
            return zend_vm_send_by_var<OP1>(opline, execute_data, tsrm_ls);
        }

        varptr = GET_OP1_ZVAL_PTR(BP_VAR_R);
        // The value itself can go as a reference if it is one already or has no other owner. For a
        // VAR, free_op1.var is set when the temporary held the last reference. If it is NULL with
        // a count of 1, the one holder left is somebody else, and setting the flag would turn that
        // holder into a reference. A function's result qualifies just when it was returned by
        // reference.
        if ((!(opline->extended_value & ZEND_ARG_SEND_FUNCTION) ||
             EX_T(opline->op1.var).var.fcall_returned_reference) &&
            varptr != &EG(uninitialized_zval) &&
            (PZVAL_IS_REF(varptr) ||
             (Z_REFCOUNT_P(varptr) == 1 && (OP1_TYPE == IS_CV || free_op1.var)))) {
            Z_SET_ISREF_P(varptr);
            // Counts the argument's own reference; FREE_OP_IF_VAR below then gives up the
            // temporary's.
            Z_ADDREF_P(varptr);
            zend_vm_send_arg(varptr, tsrm_ls);
        } else {
            zval *valptr;

            // The notice is left out when the compiler marked the argument as silent, or when the
            // function merely prefers a reference and accepts a value too.
            if ((opline->extended_value & ZEND_ARG_COMPILE_TIME_BOUND)
                    ? !(opline->extended_value & ZEND_ARG_SEND_SILENT)
                    : !ARG_MAY_BE_SENT_BY_REF(EX(fbc), opline->op2.opline_num)) {
                zend_error(E_STRICT, "Only variables should be passed by reference");
            }
            ALLOC_ZVAL(valptr);
            INIT_PZVAL_COPY(valptr, varptr);
            // The operand keeps its contents and is released separately, so the copy needs its
            // own.
            zval_copy_ctor(valptr);
            zend_vm_send_arg(valptr, tsrm_ls);
        }
        FREE_OP_IF_VAR(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

void zend_vm_call_handlers(zend_vm_row *rows)
{
    zend_vm_fill_by_pair<zend_vm_init_fcall_by_name>(rows[ZEND_INIT_FCALL_BY_NAME]);
    // The two DO_FCALL handlers are not specialized by operand kind, so one function fills the
    // whole row.
    zend_vm_fill(rows[ZEND_DO_FCALL], zend_vm_do_fcall_handler);
    zend_vm_fill(rows[ZEND_DO_FCALL_BY_NAME], zend_vm_do_fcall_by_name);
    zend_vm_fill_by_op1<zend_vm_send_val>(rows[ZEND_SEND_VAL]);
    zend_vm_fill_by_op1<zend_vm_send_var>(rows[ZEND_SEND_VAR]);
    zend_vm_fill_by_op1<zend_vm_send_ref>(rows[ZEND_SEND_REF]);
    zend_vm_fill_by_op1<zend_vm_send_var_no_ref>(rows[ZEND_SEND_VAR_NO_REF]);
}
