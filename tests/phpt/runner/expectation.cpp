// expectation.cpp: comparison of an output with a test's expectation, and
// the diff for its report.
#include "expectation.h"

#include <regex>

#include "expectf.h"
#include "line_diff.h"

// Brings the expected text and the program's output to one form and compares them. The constructor
// picks the section and stores its text already normalised, while matches and diff normalise the
// output on each call, so callers pass it raw.
std::string normalise_output(const std::string &output)
{
    std::string text;
    for (size_t i = 0; i < output.size(); i++) {
        // Only the '\r' right before a '\n' goes: "a\r\r\nb" becomes "a\r\nb", and a lone '\r'
        // stays.
        if (!(output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n')) {
            text += output[i];
        }
    }
    size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

Expectation::Expectation(const PhptFile &file)
{
    // When a file has several of these sections, the last name in this list wins.
    for (const char *name : {"EXPECT", "EXPECTF", "EXPECTREGEX"}) {
        if (file.has(name)) {
            section_ = name;
        }
    }
    text_ = normalise_output(file.section(section_));
}

bool Expectation::matches(const std::string &output) const
{
    std::string actual = normalise_output(output);
    if (section_ == "EXPECTF") {
        return expectf_match(text_, actual);
    }
    if (section_ == "EXPECTREGEX") {
        // The expression has to cover the whole output; finding it somewhere inside is not enough.
        return std::regex_match(actual, std::regex(text_));
    }
    return actual == text_;
}

std::string Expectation::diff(const std::string &output) const
{
    // An EXPECTREGEX text is compared literally here, line by line.
    bool patterns = section_ == "EXPECTF";
    return line_diff(text_, normalise_output(output),
                     [patterns](const std::string &expected, const std::string &actual) {
                         if (!patterns) {
                             return expected == actual;
                         }
                         try {
                             return expectf_match(expected, actual);
                         } catch (const std::regex_error &) {
                             // A line alone can pair its %r marks differently from the whole
                             // pattern: the middle line "b%r(%rc" turns a literal "(" into an
                             // expression. Such a line counts as different.
                             return false;
                         }
                     });
}
