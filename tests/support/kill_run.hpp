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
    int unreaped = 0;         // the dead child's id while it is left a zombie

    bool clean_exit() const;  // ended with status 0
};

// Whether the dead child is waited for at once or left a zombie, as a game
// killed a moment ago is until its parent reaps it, for the next run to
// meet; reap() ends that.
enum class Reaping { at_once, later };

// Runs this program with `args` after its name, killed with SIGKILL once
// `delay` seconds have passed (never when negative). Exits the calling
// program when the child cannot be started. Returns once the child is dead.
KilledRun run_self(const std::vector<std::string>& args, double delay, Reaping reaping = Reaping::at_once);

// Reaps a child left a zombie, filling in its status and times.
void reap(KilledRun& run);

// Reads "--name N" pairs into the numbers named; false for any other word.
bool read_number_options(int argc, char** argv, const std::map<std::string, long*>& numbers);

}  // namespace tvtest
