/*
** zend_inheritance.cpp: what a class takes from its parent when the two
** are bound: interfaces, default properties and their infos, static
** members (shared by reference), constants, methods with PHP's override
** checks and prototypes, the object handlers and the magic methods.
*/
#include "zend_API.h"

// Gives an empty string for a null function or one without a scope, so the error messages below
// can print it with %s. The argument is evaluated up to three times and must have no side effects.
#define ZEND_FN_SCOPE_NAME(function) \
    ((function) && (function)->common.scope ? (function)->common.scope->name : "")

// Tests the strictest level first and falls through to "public", so flags with neither the private
// nor the protected bit read as public.
static const char *zend_visibility_string(zend_uint fn_flags)
{
    if (fn_flags & ZEND_ACC_PRIVATE) {
        return "private";
    }
    if (fn_flags & ZEND_ACC_PROTECTED) {
        return "protected";
    }
    return "public";
}

/* A parent's value for a child of the other kind gets a copy of its own:
** internal values are persistent and shared by every thread. */
static void zend_class_value_ctor(zval **pp, zend_bool shared)
{
    // With `shared` zero the child simply becomes one more holder of the parent's value. Otherwise
    // `*pp`, which is the child's own slot, is redirected to a fresh copy and the parent's value
    // and its reference count stay as they were.
    zval *copy;

    if (!shared) {
        Z_ADDREF_P(*pp);
        return;
    }
    ALLOC_ZVAL(copy);
    *copy = **pp;
    // The struct assignment copies only the outer zval, so a string or array would still belong to
    // the parent's value until this call duplicates it.
    zval_copy_ctor(copy);
    // The assignment also brought over the source's reference count and reference flag. The copy
    // has one holder, the child's slot, so both are reset.
    INIT_PZVAL(copy);
    *pp = copy;
}

// A one-argument form of zend_class_value_ctor, in the shape that zend_hash_merge expects of a
// copy constructor. zend_do_inheritance uses it for constants when parent and child are of
// different kinds.
static void zend_shared_value_ctor(zval **pp)
{
    zend_class_value_ctor(pp, 1);
}

static void zend_do_implement_interface_handlers(zend_class_entry *ce, zend_class_entry *iface,
                                                 void ***tsrm_ls)
{
    // An interface that extends another does not implement it, so the callback is run for real
    // classes only. It may be absent, which counts as consent.
    if (!(ce->ce_flags & ZEND_ACC_INTERFACE) && iface->interface_gets_implemented &&
        iface->interface_gets_implemented(iface, ce, tsrm_ls) == FAILURE) {
        zend_error(E_CORE_ERROR, "Class %s could not implement interface %s", ce->name,
                   iface->name);
    }
    if (ce == iface) {
        zend_error(E_ERROR, "Interface %s cannot implement itself", ce->name);
    }
}

/* The parent's interfaces that the class does not list yet, each told
** that it gets implemented. */
static void zend_do_inherit_interfaces(zend_class_entry *ce, const zend_class_entry *iface,
                                       void ***tsrm_ls)
{
    zend_uint i, ce_num, if_num = iface->num_interfaces;
    size_t size;

    if (if_num == 0) {
        return;
    }
    ce_num = ce->num_interfaces;
    // Room for the worst case, in which none of the parent's interfaces is listed yet. Duplicates
    // leave some of the tail unused, and num_interfaces counts only the filled part.
    size = sizeof(zend_class_entry *) * (ce_num + if_num);
    // The list must be resized by the allocator that made it: the persistent one for internal
    // classes, the request one for user classes.
    ce->interfaces = (zend_class_entry **) (ce->type == ZEND_INTERNAL_CLASS
                                                ? __zend_realloc(ce->interfaces, size)
                                                : erealloc(ce->interfaces, size));
    // Walks the parent's list backwards. With the class listing [A] and the parent [B, A, C], C is
    // appended, A is found and skipped, then B is appended, which gives [A, C, B].
    while (if_num--) {
        zend_class_entry *entry = iface->interfaces[if_num];

        // Compares with the first ce_num entries only, the ones the class had on entry. Entries
        // appended by this loop are not compared with each other, so the parent's own list must be
        // free of duplicates.
        for (i = 0; i < ce_num; i++) {
            if (ce->interfaces[i] == entry) {
                break;
            }
        }
        if (i == ce_num) {
            ce->interfaces[ce->num_interfaces++] = entry;
        }
    }
    // The callbacks run after the list is complete, so each can see every interface of the class.
    // ce_num still marks where the new entries start, and interfaces the class already had are not
    // told again.
    while (ce_num < ce->num_interfaces) {
        zend_do_implement_interface_handlers(ce, ce->interfaces[ce_num++], tsrm_ls);
    }
}

