/*
** test_parse_parameters.cpp: zend_parse_parameters as built-in functions
** meet it: every type letter against every kind of value, conversions in
** place, argument counts, and the warnings in PHP's words.
*/
#include <limits.h>

#include "modules_engine.h"

/* The body that the probe function runs when called. */
static std::function<void(int ht, zval *return_value, void ***tsrm_ls)> probe_body;

// A handler is a plain function pointer and cannot carry captures, so it passes the call on to
// whatever body run stored last.
static ZEND_NAMED_FUNCTION(probe_handler)
{
    probe_body(ht, return_value, tsrm_ls);
}

class ParseParameters : public ModulesEngine {
protected:
    // A bare function record that is in no function table; run hands it straight to call.
    zend_function probe;
    zval return_value;

    void SetUp() override
    {
        ModulesEngine::SetUp();
        // Leaves the scope NULL, which makes warnings say "probe()" without a class name.
        memset(&probe, 0, sizeof(probe));
        probe.internal_function.type = ZEND_INTERNAL_FUNCTION;
        probe.internal_function.function_name = "probe";
        probe.internal_function.handler = probe_handler;
    }

    /* Runs body as the probe function's handler with these arguments. */
    void run(std::vector<zval *> args,
             std::function<void(int ht, zval *return_value, void ***tsrm_ls)> body)
    {
        // Must be set before the call, since probe_handler reads it. The bodies capture the test's
        // locals by reference, so they are only good while run is active.
        probe_body = body;
        call(&probe, args, &return_value);
        zval_dtor(&return_value);
    }

    std::string last_error(void)
    {
        // Calling back() on an empty list is undefined, hence the test first.
        return errors().empty() ? "" : errors().back().message;
    }
};

/* Parses one argument by `format` and describes what came out. */
static std::string parse_one(const char *format, int ht, void ***tsrm_ls)
{
    // The numbers start at values that no row of the table expects, such as -1 for l and 2 for b,
    // so an output the parser failed to write shows up as a mismatch.
    long l = -1;
    double d = -1;
    char *s = NULL;
    int len = -1;
    zend_bool b = 2;
    zval *z = NULL;
    zval **zz = NULL;
    HashTable *h = NULL;
    char buf[64];
    int result;

    // Only the letter picks the case; a modifier such as ! stays in format and reaches the parser.
    // The outputs are variadic and unchecked by the compiler, so each case must pass exactly the
    // pointer types its letter writes.
    switch (format[0]) {
    case 'l':
    case 'L':
        result = zend_parse_parameters(ht, tsrm_ls, format, &l);
        snprintf(buf, sizeof(buf), "%ld", l);
        break;
    case 'd':
        result = zend_parse_parameters(ht, tsrm_ls, format, &d);
        snprintf(buf, sizeof(buf), "%g", d);
        break;
    case 's':
    case 'p':
        // These two letters write two outputs, the string and its length as an int.
        result = zend_parse_parameters(ht, tsrm_ls, format, &s, &len);
        snprintf(buf, sizeof(buf), "%s/%d", s ? s : "(null)", len);
        break;
    case 'b':
        result = zend_parse_parameters(ht, tsrm_ls, format, &b);
        snprintf(buf, sizeof(buf), "%d", b);
        break;
    case 'h':
        result = zend_parse_parameters(ht, tsrm_ls, format, &h);
        snprintf(buf, sizeof(buf), "%s", h ? "table" : "(null)");
        break;
    case 'Z':
        result = zend_parse_parameters(ht, tsrm_ls, format, &zz);
        // Z gives the address of the argument's slot, not the value, so it is compared with the
        // slot of the first argument on the engine's stack.
        snprintf(buf, sizeof(buf), "%s", zz == zend_get_arguments(1, tsrm_ls) ? "slot" : "?");
        break;
    default:
        result = zend_parse_parameters(ht, tsrm_ls, format, &z);
        snprintf(buf, sizeof(buf), "%s", z ? zend_zval_type_name(z) : "(null)");
        break;
    }
    // On failure the text in buf only shows the starting values and is dropped. The return type
    // copies buf into a string before it goes out of scope.
    return result == SUCCESS ? buf : "FAILURE";
}

