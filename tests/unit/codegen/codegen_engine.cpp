/*
** codegen_engine.cpp: the engine's life cycle around the
** codegen tests, and the text form of op arrays.
*/
#include "codegen_engine.h"
#include "test_sapi.h"

#include "zend_stream.h"

// Runs PHP source inside a test engine and turns compiled op arrays into text that a test can
// compare. The suite starts and stops the engine once, and each test has a request of its own in
// which compile works and record_error collects errors. A call to run closes that request,
// executes the script in a fresh one under the engine's own error handler, and opens another for
// the rest of the test. The text path goes from ops through compile to dump_ops.
static std::vector<compile_error> *recorded_errors;

static void (*engine_error_cb)(int, const char *, const uint, const char *, va_list);

static void record_error(int type, const char *error_filename, const uint error_lineno,
                         const char *format, va_list args)
{
    char message[1024];

    // A message longer than 1023 characters is cut to fit the buffer.
    vsnprintf(message, sizeof(message), format, args);
    recorded_errors->push_back({type, error_filename ? error_filename : "", error_lineno, message});
    /* as the server's handler does: a syntax error is left to the caller */
    if (type & (E_ERROR | E_CORE_ERROR | E_COMPILE_ERROR | E_USER_ERROR | E_RECOVERABLE_ERROR)) {
        // The error is stored first because zend_bailout jumps away and does not return; it needs
        // an enclosing zend_try to land in.
        zend_bailout();
    }
}

void CodegenEngine::SetUpTestSuite()
{
    sapi_module_struct module = test_sapi_module;

    tsrm_startup(1, 1, 0, NULL);
    sapi_startup(&module);
    ASSERT_EQ(SUCCESS, module.startup(&module));
    // Saved after module startup, which installs the engine's handler; an earlier copy would miss
    // it.
    engine_error_cb = zend_error_cb;
}

void CodegenEngine::TearDownTestSuite()
{
    // A static function cannot use the fixture's tsrm_ls member, so it fetches the pointer itself.
    void ***tsrm_ls = (void ***) ts_resource(0);

    zend_error_cb = engine_error_cb;
    php_module_shutdown(tsrm_ls);
    sapi_shutdown();
    tsrm_shutdown();
}

void CodegenEngine::SetUp()
{
    tsrm_ls = (void ***) ts_resource(0);
    ASSERT_EQ(SUCCESS, php_request_startup(tsrm_ls));
    // The handler is a plain function, so it reaches the current test's error list through this
    // pointer, which must be set before the handler is installed.
    recorded_errors = &errors;
    zend_error_cb = record_error;
}

void CodegenEngine::TearDown()
{
    // Restored before shutdown, so errors raised there do not go into the list of a fixture that
    // is about to end.
    zend_error_cb = engine_error_cb;
    php_request_shutdown(NULL);
}

/* A handle holding source as if it had been read from "test.php". */
static void source_handle(zend_file_handle *handle, const std::string &source)
{
    // The scanner may read beyond the end of the source, so ZEND_MMAP_AHEAD zero bytes follow it.
    // The buffer comes from the request heap, so a request must be running.
    char *buf = (char *) emalloc(source.size() + ZEND_MMAP_AHEAD);

    memcpy(buf, source.data(), source.size());
    memset(buf + source.size(), 0, ZEND_MMAP_AHEAD);
    memset(handle, 0, sizeof(*handle));
    handle->type = ZEND_HANDLE_MAPPED;
    handle->filename = "test.php";
    handle->handle.stream.mmap.buf = buf;
    handle->handle.stream.mmap.len = source.size();
    // This points into the handle itself, so a byte copy of the struct would still refer to the
    // original.
    handle->handle.stream.handle = &handle->handle.stream;
}

std::string CodegenEngine::run(const std::string &source)
{
    zend_file_handle handle;

    zend_error_cb = engine_error_cb;
    // Ending the fixture's request frees its heap: op arrays and functions that a test got before
    // calling run are no longer valid afterwards.
    php_request_shutdown(NULL);
    test_sapi_output.clear();
    EXPECT_EQ(SUCCESS, php_request_startup(tsrm_ls));
    // The script is started through zend_execute_scripts directly, so the flag for a request still
    // starting up is cleared by hand.
    PG(during_request_startup) = 0;
    source_handle(&handle, source);
    zend_try {
        zend_execute_scripts(ZEND_REQUIRE, tsrm_ls, NULL, 1, &handle);
    } zend_end_try();
    php_request_shutdown(NULL);
    // Taken after shutdown, which flushes the output buffers and runs shutdown functions and
    // destructors that may still print.
    std::string output = test_sapi_output;
    // Opens a request again so that the test can go on compiling and TearDown has one to close.
    EXPECT_EQ(SUCCESS, php_request_startup(tsrm_ls));
    zend_error_cb = record_error;
    return output;
}