/* Makes room for the parent's `parent_count` entries at the front of a
** default table; the class's own entries move behind them. */
static zval **zend_prepend_slots(zval **table, int count, int parent_count, zend_bool persistent)
{
    // Counts down from the new total, because moving the entries upwards from the front would
    // overwrite ones not yet moved. With count 2 and parent_count 3, slot 1 goes to 4, then slot 0
    // to 3, and the loop stops.
    int i = count + parent_count;

    // The block may move, so callers must store the returned pointer. The first parent_count slots
    // hold stale or unset pointers until the caller fills them, and the caller also raises the
    // count.
    table = (zval **) perealloc(table, sizeof(zval *) * i, persistent);
    while (i-- > parent_count) {
        table[i] = table[i - parent_count];
    }
    return table;
}

static void zend_inherit_default_properties(zend_class_entry *ce, zend_class_entry *parent_ce)
{
    // Kinds differ when a user class extends an internal one. The flag then asks
    // zend_class_value_ctor for separate copies in place of added references.
    zend_bool shared = parent_ce->type != ce->type;
    int i;

    if (!parent_ce->default_properties_count) {
        return;
    }
    ce->default_properties_table =
        zend_prepend_slots(ce->default_properties_table, ce->default_properties_count,
                           parent_ce->default_properties_count, ce->type == ZEND_INTERNAL_CLASS);
    for (i = 0; i < parent_ce->default_properties_count; i++) {
        ce->default_properties_table[i] = parent_ce->default_properties_table[i];
        // A slot can be NULL: do_inherit_property_access_check empties the child's own slot when a
        // redeclared property moves into its parent's. Such gaps are inherited as they are, to
        // keep the offsets aligned.
        if (ce->default_properties_table[i]) {
            zend_class_value_ctor(&ce->default_properties_table[i], shared);
        }
    }
    // Raised last, since zend_prepend_slots needs the class's own count to know how many entries
    // to move.
    ce->default_properties_count += parent_ce->default_properties_count;
}

/* Parent and child share each static member: it becomes a reference. A
** user child of an internal parent starts from copies of the defaults. */
static void zend_inherit_static_members(zend_class_entry *ce, zend_class_entry *parent_ce)
{
    zend_bool shared = parent_ce->type != ce->type;
    int i;

    if (!parent_ce->default_static_members_count) {
        return;
    }
    ce->default_static_members_table =
        zend_prepend_slots(ce->default_static_members_table, ce->default_static_members_count,
                           parent_ce->default_static_members_count,
                           ce->type == ZEND_INTERNAL_CLASS);
    for (i = 0; i < parent_ce->default_static_members_count; i++) {
        zval **member = &parent_ce->default_static_members_table[i];

        // Setting the reference flag on a value that others hold without reference semantics would
        // tie them all together. The parent's slot therefore gets a private copy first. With a
        // count of 3, the old value drops to 2 and the new one starts at 1.
        if (!shared && !Z_ISREF_PP(member) && Z_REFCOUNT_PP(member) > 1) {
            zval *separated;

            Z_DELREF_PP(member);
            ALLOC_ZVAL(separated);
            *separated = **member;
            zval_copy_ctor(separated);
            INIT_PZVAL(separated);
            *member = separated;
        }
        // Only a value that both classes will hold becomes a reference. When the kinds differ, the
        // parent's member is left untouched and the child receives a copy.
        if (!shared) {
            Z_SET_ISREF_PP(member);
        }
        ce->default_static_members_table[i] = *member;
        // For classes of one kind this adds the child as a holder, so a freshly separated member
        // goes from a count of 1 to 2. A later write through either class then reaches the same
        // zval.
        zend_class_value_ctor(&ce->default_static_members_table[i], shared);
    }
    ce->default_static_members_count += parent_ce->default_static_members_count;
    // A user class works directly on its default table. The pointer has to be set again here
    // because zend_prepend_slots may have moved that table.
    if (ce->type == ZEND_USER_CLASS) {
        ce->static_members_table = ce->default_static_members_table;
    }
}

