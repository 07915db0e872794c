/*
** operators_env.cpp: the suite's engine start-up, the error record, and the
** literal reader and printer the tables are written with.
*/
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "operators_env.h"

// Filled by ops_error_cb, emptied by ops_take_errors and cleared before each test, so a test sees
// just its own errors.
static std::vector<ops_error> errors;

// Stands in for the engine's error handler: it records the type and the message, cut to 1023
// bytes. For the fatal types it then leaves by zend_bailout, which needs a surrounding zend_try
// such as the one in ops_bails_out.
static void ops_error_cb(int type, const char *error_filename, const uint error_lineno,
                         const char *format, va_list args)
{
    char message[1024];

    vsnprintf(message, sizeof(message), format, args);
    errors.push_back({type, message});
    // The record is made first because zend_bailout does not return.
    if (type & (E_ERROR | E_CORE_ERROR | E_COMPILE_ERROR | E_USER_ERROR | E_RECOVERABLE_ERROR)) {
        zend_bailout();
    }
}

// Swapping empties the record, so a second call returns just what was raised in between.
std::vector<ops_error> ops_take_errors(void)
{
    std::vector<ops_error> taken;

    taken.swap(errors);
    return taken;
}

class operators_environment : public ::testing::Environment {
public:
    // Thread storage must exist before the engine starts, and the handler is set before
    // zend_startup so that start-up errors reach it too. TSRMLS_FETCH comes later because there is
    // no context to fetch before that.
    void SetUp() override
    {
        zend_utility_functions utility = {};

        tsrm_startup(1, 1, 0, NULL);
        utility.error_function = ops_error_cb;
        zend_startup(&utility, NULL);
        TSRMLS_FETCH();
        zend_post_startup(tsrm_ls);
    }

    // The engine goes first, as its context lives in the thread storage that tsrm_shutdown
    // releases.
    void TearDown() override
    {
        TSRMLS_FETCH();
        zend_shutdown(tsrm_ls);
        tsrm_shutdown();
    }
};

// The initializer runs before main and registers the environment, so no test file has to do it.
// The test framework takes ownership of the object.
static ::testing::Environment *const operators_env =
    ::testing::AddGlobalTestEnvironment(new operators_environment);

// The baseline is measured anew for each test, so memory leaked by one test does not fail the
// next.
void OperatorsTest::SetUp()
{
    tsrm_ls = (void ***) ts_resource(0);
    baseline = zend_memory_usage(0, tsrm_ls);
    errors.clear();
}

void OperatorsTest::TearDown()
{
    EXPECT_EQ(baseline, zend_memory_usage(0, tsrm_ls)) << "request memory left behind";
}

// Runs fn and tells whether it ended in a bailout. A bailout is a longjmp, so destructors of C++
// objects alive in fn do not run, and what it had allocated is not freed by this function.
bool ops_bails_out(void (*fn)(void *arg), void *arg)
{
    TSRMLS_FETCH();
    volatile bool bailed = false;

    zend_try {
        fn(arg);
    } zend_catch {
        bailed = true;
    } zend_end_try();
    // The return has to stay behind zend_end_try, which puts the previous jump target back;
    // leaving earlier would keep a target in a dead stack frame.
    return bailed;
}

/* The literal reader. */

static void skip_space(const char **p)
{
    while (**p == ' ') {
        (*p)++;
    }
}

// Moves the cursor on a match and leaves it alone otherwise, so callers can try one word after
// another. It checks no word boundary.
static bool take(const char **p, const char *word)
{
    size_t n = strlen(word);

    if (strncmp(*p, word, n) != 0) {
        return false;
    }
    *p += n;
    return true;
}

static zval parse_value(const char **p);

static zval parse_string(const char **p)
{
    std::string bytes;
    zval z;

    for ((*p)++; **p && **p != '\''; (*p)++) {
        char c = **p;

        if (c == '\\') {
            c = *++*p;
            if (c == 'n') {
                c = '\n';
            } else if (c == 't') {
                c = '\t';
            } else if (c == '0') {
                c = '\0';
            } else if (c == 'x') {
                // The cursor is on the x, and two hex digits must follow. For \x41 they give 'A';
                // the cursor then moves to the last digit and the loop steps past it.
                char hex[3] = {(*p)[1], (*p)[2], '\0'};

                c = (char) strtol(hex, NULL, 16);
                *p += 2;
            }
        }
        bytes += c;
    }
    EXPECT_EQ('\'', **p) << "unterminated string literal";
    if (**p) {
        (*p)++;
    }
    // The final 1 asks for a copy, needed because bytes dies on return. The explicit length keeps
    // zero bytes.
    ZVAL_STRINGL(&z, bytes.data(), (int) bytes.size(), 1);
    return z;
}

static zval parse_number(const char **p)
{
    const char *start = *p;
    bool is_double = false;
    zval z;

    // The names are tried before the digit loop, which would otherwise take the minus of -INF on
    // its own.
    if (take(p, "INF")) {
        ZVAL_DOUBLE(&z, INFINITY);
        return z;
    }
    if (take(p, "-INF")) {
        ZVAL_DOUBLE(&z, -INFINITY);
        return z;
    }
    if (take(p, "NAN")) {
        ZVAL_DOUBLE(&z, NAN);
        return z;
    }
    // strchr also finds the terminator, so the second condition is what stops the loop at the end
    // of the text.
    for (; strchr("+-0123456789.eE", **p) && **p; (*p)++) {
        is_double |= **p == '.' || **p == 'e' || **p == 'E';
    }
    std::string text(start, *p);
    if (!is_double) {
        long long n = strtoll(text.c_str(), NULL, 10);

        // An integer too large for a long turns into a double: with a 32-bit long, 2147483647
        // stays a long and 2147483648 does not.
        if (n >= LONG_MIN && n <= LONG_MAX) {
            ZVAL_LONG(&z, (long) n);
            return z;
        }
    }
    ZVAL_DOUBLE(&z, strtod(text.c_str(), NULL));
    return z;
}