zend_op_array *CodegenEngine::compile(const std::string &source)
{
    zend_file_handle handle;
    // The pointer itself is volatile because zend_try uses setjmp; it stays NULL when a fatal
    // error or a syntax error stops the compilation.
    zend_op_array *volatile op_array = NULL;

    source_handle(&handle, source);
    zend_try {
        op_array = zend_compile_file(&handle, ZEND_INCLUDE, tsrm_ls);
    } zend_end_try();
    // Outside the try block, so the handle is released after a bailout too.
    zend_destroy_file_handle(&handle, tsrm_ls);
    return op_array;
}

void CodegenEngine::free_op_array(zend_op_array *op_array)
{
    destroy_op_array(op_array, tsrm_ls);
    // destroy_op_array releases the contents but not the struct, which compile returned from the
    // request heap. An op array from function belongs to the function table and must not be passed
    // here.
    efree(op_array);
}

std::string CodegenEngine::ops(const std::string &code)
{
    zend_op_array *op_array = compile("<?php " + code);

    if (!op_array) {
        // A failed compilation becomes text as well, with the latest recorded error, so a test can
        // compare it like a normal dump.
        return errors.empty() ? "(failed)" : "(failed) " + errors.back().message;
    }
    std::string text = dump_ops(op_array);
    free_op_array(op_array);
    return text;
}

zend_op_array *CodegenEngine::function(const char *lcname)
{
    zend_function *f = NULL;

    if (zend_hash_find(CG(function_table), lcname, strlen(lcname) + 1, (void **) &f) == FAILURE) {
        return NULL;
    }
    // Points into the function table, so it lasts as long as the entry does. It is meaningful just
    // for user functions, as an internal one has no op array.
    return &f->op_array;
}

// The position is the opcode number: NOP is 0 and CONCAT is 8. The empty strings hold the places
// of unnamed numbers, and dropping one would shift the names after it.
static const char *const opcode_names[] = {
    "NOP", "ADD", "SUB", "MUL", "DIV", "MOD", "SL", "SR", "CONCAT", "BW_OR", "BW_AND", "BW_XOR",
    "BW_NOT", "BOOL_NOT", "BOOL_XOR", "IS_IDENTICAL", "IS_NOT_IDENTICAL", "IS_EQUAL",
    "IS_NOT_EQUAL", "IS_SMALLER", "IS_SMALLER_OR_EQUAL", "CAST", "QM_ASSIGN", "ASSIGN_ADD",
    "ASSIGN_SUB", "ASSIGN_MUL", "ASSIGN_DIV", "ASSIGN_MOD", "ASSIGN_SL", "ASSIGN_SR",
    "ASSIGN_CONCAT", "ASSIGN_BW_OR", "ASSIGN_BW_AND", "ASSIGN_BW_XOR", "PRE_INC", "PRE_DEC",
    "POST_INC", "POST_DEC", "ASSIGN", "ASSIGN_REF", "ECHO", "PRINT", "JMP", "JMPZ", "JMPNZ",
    "JMPZNZ", "JMPZ_EX", "JMPNZ_EX", "CASE", "SWITCH_FREE", "BRK", "CONT", "BOOL", "INIT_STRING",
    "ADD_CHAR", "ADD_STRING", "ADD_VAR", "BEGIN_SILENCE", "END_SILENCE", "INIT_FCALL_BY_NAME",
    "DO_FCALL", "DO_FCALL_BY_NAME", "RETURN", "RECV", "RECV_INIT", "SEND_VAL", "SEND_VAR",
    "SEND_REF", "NEW", "INIT_NS_FCALL_BY_NAME", "FREE", "INIT_ARRAY", "ADD_ARRAY_ELEMENT",
    "INCLUDE_OR_EVAL", "UNSET_VAR", "UNSET_DIM", "UNSET_OBJ", "FE_RESET", "FE_FETCH", "EXIT",
    "FETCH_R", "FETCH_DIM_R", "FETCH_OBJ_R", "FETCH_W", "FETCH_DIM_W", "FETCH_OBJ_W", "FETCH_RW",
    "FETCH_DIM_RW", "FETCH_OBJ_RW", "FETCH_IS", "FETCH_DIM_IS", "FETCH_OBJ_IS", "FETCH_FUNC_ARG",
    "FETCH_DIM_FUNC_ARG", "FETCH_OBJ_FUNC_ARG", "FETCH_UNSET", "FETCH_DIM_UNSET",
    "FETCH_OBJ_UNSET", "FETCH_DIM_TMP_VAR", "FETCH_CONSTANT", "GOTO", "EXT_STMT",
    "EXT_FCALL_BEGIN", "EXT_FCALL_END", "EXT_NOP", "TICKS", "SEND_VAR_NO_REF", "CATCH", "THROW",
    "FETCH_CLASS", "CLONE", "RETURN_BY_REF", "INIT_METHOD_CALL", "INIT_STATIC_METHOD_CALL",
    "ISSET_ISEMPTY_VAR", "ISSET_ISEMPTY_DIM_OBJ", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "PRE_INC_OBJ", "PRE_DEC_OBJ", "POST_INC_OBJ", "POST_DEC_OBJ", "ASSIGN_OBJ",
    "OP_DATA", "INSTANCEOF", "DECLARE_CLASS", "DECLARE_INHERITED_CLASS", "DECLARE_FUNCTION",
    "RAISE_ABSTRACT_ERROR", "DECLARE_CONST", "ADD_INTERFACE", "DECLARE_INHERITED_CLASS_DELAYED",
    "VERIFY_ABSTRACT_CLASS", "ASSIGN_DIM", "ISSET_ISEMPTY_PROP_OBJ", "HANDLE_EXCEPTION",
    "USER_OPCODE", "", "JMP_SET", "DECLARE_LAMBDA_FUNCTION", "ADD_TRAIT", "BIND_TRAITS",
    "SEPARATE", "QM_ASSIGN_VAR", "JMP_SET_VAR",
};

