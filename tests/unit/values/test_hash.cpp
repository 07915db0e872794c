/*
** test_hash.cpp: the ordered hash table: layout and growth, collisions,
** integer and numeric-string keys, data storage, destructors, walks that
** delete, apply, copy, merge, sort, compare and key renaming.
*/
#include <limits.h>
#include <vector>

#include "values_engine.h"
#include "zend_qsort.h"

namespace {

// Values seen by record_dtor, in the order of its calls. SetUp empties the vector, so a test can
// compare both which values went away and in what order.
std::vector<long> destroyed;

void record_dtor(void *pData)
{
    destroyed.push_back(values_long(pData));
}

// The value travels as a pointer-sized item: values_ptr turns the long into a pointer and the
// table receives that pointer's address. The length passed includes the NUL, as it does for the
// string keys used throughout these tests. An existing key is overwritten.
int add(HashTable *ht, const char *key, long v)
{
    void *d = values_ptr(v);
    return zend_hash_update(ht, key, strlen(key) + 1, &d, sizeof(void *), NULL);
}

int add_index(HashTable *ht, ulong h, long v)
{
    void *d = values_ptr(v);
    return zend_hash_index_update(ht, h, &d, sizeof(void *), NULL);
}

// Returns -1 when the key is missing, so a stored -1 could not be told from a miss.
long find(HashTable *ht, const char *key)
{
    void *pData;
    return zend_hash_find(ht, key, strlen(key) + 1, &pData) == SUCCESS ? values_long(pData) : -1;
}

long find_index(HashTable *ht, ulong h)
{
    void *pData;
    return zend_hash_index_find(ht, h, &pData) == SUCCESS ? values_long(pData) : -1;
}

/* "key=value" of every element in list order; integer keys as numbers. */
std::string contents(HashTable *ht)
{
    std::string out;
    for (Bucket *p = ht->pListHead; p; p = p->pListNext) {
        if (!out.empty())
            out += ' ';
        // A key length of zero marks an integer key. The cast to long prints keys above LONG_MAX
        // as negative numbers, and arKey is read up to its NUL.
        out += p->nKeyLength ? std::string(p->arKey) : std::to_string((long) p->h);
        out += '=' + std::to_string(values_long(p->pData));
    }
    return out;
}

// Gives each test an empty table whose values are logged when destroyed. TearDown checks and
// destroys the table again, so a test that destroys ht itself must initialise it anew. Tests whose
// data record_dtor should not see set pDestructor to NULL.
class Hash : public ::testing::Test {
protected:
    HashTable ht;
    void ***tsrm_ls;