// The table stores pointers to heap zvals and has ZVAL_PTR_DTOR as its destructor, so destroying
// the array releases the elements as well.
static zval parse_array(const char **p)
{
    zval z;

    Z_TYPE(z) = IS_ARRAY;
    ALLOC_HASHTABLE(Z_ARRVAL(z));
    zend_hash_init(Z_ARRVAL(z), 0, NULL, ZVAL_PTR_DTOR, 0);
    for ((*p)++, skip_space(p); **p && **p != ']'; skip_space(p)) {
        // Whether this is a key or a value is known only once a following => has been looked for.
        // A key must be an integer or a string.
        zval first = parse_value(p);
        zval *element;

        ALLOC_ZVAL(element);
        skip_space(p);
        if (take(p, "=>")) {
            skip_space(p);
            *element = parse_value(p);
            if (Z_TYPE(first) == IS_LONG) {
                zend_hash_index_update(Z_ARRVAL(z), Z_LVAL(first), &element, sizeof(zval *),
                                       NULL);
            } else {
                // A symtable update stores a numeric string key such as '5' as the integer 5, as
                // PHP arrays do. The key length includes the terminator.
                zend_symtable_update(Z_ARRVAL(z), Z_STRVAL(first), Z_STRLEN(first) + 1, &element,
                                     sizeof(zval *), NULL);
            }
            zval_dtor(&first);
        } else {
            *element = first;
            zend_hash_next_index_insert(Z_ARRVAL(z), &element, sizeof(zval *), NULL);
        }
        // Must follow the assignment, which copies the whole zval and with it a reference count
        // that parse_value never set. The table holds the pointer, so it sees the change.
        INIT_PZVAL(element);
        skip_space(p);
        // The result is ignored, so a comma after the last element is accepted.
        take(p, ",");
    }
    EXPECT_EQ(']', **p) << "unterminated array literal";
    if (**p) {
        (*p)++;
    }
    return z;
}

// Leaves the reference count and flag unset; ops_value and parse_array set them.
static zval parse_value(const char **p)
{
    zval z;

    skip_space(p);
    if (**p == '\'') {
        return parse_string(p);
    }
    if (**p == '[') {
        return parse_array(p);
    }
    if (take(p, "true")) {
        ZVAL_BOOL(&z, 1);
    } else if (take(p, "false")) {
        ZVAL_BOOL(&z, 0);
    } else if (take(p, "null")) {
        ZVAL_NULL(&z);
    } else {
        return parse_number(p);
    }
    return z;
}

// The caller owns the result and must zval_dtor it if it holds a string or an array.
zval ops_value(const char *literal)
{
    const char *p = literal;
    zval z = parse_value(&p);

    skip_space(&p);
    EXPECT_EQ('\0', *p) << "trailing text in literal: " << literal;
    INIT_PZVAL(&z);
    return z;
}

/* The printer. */

static std::string dump_string(const char *s, int len)
{
    std::string out = "\"";

    for (int i = 0; i < len; i++) {
        // As a signed char, a byte from 0x80 up would be negative and would print as more than two
        // hex digits.
        unsigned char c = (unsigned char) s[i];

        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char) c;
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[5];

            snprintf(hex, sizeof(hex), "\\x%02x", c);
            out += hex;
        } else {
            out += (char) c;
        }
    }
    return out + "\"";
}

// Writes the type along with the value, so true, int(1) and float(1) stay distinct in comparisons.
std::string ops_dump(const zval *value)
{
    char buf[64];

    switch (Z_TYPE_P(value)) {
        case IS_NULL:
            return "null";
        case IS_BOOL:
            return Z_LVAL_P(value) ? "true" : "false";
        case IS_LONG:
            snprintf(buf, sizeof(buf), "int(%ld)", Z_LVAL_P(value));
            return buf;
        case IS_DOUBLE:
            // C libraries differ in how they print NaN and infinity, so both get fixed names.
            if (isnan(Z_DVAL_P(value))) {
                return "float(NAN)";
            }
            if (isinf(Z_DVAL_P(value))) {
                return Z_DVAL_P(value) > 0 ? "float(INF)" : "float(-INF)";
            }
            // 17 significant digits are enough to tell any two different doubles apart.
            snprintf(buf, sizeof(buf), "float(%.17g)", Z_DVAL_P(value));
            return buf;
        case IS_STRING:
            return dump_string(Z_STRVAL_P(value), Z_STRLEN_P(value));
        case IS_ARRAY: {
            std::string out = "[";
            Bucket *b;

            // Follows the list that keeps insertion order, so the order of the elements is
            // compared too.
            for (b = Z_ARRVAL_P(value)->pListHead; b; b = b->pListNext) {
                if (b != Z_ARRVAL_P(value)->pListHead) {
                    out += ",";
                }
                // A length of 0 marks an integer key. String keys count their terminator, so even
                // an empty one has length 1.
                if (b->nKeyLength) {
                    out += dump_string(b->arKey, (int) b->nKeyLength - 1);
                } else {
                    // h is unsigned; the cast lets negative keys print with their sign.
                    out += std::to_string((long) b->h);
                }
                out += "=>" + ops_dump(*(zval **) b->pData);
            }
            return out + "]";
        }
        default:
            snprintf(buf, sizeof(buf), "type(%d)", Z_TYPE_P(value));
            return buf;
    }
}
