/*
** test_extensions.cpp: the Zend-extension list without libraries:
** registration, lookup, resource handles, start-up with refusals, and the
** handlers called in list order.
*/
#include "modules_engine.h"

// Log that the handlers below append to in the order they are called. Extension handlers are plain
// function pointers without a context argument, so the tests share this one list and compare it
// with the expected sequence.
static std::vector<std::string> calls;

static std::string name_of(zend_extension *extension)
{
    return extension->name;
}

static int startup_ok(zend_extension *extension)
{
    calls.push_back("startup " + name_of(extension));
    return SUCCESS;
}

// Records the call before refusing, so a test can tell a refusal from a handler that was never
// called.
static int startup_refuses(zend_extension *extension)
{
    calls.push_back("refuse " + name_of(extension));
    return FAILURE;
}

static void shutdown_record(zend_extension *extension)
{
    calls.push_back("shutdown " + name_of(extension));
}

// The argument is the newly registered extension, not the one whose handler this is.
static void message_first(int message, void *arg)
{
    calls.push_back("first heard of " + name_of((zend_extension *) arg));
}

static void op_array_first(zend_op_array *op_array)
{
    calls.push_back("first op_array");
}

static void op_array_second(zend_op_array *op_array)
{
    calls.push_back("second op_array");
}

static void ctor_second(zend_op_array *op_array)
{
    calls.push_back("second ctor");
}

static void dtor_first(zend_op_array *op_array)
{
    calls.push_back("first dtor");
}

// A minimal extension: it starts, records its shutdown and has no resource handle, shown by -1.
// The other handlers are null until a test sets them. The casts are needed because the fields are
// not const.
static zend_extension make_extension(const char *name)
{
    zend_extension e = {};

    e.name = (char *) name;
    e.version = (char *) "1.0";
    e.startup = startup_ok;
    e.shutdown = shutdown_record;
    e.resource_number = -1;
    return e;
}

class ExtensionList : public ModulesEngine {
protected:
    void SetUp() override
    {
        ModulesEngine::SetUp();
        // The log outlives each test, so it is emptied once the engine is up.
        calls.clear();
    }
};

TEST_F(ExtensionList, RegistrationCopiesInLoadOrder)
{
    zend_extension first = make_extension("First");
    zend_extension second = make_extension("Second");
    int handle;

    first.message_handler = message_first;
    ASSERT_EQ(SUCCESS, zend_register_extension(&first, NULL));
    ASSERT_EQ(SUCCESS, zend_register_extension(&second, &handle));

    EXPECT_EQ((std::vector<std::string>{"First", "Second"}), extension_names());
    zend_extension *registered = zend_get_extension("Second");
    ASSERT_NE(nullptr, registered);
    EXPECT_NE(&second, registered) << "the list holds a copy";
    // Only the address of handle matters; its value is never read.
    EXPECT_EQ(&handle, registered->handle);
    EXPECT_EQ(-1, registered->resource_number);
    EXPECT_EQ(nullptr, zend_get_extension("second")) << "names are exact";
    // First hears nothing about itself, as it is not yet in the list when it is registered. Second
    // has no message handler.
    EXPECT_EQ((std::vector<std::string>{"first heard of Second"}), calls)
        << "earlier extensions hear of a new one; it does not hear of itself";
}

TEST_F(ExtensionList, ResourceHandlesRunOut)
{
    // One more than there are handles, to see the request that goes beyond the limit.
    zend_extension extensions[ZEND_MAX_RESERVED_RESOURCES + 1];

    for (int i = 0; i < ZEND_MAX_RESERVED_RESOURCES; i++) {
        extensions[i] = make_extension("handle");
        EXPECT_EQ(i, zend_get_resource_handle(&extensions[i]));
        EXPECT_EQ(i, extensions[i].resource_number);
    }
    extensions[ZEND_MAX_RESERVED_RESOURCES] = make_extension("late");
    EXPECT_EQ(-1, zend_get_resource_handle(&extensions[ZEND_MAX_RESERVED_RESOURCES]));
    // Still the -1 from make_extension: a refused request leaves no number behind.
    EXPECT_EQ(-1, extensions[ZEND_MAX_RESERVED_RESOURCES].resource_number);

    // Ending and restarting the list resets the count of handles given out. It also leaves a
    // started list for TearDown, which shuts down the whole engine.
    zend_shutdown_extensions();
    zend_startup_extensions_mechanism();
    zend_extension again = make_extension("again");
    EXPECT_EQ(0, zend_get_resource_handle(&again)) << "a new start hands them out anew";
}

TEST_F(ExtensionList, StartupDropsExtensionsThatRefuse)
{
    zend_extension a = make_extension("A");
    zend_extension b = make_extension("B");
    zend_extension c = make_extension("C");
    zend_extension d = make_extension("D");

    b.startup = startup_refuses;
    // A missing start-up handler is no refusal: C is not called but stays in the list.
    c.startup = NULL;
    for (zend_extension *e : {&a, &b, &c, &d})
        zend_register_extension(e, NULL);
    ASSERT_EQ(SUCCESS, zend_startup_extensions());

    EXPECT_EQ((std::vector<std::string>{"startup A", "refuse B", "startup D"}), calls);
    // B alone is removed, and the others keep their order.
    EXPECT_EQ((std::vector<std::string>{"A", "C", "D"}), extension_names());
    EXPECT_EQ(3u, zend_extensions.count);

    // Drops the start-up entries so that the next comparison sees the shutdown calls alone.
    calls.clear();
    zend_shutdown_extensions();
    // C is shut down although it had no start-up handler to call.
    EXPECT_EQ((std::vector<std::string>{"shutdown A", "shutdown C", "shutdown D"}), calls);
    EXPECT_EQ(0u, zend_extensions.count);
    // The list was shut down above, so it is started again before TearDown ends the engine.
    zend_startup_extensions_mechanism();
}

TEST_F(ExtensionList, OpArrayHandlersRunInListOrder)
{
    zend_extension first = make_extension("First");
    zend_extension second = make_extension("Second");
    // Sits between the other two without any op_array handler, to show that null handlers are
    // passed over and the walk goes on.
    zend_extension none = make_extension("None");
    zend_op_array op_array;

    first.op_array_handler = op_array_first;
    first.op_array_dtor = dtor_first;
    second.op_array_handler = op_array_second;
    second.op_array_ctor = ctor_second;
    zend_register_extension(&first, NULL);
    zend_register_extension(&none, NULL);
    zend_register_extension(&second, NULL);

    memset(&op_array, 0, sizeof(op_array));
    zend_extension_op_array_ctor(&op_array);
    zend_extension_op_array_handler(&op_array);
    zend_extension_op_array_dtor(&op_array);
    // The constructor is set in Second alone and the destructor in First alone, so each gives one
    // entry. Both have the handler, and First was registered earlier.
    EXPECT_EQ((std::vector<std::string>{"second ctor", "first op_array", "second op_array",
                                        "first dtor"}),
              calls);
}