// The hash merge copies the struct alone, which leaves both infos pointing at the same strings.
// The child's info gets its own, except for an interned name, which is shared by design and not
// freed with the info.
static void zend_duplicate_property_info(zend_property_info *property_info)
{
    if (!IS_INTERNED(property_info->name)) {
        property_info->name = estrndup(property_info->name, property_info->name_length);
    }
    if (property_info->doc_comment) {
        property_info->doc_comment =
            estrndup(property_info->doc_comment, property_info->doc_comment_len);
    }
}

// The counterpart for internal classes, whose infos outlive a request: the name is duplicated with
// zend_strndup into persistent memory.
static void zend_duplicate_property_info_internal(zend_property_info *property_info)
{
    property_info->name = zend_strndup(property_info->name, property_info->name_length);
}

// Chosen by the kind of the child, not of the parent, because the duplicated strings must live as
// long as the child's table.
static copy_ctor_func_t zend_property_info_ctor(const zend_class_entry *ce)
{
    return (copy_ctor_func_t) (ce->type == ZEND_INTERNAL_CLASS
                                   ? zend_duplicate_property_info_internal
                                   : zend_duplicate_property_info);
}

/* Decides for one property info of the parent whether the child copies
** it: a private one becomes the child's shadow, a redeclared one is
** checked and takes over the parent's slot. */
static zend_bool do_inherit_property_access_check(HashTable *target_ht,
                                                  zend_property_info *parent_info,
                                                  const zend_hash_key *hash_key,
                                                  zend_class_entry *ce)
{
    zend_property_info *child_info;
    zend_class_entry *parent_ce = ce->parent;
    // Looks up the same key in the child's table. child_info is set only when this succeeds, or by
    // the update in the branch for private properties.
    int found = zend_hash_quick_find(&ce->properties_info, hash_key->arKey,
                                     hash_key->nKeyLength, hash_key->h, (void **) &child_info);

    // A shadow is treated like a private property, so the hiding carries on to grandchildren. The
    // child cannot see such a property, and redeclaring it starts a new one, without the static
    // and access checks that follow.
    if (parent_info->flags & (ZEND_ACC_PRIVATE | ZEND_ACC_SHADOW)) {
        if (found == SUCCESS) {
            // Marks that the name also stands for a different, hidden property of an ancestor. The
            // child's property keeps its own slot.
            child_info->flags |= ZEND_ACC_CHANGED;
        } else {
            // The info is inserted by hand because the flags must be changed in the child's copy
            // and not in parent_info. The merge's copy constructor does not run for it, so the
            // strings are duplicated here too.
            zend_hash_quick_update(&ce->properties_info, hash_key->arKey, hash_key->nKeyLength,
                                   hash_key->h, parent_info, sizeof(zend_property_info),
                                   (void **) &child_info);
            zend_property_info_ctor(ce)(child_info);
            child_info->flags &= ~ZEND_ACC_PRIVATE;
            child_info->flags |= ZEND_ACC_SHADOW;
        }
        // Tells the merge to add nothing: the child either has its own entry or has just been
        // given the shadow.
        return 0;
    }
    if (found == FAILURE) {
        return 1;
    }
    // A static property and an instance property live in different tables, so the offsets of one
    // would mean nothing for the other.
    if ((parent_info->flags & ZEND_ACC_STATIC) != (child_info->flags & ZEND_ACC_STATIC)) {
        zend_error(E_COMPILE_ERROR, "Cannot redeclare %s%s::$%s as %s%s::$%s",
                   (parent_info->flags & ZEND_ACC_STATIC) ? "static " : "non static ",
                   parent_ce->name, hash_key->arKey,
                   (child_info->flags & ZEND_ACC_STATIC) ? "static " : "non static ", ce->name,
                   hash_key->arKey);
    }
    if (parent_info->flags & ZEND_ACC_CHANGED) {
        child_info->flags |= ZEND_ACC_CHANGED;
    }
    // The access bits are ordered so that a larger value is stricter. A child may keep or loosen
    // the access it inherits, such as protected to public, but not tighten it.
    if ((child_info->flags & ZEND_ACC_PPP_MASK) > (parent_info->flags & ZEND_ACC_PPP_MASK)) {
        zend_error(E_COMPILE_ERROR, "Access level to %s::$%s must be %s (as in class %s)%s",
                   ce->name, hash_key->arKey, zend_visibility_string(parent_info->flags),
                   parent_ce->name, (parent_info->flags & ZEND_ACC_PUBLIC) ? "" : " or weaker");
    } else if ((child_info->flags & ZEND_ACC_STATIC) == 0) {
        // Code of the parent reaches the property by the parent's offset, so the redeclared
        // default must live there. If the parent's slot is 1 and the child's is 3, slot 1 is
        // released, takes the value of slot 3, slot 3 becomes NULL and the child's offset becomes
        // 1.
        zval **slot = &ce->default_properties_table[parent_info->offset];

        if (ce->type == ZEND_INTERNAL_CLASS) {
            zval_internal_ptr_dtor(slot);
        } else {
            zval_ptr_dtor(slot);
        }
        *slot = ce->default_properties_table[child_info->offset];
        // The value was moved without adding a reference, so the old slot must let go of it or it
        // would be released twice.
        ce->default_properties_table[child_info->offset] = NULL;
        child_info->offset = parent_info->offset;
    }
    return 0;
}