    void SetUp() override
    {
        tsrm_ls = (void ***) ts_resource_ex(0, NULL);
        destroyed.clear();
        zend_hash_init(&ht, 0, NULL, record_dtor, 0);
    }
    void TearDown() override
    {
        // The links must be checked before the destroy call, which takes them apart.
        EXPECT_TRUE(hash_is_consistent(&ht));
        zend_hash_destroy(&ht);
    }
};

TEST(HashInit, SizeHintRoundsUpToAPowerOfTwoOfAtLeastEight)
{
    // Each hint goes up to the next power of two unless it is one already: 8 stays 8, 9 becomes
    // 16, 1025 becomes 2048. Hints below 8 give 8.
    const struct { uint hint, size; } cases[] = {
        {0, 8}, {1, 8}, {8, 8}, {9, 16}, {100, 128}, {1024, 1024}, {1025, 2048},
    };
    for (const auto &c : cases) {
        HashTable ht;
        zend_hash_init(&ht, c.hint, NULL, NULL, 0);
        EXPECT_EQ(c.size, ht.nTableSize) << "hint " << c.hint;
        EXPECT_EQ(0u, ht.nTableMask) << "slots are allocated on the first insert";
        EXPECT_EQ(1, ht.bApplyProtection);
        add(&ht, "k", 1);
        // The mask is the size minus one, for example 7 for 8 slots, so that ANDing a hash with it
        // yields a valid slot number.
        EXPECT_EQ(c.size - 1, ht.nTableMask);
        zend_hash_destroy(&ht);
    }
}

// No insert has happened, so no slots exist yet. Lookups and deletes must report FAILURE without
// relying on a slot array.
TEST_F(Hash, AnUntouchedTableAnswersLookupsAndDeletes)
{
    void *pData;
    EXPECT_EQ(FAILURE, zend_hash_find(&ht, "a", 2, &pData));
    EXPECT_EQ(FAILURE, zend_hash_index_find(&ht, 3, &pData));
    EXPECT_EQ(FAILURE, zend_hash_del(&ht, "a", 2));
    EXPECT_EQ(FAILURE, zend_hash_index_del(&ht, 0));
}

TEST_F(Hash, KeepsInsertionOrderAcrossUpdatesDeletesAndGrowth)
{
    add(&ht, "a", 1);
    add_index(&ht, 5, 2);
    add(&ht, "b", 3);
    add(&ht, "a", 4);
    EXPECT_EQ("a=4 5=2 b=3", contents(&ht)) << "an update keeps the element's place";
    // The length 2 is the letter plus the NUL. A length of 1 would name a different key and delete
    // nothing.
    zend_hash_del(&ht, "a", 2);
    add(&ht, "a", 5);
    EXPECT_EQ("5=2 b=3 a=5", contents(&ht)) << "a re-added key goes to the end";

    for (long i = 0; i < 1000; i++)
        add(&ht, ("k" + std::to_string(i)).c_str(), i);
    // Three elements were left before the loop, so 1003 are present. The size doubles from 8 as
    // the table fills and stops at 1024, which still has room for them.
    EXPECT_EQ(1003u, ht.nNumOfElements);
    EXPECT_EQ(1024u, ht.nTableSize);
    EXPECT_EQ(1023u, ht.nTableMask);
    EXPECT_TRUE(hash_is_consistent(&ht));
    // Skips the elements 5, b and a, so the walk begins at k0. Growth must rebuild the chains
    // without disturbing this list order.
    Bucket *p = ht.pListHead->pListNext->pListNext->pListNext;
    for (long i = 0; i < 1000; i++, p = p->pListNext)
        ASSERT_EQ(i, values_long(p->pData));
    EXPECT_EQ(999, find(&ht, "k999"));
    EXPECT_EQ(2, find_index(&ht, 5));
}

TEST_F(Hash, KeysWithEqualHashesShareAChainAndStayApart)
{
    /* "Ez" and "FY" hash alike under h * 33 + c, and so does every
    ** string made of them. */
    const char *keys[] = {"EzEz", "EzFY", "FYEz", "FYFY"};
    // The length 5 is four letters and the NUL. With E=69, z=122, F=70 and Y=89, both pairs give
    // the same sum: 69 * 33 + 122 = 2399 and 70 * 33 + 89 = 2399.
    ulong h = zend_hash_func(keys[0], 5);
    for (const char *k : keys)
        ASSERT_EQ(h, zend_hash_func(k, 5));

    for (long i = 0; i < 4; i++)
        add(&ht, keys[i], i);
    // This key has the same h as the four strings and so falls into the same slot. Only its key
    // length of zero tells it from them.
    add_index(&ht, h, 99);
    EXPECT_TRUE(hash_is_consistent(&ht));
    for (long i = 0; i < 4; i++)
        EXPECT_EQ(i, find(&ht, keys[i]));
    EXPECT_EQ(99, find_index(&ht, h)) << "an integer key equal to a string's hash is another key";

    // The five elements were chained in insertion order or its reverse, so both deleted keys have
    // neighbours on either side. Removing them must join those neighbours, or the lookups below
    // would lose keys.
    EXPECT_EQ(SUCCESS, zend_hash_del(&ht, "EzFY", 5));
    // The quick variants take the hash from the caller instead of computing it, so h has to be the
    // real hash of the key.
    EXPECT_EQ(SUCCESS, zend_hash_quick_del(&ht, "FYFY", 5, h));
    EXPECT_EQ(FAILURE, zend_hash_del(&ht, "EzFY", 5));
    EXPECT_TRUE(hash_is_consistent(&ht));
    EXPECT_EQ(0, find(&ht, "EzEz"));
    EXPECT_EQ(2, find(&ht, "FYEz"));
    EXPECT_EQ(-1, find(&ht, "EzFY"));
    EXPECT_EQ(99, find_index(&ht, h));
    EXPECT_FALSE(zend_hash_exists(&ht, "FYFY", 5));
    EXPECT_TRUE(zend_hash_quick_exists(&ht, "FYEz", 5, h));
}

TEST_F(Hash, KeyLengthCountsTheNulAndAddRefusesDuplicates)
{
    void *d = values_ptr(1);
    // A string key needs at least its NUL, so a length of zero is refused here.
    EXPECT_EQ(FAILURE, zend_hash_add(&ht, "", 0, &d, sizeof(void *), NULL));
    EXPECT_EQ(SUCCESS, zend_hash_add(&ht, "ab", 3, &d, sizeof(void *), NULL));
    EXPECT_EQ(FAILURE, zend_hash_add(&ht, "ab", 3, &d, sizeof(void *), NULL));
    EXPECT_EQ(SUCCESS, zend_hash_add(&ht, "ab", 2, &d, sizeof(void *), NULL))
        << "the same bytes without the NUL are another key";
    EXPECT_EQ(2, zend_hash_num_elements(&ht));
    EXPECT_EQ(zend_hash_func("ab", 3), ht.pListHead->h);
    // The hash starts at 5381 and does h * 33 + c for each byte. The NUL adds nothing but still
    // multiplies by 33, which is why the seed is multiplied three times, 'a' twice and 'b' once.
    EXPECT_EQ(5381u * 33 * 33 * 33 + 'a' * 33 * 33 + 'b' * 33, zend_hash_func("ab", 3));
    // The text "x" plays no part here: with length zero the element is stored under the given hash
    // value, 7.
    EXPECT_EQ(SUCCESS, zend_hash_quick_add(&ht, "x", 0, 7, &d, sizeof(void *), NULL))
        << "a quick add without key length is an integer key";
    EXPECT_EQ(1, find_index(&ht, 7));
}

TEST_F(Hash, NextFreeElementFollowsTheLargestIntegerKey)
{
    // Keys are compared as signed numbers, so -5 and -1 leave the next index alone. Key 3 moves it
    // to 4, and the smaller key 1 does not pull it back. At LONG_MAX it stays put, as adding one
    // would overflow.
    const struct { long key; ulong next_after; } steps[] = {
        {-5, 0},
        {3, 4},
        {1, 4},
        {-1, 4},
        {LONG_MAX - 1, (ulong) LONG_MAX},
        {LONG_MAX, (ulong) LONG_MAX},
    };
    EXPECT_EQ(0u, zend_hash_next_free_element(&ht));
    for (const auto &s : steps) {
        add_index(&ht, (ulong) s.key, s.key);
        EXPECT_EQ(s.next_after, zend_hash_next_free_element(&ht)) << "after key " << s.key;
    }
    // The next index is still LONG_MAX, a key that already exists, so the append must fail and not
    // overwrite that element.
    void *d = values_ptr(0);
    EXPECT_EQ(FAILURE, zend_hash_next_index_insert(&ht, &d, sizeof(void *), NULL))
        << "the slot after LONG_MAX is taken";
}

TEST_F(Hash, NextIndexInsertAppendsAfterTheLargestKey)
{
    void *d = values_ptr(7);
    void *pDest;
    // On an empty table the first append takes index 0. After key 10 is set by hand, the next
    // append takes 11, leaving a gap.
    zend_hash_next_index_insert(&ht, &d, sizeof(void *), NULL);
    add_index(&ht, 10, 1);
    zend_hash_next_index_insert(&ht, &d, sizeof(void *), &pDest);
    EXPECT_EQ("0=7 10=1 11=7", contents(&ht));
    EXPECT_EQ(7, values_long(pDest));
    // HASH_ADD forbids replacing, so the existing key 10 makes the call fail and its value stays
    // 1.
    EXPECT_EQ(FAILURE, _zend_hash_index_update_or_next_insert(&ht, 10, &d, sizeof(void *), NULL,
                                                              HASH_ADD));
    EXPECT_EQ(1, find_index(&ht, 10));
}

// Three longs are larger than a pointer, so a value of this type cannot be held in pDataPtr.
struct wide {
    long a, b, c;
};

TEST_F(Hash, PointerSizedDataLivesInTheBucketAndLargerDataIsCopied)
{
    // record_dtor reads its argument as one pointer-sized value, which does not fit elements of
    // type wide.
    ht.pDestructor = NULL;
    wide w = {1, 2, 3};
    void *pDest;

    add(&ht, "p", 42);
    Bucket *p = ht.pListHead;
    // For pointer-sized data pData points back into the same bucket. Code that moves a bucket must
    // therefore set pData again, or it would point into the old one.
    EXPECT_EQ(&p->pDataPtr, p->pData);
    EXPECT_EQ(values_ptr(42), p->pDataPtr);

    zend_hash_update(&ht, "w", 2, &w, sizeof(w), &pDest);
    Bucket *q = ht.pListTail;
    EXPECT_NE(&q->pDataPtr, q->pData);
    // With larger data pData leads to a separate block and pDataPtr is NULL, which is how the two
    // layouts can be told apart.
    EXPECT_EQ(nullptr, q->pDataPtr);
    EXPECT_EQ(q->pData, pDest);
    EXPECT_NE((void *) &w, pDest) << "the data is copied";
    // Changing the source after the insert must not reach the table: the stored b is still 2.
    w.b = 20;
    EXPECT_EQ(2, ((wide *) pDest)->b);

    /* Switching sizes on update moves the data between the two places. */
    zend_hash_update(&ht, "p", 2, &w, sizeof(w), &pDest);
    // p is still valid here because an update keeps the bucket and replaces only its data.
    EXPECT_NE(&p->pDataPtr, p->pData);
    EXPECT_EQ(nullptr, p->pDataPtr);
    EXPECT_EQ(20, ((wide *) pDest)->b);
    // The opposite switch: "w" held a separate block and now takes a pointer-sized value, so pData
    // must return to the bucket's own field.
    void *d = values_ptr(7);
    zend_hash_update(&ht, "w", 2, &d, sizeof(void *), NULL);
    EXPECT_EQ(&q->pDataPtr, q->pData);
    EXPECT_EQ(7, find(&ht, "w"));
}

TEST_F(Hash, EmptyElementsAndZeroSizedDataAreStored)
{
    // Neither element below holds a value made by values_ptr, so there is nothing for record_dtor
    // to log.
    ht.pDestructor = NULL;
    EXPECT_EQ(SUCCESS, zend_hash_add_empty_element(&ht, "e", 2));
    EXPECT_EQ(FAILURE, zend_hash_add_empty_element(&ht, "e", 2));
    EXPECT_EQ(SUCCESS, zend_hash_add(&ht, "z", 2, NULL, 0, NULL));
    EXPECT_TRUE(zend_hash_exists(&ht, "z", 2));
    EXPECT_EQ(2, zend_hash_num_elements(&ht));
}

TEST_F(Hash, DestructorsRunOnceForEveryValueThatGoesAway)
{
    add(&ht, "a", 1);
    add(&ht, "b", 2);
    add_index(&ht, 0, 3);
    add(&ht, "a", 10);
    EXPECT_EQ(std::vector<long>({1}), destroyed) << "update destroys the old value";
    zend_hash_del(&ht, "b", 2);
    EXPECT_EQ(std::vector<long>({1, 2}), destroyed);
    // The table now holds a=10 and 0=3. Cleaning destroys from the head of the list, which appends
    // 10 and then 3 to the log.
    zend_hash_clean(&ht);
    EXPECT_EQ(std::vector<long>({1, 2, 10, 3}), destroyed);
    EXPECT_EQ(0, zend_hash_num_elements(&ht));
    // Cleaning also resets the next free index, so appends start again at 0.
    EXPECT_EQ(0u, zend_hash_next_free_element(&ht));

    add(&ht, "c", 4);
    add(&ht, "d", 5);
    HashTable other;
    zend_hash_init(&other, 0, NULL, record_dtor, 0);
    add(&other, "e", 6);
    add(&other, "f", 7);
    destroyed.clear();
    // The plain destroy goes from head to tail and logs 6, 7. The graceful reverse destroy goes
    // from tail to head and logs 5, 4.
    zend_hash_destroy(&other);
    zend_hash_graceful_reverse_destroy(&ht);
    EXPECT_EQ(std::vector<long>({6, 7, 5, 4}), destroyed);
    // TearDown checks and destroys ht once more, so it has to be a valid table again.
    zend_hash_init(&ht, 0, NULL, record_dtor, 0);
}

/* Destructor of a table that looks at the table while it is torn down. */
HashTable *watched;
std::vector<int> sizes_seen;
// Records how many elements the watched table reports at the moment of each destructor call. The
// watched pointer must be set before that table is destroyed.
void watching_dtor(void *pData)
{
    sizes_seen.push_back(zend_hash_num_elements(watched));
}

TEST(HashGraceful, DestructorsSeeTheElementAlreadyGone)
{
    HashTable ht;
    zend_hash_init(&ht, 0, NULL, watching_dtor, 0);
    watched = &ht;
    sizes_seen.clear();
    for (long i = 0; i < 3; i++)
        add_index(&ht, i, i);
    // With three elements the first destructor sees 2, the next 1 and the last 0: each element is
    // unlinked and the count lowered before its destructor runs. A destructor may therefore look
    // at the table without meeting the dying element.
    zend_hash_graceful_destroy(&ht);
    EXPECT_EQ(std::vector<int>({2, 1, 0}), sizes_seen);
}

// For 5 it returns STOP without REMOVE, so 5 itself stays and the walk goes no further.
int remove_even_stop_at_5(void *pData, void ***tsrm_ls)
{
    long v = values_long(pData);
    if (v == 5)
        return ZEND_HASH_APPLY_STOP;
    return v % 2 == 0 ? ZEND_HASH_APPLY_REMOVE : ZEND_HASH_APPLY_KEEP;
}

std::vector<long> seen;
int note(void *pData, void ***tsrm_ls)
{
    seen.push_back(values_long(pData));
    return ZEND_HASH_APPLY_KEEP;
}

// The results are bit flags: combined, they delete the current element and then end the walk.
int remove_and_stop(void *pData, void ***tsrm_ls)
{
    seen.push_back(values_long(pData));
    return ZEND_HASH_APPLY_REMOVE | ZEND_HASH_APPLY_STOP;
}

TEST_F(Hash, ApplyRemovesAndStops)
{
    for (long i = 0; i < 8; i++)
        add_index(&ht, i, i);
    ht.pInternalPointer = ht.pListHead;
    // Visits 0 to 5, removes 0, 2 and 4, and stops at 5. The even 6 survives because the walk
    // never reaches it.
    zend_hash_apply(&ht, remove_even_stop_at_5, tsrm_ls);
    EXPECT_EQ("1=1 3=3 5=5 6=6 7=7", contents(&ht));
    EXPECT_EQ(std::vector<long>({0, 2, 4}), destroyed);
    EXPECT_EQ(1, values_long(ht.pInternalPointer->pData))
        << "the internal pointer leaves a deleted element for the next";
    // The count of running applies must return to zero after an early stop too, or later walks
    // would seem nested.
    EXPECT_EQ(0, ht.nApplyCount);

    seen.clear();
    zend_hash_reverse_apply(&ht, note, tsrm_ls);
    EXPECT_EQ(std::vector<long>({7, 6, 5, 3, 1}), seen);

    seen.clear();
    // Going backwards, the first element visited is 7. It is deleted and the walk ends, so seen
    // holds only that value.
    zend_hash_reverse_apply(&ht, remove_and_stop, tsrm_ls);
    EXPECT_EQ(std::vector<long>({7}), seen);
    EXPECT_EQ("1=1 3=3 5=5 6=6", contents(&ht));
}

int note_with_argument(void *pData, void *arg, void ***tsrm_ls)
{
    ((std::vector<long> *) arg)->push_back(values_long(pData));
    return ZEND_HASH_APPLY_KEEP;
}

// Reads the extra arguments in the order the caller passed them, a string pointer and then a
// separator; the types must match, as va_arg cannot check them. Value 2 is removed, to show that
// deletion works in this form of apply as well.
int note_with_arguments(void *pData, void ***tsrm_ls, int num_args, va_list args,
                        zend_hash_key *hash_key)
{
    std::string *out = va_arg(args, std::string *);
    const char *sep = va_arg(args, const char *);
    *out += (hash_key->nKeyLength ? std::string(hash_key->arKey) : std::to_string(hash_key->h)) +
            sep + std::to_string(num_args) + ";";
    return values_long(pData) == 2 ? ZEND_HASH_APPLY_REMOVE : ZEND_HASH_APPLY_KEEP;
}

TEST_F(Hash, ApplyPassesArgumentsAndKeys)
{
    add(&ht, "a", 1);
    add_index(&ht, 9, 2);
    add(&ht, "c", 3);
    std::vector<long> values;
    zend_hash_apply_with_argument(&ht, note_with_argument, &values, tsrm_ls);
    EXPECT_EQ(std::vector<long>({1, 2, 3}), values);

    std::string out;
    // Each element adds its key, the separator and the argument count, so "a" gives "a:2;". Key 9
    // is noted before its element is removed. A va_list is used up by reading, so it must be
    // started anew for each call.
    zend_hash_apply_with_arguments(&ht, tsrm_ls, note_with_arguments, 2, &out, ":");
    EXPECT_EQ("a:2;9:2;c:2;", out) << "every element gets the arguments from the start";
    EXPECT_EQ("a=1 c=3", contents(&ht));
}

int depth;
// The only element of the table is a pointer to the table itself, so each call applies the same
// table again. The limit of 6 ends the recursion when the table does not.
int recurse(void *pData, void ***tsrm_ls)
{
    if (++depth < 6)
        zend_hash_apply((HashTable *) *(void **) pData, recurse, tsrm_ls);
    return ZEND_HASH_APPLY_KEEP;
}

// Has the plain one-argument form that values_bails_out calls, so it fetches tsrm_ls itself. It
// also resets depth for each case.
void apply_recursively(void *table)
{
    TSRMLS_FETCH();
    depth = 0;
    zend_hash_apply((HashTable *) table, recurse, tsrm_ls);
}

TEST(HashApply, ReenteringATableMoreThanThreeDeepIsFatalUnlessUnprotected)
{
    // With protection, the callback runs at depths 1, 2 and 3, and the fourth nested apply raises
    // the fatal error, leaving depth at 3. Without it, the recursion goes on until recurse stops
    // at 6.
    const struct { zend_bool protect; int bails, depth; } cases[] = {{1, 1, 3}, {0, 0, 6}};
    for (const auto &c : cases) {
        HashTable ht;
        zend_hash_init_ex(&ht, 0, NULL, NULL, 0, c.protect);
        void *self = &ht;
        zend_hash_next_index_insert(&ht, &self, sizeof(void *), NULL);
        values_last_error.clear();
        EXPECT_EQ(c.bails, values_bails_out(apply_recursively, &ht));
        EXPECT_EQ(c.depth, depth);
        if (c.bails) {
            EXPECT_EQ(E_ERROR, values_last_error_type);
            EXPECT_EQ("Nesting level too deep - recursive dependency?", values_last_error);
        } else {
            // Checked only without a bailout, because a bailout jumps out of the nested calls
            // before they can lower the count.
            EXPECT_EQ(0, ht.nApplyCount);
        }
        zend_hash_destroy(&ht);
    }
}

TEST_F(Hash, WalkWithAPositionSurvivesDeletingTheElementItLeft)
{
    for (long i = 0; i < 6; i++)
        add_index(&ht, i, i);
    HashPosition pos;
    void *pData;
    std::vector<long> walked;
    zend_hash_internal_pointer_reset_ex(&ht, &pos);
    while (zend_hash_get_current_data_ex(&ht, &pData, &pos) == SUCCESS) {
        long v = values_long(pData);
        walked.push_back(v);
        // The position must move on before the delete. Deleting first would leave pos pointing at
        // a freed bucket.
        zend_hash_move_forward_ex(&ht, &pos);
        if (v % 2)
            zend_hash_index_del(&ht, v);
    }
    EXPECT_EQ(std::vector<long>({0, 1, 2, 3, 4, 5}), walked);
    EXPECT_EQ("0=0 2=2 4=4", contents(&ht));
    // The position has run past the end, where there is nothing to advance from.
    EXPECT_EQ(FAILURE, zend_hash_move_forward_ex(&ht, &pos));

    zend_hash_internal_pointer_end_ex(&ht, &pos);
    // The end is element 4. Element 3 was deleted, so one step back lands on 2.
    zend_hash_move_backwards_ex(&ht, &pos);
    zend_hash_get_current_data_ex(&ht, &pData, &pos);
    EXPECT_EQ(2, values_long(pData));
}

TEST_F(Hash, InternalPointerWalksAndReportsKeys)
{
    char *str;
    uint len;
    ulong num;

    EXPECT_EQ(HASH_KEY_NON_EXISTANT, zend_hash_get_current_key_type(&ht));
    add(&ht, "name", 1);
    EXPECT_EQ(ht.pListHead, ht.pInternalPointer) << "the first element becomes current";
    add_index(&ht, 12, 2);

    // With the duplicate flag at 0, str is the bucket's own key and must not be freed or used
    // after the element is gone. The length 5 counts the NUL.
    EXPECT_EQ(HASH_KEY_IS_STRING, zend_hash_get_current_key_ex(&ht, &str, &len, &num, 0, NULL));
    EXPECT_EQ(ht.pListHead->arKey, str);
    EXPECT_EQ(5u, len);
    // With the flag at 1 the caller receives its own copy and has to release it with efree.
    EXPECT_EQ(HASH_KEY_IS_STRING, zend_hash_get_current_key(&ht, &str, &num, 1));
    EXPECT_STREQ("name", str);
    EXPECT_NE(ht.pListHead->arKey, str);
    efree(str);

    zend_hash_move_forward(&ht);
    EXPECT_EQ(HASH_KEY_IS_LONG, zend_hash_get_current_key_type(&ht));
    EXPECT_EQ(HASH_KEY_IS_LONG, zend_hash_get_current_key(&ht, &str, &num, 0));
    EXPECT_EQ(12u, num);
    zend_hash_move_forward(&ht);
    EXPECT_EQ(HASH_KEY_NON_EXISTANT, zend_hash_get_current_key(&ht, &str, &num, 0));
    EXPECT_EQ(FAILURE, zend_hash_move_forward(&ht));

    add(&ht, "late", 3);
    EXPECT_EQ(ht.pListTail, ht.pInternalPointer)
        << "a pointer past the end lands on the next element added";

    zend_hash_internal_pointer_reset(&ht);
    zend_hash_del(&ht, "name", 5);
    EXPECT_EQ(ht.pListHead, ht.pInternalPointer) << "deleting the current element moves on";
}

TEST_F(Hash, SavedPointerIsRestoredOnlyWhileItsElementExists)
{
    add(&ht, "a", 1);
    add(&ht, "b", 2);
    zend_hash_move_forward(&ht);
    HashPointer saved;
    EXPECT_TRUE(zend_hash_get_pointer(&ht, &saved));
    // Moves the pointer away from the saved element, so that restoring it has a visible effect.
    zend_hash_internal_pointer_reset(&ht);
    EXPECT_TRUE(zend_hash_set_pointer(&ht, &saved));
    EXPECT_EQ(ht.pListTail, ht.pInternalPointer);

    // The pointer now stands on "a". The failed restore must leave it there instead of setting it
    // to the deleted "b".
    zend_hash_internal_pointer_reset(&ht);
    zend_hash_del(&ht, "b", 2);
    EXPECT_FALSE(zend_hash_set_pointer(&ht, &saved));
    EXPECT_EQ(ht.pListHead, ht.pInternalPointer);
}

int copies;
// Only counts its calls. The values are plain numbers in disguise, so copying the pointer is
// enough and no table owns anything behind it.
void count_copy(void *pElement)
{
    copies++;
}

TEST_F(Hash, CopyDuplicatesEveryElementAndTheInternalPointer)
{
    add(&ht, "a", 1);
    add_index(&ht, 7, 2);
    add(&ht, "c", 3);
    zend_hash_move_forward(&ht);

    // Has no destructor, so destroying the copy does not add to the log.
    HashTable target;
    zend_hash_init(&target, 0, NULL, NULL, 0);
    copies = 0;
    zend_hash_copy(&target, &ht, count_copy, NULL, sizeof(void *));
    EXPECT_EQ(3, copies);
    EXPECT_EQ(contents(&ht), contents(&target));
    // The highest integer key copied is 7, so the next free index of the target is 8.
    EXPECT_EQ(8u, zend_hash_next_free_element(&target));
    EXPECT_NE(ht.pListHead->arKey, target.pListHead->arKey) << "keys are copied";
    ASSERT_NE((Bucket *) NULL, target.pInternalPointer);
    EXPECT_EQ(7u, target.pInternalPointer->h);
    EXPECT_TRUE(hash_is_consistent(&target));
    zend_hash_destroy(&target);
}

// Called once for each source element. Counts the questions through pParam and accepts odd values
// only.
zend_bool only_odd(HashTable *target, void *source_data, zend_hash_key *hash_key, void *pParam)
{
    ++*(int *) pParam;
    return values_long(source_data) % 2;
}

TEST_F(Hash, MergeOverwritesOrKeepsAndMergeExAsksFirst)
{
    ht.pDestructor = NULL;
    add(&ht, "a", 1);
    add_index(&ht, 0, 2);

    HashTable src;
    zend_hash_init(&src, 0, NULL, NULL, 0);
    add(&src, "a", 10);
    add_index(&src, 0, 20);
    add(&src, "b", 31);
    add_index(&src, 4, 41);

    copies = 0;
    // With the overwrite flag at 0 the existing keys a and 0 keep their values, and only b and 4
    // are added.
    zend_hash_merge(&ht, &src, count_copy, NULL, sizeof(void *), 0);
    EXPECT_EQ("a=1 0=2 b=31 4=41", contents(&ht));
    EXPECT_EQ(2, copies) << "only the elements added are copied";
    EXPECT_EQ(ht.pListHead, ht.pInternalPointer);

    copies = 0;
    // With the flag at 1 all four keys already exist and are replaced, so the copy function runs
    // four times.
    zend_hash_merge(&ht, &src, count_copy, NULL, sizeof(void *), 1);
    EXPECT_EQ("a=10 0=20 b=31 4=41", contents(&ht));
    EXPECT_EQ(4, copies);

    HashTable target;
    zend_hash_init(&target, 0, NULL, NULL, 0);
    int asked = 0;
    copies = 0;
    // The check is asked about all four elements, refuses 10 and 20 and accepts 31 and 41. Only
    // accepted elements reach the copy function.
    zend_hash_merge_ex(&target, &src, count_copy, sizeof(void *), only_odd, &asked);
    EXPECT_EQ("b=31 4=41", contents(&target));
    EXPECT_EQ(4, asked);
    EXPECT_EQ(2, copies);
    zend_hash_destroy(&target);
    zend_hash_destroy(&src);
}

// Receives pointers to Bucket pointers, hence the extra dereference. Dividing by 10 makes values
// such as 31, 32 and 33 equal, so their final order shows whether the sort is stable.
int compare_values(const void *a, const void *b, void ***tsrm_ls)
{
    long x = values_long((*(Bucket **) a)->pData) / 10;
    long y = values_long((*(Bucket **) b)->pData) / 10;
    return x < y ? -1 : x > y;
}

TEST_F(Hash, SortIsStableAndRenumberingReindexesFromZero)
{
    ht.pDestructor = NULL;
    const long values[] = {31, 10, 32, 11, 20, 33, 12};
    for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); i++)
        add(&ht, ("k" + std::to_string(i)).c_str(), values[i]);

    // The tens digits are 3 1 3 1 2 3 1. The group 1 keeps the order k1, k3, k6 and the group 3
    // keeps k0, k2, k5, just as they were inserted.
    zend_hash_sort(&ht, zend_qsort, compare_values, 0, tsrm_ls);
    EXPECT_EQ("k1=10 k3=11 k6=12 k4=20 k0=31 k2=32 k5=33", contents(&ht));
    EXPECT_EQ(ht.pListHead, ht.pInternalPointer);
    // Sorting relinks the list but keeps the keys, so lookup by key must still work.
    EXPECT_EQ(31, find(&ht, "k0"));

    // Renumbering drops the string keys and hands out 0 to 6 in list order. The chains must be
    // rebuilt for the new hashes, and the next free index becomes 7.
    zend_hash_sort(&ht, zend_qsort, compare_values, 1, tsrm_ls);
    EXPECT_EQ("0=10 1=11 2=12 3=20 4=31 5=32 6=33", contents(&ht));
    EXPECT_EQ(7u, zend_hash_next_free_element(&ht));
    EXPECT_EQ(20, find_index(&ht, 3));
    EXPECT_EQ(-1, find(&ht, "k4"));
    EXPECT_TRUE(hash_is_consistent(&ht));
}

