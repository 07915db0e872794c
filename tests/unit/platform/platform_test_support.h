// Helpers of the platform tests: a second process made with fork(), a
// scratch directory, and a namespace of the test's own.
#ifndef PLATFORM_TEST_SUPPORT_H
#define PLATFORM_TEST_SUPPORT_H

#include <stdint.h>
#include <sys/types.h>

#include <functional>
#include <string>

// A forked child that talks to the test through two pipes and ends with
// the value its body returns as exit status.
struct child_process {
    pid_t pid;
    int to_child;
    int from_child;
};

// Runs body(in, out) in a new process; in reads what the test sends, out
// writes what the test receives.
child_process child_start(const std::function<int(int in, int out)> &body);

// Closes the pipes and waits: the child's exit status, or 128 + signal.
int child_finish(child_process &child);

// SIGKILL, as a crash would end it, and waits for it.
void child_kill(child_process &child);

void send_word(int fd, uint32_t value);

// The next word from fd, or child_gone when the other side has ended.
uint32_t receive_word(int fd);
const uint32_t child_gone = 0xDEADDEADu;

// Waits (without a time limit of its own) until the kernel shows a request
// blocked on a record lock of the file with that inode; false if the wait
// gives up after many rounds.
bool wait_for_blocked_lock(ino_t inode);

// A directory below /tmp that is removed with everything in it.
class scratch_dir {
public:
    scratch_dir();
    ~scratch_dir();
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Runs the test in a namespace of its own, below the suite's one, and puts
// the suite's back afterwards.
class scoped_namespace {
public:
    explicit scoped_namespace(const std::string &suffix);
    ~scoped_namespace();
    static std::string current();

private:
    std::string saved_;
    bool had_;
};

#endif