TEST_F(ParseParameters, TypeTable)
{
    // One value of each of these kinds serves all rows. The test keeps a reference of its own
    // throughout, and the counts at the end show whether any call kept or lost one.
    zval *array;
    zval *resource;
    zval *object;

    MAKE_STD_ZVAL(array);
    array_init(array);
    MAKE_STD_ZVAL(resource);
    ZVAL_RESOURCE(resource, 3);
    MAKE_STD_ZVAL(object);
    // Only the type is set and no object stands behind it, so at the end just the container is
    // freed.
    Z_TYPE_P(object) = IS_OBJECT;

    // Builds the value that a row names. The caller owns one reference in every case: shared
    // values get an extra one, others are new, so the loop can release them all alike.
    auto make = [&](const std::string &kind) -> zval * {
        zval *z;

        if (kind == "array") {
            Z_ADDREF_P(array);
            return array;
        }
        if (kind == "resource") {
            Z_ADDREF_P(resource);
            return resource;
        }
        if (kind == "object") {
            Z_ADDREF_P(object);
            return object;
        }
        MAKE_STD_ZVAL(z);
        // The kind a\0b is spelled with a backslash and a digit, because a real NUL would end the
        // table's C string early. The value made from it has three bytes with the NUL in the
        // middle.
        if (kind == "null")
            ZVAL_NULL(z);
        else if (kind == "true")
            ZVAL_BOOL(z, 1);
        else if (kind == "7")
            ZVAL_LONG(z, 7);
        else if (kind == "3.9")
            ZVAL_DOUBLE(z, 3.9);
        else if (kind == "1e20")
            ZVAL_DOUBLE(z, 1e20);
        else if (kind == "a\\0b")
            ZVAL_STRINGL(z, "a\0b", 3, 1);
        else {
            // The quotes tell the string "12" from a number. For that kind the text has four
            // characters, and substr(1, 2) leaves 12. Any kind not listed above must therefore be
            // quoted.
            std::string text = kind.substr(1, kind.size() - 2); /* "quoted" */

            ZVAL_STRINGL(z, text.data(), text.size(), 1);
        }
        return z;
    };

    // Rows that differ in one point show the rules. Null under s gives an empty string, "/0", but
    // under s! a NULL pointer, "(null)/0". L clips 1e20 to 2147483647, the largest 32-bit long,
    // and -1e20 to the smallest.
    static const struct {
        const char *format;
        const char *value;
        const char *result; /* what was parsed, or the warning */
    } cases[] = {
        {"l", "7", "7"},
        {"l", "\"12\"", "12"},
        {"l", "\"1.9\"", "1"},
        {"l", "3.9", "3"},
        {"l", "true", "1"},
        {"l", "null", "0"},
        {"l", "\"abc\"", "probe() expects parameter 1 to be long, string given"},
        {"l", "array", "probe() expects parameter 1 to be long, array given"},
        {"L", "1e20", "2147483647"},
        {"L", "\"-1e20\"", "-2147483648"},
        {"d", "\"1.5\"", "1.5"},
        {"d", "7", "7"},
        {"d", "null", "0"},
        {"d", "resource", "probe() expects parameter 1 to be double, resource given"},
        {"s", "\"text\"", "text/4"},
        {"s", "7", "7/1"},
        {"s", "3.9", "3.9/3"},
        {"s", "true", "1/1"},
        {"s", "null", "/0"},
        {"s!", "null", "(null)/0"},
        {"s", "array", "probe() expects parameter 1 to be string, array given"},
        {"s", "object", "probe() expects parameter 1 to be string, object given"},
        {"p", "\"/tmp\"", "/tmp/4"},
        {"p", "a\\0b", "probe() expects parameter 1 to be a valid path, string given"},
        {"b", "\"0\"", "0"},
        {"b", "\"x\"", "1"},
        {"b", "null", "0"},
        {"b", "array", "probe() expects parameter 1 to be boolean, array given"},
        {"a", "array", "array"},
        {"a", "\"x\"", "probe() expects parameter 1 to be array, string given"},
        {"a", "true", "probe() expects parameter 1 to be array, boolean given"},
        {"a", "null", "probe() expects parameter 1 to be array, null given"},
        {"a!", "null", "(null)"},
        {"h", "array", "table"},
        {"h", "7", "probe() expects parameter 1 to be array, integer given"},
        {"h!", "null", "(null)"},
        {"r", "resource", "resource"},
        {"r", "7", "probe() expects parameter 1 to be resource, integer given"},
        {"o", "object", "object"},
        {"o", "3.9", "probe() expects parameter 1 to be object, double given"},
        {"z", "7", "integer"},
        {"z", "null", "null"},
        {"z!", "null", "(null)"},
        {"Z", "7", "slot"},
    };

    for (const auto &c : cases) {
        std::string got;
        zval *arg = make(c.value);

        // Forgets the warning of the row before, as exactly one is expected for a failure and none
        // for a success.
        forget_output();
        run({arg}, [&](int ht, zval *, void ***tsrm_ls) { got = parse_one(c.format, ht, tsrm_ls); });
        // On failure the warning takes the place of the result, so one column of the table covers
        // both outcomes.
        if (got == "FAILURE") {
            ASSERT_EQ(1u, errors().size()) << c.format << " " << c.value;
            EXPECT_EQ(E_WARNING, errors()[0].type);
            got = errors()[0].message;
        } else {
            EXPECT_TRUE(errors().empty()) << c.format << " " << c.value << ": " << last_error();
        }
        EXPECT_EQ(c.result, got) << c.format << " " << c.value;
        zval_ptr_dtor(&arg);
    }
    // Back to the test's own reference, so neither the parser nor the call has leaked or
    // over-released a shared value.
    EXPECT_EQ(1u, Z_REFCOUNT_P(array));
    EXPECT_EQ(1u, Z_REFCOUNT_P(resource));
    zval_ptr_dtor(&array);
    /* no resource list outside a request: nothing to release it from */
    FREE_ZVAL(resource);
    FREE_ZVAL(object);
}

