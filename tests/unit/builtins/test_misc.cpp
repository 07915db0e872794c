/*
** test_misc.cpp: the rest: hashes, errors raised by scripts and their
** handlers, constants, the arguments of the running function, the
** variables of the scope, and the host queries.
*/
#include "builtins_env.h"

// The crc32 results are signed 32-bit numbers: the checksum 2191738434 is above 2^31, so it comes
// back less 2^32, as -2103228862. The last sha1 message is 56 bytes long, which leaves no room for
// the padding bit and the 8-byte length in its 64-byte block and so forces a second block.
TEST_F(Builtins, HashesMatchTheirStandards)
{
    // A row holds the function, its arguments written as PHP source, the expected result in
    // rendered form and the expected error text, where an empty text means that no error may be
    // raised.
    expect_calls(this, {
        {"crc32", "'The quick brown fox jumped over the lazy dog.'", "-2103228862", ""},
        {"crc32", "''", "0", ""},
        {"sha1", "''", "'da39a3ee5e6b4b0d3255bfef95601890afd80709'", ""},
        {"sha1", "'abc'", "'a9993e364706816aba3e25717850c26c9cd0d89d'", ""},
        {"sha1",
         "'abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq'",
         "'84983e441c3bd26ebaae4aa1f95129e5e54670f1'", ""},
    });
    // With true as second argument sha1 gives the 20 raw bytes instead of 40 hex digits. The
    // renderer writes printable bytes as they are and the rest as \xNN, so the bytes a9 99 3e 36
    // 47 show as \xA9\x99>6G.
    EXPECT_EQ("'\\xA9\\x99>6G\\x06\\x81j\\xBA>%qxP\\xC2l\\x9C\\xD0\\xD8\\x9D'",
              value("sha1", "'abc', true"));
}

// Scripts may raise only the user levels: 1024 is the default and reads as a notice, 512 is a
// warning and 16384 a deprecation. Level 2 is the engine's own E_WARNING, so it is refused with
// false and a warning about the type.
TEST_F(Builtins, ScriptsRaiseUserErrors)
{
    expect_calls(this, {
        {"trigger_error", "'careful'", "true", "Notice: careful"},
        {"trigger_error", "'worse', 512", "true", "Warning: worse"},
        {"user_error", "'gone', 16384", "true", "Deprecated: gone"},
        {"trigger_error", "'x', 2", "false", "Warning: Invalid error type specified"},
    });
}

TEST_F(Builtins, ErrorHandlersStack)
{
    // Setting a handler returns the one it replaces, and null when there was none.
    EXPECT_EQ("null", value("set_error_handler", "'strlen'"));
    // The second argument is the mask of levels the handler wants; 2 is E_WARNING, which the next
    // check reads back from the executor globals.
    EXPECT_EQ("'strlen'", value("set_error_handler", "'strtolower', 2"));
    EXPECT_EQ(E_WARNING, EG(user_error_handler_error_reporting));
    // One restore drops 'strtolower' and brings 'strlen' back, and a second one returns to no
    // handler at all. Restoring answers true in both cases.
    EXPECT_EQ("true", value("restore_error_handler", ""));
    ASSERT_NE(nullptr, EG(user_error_handler));
    EXPECT_EQ("'strlen'", render(EG(user_error_handler)));
    EXPECT_EQ("true", value("restore_error_handler", ""));
    EXPECT_EQ(nullptr, EG(user_error_handler));
    EXPECT_EQ("Warning: set_error_handler() expects the argument (nope) to be a valid callback",
              call("set_error_handler", "'nope'").errors);
}

// The rows depend on their order, since the constant and defined rows read what earlier define
// rows made. The third argument true makes a name case-insensitive, so 'lower_ci' is found as
// 'LOWER_CI'. An array value and a name containing '::' are refused with false and a warning.
TEST_F(Builtins, DefineMakesConstantsOfScalars)
{
    expect_calls(this, {
        {"define", "'MY_CONST', 5", "true", ""},
        {"defined", "'MY_CONST'", "true", ""},
        {"constant", "'MY_CONST'", "5", ""},
        {"define", "'lower_ci', 'v', true", "true", ""},
        {"constant", "'LOWER_CI'", "'v'", ""},
        {"define", "'ARR', [1]", "false", "Warning: Constants may only evaluate to scalar values"},
        {"define", "'A::B', 1", "false", "Warning: Class constants cannot be defined or redefined"},
        {"constant", "'SORT_STRING'", "2", ""},
        {"constant", "'COUNT_RECURSIVE'", "1", ""},
        {"constant", "'M_PI'", "3.14159265358979", ""},
        {"constant", "'ENT_QUOTES'", "3", ""},
        {"constant", "'PHP_ROUND_HALF_EVEN'", "3", ""},
    });
}