static void zend_inherit_properties(zend_class_entry *ce, zend_class_entry *parent_ce)
{
    Bucket *p;

    // Both tables are extended before the infos are merged, because the access check reads and
    // moves entries in the combined table.
    zend_inherit_default_properties(ce, parent_ce);
    zend_inherit_static_members(ce, parent_ce);
    for (p = ce->properties_info.pListHead; p; p = p->pListNext) {
        zend_property_info *property_info = (zend_property_info *) p->pData;

        // The class's own entries moved behind the parent's, so their offsets move by the parent's
        // count. With three parent properties, a first own property goes from 0 to 3. This must
        // precede the merge, which compares and rewrites these offsets.
        if (property_info->ce == ce) {
            property_info->offset += (property_info->flags & ZEND_ACC_STATIC)
                                         ? parent_ce->default_static_members_count
                                         : parent_ce->default_properties_count;
        }
    }
    zend_hash_merge_ex(&ce->properties_info, &parent_ce->properties_info,
                       zend_property_info_ctor(ce), sizeof(zend_property_info),
                       (merge_checker_func_t) do_inherit_property_access_check, ce);
}

/* The checks of a method that overrides one of its parent's, and the
** prototype it gets from it. */
static void do_inheritance_check_on_method(zend_function *child, zend_function *parent)
{
    // Both sets of flags are read once at the start. Bits set on the child further down do not
    // influence the later tests.
    zend_uint parent_flags = parent->common.fn_flags;
    zend_uint child_flags = child->common.fn_flags;
    // The declaration the child's method already answers to, or the method itself when it has no
    // prototype yet.
    zend_function *child_origin = child->common.prototype ? child->common.prototype : child;

    // A method can answer to one abstract class declaration only. The error is raised when it is
    // itself still abstract or already implements an abstract method from elsewhere; parents that
    // are interfaces are exempt.
    if ((parent->common.scope->ce_flags & ZEND_ACC_INTERFACE) == 0 &&
        (parent_flags & ZEND_ACC_ABSTRACT) &&
        parent->common.scope != child_origin->common.scope &&
        (child_flags & (ZEND_ACC_ABSTRACT | ZEND_ACC_IMPLEMENTED_ABSTRACT))) {
        zend_error(E_COMPILE_ERROR,
                   "Can't inherit abstract function %s::%s() (previously declared abstract in %s)",
                   parent->common.scope->name, child->common.function_name,
                   child_origin->common.scope->name);
    }
    if (parent_flags & ZEND_ACC_FINAL) {
        zend_error(E_COMPILE_ERROR, "Cannot override final method %s::%s()",
                   ZEND_FN_SCOPE_NAME(parent), child->common.function_name);
    }
    if ((child_flags & ZEND_ACC_STATIC) != (parent_flags & ZEND_ACC_STATIC)) {
        zend_error(E_COMPILE_ERROR, (child_flags & ZEND_ACC_STATIC)
                                        ? "Cannot make non static method %s::%s() static in class %s"
                                        : "Cannot make static method %s::%s() non static in class %s",
                   ZEND_FN_SCOPE_NAME(parent), child->common.function_name,
                   ZEND_FN_SCOPE_NAME(child));
    }
    // The opposite direction, a concrete method implementing an abstract one, is allowed and is
    // recorded below.
    if ((child_flags & ZEND_ACC_ABSTRACT) && !(parent_flags & ZEND_ACC_ABSTRACT)) {
        zend_error(E_COMPILE_ERROR, "Cannot make non abstract method %s::%s() abstract in class %s",
                   ZEND_FN_SCOPE_NAME(parent), child->common.function_name,
                   ZEND_FN_SCOPE_NAME(child));
    }
    // A method marked as changed passes the mark on, and the access comparison is then skipped.
    // The mark first arises when a child loosens a private method: a private f() in A and a public
    // f() in B mark B's f().
    if (parent_flags & ZEND_ACC_CHANGED) {
        child->common.fn_flags |= ZEND_ACC_CHANGED;
    } else if ((child_flags & ZEND_ACC_PPP_MASK) > (parent_flags & ZEND_ACC_PPP_MASK)) {
        zend_error(E_COMPILE_ERROR, "Access level to %s::%s() must be %s (as in class %s)%s",
                   ZEND_FN_SCOPE_NAME(child), child->common.function_name,
                   zend_visibility_string(parent_flags), ZEND_FN_SCOPE_NAME(parent),
                   (parent_flags & ZEND_ACC_PUBLIC) ? "" : " or weaker");
    } else if ((child_flags & ZEND_ACC_PPP_MASK) < (parent_flags & ZEND_ACC_PPP_MASK) &&
               (parent_flags & ZEND_ACC_PRIVATE)) {
        child->common.fn_flags |= ZEND_ACC_CHANGED;
    }

    // A private method is not overridden but merely has the same name, so the child's method
    // starts a family of its own without a prototype.
    if (parent_flags & ZEND_ACC_PRIVATE) {
        child->common.prototype = NULL;
    } else if (parent_flags & ZEND_ACC_ABSTRACT) {
        child->common.fn_flags |= ZEND_ACC_IMPLEMENTED_ABSTRACT;
        child->common.prototype = parent;
    } else if (!(parent_flags & ZEND_ACC_CTOR) ||
               (parent->common.prototype &&
                (parent->common.prototype->common.scope->ce_flags & ZEND_ACC_INTERFACE))) {
        /* constructors have a prototype only when it comes from an interface */
        child->common.prototype = parent->common.prototype ? parent->common.prototype : parent;
    }
}

