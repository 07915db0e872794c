/*
** test_loading.cpp: modules and Zend extensions loaded from libraries, as
** php.ini's extension= and zend_extension= lines load them: the load
** order, a library that is both, every refusal with its message, and
** what a loaded module brings (functions, a per-thread setting, a
** constant).
*/
#include "modules_engine.h"

#define FIXTURE(name) FIXTURE_DIR "/" name

static void write_text(const char *text)
{
    zend_write(text, strlen(text));
}

static int third_startup(zend_extension *extension)
{
    write_text("third: startup\n");
    return SUCCESS;
}

class Loading : public ModulesEngine {
protected:
    int load_module(const char *filename)
    {
        return php_load_extension((char *) filename, MODULE_PERSISTENT, 0, tsrm_ls);
    }

    /* Calls a function of the process table with long arguments and
    ** gives its result as text. */
    std::string call_function(const char *name, std::vector<long> args)
    {
        std::vector<zval *> argv;
        zval result;
        std::string text = "(null)";
        zend_function *f = function(name);

        if (!f)
            return "(no function)";
        for (long l : args)
            argv.push_back(new_long(l));
        call(f, argv, &result);
        for (zval *z : argv)
            zval_ptr_dtor(&z);
        if (Z_TYPE(result) == IS_STRING)
            text = Z_STRVAL(result);
        else if (Z_TYPE(result) == IS_LONG)
            text = std::to_string(Z_LVAL(result));
        zval_dtor(&result);
        return text;
    }

    /* The text written since the last call. */
    std::string output(void)
    {
        std::string text = transcript();

        forget_output();
        return text;
    }
};

TEST_F(Loading, ModuleLibraryBringsFunctionsSettingAndConstant)
{
    ASSERT_EQ(SUCCESS, load_module(FIXTURE("sample_module.so")));
    zend_module_entry *module = registered("sample");
    ASSERT_NE(nullptr, module);
    EXPECT_NE(nullptr, module->handle);
    EXPECT_EQ(MODULE_PERSISTENT, module->type);
    EXPECT_EQ(0, module->module_started) << "started later, with the others";
    EXPECT_NE(nullptr, function("sample_add"));
    EXPECT_EQ("", output());

    ASSERT_EQ(SUCCESS, zend_startup_modules(tsrm_ls));
    EXPECT_EQ("sample: module startup\n", output());
    EXPECT_TRUE(errors().empty());

    zval answer;
    ASSERT_TRUE(zend_get_constant("SAMPLE_ANSWER", sizeof("SAMPLE_ANSWER") - 1, &answer, tsrm_ls));
    EXPECT_EQ(42, Z_LVAL(answer));
    EXPECT_EQ("hello", call_function("sample_greeting", {})) << "the thread's setting";
    EXPECT_EQ("3", call_function("sample_add", {2}));
    EXPECT_EQ("9", call_function("sample_add", {4, 5}));
    EXPECT_EQ("(null)", call_function("sample_add", {}));
    ASSERT_EQ(1u, errors().size());
    EXPECT_EQ("sample_add() expects at least 1 parameter, 0 given", errors()[0].message);

    zend_activate_modules(tsrm_ls);
    zend_deactivate_modules(tsrm_ls);
    EXPECT_EQ("sample: request startup\nsample: request shutdown\n", output());
    shutdown_engine();
    EXPECT_EQ("sample: module shutdown\n", output());
}

