/*
** vm_env.cpp: the engine and request set-up of the executor tests.
*/
#include "vm_env.h"

#include "php_main.h"

// Both buffers outlive a single test: the callbacks append to them, output() and errors() take and
// empty them, and SetUp() clears them.
static std::string request_output;
static std::string recorded_errors;

static int test_ub_write(const char *str, unsigned int str_length, void ***tsrm_ls)
{
    // Appending by length keeps NUL bytes in the output.
    request_output.append(str, str_length);
    return (int) str_length;
}

static const char *error_kind(int type)
{
    switch (type) {
        case E_WARNING:
        case E_USER_WARNING:
        case E_COMPILE_WARNING:
            return "Warning";
        case E_NOTICE:
        case E_USER_NOTICE:
            return "Notice";
        case E_STRICT:
            return "Strict Standards";
        case E_DEPRECATED:
        case E_USER_DEPRECATED:
            return "Deprecated";
        case E_RECOVERABLE_ERROR:
            return "Catchable fatal error";
        default:
            return "Fatal error";
    }
}

static void record_error(int type, const char *error_filename, const uint error_lineno,
                         const char *format, va_list args)
{
    TSRMLS_FETCH();
    // Longer messages are cut to 4095 characters and a terminator.
    char message[4096];

    vsnprintf(message, sizeof(message), format, args);
    if (EG(error_reporting) & type) {
        recorded_errors += std::string(error_kind(type)) + ": " + message + " on line " +
                           std::to_string(error_lineno) + "\n";
    }
    // Fatal kinds bail out even when error_reporting hides their text. The bailout is a longjmp,
    // so no object with a destructor may be alive here.
    if (type & (E_ERROR | E_CORE_ERROR | E_COMPILE_ERROR | E_USER_ERROR | E_RECOVERABLE_ERROR)) {
        zend_bailout();
    }
}

static sapi_module_struct test_sapi = {
    "embed", "Executor tests", NULL, NULL, NULL, NULL, test_ub_write, NULL, NULL,
    NULL, NULL, NULL, NULL, NULL, 1, 1, 1, NULL, NULL,
};

class VmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        tsrm_startup(1, 1, 0, NULL);
        sapi_startup(&test_sapi);
        ASSERT_EQ(SUCCESS, php_module_startup(&test_sapi, NULL, 0));
        zend_startup_executor();
        // Must follow php_module_startup, which installs PHP's own error callback.
        zend_error_cb = record_error;
    }
    void TearDown() override
    {
        TSRMLS_FETCH();
        php_module_shutdown(tsrm_ls);
        sapi_shutdown();
        tsrm_shutdown();
    }
};

// Registered during static initialisation, before the tests run; googletest owns and deletes the
// object.
static ::testing::Environment *const vm_environment =
    ::testing::AddGlobalTestEnvironment(new VmEnvironment);

void VmTest::SetUp()
{
    tsrm_ls = (void ***) ts_resource(0);
    // If this fails, the test body is skipped but TearDown() still runs.
    ASSERT_EQ(SUCCESS, php_request_startup(tsrm_ls));
    /* until the request start-up makes the argument stack itself */
    own_argument_stack = !EG(argument_stack);
    if (own_argument_stack) {
        zend_vm_stack_init(tsrm_ls);
    }
    EG(error_reporting) = E_ALL | E_STRICT;
    /* the global symbol table takes its buckets on first use: it gets them
    ** now, so that heap() sees only what scripts keep */
    {
        zval *warm;

        ALLOC_INIT_ZVAL(warm);
        // The table takes over the only reference, which clear_globals() then releases. The key
        // length is 5, as it counts the terminating NUL.
        zend_hash_update(&EG(symbol_table), "warm", sizeof("warm"), &warm, sizeof(zval *), NULL);
        clear_globals();
    }
    request_output.clear();
    recorded_errors.clear();
}

/* User functions live in the thread's function table only for the request
** that declared them. */
static int remove_user_function(void *data, void ***tsrm_ls)
{
    zend_function *function = (zend_function *) data;

    // Internal functions were registered at module start-up and must survive for later tests.
    if (function->type != ZEND_USER_FUNCTION) {
        return ZEND_HASH_APPLY_KEEP;
    }
    destroy_op_array(&function->op_array, tsrm_ls);
    return ZEND_HASH_APPLY_REMOVE;
}

void VmTest::TearDown()
{
    zend_hash_apply(EG(function_table), remove_user_function, tsrm_ls);
    // A stack made by the request start-up is left to the request shutdown.
    if (own_argument_stack) {
        zend_vm_stack_destroy(tsrm_ls);
    }
    php_request_shutdown(NULL);
}

bool VmTest::run(zend_op_array *op_array)
{
    // A bailout jumps past the assignment below, leaving this false; volatile keeps the value
    // reliable across the longjmp.
    volatile bool completed = false;

    EG(active_op_array) = op_array;
    EG(return_value_ptr_ptr) = NULL;
    zend_try {
        zend_execute(op_array, tsrm_ls);
        completed = true;
    } zend_end_try();
    // Reached after success and bailout alike, so the caller must pass an emalloc'ed op array and
    // not touch it afterwards.
    destroy_op_array(op_array, tsrm_ls);
    efree(op_array);
    return completed;
}

std::string VmTest::output(void)
{
    std::string taken = request_output;

    request_output.clear();
    return taken;
}

std::string VmTest::errors(void)
{
    std::string taken = recorded_errors;

    recorded_errors.clear();
    return taken;
}

size_t VmTest::heap(void)
{
    // Zero asks for the bytes in use, not the larger segments reserved from the system.
    return zend_memory_usage(0, tsrm_ls);
}

void VmTest::clear_globals(void)
{
    // Cleaning drops the entries but keeps the bucket array, so heap() readings stay comparable.
    zend_hash_clean(&EG(symbol_table));
}
