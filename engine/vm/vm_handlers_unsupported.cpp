/*
** vm_handlers_unsupported.cpp: the ops of objects, classes, exceptions,
** closures and namespaced calls, which this executor does not run yet. A
** script that reaches one ends with a fatal error naming what it needs.
*/
#include "vm_table.h"
#include "vm_unsupported.h"

// Does not return, which is why the handlers built on it have no return statement. The feature
// must be a plural, since the text goes on with "are": "Closures are not supported yet".
void zend_vm_unsupported(const char *feature)
{
    zend_error_noreturn(E_ERROR, "%s are not supported yet", feature);
}

// Defines a whole handler that reads no operand and leaves EX(opline) alone, so one handler can
// serve opcodes of quite different shapes.
#define ZEND_VM_UNSUPPORTED(name, feature) \
    ZEND_VM_HANDLER(name)                  \
    {                                      \
        zend_vm_unsupported(feature);      \
    }

ZEND_VM_UNSUPPORTED(zend_vm_objects, "Objects")
ZEND_VM_UNSUPPORTED(zend_vm_classes, "Classes")
ZEND_VM_UNSUPPORTED(zend_vm_exceptions, "Exceptions")
ZEND_VM_UNSUPPORTED(zend_vm_closures, "Closures")
ZEND_VM_UNSUPPORTED(zend_vm_namespaces, "Namespaced calls")

void zend_vm_unsupported_handlers(zend_vm_row *rows)
{
    // The opcodes are grouped by the feature the message names. One that gains a working handler
    // elsewhere should leave its list, so that its row is not filled from two places.
    static const zend_uchar objects[] = {
        ZEND_NEW, ZEND_CLONE, ZEND_INSTANCEOF, ZEND_INIT_METHOD_CALL,
        ZEND_FETCH_OBJ_R, ZEND_FETCH_OBJ_W, ZEND_FETCH_OBJ_RW, ZEND_FETCH_OBJ_IS,
        ZEND_FETCH_OBJ_FUNC_ARG, ZEND_FETCH_OBJ_UNSET, ZEND_ASSIGN_OBJ, ZEND_UNSET_OBJ,
        ZEND_PRE_INC_OBJ, ZEND_PRE_DEC_OBJ, ZEND_POST_INC_OBJ, ZEND_POST_DEC_OBJ,
        ZEND_ISSET_ISEMPTY_PROP_OBJ,
    };
    static const zend_uchar classes[] = {
        ZEND_FETCH_CLASS, ZEND_INIT_STATIC_METHOD_CALL, ZEND_DECLARE_CLASS,
        ZEND_DECLARE_INHERITED_CLASS, ZEND_DECLARE_INHERITED_CLASS_DELAYED, ZEND_ADD_INTERFACE,
        ZEND_VERIFY_ABSTRACT_CLASS, ZEND_RAISE_ABSTRACT_ERROR, ZEND_ADD_TRAIT, ZEND_BIND_TRAITS,
    };
    static const zend_uchar exceptions[] = {ZEND_CATCH, ZEND_THROW, ZEND_HANDLE_EXCEPTION};

    // The opcode is itself the index into rows, so the order within a list does not matter.
    for (zend_uchar opcode : objects) {
        zend_vm_fill(rows[opcode], zend_vm_objects);
    }
    for (zend_uchar opcode : classes) {
        zend_vm_fill(rows[opcode], zend_vm_classes);
    }
    for (zend_uchar opcode : exceptions) {
        zend_vm_fill(rows[opcode], zend_vm_exceptions);
    }
    // Closures and namespaced calls have one opcode each here and need no list.
    zend_vm_fill(rows[ZEND_DECLARE_LAMBDA_FUNCTION], zend_vm_closures);
    zend_vm_fill(rows[ZEND_INIT_NS_FCALL_BY_NAME], zend_vm_namespaces);
}
