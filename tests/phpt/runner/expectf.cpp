// expectf.cpp: the --EXPECTF-- matcher. The pattern becomes a list of
// tokens; matching tries, token by token, every length a token may take,
// with a record of (token, position) pairs already known to fail, so that
// patterns with several %a stay fast.
#include "expectf.h"

#include <regex>
#include <vector>

namespace {

// Matches a text against a pattern by backtracking. parse turns the pattern into literal, run and
// checked tokens, and Matcher walks them from the left, asking ends for every place the current
// token may stop and recursing on the rest. The recursion shares one table of failed states, which
// keeps it from exploring the same state twice. The character tests here only bound how far a
// token may reach; a checked token's expression then decides which of those lengths count.
bool any_char(char) { return true; }
bool not_line_end(char c) { return c != '\n' && c != '\r'; }
bool white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool hex_digit(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool integer_char(char c) { return digit(c) || c == '+' || c == '-'; }
bool float_char(char c) { return integer_char(c) || c == '.' || c == 'e' || c == 'E'; }

// Which fields matter depends on kind. A Checked token leaves max at npos, so only member limits
// how far it reaches before re is tried.
struct Token {
    enum Kind { Literal, Run, Checked } kind = Literal;
    std::string text;                   // Literal: the text itself
    bool (*member)(char) = nullptr;     // Run, Checked: characters it may take
    size_t min = 0;                     // Run: how many at least
    size_t max = std::string::npos;     // Run: how many at most
    std::regex re;                      // Checked: what the taken text must match
};

Token run(bool (*member)(char), size_t min, size_t max = std::string::npos)
{
    Token t;
    t.kind = Token::Run;
    t.member = member;
    t.min = min;
    t.max = max;
    return t;
}

// Building the regex here is what throws std::regex_error for a bad %r...%r part, before any
// matching starts.
Token checked(bool (*member)(char), const std::string &re)
{
    Token t;
    t.kind = Token::Checked;
    t.member = member;
    t.re = std::regex(re);
    return t;
}

// Extends a literal at the end of the list instead of adding another, so "ab%ec" ends up as the
// single token "ab/c". Fewer tokens mean a smaller failure table and a shallower recursion.
void add_literal(std::vector<Token> *tokens, const std::string &text)
{
    if (tokens->empty() || tokens->back().kind != Token::Literal) {
        tokens->emplace_back();
    }
    tokens->back().text += text;
}

std::vector<Token> parse(const std::string &pattern)
{
    std::vector<Token> tokens;
    for (size_t i = 0; i < pattern.size(); i++) {
        char c = pattern[i];
        // '\0' stands for "nothing follows", so a '%' at the very end of the pattern is taken
        // literally.
        char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c != '%' || !next) {
            add_literal(&tokens, std::string(1, c));
            continue;
        }
        i++;
        switch (next) {
            case 's': tokens.push_back(run(not_line_end, 1)); break;
            case 'S': tokens.push_back(run(not_line_end, 0)); break;
            case 'a': tokens.push_back(run(any_char, 1)); break;
            case 'A': tokens.push_back(run(any_char, 0)); break;
            case 'w': tokens.push_back(run(white_space, 0)); break;
            case 'd': tokens.push_back(run(digit, 1)); break;
            case 'x': tokens.push_back(run(hex_digit, 1)); break;
            case 'c': tokens.push_back(run(any_char, 1, 1)); break;
            case 'e': add_literal(&tokens, "/"); break;
            case 'i': tokens.push_back(checked(integer_char, "[+-]?[0-9]+")); break;
            case 'f':
                // Takes "1", ".5", "1." and "-1.5e+3", but not "." alone, since at least one digit
                // is required.
                tokens.push_back(checked(float_char, "[+-]?\\.?[0-9]+\\.?[0-9]*([Ee][+-]?[0-9]+)?"));
                break;
            case 'r': {
                // i stands on the opening 'r' here. In "%r[ab]+%rz" the search starts at 2 and
                // finds 7, the expression is the 5 characters from 2, and i moves to 8, so that
                // the loop goes on with 'z'.
                size_t end = pattern.find("%r", i + 1);
                if (end == std::string::npos) {
                    // Without a closing mark only these two characters are literal; the
                    // placeholders after them still count.
                    add_literal(&tokens, "%r");
                    break;
                }
                tokens.push_back(checked(any_char, pattern.substr(i + 1, end - i - 1)));
                i = end + 1;
                break;
            }
            // Both characters are used up, so "%%d" is the literal text "%%d" and not a '%' before
            // an integer.
            default: add_literal(&tokens, std::string(1, c) + next); break;
        }
    }
    return tokens;
}

class Matcher {
public:
    // One row per token and one column per position, the end of the text included: 3 tokens and 10
    // characters need 33 entries.
    Matcher(const std::vector<Token> &tokens, const std::string &text)
        : tokens_(tokens), text_(text), failed_(tokens.size() * (text.size() + 1), false)
    {
    }

    // True when tokens from t on match all of the text from pos on.
    bool match(size_t t, size_t pos)
    {
        // This has to come before the table lookup, because the table has no row for t equal to
        // the token count.
        if (t == tokens_.size()) {
            return pos == text_.size();
        }
        size_t memo = t * (text_.size() + 1) + pos;
        if (failed_[memo]) {
            return false;
        }
        for (size_t end : ends(tokens_[t], pos)) {
            if (match(t + 1, end)) {
                return true;
            }
        }
        // Only failures need recording, as a success returns straight up through all callers.
        failed_[memo] = true;
        return false;
    }

private:
    // Where token may end when it starts at pos, the longest first.
    std::vector<size_t> ends(const Token &token, size_t pos) const
    {
        std::vector<size_t> result;
        if (token.kind == Token::Literal) {
            // pos is never beyond the end of the text, which compare would answer with an
            // exception. A remainder shorter than the literal simply compares unequal.
            if (text_.compare(pos, token.text.size(), token.text) == 0) {
                result.push_back(pos + token.text.size());
            }
            return result;
        }
        size_t len = 0;
        // Finds the longest stretch the token could take; the loop below then gives characters
        // back one at a time.
        while (pos + len < text_.size() && len < token.max && token.member(text_[pos + len])) {
            len++;
        }
        for (;; len--) {
            // A run accepts a length by its minimum alone, a checked token only if the expression
            // matches exactly that stretch. For %i at "12-" the lengths 2 and 1 are accepted, 3
            // and 0 are not.
            if (token.kind == Token::Run ? len >= token.min
                                         : std::regex_match(text_.begin() + pos,
                                                            text_.begin() + pos + len, token.re)) {
                result.push_back(pos + len);
            }
            // Leaving before the decrement keeps the unsigned len from wrapping below 0. It also
            // ends a run that is already at or under its minimum.
            if (len == 0 || (token.kind == Token::Run && len <= token.min)) {
                break;
            }
        }
        return result;
    }

    // References, not copies: the tokens and the text must outlive the matcher.
    const std::vector<Token> &tokens_;
    const std::string &text_;
    std::vector<bool> failed_;
};

} // namespace

bool expectf_match(const std::string &pattern, const std::string &text)
{
    // Kept in a local variable because Matcher only refers to it.
    std::vector<Token> tokens = parse(pattern);
    return Matcher(tokens, text).match(0, 0);
}
