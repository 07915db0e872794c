/*
** vm_unsupported.h: the ops of language parts this executor does not run
** yet (objects, classes, exceptions, closures) end the script with a
** fatal error that names the part.
*/
#ifndef VM_UNSUPPORTED_H
#define VM_UNSUPPORTED_H

/* "<feature> are not supported yet", as a fatal error. */
void zend_vm_unsupported(const char *feature) __attribute__((noreturn));

#endif
