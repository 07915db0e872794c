/*
** test_functions.cpp: registering function tables: the internal function
** records, duplicate names, and the methods of internal classes.
*/
#include "modules_engine.h"

// Gives the tables a valid, non-null handler whose address can be compared; no test calls it. The
// tests pass entry lists to zend_register_functions and then look at the records, the errors
// raised and what is left in the table.
static ZEND_NAMED_FUNCTION(noop_handler)
{
}

// Declares a function that returns by reference and has one required argument out of two, the
// second taken by reference.
ZEND_BEGIN_ARG_INFO_EX(arginfo_two_required_one, 0, 1, 1)
    ZEND_ARG_INFO(0, a)
    ZEND_ARG_INFO(1, b)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO(arginfo_all_required, 0)
    ZEND_ARG_INFO(0, a)
    ZEND_ARG_INFO(0, b)
    ZEND_ARG_INFO(0, c)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO(arginfo_one, 0)
    ZEND_ARG_INFO(0, a)
ZEND_END_ARG_INFO()

class FunctionTable : public ModulesEngine {
protected:
    // A table apart from the engine's own, so the element counts cover nothing but what the test
    // registers.
    HashTable table;

    void SetUp() override
    {
        ModulesEngine::SetUp();
        zend_hash_init(&table, 8, NULL, NULL, 1);
    }
    void TearDown() override
    {
        // Destroyed while the engine is still up, in reverse order of SetUp.
        zend_hash_destroy(&table);
        ModulesEngine::TearDown();
    }
    // Looks the name up exactly as given, so callers must pass it in lower case. The key length
    // includes the terminating null. The result points into the table.
    zend_internal_function *find(const char *lcname)
    {
        zend_function *f;

        if (zend_hash_find(&table, lcname, strlen(lcname) + 1, (void **) &f) != SUCCESS)
            return nullptr;
        return &f->internal_function;
    }
};

TEST_F(FunctionTable, RecordsCarryEntryAndModule)
{
    static const zend_function_entry functions[] = {
        ZEND_RAW_FENTRY("MixedCase", noop_handler, arginfo_two_required_one, 0)
        ZEND_RAW_FENTRY("all_required", noop_handler, arginfo_all_required, 0)
        {"bare", noop_handler, NULL, 0, 0},
        ZEND_FE_END
    };
    zend_module_entry owner = {};

    // Registration takes the owning module from this global. It is reset right after, since owner
    // is a local of the test.
    EG(current_module) = &owner;
    ASSERT_EQ(SUCCESS, zend_register_functions(NULL, functions, &table, MODULE_PERSISTENT, tsrm_ls));
    EG(current_module) = NULL;

    EXPECT_EQ(3, zend_hash_num_elements(&table));
    // The table is keyed by the lower-case name, while the record keeps the spelling of the entry,
    // as checked below.
    EXPECT_EQ(nullptr, find("MixedCase"));
    zend_internal_function *f = find("mixedcase");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(ZEND_INTERNAL_FUNCTION, f->type);
    EXPECT_STREQ("MixedCase", f->function_name);
    EXPECT_EQ(noop_handler, f->handler);
    EXPECT_EQ(&owner, f->module);
    EXPECT_EQ(nullptr, f->scope);
    // Element 0 describes the function as a whole, so the arguments begin at element 1. The array
    // has three elements, which leaves two arguments.
    EXPECT_EQ(&arginfo_two_required_one[1], f->arg_info);
    EXPECT_EQ(2u, f->num_args);
    EXPECT_EQ(1u, f->required_num_args);
    // The entry gave no flags: public is the default, and the return by reference comes from
    // element 0 of the argument info.
    EXPECT_EQ((zend_uint) (ZEND_ACC_PUBLIC | ZEND_ACC_RETURN_REFERENCE), f->fn_flags);

    f = find("all_required");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(3u, f->required_num_args) << "required -1 means every argument";
    EXPECT_EQ((zend_uint) ZEND_ACC_PUBLIC, f->fn_flags);

    f = find("bare");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(nullptr, f->arg_info);
    // Without argument info there is nothing to count, and no error is raised for it.
    EXPECT_EQ(0u, f->num_args);
    EXPECT_TRUE(errors().empty());
}

