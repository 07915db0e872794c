/*
** test_llist.cpp: the linked list: order of adds and prepends, deletion
** with destructors, the walks, sort, copy, and lists relinked by hand.
*/
#include <vector>

#include "values_engine.h"

namespace {

// The tests drive an engine list through its public calls and compare the result with plain int
// vectors. Two helpers flatten a list forwards and backwards, so a broken next or prev link shows
// up in one of them. The fixture's list runs record_dtor on elements it drops, and the vector here
// keeps their values in order of destruction. SetUp empties that vector before it builds the list,
// so a test sees its own deletions and not those of an earlier TearDown.
std::vector<int> destroyed;

// The list passes a pointer to the data inside the element, so the int is read out here, while the
// element still exists.
void record_dtor(void *data)
{
    destroyed.push_back(*(int *) data);
}

// The position is kept in the local pos, so this walk leaves the cursor stored in the list alone.
// A NULL data pointer ends the walk, and an empty list gives an empty vector.
std::vector<int> items(zend_llist *l)
{
    std::vector<int> out;
    zend_llist_position pos;
    for (int *p = (int *) zend_llist_get_first_ex(l, &pos); p;
         p = (int *) zend_llist_get_next_ex(l, &pos))
        out.push_back(*p);
    return out;
}

// This walk uses the cursor stored in the list, unlike items(), and follows the prev links from
// the tail.
std::vector<int> items_backwards(zend_llist *l)
{
    std::vector<int> out;
    for (int *p = (int *) zend_llist_get_last(l); p; p = (int *) zend_llist_get_prev(l))
        out.push_back(*p);
    return out;
}

class LList : public ::testing::Test {
protected:
    zend_llist l;
    void ***tsrm_ls;

    void SetUp() override
    {
        tsrm_ls = (void ***) ts_resource_ex(0, NULL);
        destroyed.clear();
        // The element size is that of one int, and the final 0 asks for request memory, not the
        // process heap.
        zend_llist_init(&l, sizeof(int), record_dtor, 0);
    }
    void TearDown() override { zend_llist_destroy(&l); }