TEST_F(ParseParameters, ConversionsChangeOnlyTheFunctionsCopy)
{
    zval *plain = new_long(12);
    zval *ref = new_long(12);
    zval *numeric = new_string("5");
    char *s;
    int len;
    long l;

    // Marked as a reference, the value is shared on purpose, and a conversion has to be visible to
    // the caller.
    Z_SET_ISREF_P(ref);
    run({plain, ref, numeric}, [&](int ht, zval *, void ***tsrm_ls) {
        // Both strings go to the same s and len, the second overwriting the first. That is enough
        // here, as only the effect on the arguments is checked.
        ASSERT_EQ(SUCCESS, zend_parse_parameters(ht, tsrm_ls, "ssl", &s, &len, &s, &len, &l));
        EXPECT_EQ(5, l);
    });

    EXPECT_EQ(IS_LONG, Z_TYPE_P(plain)) << "a shared value is separated before converting";
    // The function's converted copy took over its share, and ending the call left the caller's
    // value with one owner.
    EXPECT_EQ(1u, Z_REFCOUNT_P(plain));
    ASSERT_EQ(IS_STRING, Z_TYPE_P(ref)) << "a reference is converted where it is";
    EXPECT_STREQ("12", Z_STRVAL_P(ref));
    EXPECT_EQ(IS_STRING, Z_TYPE_P(numeric)) << "l reads a numeric string without converting it";
    zval_ptr_dtor(&plain);
    zval_ptr_dtor(&ref);
    zval_ptr_dtor(&numeric);
}

TEST_F(ParseParameters, SeparationModifier)
{
    zval *shared = new_long(1);
    zval *z;

    run({shared}, [&](int ht, zval *, void ***tsrm_ls) {
        ASSERT_EQ(SUCCESS, zend_parse_parameters(ht, tsrm_ls, "z/", &z));
        // The / modifier must hand out a separate copy when the value is shared. Without it, the
        // 99 written next would land in the caller's value.
        EXPECT_NE(shared, z);
        ZVAL_LONG(z, 99);
    });
    EXPECT_EQ(1, Z_LVAL_P(shared));
    EXPECT_EQ(1u, Z_REFCOUNT_P(shared));
    zval_ptr_dtor(&shared);
}

