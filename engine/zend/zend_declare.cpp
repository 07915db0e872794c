/*
** zend_declare.cpp: how a module builds an internal class: registering
** the class entry in the class table, and declaring its properties (with
** their property infos and slots in the default tables) and constants.
*/
#include "zend_API.h"

// Builds internal classes at run time from a template and fills in their members. The template is
// copied into malloc'ed memory, its tables are initialised, its functions registered and the new
// entry put in the class table; properties and constants must then be declared on the entry
// returned, not on the template. The property helpers create a zval and pass it to
// zend_declare_property_ex, which finds a slot for the default value and records how to reach it.
// Constants go straight into the class's constant table. Throughout, ce->type decides between
// permanent and request memory, for allocating as well as for releasing.
ZEND_API zend_class_entry *zend_register_internal_class(zend_class_entry *orig_class_entry,
                                                        void ***tsrm_ls)
{
    zend_class_entry *class_entry = (zend_class_entry *) __zend_malloc(sizeof(zend_class_entry));
    char *lowercase_name;

    *class_entry = *orig_class_entry;
    // The type is set before the class data is initialised, because the kind of memory used for
    // the tables depends on it. The tables in turn must exist before zend_register_functions fills
    // one of them.
    class_entry->type = ZEND_INTERNAL_CLASS;
    zend_initialize_class_data(class_entry, 0, tsrm_ls);
    class_entry->info.internal.module = EG(current_module);

    if (class_entry->info.internal.builtin_functions) {
        zend_register_functions(class_entry, class_entry->info.internal.builtin_functions,
                                &class_entry->function_table, MODULE_PERSISTENT, tsrm_ls);
    }

    lowercase_name = zend_str_tolower_dup(class_entry->name, class_entry->name_length);
    // The table stores the pointer, not the struct, so the entry keeps its address. This is an
    // update: a class of the same name registered earlier is replaced without an error.
    zend_hash_update(CG(class_table), lowercase_name, class_entry->name_length + 1, &class_entry,
                     sizeof(zend_class_entry *), NULL);
    efree(lowercase_name);
    return class_entry;
}

/* The parent is given, or found by its lower-case name; a parent that is
** not there yet refuses the class. */
ZEND_API zend_class_entry *zend_register_internal_class_ex(zend_class_entry *class_entry,
                                                           zend_class_entry *parent_ce,
                                                           const char *parent_name,
                                                           void ***tsrm_ls)
{
    zend_class_entry *register_class;

    // A parent passed as a pointer takes precedence, and parent_name is then ignored. The name is
    // looked up as given, so one with capitals in it is not found.
    if (!parent_ce && parent_name) {
        zend_class_entry **pce;

        if (zend_hash_find(CG(class_table), parent_name, strlen(parent_name) + 1,
                           (void **) &pce) == FAILURE) {
            // Leaves before anything is registered, so a missing parent does not leave half a
            // class in the table.
            return NULL;
        }
        parent_ce = *pce;
    }
    register_class = zend_register_internal_class(class_entry, tsrm_ls);
    // Inheriting happens before the caller gets the entry, and therefore before it can declare
    // properties on it. A later declaration under an inherited name then meets the parent's info
    // and can reuse its slot.
    if (parent_ce) {
        zend_do_inheritance(register_class, parent_ce, tsrm_ls);
    }
    return register_class;
}

// The counterpart of zend_class_new_zval: a default from permanent memory must not be given back
// to the request allocator, nor the other way round.
static void zend_class_zval_ptr_dtor(zend_class_entry *ce, zval **value)
{
    if (ce->type == ZEND_INTERNAL_CLASS) {
        zval_internal_ptr_dtor(value);
    } else {
        zval_ptr_dtor(value);
    }
}

