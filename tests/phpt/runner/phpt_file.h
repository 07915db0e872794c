// phpt_file.h: a .phpt test file split into its sections (--TEST--,
// --INI--, --SKIPIF--, --FILE--, --ARGS--, --EXPECT--, --EXPECTF--,
// --EXPECTREGEX--), checked for the sections every test needs.
#pragma once

#include <map>
#include <string>

struct PhptFile {
    std::string path; // as the runner found it
    std::string name; // the file name without ".phpt"
    std::string dir;  // the directory that holds it
    std::map<std::string, std::string> sections;

    bool has(const std::string &section) const { return sections.count(section) != 0; }
    // The section's text ("" when the file has no such section).
    const std::string &section(const std::string &name) const;
    // The --TEST-- line without surrounding whitespace.
    std::string title() const;
};

// Reads the file at path. A section runs from its "--NAME--" line to the
// next one and keeps every line end. Returns false with *error set when
// the file cannot be read or is not a well-formed test.
bool read_phpt(const std::string &path, PhptFile *file, std::string *error);
