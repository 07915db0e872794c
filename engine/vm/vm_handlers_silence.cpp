/*
** vm_handlers_silence.cpp: the @ operator. ZEND_BEGIN_SILENCE saves
** error_reporting in its temporary and sets it to 0 (the setting's value
** too, so that ini_get() sees it); ZEND_END_SILENCE puts the saved level
** back unless the silenced code changed it. The setting is recorded as
** changed, so that a request that dies while silent gets it restored.
*/
#include "zend_ini.h"
#include "zend_operators.h"
#include "vm_table.h"

static zend_ini_entry *zend_vm_error_reporting_entry(void ***tsrm_ls)
{
    // The entry is looked up once and kept in EG. If the lookup fails the pointer stays NULL,
    // which callers must handle.
    if (!EG(error_reporting_ini_entry)) {
        zend_hash_find(EG(ini_directives), "error_reporting", sizeof("error_reporting"),
                       (void **) &EG(error_reporting_ini_entry));
    }
    return EG(error_reporting_ini_entry);
}

ZEND_VM_HANDLER(zend_vm_begin_silence)
{
    USE_OPLINE
    zend_ini_entry *entry;

    Z_LVAL(EX_T(opline->result.var).tmp_var) = EG(error_reporting);
    Z_TYPE(EX_T(opline->result.var).tmp_var) = IS_LONG;
    // Remembers the outermost silence of this frame only; a nested @ finds the field set and
    // leaves it.
    if (EX(old_error_reporting) == NULL) {
        EX(old_error_reporting) = &EX_T(opline->result.var).tmp_var;
    }
    // Already silent, as in a nested @: the saved level is 0, which tells the matching
    // ZEND_END_SILENCE to restore nothing.
    if (!EG(error_reporting)) {
        ZEND_VM_NEXT_OPCODE();
    }
    EG(error_reporting) = 0;
    entry = zend_vm_error_reporting_entry(tsrm_ls);
    if (!entry) {
        ZEND_VM_NEXT_OPCODE();
    }
    if (!entry->modified) {
        // The table is created on first need. It has no destructor because it holds pointers to
        // entries it does not own.
        if (!EG(modified_ini_directives)) {
            ALLOC_HASHTABLE(EG(modified_ini_directives));
            zend_hash_init(EG(modified_ini_directives), 8, NULL, NULL, 0);
        }
        if (zend_hash_add(EG(modified_ini_directives), "error_reporting", sizeof("error_reporting"),
                          &entry, sizeof(zend_ini_entry *), NULL) == SUCCESS) {
            // orig_value takes over the current string, so that string must not be freed while the
            // setting counts as modified.
            entry->orig_value = entry->value;
            entry->orig_value_length = entry->value_length;
            entry->orig_modifiable = entry->modifiable;
            entry->modified = 1;
        }
    } else if (entry->value != entry->orig_value) {
        // Only a value set since the first change is freed here; the original is still needed for
        // the restore.
        efree(entry->value);
    }
    entry->value = estrndup("0", sizeof("0") - 1);
    entry->value_length = sizeof("0") - 1;
    ZEND_VM_NEXT_OPCODE();
}

ZEND_VM_HANDLER(zend_vm_end_silence)
{
    USE_OPLINE
    zval *saved = &EX_T(opline->op1.var).tmp_var;

    // A level other than 0 means the silenced code set its own, which is kept. For nested silences
    // starting at level 7, the inner one saved 0 and does nothing, and the outer one restores 7.
    if (!EG(error_reporting) && Z_LVAL_P(saved) != 0) {
        zend_ini_entry *entry = EG(error_reporting_ini_entry);
        zval restored;

        EG(error_reporting) = Z_LVAL_P(saved);
        ZVAL_LONG(&restored, Z_LVAL_P(saved));
        convert_to_string(&restored);
        if (entry) {
            if (entry->modified && entry->value != entry->orig_value) {
                efree(entry->value);
            }
            // The entry takes over the converted string, "7" for level 7, so restored is destroyed
            // only when there is no entry.
            entry->value = Z_STRVAL(restored);
            entry->value_length = Z_STRLEN(restored);
        } else {
            zval_dtor(&restored);
        }
    }
    // Cleared by the silence that set it, so an inner one leaves the outer one's mark in place.
    if (EX(old_error_reporting) == saved) {
        EX(old_error_reporting) = NULL;
    }
    ZEND_VM_NEXT_OPCODE();
}

void zend_vm_silence_handlers(zend_vm_row *rows)
{
    zend_vm_fill(rows[ZEND_BEGIN_SILENCE], zend_vm_begin_silence);
    zend_vm_fill(rows[ZEND_END_SILENCE], zend_vm_end_silence);
}