TEST_F(Hash, RenumberingASingleElementMakesItIndexZero)
{
    add(&ht, "only", 5);
    // One element needs no sorting, but its key must still be replaced, so a shortcut for small
    // tables may not skip the renumbering.
    zend_hash_sort(&ht, zend_qsort, compare_values, 1, tsrm_ls);
    EXPECT_EQ("0=5", contents(&ht));
}

// Unlike the sort callback, this one is given pointers to the data itself, not to buckets.
int compare_longs(const void *a, const void *b, void ***tsrm_ls)
{
    long x = values_long((void *) a), y = values_long((void *) b);
    return x < y ? -1 : x > y;
}

TEST_F(Hash, CompareOrderedLooksAtKeysAndOrderUnorderedOnlyAtKeys)
{
    HashTable other;
    zend_hash_init(&other, 0, NULL, NULL, 0);
    ht.pDestructor = NULL;
    add(&ht, "a", 1);
    add_index(&ht, 3, 2);
    add_index(&other, 3, 2);
    add(&other, "a", 1);

    // Both tables hold the same pairs in opposite order. That is equal with the ordered flag at 0
    // and different with it at 1, where the first keys, a and 3, already disagree.
    EXPECT_EQ(0, zend_hash_compare(&ht, &other, compare_longs, 0, tsrm_ls));
    EXPECT_NE(0, zend_hash_compare(&ht, &other, compare_longs, 1, tsrm_ls));
    add(&other, "b", 0);
    EXPECT_LT(zend_hash_compare(&ht, &other, compare_longs, 0, tsrm_ls), 0) << "fewer elements";
    zend_hash_del(&other, "b", 2);
    // Both tables are back to two elements, so the values decide: 1 against 5 gives a negative
    // result.
    add(&other, "a", 5);
    EXPECT_LT(zend_hash_compare(&ht, &other, compare_longs, 0, tsrm_ls), 0);
    zend_hash_del(&other, "a", 2);
    // The counts still match, but "a" has no partner in other, which gives 1 and not a comparison
    // of values.
    add(&other, "z", 1);
    EXPECT_EQ(1, zend_hash_compare(&ht, &other, compare_longs, 0, tsrm_ls)) << "missing key";
    EXPECT_EQ(0, ht.nApplyCount);
    zend_hash_destroy(&other);
}

