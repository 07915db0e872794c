/*
** values_engine.h: what the value-layer tests share: the engine core started
** once for the whole suite, a hash-table consistency check, and a way to
** run code that ends in a fatal error and see the message it raised.
*/
#ifndef VALUES_ENGINE_H
#define VALUES_ENGINE_H

#include <stdint.h>
#include <string>

#include <gtest/gtest.h>

#include "zend.h"
#include "zend_globals.h"

/* The type and text of the last error the engine raised. */
extern int values_last_error_type;
extern std::string values_last_error;

/* Runs fn(arg) inside zend_try; returns 1 when it bailed out. fn must not
** leave objects with destructors on the stack when it raises. */
int values_bails_out(void (*fn)(void *arg), void *arg);

/* Both lists of the table agree with each other and with nNumOfElements,
** every element sits in the collision chain of its hash, and pointer-sized
** data is read from the bucket itself. */
::testing::AssertionResult hash_is_consistent(const HashTable *ht);

/* Pointer-sized test data. */
static inline void *values_ptr(long n)
{
    return (void *) (intptr_t) n;
}
static inline long values_long(void *pData)
{
    return (long) (intptr_t) *(void **) pData;
}

#endif