TEST_F(Loading, BareNameIsLookedUpInExtensionDir)
{
    static const zend_ini_entry plain_dir[] = {
        ZEND_INI_ENTRY("extension_dir", FIXTURE_DIR, ZEND_INI_SYSTEM, NULL)
    ZEND_INI_END()
    static const zend_ini_entry slash_dir[] = {
        ZEND_INI_ENTRY("extension_dir", FIXTURE_DIR "/", ZEND_INI_SYSTEM, NULL)
    ZEND_INI_END()

    for (const zend_ini_entry *entries : {plain_dir, slash_dir}) {
        forget_output();
        ASSERT_EQ(SUCCESS, zend_register_ini_entries(entries, 0, tsrm_ls));
        EXPECT_EQ(SUCCESS, load_module("sample_module.so")) << entries->value;
        EXPECT_NE(nullptr, registered("sample"));
        EXPECT_EQ(FAILURE, load_module("missing.so"));
        ASSERT_EQ(1u, errors().size());
        EXPECT_EQ(0u, errors()[0].message.find("Unable to load dynamic library '" FIXTURE_DIR
                                               "/missing.so' - "))
            << errors()[0].message;
        zend_unregister_module(registered("sample"));
        zend_unregister_ini_entries(0, tsrm_ls);
    }
}

TEST_F(Loading, ModuleRefusals)
{
    static const struct {
        const char *filename;
        const char *message;
        bool prefix_only; /* the system's own reason follows */
    } cases[] = {
        {FIXTURE("missing.so"), "Unable to load dynamic library '" FIXTURE("missing.so") "' - ",
         true},
        {FIXTURE("no_entry.so"),
         "Invalid library (maybe not a PHP library) '" FIXTURE("no_entry.so") "'", false},
        {FIXTURE("sample_zend_ext.so"),
         "Invalid library (maybe not a PHP library) '" FIXTURE("sample_zend_ext.so") "'", false},
        {FIXTURE("module_bad_api.so"),
         "bad: Unable to initialize module\n"
         "Module compiled with module API=20090626\n"
         "PHP    compiled with module API=20100525\n"
         "These options need to match\n",
         false},
        {FIXTURE("module_bad_build.so"),
         "bad: Unable to initialize module\n"
         "Module compiled with build ID=API20100525,NTS\n"
         "PHP    compiled with build ID=API20100525,TS,VC9\n"
         "These options need to match\n",
         false},
    };
    int count = zend_hash_num_elements(&module_registry);

    for (const auto &c : cases) {
        forget_output();
        EXPECT_EQ(FAILURE, load_module(c.filename)) << c.filename;
        ASSERT_EQ(1u, errors().size()) << c.filename;
        EXPECT_EQ(E_CORE_WARNING, errors()[0].type);
        if (c.prefix_only)
            EXPECT_EQ(0u, errors()[0].message.find(c.message)) << errors()[0].message;
        else
            EXPECT_EQ(c.message, errors()[0].message);
        EXPECT_EQ(count, zend_hash_num_elements(&module_registry));
    }

    forget_output();
    ASSERT_EQ(SUCCESS, load_module(FIXTURE("sample_module.so")));
    EXPECT_EQ(FAILURE, load_module(FIXTURE("sample_module.so")));
    ASSERT_EQ(1u, errors().size());
    EXPECT_EQ("Module 'sample' already loaded", errors()[0].message);
    EXPECT_NE(nullptr, registered("sample")) << "the first one stays";
}

TEST_F(Loading, ZendExtensionRefusals)
{
    static const struct {
        const char *path;
        const char *message;
        bool prefix_only;
    } cases[] = {
        {FIXTURE("missing.so"), "Failed loading " FIXTURE("missing.so") ":  ", true},
        {FIXTURE("no_entry.so"), FIXTURE("no_entry.so") " doesn't appear to be a valid Zend extension\n",
         false},
        {FIXTURE("sample_module.so"),
         FIXTURE("sample_module.so") " doesn't appear to be a valid Zend extension\n", false},
        {FIXTURE("zend_ext_old_api.so"),
         "Bad Extension requires Zend Engine API version 220090626.\n"
         "The Zend Engine API version 220100525 which is installed, is newer.\n"
         "Contact Bad Author at https://bad.invalid/ for a later version of Bad Extension.\n\n",
         false},
        {FIXTURE("zend_ext_new_api.so"),
         "Bad Extension requires Zend Engine API version 320200101.\n"
         "The Zend Engine API version 220100525 which is installed, is outdated.\n\n",
         false},
        {FIXTURE("zend_ext_bad_build.so"),
         "Cannot load Bad Extension - it was built with configuration API220100525,NTS, "
         "whereas running engine is API220100525,TS,VC9\n",
         false},
    };

    for (const auto &c : cases) {
        int result = SUCCESS;
        std::string text = capture_stderr([&] { result = zend_load_extension(c.path); });

        EXPECT_EQ(FAILURE, result) << c.path;
        if (c.prefix_only)
            EXPECT_EQ(0u, text.find(c.message)) << text;
        else
            EXPECT_EQ(c.message, text);
        EXPECT_EQ(0u, zend_extensions.count);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(Loading, ZendExtensionsStartAfterEveryModule)
{
    ASSERT_EQ(SUCCESS, zend_load_extension(FIXTURE("sample_zend_ext.so")));
    ASSERT_EQ(SUCCESS, load_module(FIXTURE("sample_module.so")));
    EXPECT_NE(nullptr, zend_get_extension("Sample Zend Extension")->handle);

    ASSERT_EQ(SUCCESS, zend_startup_modules(tsrm_ls));
    ASSERT_EQ(SUCCESS, zend_startup_extensions());
    EXPECT_EQ("sample: module startup\nsample_zend_ext: startup\n", output());
    EXPECT_EQ((std::vector<std::string>{"Sample Zend Extension"}), extension_names());

    shutdown_engine();
    EXPECT_EQ("sample: module shutdown\nsample_zend_ext: shutdown\n", output());
}

TEST_F(Loading, LibraryLoadedAsModuleRegistersItsExtensionAndMovesToTheHead)
{
    ASSERT_EQ(SUCCESS, zend_load_extension(FIXTURE("sample_zend_ext.so")));
    ASSERT_EQ(SUCCESS, load_module(FIXTURE("sample_combined.so")));

    ASSERT_EQ(SUCCESS, zend_startup_modules(tsrm_ls));
    EXPECT_EQ("combined: module startup\n", output());
    EXPECT_EQ((std::vector<std::string>{"Combined Extension", "Sample Zend Extension"}),
              extension_names());

    ASSERT_EQ(SUCCESS, zend_startup_extensions());
    EXPECT_EQ("combined: zend startup\n"
              "sample_zend_ext: startup\n"
              "combined: back at the head\n",
              output())
        << "the walk goes on with the element that followed the one that left";
    EXPECT_EQ((std::vector<std::string>{"Combined Extension", "Sample Zend Extension"}),
              extension_names());
    EXPECT_EQ(2u, zend_extensions.count);
    EXPECT_EQ(zend_extensions.tail->prev, zend_extensions.head);

    zend_op_array op_array;
    memset(&op_array, 0, sizeof(op_array));
    zend_extension_op_array_handler(&op_array);
    EXPECT_EQ("combined: op_array\nsample_zend_ext: op_array\n", output());
}

TEST_F(Loading, LibraryLoadedAsZendExtensionStartsItsModule)
{
    zend_extension third = {};

    third.name = (char *) "Third";
    third.startup = third_startup;
    ASSERT_EQ(SUCCESS, zend_load_extension(FIXTURE("sample_zend_ext.so")));
    ASSERT_EQ(SUCCESS, zend_load_extension(FIXTURE("sample_combined.so")));
    ASSERT_EQ(SUCCESS, zend_register_extension(&third, NULL));
    EXPECT_EQ("sample_zend_ext: Combined Extension\nsample_zend_ext: Third\n", output())
        << "extensions hear of those registered after them";

    ASSERT_EQ(SUCCESS, zend_startup_modules(tsrm_ls));
    EXPECT_EQ(nullptr, registered("combined"));
    ASSERT_EQ(SUCCESS, zend_startup_extensions());
    EXPECT_EQ("sample_zend_ext: startup\n"
              "combined: zend startup\n"
              "combined: module startup\n"
              "third: startup\n"
              "combined: back at the head\n",
              output());
    EXPECT_EQ((std::vector<std::string>{"Combined Extension", "Sample Zend Extension", "Third"}),
              extension_names());
    ASSERT_NE(nullptr, registered("combined"));
    EXPECT_EQ(1, registered("combined")->module_started);
    EXPECT_EQ("combined", call_function("combined_hello", {}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(Loading, TemporaryModuleLivesForOneRequest)
{
    ASSERT_EQ(SUCCESS, php_load_extension((char *) FIXTURE("sample_module.so"), MODULE_TEMPORARY,
                                          0, tsrm_ls));
    EXPECT_EQ("sample: module startup\nsample: request startup\n", output())
        << "loaded during a request, it starts at once";
    ASSERT_NE(nullptr, registered("sample"));
    EXPECT_EQ(MODULE_TEMPORARY, registered("sample")->type);

    EXPECT_EQ(FAILURE, php_load_extension((char *) FIXTURE("no_entry.so"), MODULE_TEMPORARY, 0,
                                          tsrm_ls));
    ASSERT_EQ(1u, errors().size());
    EXPECT_EQ(E_WARNING, errors()[0].type);

    EG(full_tables_cleanup) = 1;
    zend_deactivate_modules(tsrm_ls);
    zend_post_deactivate_modules(tsrm_ls);
    EXPECT_EQ("sample: request shutdown\nsample: module shutdown\n", output());
    EXPECT_EQ(nullptr, registered("sample"));
    EXPECT_EQ(nullptr, function("sample_add"));
    zval answer;
    EXPECT_FALSE(zend_get_constant("SAMPLE_ANSWER", sizeof("SAMPLE_ANSWER") - 1, &answer, tsrm_ls));
}