/* A parent method the child lacks is copied (an inherited abstract one
** makes the child implicitly abstract); one it overrides is checked. */
static zend_bool do_inherit_method_check(HashTable *child_function_table, zend_function *parent,
                                         const zend_hash_key *hash_key, zend_class_entry *child_ce)
{
    zend_function *child;

    if (zend_hash_quick_find(child_function_table, hash_key->arKey, hash_key->nKeyLength,
                             hash_key->h, (void **) &child) == FAILURE) {
        if (parent->common.fn_flags & ZEND_ACC_ABSTRACT) {
            // Only missing methods lead here, so a class that implements every inherited abstract
            // method does not get this flag from the merge. zend_do_inheritance reads it after the
            // merge.
            child_ce->ce_flags |= ZEND_ACC_IMPLICIT_ABSTRACT_CLASS;
        }
        return 1;
    }
    do_inheritance_check_on_method(child, parent);
    return 0;
}

/* An inherited copy keeps the parent as its scope, so that private calls
** resolve in the class that declared the method. */
static void do_inherit_method(zend_function *function)
{
    // The table entry is a plain copy of the struct, so whatever the two functions share needs one
    // more holder.
    function_add_ref(function);
}

/* Copies the parent's method `lcname` into the child's table. */
static void zend_inherit_constructor_entry(zend_class_entry *ce, zend_function *function,
                                           const char *lcname, uint lcname_len)
{
    zend_function *new_function;

    // An update, since the method merge has usually put a copy under this name already.
    // new_function then points at the entry inside the child's table, and that entry is the one to
    // be referenced.
    zend_hash_update(&ce->function_table, lcname, lcname_len, function, sizeof(zend_function),
                     (void **) &new_function);
    function_add_ref(new_function);
}

