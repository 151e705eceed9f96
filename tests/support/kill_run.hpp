#pragma once
// The kill harnesses' shared part: this very program run again as a child,
// killed at a chosen moment, and their "--name N" options.
#include <map>
#include <string>
#include <vector>

namespace tvtest {

struct KilledRun {
    bool ended = false;       // ended by itself before the kill
    int status = 0;           // as waitpid gives it
    double seconds = 0;       // from the start to the end or the kill
    double cpu_seconds = 0;   // user and system

    bool clean_exit() const;  // ended with status 0
};

// Runs this program with `args` after its name, killed with SIGKILL once
// `delay` seconds have passed (never when negative). Exits the calling
// program when the child cannot be started.
KilledRun run_self(const std::vector<std::string>& args, double delay);

// Reads "--name N" pairs into the numbers named; false for any other word.
bool read_number_options(int argc, char** argv, const std::map<std::string, long*>& numbers);

}  // namespace tvtest