// These functions report on the user function that called them, so they look one frame back from
// the running one. The test first calls them with no such frame, then builds two frames by hand:
// callee stands for the running builtin and caller holds the arguments 'a' and 2.
TEST_F(Builtins, FunctionArgumentsComeFromTheCallersFrame)
{
    expect_calls(this, {
        {"func_get_args", "", "false",
         "Warning: func_get_args():  Called from the global scope - no function context"},
        {"func_num_args", "", "-1",
         "Warning: func_num_args():  Called from the global scope - no function context"},
    });
    /* a user function's frame, called from a frame whose arguments are 'a', 2 */
    zval *argv[] = {php_literal("'a'"), php_literal("2")};
    zend_push_call_arguments(2, argv, tsrm_ls);
    zend_execute_data caller = {}, callee = {};
    // After the push, top is one past the last slot written, so top - 1 is that last slot, which
    // is where a frame's arguments pointer has to point.
    caller.function_state.arguments = EG(argument_stack)->top - 1;
    callee.prev_execute_data = &caller;
    zend_execute_data *saved = EG(current_execute_data);
    EG(current_execute_data) = &callee;
    // Calls the handler directly, with callee as the current frame. The argument zval is built on
    // every call but pushed only when with_arg is set, and it is released either way.
    auto run = [&](const char *name, long arg, bool with_arg) {
        zend_function *f;
        zval result, *z = php_literal(std::to_string(arg).c_str());
        std::string lc(name);
        zend_hash_find(EG(function_table), lc.c_str(), lc.size() + 1, (void **) &f);
        // The current frame must name the running function, because the engine takes the function
        // name in warnings from there.
        callee.function_state.function = f;
        zend_push_call_arguments(with_arg ? 1 : 0, &z, tsrm_ls);
        f->internal_function.handler(with_arg ? 1 : 0, &result, NULL, NULL, 1, tsrm_ls);
        // The builtin's own arguments lie on the same stack above 'a' and 2, so they must come off
        // before the next run and before the final pop.
        zend_pop_call_arguments(tsrm_ls);
        zval_ptr_dtor(&z);
        std::string rendered = render(&result);
        zval_dtor(&result);
        return rendered;
    };
    EXPECT_EQ("['a', 2]", run("func_get_args", 0, false));
    EXPECT_EQ("2", run("func_num_args", 0, false));
    // Argument numbers start at 0, so 1 is the second argument. With two arguments passed, 2 is
    // already out of range and gives false.
    EXPECT_EQ("2", run("func_get_arg", 1, true));
    EXPECT_EQ("false", run("func_get_arg", 2, true));
    // The two frames are locals of this test, so the global pointer must leave them before they go
    // out of scope.
    EG(current_execute_data) = saved;
    zend_pop_call_arguments(tsrm_ls);
    zval_ptr_dtor(&argv[0]);
    zval_ptr_dtor(&argv[1]);
}

TEST_F(Builtins, CompactAndExtractWorkOnTheScope)
{
    // extract returns how many variables it set: 'a' and 'b' count, while the integer key 5 and
    // 'bad name' cannot be variable names and are passed over.
    EXPECT_EQ("2", value("extract", "['a' => 1, 'b' => 'x', 5 => 'skipped', 'bad name' => 0]"));
    // compact also takes names from nested arrays, and a name with no variable, here 'nothing', is
    // left out of the result.
    EXPECT_EQ("['a' => 1, 'b' => 'x']", value("compact", "'a', ['b', 'nothing']"));
    // Type 1 keeps variables that already exist: 'a' stays 1 from the first call and only 'c' is
    // set, so the count is 1.
    EXPECT_EQ("1", value("extract", "['a' => 2, 'c' => 3], 1"));
    EXPECT_EQ("['a' => 1, 'c' => 3]", value("compact", "'a', 'c'"));
    // Type 3 puts the prefix and an underscore before every key, which turns even the integer key
    // 7 into the usable name p_7.
    EXPECT_EQ("2", value("extract", "['a' => 5, 7 => 'n'], 3, 'p'"));
    EXPECT_EQ("['p_a' => 5, 'p_7' => 'n']", value("compact", "'p_a', 'p_7'"));
    // Type 99 is out of range, and type 2 prefixes names that collide, so it cannot work without a
    // prefix argument. Both give null rather than a count.
    expect_calls(this, {
        {"extract", "['a' => 1], 99", "null", "Warning: extract(): Invalid extract type"},
        {"extract", "['a' => 1], 2", "null",
         "Warning: extract(): specified extract type requires the prefix parameter"},
    });
}

