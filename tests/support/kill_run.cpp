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

extern char** environ;

namespace tvtest {

bool KilledRun::clean_exit() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

KilledRun run_self(const std::vector<std::string>& args, double delay) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> all = {self};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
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
    if (delay >= 0) {
        const auto until = start + std::chrono::duration<double>(delay);
        while (std::chrono::steady_clock::now() < until) {
            if (wait4(pid, &r.status, WNOHANG, &usage) == pid) {
                r.ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!r.ended) {
            ::kill(pid, SIGKILL);
            wait4(pid, &r.status, 0, &usage);
            // It may have ended in between.
            r.ended = WIFEXITED(r.status);
        }
    } else {
        wait4(pid, &r.status, 0, &usage);
        r.ended = true;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return r;
}

bool read_number_options(int argc, char** argv, const std::map<std::string, long*>& numbers) {
    if (argc % 2 == 0) return false;  // a name without its number
    for (int i = 1; i + 1 < argc; i += 2) {
        const auto found = numbers.find(argv[i]);
        if (found == numbers.end()) return false;
        *found->second = std::atol(argv[i + 1]);
    }
    return true;
}

}  // namespace tvtest
