/*
** vm_handlers_string.cpp: output (echo, print) and the building of
** interpolated strings: ZEND_INIT_STRING, then ZEND_ADD_STRING,
** ZEND_ADD_CHAR and ZEND_ADD_VAR appending to the same temporary (the
** op's result, which is also its op1; an unused op1 starts the string).
*/
#include "zend_operators.h"
#include "vm_table.h"

/* The string being built in the op's result; started when op1 is unused. */
static zval *zend_vm_building_string(zend_op *opline, zend_execute_data *execute_data)
{
    zval *str = &EX_T(opline->result.var).tmp_var;

    // No buffer is allocated yet: erealloc of NULL in zend_vm_append does that. The callers
    // therefore append at once, before anything can read the string.
    if (opline->op1_type == IS_UNUSED) {
        Z_STRVAL_P(str) = NULL;
        Z_STRLEN_P(str) = 0;
        Z_TYPE_P(str) = IS_STRING;
        INIT_PZVAL(str);
    }
    return str;
}

static void zend_vm_append(zval *str, const char *bytes, int len)
{
    // The length leaves out the closing NUL, for which one more byte is allocated. Appending "cde"
    // to "ab" gives length 5 and a buffer of 6 bytes, with the copy starting at offset 2 and the
    // NUL at index 5.
    int length = Z_STRLEN_P(str) + len;

    Z_STRVAL_P(str) = (char *) erealloc(Z_STRVAL_P(str), length + 1);
    memcpy(Z_STRVAL_P(str) + Z_STRLEN_P(str), bytes, len);
    Z_STRVAL_P(str)[length] = '\0';
    Z_STRLEN_P(str) = length;
}

ZEND_VM_HANDLER(zend_vm_init_string)
{
    USE_OPLINE
    zval *tmp = &EX_T(opline->result.var).tmp_var;

    // Unlike a string started by an append, this one may get nothing added, so it needs a real
    // buffer holding the NUL.
    Z_STRVAL_P(tmp) = (char *) emalloc(1);
    Z_STRVAL_P(tmp)[0] = '\0';
    Z_STRLEN_P(tmp) = 0;
    Z_TYPE_P(tmp) = IS_STRING;
    INIT_PZVAL(tmp);
    ZEND_VM_NEXT_OPCODE();
}

ZEND_VM_HANDLER(zend_vm_add_char)
{
    // The character is stored as an integer literal, 65 for "A". op2.zv is read without looking at
    // the operand's kind, so op2 must be a constant.
    USE_OPLINE
    char c = (char) Z_LVAL_P(opline->op2.zv);

    zend_vm_append(zend_vm_building_string(opline, execute_data), &c, 1);
    ZEND_VM_NEXT_OPCODE();
}

ZEND_VM_HANDLER(zend_vm_add_string)
{
    USE_OPLINE

    zend_vm_append(zend_vm_building_string(opline, execute_data), Z_STRVAL_P(opline->op2.zv),
                   Z_STRLEN_P(opline->op2.zv));
    ZEND_VM_NEXT_OPCODE();
}

struct zend_vm_add_var {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op2;
        zval *var = GET_OP2_ZVAL_PTR(BP_VAR_R);
        zval *str = zend_vm_building_string(opline, execute_data);
        zval var_copy;
        int use_copy = 0;

        // Strings are appended as they are. Other values are turned into text in var_copy, 42
        // becoming "42", and the variable itself is not changed.
        if (Z_TYPE_P(var) != IS_STRING) {
            zend_make_printable_zval(var, &var_copy, &use_copy);
            if (use_copy) {
                var = &var_copy;
            }
        }
        zend_vm_append(str, Z_STRVAL_P(var), Z_STRLEN_P(var));
        // The bytes have been copied into str by now, so both the converted copy and the operand
        // can be released.
        if (use_copy) {
            zval_dtor(var);
        }
        FREE_OP(free_op2);
        ZEND_VM_NEXT_OPCODE();
    }
};

struct zend_vm_echo {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;

        zend_print_zval(GET_OP1_ZVAL_PTR(BP_VAR_R), 0);
        FREE_OP(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

struct zend_vm_print {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        // print is an expression whose value is 1. The rest, including the release of op1 and the
        // step to the next op, is left to the echo handler of the same operand kinds.
        USE_OPLINE

        ZVAL_LONG(&EX_T(opline->result.var).tmp_var, 1);
        return zend_vm_echo::handler<OP1, OP2>(execute_data, tsrm_ls);
    }
};

void zend_vm_string_handlers(zend_vm_row *rows)
{
    // These three handlers are not templates, as none depends on an operand kind chosen at compile
    // time; the ones below are.
    zend_vm_fill(rows[ZEND_INIT_STRING], zend_vm_init_string);
    zend_vm_fill(rows[ZEND_ADD_CHAR], zend_vm_add_char);
    zend_vm_fill(rows[ZEND_ADD_STRING], zend_vm_add_string);
    zend_vm_generic<zend_vm_add_var>(rows[ZEND_ADD_VAR]);
    zend_vm_fill_by_op1<zend_vm_echo>(rows[ZEND_ECHO]);
    zend_vm_fill_by_op1<zend_vm_print>(rows[ZEND_PRINT]);
}
