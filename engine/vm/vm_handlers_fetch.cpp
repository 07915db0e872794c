/*
** vm_handlers_fetch.cpp: variables named at run time and named by the
** compiler outside the frame: ZEND_FETCH_* of a name (op1) in the table
** extended_value names (ZEND_FETCH_GLOBAL for superglobals and `global`,
** ZEND_FETCH_LOCAL for $$name, ZEND_FETCH_STATIC for `static`), unset()
** and isset()/empty() of variables, and constants.
**
** A constant name operand carries its hash in the literal. Superglobals
** that are created on first use are armed here too, not only when the
** compiler meets them: a script served from an opcode cache is not
** compiled again.
*/
#include "zend_API.h"
#include "zend_constants.h"
#include "vm_symbols.h"
#include "vm_table.h"
#include "vm_unsupported.h"

/* A variable name operand as a string: `tmp` holds a converted copy. */
template <int K>
static zval *zend_vm_variable_name(zval *varname, int kind, zval *tmp)
{
    // A constant operand is taken as a string without a look at its type. A string of another kind
    // is also returned as it is, so the caller must not free the result unless it is `tmp`.
    if (VM_KIND(K, kind) == IS_CONST || Z_TYPE_P(varname) == IS_STRING) {
        return varname;
    }
    // The conversion works on a private copy with a count of 1 and no reference flag, so the
    // script's own variable keeps its type: with $n = 5, $$n looks up "5" and $n stays an integer.
    // Callers compare the result with `tmp` to learn whether there is a copy to destroy.
    ZVAL_COPY_VALUE(tmp, varname);
    zval_copy_ctor(tmp);
    Z_SET_REFCOUNT_P(tmp, 1);
    Z_UNSET_ISREF_P(tmp);
    convert_to_string(tmp);
    return tmp;
}

// Returns the table's own slot, not the value, so a caller can replace or separate the variable in
// place. NULL means not found, and reporting that is left to the caller.
static zval **zend_vm_find_variable(HashTable *table, zval *varname, ulong hash_value,
                                    int fetch_type, void ***tsrm_ls)
{
    zval **retval;

    // Table keys count the closing NUL, so "abc" is looked up with length 4, and `hash_value` must
    // have been computed over the same 4 bytes.
    if (zend_hash_quick_find(table, Z_STRVAL_P(varname), Z_STRLEN_P(varname) + 1, hash_value,
                             (void **) &retval) == SUCCESS) {
        return retval;
    }
    // zend_is_auto_global() takes the length without the NUL. It may create the superglobal as a
    // side effect, which is why the same lookup is worth repeating after it succeeds.
    if (fetch_type == ZEND_FETCH_GLOBAL &&
        zend_is_auto_global(Z_STRVAL_P(varname), Z_STRLEN_P(varname), tsrm_ls) &&
        zend_hash_quick_find(table, Z_STRVAL_P(varname), Z_STRLEN_P(varname) + 1, hash_value,
                             (void **) &retval) == SUCCESS) {
        return retval;
    }
    return NULL;
}

// BP is the access mode the opcode was compiled for. It decides what a missing variable does and
// whether the result holds a value or the address of a slot.
template <int BP>
struct zend_vm_fetch_var {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval tmp_varname;
        zval *varname;
        zval **retval;
        HashTable *target_symbol_table;
        int fetch_type = opline->extended_value & ZEND_FETCH_TYPE_MASK;
        int type = BP;
        ulong hash_value;

        // Whether an argument is written to depends on the function being called, so the mode is
        // settled here from EX(fbc) and the argument number: by reference fetches for writing, by
        // value for reading.
        if (BP == BP_VAR_FUNC_ARG) {
            type = ARG_SHOULD_BE_SENT_BY_REF(EX(fbc), opline->extended_value & ZEND_FETCH_ARG_MASK)
                       ? BP_VAR_W
                       : BP_VAR_R;
        }
        if (opline->op2_type != IS_UNUSED) {
            zend_vm_unsupported("Classes");
        }
        varname = zend_vm_variable_name<OP1>(GET_OP1_ZVAL_PTR(BP_VAR_R), opline->op1_type,
                                             &tmp_varname);
        target_symbol_table = zend_vm_target_symbol_table(fetch_type, tsrm_ls);
        // A literal has its hash stored with it. Other names are hashed now, NUL included, to
        // agree with the key length used by the lookup and the insertion.
        hash_value = OP1_TYPE == IS_CONST
                         ? Z_HASH_P(varname)
                         : zend_inline_hash_func(Z_STRVAL_P(varname), Z_STRLEN_P(varname) + 1);