TEST_F(FunctionTable, DuplicateNameUndoesTheList)
{
    static const zend_function_entry first[] = {
        ZEND_RAW_FENTRY("taken", noop_handler, arginfo_one, 0)
        ZEND_FE_END
    };
    // "Taken" clashes with "taken" because keys are in lower case. It stands in the middle so that
    // one entry before it has to be undone and one after it must not get in.
    static const zend_function_entry second[] = {
        ZEND_RAW_FENTRY("fresh", noop_handler, arginfo_one, 0)
        ZEND_RAW_FENTRY("Taken", noop_handler, arginfo_one, 0)
        ZEND_RAW_FENTRY("later", noop_handler, arginfo_one, 0)
        ZEND_FE_END
    };
    // The module type decides the level: a persistent module gets the core warning, a temporary
    // one the ordinary warning.
    static const struct {
        int type;
        int level;
    } cases[] = {{MODULE_PERSISTENT, E_CORE_WARNING}, {MODULE_TEMPORARY, E_WARNING}};

    ASSERT_EQ(SUCCESS, zend_register_functions(NULL, first, &table, MODULE_PERSISTENT, tsrm_ls));
    zend_internal_function *original = find("taken");
    for (const auto &c : cases) {
        // Each round must count its own error alone.
        forget_output();
        EXPECT_EQ(FAILURE, zend_register_functions(NULL, second, &table, c.type, tsrm_ls));
        ASSERT_EQ(1u, errors().size());
        EXPECT_EQ(c.level, errors()[0].type);
        EXPECT_EQ("Function registration failed - duplicate name - Taken", errors()[0].message);
        EXPECT_EQ(nullptr, find("fresh"));
        EXPECT_EQ(nullptr, find("later"));
        // The same pointer as before: undoing the list must take out its own entries, not the
        // older one that it clashed with.
        EXPECT_EQ(original, find("taken"));
        EXPECT_EQ(1, zend_hash_num_elements(&table));
    }
}

// "a" and "b" are already in when "A" clashes. The names after it are still checked, so "B" is
// reported as well, while "c" is free and gives no message. The table then ends up empty, as "a"
// and "b" came from the same list.
TEST_F(FunctionTable, DuplicateWithinOneListNamesEveryTakenName)
{
    static const zend_function_entry functions[] = {
        ZEND_RAW_FENTRY("a", noop_handler, arginfo_one, 0)
        ZEND_RAW_FENTRY("b", noop_handler, arginfo_one, 0)
        ZEND_RAW_FENTRY("A", noop_handler, arginfo_one, 0)
        ZEND_RAW_FENTRY("c", noop_handler, arginfo_one, 0)
        ZEND_RAW_FENTRY("B", noop_handler, arginfo_one, 0)
        ZEND_FE_END
    };

    EXPECT_EQ(FAILURE, zend_register_functions(NULL, functions, &table, MODULE_PERSISTENT, tsrm_ls));
    ASSERT_EQ(2u, errors().size());
    EXPECT_EQ("Function registration failed - duplicate name - A", errors()[0].message);
    EXPECT_EQ("Function registration failed - duplicate name - B", errors()[1].message);
    EXPECT_EQ(0, zend_hash_num_elements(&table));
}

TEST_F(FunctionTable, DefaultTableIsTheProcessTable)
{
    static const zend_function_entry functions[] = {
        ZEND_RAW_FENTRY("process_wide", noop_handler, arginfo_one, 0)
        ZEND_FE_END
    };

    // A null table stands for the process function table, the one that function() searches.
    ASSERT_EQ(SUCCESS, zend_register_functions(NULL, functions, NULL, MODULE_PERSISTENT, tsrm_ls));
    EXPECT_NE(nullptr, function("process_wide"));
    // A count of -1 means up to the end marker of the list.
    zend_unregister_functions(functions, -1, NULL, tsrm_ls);
    EXPECT_EQ(nullptr, function("process_wide"));
}

/* Methods of an internal class. */

class MethodTable : public ModulesEngine {
protected:
    zend_class_entry ce;

