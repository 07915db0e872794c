/*
** lexer_keywords.cpp: the reserved words, found case-insensitively.
**
** A name is looked up in a small open-addressing table built at compile
** time, keyed by its length and its first and last letters, so that the
** common case (a name that is no keyword) costs one probe or two.
*/
#include "lexer_internal.h"

#include <string.h>

// Decides whether a name is a reserved word and gives its token kind. The keyword list is hashed
// by build_table into slots that hold list positions, and lex_keyword hashes the lower-cased name
// the same way and probes until it finds a match or an empty slot. Both sides must use the same
// hash and the same step to the next slot, or words would be missed. Nothing is written after the
// table is built, so lookups share no changing state.
struct keyword {
    const char *name;            /* lower case */
    unsigned char len;
    short kind;
};

// Takes the length from the literal's array size less its NUL, so name must be a string literal,
// not a pointer.
#define KW(name, kind) {name, sizeof name - 1, kind}

// Spellings must be in lower case, as the lookup lowers the source before comparing. Order does
// not affect the result, and two words may share a kind, as "die" and "exit" do.
static const keyword keywords[] = {
    KW("abstract", T_ABSTRACT),         KW("and", T_LOGICAL_AND),
    KW("array", T_ARRAY),               KW("as", T_AS),
    KW("break", T_BREAK),               KW("callable", T_CALLABLE),
    KW("case", T_CASE),                 KW("catch", T_CATCH),
    KW("class", T_CLASS),               KW("clone", T_CLONE),
    KW("const", T_CONST),               KW("continue", T_CONTINUE),
    KW("declare", T_DECLARE),           KW("default", T_DEFAULT),
    KW("die", T_EXIT),                  KW("do", T_DO),
    KW("echo", T_ECHO),                 KW("else", T_ELSE),
    KW("elseif", T_ELSEIF),             KW("empty", T_EMPTY),
    KW("enddeclare", T_ENDDECLARE),     KW("endfor", T_ENDFOR),
    KW("endforeach", T_ENDFOREACH),     KW("endif", T_ENDIF),
    KW("endswitch", T_ENDSWITCH),       KW("endwhile", T_ENDWHILE),
    KW("eval", T_EVAL),                 KW("exit", T_EXIT),
    KW("extends", T_EXTENDS),           KW("final", T_FINAL),
    KW("for", T_FOR),                   KW("foreach", T_FOREACH),
    KW("function", T_FUNCTION),         KW("global", T_GLOBAL),
    KW("goto", T_GOTO),                 KW("if", T_IF),
    KW("implements", T_IMPLEMENTS),     KW("include", T_INCLUDE),
    KW("include_once", T_INCLUDE_ONCE), KW("instanceof", T_INSTANCEOF),
    KW("insteadof", T_INSTEADOF),       KW("interface", T_INTERFACE),
    KW("isset", T_ISSET),               KW("list", T_LIST),
    KW("namespace", T_NAMESPACE),       KW("new", T_NEW),
    KW("or", T_LOGICAL_OR),             KW("print", T_PRINT),
    KW("private", T_PRIVATE),           KW("protected", T_PROTECTED),
    KW("public", T_PUBLIC),             KW("require", T_REQUIRE),
    KW("require_once", T_REQUIRE_ONCE), KW("return", T_RETURN),
    KW("static", T_STATIC),             KW("switch", T_SWITCH),
    KW("throw", T_THROW),               KW("trait", T_TRAIT),
    KW("try", T_TRY),                   KW("unset", T_UNSET),
    KW("use", T_USE),                   KW("var", T_VAR),
    KW("while", T_WHILE),               KW("xor", T_LOGICAL_XOR),
    KW("__class__", T_CLASS_C),         KW("__dir__", T_DIR),
    KW("__file__", T_FILE),             KW("__function__", T_FUNC_C),
    KW("__halt_compiler", T_HALT_COMPILER), KW("__line__", T_LINE),
    KW("__method__", T_METHOD_C),       KW("__namespace__", T_NS_C),
    KW("__trait__", T_TRAIT_C),
};

enum {
    KEYWORD_COUNT = sizeof keywords / sizeof keywords[0],
    // The length of "__halt_compiler", the longest word. A longer keyword needs a higher limit, or
    // lex_keyword would reject it before looking.
    KEYWORD_MAX_LEN = 15,
    TABLE_SIZE = 256             /* a power of two, well above the count */
};

static constexpr unsigned keyword_hash(unsigned char first, unsigned char last, size_t len)
{
    // For "if": 105 * 31 + 102 * 7 + 2 * 131 = 4231, and 4231 & 255 = 135. The mask works as a
    // remainder only because TABLE_SIZE is a power of two.
    return (first * 31u + last * 7u + (unsigned) len * 131u) & (TABLE_SIZE - 1);
}

struct keyword_table {
    // One byte per slot is enough while the list has at most 255 words.
    unsigned char slot[TABLE_SIZE];   /* index + 1 into keywords, 0 when empty */
};

static constexpr keyword_table build_table()
{
    keyword_table t = {};
    for (unsigned i = 0; i < KEYWORD_COUNT; i++) {
        const keyword &k = keywords[i];
        unsigned h = keyword_hash((unsigned char) k.name[0], (unsigned char) k.name[k.len - 1], k.len);
        // "__file__" and "__line__" both hash to 50, so the later one moves on to the next free
        // slot, wrapping from 255 to 0.
        while (t.slot[h])
            h = (h + 1) & (TABLE_SIZE - 1);
        t.slot[h] = (unsigned char) (i + 1);
    }
    return t;
}

static constexpr keyword_table table = build_table();

static inline unsigned char lower(unsigned char c)
{
    // Changes ASCII letters only, whatever the locale; '_' and bytes above 0x7f stay as they are.
    return c >= 'A' && c <= 'Z' ? (unsigned char) (c + ('a' - 'A')) : c;
}

int lex_keyword(const char *s, size_t len)
{
    // No keyword has one letter. The upper bound also protects name[], and the lower one keeps
    // name[len - 1] valid.
    if (len < 2 || len > KEYWORD_MAX_LEN)
        return T_STRING;
    // Holds no NUL, so it may only be compared by length.
    char name[KEYWORD_MAX_LEN];
    for (size_t i = 0; i < len; i++)
        name[i] = (char) lower((unsigned char) s[i]);
    unsigned h = keyword_hash((unsigned char) name[0], (unsigned char) name[len - 1], len);
    // Ends because the table always keeps empty slots; a name that reaches one is no keyword.
    while (table.slot[h]) {
        const keyword &k = keywords[table.slot[h] - 1];
        // Different words can share a slot chain, so the full spelling decides, not the hash.
        if (k.len == len && memcmp(k.name, name, len) == 0)
            return k.kind;
        h = (h + 1) & (TABLE_SIZE - 1);
    }
    return T_STRING;
}
