// expectation.h: what a test expects its output to be, from its
// --EXPECT--, --EXPECTF-- or --EXPECTREGEX-- section. Before comparing,
// both sides have CR LF turned into LF and the white space at their very
// end dropped; white space anywhere else, leading blank lines included,
// must agree.
#pragma once

#include <string>

#include "phpt_file.h"

class Expectation {
public:
    explicit Expectation(const PhptFile &file);

    const std::string &section() const { return section_; }
    const std::string &text() const { return text_; }

    // Whether output (not yet normalised) is what the test expects.
    // Throws std::regex_error for an invalid regular expression.
    bool matches(const std::string &output) const;
    // The lines in which output differs from what is expected.
    std::string diff(const std::string &output) const;

private:
    std::string section_; // "EXPECT", "EXPECTF" or "EXPECTREGEX"
    std::string text_;    // normalised
};

// CR LF made LF, and the white space at the end dropped.
std::string normalise_output(const std::string &output);
