// line_diff.h: a small line diff of expected and actual output, for the
// report of a failed test.
#pragma once

#include <functional>
#include <string>

// The lines that differ, each numbered by its line in its own text:
// "003- expected line" for a line only expected, "003+ actual line" for a
// line only printed. same(expected_line, actual_line) says whether two
// lines agree (for --EXPECTF-- a line is a pattern).
std::string line_diff(const std::string &expected, const std::string &actual,
                      const std::function<bool(const std::string &, const std::string &)> &same);
