/*
** vm_symbols.h: the symbol tables that named variable fetches work on.
*/
#ifndef VM_SYMBOLS_H
#define VM_SYMBOLS_H

#include "zend.h"

/* The table a ZEND_FETCH_* of kind `fetch_type` (ZEND_FETCH_GLOBAL,
** _LOCAL, _STATIC, _GLOBAL_LOCK) looks the name up in: the local one is
** built when the running function has none yet, the static one created
** on first use. */
HashTable *zend_vm_target_symbol_table(int fetch_type, void ***tsrm_ls);

/* Removes variable `name` (name_len bytes, hash_value of them and the NUL)
** from `table`, first unbinding the compiled variables of the frames from
** `ex` outwards that work on that table. */
void zend_vm_delete_variable(zend_execute_data *ex, HashTable *table, const char *name,
                             int name_len, ulong hash_value);

/* Frees a function's symbol table when its call is over. */
void zend_vm_destroy_symbol_table(HashTable *symbol_table);

#endif