        retval = zend_vm_find_variable(target_symbol_table, varname, hash_value, fetch_type,
                                       tsrm_ls);
        if (!retval) {
            // Reads and unset get the shared null and leave the table alone, with a notice except
            // for BP_VAR_IS. Write modes add the variable, and BP_VAR_RW gives the notice first
            // because it needs the old value.
            switch (type) {
                case BP_VAR_R:
                case BP_VAR_UNSET:
                    zend_error(E_NOTICE, "Undefined variable: %s", Z_STRVAL_P(varname));
                    /* fall through */
                case BP_VAR_IS:
                    retval = &EG(uninitialized_zval_ptr);
                    break;
                case BP_VAR_RW:
                    zend_error(E_NOTICE, "Undefined variable: %s", Z_STRVAL_P(varname));
                    /* fall through */
                default:
                    // The new entry points at the shared null instead of a fresh zval, so the
                    // table's reference has to be counted. A later write then sees a shared value
                    // and separates it before changing it.
                    Z_ADDREF(EG(uninitialized_zval));
                    zend_hash_quick_update(target_symbol_table, Z_STRVAL_P(varname),
                                           Z_STRLEN_P(varname) + 1, hash_value,
                                           &EG(uninitialized_zval_ptr), sizeof(zval *),
                                           (void **) &retval);
                    break;
            }
        }
        // The name operand is released only now, since the notices and the insertion above still
        // read its string.
        switch (fetch_type) {
            case ZEND_FETCH_GLOBAL:
                if (OP1_TYPE != IS_TMP_VAR) {
                    FREE_OP(free_op1);
                }
                break;
            case ZEND_FETCH_LOCAL:
                FREE_OP(free_op1);
                break;
            // The nonzero second argument resolves the constant in place, so the table keeps the
            // result for later calls.
            case ZEND_FETCH_STATIC:
                /* a static's initial value may still name a constant */
                zval_update_constant(retval, (void *) 1, tsrm_ls);
                break;
            case ZEND_FETCH_GLOBAL_LOCK:
                // Reading a VAR operand takes its lock off. In this mode the operand stays alive
                // for a later opcode, so the lock is put back unless free_op1.var shows that the
                // read already kept the last reference.
                if (OP1_TYPE == IS_VAR && !free_op1.var) {
                    PZVAL_LOCK(*EX_T(opline->op1.var).var.ptr_ptr);
                }
                break;
        }
        if (OP1_TYPE != IS_CONST && varname == &tmp_varname) {
            zval_dtor(&tmp_varname);
        }
        // This must come before the lock below: the lock raises the count, and a variable with a
        // count of 1 would look shared and be copied away from its other users.
        if (opline->extended_value & ZEND_FETCH_MAKE_REF) {
            SEPARATE_ZVAL_TO_MAKE_IS_REF(retval);
        }
        // The result holds one reference until the opcode that consumes it takes it off again.
        PZVAL_LOCK(*retval);
        switch (type) {
            case BP_VAR_R:
            case BP_VAR_IS:
                AI_SET_PTR(&EX_T(opline->result.var), *retval);
                break;
            case BP_VAR_UNSET: {
                zend_free_op free_res;

                // The lock just taken would make an unshared variable look shared. With a count of
                // 1 the lock makes it 2; unlocking returns it to 1 and no copy is made, while a
                // count of 2 without the lock still separates.
                PZVAL_UNLOCK(*retval, &free_res);
                // The shared null must not be separated, because that would replace the executor's
                // global pointer with a private copy.
                if (retval != &EG(uninitialized_zval_ptr)) {
                    SEPARATE_ZVAL_IF_NOT_REF(retval);
                }
                PZVAL_LOCK(*retval);
                FREE_OP_VAR_PTR(free_res);
            }
                /* fall through */
            default:
                // Writing modes pass on the slot's address, so that the next opcode changes the
                // variable in its table and not a copy.
                EX_T(opline->result.var).var.ptr_ptr = retval;
                break;
        }
        ZEND_VM_NEXT_OPCODE();
    }
};

