/*
** modules_engine.cpp: the engine set-up shared by the module tests.
*/
#include "modules_engine.h"

#include <stdio.h>
#include <unistd.h>

// The engine takes its error and write callbacks as plain function pointers with no argument for
// the fixture, so what they record has to live at file level. SetUp empties both records before
// each test.
static std::vector<modules_error> recorded_errors;
static std::string recorded_output;

static void record_error(int type, const char *error_filename, const uint error_lineno,
                         const char *format, va_list args)
{
    // Longer messages are cut to 2047 characters.
    char message[2048];

    vsnprintf(message, sizeof(message), format, args);
    recorded_errors.push_back({type, message});
}

static int record_write(const char *str, uint str_length)
{
    recorded_output.append(str, str_length);
    return (int) str_length;
}

void ModulesEngine::SetUp()
{
    zend_utility_functions uf = {};

    uf.error_function = record_error;
    uf.write_function = record_write;
    // Emptied before the engine starts, so anything raised during start-up stays on record.
    recorded_errors.clear();
    recorded_output.clear();
    tsrm_startup(1, 1, 0, NULL);
    // A failed start leaves SetUp here with engine_up still false, and TearDown then skips the
    // shutdown.
    ASSERT_EQ(SUCCESS, zend_startup(&uf, NULL));
    tsrm_ls = (void ***) ts_resource(0);
    zend_vm_stack_init(tsrm_ls);
    engine_up = true;
}

// Undoes SetUp in reverse order. Clearing engine_up keeps TearDown from shutting down a second
// time.
void ModulesEngine::shutdown_engine(void)
{
    zend_vm_stack_destroy(tsrm_ls);
    zend_shutdown(tsrm_ls);
    tsrm_shutdown();
    engine_up = false;
}

void ModulesEngine::TearDown()
{
    if (engine_up)
        shutdown_engine();
}

const std::vector<modules_error> &ModulesEngine::errors(void) const
{
    return recorded_errors;
}

std::string ModulesEngine::transcript(void) const
{
    return recorded_output;
}

void ModulesEngine::forget_output(void)
{
    recorded_output.clear();
    recorded_errors.clear();
}

// Points descriptor 2 at a temporary file while fn runs, which also catches writes that bypass
// stdio. The first flush sends older buffered text to the real standard error; the second gets
// fn's text into the file before the descriptor is put back.
std::string ModulesEngine::capture_stderr(const std::function<void()> &fn)
{
    FILE *file = tmpfile();
    int saved = dup(2);
    std::string text;
    char buf[512];
    size_t n;

    fflush(stderr);
    dup2(fileno(file), 2);
    fn();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    rewind(file);
    while ((n = fread(buf, 1, sizeof(buf), file)) > 0)
        text.append(buf, n);
    fclose(file);
    return text;
}

zend_module_entry *ModulesEngine::registered(const char *name)
{
    std::string lcname(name);
    zend_module_entry *module;

    zend_str_tolower(&lcname[0], lcname.size());
    // Hash keys count their terminating null, hence size() + 1. The result points into the
    // registry and is good only while the entry stays there.
    if (zend_hash_find(&module_registry, lcname.c_str(), lcname.size() + 1, (void **) &module) ==
        SUCCESS)
        return module;
    return nullptr;
}

zend_function *ModulesEngine::function(const char *name)
{
    std::string lcname(name);
    zend_function *f;

    zend_str_tolower(&lcname[0], lcname.size());
    if (zend_hash_find(global_function_table, lcname.c_str(), lcname.size() + 1, (void **) &f) ==
        SUCCESS)
        return f;
    return nullptr;
}

// The vector is a copy of pointers; the zvals themselves are not released here.
void ModulesEngine::call(zend_function *f, std::vector<zval *> args, zval *return_value)
{
    zend_call_internal_function(f, (int) args.size(), args.data(), return_value, tsrm_ls);
}

std::vector<std::string> ModulesEngine::extension_names(void)
{
    std::vector<std::string> names;

    for (zend_llist_element *e = zend_extensions.head; e; e = e->next)
        names.push_back(((zend_extension *) e->data)->name);
    return names;
}

zval *new_long(long l)
{
    zval *z;

    MAKE_STD_ZVAL(z);
    ZVAL_LONG(z, l);
    return z;
}

zval *new_string(const char *s)
{
    zval *z;

    MAKE_STD_ZVAL(z);
    // The 1 asks for a copy of s, so releasing the zval does not try to free a literal.
    ZVAL_STRING(z, s, 1);
    return z;
}