    // One loop variable serves all the adds, which works because the list copies the int and does
    // not keep the address.
    void fill(std::initializer_list<int> values)
    {
        for (int v : values)
            zend_llist_add_element(&l, &v);
    }
};

TEST_F(LList, AddAppendsPrependPutsFirstAndBothWalksAgree)
{
    EXPECT_EQ(nullptr, zend_llist_get_first(&l));
    EXPECT_EQ(nullptr, zend_llist_get_last(&l));
    fill({2, 3});
    int one = 1;
    zend_llist_prepend_element(&l, &one);
    // Changing the source after the call shows whether the list holds its own copy: a stored
    // address would make the first item 100.
    one = 100;
    EXPECT_EQ(std::vector<int>({1, 2, 3}), items(&l)) << "the element is copied";
    EXPECT_EQ(std::vector<int>({3, 2, 1}), items_backwards(&l));
    EXPECT_EQ(3, zend_llist_count(&l));
    // The walk functions return the address of the data inside the element, not of the element.
    EXPECT_EQ((void *) l.head->data, zend_llist_get_first(&l));
}

TEST_F(LList, PrependIntoAnEmptyListSetsBothEnds)
{
    int v = 9;
    zend_llist_prepend_element(&l, &v);
    EXPECT_EQ(l.head, l.tail);
    EXPECT_EQ(std::vector<int>({9}), items_backwards(&l));
}

// The comparison for deletion answers nonzero on a match, the reverse of a sort callback, where
// equal is 0.
int equal_ints(void *a, void *b)
{
    return *(int *) a == *(int *) b;
}

TEST_F(LList, DelElementRemovesTheFirstMatchAndRunsTheDestructor)
{
    fill({1, 2, 3, 2});
    int two = 2, absent = 7;
    // Both 2s match, but the one after 1 goes and the last stays, so {1, 2, 3, 2} becomes {1, 3,
    // 2}.
    zend_llist_del_element(&l, &two, equal_ints);
    EXPECT_EQ(std::vector<int>({1, 3, 2}), items(&l));
    EXPECT_EQ(std::vector<int>({2}), destroyed);
    // A value that is not found leaves the count alone and is no error.
    zend_llist_del_element(&l, &absent, equal_ints);
    EXPECT_EQ(3, zend_llist_count(&l));

    int one = 1;
    // These two deletions hit the ends of {1, 3, 2}: removing 1 must move head and removing 2 must
    // move tail. The 3 left over must then be both.
    zend_llist_del_element(&l, &one, equal_ints);
    zend_llist_del_element(&l, &two, equal_ints);
    EXPECT_EQ(std::vector<int>({3}), items_backwards(&l));
    EXPECT_EQ(l.head, l.tail);
}

TEST_F(LList, RemoveTailShortensFromTheEnd)
{
    fill({1, 2});
    EXPECT_NE((void *) NULL, zend_llist_remove_tail(&l));
    EXPECT_EQ(std::vector<int>({1}), items_backwards(&l));
    // Removing the last element must reset both ends, or the next call would not see an empty list
    // and return NULL.
    EXPECT_NE((void *) NULL, zend_llist_remove_tail(&l));
    EXPECT_EQ(nullptr, l.head);
    EXPECT_EQ(nullptr, l.tail);
    EXPECT_EQ(nullptr, zend_llist_remove_tail(&l));
    EXPECT_EQ(std::vector<int>({2, 1}), destroyed);
    EXPECT_EQ(0, zend_llist_count(&l));
}

TEST_F(LList, CleanDestroysEverythingAndLeavesAUsableList)
{
    fill({1, 2, 3});
    zend_llist_clean(&l);
    EXPECT_EQ(std::vector<int>({1, 2, 3}), destroyed);
    EXPECT_EQ(0, zend_llist_count(&l));
    // An add after the clean would link to a freed element if head or tail still held the old
    // addresses.
    fill({4});
    EXPECT_EQ(std::vector<int>({4}), items(&l));
}

std::vector<int> applied;
void note(void *data, void ***tsrm_ls)
{
    applied.push_back(*(int *) data);
}
void note_plus(void *data, void *arg, void ***tsrm_ls)
{
    applied.push_back(*(int *) data + *(int *) arg);
}
// The list is consumed by va_arg, so each element needs a fresh start to read 4 and 5 again. The
// count is folded in as thousands: element 1 gives 100 + 40 + 5 + 2000 = 2145.
void note_args(void *data, int num_args, va_list args, void ***tsrm_ls)
{
    int a = va_arg(args, int), b = va_arg(args, int);
    applied.push_back(*(int *) data * 100 + a * 10 + b + num_args * 1000);
}
// A nonzero result tells zend_llist_apply_with_del to delete the element.
int odd(void *data)
{
    return *(int *) data % 2;
}

TEST_F(LList, ApplyVisitsInOrderAndApplyWithDelDeletesWhatItIsTold)
{
    fill({1, 2, 3});
    applied.clear();
    zend_llist_apply(&l, note, tsrm_ls);
    int ten = 10;
    zend_llist_apply_with_argument(&l, note_plus, &ten, tsrm_ls);
    zend_llist_apply_with_arguments(&l, note_args, tsrm_ls, 2, 4, 5);
    EXPECT_EQ(std::vector<int>({1, 2, 3, 11, 12, 13, 2145, 2245, 2345}), applied)
        << "every element gets the arguments from the start";

    zend_llist_apply_with_del(&l, odd);
    EXPECT_EQ(std::vector<int>({2}), items(&l));
    EXPECT_EQ(std::vector<int>({1, 3}), destroyed);
}

// The sort hands over the addresses of element pointers, hence the double dereference. Dropping
// the units makes 31 and 32 equal, so their final order depends on the sort's stability alone.
int compare_tens(const zend_llist_element **a, const zend_llist_element **b, void ***tsrm_ls)
{
    int x = *(const int *) (*a)->data / 10, y = *(const int *) (*b)->data / 10;
    return x < y ? -1 : x > y;
}

TEST_F(LList, SortIsStableAndRelinksBothDirections)
{
    // By tens the input reads 3, 1, 3, 1, 2, 1. The equal ones must keep their input order: 10,
    // 11, 12, then 20, then 31, 32.
    fill({31, 10, 32, 11, 20, 12});
    zend_llist_sort(&l, compare_tens, tsrm_ls);
    EXPECT_EQ(std::vector<int>({10, 11, 12, 20, 31, 32}), items(&l));
    EXPECT_EQ(std::vector<int>({32, 31, 20, 12, 11, 10}), items_backwards(&l));
    // Sorting relinks elements and drops none, so no destructor may run.
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(LList, CopyDuplicatesTheElements)
{
    fill({1, 2});
    zend_llist copy;
    // The copy needs no zend_llist_init first: it takes the element size and the destructor from
    // the source.
    zend_llist_copy(&copy, &l);
    *(int *) copy.head->data = 50;
    EXPECT_EQ(std::vector<int>({50, 2}), items(&copy));
    EXPECT_EQ(std::vector<int>({1, 2}), items(&l));
    EXPECT_EQ(l.dtor, copy.dtor);
    zend_llist_destroy(&copy);
    // The copy's destructor saw 50 and 2, its own data. The elements of l are still alive at this
    // point.
    EXPECT_EQ(std::vector<int>({50, 2}), destroyed);
}

TEST_F(LList, ElementsRelinkedByHandAreWalkedAndFreedAsTheyStand)
{
    /* Moving the tail to the front through the links alone, as code that
    ** reorders an engine list does. */
    fill({1, 2, 3});
    // The order matters: prev of the moved element is read before it is cleared, and the old head
    // is linked in before head is overwritten. With 1, 2, 3 the tail becomes 2, and 3 goes in
    // front of 1.
    zend_llist_element *moved = l.tail;
    l.tail = moved->prev;
    l.tail->next = NULL;
    moved->prev = NULL;
    moved->next = l.head;
    l.head->prev = moved;
    l.head = moved;
    EXPECT_EQ(std::vector<int>({3, 1, 2}), items(&l));
    EXPECT_EQ(std::vector<int>({2, 1, 3}), items_backwards(&l));
    // The data starts right after the next and prev pointers, with no padding between.
    EXPECT_EQ(offsetof(zend_llist_element, data), 2 * sizeof(void *));

    zend_llist_destroy(&l);
    EXPECT_EQ(std::vector<int>({3, 1, 2}), destroyed);
}

TEST(LListPersistent, PersistentListsStayOutOfRequestMemory)
{
    TSRMLS_FETCH();
    // The usage is read before the list exists, so an element taken from request memory would
    // raise the second figure.
    size_t before = zend_memory_usage(0, tsrm_ls);
    zend_llist l;
    zend_llist_init(&l, 64, NULL, 1);
    char block[64] = "x";
    for (int i = 0; i < 10; i++)
        zend_llist_add_element(&l, block);
    EXPECT_EQ(before, zend_memory_usage(0, tsrm_ls));
    zend_llist_destroy(&l);
}

} // namespace
