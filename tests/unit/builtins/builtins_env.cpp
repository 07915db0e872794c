/*
** builtins_env.cpp: the engine, the request of each test, the literal
** notation and the table runner shared by the built-in function tests.
*/
#include "builtins_env.h"

#include <math.h>

#include "php_main.h"

// Filled by the two callbacks below, emptied by SetUp and again by each call(), which copies both
// into its result.
static std::string request_output;
static std::string recorded_errors;

static int test_ub_write(const char *str, unsigned int str_length, void ***tsrm_ls)
{
    // Appended by length, so null bytes in the output are kept.
    request_output.append(str, str_length);
    return (int) str_length;
}

static void record_error(int type, const char *error_filename, const uint error_lineno,
                         const char *format, va_list args)
{
    char message[4096];
    const char *kind;

    vsnprintf(message, sizeof(message), format, args);
    switch (type) {
    case E_WARNING:
    case E_USER_WARNING:
        kind = "Warning";
        break;
    case E_NOTICE:
    case E_USER_NOTICE:
        kind = "Notice";
        break;
    case E_USER_ERROR:
        kind = "Fatal error";
        break;
    case E_DEPRECATED:
    case E_USER_DEPRECATED:
        kind = "Deprecated";
        break;
    case E_STRICT:
        kind = "Strict Standards";
        break;
    // Types without a case of their own, such as E_ERROR and E_PARSE, are recorded as "Error".
    default:
        kind = "Error";
        break;
    }
    // The line break goes between messages, not after them: two warnings give "Warning:
    // a\nWarning: b", and a single one has no line end to match.
    if (!recorded_errors.empty())
        recorded_errors += "\n";
    recorded_errors += std::string(kind) + ": " + message;
}

// The values are positional: test_ub_write has to stay seventh, the slot through which the engine
// writes its output.
static sapi_module_struct test_sapi = {
    "embed", "Built-in function tests", NULL, NULL, NULL, NULL, test_ub_write, NULL, NULL,
    NULL, NULL, NULL, NULL, NULL, 1, 1, 1, NULL, NULL,
};

/* The engine starts once for the whole program. */
class BuiltinsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Thread-safe storage comes first, then the SAPI layer, then the modules that rely on
        // both; TearDown undoes them in reverse.
        tsrm_startup(1, 1, 0, NULL);
        sapi_startup(&test_sapi);
        ASSERT_EQ(SUCCESS, php_module_startup(&test_sapi, NULL, 0));
        /* callbacks are called through the executor, which needs its state */
        TSRMLS_FETCH();
        if (!EG(state))
            zend_startup_executor();
        // Set after php_module_startup, which installs PHP's own handler and would replace this
        // one.
        zend_error_cb = record_error;
        zend_report_memleaks = 1;
    }
    void TearDown() override
    {
        TSRMLS_FETCH();
        php_module_shutdown(tsrm_ls);
        sapi_shutdown();
        tsrm_shutdown();
    }
};

// The initialiser registers the environment before main runs. GoogleTest owns the object and
// deletes it.
static ::testing::Environment *const builtins_environment =
    ::testing::AddGlobalTestEnvironment(new BuiltinsEnvironment);

void Builtins::SetUp()
{
    // The engine's macros, such as EG below, reach this thread's globals through the name tsrm_ls.
    tsrm_ls = (void ***) ts_resource(0);
    ASSERT_EQ(SUCCESS, php_request_startup(tsrm_ls));
    /* as while a script runs: warnings name the function they come from */
    EG(in_execution) = 1;
    // Cleared after the request has started, so that nothing from startup counts as a test's
    // output.
    request_output.clear();
    recorded_errors.clear();
}

void Builtins::TearDown()
{
    EG(in_execution) = 0;
    php_request_shutdown(NULL);
}

/* The literal parser: a recursive descent over the notation. */
struct literal_parser {
    // The read position, shared by all the methods. The text is not copied and has to outlive the
    // parser.
    const char *p;

    void skip_space()
    {
        while (*p == ' ' || *p == '\n' || *p == '\t')
            p++;
    }

    // Moves p only on a match, so parse_value can try one word after another from the same place.
    bool accept(const char *word)
    {
        size_t n = strlen(word);
        if (strncmp(p, word, n) == 0) {
            p += n;
            return true;
        }
        return false;
    }