    void SetUp() override
    {
        ModulesEngine::SetUp();
        // Zeroing makes the pointers to magic methods null and the flags empty, so whatever a test
        // finds there was set by the registration.
        memset(&ce, 0, sizeof(ce));
        ce.type = ZEND_INTERNAL_CLASS;
        zend_hash_init(&ce.function_table, 8, NULL, NULL, 1);
    }
    void TearDown() override
    {
        zend_hash_destroy(&ce.function_table);
        ModulesEngine::TearDown();
    }
    // The class name has to be set before registering, because it picks out an old-style
    // constructor and appears in the messages. The class keeps the pointer, so name must outlive
    // its use; the tests pass literals.
    int register_methods(const char *name, const zend_function_entry *methods)
    {
        ce.name = name;
        ce.name_length = strlen(name);
        return zend_register_functions(&ce, methods, &ce.function_table, MODULE_PERSISTENT,
                                       tsrm_ls);
    }
};

TEST_F(MethodTable, MagicMethodsAreBoundToTheClass)
{
    // Three entries break a rule on purpose: __destruct declares an argument, __callStatic is not
    // static and __clone is. Greeter, named like the class, comes before __construct to compete
    // for the constructor.
    static const zend_function_entry methods[] = {
        ZEND_RAW_FENTRY("Greeter", noop_handler, NULL, ZEND_ACC_PUBLIC)
        ZEND_RAW_FENTRY("__construct", noop_handler, NULL, ZEND_ACC_PUBLIC)
        ZEND_RAW_FENTRY("__destruct", noop_handler, arginfo_one, ZEND_ACC_PUBLIC)
        ZEND_RAW_FENTRY("__get", noop_handler, arginfo_one, ZEND_ACC_PUBLIC)
        ZEND_RAW_FENTRY("__callStatic", noop_handler, NULL, ZEND_ACC_PUBLIC)
        ZEND_RAW_FENTRY("__clone", noop_handler, NULL, ZEND_ACC_PUBLIC | ZEND_ACC_STATIC)
        ZEND_RAW_FENTRY("greet", noop_handler, NULL, ZEND_ACC_PROTECTED)
        ZEND_FE_END
    };

    // The broken rules raise messages but do not make the registration fail.
    ASSERT_EQ(SUCCESS, register_methods("Greeter", methods));
    ASSERT_NE(nullptr, ce.constructor);
    EXPECT_STREQ("__construct", ce.constructor->common.function_name)
        << "__construct wins over the old-style constructor";
    // The entry said public only; the registration added the constructor mark.
    EXPECT_TRUE(ce.constructor->common.fn_flags & ZEND_ACC_CTOR);
    ASSERT_NE(nullptr, ce.destructor);
    EXPECT_TRUE(ce.destructor->common.fn_flags & ZEND_ACC_DTOR);
    ASSERT_NE(nullptr, ce.__get);
    EXPECT_STREQ("__get", ce.__get->common.function_name);
    ASSERT_NE(nullptr, ce.__callstatic);
    // Made static by the registration although the entry was not, besides the message about it.
    EXPECT_TRUE(ce.__callstatic->common.fn_flags & ZEND_ACC_STATIC);
    ASSERT_NE(nullptr, ce.clone);
    // Not in the list, so still null.
    EXPECT_EQ(nullptr, ce.__set);
    EXPECT_EQ(&ce, ce.__get->common.scope);

    zend_function *greet;
    // Five letters and the terminating null.
    ASSERT_EQ(SUCCESS, zend_hash_find(&ce.function_table, "greet", 6, (void **) &greet));
    // An ordinary method keeps exactly the flags of its entry.
    EXPECT_EQ((zend_uint) ZEND_ACC_PROTECTED, greet->common.fn_flags);

    std::vector<std::string> messages;
    for (const auto &e : errors())
        messages.push_back(e.message);
    // The order is that of the checks and not of the list, where __callStatic comes before
    // __clone.
    EXPECT_EQ((std::vector<std::string>{
                  "Destructor Greeter::__destruct() cannot take arguments",
                  "Greeter::__clone() cannot be static",
                  "Method Greeter::__callStatic() must be static",
              }),
              messages);
}