// These answers depend on the machine: the test needs a Linux host with PATH set in its
// environment, and it checks ranges or fragments where the exact value can vary.
TEST_F(Builtins, HostQueries)
{
    EXPECT_EQ("0", value("gc_collect_cycles", ""));
    EXPECT_NE("false", value("getenv", "'PATH'"));
    EXPECT_EQ("false", value("getenv", "'NO_SUCH_VARIABLE_HERE'"));
    EXPECT_EQ("'Linux'", value("php_uname", "'s'"));
    // Finding a quote and a slash at position 0 of the rendered string means that the path is
    // absolute.
    EXPECT_EQ(0u, value("sys_get_temp_dir", "").find("'/"));
    EXPECT_GT(std::stol(value("memory_get_usage", "")), 0);
    EXPECT_GE(std::stol(value("memory_get_peak_usage", "")),
              std::stol(value("memory_get_usage", "")));
    EXPECT_EQ("null", value("usleep", "1"));
    call_result r = call("get_defined_functions", "");
    EXPECT_NE(std::string::npos, r.value.find("'strlen'"));
    // The test defines no functions in script code, so the 'user' list must be present but empty.
    EXPECT_NE(std::string::npos, r.value.find("'user' => []"));
}

TEST_F(Builtins, FunctionsSitInTheirModules)
{
    // Looks a function up by its lowercase name, with the terminating zero counted in the key
    // length, and reads the module it was registered by. This works for internal functions only,
    // as user functions have no module field.
    auto module_of = [&](const char *name) -> std::string {
        zend_function *f;
        if (zend_hash_find(EG(function_table), name, strlen(name) + 1, (void **) &f) == FAILURE)
            return "missing";
        return f->internal_function.module->name;
    };
    for (const char *core : {"strlen", "strcmp", "strncasecmp", "each", "define",
                             "func_get_args", "trigger_error", "user_error",
                             "set_error_handler", "gc_collect_cycles", "get_defined_vars"})
        EXPECT_EQ("Core", module_of(core)) << core;
    for (const char *standard : {"substr", "sprintf", "array_map", "sort", "var_dump",
                                 "print_r", "round", "ob_start", "fopen", "is_callable",
                                 "mt_rand", "crc32", "sha1", "implode", "join"})
        EXPECT_EQ("standard", module_of(standard)) << standard;
}

/* Classes as the compiler leaves them in the class table: an interface
** Shape, a class Base with a public and a private method, and Child,
** which extends Base and implements Shape. */
class BuiltinClasses : public Builtins {
protected:
    // The class table will hold pointers to these members, so they must stay in place until
    // TearDown has taken the names out.
    zend_class_entry shape = {}, base = {}, child = {};
    zend_function area = {}, secret = {};
    zend_class_entry *child_interfaces[1] = {&shape};

    // Registers an entry under its lowercase name, which is what makes lookups case-insensitive,
    // while ce->name keeps the declared spelling for results. The table stores the pointer and not
    // a copy, so parent and interfaces can still be filled in afterwards.
    void define(zend_class_entry *ce, const char *name, zend_uint flags)
    {
        ce->type = ZEND_INTERNAL_CLASS;
        ce->name = name;
        ce->name_length = strlen(name);
        ce->ce_flags = flags;
        zend_hash_init(&ce->function_table, 4, NULL, NULL, 0);
        zend_hash_init(&ce->properties_info, 4, NULL, NULL, 0);
        std::string lc(name);
        zend_str_tolower(&lc[0], lc.size());
        zend_hash_update(EG(class_table), lc.c_str(), lc.size() + 1, &ce, sizeof(ce), NULL);
    }
    // Stores a copy of the function under the name exactly as given, so the name must already be
    // lowercase. The scope records the declaring class, against which private access is checked.
    // Later changes to f do not reach the table.
    void method(zend_class_entry *ce, zend_function *f, const char *name, zend_uint flags)
    {
        f->type = ZEND_INTERNAL_FUNCTION;
        f->common.function_name = name;
        f->common.fn_flags = flags;
        f->common.scope = ce;
        zend_hash_update(&ce->function_table, name, strlen(name) + 1, f, sizeof(*f), NULL);
    }
    // Does by hand what inheritance would do: Child gets its parent, its interface and a copy of
    // 'area' whose scope stays Base. The copy must come after method() has filled in area. The
    // private 'secret' is not copied.
    void SetUp() override
    {
        Builtins::SetUp();
        define(&shape, "Shape", ZEND_ACC_INTERFACE);
        define(&base, "Base", 0);
        define(&child, "Child", 0);
        child.parent = &base;
        child.interfaces = child_interfaces;
        child.num_interfaces = 1;
        method(&base, &area, "area", ZEND_ACC_PUBLIC);
        method(&base, &secret, "secret", ZEND_ACC_PRIVATE);
        zend_hash_update(&child.function_table, "area", sizeof("area"), &area, sizeof(area), NULL);
    }
    // Takes the names out before the entries' own tables are destroyed, so the class table no
    // longer leads to them, and leaves the shared teardown for last. The names are the lowercase
    // keys that define() used.
    void TearDown() override
    {
        for (const char *name : {"shape", "base", "child"})
            zend_hash_del(EG(class_table), name, strlen(name) + 1);
        for (zend_class_entry *ce : {&shape, &base, &child}) {
            zend_hash_destroy(&ce->function_table);
            zend_hash_destroy(&ce->properties_info);
        }
        Builtins::TearDown();
    }
};

