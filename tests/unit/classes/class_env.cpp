/*
** class_env.cpp: the engine and class builders shared by the class tests.
*/
#include "class_env.h"

// Builds a running request and the class entries that the class tests work on. SetUp takes the
// engine through startup into a request, which the user class builders need because they allocate
// from the request heap. The entries that internal_class and user_class hand out are in no class
// table, so a test releases them itself with destroy_zend_class. Lookups give null for a missing
// name, and inherit turns a fatal error into its text.
void ClassTest::SetUp()
{
    CoreEngine::SetUp();
    finish_startup();
    start_request();
}

zend_class_entry *ClassTest::internal_class(const char *name,
                                            const zend_function_entry *methods)
{
    zend_class_entry ce;
    zend_class_entry *registered;
    std::string lcname(name);

    INIT_CLASS_ENTRY_EX(ce, name, strlen(name), methods);
    registered = zend_register_internal_class(&ce, tsrm_ls);
    for (char &c : lcname) {
        c = (char) tolower((unsigned char) c);
    }
    // Table keys are lowercased and their lengths count the closing NUL: "Base" is removed as
    // "base" with length 5.
    EXPECT_EQ(SUCCESS, zend_hash_del(CG(class_table), lcname.c_str(), lcname.size() + 1));
    return registered;
}

zend_class_entry *ClassTest::user_class(const char *name, zend_uint ce_flags)
{
    zend_class_entry *ce = (zend_class_entry *) emalloc(sizeof(zend_class_entry));

    memset(ce, 0, sizeof(*ce));
    ce->type = ZEND_USER_CLASS;
    ce->name = estrdup(name);
    ce->name_length = strlen(name);
    zend_initialize_class_data(ce, 1, tsrm_ls);
    // Set after zend_initialize_class_data, which resets ce_flags to 0; the type must be in place
    // before that call, which chooses tables by it.
    ce->ce_flags = ce_flags;
    return ce;
}

zend_function *ClassTest::user_method(zend_class_entry *ce, const char *lcname,
                                      zend_uint fn_flags)
{
    zend_function function, *added = nullptr;

    init_op_array(&function.op_array, ZEND_USER_FUNCTION, 1, tsrm_ls);
    function.op_array.function_name = estrdup(lcname);
    function.op_array.scope = ce;
    function.op_array.fn_flags = fn_flags;
    // The table keeps a byte copy of the local function, so added points at the copy inside the
    // table.
    zend_hash_update(&ce->function_table, lcname, strlen(lcname) + 1, &function,
                     sizeof(zend_function), (void **) &added);
    return added;
}

zend_property_info *ClassTest::property_info(zend_class_entry *ce, const char *name)
{
    zend_property_info *info = nullptr;

    zend_hash_find(&ce->properties_info, name, strlen(name) + 1, (void **) &info);
    return info;
}

zval *ClassTest::constant(zend_class_entry *ce, const char *name)
{
    zval **value = nullptr;

    return zend_hash_find(&ce->constants_table, name, strlen(name) + 1, (void **) &value) ==
                   SUCCESS
               ? *value
               : nullptr;
}

zend_function *ClassTest::method(zend_class_entry *ce, const char *lcname)
{
    zend_function *function = nullptr;

    zend_hash_find(&ce->function_table, lcname, strlen(lcname) + 1, (void **) &function);
    return function;
}

std::string ClassTest::inherit(zend_class_entry *child, zend_class_entry *parent)
{
    size_t before = core_errors().size();
    volatile bool bailed = false;

    zend_try {
        zend_do_inheritance(child, parent, tsrm_ls);
    } zend_catch {
        bailed = true;
    } zend_end_try();
    std::vector<core_error> errors = core_errors();
    // The error count decides the outcome: no new error must mean no bailout, and a new one must
    // come with a bailout, so a mere notice fails the test.
    if (errors.size() == before) {
        EXPECT_FALSE(bailed);
        return "";
    }
    EXPECT_TRUE(bailed);
    return errors.back().message;
}