TEST_F(ParseParameters, CountsAndOptionalArguments)
{
    // Letters before the bar are required and those after it optional. With equal bounds the
    // warning says "exactly", otherwise "at least" or "at most": "ll|l" takes 2 to 3, so 1
    // argument is too few.
    static const struct {
        const char *format;
        int argc;
        const char *warning; /* NULL: parsed */
    } cases[] = {
        {"l", 0, "probe() expects exactly 1 parameter, 0 given"},
        {"ll", 3, "probe() expects exactly 2 parameters, 3 given"},
        {"", 1, "probe() expects exactly 0 parameters, 1 given"},
        {"ll|l", 1, "probe() expects at least 2 parameters, 1 given"},
        {"l|l", 3, "probe() expects at most 2 parameters, 3 given"},
        {"|l", 2, "probe() expects at most 1 parameter, 2 given"},
        {"l|ll", 1, NULL},
        {"l|ll", 3, NULL},
        {"", 0, NULL},
        {"lq", 2, "probe(): bad type specifier while parsing parameters"},
    };

    for (const auto &c : cases) {
        std::vector<zval *> args;
        // Holds the three outputs that the longest format asks for; -1 marks those not written.
        long out[3] = {-1, -1, -1};
        int result = 0;

        for (int i = 0; i < c.argc; i++)
            args.push_back(new_long(i + 1));
        forget_output();
        run(args, [&](int ht, zval *, void ***tsrm_ls) {
            // Three pointers are passed whatever the format; the parser takes as many as it has
            // letters to fill, and surplus variadic arguments are ignored.
            result = zend_parse_parameters(ht, tsrm_ls, c.format, &out[0], &out[1], &out[2]);
        });
        if (c.warning) {
            EXPECT_EQ(FAILURE, result) << c.format << " " << c.argc;
            ASSERT_EQ(1u, errors().size()) << c.format << " " << c.argc;
            EXPECT_EQ(E_WARNING, errors()[0].type);
            EXPECT_EQ(c.warning, errors()[0].message);
        } else {
            EXPECT_EQ(SUCCESS, result) << c.format << " " << c.argc;
            EXPECT_TRUE(errors().empty());
            // The arguments are 1, 2, 3 in order, so "l|ll" with one argument must leave 1, -1,
            // -1.
            for (int i = 0; i < 3; i++)
                EXPECT_EQ(i < c.argc ? i + 1 : -1, out[i]) << "left-out arguments keep defaults";
        }
        for (zval *arg : args)
            zval_ptr_dtor(&arg);
    }
}

TEST_F(ParseParameters, QuietFlagKeepsFailuresQuiet)
{
    zval *text = new_string("abc");
    long l;

    run({text}, [&](int ht, zval *, void ***tsrm_ls) {
        // The text is no number, so this fails on the type; the next call fails on the count.
        // Neither may warn.
        EXPECT_EQ(FAILURE, zend_parse_parameters_ex(ZEND_PARSE_PARAMS_QUIET, ht, tsrm_ls, "l", &l));
        EXPECT_EQ(FAILURE,
                  zend_parse_parameters_ex(ZEND_PARSE_PARAMS_QUIET, ht, tsrm_ls, "ll", &l, &l));
        // Takes no flag, so the one argument present brings the single warning expected below.
        EXPECT_EQ(FAILURE, zend_parse_parameters_none());
    });
    ASSERT_EQ(1u, errors().size()) << "only the call without the flag warns";
    EXPECT_EQ("probe() expects exactly 0 parameters, 1 given", errors()[0].message);
    zval_ptr_dtor(&text);
}

TEST_F(ParseParameters, MethodsAreNamedWithTheirClass)
{
    zend_class_entry ce;

    memset(&ce, 0, sizeof(ce));
    ce.name = "Greeter";
    // The scope is what puts "Greeter::" before the function's name. The class record is local,
    // which is enough because the probe is only called within this test.
    probe.internal_function.scope = &ce;
    run({}, [&](int ht, zval *, void ***tsrm_ls) {
        long l;

        // The result is left aside; the warning is what counts. Both calls must build the same
        // full name.
        zend_parse_parameters(ht, tsrm_ls, "l", &l);
        zend_wrong_param_count(tsrm_ls);
    });
    ASSERT_EQ(2u, errors().size());
    EXPECT_EQ("Greeter::probe() expects exactly 1 parameter, 0 given", errors()[0].message);
    EXPECT_EQ("Wrong parameter count for Greeter::probe()", errors()[1].message);
}

TEST_F(ParseParameters, ParametersArray)
{
    zval *a = new_long(1);
    zval *b = new_long(2);

    run({a, b}, [&](int ht, zval *, void ***tsrm_ls) {
        zval **args[3];

        ASSERT_EQ(SUCCESS, zend_get_parameters_array_ex(2, args));
        // The array receives the addresses of the argument slots, so following one leads to the
        // very value passed in, not to a copy.
        EXPECT_EQ(a, *args[0]);
        EXPECT_EQ(b, *args[1]);
        // Asking for more arguments than were passed must fail; args has room for three, so the
        // request itself fits.
        EXPECT_EQ(FAILURE, zend_get_parameters_array_ex(3, args));
    });
    zval_ptr_dtor(&a);
    zval_ptr_dtor(&b);
}
