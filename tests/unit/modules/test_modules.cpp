/*
** test_modules.cpp: the module registry without libraries: copies of the
** records, refusals, start-up in dependency order, what taking a module
** out undoes, module globals and the per-request walks.
*/
#include "modules_engine.h"

// Filled by the callbacks below in the order the engine calls them. The tests compare the whole
// list, so a missing call, an extra one or a wrong order all show. It is static because the
// callbacks are plain functions that cannot reach the fixture.
static std::vector<std::string> events;
static std::vector<std::string> failing; /* modules whose start-up fails */

// Callbacks are handed only their module's number, so the name is found by walking the registry
// until a record carries that number.
static std::string module_name(int module_number)
{
    HashPosition pos;
    zend_module_entry *module;

    for (zend_hash_internal_pointer_reset_ex(&module_registry, &pos);
         zend_hash_get_current_data_ex(&module_registry, (void **) &module, &pos) == SUCCESS;
         zend_hash_move_forward_ex(&module_registry, &pos)) {
        if (module->module_number == module_number)
            return module->name;
    }
    // Reached when no record in the registry has the number.
    return "?";
}

// Registers a constant, notes the event, and only then looks whether the module is meant to fail.
// A failing start-up thus leaves a constant behind, which lets a test check that the engine
// removes it.
static int record_startup(INIT_FUNC_ARGS)
{
    std::string name = module_name(module_number);

    std::string constant = "C_" + name;

    // During start-up the engine must point current_module at the module being started.
    EXPECT_EQ(module_number, EG(current_module)->module_number);
    // Registration counts the closing NUL in the name's length and lookup does not: "C_fine" goes
    // in with 7 here and is asked for with 6 in has_constant. The module number passed near the
    // end marks the owner, by which the constant is removed with its module.
    zend_register_long_constant(constant.c_str(), constant.size() + 1, module_number,
                                CONST_CS | CONST_PERSISTENT, module_number, tsrm_ls);
    events.push_back("startup " + name);
    for (const auto &f : failing) {
        if (f == name)
            return FAILURE;
    }
    return SUCCESS;
}

static int record_shutdown(SHUTDOWN_FUNC_ARGS)
{
    events.push_back("shutdown " + module_name(module_number));
    return SUCCESS;
}

static int record_request_startup(INIT_FUNC_ARGS)
{
    events.push_back("rinit " + module_name(module_number));
    return SUCCESS;
}

static int record_request_shutdown(SHUTDOWN_FUNC_ARGS)
{
    events.push_back("rshutdown " + module_name(module_number));
    return SUCCESS;
}

// This hook receives no arguments, so it cannot find its module's name. The template parameter
// makes a distinct function for each N, and the event carries that number instead.
template <int N> static int record_post_deactivate(void)
{
    events.push_back("post " + std::to_string(N));
    return SUCCESS;
}

// The tests only register and look up functions with this handler, so it needs no body.
static ZEND_NAMED_FUNCTION(noop_handler)
{
}

// Fills in a record that matches the running engine's API number, thread-safety setting and build
// ID. Whatever is not set here stays zero, so there are no globals and no post-deactivate hook
// unless a test adds them. The name, deps and functions are kept as pointers and must outlive the
// record.
static zend_module_entry make_module(const char *name, const zend_module_dep *deps = NULL,
                                     const zend_function_entry *functions = NULL)
{
    zend_module_entry m = {};

    m.size = sizeof(m);
    m.zend_api = ZEND_MODULE_API_NO;
    m.zts = USING_ZTS;
    m.name = name;
    m.deps = deps;
    m.functions = functions;
    m.module_startup_func = record_startup;
    m.module_shutdown_func = record_shutdown;
    m.request_startup_func = record_request_startup;
    m.request_shutdown_func = record_request_shutdown;
    m.version = "1.0";
    m.build_id = ZEND_MODULE_BUILD_ID;
    return m;
}

class ModuleRegistry : public ModulesEngine {
protected:
    void SetUp() override
    {
        // The two lists are static and outlast each fixture object, so they are emptied here to
        // keep one test's events and failures out of the next.
        ModulesEngine::SetUp();
        events.clear();
        failing.clear();
    }

    /* The registry's module names, in its order. */
    std::vector<std::string> registry_order(void)
    {
        std::vector<std::string> names;
        HashPosition pos;
        zend_module_entry *module;

        for (zend_hash_internal_pointer_reset_ex(&module_registry, &pos);
             zend_hash_get_current_data_ex(&module_registry, (void **) &module, &pos) == SUCCESS;
             zend_hash_move_forward_ex(&module_registry, &pos))
            names.push_back(module->name);
        return names;
    }

