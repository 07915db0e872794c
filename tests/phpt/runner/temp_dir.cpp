// temp_dir.cpp: mkdtemp for the directory, remove_all when done.
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

TempDir::TempDir()
{
    const char *base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/phpt-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) {
        path_ = buf.data();
    }
}

TempDir::~TempDir()
{
    if (!path_.empty()) {
        // The overload with an error code reports a failed removal without throwing from the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}
