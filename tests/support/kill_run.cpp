/*
 * Runs this same executable again as a child and can kill it at a chosen moment. run_self starts
 * it with posix_spawn, polls about every 200 µs until it ends or the delay passes, then sends
 * SIGKILL. The Reaping mode decides whether the child is collected at once with wait4, which gives
 * its status and resource use, or only seen with waitid and WNOWAIT. In that second case the child
 * stays a zombie whose id is kept in `unreaped`, and reap() must be called later to get its status
 * and CPU times. read_number_options reads the child's own "--name N" arguments.
 */
#include "support/kill_run.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

// The child is handed the parent's environment.
extern char** environ;

namespace tvtest {

bool KilledRun::clean_exit() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

namespace {

// Whether the child has ended; with `reaping` later it stays a zombie.
bool child_ended(pid_t pid, KilledRun& r, rusage& usage, Reaping reaping, bool block) {
    if (reaping == Reaping::at_once) return wait4(pid, &r.status, block ? 0 : WNOHANG, &usage) == pid;
    siginfo_t info{};
    // WNOWAIT leaves the child waitable, so `r.status` stays 0 until reap(). With WNOHANG and no
    // child ended yet, waitid returns 0 with `si_pid` 0, hence the pid check.
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG)) != 0) return false;
    return info.si_pid == pid;
}

void add_times(KilledRun& r, const rusage& usage) {
    // The microsecond parts are added before dividing, so a sum past a million still counts.
    // Example: 1 s 600000 µs user plus 0 s 500000 µs system gives 1 + 1.1 = 2.1 seconds.
    r.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

KilledRun run_self(const std::vector<std::string>& args, double delay, Reaping reaping) {
    // The /proc symlink names the running binary, so the child is the same test program.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> all = {self};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // `data()` gives a writable pointer into each string in `all`, which must outlive the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    KilledRun r;
    rusage usage{};
    // A negative delay means waiting for the child to end with no kill.
    if (delay >= 0) {
        const auto until = start + std::chrono::duration<double>(delay);
        while (std::chrono::steady_clock::now() < until) {
            if (child_ended(pid, r, usage, reaping, false)) {
                r.ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!r.ended) {
            ::kill(pid, SIGKILL);
            // A blocking wait after the kill; in `later` mode this only sees the death and leaves
            // the zombie.
            child_ended(pid, r, usage, reaping, true);
            // It may have ended in between.
            r.ended = reaping == Reaping::at_once && WIFEXITED(r.status);
        }
    } else {
        child_ended(pid, r, usage, reaping, true);
        r.ended = true;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // In `later` mode `usage` was never filled, so the times wait for reap().
    if (reaping == Reaping::later) r.unreaped = pid;
    else add_times(r, usage);
    return r;
}

void reap(KilledRun& r) {
    // `unreaped` at 0 means nothing is left to reap, so a second call does nothing.
    if (r.unreaped == 0) return;
    rusage usage{};
    wait4(r.unreaped, &r.status, 0, &usage);
    add_times(r, usage);
    // Known only now: a child that ended before the kill exited by itself.
    if (!r.ended) r.ended = WIFEXITED(r.status);
    r.unreaped = 0;
}

bool read_number_options(int argc, char** argv, const std::map<std::string, long*>& numbers) {
    // argc includes the program name, so complete pairs make it odd, e.g. "prog --rounds 3" gives
    // 3.
    if (argc % 2 == 0) return false;  // a name without its number
    for (int i = 1; i + 1 < argc; i += 2) {
        const auto found = numbers.find(argv[i]);
        // An unknown name refuses the whole line, though earlier pairs are already stored.
        if (found == numbers.end()) return false;
        *found->second = std::atol(argv[i + 1]);
    }
    return true;
}

}  // namespace tvtest
