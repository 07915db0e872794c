/*
** test_list.cpp: resources: ids, types and names, reference counts that
** run the type's destructor at zero, resource zvals, and the destruction
** of the regular and persistent lists.
*/
#include <vector>

#include "values_engine.h"
#include "zend_list.h"
#include "zend_operators.h"
#include "zend_variables.h"

namespace {

// One log for each destructor, so a test can tell which of the two ran.
std::vector<long> closed, closed_persistent;

ZEND_RSRC_DTOR_FUNC(close_thing)
{
    closed.push_back((long) (intptr_t) rsrc->ptr);
}

ZEND_RSRC_DTOR_FUNC(close_persistent_thing)
{
    closed_persistent.push_back((long) (intptr_t) rsrc->ptr);
}

// The static registers the type once per process, on the first call. Registering it in every SetUp
// would give each test a new type number.
int thing_type()
{
    static int type = zend_register_list_destructors_ex(close_thing, close_persistent_thing,
                                                        "test thing", 0);
    return type;
}

// Each test starts with a new regular list, so its ids begin at 1. TearDown destroys that list, so
// a test that destroys it must initialise it again.
class Resource : public ::testing::Test {
protected:
    void ***tsrm_ls;
    int type;

    void SetUp() override
    {
        tsrm_ls = (void ***) ts_resource_ex(0, NULL);
        type = thing_type();
        closed.clear();
        closed_persistent.clear();
        zend_init_rsrc_list(tsrm_ls);
    }
    void TearDown() override { zend_destroy_rsrc_list(&EG(regular_list), tsrm_ls); }
};

TEST_F(Resource, TypesAndIdsArePositive)
{
    ASSERT_GT(type, 0);
    int other = zend_register_list_destructors_ex(NULL, NULL, "other thing", 0);
    EXPECT_EQ(type + 1, other) << "types are numbered in registration order";

    int first = zend_list_insert(values_ptr(10), type, tsrm_ls);
    int second = zend_list_insert(values_ptr(20), other, tsrm_ls);
    EXPECT_EQ(1, first);
    EXPECT_EQ(2, second);

    int found_type;
    EXPECT_EQ(values_ptr(20), zend_list_find(second, &found_type));
    EXPECT_EQ(other, found_type);
    EXPECT_STREQ("test thing", zend_rsrc_list_get_rsrc_type(first, tsrm_ls));
    EXPECT_STREQ("other thing", zend_rsrc_list_get_rsrc_type(second, tsrm_ls));

    // An unknown id yields NULL and sets the type to -1, so both results signal the miss.
    EXPECT_EQ(nullptr, zend_list_find(99, &found_type));
    EXPECT_EQ(-1, found_type);
    EXPECT_EQ(nullptr, zend_rsrc_list_get_rsrc_type(99, tsrm_ls));
    EXPECT_EQ(FAILURE, zend_list_addref(99));
    EXPECT_EQ(FAILURE, zend_list_delete(99));
}

TEST_F(Resource, TheDestructorRunsOnceWhenTheLastReferenceGoes)
{
    // The insert counts as one reference and the addref makes two. The first delete leaves one,
    // the second reaches zero and runs the destructor, and the third finds no entry.
    int id = zend_list_insert(values_ptr(7), type, tsrm_ls);
    EXPECT_EQ(SUCCESS, zend_list_addref(id));
    EXPECT_EQ(SUCCESS, zend_list_delete(id));
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(SUCCESS, zend_list_delete(id));
    EXPECT_EQ(std::vector<long>({7}), closed);
    EXPECT_EQ(FAILURE, zend_list_delete(id));
    EXPECT_EQ(std::vector<long>({7}), closed);

    EXPECT_EQ(id + 1, zend_list_insert(values_ptr(8), type, tsrm_ls)) << "ids are not reused";
}

TEST_F(Resource, ResourceValuesHoldReferences)
{
    zval z;
    ZVAL_RESOURCE(&z, zend_list_insert(values_ptr(3), type, tsrm_ls));
    zval copy = z;
    // Plain assignment copies only the id. The copy constructor adds the reference for it; without
    // that, the first zval_dtor would close the resource.
    zval_copy_ctor(&copy);
    zval_dtor(&z);
    EXPECT_TRUE(closed.empty());
    zval_dtor(&copy);
    EXPECT_EQ(std::vector<long>({3}), closed);
}

TEST_F(Resource, DestroyingTheListClosesWhatIsLeftNewestFirst)
{
    for (long i = 1; i <= 3; i++)
        zend_list_insert(values_ptr(i), type, tsrm_ls);
    // Entry 2 now has two references, yet destroying the list closes it once, without waiting for
    // the count to reach zero.
    zend_list_addref(2);
    zend_destroy_rsrc_list(&EG(regular_list), tsrm_ls);
    EXPECT_EQ(std::vector<long>({3, 2, 1}), closed);
    EXPECT_TRUE(closed_persistent.empty());
    // TearDown destroys the list again and needs a valid one.
    zend_init_rsrc_list(tsrm_ls);
}

TEST_F(Resource, AnEntryOfAnUnknownTypeWarnsWhenDestroyed)
{
    zend_list_insert(values_ptr(1), 12345, tsrm_ls);
    // Clears any earlier message, so the comparison below cannot pass on an old one.
    values_last_error.clear();
    zend_destroy_rsrc_list(&EG(regular_list), tsrm_ls);
    EXPECT_EQ(E_WARNING, values_last_error_type);
    EXPECT_EQ("Unknown list entry type in request shutdown (12345)", values_last_error);
    zend_init_rsrc_list(tsrm_ls);
}

TEST_F(Resource, PersistentEntriesUseThePersistentDestructor)
{
    // Keeps the process's own persistent list aside as a plain struct copy. The test works on a
    // new list and puts the saved one back at the end, so nothing may use the old list in between.
    HashTable saved = EG(persistent_list);
    zend_init_rsrc_plist(tsrm_ls);
    EXPECT_TRUE(EG(persistent_list).persistent);

    // The 1 is the reference count. The table copies the whole entry, so a local variable is
    // enough.
    zend_rsrc_list_entry le = {values_ptr(42), type, 1};
    zend_hash_update(&EG(persistent_list), "key", 4, &le, sizeof(le), NULL);
    zend_rsrc_list_entry unknown = {values_ptr(43), 999, 1};
    zend_hash_update(&EG(persistent_list), "odd", 4, &unknown, sizeof(unknown), NULL);
    // Only 42 reaches the destructor log. Type 999 has no registered destructor, so its entry
    // causes a warning instead.
    zend_destroy_rsrc_list(&EG(persistent_list), tsrm_ls);
    EXPECT_EQ(std::vector<long>({42}), closed_persistent);
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ("Unknown persistent list entry type in module shutdown (999)", values_last_error);
    EG(persistent_list) = saved;
}

} // namespace
