// Helpers of the front-end tests.
#include "compiler_test_support.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include "ast_dump.h"
#include "lexer.h"
#include "parser.h"

namespace {

// Turns PHP source into plain text that tests can compare with a literal. Token listings go
// through scan, which drives the lexer and hands tokens to a visitor, with token_text or kind_text
// doing the formatting. lex_warnings runs a lexer of its own because it needs the warnings kept in
// that lexer. parse_source_dump renders a tree or an error, and parse_code trims its result. The
// text is built as std::string before the arena or parse result behind it is freed.
std::string quoted(const char *s, size_t len)
{
    std::string out = "\"";
    for (size_t i = 0; i < len; i++) {
        // Unsigned, so that a byte such as 0xc3 compares as 195 and prints as \xc3 instead of as a
        // sign-extended negative number.
        unsigned char c = (unsigned char) s[i];
        char buf[8];
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + (char) c;
        else if (c < 0x20 || c >= 0x7f) {
            snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else
            out += (char) c;
    }
    return out + "\"";
}

// Kinds below 256 are the character itself, so ';' shows as a quoted semicolon; token_name has no
// name for those and answers UNKNOWN.
std::string kind_text(int kind)
{
    if (kind < 256)
        return std::string("'") + (char) kind + "'";
    return token_name(kind);
}

// Kinds that can be spelled in several ways, where the name alone would hide the spelling: (int)
// and (integer) are both T_INT_CAST.
bool shows_raw_text(int kind)
{
    switch (kind) {
    case T_OPEN_TAG:
    case T_CLOSE_TAG:
    case T_COMMENT:
    case T_DOC_COMMENT:
    case T_INT_CAST:
    case T_DOUBLE_CAST:
    case T_STRING_CAST:
    case T_BOOL_CAST:
    case T_ARRAY_CAST:
    case T_OBJECT_CAST:
    case T_UNSET_CAST:
        return true;
    default:
        return false;
    }
}

std::string token_text(const lex_token &tok)
{
    std::string out = kind_text(tok.kind);
    char buf[64];
    switch (tok.value_type) {
    case LEX_VALUE_LONG:
        snprintf(buf, sizeof buf, "(%ld)", tok.value.lval);
        return out + buf;
    case LEX_VALUE_DOUBLE:
        // 17 significant digits tell any two doubles apart, at the price of 0.2 showing as
        // 0.20000000000000001.
        snprintf(buf, sizeof buf, "(%.17g)", tok.value.dval);
        return out + buf;
    case LEX_VALUE_STRING:
        if (tok.kind == T_STRING || tok.kind == T_VARIABLE || tok.kind == T_STRING_VARNAME)
            return out + "(" + std::string(tok.value.str.val, tok.value.str.len) + ")";
        return out + "(" + quoted(tok.value.str.val, tok.value.str.len) + ")";
    default:
        if (shows_raw_text(tok.kind)) {
            std::string raw = quoted(tok.text, tok.text_len);
            // quoted is used for its escapes only; the surrounding quotes are cut off, so a
            // newline after ?> shows as [?>\n].
            return out + "[" + raw.substr(1, raw.size() - 2) + "]";
        }
        return out;
    }
}

// The arena is freed before returning, so a visitor must copy what it wants to keep from a token.
template <typename Visit> void scan(const std::string &source, bool short_open_tag, Visit visit)
{
    compile_arena arena;
    compile_arena_init(&arena);
    lexer lx;
    lex_options options = {short_open_tag, false, 1};
    lexer_init(&lx, source.c_str(), source.size(), &arena, &options);
    lex_token tok;
    while (lexer_next(&lx, &tok) != T_END)
        visit(tok);
    // The loop stops before visiting T_END, so it is passed on here. lex_lines prints it as $end,
    // while lex_tokens drops it.
    visit(tok);
    compile_arena_free(&arena);
}

} // namespace

std::string lex_tokens(const std::string &source, bool short_open_tag)
{
    std::string out;
    scan(source, short_open_tag, [&](const lex_token &tok) {
        if (tok.kind == T_WHITESPACE || tok.kind == T_END)
            return;
        if (!out.empty())
            out += ' ';
        out += token_text(tok);
    });
    return out;
}

std::string lex_lines(const std::string &source)
{
    std::string out;
    scan(source, false, [&](const lex_token &tok) {
        if (tok.kind == T_WHITESPACE)
            return;
        if (!out.empty())
            out += ' ';
        out += std::to_string(tok.line) + ":" + (tok.kind == T_END ? "$end" : kind_text(tok.kind));
    });
    return out;
}

std::string lex_warnings(const std::string &source)
{
    compile_arena arena;
    compile_arena_init(&arena);
    lexer lx;
    lex_options options = {false, false, 1};
    lexer_init(&lx, source.c_str(), source.size(), &arena, &options);
    lex_token tok;
    // The tokens are thrown away; the source just has to be read to its end for the warning list
    // to be complete.
    while (lexer_next(&lx, &tok) != T_END) {
    }
    std::string out;
    for (const lex_warning *w = lx.warnings; w; w = w->next)
        out += std::to_string(w->line) + ": " + w->message + "\n";
    compile_arena_free(&arena);
    return out;
}

std::string parse_source_dump(const std::string &source, bool short_open_tag)
{
    parse_options options = {short_open_tag, false, 1};
    parse_result result;
    parse_source(source.c_str(), source.size(), &options, &result);
    std::string out;
    if (result.status != PARSE_OK) {
        out = std::string(result.status == PARSE_SYNTAX_ERROR ? "error " : "compile error ")
            + std::to_string(result.error_line) + ": " + result.message;
        // A refused parse must not hand out a partial tree; this is checked for any failing source
        // a test passes through here.
        EXPECT_EQ(result.root, nullptr);
    } else {
        char *text = nullptr;
        size_t size = 0;
        FILE *f = open_memstream(&text, &size);
        ast_dump(f, result.root);
        // A memory stream guarantees text and size only after a flush or close, so closing has to
        // come before the assign. The buffer then belongs to the caller, hence the free.
        fclose(f);
        out.assign(text, size);
        free(text);
    }
    parse_result_free(&result);
    return out;
}

std::string parse_code(const std::string &code)
{
    std::string dump = parse_source_dump("<?php " + code);
    const std::string prefix = "(stmts";
    // Error texts do not start with "(stmts" and are returned whole, so a case can expect an error
    // as well as a tree.
    if (dump.compare(0, prefix.size(), prefix) != 0)
        return dump;
    // Cuts the prefix and the closing parenthesis, then the space before the first statement:
    // "(stmts (x))" becomes " (x)" and then "(x)". "(stmts)" has 7 characters, leaves none, and is
    // returned empty.
    dump = dump.substr(prefix.size(), dump.size() - prefix.size() - 1);
    return dump.empty() ? dump : dump.substr(1);
}

// A plain function pointer carries no default arguments, so a function like lex_tokens needs a
// one-parameter wrapper to be passed as run.
void check_cases(const std::vector<dump_case> &cases, std::string (*run)(const std::string &))
{
    for (const dump_case &c : cases)
        EXPECT_EQ(run(c.source), c.expected) << "source: " << c.source;
}