    /* Whether the constant that the module's start-up registers exists. */
    bool has_constant(const char *module_name)
    {
        // Must be built just as record_startup builds it, from the name in the record. The
        // constant is registered case-sensitively, so the spelling counts.
        std::string constant = std::string("C_") + module_name;
        zval value;

        return zend_get_constant(constant.c_str(), constant.size(), &value, tsrm_ls);
    }
};

// RefusedRegistrations tries to register shared_name a second time, in other capitals.
static const zend_function_entry mymod_functions[] = {
    ZEND_RAW_FENTRY("mymod_one", noop_handler, NULL, 0)
    ZEND_RAW_FENTRY("shared_name", noop_handler, NULL, 0)
    ZEND_FE_END
};

TEST_F(ModuleRegistry, RegistryHoldsCopiesByLowerCaseName)
{
    zend_module_entry entry = make_module("MyMod", NULL, mymod_functions);
    // Modules may already be registered, so the new module's number is compared with this count
    // and not with a fixed value.
    int before = zend_hash_num_elements(&module_registry);

    zend_module_entry *module = zend_register_internal_module(&entry, tsrm_ls);
    ASSERT_NE(nullptr, module);
    // The entry is a local variable here; the registry has to work on its own copy, and that copy
    // is what registration returns.
    EXPECT_NE(&entry, module);
    EXPECT_EQ(module, registered("mymod"));
    EXPECT_STREQ("MyMod", module->name);
    EXPECT_EQ(before + 1, module->module_number);
    EXPECT_EQ(MODULE_PERSISTENT, module->type);
    EXPECT_EQ(0, module->module_started);
    EXPECT_EQ(nullptr, EG(current_module));

    zend_function *f = function("MYMOD_ONE");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(module, f->internal_function.module) << "functions belong to the registry's copy";

    // Differs from the first name only in capitals, so both lead to the key "mymod". The warning
    // quotes the newcomer's spelling.
    zend_module_entry again = make_module("mymod");
    EXPECT_EQ(nullptr, zend_register_internal_module(&again, tsrm_ls));
    ASSERT_EQ(1u, errors().size());
    EXPECT_EQ(E_CORE_WARNING, errors()[0].type);
    EXPECT_EQ("Module 'mymod' already loaded", errors()[0].message);
}

TEST_F(ModuleRegistry, RefusedRegistrations)
{
    // The capitals differ from the registered "MyMod", so a match shows that dependency names are
    // compared without case. The entry with a NULL name ends the list.
    static const zend_module_dep conflicts[] = {
        {"MYMOD", NULL, NULL, MODULE_DEP_CONFLICTS},
        {NULL, NULL, NULL, 0},
    };
    // The first name is free and the second is taken, so registration fails half way, with
    // clash_first already added and needing to be undone.
    static const zend_function_entry clashing[] = {
        ZEND_RAW_FENTRY("clash_first", noop_handler, NULL, 0)
        ZEND_RAW_FENTRY("Shared_Name", noop_handler, NULL, 0)
        ZEND_FE_END
    };
    zend_module_entry mymod = make_module("MyMod", NULL, mymod_functions);
    zend_module_entry conflicting = make_module("rival", conflicts);
    zend_module_entry clash = make_module("clash", NULL, clashing);

    zend_module_entry *owner = zend_register_internal_module(&mymod, tsrm_ls);
    ASSERT_NE(nullptr, owner);
    int count = zend_hash_num_elements(&module_registry);

    EXPECT_EQ(nullptr, zend_register_internal_module(&conflicting, tsrm_ls));
    EXPECT_EQ(nullptr, zend_register_internal_module(&clash, tsrm_ls));

    std::vector<std::string> messages;
    for (const auto &e : errors()) {
        EXPECT_EQ(E_CORE_WARNING, e.type);
        messages.push_back(e.message);
    }
    // Two refusals give three warnings: the conflict gives one, while the clash gives one for the
    // function and one for the module.
    EXPECT_EQ((std::vector<std::string>{
                  "Cannot load module 'rival' because conflicting module 'MYMOD' is already loaded",
                  "Function registration failed - duplicate name - Shared_Name",
                  "clash: Unable to register functions, unable to load",
              }),
              messages);
    EXPECT_EQ(count, zend_hash_num_elements(&module_registry));
    EXPECT_EQ(nullptr, registered("clash"));
    EXPECT_EQ(nullptr, function("clash_first"));
    // Undoing the failed module must take out only what it added itself. Removing by name alone
    // would also drop the shared_name that belongs to mymod.
    ASSERT_NE(nullptr, function("shared_name"));
    EXPECT_EQ(owner, function("shared_name")->internal_function.module);
}

