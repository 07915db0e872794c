/*
** test_inheritance.cpp: a user class bound to an internal parent and to a
** user parent: merged property tables and infos, shared static members,
** copied constants, inherited methods with prototypes, handlers and magic
** methods, and PHP's fatal errors for forbidden overrides.
*/
#include "class_env.h"

namespace {

// Binds hand-built user classes to a parent with zend_do_inheritance and checks the merged child
// or the fatal error's text. The fixture builds the internal class Base anew for each test; one
// test uses a user parent instead, where values are shared by reference count rather than copied.
// Children are destroyed before their parent, and heap size or reference counts then show that the
// child gave back what it took.
ZEND_METHOD(Base, __construct) {}
ZEND_METHOD(Base, __tostring) {}
ZEND_METHOD(Base, run) {}
ZEND_METHOD(Base, fixed) {}
ZEND_METHOD(Base, hidden) {}
ZEND_METHOD(Base, helper) {}
ZEND_METHOD(Base, make) {}

// The rows differ in the modifier that the override rules look at: final, private, protected,
// static or abstract. There are eight methods, a number that the merged function table is checked
// against.
const zend_function_entry base_methods[] = {
    ZEND_ME(Base, __construct, NULL, ZEND_ACC_PUBLIC)
    ZEND_ME(Base, __tostring, NULL, ZEND_ACC_PUBLIC)
    ZEND_ME(Base, run, NULL, ZEND_ACC_PUBLIC)
    ZEND_ME(Base, fixed, NULL, ZEND_ACC_PUBLIC | ZEND_ACC_FINAL)
    ZEND_ME(Base, hidden, NULL, ZEND_ACC_PRIVATE)
    ZEND_ME(Base, helper, NULL, ZEND_ACC_PROTECTED)
    ZEND_ME(Base, make, NULL, ZEND_ACC_PUBLIC | ZEND_ACC_STATIC)
    ZEND_ABSTRACT_ME(Base, todo, NULL)
    ZEND_FE_END
};

// Serves as a recognisable address for the inherited create_object handler; no test here creates
// an object.
zend_object_value base_create_object(zend_class_entry *, void ***)
{
    return zend_object_value();
}

class Inheritance : public ClassTest {
protected:
    zend_class_entry *base = nullptr;

    void SetUp() override
    {
        ClassTest::SetUp();
        base = internal_class("Base", base_methods);
        base->create_object = base_create_object;
        // The order of declaration fixes the slots that the tests expect: a is 0, b is 1 and p is
        // 2.
        zend_declare_property_long(base, "a", 1, 1, ZEND_ACC_PUBLIC, tsrm_ls);
        zend_declare_property_long(base, "b", 1, 2, ZEND_ACC_PROTECTED, tsrm_ls);
        zend_declare_property_long(base, "p", 1, 3, ZEND_ACC_PRIVATE, tsrm_ls);
        zend_declare_class_constant_string(base, "KIND", 4, "base", tsrm_ls);
    }

