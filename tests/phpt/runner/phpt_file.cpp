// phpt_file.cpp: reads a .phpt file into its sections and checks that it
// is a test: it starts with --TEST--, knows only the sections below, has
// each once, has --FILE-- and exactly one of the expectations.
#include "phpt_file.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const std::set<std::string> known_sections = {
    "TEST", "INI", "SKIPIF", "FILE", "ARGS", "EXPECT", "EXPECTF", "EXPECTREGEX",
};

// The section name of a "--NAME--" line, or "" for any other line.
std::string header_name(std::string line)
{
    // read_phpt passes lines with their ends still on, so both "\n" and "\r\n" are dropped before
    // the dashes are compared.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    // "--X--" is the shortest header. Without the length test the two pairs of dashes could
    // overlap, as in "---".
    if (line.size() < 5 || line.compare(0, 2, "--") != 0 ||
        line.compare(line.size() - 2, 2, "--") != 0) {
        return "";
    }
    std::string name = line.substr(2, line.size() - 4);
    for (char c : name) {
        // "--foo--" or "--A1--" is therefore plain text and stays in its section, while "--FOO--"
        // counts as a header and read_phpt rejects it as unknown.
        if (!(c >= 'A' && c <= 'Z') && c != '_') {
            return "";
        }
    }
    return name;
}

std::string check_sections(const PhptFile &file)
{
    if (!file.has("FILE")) {
        return "no --FILE-- section";
    }
    // has() gives a bool, so the sum counts the sections present: EXPECT with EXPECTF makes 2,
    // none makes 0, and both are refused.
    int expectations = file.has("EXPECT") + file.has("EXPECTF") + file.has("EXPECTREGEX");
    if (expectations != 1) {
        return "needs exactly one of --EXPECT--, --EXPECTF-- and --EXPECTREGEX--";
    }
    if (file.title().empty()) {
        return "empty --TEST-- title";
    }
    return "";
}

} // namespace

const std::string &PhptFile::section(const std::string &name) const
{
    // Static, so the reference returned for a missing section stays valid after the call.
    static const std::string none;
    auto it = sections.find(name);
    return it == sections.end() ? none : it->second;
}

std::string PhptFile::title() const
{
    const std::string &text = section("TEST");
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return "";
    }
    // For "  a b\n" begin is 2 and the last kept character is at 4, so 3 characters are taken: "a
    // b".
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

bool read_phpt(const std::string &path, PhptFile *file, std::string *error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read the file";
        return false;
    }
    std::filesystem::path p(path);
    file->path = path;
    file->name = p.stem().string();
    // A bare file name has no parent path; "." keeps paths built as dir + "/fixtures" relative
    // instead of starting at the root.
    file->dir = p.parent_path().empty() ? "." : p.parent_path().string();
    file->sections.clear();

    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    std::string current;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The line end stays with its line. A last line without one ends at the end of the text,
        // so pos moves forward each time.
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(pos, end - pos);
        pos = end;

        std::string name = header_name(line);
        if (!name.empty()) {
            if (!known_sections.count(name)) {
                *error = "unknown section --" + name + "--";
                return false;
            }
            if (file->has(name)) {
                *error = "section --" + name + "-- appears twice";
                return false;
            }
            if (current.empty() && name != "TEST") {
                *error = "does not start with --TEST--";
                return false;
            }
            current = name;
            // Creates the entry even if no text follows, so has() sees an empty section and a
            // repeated header is caught.
            file->sections[name];
        } else if (current.empty()) {
            *error = "does not start with --TEST--";
            return false;
        } else {
            file->sections[current] += line;
        }
    }
    *error = check_sections(*file);
    return error->empty();
}