/* Puts `property` into the default property or static member table: into
** the slot of a property of the same kind and name declared before (whose
** info goes), else into a new slot at the end. Returns the slot. */
static int zend_place_property(zend_class_entry *ce, const char *name, int name_length, ulong h,
                               zval *property, zend_bool is_static)
{
    // Pointing at the chosen table and its counter lets the code below serve both kinds of
    // property.
    zval ***table = is_static ? &ce->default_static_members_table : &ce->default_properties_table;
    int *count = is_static ? &ce->default_static_members_count : &ce->default_properties_count;
    zend_property_info *old;
    int offset;

    // An offset counts within its own table, so a slot is reused just when old and new are both
    // static or both not. is_static has to be exactly 0 or 1 for the comparison to work.
    if (zend_hash_quick_find(&ce->properties_info, name, name_length + 1, h, (void **) &old) ==
            SUCCESS &&
        ((old->flags & ZEND_ACC_STATIC) != 0) == is_static) {
        offset = old->offset;
        // The old default is released before its slot is overwritten. Its info is removed too, and
        // the caller is expected to add a new one with the offset returned.
        zend_class_zval_ptr_dtor(ce, &(*table)[offset]);
        zend_hash_quick_del(&ce->properties_info, name, name_length + 1, h);
    } else {
        // With two slots in use the new offset is 2, the count becomes 3 and the table grows to
        // three pointers. Growing may move the table, so pointers to it held elsewhere have to be
        // renewed.
        offset = (*count)++;
        *table = (zval **) perealloc(*table, sizeof(zval *) * *count,
                                     ce->type == ZEND_INTERNAL_CLASS);
    }
    (*table)[offset] = property;
    return offset;
}

// Takes over property, which must come from the memory that suits the class, as
// zend_class_new_zval provides it. Declaring the same name again replaces the earlier default and
// info.
ZEND_API int zend_declare_property_ex(zend_class_entry *ce, const char *name, int name_length,
                                      zval *property, int access_type, const char *doc_comment,
                                      int doc_comment_len, void ***tsrm_ls)
{
    zend_property_info property_info;
    zend_bool internal = ce->type == ZEND_INTERNAL_CLASS;
    // The hash of the plain name, computed once for the lookup, the removal and the final update.
    ulong h = zend_get_hash_value(name, name_length + 1);
    const char *interned_name;
    char *mangled;
    int mangled_length;

    // A declaration without a visibility, such as one that says just static, is public.
    if (!(access_type & ZEND_ACC_PPP_MASK)) {
        access_type |= ZEND_ACC_PUBLIC;
    }
    property_info.offset =
        zend_place_property(ce, name, name_length, h, property, (access_type & ZEND_ACC_STATIC) != 0);
    // For a user class the live static table is the default table itself. The pointer is renewed
    // because placing the property may have moved the table.
    if (access_type & ZEND_ACC_STATIC && !internal) {
        ce->static_members_table = ce->default_static_members_table;
    }
    // Defaults of an internal class are limited to values such as NULL, numbers, booleans and
    // strings.
    if (internal) {
        switch (Z_TYPE_P(property)) {
        case IS_ARRAY:
        case IS_CONSTANT_ARRAY:
        case IS_OBJECT:
        case IS_RESOURCE:
            zend_error(E_CORE_ERROR, "Internal zval's can't be arrays, objects or resources");
            break;
        default:
            break;
        }
    }

    // The stored name carries the visibility: a private x of class A becomes NUL, A, NUL, x, which
    // is 4 bytes, and a protected one has * in place of the class. Private properties of the same
    // name in parent and child thus stay apart in an object.
    switch (access_type & ZEND_ACC_PPP_MASK) {
    case ZEND_ACC_PRIVATE:
        zend_mangle_property_name(&mangled, &mangled_length, ce->name, ce->name_length, name,
                                  name_length, internal);
        property_info.name = mangled;
        property_info.name_length = mangled_length;
        break;
    case ZEND_ACC_PROTECTED:
        zend_mangle_property_name(&mangled, &mangled_length, "*", 1, name, name_length,
                                  internal);
        property_info.name = mangled;
        property_info.name_length = mangled_length;
        break;
    default:
        // An interned string is shared and can be used directly; any other name is duplicated so
        // that the info does not depend on the caller's buffer.
        if (IS_INTERNED(name)) {
            property_info.name = name;
        } else {
            property_info.name = internal ? zend_strndup(name, name_length)
                                          : estrndup(name, name_length);
        }
        property_info.name_length = name_length;
        break;
    }

    interned_name = zend_new_interned_string(property_info.name, property_info.name_length + 1,
                                             0, tsrm_ls);
    // A different pointer means an equal string was already interned or has just been made, so the
    // copy from above is released with the allocator it came from.
    if (interned_name != property_info.name) {
        pefree((char *) property_info.name, internal);
        property_info.name = interned_name;
    }

    property_info.flags = access_type;
    // This hash belongs to the stored name. For a public property that is the plain name and h can
    // be reused; a mangled name needs its own.
    property_info.h = (access_type & ZEND_ACC_PUBLIC)
                          ? h
                          : zend_get_hash_value(property_info.name, property_info.name_length + 1);
    property_info.doc_comment = doc_comment;
    property_info.doc_comment_len = doc_comment_len;
    property_info.ce = ce;

    // The key is the plain name even when the info holds a mangled one, so a lookup by source name
    // finds the property whatever its visibility.
    zend_hash_quick_update(&ce->properties_info, name, name_length + 1, h, &property_info,
                           sizeof(zend_property_info), NULL);
    return SUCCESS;
}