    void TearDown() override
    {
        // Base goes while the engine is still running, since destroying a class needs it.
        destroy_zend_class(&base);
        ClassTest::TearDown();
    }
};

TEST_F(Inheritance, PropertiesMergeWithParentSlotsFirstAndPrivateOnesShadowed)
{
    size_t heap = zend_memory_usage(0, tsrm_ls);
    zend_class_entry *child = user_class("Child");

    // Before binding, c and b hold the child's slots 0 and 1. The parent's three slots go in
    // front, so c moves to 3 and b to 4; b then hands its value to the inherited slot 1, which
    // leaves 4 empty.
    zend_declare_property_long(child, "c", 1, 10, ZEND_ACC_PUBLIC, tsrm_ls);
    zend_declare_property_long(child, "b", 1, 20, ZEND_ACC_PUBLIC, tsrm_ls);
    ASSERT_EQ("", inherit(child, base));

    EXPECT_EQ(base, child->parent);
    /* slots: a, b (the child's value in the parent's slot), p, c, and a hole */
    ASSERT_EQ(5, child->default_properties_count);
    // For p the flags are exactly ZEND_ACC_SHADOW: the private bit is gone, yet the slot and the
    // value 3 stay, because the parent's own methods still use them.
    struct {
        const char *key;
        int offset;
        long value;
        zend_class_entry *declared_in;
        zend_uint flags;
    } cases[] = {
        {"a", 0, 1, base, ZEND_ACC_PUBLIC},
        {"b", 1, 20, child, ZEND_ACC_PUBLIC},
        {"p", 2, 3, base, ZEND_ACC_SHADOW},
        {"c", 3, 10, child, ZEND_ACC_PUBLIC},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        zend_property_info *info = property_info(child, c.key);
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(c.offset, info->offset);
        EXPECT_EQ(c.declared_in, info->ce);
        EXPECT_EQ(c.flags, info->flags);
        EXPECT_EQ(c.value, Z_LVAL_P(child->default_properties_table[c.offset]));
    }
    // The count still includes the hole, so code that walks the defaults has to accept a null
    // pointer.
    EXPECT_EQ(nullptr, child->default_properties_table[4]);
    /* the internal parent's persistent values are copied, not shared */
    EXPECT_NE(base->default_properties_table[0], child->default_properties_table[0]);
    // The child frees its names from the request heap, so it needs its own copy of a name that
    // lives in the parent's persistent memory.
    EXPECT_NE(property_info(base, "a")->name, property_info(child, "a")->name);

    zval *kind = constant(child, "KIND");
    ASSERT_NE(nullptr, kind);
    EXPECT_NE(constant(base, "KIND"), kind);
    EXPECT_STREQ("base", Z_STRVAL_P(kind));

    destroy_zend_class(&child);
    EXPECT_EQ(heap, zend_memory_usage(0, tsrm_ls));
}

TEST_F(Inheritance, MethodsHandlersAndMagicMethodsComeFromTheParent)
{
    zend_class_entry *child = user_class("Child");
    // These overrides cover four parent cases: a public method, a protected one made public, an
    // abstract one and a private one.
    zend_function *run = user_method(child, "run", ZEND_ACC_PUBLIC);
    zend_function *helper = user_method(child, "helper", ZEND_ACC_PUBLIC);
    zend_function *todo = user_method(child, "todo", ZEND_ACC_PUBLIC);
    zend_function *hidden = user_method(child, "hidden", ZEND_ACC_PROTECTED);

    ASSERT_EQ("", inherit(child, base));

    EXPECT_EQ(method(base, "run"), run->common.prototype);
    EXPECT_EQ(method(base, "helper"), helper->common.prototype);
    EXPECT_EQ(method(base, "todo"), todo->common.prototype);
    EXPECT_TRUE(todo->common.fn_flags & ZEND_ACC_IMPLEMENTED_ABSTRACT);
    EXPECT_FALSE(run->common.fn_flags & ZEND_ACC_IMPLEMENTED_ABSTRACT);
    // A private parent method is not overridden, so there is no prototype; ZEND_ACC_CHANGED
    // records that the name means another function in the parent's scope.
    EXPECT_EQ(nullptr, hidden->common.prototype);
    EXPECT_TRUE(hidden->common.fn_flags & ZEND_ACC_CHANGED);
    EXPECT_FALSE(child->ce_flags & ZEND_ACC_IMPLICIT_ABSTRACT_CLASS);

    zend_function *fixed = method(child, "fixed");
    ASSERT_NE(nullptr, fixed);
    EXPECT_EQ(base, fixed->common.scope);
    // Four of the parent's eight names are replaced by the child's methods and the other four are
    // added, so the total is 8 and not 12.
    EXPECT_EQ(8u, zend_hash_num_elements(&child->function_table));

    EXPECT_EQ(base->constructor, child->constructor);
    EXPECT_NE(nullptr, method(child, "__construct"));
    EXPECT_EQ(base->__tostring, child->__tostring);
    EXPECT_EQ(base_create_object, child->create_object);
    destroy_zend_class(&child);
}

TEST_F(Inheritance, UserParentSharesOpArraysAndStaticMembers)
{
    zend_class_entry *parent = user_class("Parent");
    zend_class_entry *child = user_class("Child");
    zend_function *work = user_method(parent, "work", ZEND_ACC_PUBLIC);
    zend_function *todo = user_method(parent, "todo", ZEND_ACC_PUBLIC | ZEND_ACC_ABSTRACT);

    zend_declare_property_long(parent, "count", 5, 5, ZEND_ACC_STATIC, tsrm_ls);
    zend_declare_property_long(parent, "x", 1, 1, ZEND_ACC_PUBLIC, tsrm_ls);
    zend_declare_property_long(child, "own", 3, 6, ZEND_ACC_STATIC, tsrm_ls);
    ASSERT_EQ("", inherit(child, parent));

    // Inheriting a user method copies the function entry but shares its op array, which now counts
    // one owner in each class.
    EXPECT_EQ(2u, *work->op_array.refcount);
    EXPECT_EQ(work->op_array.opcodes, method(child, "work")->op_array.opcodes);
    EXPECT_EQ(2u, *todo->op_array.refcount);
    EXPECT_TRUE(child->ce_flags & ZEND_ACC_IMPLICIT_ABSTRACT_CLASS);

    // The parent's count takes slot 0 and pushes own from 0 to 1.
    ASSERT_EQ(2, child->default_static_members_count);
    zval *count = child->default_static_members_table[0];
    EXPECT_EQ(parent->default_static_members_table[0], count);
    // The shared zval is made a reference, so a write through one class changes the value that the
    // other sees instead of separating it.
    EXPECT_TRUE(Z_ISREF_P(count));
    EXPECT_EQ(2u, Z_REFCOUNT_P(count));
    EXPECT_EQ(1, property_info(child, "own")->offset);
    EXPECT_EQ(child->default_static_members_table, child->static_members_table);
    // Both classes use the request heap, so the default value is shared with a second reference,
    // unlike the copies made from an internal parent.
    EXPECT_EQ(parent->default_properties_table[0], child->default_properties_table[0]);
    EXPECT_EQ(2u, Z_REFCOUNT_P(child->default_properties_table[0]));

    destroy_zend_class(&child);
    // Destroying the child must drop just its own reference; the parent still uses the op array
    // and the static value.
    EXPECT_EQ(1u, *work->op_array.refcount);
    EXPECT_EQ(1u, Z_REFCOUNT_P(parent->default_static_members_table[0]));
    destroy_zend_class(&parent);
}

TEST_F(Inheritance, ForbiddenOverridesAreFatal)
{
    struct {
        const char *method;
        zend_uint flags;
        const char *message;
    } cases[] = {
        {"fixed", ZEND_ACC_PUBLIC, "Cannot override final method Base::fixed()"},
        {"run", ZEND_ACC_PROTECTED,
         "Access level to Child::run() must be public (as in class Base)"},
        {"helper", ZEND_ACC_PRIVATE,
         "Access level to Child::helper() must be protected (as in class Base) or weaker"},
        {"run", ZEND_ACC_PUBLIC | ZEND_ACC_STATIC,
         "Cannot make non static method Base::run() static in class Child"},
        {"make", ZEND_ACC_PUBLIC, "Cannot make static method Base::make() non static in class Child"},
        {"run", ZEND_ACC_PUBLIC | ZEND_ACC_ABSTRACT,
         "Cannot make non abstract method Base::run() abstract in class Child"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // Each case gets a new child, because a fatal error leaves the class half bound; Base is
        // reused for all of them.
        zend_class_entry *child = user_class("Child");
        user_method(child, c.method, c.flags);
        EXPECT_EQ(c.message, inherit(child, base));
        EXPECT_EQ(E_COMPILE_ERROR, core_errors().back().type);
        destroy_zend_class(&child);
    }
}

TEST_F(Inheritance, FinalClassesAndInterfacesRefuseTheWrongChildren)
{
    zend_class_entry *final_parent = user_class("Sealed", ZEND_ACC_FINAL_CLASS);
    zend_class_entry *child = user_class("Child");
    zend_class_entry *iface = user_class("Shape", ZEND_ACC_INTERFACE);

    EXPECT_EQ("Class Child may not inherit from final class (Sealed)", inherit(child, final_parent));
    // The final check comes before the parent is linked, so the refused child is left without one.
    EXPECT_EQ(nullptr, child->parent);
    EXPECT_EQ("Interface Shape may not inherit from class (Base)", inherit(iface, base));

    // A new entry with the same name, since its own static $a must be declared before binding to
    // meet the parent's instance $a.
    zend_class_entry *redeclared = user_class("Child");
    zend_declare_property_long(redeclared, "a", 1, 1, ZEND_ACC_STATIC, tsrm_ls);
    EXPECT_EQ("Cannot redeclare non static Base::$a as static Child::$a",
              inherit(redeclared, base));
    zend_class_entry *narrowed = user_class("Child");
    zend_declare_property_long(narrowed, "a", 1, 1, ZEND_ACC_PRIVATE, tsrm_ls);
    EXPECT_EQ("Access level to Child::$a must be public (as in class Base)",
              inherit(narrowed, base));

    // The refused classes still belong to the test and have to be destroyed, even those stopped in
    // the middle of binding. Base is left to TearDown.
    for (zend_class_entry *ce : {final_parent, child, iface, redeclared, narrowed}) {
        destroy_zend_class(&ce);
    }
}

} // namespace