// class_exists and interface_exists exclude each other's kind, and a leading backslash is ignored.
// method_exists finds private methods too, while get_class_methods lists only what the caller may
// see. is_subclass_of is false for a class and itself, and is_a accepts a class name as its first
// argument only when the third is true.
TEST_F(BuiltinClasses, ClassesAreFoundByName)
{
    expect_calls(this, {
        {"class_exists", "'base'", "true", ""},
        {"class_exists", "'\\\\Child'", "true", ""},
        {"class_exists", "'Shape'", "false", ""},
        {"class_exists", "'Nope'", "false", ""},
        {"interface_exists", "'SHAPE'", "true", ""},
        {"interface_exists", "'Base'", "false", ""},
        {"get_parent_class", "'Child'", "'Base'", ""},
        {"get_parent_class", "'Base'", "false", ""},
        {"method_exists", "'Child', 'AREA'", "true", ""},
        {"method_exists", "'Base', 'secret'", "true", ""},
        {"method_exists", "'Base', 'nope'", "false", ""},
        {"method_exists", "5, 'area'", "false", ""},
        {"is_subclass_of", "'Child', 'Base'", "true", ""},
        {"is_subclass_of", "'Child', 'Shape'", "true", ""},
        {"is_subclass_of", "'Base', 'Base'", "false", ""},
        {"is_a", "'Child', 'Base'", "false", ""},
        {"is_a", "'Child', 'Base', true", "true", ""},
        {"is_a", "'Base', 'Child', true", "false", ""},
        {"get_class_methods", "'Base'", "['area']", ""},
        {"get_class", "", "false", "Warning: get_class() called without object from outside a class"},
    });
    // With Base as the calling scope its private method becomes visible, and get_class without an
    // argument names that scope.
    EG(scope) = &base;
    EXPECT_EQ("['area', 'secret']", value("get_class_methods", "'Base'"));
    EXPECT_EQ("'Base'", value("get_class", ""));
    // The scope points at a member of the fixture, so it is cleared before the teardown.
    EG(scope) = NULL;
}

TEST_F(Builtins, ExceptionHandlersStackToo)
{
    EXPECT_EQ("null", value("set_exception_handler", "'strlen'"));
    // As with error handlers, the replaced handler is returned and one restore brings it back.
    EXPECT_EQ("'strlen'", value("set_exception_handler", "'trim'"));
    EXPECT_EQ("true", value("restore_exception_handler", ""));
    ASSERT_NE(nullptr, EG(user_exception_handler));
    EXPECT_EQ("'strlen'", render(EG(user_exception_handler)));
    EXPECT_EQ("Warning: set_exception_handler() expects the argument (nope) to be a valid callback",
              call("set_exception_handler", "'nope'").errors);
}

TEST_F(Builtins, DefinedConstantsByModule)
{
    call("define", "'MINE', 7");
    call_result all = call("get_defined_constants", "");
    EXPECT_NE(std::string::npos, all.value.find("'MINE' => 7"));
    EXPECT_NE(std::string::npos, all.value.find("'E_ALL' => "));
    call_result grouped = call("get_defined_constants", "true");
    // The closing bracket right after 7 shows that MINE is the only constant in the 'user' group;
    // the flat list above mixes it with the engine's own.
    EXPECT_NE(std::string::npos, grouped.value.find("'user' => ['MINE' => 7]"));
    EXPECT_NE(std::string::npos, grouped.value.find("'standard' => ["));
    EXPECT_NE(std::string::npos, grouped.value.find("'SORT_STRING' => 2"));
}

TEST_F(BuiltinClasses, DeclaredClassesAndInterfaces)
{
    std::string classes = value("get_declared_classes", "");
    // The list keeps the order of registration and the declared spelling, so Base stands directly
    // before Child. Shape was registered first but belongs only in the list of interfaces.
    EXPECT_NE(std::string::npos, classes.find("'Base', 'Child'")) << classes;
    EXPECT_EQ(std::string::npos, classes.find("'Shape'")) << classes;
    EXPECT_NE(std::string::npos, value("get_declared_interfaces", "").find("'Shape'"));
}
