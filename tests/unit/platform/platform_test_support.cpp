// Helpers of the platform tests: forked children, scratch directories and
// test namespaces.
#include "platform_test_support.h"

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Forks children that exchange 32-bit words with the test over two pipes, polls the kernel's lock
// list, and sets up a temporary directory and an environment-based namespace. child_start hands
// the parent its pipe ends and the pid, which serve send_word and receive_word until child_finish
// or child_kill closes the pipes and reaps the process. The directory and the namespace are undone
// by destructors, so they last as long as their objects.
child_process child_start(const std::function<int(int in, int out)> &body)
{
    int down[2], up[2];
    if (pipe(down) < 0 || pipe(up) < 0)
        abort();
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0)
        abort();
    if (pid == 0) {
        // Each side drops the ends it does not use. If the child kept down[1], it would be a
        // writer to its own input and would not see end of file when the parent closes.
        close(down[1]);
        close(up[0]);
        _exit(body(down[0], up[1]));
    }
    close(down[0]);
    close(up[1]);
    return child_process{pid, down[1], up[0]};
}

static void close_pipes(child_process &child)
{
    if (child.to_child >= 0)
        close(child.to_child);
    if (child.from_child >= 0)
        close(child.from_child);
    child.to_child = child.from_child = -1;
}

int child_finish(child_process &child)
{
    // Closed before the wait, so that a child blocked in receive_word gets child_gone and can
    // return.
    close_pipes(child);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0)
        ;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void child_kill(child_process &child)
{
    kill(child.pid, SIGKILL);
    child_finish(child);
}

void send_word(int fd, uint32_t value)
{
    if (write(fd, &value, sizeof value) != sizeof value)
        abort();
}

uint32_t receive_word(int fd)
{
    uint32_t value;
    size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = read(fd, reinterpret_cast<char *>(&value) + got, sizeof value - got);
        if (n <= 0)
            return child_gone;
        got += static_cast<size_t>(n);
    }
    return value;
}

bool wait_for_blocked_lock(ino_t inode)
{
    char wanted[64];
    // The colon and the space delimit the number: inode 12 matches neither 112 nor 123.
    snprintf(wanted, sizeof wanted, ":%llu ", static_cast<unsigned long long>(inode));
    for (int round = 0; round < 200000; round++) {
        FILE *locks = fopen("/proc/locks", "r");
        if (!locks)
            return false;
        char line[256];
        bool found = false;
        while (!found && fgets(line, sizeof line, locks))
            found = strstr(line, "->") && strstr(line, wanted);
        fclose(locks);
        if (found)
            return true;
        usleep(50);
    }
    return false;
}

scratch_dir::scratch_dir()
{
    char name[] = "/tmp/win32-test-XXXXXX";
    if (!mkdtemp(name))
        abort();
    path_ = name;
}

static int remove_entry(const char *path, const struct stat64 *, int, struct FTW *)
{
    return remove(path);
}

// The 64-bit walk, since some tests leave files too large for a 32-bit stat.
scratch_dir::~scratch_dir()
{
    // FTW_DEPTH visits a directory after its entries, when remove() can succeed; FTW_PHYS keeps
    // the walk from following symbolic links.
    nftw64(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string scoped_namespace::current()
{
    const char *ns = getenv("WIN32_NAMESPACE");
    return ns && *ns ? ns : "default";
}

scoped_namespace::scoped_namespace(const std::string &suffix)
{
    const char *ns = getenv("WIN32_NAMESPACE");
    // Tells an unset variable from an empty one, which current() treats alike.
    had_ = ns != nullptr;
    saved_ = ns ? ns : "";
    setenv("WIN32_NAMESPACE", (current() + "." + suffix).c_str(), 1);
}

scoped_namespace::~scoped_namespace()
{
    if (had_)
        setenv("WIN32_NAMESPACE", saved_.c_str(), 1);
    else
        unsetenv("WIN32_NAMESPACE");
}