struct zend_vm_unset_var {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval tmp, *varname;

        /* unset($cv) */
        if (OP1_TYPE == IS_CV && OP2_TYPE == IS_UNUSED &&
            (opline->extended_value & ZEND_QUICK_SET)) {
            // While a symbol table is active the variable is removed through it by name. Without
            // one the compiled variable slot is the sole holder, so its reference is dropped and
            // the slot set to NULL, which marks it undefined.
            if (EG(active_symbol_table)) {
                const zend_compiled_variable *cv = &EX(op_array)->vars[opline->op1.var];

                zend_vm_delete_variable(execute_data, EG(active_symbol_table), cv->name,
                                        cv->name_len, cv->hash_value);
            } else if (EX_CV(opline->op1.var)) {
                zval_ptr_dtor(EX_CV(opline->op1.var));
                EX_CV(opline->op1.var) = NULL;
            }
            ZEND_VM_NEXT_OPCODE();
        }
        if (OP2_TYPE != IS_UNUSED) {
            zend_vm_unsupported("Classes");
        }
        varname = zend_vm_variable_name<OP1>(GET_OP1_ZVAL_PTR(BP_VAR_R), opline->op1_type, &tmp);
        /* the name must outlive the variable it may be */
        if (varname != &tmp && (OP1_TYPE == IS_CV || OP1_TYPE == IS_VAR)) {
            Z_ADDREF_P(varname);
        }
        zend_vm_delete_variable(
            execute_data,
            zend_vm_target_symbol_table(opline->extended_value & ZEND_FETCH_TYPE_MASK, tsrm_ls),
            Z_STRVAL_P(varname), Z_STRLEN_P(varname),
            zend_inline_hash_func(Z_STRVAL_P(varname), Z_STRLEN_P(varname) + 1));
        if (varname == &tmp) {
            zval_dtor(&tmp);
        } else if (OP1_TYPE == IS_CV || OP1_TYPE == IS_VAR) {
            // Pairs with the reference added above and may be the last one: with $n = "n",
            // unset($$n) deletes $n itself while its string is still serving as the name.
            zval_ptr_dtor(&varname);
        }
        FREE_OP(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

// `value` stays NULL when the variable is not found, as a failed lookup does not write to it.
// zend_vm_isset_result() turns that or the found value into the answer.
struct zend_vm_isset_isempty_var {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zval **value = NULL;

        if (OP1_TYPE == IS_CV && OP2_TYPE == IS_UNUSED &&
            (opline->extended_value & ZEND_QUICK_SET)) {
            // A bound slot gives the answer without a lookup. An empty one is no proof that the
            // variable is missing, since it may have been added to the symbol table by name.
            if (EX_CV(opline->op1.var)) {
                value = EX_CV(opline->op1.var);
            } else if (EG(active_symbol_table)) {
                const zend_compiled_variable *cv = &EX(op_array)->vars[opline->op1.var];

                zend_hash_quick_find(EG(active_symbol_table), cv->name, cv->name_len + 1,
                                     cv->hash_value, (void **) &value);
            }
        } else {
            zend_free_op free_op1;
            zval tmp, *varname;

            if (OP2_TYPE != IS_UNUSED) {
                zend_vm_unsupported("Classes");
            }
            // The name itself is read in BP_VAR_IS mode, so isset($$n) gives no notice when $n is
            // undefined.
            varname = zend_vm_variable_name<OP1>(GET_OP1_ZVAL_PTR(BP_VAR_IS), opline->op1_type,
                                                 &tmp);
            zend_hash_find(
                zend_vm_target_symbol_table(opline->extended_value & ZEND_FETCH_TYPE_MASK, tsrm_ls),
                Z_STRVAL_P(varname), Z_STRLEN_P(varname) + 1, (void **) &value);
            if (OP1_TYPE != IS_CONST && varname == &tmp) {
                zval_dtor(&tmp);
            }
            FREE_OP(free_op1);
        }
        zend_vm_isset_result(opline, value, execute_data);
        ZEND_VM_NEXT_OPCODE();
    }
};

/* A constant by its name's literals (op2: the name as written, then as
** declared, then lower-cased), through the literal's cache slot. */
static zend_constant *zend_vm_find_constant(const zend_literal *key, void ***tsrm_ls)
{
    zend_constant *c;

    // Skips the name as written, which serves the messages and the cache slot but is not a lookup
    // key.
    key++;
    if (zend_hash_quick_find(EG(zend_constants), Z_STRVAL(key->constant),
                             Z_STRLEN(key->constant) + 1, key->hash_value, (void **) &c) == SUCCESS) {
        return c;
    }
    key++;
    // The lower-cased key may also hit a case-sensitive constant that was declared in lower case.
    // The CONST_CS test rejects it, so FOO does not find a case-sensitive foo.
    if (zend_hash_quick_find(EG(zend_constants), Z_STRVAL(key->constant),
                             Z_STRLEN(key->constant) + 1, key->hash_value, (void **) &c) == SUCCESS &&
        !(c->flags & CONST_CS)) {
        return c;
    }
    return NULL;
}

ZEND_VM_HANDLER(zend_vm_fetch_constant)
{
    USE_OPLINE
    const zend_literal *key = OP_LITERAL(opline->op2.zv);
    zval *result = &EX_T(opline->result.var).tmp_var;
    zend_constant *c;

    if (opline->op1_type != IS_UNUSED) {
        zend_vm_unsupported("Classes");
    }
    // Only a successful lookup fills the slot, so a constant defined after a failed fetch is found
    // the next time this opcode runs.
    c = (zend_constant *) CACHED_PTR(key->cache_slot);
    if (!c) {
        c = zend_vm_find_constant(key, tsrm_ls);
        if (!c) {
            const char *name = Z_STRVAL_P(opline->op2.zv);
            const char *actual;

            if (!(opline->extended_value & IS_CONSTANT_UNQUALIFIED)) {
                zend_error_noreturn(E_ERROR, "Undefined constant '%s'", name);
            }
            /* an unqualified name that is no constant stands for itself */
            actual = (const char *) memrchr(name, '\\', Z_STRLEN_P(opline->op2.zv));
            // For "A\BC" of length 4 the backslash is at 1, so `actual` starts at 2 and the length
            // below is 4 - 2 = 2, giving "BC".
            actual = actual ? actual + 1 : name;
            zend_error(E_NOTICE, "Use of undefined constant %s - assumed '%s'", actual, actual);
            ZVAL_STRINGL(result, actual, Z_STRLEN_P(opline->op2.zv) - (actual - name), 1);
            ZEND_VM_NEXT_OPCODE();
        }
        CACHE_PTR(key->cache_slot, c);
    }
    // The result gets its own contents, so freeing or changing the temporary leaves the constant
    // table untouched.
    ZVAL_COPY_VALUE(result, &c->value);
    zval_copy_ctor(result);
    ZEND_VM_NEXT_OPCODE();
}

// Fetches test op2 at run time and need one handler for each op1 type. Unset and isset also take
// op2's type as a template argument, so they are filled by pair.
void zend_vm_fetch_handlers(zend_vm_row *rows)
{
    zend_vm_fill_by_op1<zend_vm_fetch_var<BP_VAR_R>>(rows[ZEND_FETCH_R]);
    zend_vm_fill_by_op1<zend_vm_fetch_var<BP_VAR_W>>(rows[ZEND_FETCH_W]);
    zend_vm_fill_by_op1<zend_vm_fetch_var<BP_VAR_RW>>(rows[ZEND_FETCH_RW]);
    zend_vm_fill_by_op1<zend_vm_fetch_var<BP_VAR_IS>>(rows[ZEND_FETCH_IS]);
    zend_vm_fill_by_op1<zend_vm_fetch_var<BP_VAR_UNSET>>(rows[ZEND_FETCH_UNSET]);
    zend_vm_fill_by_op1<zend_vm_fetch_var<BP_VAR_FUNC_ARG>>(rows[ZEND_FETCH_FUNC_ARG]);
    zend_vm_fill_by_pair<zend_vm_unset_var>(rows[ZEND_UNSET_VAR]);
    zend_vm_fill_by_pair<zend_vm_isset_isempty_var>(rows[ZEND_ISSET_ISEMPTY_VAR]);
    zend_vm_fill(rows[ZEND_FETCH_CONSTANT], zend_vm_fetch_constant);
}