TEST_F(MethodTable, OldStyleConstructorWithoutConstruct)
{
    static const zend_function_entry methods[] = {
        ZEND_RAW_FENTRY("run", noop_handler, NULL, ZEND_ACC_PUBLIC)
        ZEND_RAW_FENTRY("Legacy", noop_handler, NULL, ZEND_ACC_PUBLIC)
        ZEND_FE_END
    };

    // The class is "legacy" and the method "Legacy": the match ignores case, and the record keeps
    // the method's own spelling. "run" comes first but is not taken for a constructor.
    ASSERT_EQ(SUCCESS, register_methods("legacy", methods));
    ASSERT_NE(nullptr, ce.constructor);
    EXPECT_STREQ("Legacy", ce.constructor->common.function_name);
    EXPECT_TRUE(ce.constructor->common.fn_flags & ZEND_ACC_CTOR);
}

TEST_F(MethodTable, AbstractAndRefusedMethods)
{
    static const zend_function_entry abstract_methods[] = {
        ZEND_RAW_FENTRY("count", NULL, NULL, ZEND_ACC_PUBLIC | ZEND_ACC_ABSTRACT)
        ZEND_FE_END
    };
    // The abstract method comes first so that there is something to take out when "count" is
    // refused.
    static const zend_function_entry concrete_in_interface[] = {
        ZEND_RAW_FENTRY("first", NULL, NULL, ZEND_ACC_PUBLIC | ZEND_ACC_ABSTRACT)
        ZEND_RAW_FENTRY("count", noop_handler, NULL, ZEND_ACC_PUBLIC)
        ZEND_FE_END
    };
    // A null handler is refused here because the entry lacks the abstract flag; "count" in the
    // first list has the flag and passes.
    static const zend_function_entry null_handler[] = {
        ZEND_RAW_FENTRY("ok", noop_handler, NULL, ZEND_ACC_PUBLIC)
        ZEND_RAW_FENTRY("bar", NULL, NULL, ZEND_ACC_PUBLIC)
        ZEND_FE_END
    };
    static const struct {
        zend_uint ce_flags;
        const zend_function_entry *methods;
        int result;
        const char *message;
        // An abstract method marks an ordinary class as both implicitly and explicitly abstract,
        // an interface as implicitly abstract only. In the third row that mark from "first" stays
        // although the registration fails; in the last no abstract method is met, so the flags
        // stay 0.
        zend_uint ce_flags_after;
    } cases[] = {
        {0, abstract_methods, SUCCESS, NULL,
         ZEND_ACC_IMPLICIT_ABSTRACT_CLASS | ZEND_ACC_EXPLICIT_ABSTRACT_CLASS},
        {ZEND_ACC_INTERFACE, abstract_methods, SUCCESS, NULL,
         ZEND_ACC_INTERFACE | ZEND_ACC_IMPLICIT_ABSTRACT_CLASS},
        {ZEND_ACC_INTERFACE, concrete_in_interface, FAILURE,
         "Interface Foo cannot contain non abstract method count()",
         ZEND_ACC_INTERFACE | ZEND_ACC_IMPLICIT_ABSTRACT_CLASS},
        {0, null_handler, FAILURE, "Method Foo::bar() cannot be a NULL function", 0},
    };

    for (const auto &c : cases) {
        forget_output();
        // Accepted rows leave their methods in the table, and "count" comes up again in the next
        // row, where it would be a duplicate name.
        zend_hash_clean(&ce.function_table);
        // Registration adds to the flags, so each row starts from its own value.
        ce.ce_flags = c.ce_flags;
        EXPECT_EQ(c.result, register_methods("Foo", c.methods));
        EXPECT_EQ(c.ce_flags_after, ce.ce_flags);
        // A null message marks the rows that must succeed without raising anything.
        if (c.message) {
            ASSERT_EQ(1u, errors().size());
            EXPECT_EQ(E_CORE_WARNING, errors()[0].type);
            EXPECT_EQ(c.message, errors()[0].message);
            EXPECT_EQ(0, zend_hash_num_elements(&ce.function_table))
                << "the methods before the refused one are taken out again";
        } else {
            EXPECT_TRUE(errors().empty());
        }
    }
}
