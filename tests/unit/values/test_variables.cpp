/*
** test_variables.cpp: copying and destroying values: strings and arrays
** are duplicated and freed, reference counts drop and free at zero, the
** global symbol table and the object model are left to their owners,
** persistent values are freed with the process heap, and strings made
** after start-up are never interned.
*/
#include "values_engine.h"
#include "zend_operators.h"
#include "zend_string.h"
#include "zend_variables.h"

namespace {

// Values are built by hand, passed through the engine's copy and destroy calls, and checked by
// address, reference count and type. The fixture notes request memory before a test and compares
// it afterwards, so a leaked value fails the test even where nothing is asserted about it. Each
// test must therefore release what it builds, arrays from new_array() included. Values on the
// process heap lie outside that figure.
class Zval : public ::testing::Test {
protected:
    void ***tsrm_ls;
    size_t baseline;

    void SetUp() override
    {
        tsrm_ls = (void ***) ts_resource_ex(0, NULL);
        baseline = zend_memory_usage(0, tsrm_ls);
    }
    void TearDown() override
    {
        EXPECT_EQ(baseline, zend_memory_usage(0, tsrm_ls)) << "request memory left behind";
    }

    /* A heap array of n long zvals 0..n-1, as the engine builds one. */
    zval *new_array(long n)
    {
        zval *arr;
        MAKE_STD_ZVAL(arr);
        Z_TYPE_P(arr) = IS_ARRAY;
        ALLOC_HASHTABLE(Z_ARRVAL_P(arr));
        // The table owns one reference to each element and drops it through ZVAL_PTR_DTOR, so
        // freeing the array frees the elements too.
        zend_hash_init(Z_ARRVAL_P(arr), 0, NULL, ZVAL_PTR_DTOR, 0);
        for (long i = 0; i < n; i++) {
            zval *e;
            MAKE_STD_ZVAL(e);
            ZVAL_LONG(e, i);
            zend_hash_next_index_insert(Z_ARRVAL_P(arr), &e, sizeof(zval *), NULL);
        }
        return arr;
    }
};

// The pointer is borrowed: no reference is added, so it must not be destroyed by the caller. A
// missing index gives NULL.
zval *element(zval *arr, ulong i)
{
    zval **e;
    return zend_hash_index_find(Z_ARRVAL_P(arr), i, (void **) &e) == SUCCESS ? *e : NULL;
}

TEST_F(Zval, StringCopiesOwnTheirBytes)
{
    const zend_uchar types[] = {IS_STRING, IS_CONSTANT, IS_CONSTANT | IS_CONSTANT_UNQUALIFIED};
    for (zend_uchar type : types) {
        zval z, copy;
        ZVAL_STRINGL(&z, "hel\0lo", 6, 1);
        Z_TYPE(z) = type;
        // After the plain assignment both values point at the same bytes. zval_copy_ctor gives the
        // copy its own, without which the two destructions below would free one block twice.
        copy = z;
        zval_copy_ctor(&copy);
        EXPECT_NE(Z_STRVAL(z), Z_STRVAL(copy));
        EXPECT_EQ(6, Z_STRLEN(copy));
        // Seven bytes cover the six of the string, with its embedded NUL, and the terminator after
        // them.
        EXPECT_EQ(0, memcmp("hel\0lo", Z_STRVAL(copy), 7));
        zval_dtor(&z);
        zval_dtor(&copy);
    }
}

TEST_F(Zval, ScalarsNeedNeitherCopyNorDestruction)
{
    zval z;
    ZVAL_DOUBLE(&z, 2.5);
    zval_copy_ctor(&z);
    zval_dtor(&z);
    EXPECT_EQ(2.5, Z_DVAL(z));
}

TEST_F(Zval, ArrayCopiesShareTheirElements)
{
    const zend_uchar types[] = {IS_ARRAY, IS_CONSTANT_ARRAY};
    for (zend_uchar type : types) {
        zval *arr = new_array(3);
        Z_TYPE_P(arr) = type;
        // The internal pointer is moved to index 1, so the check further down can tell a
        // carried-over position from a reset one.
        zend_hash_move_forward(Z_ARRVAL_P(arr));
        zval copy = *arr;
        zval_copy_ctor(&copy);

        // This stops the test on failure, because destroying two values that share one table would
        // free it twice.
        ASSERT_NE(Z_ARRVAL_P(arr), Z_ARRVAL(copy));
        EXPECT_EQ(3, zend_hash_num_elements(Z_ARRVAL(copy)));
        EXPECT_EQ(element(arr, 1), element(&copy, 1));
        // The copy has a new table but the same element zvals, each now held by two tables.
        // Destroying the copy brings the count back to 1.
        EXPECT_EQ(2u, Z_REFCOUNT_P(element(arr, 1)));
        // The next free index follows the original too: with 0, 1 and 2 taken it is 3.
        EXPECT_EQ(3u, zend_hash_next_free_element(Z_ARRVAL(copy)));
        EXPECT_EQ(1u, Z_ARRVAL(copy)->pInternalPointer->h);
        EXPECT_EQ((dtor_func_t) ZVAL_PTR_DTOR, Z_ARRVAL(copy)->pDestructor);

        zval_dtor(&copy);
        EXPECT_EQ(IS_NULL, Z_TYPE(copy));
        EXPECT_EQ(1u, Z_REFCOUNT_P(element(arr, 1)));
        zval_ptr_dtor(&arr);
    }
}

TEST_F(Zval, PtrDtorDropsOneReferenceAndFreesTheLast)
{
    zval *z;
    MAKE_STD_ZVAL(z);
    ZVAL_STRING(z, "value", 1);
    Z_SET_REFCOUNT_P(z, 3);
    Z_SET_ISREF_P(z);

    zval_ptr_dtor(&z);
    EXPECT_EQ(2u, Z_REFCOUNT_P(z));
    EXPECT_TRUE(Z_ISREF_P(z)) << "two holders still share the reference";
    zval_ptr_dtor(&z);
    EXPECT_EQ(1u, Z_REFCOUNT_P(z));
    EXPECT_FALSE(Z_ISREF_P(z)) << "a single holder is no longer a reference";
    // The third call drops the last reference and frees the string and the zval. The memory check
    // in TearDown confirms it.
    zval_ptr_dtor(&z);
}

TEST_F(Zval, NestedArraysAreFreedWhole)
{
    zval *outer = new_array(2);
    zval *inner = new_array(4);
    zend_hash_next_index_insert(Z_ARRVAL_P(outer), &inner, sizeof(zval *), NULL);
    // The extra reference makes the count 2, so destroying outer leaves inner alive with 1 and its
    // four elements untouched.
    Z_ADDREF_P(inner);
    zval_ptr_dtor(&outer);
    EXPECT_EQ(1u, Z_REFCOUNT_P(inner));
    EXPECT_EQ(4, zend_hash_num_elements(Z_ARRVAL_P(inner)));
    zval_ptr_dtor(&inner);
}

TEST_F(Zval, TheGlobalSymbolTableIsNeitherCopiedNorDestroyed)
{
    zval z;
    Z_TYPE(z) = IS_ARRAY;
    Z_ARRVAL(z) = &EG(symbol_table);
    // The table is recognised by its address. A real copy would change the pointer, and a real
    // destruction would turn the type into IS_NULL as it does for other arrays.
    zval_copy_ctor(&z);
    EXPECT_EQ(&EG(symbol_table), Z_ARRVAL(z));
    zval_dtor(&z);
    EXPECT_EQ(IS_ARRAY, Z_TYPE(z));
    EXPECT_EQ(&EG(symbol_table), Z_ARRVAL(z));
}

TEST_F(Zval, TheSharedNullIsNeverFreed)
{
    zval *shared = &EG(uninitialized_zval);
    zval saved = *shared;
    // With a count of 1 the next drop reaches 0, where a heap value would be freed. This one is
    // part of the executor globals, so its memory must stay, and the saved contents are put back
    // for later tests.
    Z_SET_REFCOUNT_P(shared, 1);
    zval_ptr_dtor(&shared);
    EXPECT_EQ(0u, Z_REFCOUNT_P(shared));
    EG(uninitialized_zval) = saved;
}

// The hooks add the object's handle instead of 1, so the totals also prove that the right object
// was passed. With handle 5, one call gives 5 and two give 10.
int added, deleted;
void count_add_ref(zval *object, void ***tsrm_ls)
{
    added += Z_OBJ_HANDLE_P(object);
}
void count_del_ref(zval *object, void ***tsrm_ls)
{
    deleted += Z_OBJ_HANDLE_P(object);
}

TEST_F(Zval, ObjectsAreCountedByTheObjectModel)
{
    zval z;
    Z_TYPE(z) = IS_OBJECT;
    Z_OBJ_HANDLE(z) = 5;
    Z_OBJ_HT(z) = NULL;

    // This first pair runs before the counting hooks are installed, on an object with no handler
    // table.
    zval_copy_ctor(&z);
    zval_dtor(&z);

    zend_object_add_ref = count_add_ref;
    zend_object_del_ref = count_del_ref;
    added = deleted = 0;
    zval_copy_ctor(&z);
    zval_dtor(&z);
    zval_dtor(&z);
    // The hooks are process-wide, so they are cleared before later tests destroy objects.
    zend_object_add_ref = NULL;
    zend_object_del_ref = NULL;
    EXPECT_EQ(5, added);
    EXPECT_EQ(10, deleted);
}

TEST_F(Zval, InternalValuesLiveOnTheProcessHeap)
{
    zval *s;
    // The zval, its string and the table below all come from malloc. They must be released with
    // the internal destructors, since efree would reject blocks it does not manage.
    ALLOC_PERMANENT_ZVAL(s);
    INIT_PZVAL(s);
    Z_TYPE_P(s) = IS_STRING;
    Z_STRVAL_P(s) = zend_strndup("persistent", 10);
    Z_STRLEN_P(s) = 10;

    zval *arr;
    ALLOC_PERMANENT_ZVAL(arr);
    INIT_PZVAL(arr);
    Z_TYPE_P(arr) = IS_ARRAY;
    Z_ARRVAL_P(arr) = (HashTable *) malloc(sizeof(HashTable));
    zend_hash_init(Z_ARRVAL_P(arr), 0, NULL, ZVAL_INTERNAL_PTR_DTOR, 1);
    zend_hash_next_index_insert(Z_ARRVAL_P(arr), &s, sizeof(zval *), NULL);
    // The table holds one reference and the test the other, so s outlives the array and is freed
    // on its own at the end.
    Z_ADDREF_P(s);

    zval_internal_ptr_dtor(&arr);
    EXPECT_EQ(1u, Z_REFCOUNT_P(s));
    EXPECT_STREQ("persistent", Z_STRVAL_P(s));
    zval_internal_ptr_dtor(&s);
}

TEST_F(Zval, StringsAreNotInternedOnceTheEngineHasStarted)
{
    char name[] = "after_startup";
    EXPECT_EQ(name, zend_new_interned_string(name, sizeof(name), 0, tsrm_ls));
    EXPECT_FALSE(zend_is_interned(name));
}

} // namespace