static void do_inherit_parent_constructor(zend_class_entry *ce)
{
    zend_class_entry *parent = ce->parent;
    zend_function *function;
    char *lc_class_name, *lc_parent_class_name;

    // Taken over even if the child had set its own, unlike the handlers that follow, which are
    // filled only where the child left them empty. Objects of the child are thus created the way
    // its parent needs.
    ce->create_object = parent->create_object;
    if (!ce->get_iterator) ce->get_iterator = parent->get_iterator;
    if (!ce->iterator_funcs.funcs) ce->iterator_funcs.funcs = parent->iterator_funcs.funcs;
    if (!ce->__get) ce->__get = parent->__get;
    if (!ce->__set) ce->__set = parent->__set;
    if (!ce->__unset) ce->__unset = parent->__unset;
    if (!ce->__isset) ce->__isset = parent->__isset;
    if (!ce->__call) ce->__call = parent->__call;
    if (!ce->__callstatic) ce->__callstatic = parent->__callstatic;
    if (!ce->__tostring) ce->__tostring = parent->__tostring;
    if (!ce->clone) ce->clone = parent->clone;
    if (!ce->serialize) ce->serialize = parent->serialize;
    if (!ce->unserialize) ce->unserialize = parent->unserialize;
    if (!ce->destructor) ce->destructor = parent->destructor;

    // A child with its own constructor keeps it. The final check is repeated here because the two
    // constructors may have different names, in which case the method merge never compares them.
    if (ce->constructor) {
        if (parent->constructor && (parent->constructor->common.fn_flags & ZEND_ACC_FINAL)) {
            zend_error(E_ERROR, "Cannot override final %s::%s() with %s::%s()", parent->name,
                       parent->constructor->common.function_name, ce->name,
                       ce->constructor->common.function_name);
        }
        return;
    }
    // The unified constructor name takes precedence over one named after the class. Its key length
    // from sizeof includes the terminating NUL, as do the `+ 1` lengths below.
    if (zend_hash_find(&parent->function_table, ZEND_CONSTRUCTOR_FUNC_NAME,
                       sizeof(ZEND_CONSTRUCTOR_FUNC_NAME), (void **) &function) == SUCCESS) {
        zend_inherit_constructor_entry(ce, function, ZEND_CONSTRUCTOR_FUNC_NAME,
                                       sizeof(ZEND_CONSTRUCTOR_FUNC_NAME));
    } else {
        /* an old-style constructor, unless the child has a method of that name
        ** or one named like itself */
        lc_class_name = zend_str_tolower_dup(ce->name, ce->name_length);
        if (!zend_hash_exists(&ce->function_table, lc_class_name, ce->name_length + 1)) {
            lc_parent_class_name = zend_str_tolower_dup(parent->name, parent->name_length);
            if (!zend_hash_exists(&ce->function_table, lc_parent_class_name,
                                  parent->name_length + 1) &&
                zend_hash_find(&parent->function_table, lc_parent_class_name,
                               parent->name_length + 1, (void **) &function) == SUCCESS &&
                (function->common.fn_flags & ZEND_ACC_CTOR)) {
                zend_inherit_constructor_entry(ce, function, lc_parent_class_name,
                                               parent->name_length + 1);
            }
            efree(lc_parent_class_name);
        }
        efree(lc_class_name);
    }
    // Points at the parent's function and not at the copy in the child's table. It is NULL when
    // the parent has no constructor either.
    ce->constructor = parent->constructor;
}