TEST_F(ModuleRegistry, StartupFollowsDependencies)
{
    static const zend_module_dep alpha_deps[] = {
        {"gamma", NULL, NULL, MODULE_DEP_REQUIRED},
        {NULL, NULL, NULL, 0},
    };
    // "Delta" must find "delta" despite the capital. The conflict with "nobody" has no effect, as
    // no such module is registered.
    static const zend_module_dep gamma_deps[] = {
        {"Delta", NULL, NULL, MODULE_DEP_OPTIONAL},
        {"nobody", NULL, NULL, MODULE_DEP_CONFLICTS},
        {NULL, NULL, NULL, 0},
    };
    // This module and the next name each other, so no order can satisfy both. The sort must still
    // end, and the pair keeps its order of registration.
    static const zend_module_dep cycle_a[] = {
        {"cycle_b", NULL, NULL, MODULE_DEP_OPTIONAL},
        {NULL, NULL, NULL, 0},
    };
    static const zend_module_dep cycle_b[] = {
        {"cycle_a", NULL, NULL, MODULE_DEP_OPTIONAL},
        {NULL, NULL, NULL, 0},
    };
    // Registered as alpha, beta, gamma, delta. Alpha has to wait for gamma and gamma for delta,
    // while beta waits for nothing, which gives beta, delta, gamma, alpha.
    zend_module_entry modules[] = {
        make_module("alpha", alpha_deps), make_module("beta"),
        make_module("gamma", gamma_deps), make_module("delta"),
        make_module("cycle_a", cycle_a), make_module("cycle_b", cycle_b),
    };

    // The exact lists compared below must hold these six modules and no others.
    zend_hash_clean(&module_registry);
    for (auto &m : modules)
        ASSERT_NE(nullptr, zend_register_internal_module(&m, tsrm_ls));
    ASSERT_EQ(SUCCESS, zend_startup_modules(tsrm_ls));

    EXPECT_EQ((std::vector<std::string>{"startup beta", "startup delta", "startup gamma",
                                        "startup alpha", "startup cycle_a", "startup cycle_b"}),
              events);
    // Start-up reorders the registry itself, so later walks over it meet the modules in dependency
    // order too.
    EXPECT_EQ((std::vector<std::string>{"beta", "delta", "gamma", "alpha", "cycle_a", "cycle_b"}),
              registry_order());
    EXPECT_TRUE(errors().empty());
    for (auto &m : modules)
        EXPECT_EQ(1, registered(m.name)->module_started) << m.name;
}

TEST_F(ModuleRegistry, ModulesThatCannotStartAreTakenOut)
{
    static const zend_module_dep needs_absent[] = {
        {"absent", NULL, NULL, MODULE_DEP_REQUIRED},
        {NULL, NULL, NULL, 0},
    };
    static const zend_function_entry broken_functions[] = {
        ZEND_RAW_FENTRY("broken_fn", noop_handler, NULL, 0)
        ZEND_FE_END
    };
    zend_module_entry needy = make_module("needy", needs_absent);
    zend_module_entry broken = make_module("broken", NULL, broken_functions);
    zend_module_entry fine = make_module("fine");

    zend_hash_clean(&module_registry);
    ASSERT_NE(nullptr, zend_register_internal_module(&needy, tsrm_ls));
    ASSERT_NE(nullptr, zend_register_internal_module(&broken, tsrm_ls));
    ASSERT_NE(nullptr, zend_register_internal_module(&fine, tsrm_ls));
    failing.push_back("broken");

    // Modules that fail are dropped one by one with a warning; the call as a whole still succeeds.
    // Needy is refused before its start-up function is called and so leaves no event, while broken
    // is called and fails.
    ASSERT_EQ(SUCCESS, zend_startup_modules(tsrm_ls));
    EXPECT_EQ((std::vector<std::string>{"startup broken", "startup fine"}), events)
        << "no shutdown for a module that did not start";
    ASSERT_EQ(2u, errors().size());
    EXPECT_EQ(E_CORE_WARNING, errors()[0].type);
    EXPECT_EQ("Cannot load module 'needy' because required module 'absent' is not loaded",
              errors()[0].message);
    EXPECT_EQ(E_CORE_WARNING, errors()[1].type);
    EXPECT_EQ("Unable to start broken module", errors()[1].message);
    EXPECT_EQ((std::vector<std::string>{"fine"}), registry_order());
    EXPECT_EQ(nullptr, function("broken_fn"));
    EXPECT_FALSE(has_constant("broken")) << "what it registered went with it";
    EXPECT_TRUE(has_constant("fine"));

    // Constants are tied to their module by number. If two modules shared one, removing the first
    // would take the constants of the second with it.
    zend_module_entry later = make_module("later");
    zend_module_entry *module = zend_register_internal_module(&later, tsrm_ls);
    ASSERT_NE(nullptr, module);
    EXPECT_NE(registered("fine")->module_number, module->module_number)
        << "numbers stay unique after modules were taken out";
}

