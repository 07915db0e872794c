/*
** vm_handlers_decl.cpp: declarations that take effect when they run:
** const NAME = value (ZEND_DECLARE_CONST), and functions declared inside
** conditions or other functions (ZEND_DECLARE_FUNCTION: op1 the key the
** compiler stored the function under, which begins with a NUL byte; op2
** its lower-cased name).
*/
#include "zend_API.h"
#include "zend_constants.h"
#include "zend_string.h"
#include "vm_table.h"

// Enters a function under its real name, from a copy of the entry stored under the compiler's key.
// The caller's compile_time flag selects both how operands are read and which level of error a
// name clash raises.
ZEND_API int do_bind_function(const zend_op_array *op_array, zend_op *opline,
                              HashTable *function_table, zend_bool compile_time)
{
    zend_function *function, *old_function;
    zval *op1, *op2;
    int error_level = compile_time ? E_COMPILE_ERROR : E_ERROR;

    // During compilation the operands are still indexes into the literal table; at run time they
    // have been turned into direct pointers.
    if (compile_time) {
        op1 = &op_array->literals[opline->op1.constant].constant;
        op2 = &op_array->literals[opline->op2.constant].constant;
    } else {
        op1 = opline->op1.zv;
        op2 = opline->op2.zv;
    }
    zend_hash_quick_find(function_table, Z_STRVAL_P(op1), Z_STRLEN_P(op1), Z_HASH_P(op1),
                         (void **) &function);
    // The add fails if the name is taken, and that is how a redeclaration is detected. On success
    // the table holds its own copy of the zend_function struct.
    if (zend_hash_quick_add(function_table, Z_STRVAL_P(op2), Z_STRLEN_P(op2) + 1, Z_HASH_P(op2),
                            function, sizeof(zend_function), NULL) == SUCCESS) {
        /* the bound copy shares the op codes and takes the static variables */
        (*function->op_array.refcount)++;
        // Cleared so that the static variables have one owner; otherwise destroying both entries
        // would free them twice.
        function->op_array.static_variables = NULL;
        return SUCCESS;
    }
    // The second lookup finds the earlier declaration for the message. An internal function has no
    // file or line, and last > 0 guards the read of opcodes[0].
    if (zend_hash_quick_find(function_table, Z_STRVAL_P(op2), Z_STRLEN_P(op2) + 1, Z_HASH_P(op2),
                             (void **) &old_function) == SUCCESS &&
        old_function->type == ZEND_USER_FUNCTION && old_function->op_array.last > 0) {
        zend_error(error_level, "Cannot redeclare %s() (previously declared in %s:%d)",
                   function->common.function_name, old_function->op_array.filename,
                   old_function->op_array.opcodes[0].lineno);
    } else {
        zend_error(error_level, "Cannot redeclare %s()", function->common.function_name);
    }
    return FAILURE;
}

// The return value can be ignored: with compile_time 0 a clash raises E_ERROR, which ends the
// script.
ZEND_VM_HANDLER(zend_vm_declare_function)
{
    USE_OPLINE

    do_bind_function(EX(op_array), opline, EG(function_table), 0);
    ZEND_VM_NEXT_OPCODE();
}

ZEND_VM_HANDLER(zend_vm_declare_const)
{
    USE_OPLINE
    zval *name = opline->op1.zv;
    zval *val = opline->op2.zv;
    zend_constant c;

    // A shallow copy that still shares its contents with the literal. Each branch below has to
    // give the constant contents of its own, or leave the literal intact for a further execution.
    INIT_PZVAL_COPY(&c.value, val);
    // The value may itself name a constant, as in const B = A, or be an array containing such
    // names. Those are resolved now, when the statement runs. The mask strips flag bits stored
    // beside the type.
    if ((Z_TYPE_P(val) & IS_CONSTANT_TYPE_MASK) == IS_CONSTANT ||
        Z_TYPE_P(val) == IS_CONSTANT_ARRAY) {
        zval *tmp_ptr = &c.value;

        zval_update_constant(&tmp_ptr, NULL, tsrm_ls);
    } else {
        zval_copy_ctor(&c.value);
    }
    c.flags = CONST_CS;
    c.name = zend_strndup(Z_STRVAL_P(name), Z_STRLEN_P(name));
    // The length counts the terminating NUL, so FOO is registered with 4.
    c.name_len = Z_STRLEN_P(name) + 1;
    c.module_number = PHP_USER_CONSTANT;
    zend_register_constant(&c, tsrm_ls);
    ZEND_VM_NEXT_OPCODE();
}

// Both ops take constant operands in fixed roles, so neither needs variants by operand kind.
void zend_vm_decl_handlers(zend_vm_row *rows)
{
    zend_vm_fill(rows[ZEND_DECLARE_FUNCTION], zend_vm_declare_function);
    zend_vm_fill(rows[ZEND_DECLARE_CONST], zend_vm_declare_const);
}
