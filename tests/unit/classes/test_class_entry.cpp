/*
** test_class_entry.cpp: a class entry's initial state for both kinds of
** class, and its reference-counted destruction.
*/
#include "class_env.h"

namespace {

using ClassEntry = ClassTest;

// Checks what zend_initialize_class_data leaves in a class entry and when destroy_zend_class gives
// its memory back. The first two tests work on an entry on the stack and compare its fields,
// destructors and table kinds for user and internal classes. The last one fills a heap entry with
// members, adds a reference and drops both, using the request heap's size as proof that nothing is
// left behind.
TEST_F(ClassEntry, UserClassDataStartsEmptyWithRequestTablesAndUserDestructors)
{
    zend_class_entry ce;

    // Filling the entry with 0xff means that a zero or null found below was written by the call
    // and was not there before.
    memset(&ce, 0xff, sizeof(ce));
    ce.type = ZEND_USER_CLASS;
    zend_initialize_class_data(&ce, 1, tsrm_ls);

    EXPECT_EQ(1, ce.refcount);
    EXPECT_EQ(0u, ce.ce_flags);
    EXPECT_EQ(nullptr, ce.default_properties_table);
    EXPECT_EQ(nullptr, ce.default_static_members_table);
    EXPECT_EQ(nullptr, ce.static_members_table);
    EXPECT_EQ(0, ce.default_properties_count);
    EXPECT_EQ(0, ce.default_static_members_count);
    EXPECT_EQ(nullptr, ce.info.user.doc_comment);
    EXPECT_EQ((dtor_func_t) zend_destroy_property_info, ce.properties_info.pDestructor);
    EXPECT_EQ((dtor_func_t) zend_function_dtor, ce.function_table.pDestructor);
    EXPECT_EQ(ZVAL_PTR_DTOR, ce.constants_table.pDestructor);
    for (const HashTable *ht : {&ce.properties_info, &ce.function_table, &ce.constants_table}) {
        EXPECT_EQ(0, ht->persistent);
        EXPECT_EQ(0u, ht->nNumOfElements);
    }
    // Walks the magic method pointers as if they were an array, which relies on constructor to
    // unserialize_func lying next to each other in the struct.
    zend_function *const *slot = &ce.constructor;
    for (; slot <= &ce.unserialize_func; slot++) {
        EXPECT_EQ(nullptr, *slot);
    }
    EXPECT_EQ(nullptr, ce.iterator_funcs.funcs);
    EXPECT_EQ(nullptr, ce.create_object);
    EXPECT_EQ(nullptr, ce.get_iterator);
    EXPECT_EQ(nullptr, ce.interface_gets_implemented);
    EXPECT_EQ(nullptr, ce.get_static_method);
    EXPECT_EQ(nullptr, ce.serialize);
    EXPECT_EQ(nullptr, ce.unserialize);
    EXPECT_EQ(nullptr, ce.parent);
    EXPECT_EQ(nullptr, ce.interfaces);
    EXPECT_EQ(0u, ce.num_interfaces);
    EXPECT_EQ(nullptr, ce.traits);
    EXPECT_EQ(0u, ce.num_traits);
    // The entry is on the stack, so its three tables are destroyed one by one; destroy_zend_class
    // would try to free the entry as well.
    zend_hash_destroy(&ce.function_table);
    zend_hash_destroy(&ce.constants_table);
    zend_hash_destroy(&ce.properties_info);
}

TEST_F(ClassEntry, InternalClassDataUsesPersistentTablesAndKeepsHandlersUnlessNullified)
{
    zend_class_entry ce;
    // Just a non-null address to compare with; it is not called or read as a function.
    zend_function *marker = (zend_function *) &ce;

    memset(&ce, 0, sizeof(ce));
    ce.type = ZEND_INTERNAL_CLASS;
    ce.constructor = marker;
    ce.__get = marker;
    // With 0 as the second argument the handler slots are left alone, so the markers must survive.
    zend_initialize_class_data(&ce, 0, tsrm_ls);

    EXPECT_EQ((dtor_func_t) zend_destroy_property_info_internal, ce.properties_info.pDestructor);
    EXPECT_EQ(ZVAL_INTERNAL_PTR_DTOR, ce.constants_table.pDestructor);
    EXPECT_EQ(1, ce.function_table.persistent);
    EXPECT_EQ(1, ce.constants_table.persistent);
    EXPECT_EQ(1, ce.properties_info.persistent);
    EXPECT_EQ(marker, ce.constructor);
    EXPECT_EQ(marker, ce.__get);
    zend_hash_destroy(&ce.function_table);
    zend_hash_destroy(&ce.constants_table);
    zend_hash_destroy(&ce.properties_info);
}

TEST_F(ClassEntry, DestroyFreesOnlyWithTheLastReference)
{
    size_t empty_heap = zend_memory_usage(0, tsrm_ls);
    zend_class_entry *ce = user_class("Shared");

    zend_declare_property_string(ce, "name", 4, "value", ZEND_ACC_PUBLIC, tsrm_ls);
    zend_declare_property_long(ce, "count", 5, 3, ZEND_ACC_STATIC, tsrm_ls);
    zend_declare_class_constant_long(ce, "MAX", 3, 9, tsrm_ls);
    ce->info.user.doc_comment = estrdup("/** doc */");
    ce->interfaces = (zend_class_entry **) emalloc(sizeof(zend_class_entry *));
    // The entry serves as its own interface, so no second class takes part in the memory count.
    ce->interfaces[0] = ce;
    ce->num_interfaces = 1;
    user_method(ce, "run", ZEND_ACC_PUBLIC);

    zend_class_add_ref(&ce);
    EXPECT_EQ(2, ce->refcount);
    destroy_zend_class(&ce);
    // An assertion that stops the test, because the property lookup that follows would read a
    // freed entry if the count were wrong.
    ASSERT_EQ(1, ce->refcount);
    EXPECT_NE(nullptr, property_info(ce, "name"));

    destroy_zend_class(&ce);
    EXPECT_EQ(empty_heap, zend_memory_usage(0, tsrm_ls));
}

} // namespace