TEST_F(ModuleRegistry, StartupModuleRegistersAndStarts)
{
    zend_module_entry late = make_module("late");
    zend_module_entry refused = make_module("refused");

    failing.push_back("refused");
    EXPECT_EQ(SUCCESS, zend_startup_module(&late));
    ASSERT_NE(nullptr, registered("late"));
    EXPECT_EQ(1, registered("late")->module_started);
    EXPECT_TRUE(has_constant("late"));

    // The start-up function did run, as the event list below shows, but its failure takes the
    // record out of the registry again.
    EXPECT_EQ(FAILURE, zend_startup_module(&refused));
    EXPECT_EQ(nullptr, registered("refused"));
    EXPECT_EQ(SUCCESS, zend_startup_module_ex(registered("late"), tsrm_ls));
    EXPECT_EQ((std::vector<std::string>{"startup late", "startup refused"}), events)
        << "a started module starts once";

    zend_unregister_module(registered("late"));
    EXPECT_EQ(nullptr, registered("late"));
    // Only the start of the event is compared, so it does not matter whether module_name still
    // finds the departing record or answers "?".
    EXPECT_EQ(0u, events.back().rfind("shutdown", 0)) << "shut down as it leaves the registry";
    EXPECT_FALSE(has_constant("late"));
}

typedef struct {
    int marker;
} test_globals;

// The engine writes the id here through globals_id_ptr. Zero means that no globals are allocated.
static ts_rsrc_id test_globals_id;

static void test_globals_ctor(void *globals, void ***tsrm_ls)
{
    ((test_globals *) globals)->marker = 1234;
}

TEST_F(ModuleRegistry, ModuleGlobalsLiveWhileTheModuleDoes)
{
    zend_module_entry entry = make_module("with_globals");

    entry.globals_size = sizeof(test_globals);
    entry.globals_id_ptr = &test_globals_id;
    entry.globals_ctor = test_globals_ctor;
    test_globals_id = 0;

    ASSERT_EQ(SUCCESS, zend_startup_module(&entry));
    ASSERT_NE(0, test_globals_id);
    // The marker can be 1234 only if the constructor ran on this thread's block.
    EXPECT_EQ(1234, ((test_globals *) ts_resource(test_globals_id))->marker);

    zend_unregister_module(registered("with_globals"));
    // Taking the module out also resets the id through the same pointer, so that no stale id stays
    // behind.
    EXPECT_EQ(0, test_globals_id);
}

TEST_F(ModuleRegistry, RequestWalks)
{
    zend_module_entry modules[] = {make_module("first"), make_module("second"),
                                   make_module("third")};

    // The second module gets neither this hook nor a request shutdown, so the walks must pass over
    // hooks that are NULL.
    modules[0].post_deactivate_func = record_post_deactivate<1>;
    modules[2].post_deactivate_func = record_post_deactivate<3>;
    modules[1].request_shutdown_func = NULL;
    zend_hash_clean(&module_registry);
    for (auto &m : modules)
        ASSERT_NE(nullptr, zend_register_internal_module(&m, tsrm_ls));
    ASSERT_EQ(SUCCESS, zend_startup_modules(tsrm_ls));
    // Drops the start-up events, so that the list below holds the request walks alone.
    events.clear();

    zend_activate_modules(tsrm_ls);
    zend_deactivate_modules(tsrm_ls);
    zend_post_deactivate_modules(tsrm_ls);
    // Request start-up goes forward through the registry; shutdown and post-deactivate go
    // backward, so a module ends before those it was started after.
    EXPECT_EQ((std::vector<std::string>{"rinit first", "rinit second", "rinit third",
                                        "rshutdown third", "rshutdown first", "post 3",
                                        "post 1"}),
              events);
}
