// The main of a shared benchmark executable (see bench_program.hpp): runs
// the program it was started as, by the link's name, or, started under its
// own name, by TONVELAR_BENCH_PROGRAM or else its first argument. The
// variable is set for the program's children: a benchmark that starts its
// own program again (a first visit in a fresh process) starts the shared
// executable under its own name.

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_program.hpp"

namespace {

struct Entry {
    std::string name;
    int (*main)(int, char**);
};

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

std::string base_name(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Read from /proc rather than taken from main: the benchmarks register
// before main, and each must know then whether it is the program's.
const std::vector<std::string>& command_line() {
    static const std::vector<std::string> args = [] {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> out;
        std::string::size_type start = 0;
        while (start < all.size()) {
            const auto end = all.find('\0', start);
            out.push_back(all.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return out;
    }();
    return args;
}

bool started_by_own_name() {
    const auto& args = command_line();
    return !args.empty() && base_name(args[0]) == TONVELAR_BENCH_SHARED;
}

const char* inherited_program() {
    const char* name = std::getenv("TONVELAR_BENCH_PROGRAM");
    return name && *name ? name : nullptr;
}

const std::string& started_as() {
    static const std::string name = [] {
        const auto& args = command_line();
        if (args.empty()) return std::string();
        if (started_by_own_name()) {
            if (const char* inherited = inherited_program()) return std::string(inherited);
            return args.size() > 1 ? args[1] : std::string();
        }
        return base_name(args[0]);
    }();
    return name;
}

}  // namespace

bool tvbench::is_program(const char* program) { return started_as() == program; }

tvbench::ProgramEntry::ProgramEntry(const char* program, int (*main)(int, char**)) {
    if (main) entries().push_back({program, main});
}

int main(int argc, char** argv) {
    for (const Entry& e : entries()) {
        if (e.name != started_as()) continue;
        const bool named_by_argument = started_by_own_name() && !inherited_program();
        setenv("TONVELAR_BENCH_PROGRAM", e.name.c_str(), 1);
        if (named_by_argument && argc > 1) return e.main(argc - 1, argv + 1);
        return e.main(argc, argv);
    }
    std::vector<std::string> names;
    for (const Entry& e : entries()) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    std::fprintf(stderr, "usage: %s PROGRAM [benchmark options], or start build/bench/PROGRAM; programs:\n",
                 TONVELAR_BENCH_SHARED);
    for (const auto& n : names) std::fprintf(stderr, "  %s\n", n.c_str());
    return 2;
}
