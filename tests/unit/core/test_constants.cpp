/*
** test_constants.cpp: registering and looking up constants: case rules,
** copies handed out, redefinition, and which constants outlive a request
** or reach other threads.
*/
#include "core_engine.h"

namespace {

// Registers constants at start-up and during a request, then reads them back by name to check case
// rules, lifetime and visibility. The fixture registers its module constants before
// finish_startup, because constants added later do not reach other threads. get and define work on
// the fixture's thread, while lookup_here takes the handle of whichever thread calls it. Sizes
// given at registration count the closing NUL; lookup lengths do not.
const int demo_module = 42;

class Constants : public CoreEngine {
protected:
    void SetUp() override
    {
        CoreEngine::SetUp();
        /* what a module registers at start-up */
        zend_register_string_constant("DEMO_NAME", sizeof("DEMO_NAME"), (char *) "spindle",
                                      CONST_CS | CONST_PERSISTENT, demo_module, tsrm_ls);
        // Without CONST_CS the name matches in any case, so DEMO_ANY_CASE finds the 7 too.
        zend_register_long_constant("Demo_Any_Case", sizeof("Demo_Any_Case"), 7,
                                    CONST_PERSISTENT, demo_module, tsrm_ls);
        finish_startup();
        start_request();
    }

    /* The constant's value as text (booleans and longs as numbers), or
    ** "<undefined>". */
    std::string get(const char *name)
    {
        zval value;

        if (!zend_get_constant(name, strlen(name), &value, tsrm_ls)) {
            return "<undefined>";
        }
        std::string text = Z_TYPE(value) == IS_STRING ? std::string(Z_STRVAL(value), Z_STRLEN(value))
                           : Z_TYPE(value) == IS_NULL ? "<null>"
                                                      : std::to_string(Z_LVAL(value));
        // The lookup handed out a copy that belongs to the caller, so it is released once the text
        // has been taken.
        zval_dtor(&value);
        return text;
    }