const char *opcode_name(zend_uchar opcode)
{
    // A number beyond the table gives "?", while a gap inside it gives an empty name.
    return opcode < sizeof(opcode_names) / sizeof(opcode_names[0]) ? opcode_names[opcode] : "?";
}

static std::string operand(zend_uchar type, znode_op op)
{
    // EXT_TYPE_UNUSED is a flag added to the type, so it is masked off before the comparison and
    // tested separately for V operands, where it shows as "!".
    switch (type & ~EXT_TYPE_UNUSED) {
        case IS_CONST:
            return "CONST";
        case IS_TMP_VAR:
            // For temporaries op.var is a byte offset, so dividing by the size of a slot gives its
            // number: an offset of two slots prints as T2. A CV operand already holds an index.
            return "T" + std::to_string(op.var / sizeof(temp_variable));
        case IS_VAR:
            return "V" + std::to_string(op.var / sizeof(temp_variable)) +
                   (type & EXT_TYPE_UNUSED ? "!" : "");
        case IS_CV:
            return "CV" + std::to_string(op.var);
        default:
            return "";
    }
}

static std::string target(const zend_op_array *op_array, const zend_op *jump)
{
    // Subtracting the start of the array turns the jump address into an op index, so a dump does
    // not depend on where the ops are in memory.
    return "@" + std::to_string(jump - op_array->opcodes);
}

std::string dump_ops(const zend_op_array *op_array)
{
    std::string text;

    for (zend_uint i = 0; i < op_array->last; i++) {
        const zend_op *opline = &op_array->opcodes[i];
        std::string line = opcode_name(opline->opcode);
        std::string op1 = operand(opline->op1_type, opline->op1);
        std::string op2 = operand(opline->op2_type, opline->op2);

        // Jump targets replace the operand text. These first groups hold resolved addresses and go
        // through target, while JMPZNZ and the FE ops hold op numbers that are printed as they
        // are.
        switch (opline->opcode) {
            case ZEND_JMP:
            case ZEND_GOTO:
                op1 = target(op_array, opline->op1.jmp_addr);
                break;
            case ZEND_JMPZ:
            case ZEND_JMPNZ:
            case ZEND_JMPZ_EX:
            case ZEND_JMPNZ_EX:
            case ZEND_JMP_SET:
            case ZEND_JMP_SET_VAR:
                op2 = target(op_array, opline->op2.jmp_addr);
                break;
            case ZEND_JMPZNZ:
                // Two targets: the first is taken when the condition is false, the second when it
                // is true.
                op2 = "@" + std::to_string(opline->op2.opline_num) + " @" +
                      std::to_string(opline->extended_value);
                break;
            case ZEND_FE_RESET:
            case ZEND_FE_FETCH:
                op2 = "@" + std::to_string(opline->op2.opline_num);
                break;
        }
        if (!op1.empty() || !op2.empty()) {
            // A dash keeps the place of a missing first operand, so a lone second operand cannot
            // be mistaken for it. An ADD of CV0 and a constant into slot 1 reads "ADD CV0 CONST
            // >T1".
            line += " " + (op1.empty() ? std::string("-") : op1);
        }
        if (!op2.empty()) {
            line += " " + op2;
        }
        std::string result = operand(opline->result_type, opline->result);
        if (!result.empty()) {
            line += " >" + result;
        }
        text += (i ? "; " : "") + line;
    }
    return text;
}
