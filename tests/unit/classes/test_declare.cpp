/*
** test_declare.cpp: internal classes built through the declaration API:
** registration with methods and magic methods, property infos with their
** mangled names, hashes and slots, constants, and name mangling itself.
*/
#include "class_env.h"

namespace {

// Builds internal classes through the declaration API and checks the class entries that result,
// with a user class beside them for constants. Most tests take an entry from internal_class,
// declare members on it, read them back through the fixture's lookups and destroy it; the
// registration test calls the engine itself, because it needs the entry to stay in the class
// table. The method bodies are empty since the tests compare function entries and do not call
// them.
ZEND_METHOD(Base, __construct) {}
ZEND_METHOD(Base, __get) {}
ZEND_METHOD(Base, describe) {}

const zend_function_entry base_methods[] = {
    ZEND_ME(Base, __construct, NULL, ZEND_ACC_PUBLIC)
    ZEND_ME(Base, __get, NULL, ZEND_ACC_PUBLIC)
    ZEND_ME(Base, describe, NULL, ZEND_ACC_PROTECTED)
    ZEND_FE_END
};

using Declare = ClassTest;

TEST_F(Declare, RegisteredClassIsInTheClassTableWithItsMethodsAndMagicSlots)
{
    // The local ce is a template: registration returns a separate entry, and that one is checked
    // and later destroyed.
    zend_class_entry ce, *registered, **found = nullptr;

    INIT_CLASS_ENTRY(ce, "MixedCase", base_methods);
    registered = zend_register_internal_class(&ce, tsrm_ls);
    // The class is found by its lowercased name, while the entry keeps "MixedCase" as written. The
    // sizeof of the literal counts the closing NUL, as the key length does.
    ASSERT_EQ(SUCCESS, zend_hash_find(CG(class_table), "mixedcase", sizeof("mixedcase"),
                                      (void **) &found));
    EXPECT_EQ(registered, *found);
    EXPECT_EQ(ZEND_INTERNAL_CLASS, registered->type);
    EXPECT_STREQ("MixedCase", registered->name);
    EXPECT_EQ(1, registered->refcount);
    EXPECT_EQ(3u, zend_hash_num_elements(&registered->function_table));
    EXPECT_EQ(method(registered, "__construct"), registered->constructor);
    EXPECT_EQ(method(registered, "__get"), registered->__get);
    // The method table asks just for ZEND_ACC_PUBLIC; registration adds the constructor flag when
    // it recognises __construct.
    EXPECT_TRUE(registered->constructor->common.fn_flags & ZEND_ACC_CTOR);
    EXPECT_EQ(registered, method(registered, "describe")->common.scope);

    zend_class_entry child_ce;
    INIT_CLASS_ENTRY(child_ce, "Child", NULL);
    // An unknown parent name gives null before anything is registered, so the same template can be
    // used again with a parent that exists.
    EXPECT_EQ(nullptr, zend_register_internal_class_ex(&child_ce, NULL, "missing", tsrm_ls));
    zend_class_entry *child = zend_register_internal_class_ex(&child_ce, NULL, "mixedcase",
                                                              tsrm_ls);
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(registered, child->parent);
    EXPECT_EQ(registered->constructor, child->constructor);

    // Both names leave the class table before the entries are destroyed, so the table keeps no
    // pointer to freed memory. The child goes first because it shares its parent's constructor.
    zend_hash_del(CG(class_table), "child", sizeof("child"));
    zend_hash_del(CG(class_table), "mixedcase", sizeof("mixedcase"));
    destroy_zend_class(&child);
    destroy_zend_class(&registered);
}

TEST_F(Declare, PropertiesGetMangledNamesHashesAndSlotsByKind)
{
    zend_class_entry *ce = internal_class("Base", NULL);
    // A private name is NUL, class, NUL, property, and a protected one has * for the class. The
    // embedded NULs rule out strlen, so lengths come from sizeof less the terminator: 1 + 4 + 1 +
    // 6 = 12 for secret and 1 + 1 + 1 + 6 = 9 for shared.
    const char private_name[] = "\0Base\0secret";
    const char protected_name[] = "\0*\0shared";

    // Declared with no access flag at all, which must come out as ZEND_ACC_PUBLIC.
    zend_declare_property_null(ce, "plain", 5, 0, tsrm_ls);
    zend_declare_property_long(ce, "shared", 6, 7, ZEND_ACC_PROTECTED, tsrm_ls);
    zend_declare_property_string(ce, "secret", 6, "s3", ZEND_ACC_PRIVATE, tsrm_ls);
    zend_declare_property_long(ce, "counter", 7, 1, ZEND_ACC_STATIC | ZEND_ACC_PUBLIC, tsrm_ls);
    zend_declare_property_long(ce, "total", 5, 2, ZEND_ACC_STATIC | ZEND_ACC_PRIVATE, tsrm_ls);

    // Instance and static properties number their slots separately: plain, shared and secret take
    // 0, 1 and 2, while counter and total start again at 0 and 1.
    struct {
        const char *key;
        const char *name;
        int name_length;
        zend_uint flags;
        int offset;
    } cases[] = {
        {"plain", "plain", 5, ZEND_ACC_PUBLIC, 0},
        {"shared", protected_name, sizeof(protected_name) - 1, ZEND_ACC_PROTECTED, 1},
        {"secret", private_name, sizeof(private_name) - 1, ZEND_ACC_PRIVATE, 2},
        {"counter", "counter", 7, ZEND_ACC_STATIC | ZEND_ACC_PUBLIC, 0},
        {"total", "\0Base\0total", 11, ZEND_ACC_STATIC | ZEND_ACC_PRIVATE, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        zend_property_info *info = property_info(ce, c.key);
        ASSERT_NE(nullptr, info);
        ASSERT_EQ(c.name_length, info->name_length);
        // memcmp reads past the embedded NULs where a string compare would stop, and the extra
        // byte checks the terminator.
        EXPECT_EQ(0, memcmp(c.name, info->name, c.name_length + 1));
        // The stored hash is that of the mangled name with its terminator, although the info is
        // looked up by the plain name.
        EXPECT_EQ(zend_get_hash_value(c.name, c.name_length + 1), info->h);
        EXPECT_EQ(c.flags, info->flags);
        EXPECT_EQ(c.offset, info->offset);
        EXPECT_EQ(ce, info->ce);
    }
    ASSERT_EQ(3, ce->default_properties_count);
    ASSERT_EQ(2, ce->default_static_members_count);
    EXPECT_EQ(IS_NULL, Z_TYPE_P(ce->default_properties_table[0]));
    EXPECT_EQ(7, Z_LVAL_P(ce->default_properties_table[1]));
    EXPECT_STREQ("s3", Z_STRVAL_P(ce->default_properties_table[2]));
    EXPECT_EQ(2, Z_LVAL_P(ce->default_static_members_table[1]));

    /* a redeclaration of the same kind reuses the slot; another kind adds one */
    zend_declare_property_long(ce, "plain", 5, 42, ZEND_ACC_PROTECTED, tsrm_ls);
    EXPECT_EQ(3, ce->default_properties_count);
    EXPECT_EQ(42, Z_LVAL_P(ce->default_properties_table[0]));
    EXPECT_EQ(ZEND_ACC_PROTECTED, property_info(ce, "plain")->flags);
    // Going from instance to static cannot reuse slot 0 of the other table, so plain gets a new
    // static slot after counter and total: offset 2, count 3.
    zend_declare_property_null(ce, "plain", 5, ZEND_ACC_STATIC, tsrm_ls);
    EXPECT_EQ(3, ce->default_static_members_count);
    EXPECT_EQ(2, property_info(ce, "plain")->offset);

    destroy_zend_class(&ce);
}

TEST_F(Declare, InternalPropertiesRefuseArrays)
{
    zend_class_entry *ce = internal_class("Strict", NULL);
    zval *array;
    volatile bool bailed = false;

    // The zval, its hash table and the table's storage are persistent, as the values of an
    // internal class must be, so the array type is the reason for the refusal.
    ALLOC_PERMANENT_ZVAL(array);
    INIT_PZVAL(array);
    Z_TYPE_P(array) = IS_ARRAY;
    Z_ARRVAL_P(array) = (HashTable *) malloc(sizeof(HashTable));
    zend_hash_init(Z_ARRVAL_P(array), 0, NULL, ZVAL_INTERNAL_PTR_DTOR, 1);
    zend_try {
        zend_declare_property(ce, "list", 4, array, ZEND_ACC_PUBLIC, tsrm_ls);
    } zend_catch {
        bailed = true;
    } zend_end_try();
    EXPECT_TRUE(bailed);
    EXPECT_EQ(E_CORE_ERROR, core_errors().back().type);
    EXPECT_EQ("Internal zval's can't be arrays, objects or resources", core_errors().back().message);
    destroy_zend_class(&ce);
}

TEST_F(Declare, ConstantsAreStoredByNameInTheClassMemory)
{
    zend_class_entry *internal = internal_class("Limits", NULL);
    zend_class_entry *user = user_class("UserLimits");

    // The same calls run on both kinds of class: the API picks persistent or request memory from
    // the entry's type, and destroy_zend_class has to release either kind.
    for (zend_class_entry *ce : {internal, user}) {
        zend_declare_class_constant_long(ce, "MAX", 3, 10, tsrm_ls);
        zend_declare_class_constant_string(ce, "NAME", 4, "limits", tsrm_ls);
        zend_declare_class_constant_null(ce, "NONE", 4, tsrm_ls);
        EXPECT_EQ(3u, zend_hash_num_elements(&ce->constants_table));
        EXPECT_EQ(10, Z_LVAL_P(constant(ce, "MAX")));
        EXPECT_STREQ("limits", Z_STRVAL_P(constant(ce, "NAME")));
        EXPECT_EQ(IS_NULL, Z_TYPE_P(constant(ce, "NONE")));
        EXPECT_EQ(1u, Z_REFCOUNT_P(constant(ce, "NONE")));
    }
    destroy_zend_class(&internal);
    destroy_zend_class(&user);
}

TEST_F(Declare, MangledNamesUnmangleIntoClassAndProperty)
{
    char *mangled;
    int length;
    const char *class_name, *prop_name;

    // The length is 1 + 5 + 1 + 4 = 11 without the terminator, which the 12-byte compare includes.
    // The last argument, 0, asks for request memory, so efree is the matching release.
    zend_mangle_property_name(&mangled, &length, "Klass", 5, "prop", 4, 0);
    ASSERT_EQ(11, length);
    EXPECT_EQ(0, memcmp("\0Klass\0prop", mangled, 12));
    // The two results point into mangled and are not copies, so they are read before it is freed.
    ASSERT_EQ(SUCCESS, zend_unmangle_property_name(mangled, length, &class_name, &prop_name));
    EXPECT_STREQ("Klass", class_name);
    EXPECT_STREQ("prop", prop_name);
    efree(mangled);

    // A name that does not begin with NUL is not mangled: it comes back as the property, with a
    // null class.
    ASSERT_EQ(SUCCESS, zend_unmangle_property_name("plain", 5, &class_name, &prop_name));
    EXPECT_EQ(nullptr, class_name);
    EXPECT_STREQ("plain", prop_name);

    // The first name is too short to hold a class and a property, the second has an empty class
    // part, and the third has no NUL to end the class part within its length.
    struct {
        const char *name;
        int length;
        const char *notice;
    } broken[] = {
        {"\0a", 2, "Illegal member variable name"},
        {"\0\0ab", 4, "Illegal member variable name"},
        {"\0abc", 4, "Corrupt member variable name"},
    };
    for (const auto &b : broken) {
        EXPECT_EQ(FAILURE, zend_unmangle_property_name(b.name, b.length, &class_name, &prop_name));
        // Compares addresses: on failure prop_name is the input pointer itself, so a caller still
        // has a name to show.
        EXPECT_EQ(b.name, prop_name);
        EXPECT_EQ(nullptr, class_name);
        EXPECT_EQ(E_NOTICE, core_errors().back().type);
        EXPECT_EQ(b.notice, core_errors().back().message);
    }
}

} // namespace
