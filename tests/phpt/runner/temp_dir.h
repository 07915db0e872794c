// temp_dir.h: a private temporary directory for one test run.
#pragma once

#include <string>

// A fresh directory below $TMPDIR (or /tmp), removed with all it holds
// when the object goes. path() is empty when it could not be made.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }

private:
    std::string path_;
};