    // Returns a new zval that the caller must release or hand on. Space before the value is
    // skipped, space after it is left to the caller.
    zval *parse_value()
    {
        zval *z;
        MAKE_STD_ZVAL(z);
        skip_space();
        if (*p == '[') {
            p++;
            array_init(z);
            skip_space();
            while (*p != ']') {
                // Whether this is a key or an element shows only afterwards: in "[1, 'a' => 2]"
                // the 1 is appended, while 'a' turns out to be a key.
                zval *first = parse_value();
                skip_space();
                if (accept("=>")) {
                    zval *value = parse_value();
                    // The symtable call turns a numeric string key such as '5' into the integer 5,
                    // as PHP arrays do. Its key length counts the terminating null.
                    if (Z_TYPE_P(first) == IS_LONG)
                        add_index_zval(z, Z_LVAL_P(first), value);
                    else
                        zend_symtable_update(Z_ARRVAL_P(z), Z_STRVAL_P(first),
                                             Z_STRLEN_P(first) + 1, &value, sizeof(zval *), NULL);
                    // Only the key is released; the array now holds the value.
                    zval_ptr_dtor(&first);
                } else {
                    add_next_index_zval(z, first);
                }
                skip_space();
                // The comma is optional, so "[1, 2,]" and "[1 2]" both give two elements.
                if (*p == ',')
                    p++;
                skip_space();
            }
            p++;
        } else if (*p == '\'' || *p == '"') {
            char quote = *p++;
            std::string s;
            while (*p && *p != quote) {
                char c = *p++;
                // Single quotes know only \' and \\, so '\n' stays a backslash and an n. In double
                // quotes an unknown escape loses its backslash.
                if (c == '\\' && quote == '\'' && (*p == '\'' || *p == '\\')) {
                    c = *p++;
                } else if (c == '\\' && quote == '"') {
                    c = *p++;
                    switch (c) {
                    case 'n': c = '\n'; break;
                    case 't': c = '\t'; break;
                    case 'r': c = '\r'; break;
                    case '0': c = '\0'; break;
                    // Takes exactly two hex digits: "\x414" is the byte 0x41 followed by the
                    // character 4, that is "A4".
                    case 'x': c = (char) strtol(std::string(p, 2).c_str(), NULL, 16); p += 2; break;
                    default: break;
                    }
                }
                s += c;
            }
            p++;
            // The length is passed so that null bytes survive, and the final 1 asks for a copy, as
            // s ends with this block.
            ZVAL_STRINGL(z, s.data(), (int) s.size(), 1);
        } else if (accept("true")) {
            ZVAL_BOOL(z, 1);
        } else if (accept("false")) {
            ZVAL_BOOL(z, 0);
        } else if (accept("null")) {
            ZVAL_NULL(z);
        } else if (accept("INF")) {
            ZVAL_DOUBLE(z, INFINITY);
        } else if (accept("-INF")) {
            ZVAL_DOUBLE(z, -INFINITY);
        } else if (accept("NAN")) {
            ZVAL_DOUBLE(z, NAN);
        } else {
            const char *start = p;
            if (*p == '-' || *p == '+')
                p++;
            bool is_float = false;
            // A sign continues a number only straight after an exponent letter: "1e-5" is read
            // whole, "1-5" stops after the 1.
            while (isdigit((unsigned char) *p) || *p == '.' || *p == 'e' || *p == 'E' ||
                   ((*p == '-' || *p == '+') && (p[-1] == 'e' || p[-1] == 'E'))) {
                // A dot or an exponent makes a double, so "1" is an integer but "1.0" and "1e3"
                // are not.
                is_float |= !isdigit((unsigned char) *p);
                p++;
            }
            std::string number(start, p - start);
            if (is_float)
                ZVAL_DOUBLE(z, strtod(number.c_str(), NULL));
            else
                ZVAL_LONG(z, strtol(number.c_str(), NULL, 10));
        }
        return z;
    }
};

zval *php_literal(const char *text)
{
    literal_parser parser = {text};
    return parser.parse_value();
}

// Reads the argument text of call(): "1, [2, 3]" gives two values, empty text none. The caller
// releases the zvals.
static std::vector<zval *> parse_list(const char *text)
{
    literal_parser parser = {text};
    std::vector<zval *> values;

    parser.skip_space();
    while (*parser.p) {
        values.push_back(parser.parse_value());
        parser.skip_space();
        if (*parser.p == ',')
            parser.p++;
        parser.skip_space();
    }
    return values;
}