ZEND_API int zend_declare_property(zend_class_entry *ce, const char *name, int name_length,
                                   zval *property, int access_type, void ***tsrm_ls)
{
    return zend_declare_property_ex(ce, name, name_length, property, access_type, NULL, 0,
                                    tsrm_ls);
}

/* A zval with reference count 1 in the memory of the class's kind. */
static zval *zend_class_new_zval(zend_class_entry *ce)
{
    zval *value;

    if (ce->type == ZEND_INTERNAL_CLASS) {
        ALLOC_PERMANENT_ZVAL(value);
    } else {
        ALLOC_ZVAL(value);
    }
    // Leaves the zval as NULL, which is why the null variants can pass it on without setting a
    // value.
    INIT_ZVAL(*value);
    return value;
}

/* A string zval whose bytes live in the memory of the class's kind. */
static zval *zend_class_new_string(zend_class_entry *ce, const char *value)
{
    zval *z = zend_class_new_zval(ce);
    int len = strlen(value);

    if (ce->type == ZEND_INTERNAL_CLASS) {
        // The 0 makes the zval take over the malloc'ed duplicate. In the other branch the 1 has
        // the macro copy the bytes into request memory. The caller keeps its own string in both.
        ZVAL_STRINGL(z, zend_strndup(value, len), len, 0);
    } else {
        ZVAL_STRINGL(z, value, len, 1);
    }
    return z;
}

ZEND_API int zend_declare_property_null(zend_class_entry *ce, const char *name, int name_length,
                                        int access_type, void ***tsrm_ls)
{
    return zend_declare_property(ce, name, name_length, zend_class_new_zval(ce), access_type,
                                 tsrm_ls);
}

ZEND_API int zend_declare_property_long(zend_class_entry *ce, const char *name, int name_length,
                                        long value, int access_type, void ***tsrm_ls)
{
    zval *property = zend_class_new_zval(ce);

    ZVAL_LONG(property, value);
    return zend_declare_property(ce, name, name_length, property, access_type, tsrm_ls);
}

ZEND_API int zend_declare_property_string(zend_class_entry *ce, const char *name,
                                          int name_length, const char *value, int access_type,
                                          void ***tsrm_ls)
{
    return zend_declare_property(ce, name, name_length, zend_class_new_string(ce, value),
                                 access_type, tsrm_ls);
}

// Takes over value and keeps the name's case, so lookups must spell it exactly. A constant of the
// same name is replaced. The table copies the pointer out of the parameter, so taking its address
// here is fine.
ZEND_API int zend_declare_class_constant(zend_class_entry *ce, const char *name,
                                         size_t name_length, zval *value, void ***tsrm_ls)
{
    return zend_hash_update(&ce->constants_table, name, name_length + 1, &value, sizeof(zval *),
                            NULL);
}

ZEND_API int zend_declare_class_constant_null(zend_class_entry *ce, const char *name,
                                              size_t name_length, void ***tsrm_ls)
{
    return zend_declare_class_constant(ce, name, name_length, zend_class_new_zval(ce), tsrm_ls);
}

ZEND_API int zend_declare_class_constant_long(zend_class_entry *ce, const char *name,
                                              size_t name_length, long value, void ***tsrm_ls)
{
    zval *constant = zend_class_new_zval(ce);

    ZVAL_LONG(constant, value);
    return zend_declare_class_constant(ce, name, name_length, constant, tsrm_ls);
}

// value must be NUL-terminated, since its length is measured with strlen and bytes after the first
// NUL are lost.
ZEND_API int zend_declare_class_constant_string(zend_class_entry *ce, const char *name,
                                                size_t name_length, const char *value,
                                                void ***tsrm_ls)
{
    return zend_declare_class_constant(ce, name, name_length, zend_class_new_string(ce, value),
                                       tsrm_ls);
}
