// line_diff.cpp: the diff follows a longest common subsequence of lines;
// outputs too long for its table are reported without a diff.
#include "line_diff.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Splits both texts into lines, fills a table of common subsequence lengths from the ends
// backwards, then walks it from the start and prints the lines that have no partner. same is
// called once for each pair of lines, and its answers are kept for the walk.
std::vector<std::string> split_lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    // The "<=" yields the empty line after a final '\n': "a\n" gives "a" and "", and an empty text
    // gives one empty line.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

std::string numbered(size_t index, char sign, const std::string &line)
{
    char number[16];
    snprintf(number, sizeof(number), "%03zu%c ", index + 1, sign);
    return number + line + "\n";
}

} // namespace

std::string line_diff(const std::string &expected, const std::string &actual,
                      const std::function<bool(const std::string &, const std::string &)> &same)
{
    std::vector<std::string> e = split_lines(expected), a = split_lines(actual);
    size_t n = e.size(), m = a.size();
    // Memory and calls of same grow with this product; 1999 lines on each side just fit.
    if ((n + 1) * (m + 1) > 4000000) {
        return "(too long to diff)\n";
    }
    // common[i][j]: the longest common subsequence of e[i..] and a[j..].
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    std::vector<std::vector<bool>> equal(n, std::vector<bool>(m));
    // Each cell needs its neighbours below and to the right, hence the backward order. The extra
    // row and column stay 0 as the base case.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            equal[i][j] = same(e[i], a[j]);
            common[i][j] = equal[i][j] ? common[i + 1][j + 1] + 1
                                       : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::string diff;
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && equal[i][j]) {
            i++;
            j++;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            // Ties go to the expected side, so a changed line shows as '-' and then '+'.
            diff += numbered(i, '-', e[i]);
            i++;
        } else {
            diff += numbered(j, '+', a[j]);
            j++;
        }
    }
    return diff;
}