    // The default flags leave out CONST_PERSISTENT, so the constant ends with the request. Passing
    // 0 makes the name case-insensitive as well.
    void define(const char *name, long value, int flags = CONST_CS)
    {
        zend_register_long_constant(name, strlen(name) + 1, value, flags, PHP_USER_CONSTANT,
                                    tsrm_ls);
    }
};

TEST_F(Constants, CaseRules)
{
    define("Request_Exact", 1);
    define("Request_Any", 2, 0);

    const struct {
        const char *name;
        const char *value;
    } cases[] = {
        {"DEMO_NAME", "spindle"},     {"demo_name", "<undefined>"},
        {"Demo_Any_Case", "7"},       {"DEMO_ANY_CASE", "7"},
        {"demo_any_case", "7"},       {"Request_Exact", "1"},
        {"request_exact", "<undefined>"}, {"REQUEST_ANY", "2"},
        {"TRUE", "1"},                {"true", "1"},
        {"False", "0"},                {"E_ALL", "32767"},
        {"E_USER_DEPRECATED", "16384"}, {"ZEND_THREAD_SAFE", "1"},
        {"ZEND_DEBUG_BUILD", "0"},     {"zend_thread_safe", "<undefined>"},
        {"NOPE", "<undefined>"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.value, get(c.name)) << c.name;
    }
}

TEST_F(Constants, NullIsCaseInsensitive)
{
    zval value;

    ASSERT_TRUE(zend_get_constant("null", 4, &value, tsrm_ls));
    EXPECT_EQ(IS_NULL, Z_TYPE(value));
}

TEST_F(Constants, LookupsHandOutCopies)
{
    zval first, second;

    ASSERT_TRUE(zend_get_constant("DEMO_NAME", 9, &first, tsrm_ls));
    EXPECT_NE((char *) "spindle", Z_STRVAL(first)); /* not the registered bytes */
    EXPECT_EQ(1u, Z_REFCOUNT(first));
    // Writes into the copy; if the bytes were shared, the second lookup would read "Spindle".
    Z_STRVAL(first)[0] = 'S';
    zval_dtor(&first);

    ASSERT_TRUE(zend_get_constant("DEMO_NAME", 9, &second, tsrm_ls));
    EXPECT_STREQ("spindle", Z_STRVAL(second));
    zval_dtor(&second);
}

TEST_F(Constants, RedefinitionKeepsTheFirstValueAndNotices)
{
    define("ONCE", 1);
    define("ONCE", 2);

    EXPECT_EQ("1", get("ONCE"));
    ASSERT_EQ(1u, core_errors().size());
    EXPECT_EQ(E_NOTICE, core_errors()[0].type);
    EXPECT_EQ("Constant ONCE already defined", core_errors()[0].message);
}

TEST_F(Constants, RequestConstantsEndWithTheRequest)
{
    zval text;

    // The 1 asks for a heap copy of the literal. The registered constant takes those bytes over,
    // so text is not destroyed here.
    ZVAL_STRING(&text, "request bytes", 1);
    zend_register_stringl_constant("REQUEST_TEXT", sizeof("REQUEST_TEXT"), Z_STRVAL(text),
                                   Z_STRLEN(text), CONST_CS, PHP_USER_CONSTANT, tsrm_ls);
    EXPECT_EQ("request bytes", get("REQUEST_TEXT"));

    end_request();
    start_request();
    EXPECT_EQ("<undefined>", get("REQUEST_TEXT"));
    EXPECT_EQ("spindle", get("DEMO_NAME"));
}

TEST_F(Constants, ModuleConstantsGoWithTheirModule)
{
    // Removal goes by module number: both constants registered under 42 go, while TRUE, which
    // belongs to the engine, stays.
    clean_module_constants(demo_module, tsrm_ls);
    EXPECT_EQ("<undefined>", get("DEMO_NAME"));
    EXPECT_EQ("<undefined>", get("demo_any_case"));
    EXPECT_EQ("1", get("TRUE"));
}

struct other_thread_view {
    std::string persistent, late;
};

// Takes the handle as a parameter because the fixture's tsrm_ls belongs to the main thread and
// would show that thread's constants.
std::string lookup_here(const char *name, void ***tsrm_ls)
{
    zval value;

    if (!zend_get_constant(name, strlen(name), &value, tsrm_ls)) {
        return "<undefined>";
    }
    std::string text = Z_TYPE(value) == IS_STRING ? Z_STRVAL(value) : "?";
    zval_dtor(&value);
    return text;
}

void look_from_other_thread(void *arg)
{
    other_thread_view *view = (other_thread_view *) arg;
    TSRMLS_FETCH();

    view->persistent = lookup_here("DEMO_NAME", tsrm_ls);
    view->late = lookup_here("LATE_CONSTANT", tsrm_ls);
}

TEST_F(Constants, OtherThreadsSeeOnlyWhatStartUpRegistered)
{
    other_thread_view view;

    // CONST_PERSISTENT governs how long the constant lives, not who sees it: finish_startup has
    // already run, so the new thread does not get this one.
    zend_register_string_constant("LATE_CONSTANT", sizeof("LATE_CONSTANT"), (char *) "x",
                                  CONST_CS | CONST_PERSISTENT, PHP_USER_CONSTANT, tsrm_ls);
    // The call joins the thread before it returns, so view outlives its use there and is complete
    // when read.
    core_run_thread(look_from_other_thread, &view);
    EXPECT_EQ("spindle", view.persistent);
    EXPECT_EQ("<undefined>", view.late);
}

TEST_F(Constants, ClassConstants)
{
    zend_class_entry ce = {};
    zend_class_entry *pce = &ce;
    zval *limit;
    zval value;

    ce.name = "Box";
    ce.name_length = 3;
    // ZVAL_PTR_DTOR lets the table release the zval made below when it is destroyed at the end.
    zend_hash_init(&ce.constants_table, 8, NULL, ZVAL_PTR_DTOR, 0);
    MAKE_STD_ZVAL(limit);
    ZVAL_LONG(limit, 9);
    zend_hash_update(&ce.constants_table, "LIMIT", sizeof("LIMIT"), &limit, sizeof(zval *), NULL);
    // Class names are keyed in lower case, which is how both BOX and Box reach this entry.
    zend_hash_update(EG(class_table), "box", sizeof("box"), &pce, sizeof(zend_class_entry *),
                     NULL);

    ASSERT_TRUE(zend_get_constant_ex("BOX::LIMIT", 10, &value, NULL, 0, tsrm_ls));
    EXPECT_EQ(9, Z_LVAL(value));
    // self has no meaning without a scope, so this lookup passes &ce where the others pass NULL.
    ASSERT_TRUE(zend_get_constant_ex("self::LIMIT", 11, &value, &ce, 0, tsrm_ls));
    EXPECT_EQ(9, Z_LVAL(value));
    ASSERT_TRUE(zend_get_constant_ex("E_ALL", 5, &value, NULL, 0, tsrm_ls));
    EXPECT_EQ(E_ALL, Z_LVAL(value));

    // A class constant that cannot be resolved is a fatal error; the try catches the bailout so
    // that the message can be checked.
    zend_try {
        zend_get_constant_ex("Box::NONE", 9, &value, NULL, 0, tsrm_ls);
    } zend_end_try();
    EXPECT_EQ("Undefined class constant 'NONE'", core_errors().back().message);
    zend_try {
        zend_get_constant_ex("Crate::LIMIT", 12, &value, NULL, 0, tsrm_ls);
    } zend_end_try();
    EXPECT_EQ("Class 'Crate' not found", core_errors().back().message);

    // ce is a local, so its entry has to leave the class table before the test returns and the
    // engine shuts down.
    zend_hash_del(EG(class_table), "box", sizeof("box"));
    zend_hash_destroy(&ce.constants_table);
}

} // namespace