static std::string render_string(const char *s, int len)
{
    std::string out = "'";
    for (int i = 0; i < len; i++) {
        // Unsigned, so that a byte such as 0xE9 prints as \xE9 and not as a sign-extended negative
        // number.
        unsigned char c = (unsigned char) s[i];
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += (char) c;
        } else if (c < 32 || c > 126) {
            char buf[8];
            snprintf(buf, sizeof(buf), "\\x%02X", c);
            out += buf;
        } else {
            out += (char) c;
        }
    }
    return out + "'";
}

std::string render(zval *value)
{
    char buf[64];

    switch (Z_TYPE_P(value)) {
    case IS_NULL:
        return "null";
    case IS_BOOL:
        return Z_LVAL_P(value) ? "true" : "false";
    case IS_LONG:
        return std::to_string(Z_LVAL_P(value));
    case IS_DOUBLE: {
        double d = Z_DVAL_P(value);
        if (isnan(d))
            return "NAN";
        if (isinf(d))
            return d > 0 ? "INF" : "-INF";
        // Fifteen digits hide binary rounding: 0.1 + 0.2 renders as 0.3.
        snprintf(buf, sizeof(buf), "%.15g", d);
        std::string s = buf;
        // Keeps the double 3 ("3.0") apart from the integer 3. Text with an exponent, such as
        // "1e+20", is already distinct.
        if (s.find_first_of(".e") == std::string::npos)
            s += ".0";
        return s;
    }
    case IS_STRING:
        return render_string(Z_STRVAL_P(value), Z_STRLEN_P(value));
    case IS_ARRAY: {
        std::string out = "[";
        ulong expected = 0;
        bool list = true;
        // Keys are left out only if they are 0, 1, 2 and so on in this order. [1 => 'a', 0 => 'b']
        // shows its keys; an empty array is "[]".
        for (Bucket *p = Z_ARRVAL_P(value)->pListHead; p; p = p->pListNext)
            list = list && p->nKeyLength == 0 && p->h == expected++;
        for (Bucket *p = Z_ARRVAL_P(value)->pListHead; p; p = p->pListNext) {
            if (p != Z_ARRVAL_P(value)->pListHead)
                out += ", ";
            if (!list) {
                // The key length counts the terminating null, so 0 marks an integer key. The cast
                // to long lets negative keys print with their sign.
                out += p->nKeyLength ? render_string(p->arKey, p->nKeyLength - 1)
                                     : std::to_string((long) p->h);
                out += " => ";
            }
            out += render(*(zval **) p->pData);
        }
        return out + "]";
    }
    case IS_RESOURCE:
        return "resource";
    default:
        return "object";
    }
}

call_result Builtins::call(const char *name, const char *args)
{
    std::string lcname(name);
    zend_function *f;
    call_result result;

    // The function table is keyed by lower-case names, so a test may write any case.
    zend_str_tolower(&lcname[0], lcname.size());
    if (zend_hash_find(EG(function_table), lcname.c_str(), lcname.size() + 1, (void **) &f) ==
        FAILURE) {
        // Records the failure without leaving the function, so the caller gets a result with no
        // value to compare.
        ADD_FAILURE() << "no function " << name;
        return result;
    }
    std::vector<zval *> argv = parse_list(args);
    for (size_t i = 0; i < argv.size(); i++) {
        zend_arg_info *info = f->common.arg_info;
        // Marked before the call, so that what the function writes to such a parameter lands in
        // argv and shows in result.args.
        if (info && i < f->common.num_args && info[i].pass_by_reference)
            Z_SET_ISREF_P(argv[i]);
    }
    request_output.clear();
    recorded_errors.clear();
    zval retval;
    zend_call_internal_function(f, (int) argv.size(), argv.data(), &retval, tsrm_ls);
    // Rendered to text before the zval is destroyed, so the result can outlive the engine's
    // memory.
    result.value = render(&retval);
    zval_dtor(&retval);
    for (zval *arg : argv) {
        // Rendered after the call, so by-reference arguments show their new values.
        result.args.push_back(render(arg));
        zval_ptr_dtor(&arg);
    }
    result.output = request_output;
    result.errors = recorded_errors;
    return result;
}

std::string Builtins::value(const char *name, const char *args)
{
    return call(name, args).value;
}

void expect_calls(Builtins *t, const std::vector<call_case> &cases)
{
    for (const call_case &c : cases) {
        call_result r = t->call(c.function, c.args);
        // EXPECT_EQ lets the remaining rows run after a mismatch. Errors are compared as well, so
        // a warning the row does not list fails it even if the value is right.
        EXPECT_EQ(c.result, r.value) << c.function << "(" << c.args << ")";
        EXPECT_EQ(c.errors, r.errors) << c.function << "(" << c.args << ")";
    }
}