TEST_F(Hash, MinmaxFindsTheFirstSmallestAndLargest)
{
    void *pData;
    ht.pDestructor = NULL;
    // An empty table has no smallest element: the call fails and sets pData to NULL.
    EXPECT_EQ(FAILURE, zend_hash_minmax(&ht, compare_values, 0, &pData, tsrm_ls));
    EXPECT_EQ(nullptr, pData);
    const long values[] = {21, 10, 35, 11, 30};
    for (long i = 0; i < 5; i++)
        add_index(&ht, i, values[i]);
    // By tens, the values are 2 1 3 1 3. The smallest is shared by 10 and 11 and the largest by 35
    // and 30; the earlier element wins each time.
    ASSERT_EQ(SUCCESS, zend_hash_minmax(&ht, compare_values, 0, &pData, tsrm_ls));
    EXPECT_EQ(10, values_long(pData));
    ASSERT_EQ(SUCCESS, zend_hash_minmax(&ht, compare_values, 1, &pData, tsrm_ls));
    EXPECT_EQ(35, values_long(pData));
}

TEST(HashNumericStr, DecimalIntegersWithinLongRangeBecomeIndexes)
{
    // The limits are those of a 32-bit long. 3000000000 has as many digits as LONG_MAX and would
    // wrap to a negative number, while 10000000000 would wrap to the harmless-looking 1410065408,
    // so the digit count matters too. Forms such as "012" and "-0" stay strings because the
    // integer would not print back as the same text.
    const struct { const char *key; int numeric; long idx; } cases[] = {
        {"0", 1, 0},
        {"12", 1, 12},
        {"-3", 1, -3},
        {"2147483647", 1, LONG_MAX},
        {"-2147483648", 1, LONG_MIN},
        {"2147483648", 0, 0},
        {"-2147483649", 0, 0},
        {"3000000000", 0, 0},
        {"10000000000", 0, 0},
        {"012", 0, 0},
        {"00", 0, 0},
        {"-0", 0, 0},
        {"-", 0, 0},
        {"", 0, 0},
        {"1e3", 0, 0},
        {" 1", 0, 0},
        {"1 ", 0, 0},
        {"+1", 0, 0},
        {"0x1", 0, 0},
    };
    for (const auto &c : cases) {
        ulong idx = 12345;
        EXPECT_EQ(c.numeric, zend_handle_numeric_str(c.key, strlen(c.key) + 1, &idx)) << c.key;
        if (c.numeric) {
            EXPECT_EQ(c.idx, (long) idx) << c.key;
        }
    }
    ulong idx;
    // With length 2 the last byte counted is '2' and not the NUL, so the text is not taken as a
    // number.
    EXPECT_EQ(0, zend_handle_numeric_str("12", 2, &idx)) << "the length must count the NUL";
}

