/*
** values_engine.cpp: the suite's engine start-up and shutdown, the error
** callback that records what was raised, and the hash-table checker.
*/
#include <stdio.h>

#include "values_engine.h"

// Error handling is what ties these helpers together: the callback given to the engine at start-up
// stores type and text here, then leaves through zend_bailout for fatal errors. values_bails_out()
// provides the zend_try that catches this jump and reports it, after which a test can read both
// variables. They keep the last error until another replaces it. The engine itself is started once
// by a global test environment, and the hash-table checker stands apart, reading nothing but the
// table it is given.
int values_last_error_type;
std::string values_last_error;

static void values_error_cb(int type, const char *error_filename, const uint error_lineno,
                            const char *format, va_list args)
{
    char message[1024];

    // Longer messages are cut to 1023 characters and still terminated.
    vsnprintf(message, sizeof(message), format, args);
    values_last_error_type = type;
    values_last_error = message;
    // Bailout jumps away and does not return, so type and text are stored first. Warnings and
    // notices return to the code that raised them.
    if (type & (E_ERROR | E_CORE_ERROR | E_COMPILE_ERROR | E_USER_ERROR))
        zend_bailout();
}

static int values_write(const char *str, uint str_length)
{
    return (int) fwrite(str, 1, str_length, stdout);
}

class values_environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The braces zero the callbacks not set below, so none holds a stray address.
        zend_utility_functions utility = {};

        // The thread resource manager comes first, since the engine keeps its globals in it.
        // TSRMLS_FETCH has to wait until the engine has registered them.
        tsrm_startup(1, 1, 0, NULL);
        utility.error_function = values_error_cb;
        utility.printf_function = printf;
        utility.write_function = values_write;
        zend_startup(&utility, NULL);
        TSRMLS_FETCH();
        zend_post_startup(tsrm_ls);
    }

    void TearDown() override
    {
        TSRMLS_FETCH();
        // Shutdown runs in the reverse order: the engine still needs its thread resources while it
        // closes.
        zend_shutdown(tsrm_ls);
        tsrm_shutdown();
    }
};

// The registration happens during static initialisation, before the tests are run. The test
// framework takes ownership and deletes the object.
static ::testing::Environment *const values_env =
    ::testing::AddGlobalTestEnvironment(new values_environment);

int values_bails_out(void (*fn)(void *arg), void *arg)
{
    TSRMLS_FETCH();
    // A bailout is a longjmp, after which a changed local that is not volatile has no certain
    // value.
    volatile int bailed = 0;

    zend_try {
        fn(arg);
    } zend_catch {
        bailed = 1;
    } zend_end_try();
    return bailed;
}

::testing::AssertionResult hash_is_consistent(const HashTable *ht)
{
    uint forward = 0, chained = 0, i;
    const Bucket *p, *last = NULL;

    for (p = ht->pListHead; p; last = p, p = p->pListNext, forward++) {
        if (p->pListLast != last)
            return ::testing::AssertionFailure() << "broken back link at element " << forward;
        // A stored pointer lives in pDataPtr and pData must point there. A NULL pDataPtr proves
        // nothing, as it stands both for larger data and for a stored NULL pointer.
        if (p->pDataPtr && p->pData != &p->pDataPtr)
            return ::testing::AssertionFailure() << "element " << forward
                                                 << " holds a pointer but its data is elsewhere";
        // The mask picks the slot: with 8 slots it is 7, so a hash of 10 is looked for in slot 2.
        const Bucket *q = ht->arBuckets[p->h & ht->nTableMask];
        while (q && q != p)
            q = q->pNext;
        if (!q)
            return ::testing::AssertionFailure() << "element " << forward << " not in its chain";
    }
    // For an empty table last is still NULL, so pListTail must be NULL too.
    if (ht->pListTail != last)
        return ::testing::AssertionFailure() << "pListTail is not the last element";
    if (forward != ht->nNumOfElements)
        return ::testing::AssertionFailure()
               << forward << " elements listed, nNumOfElements " << ht->nNumOfElements;
    // A mask of 0 means the slots are not set up yet, so they are not read.
    for (i = 0; ht->nTableMask && i < ht->nTableSize; i++) {
        const Bucket *prev = NULL;
        for (p = ht->arBuckets[i]; p; prev = p, p = p->pNext, chained++) {
            if (p->pLast != prev || (p->h & ht->nTableMask) != i)
                return ::testing::AssertionFailure() << "broken chain in slot " << i;
        }
    }
    // The first walk found every listed element in its chain. Equal totals then rule out chained
    // elements that the list has lost.
    if (chained != ht->nNumOfElements)
        return ::testing::AssertionFailure() << chained << " elements chained";
    return ::testing::AssertionSuccess();
}
