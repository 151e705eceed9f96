#include "core/base/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace tv {
namespace fs = std::filesystem;

namespace {

bool is_executable_file(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

void keep_tail(std::string& tail, std::string_view more, std::size_t limit) {
    tail.append(more);
    // Trimmed in steps, so that a chatty child does not make every read move the whole tail.
    if (tail.size() > 2 * limit + 4096) tail.erase(0, tail.size() - limit);
}

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

struct SpawnPlan {
    pid_t parent = 0;
    const char* program = nullptr;
    char** argv = nullptr;
    int null_in = -1;
    int out = -1;
    int err = -1;
    int exec_report = -1;
};

// Kept apart so that nothing of the caller lives across the vfork.
__attribute__((noinline)) pid_t spawn(const SpawnPlan& plan) {
    const pid_t pid = ::vfork();
    if (pid != 0) return pid;
    // The child dies with the game, even when the game is killed: no converter keeps running
    // (and writing) after the program that started it is gone.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != plan.parent) ::_exit(127);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
    if (plan.null_in >= 0) ::dup2(plan.null_in, STDIN_FILENO);
    ::dup2(plan.out, STDOUT_FILENO);
    if (plan.err >= 0) ::dup2(plan.err, STDERR_FILENO);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(plan.program, plan.argv, environ);
    const int e = errno;
    [[maybe_unused]] const ssize_t w = ::write(plan.exec_report, &e, sizeof e);
    ::_exit(127);
}

}  // namespace

std::optional<fs::path> find_executable(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (is_executable_file(name)) return fs::path(name);
        return std::nullopt;
    }
    const char* path_env = std::getenv("PATH");
    const std::string search = path_env != nullptr ? path_env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= search.size()) {
        const std::size_t end = std::min(search.find(':', start), search.size());
        // The shells read an empty or relative entry against the working
        // folder, which may be a download folder: a program dropped there
        // must never run in place of the system's.
        const fs::path dir(search.substr(start, end - start));
        start = end + 1;
        if (!dir.is_absolute()) continue;
        const fs::path candidate = dir / name;
        if (is_executable_file(candidate)) return candidate;
    }
    return std::nullopt;
}

ChildResult run_child(const std::vector<std::string>& argv, const ChildOptions& options) {
    ChildResult result;
    if (argv.empty()) {
        result.start_error = "no program given";
        return result;
    }
    const auto program = find_executable(argv[0]);
    if (!program) {
        result.start_error = argv[0] + ": " + std::strerror(ENOENT);
        return result;
    }

    // Everything the child needs is made before it starts: until its exec it may only make plain
    // system calls (other threads may hold the allocator's lock).
    std::vector<std::string> args = argv;
    std::vector<char*> cargs;
    cargs.reserve(args.size() + 1);
    for (std::string& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    const std::string program_text = program->string();

    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    int exec_pipe[2] = {-1, -1};  // carries errno when exec fails; closes unread when it works
    if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0 ||
        ::pipe2(exec_pipe, O_CLOEXEC) != 0) {
        result.start_error = std::strerror(errno);
        for (int* p : {out_pipe, err_pipe, exec_pipe}) {
            close_fd(p[0]);
            close_fd(p[1]);
        }
        return result;
    }
    // vfork: the child borrows the game's memory until its exec, instead of a copy of the page
    // tables that would stall every thread of a large program while it is made. Until the exec
    // the child makes plain system calls only, with every signal held off in between.
    sigset_t all, saved;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &saved);
    SpawnPlan plan;
    plan.parent = ::getpid();
    plan.program = program_text.c_str();
    plan.argv = cargs.data();
    plan.null_in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int null_out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    plan.out = out_pipe[1];
    plan.err = options.drop_errors ? null_out : err_pipe[1];
    plan.exec_report = exec_pipe[1];
    const pid_t pid = spawn(plan);
    const int fork_errno = errno;
    ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (plan.null_in >= 0) ::close(plan.null_in);
    if (null_out >= 0) ::close(null_out);
    close_fd(out_pipe[1]);
    close_fd(err_pipe[1]);
    close_fd(exec_pipe[1]);
    if (pid < 0) {
        result.start_error = std::strerror(fork_errno);
        close_fd(out_pipe[0]);
        close_fd(err_pipe[0]);
        close_fd(exec_pipe[0]);
        return result;
    }
    int exec_errno = 0;
    ssize_t got = -1;
    do {
        got = ::read(exec_pipe[0], &exec_errno, sizeof exec_errno);
    } while (got < 0 && errno == EINTR);
    close_fd(exec_pipe[0]);
    if (got == static_cast<ssize_t>(sizeof exec_errno)) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        close_fd(out_pipe[0]);
        close_fd(err_pipe[0]);
        result.start_error = argv[0] + ": " + std::strerror(exec_errno);
        return result;
    }
    result.started = true;

    using clock = std::chrono::steady_clock;
    const bool has_deadline = options.timeout_seconds > 0.0;
    const auto deadline =
        clock::now() + std::chrono::milliseconds(static_cast<long long>(options.timeout_seconds * 1000.0));
    int fds[2] = {out_pipe[0], err_pipe[0]};
    std::string buffer(1 << 16, '\0');
    bool killed = false;
    int status = 0;
    bool reaped = false;

    auto must_stop = [&] {
        if (options.cancel != nullptr && options.cancel->load(std::memory_order_acquire)) {
            result.cancelled = true;
            return true;
        }
        if (has_deadline && clock::now() >= deadline) {
            result.timed_out = true;
            return true;
        }
        return false;
    };

    while (!killed) {
        if (must_stop()) {
            killed = true;
            break;
        }
        if (fds[0] < 0 && fds[1] < 0) {
            // Both streams closed: wait for the exit, still watching the clock and the cancel.
            const pid_t w = ::waitpid(pid, &status, WNOHANG);
            if (w == pid) {
                reaped = true;
                break;
            }
            if (w < 0 && errno != EINTR) break;
            ::poll(nullptr, 0, 20);
            continue;
        }
        pollfd pfds[2];
        nfds_t n = 0;
        int which[2];
        for (int i = 0; i < 2; ++i) {
            if (fds[i] >= 0) {
                pfds[n] = pollfd{fds[i], POLLIN, 0};
                which[n++] = i;
            }
        }
        const int ready = ::poll(pfds, n, 100);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (nfds_t k = 0; k < n && !killed; ++k) {
            if ((pfds[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            const int i = which[k];
            const ssize_t r = ::read(fds[i], buffer.data(), buffer.size());
            if (r < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                close_fd(fds[i]);
                continue;
            }
            if (r == 0) {
                close_fd(fds[i]);
                continue;
            }
            const std::string_view chunk(buffer.data(), static_cast<std::size_t>(r));
            if (i == 1) {
                keep_tail(result.error_tail, chunk, options.tail_bytes);
            } else if (options.on_output) {
                if (!options.on_output(chunk)) {
                    result.stopped = true;
                    killed = true;
                }
            } else {
                keep_tail(result.output_tail, chunk, options.tail_bytes);
            }
        }
    }
    close_fd(fds[0]);
    close_fd(fds[1]);
    if (!reaped) {
        if (killed) ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (!killed && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    for (std::string* tail : {&result.output_tail, &result.error_tail}) {
        if (tail->size() > options.tail_bytes) tail->erase(0, tail->size() - options.tail_bytes);
    }
    return result;
}

}  // namespace tv
