// process.cpp: fork and exec with one pipe for standard output and
// standard error. The child leads a process group of its own, so that a
// run that times out is killed together with whatever it started.
#include "process.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double now_seconds()
{
    // The monotonic clock does not jump when the system time is set, so a deadline stays true.
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

[[noreturn]] void exec_child(const std::vector<std::string> &argv, const std::string &dir,
                             int out_fd)
{
    setpgid(0, 0);
    int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, STDIN_FILENO);
    dup2(out_fd, STDOUT_FILENO);
    dup2(out_fd, STDERR_FILENO);
    close(null_fd);
    close(out_fd);
    // Comes after the dup2 calls, so the message below reaches the parent through the pipe as part
    // of the output.
    if (chdir(dir.c_str()) != 0) {
        dprintf(STDERR_FILENO, "phpt-run: cannot enter %s: %s\n", dir.c_str(), strerror(errno));
        // _exit, unlike exit, does not flush stdio buffers or run exit handlers that the child
        // inherited from the parent.
        _exit(127);
    }
    std::vector<char *> args;
    for (const std::string &arg : argv) {
        args.push_back(const_cast<char *>(arg.c_str()));
    }
    args.push_back(nullptr);
    // Does not search PATH, and a relative args[0] is looked up from dir, as chdir has already
    // happened. It returns only on failure.
    execv(args[0], args.data());
    dprintf(STDERR_FILENO, "phpt-run: cannot run %s: %s\n", args[0], strerror(errno));
    _exit(127);
}

} // namespace

ProcessResult run_process(const std::vector<std::string> &argv, const std::string &dir,
                          int timeout_seconds)
{
    ProcessResult result{"", "", false};
    int fds[2];
    if (pipe(fds) != 0) {
        result.ending = std::string("no pipe: ") + strerror(errno);
        return result;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        exec_child(argv, dir, fds[1]);
    }
    // With its own write end open the parent would never see end of file on the pipe.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        result.ending = std::string("cannot fork: ") + strerror(errno);
        return result;
    }

    // One deadline for the whole run: output that keeps coming does not extend it.
    double deadline = now_seconds() + timeout_seconds;
    char buf[65536];
    for (;;) {
        int wait_ms = (int) ((deadline - now_seconds()) * 1000);
        pollfd pfd{fds[0], POLLIN, 0};
        // A negative timeout would make poll wait without limit, so a deadline already passed
        // counts as 0, the same as poll timing out.
        int ready = wait_ms > 0 ? poll(&pfd, 1, wait_ms) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            // The negative pid addresses the process group that exec_child set up.
            kill(-pid, SIGKILL);
            result.timed_out = true;
            break;
        }
        ssize_t n = read(fds[0], buf, sizeof(buf));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        result.output.append(buf, (size_t) n);
    }
    close(fds[0]);

    int status = 0;
    // Reaps the child, killed or not, so that no zombie stays behind.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested first, since a run killed at the deadline would otherwise read "killed by signal 9".
    if (result.timed_out) {
        result.ending = "timed out after " + std::to_string(timeout_seconds) + " s";
    } else if (WIFSIGNALED(status)) {
        result.ending = "killed by signal " + std::to_string(WTERMSIG(status));
    } else {
        result.ending = "exit status " + std::to_string(WEXITSTATUS(status));
    }
    return result;
}