ZEND_API void zend_do_inheritance(zend_class_entry *ce, zend_class_entry *parent_ce,
                                  void ***tsrm_ls)
{
    if ((ce->ce_flags & ZEND_ACC_INTERFACE) && !(parent_ce->ce_flags & ZEND_ACC_INTERFACE)) {
        zend_error(E_COMPILE_ERROR, "Interface %s may not inherit from class (%s)", ce->name,
                   parent_ce->name);
    }
    if (parent_ce->ce_flags & ZEND_ACC_FINAL_CLASS) {
        zend_error(E_COMPILE_ERROR, "Class %s may not inherit from final class (%s)", ce->name,
                   parent_ce->name);
    }

    // Must be set before the steps below: the property check and do_inherit_parent_constructor
    // find the parent through this field.
    ce->parent = parent_ce;
    zend_do_inherit_interfaces(ce, parent_ce, tsrm_ls);
    zend_inherit_properties(ce, parent_ce);
    // Constants the child declares itself stay, as the last argument forbids overwriting. The
    // others gain a holder, or are copied when the two classes are of different kinds.
    zend_hash_merge(&ce->constants_table, &parent_ce->constants_table,
                    parent_ce->type != ce->type ? (copy_ctor_func_t) zend_shared_value_ctor
                                                : (copy_ctor_func_t) zval_add_ref,
                    NULL, sizeof(zval *), 0);
    zend_hash_merge_ex(&ce->function_table, &parent_ce->function_table,
                       (copy_ctor_func_t) do_inherit_method, sizeof(zend_function),
                       (merge_checker_func_t) do_inherit_method_check, ce);
    // Runs after the method merge, so it looks for constructors in a table that already contains
    // the inherited methods.
    do_inherit_parent_constructor(ce);

    // Must follow the method merge, which sets the implicit flag. An internal class left with an
    // abstract method is thereby treated as if it had been declared abstract.
    if ((ce->ce_flags & ZEND_ACC_IMPLICIT_ABSTRACT_CLASS) && ce->type == ZEND_INTERNAL_CLASS) {
        ce->ce_flags |= ZEND_ACC_EXPLICIT_ABSTRACT_CLASS;
    }
    ce->ce_flags |= parent_ce->ce_flags & ZEND_HAS_STATIC_IN_METHODS;
}