TEST_F(Hash, SymtableSendsNumericStringsToIntegerKeys)
{
    void *d = values_ptr(1), *pData;
    // "12" is stored under index 12, while "012" stays a string because of its leading zero. The
    // two are separate elements.
    zend_symtable_update(&ht, "12", 3, &d, sizeof(void *), NULL);
    zend_symtable_update(&ht, "012", 4, &d, sizeof(void *), NULL);
    EXPECT_EQ(HASH_KEY_IS_LONG, zend_hash_get_current_key_type(&ht));
    EXPECT_EQ(1, find_index(&ht, 12));
    EXPECT_EQ(1, find(&ht, "012"));
    // The converted key counts as an integer key, so it moves the next free index to 13.
    EXPECT_EQ(13u, zend_hash_next_free_element(&ht));
    EXPECT_EQ(SUCCESS, zend_symtable_find(&ht, "12", 3, &pData));
    EXPECT_TRUE(zend_symtable_exists(&ht, "012", 4));
    EXPECT_FALSE(zend_symtable_exists(&ht, "13", 3));
    EXPECT_EQ(SUCCESS, zend_symtable_del(&ht, "12", 3));
    EXPECT_FALSE(zend_hash_index_exists(&ht, 12));
}

TEST_F(Hash, RenamingTheCurrentKeyKeepsItsPlaceAndData)
{
    add(&ht, "a", 1);
    add(&ht, "b", 2);
    add(&ht, "c", 3);
    HashPosition pos = ht.pListHead->pListNext;

    // The length 18 is 17 characters and the NUL. pos is passed by address because a longer key
    // may need a new bucket, and the caller's position must then follow it.
    EXPECT_EQ(SUCCESS, zend_hash_update_current_key_ex(&ht, HASH_KEY_IS_STRING, "a much longer key",
                                                       18, 0, HASH_UPDATE_KEY_ANYWAY, &pos));
    EXPECT_EQ("a=1 a much longer key=2 c=3", contents(&ht));
    EXPECT_EQ(ht.pListHead->pListNext, pos);
    EXPECT_TRUE(hash_is_consistent(&ht));
    EXPECT_EQ(2, find(&ht, "a much longer key"));
    EXPECT_EQ(-1, find(&ht, "b"));

    // For an integer key the string and length are unused and 40 is the new index.
    EXPECT_EQ(SUCCESS,
              zend_hash_update_current_key_ex(&ht, HASH_KEY_IS_LONG, NULL, 0, 40,
                                              HASH_UPDATE_KEY_ANYWAY, &pos));
    EXPECT_EQ("a=1 40=2 c=3", contents(&ht));
    EXPECT_EQ(2, find_index(&ht, 40));

    EXPECT_EQ(SUCCESS, zend_hash_update_current_key_ex(&ht, HASH_KEY_IS_STRING, "x", 2, 0,
                                                       HASH_UPDATE_KEY_ANYWAY, &pos));
    EXPECT_EQ("a=1 x=2 c=3", contents(&ht));
    // Renaming changes only the key, so no value may be destroyed on the way.
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(Hash, RenamingOntoAnExistingKeyDropsOneOfTheTwo)
{
    add(&ht, "a", 1);
    add(&ht, "b", 2);
    add(&ht, "c", 3);
    HashPosition pos = ht.pListHead->pListNext;

    /* Anyway: the other element with the key goes. */
    EXPECT_EQ(SUCCESS, zend_hash_update_current_key_ex(&ht, HASH_KEY_IS_STRING, "c", 2, 0,
                                                       HASH_UPDATE_KEY_ANYWAY, &pos));
    // The element b=2 takes over the key "c" at its own place, and the old c=3 is destroyed.
    EXPECT_EQ("a=1 c=2", contents(&ht));
    EXPECT_EQ(std::vector<long>({3}), destroyed);

    /* If-after: the current element gives way when it comes after the other. */
    EXPECT_EQ(FAILURE, zend_hash_update_current_key_ex(&ht, HASH_KEY_IS_STRING, "a", 2, 0,
                                                       HASH_UPDATE_KEY_IF_AFTER, &pos));
    // The current element c=2 stood after a=1, so it was deleted and the call reported FAILURE.
    // pos no longer refers to a live element.
    EXPECT_EQ("a=1", contents(&ht));
    EXPECT_EQ(std::vector<long>({3, 2}), destroyed);

    /* If-before: the other element goes when the current one comes after it. */
    add(&ht, "d", 4);
    // The old position was deleted above, so pos has to be set again before it is used.
    pos = ht.pListTail;
    EXPECT_EQ(SUCCESS, zend_hash_update_current_key_ex(&ht, HASH_KEY_IS_STRING, "a", 2, 0,
                                                       HASH_UPDATE_KEY_IF_BEFORE, &pos));
    // The current element d=4 comes after a=1, so a=1 is destroyed and the value 4 takes over the
    // key "a".
    EXPECT_EQ("a=4", contents(&ht));
    EXPECT_EQ(std::vector<long>({3, 2, 1}), destroyed);
}

TEST(HashPersistent, PersistentTablesStayOutOfRequestMemory)
{
    TSRMLS_FETCH();
    // Measured before any table exists, as the baseline for both halves of the test.
    size_t before = zend_memory_usage(0, tsrm_ls);
    HashTable ht;
    zend_hash_init(&ht, 0, NULL, NULL, 1);
    for (long i = 0; i < 50; i++)
        add(&ht, ("key" + std::to_string(i)).c_str(), i);
    // Fifty elements also force the table to grow, so buckets and slot array alike must come from
    // outside request memory.
    EXPECT_EQ(before, zend_memory_usage(0, tsrm_ls));
    zend_hash_destroy(&ht);

    zend_hash_init(&ht, 0, NULL, NULL, 0);
    add(&ht, "key", 1);
    EXPECT_GT(zend_memory_usage(0, tsrm_ls), before);
    zend_hash_destroy(&ht);
    // Usage must fall back to the baseline, which shows that destroying the table returned all it
    // took.
    EXPECT_EQ(before, zend_memory_usage(0, tsrm_ls));
}

} // namespace
