// The child-process runner, with /bin/sh scripts standing in for the outside programs.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/base/child_process.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using tv::ChildOptions;
using tv::run_child;

namespace {

std::vector<std::string> sh(const std::string& script) { return {"/bin/sh", "-c", script}; }

bool alive(const fs::path& pid_file) {
    std::ifstream in(pid_file);
    pid_t pid = 0;
    in >> pid;
    return pid > 0 && ::kill(pid, 0) == 0;
}

}  // namespace

TEST(ChildProcess, ExitCodesAndBothStreamsAreKept) {
    struct Case {
        std::string script;
        int exit_code;
        std::string out, err;
    };
    const Case cases[] = {
        {"printf hello", 0, "hello", ""},
        {"printf oops >&2; exit 3", 3, "", "oops"},
        {"printf 'a'; printf 'b' >&2; printf 'c'", 0, "ac", "b"},
    };
    for (const Case& c : cases) {
        const auto r = run_child(sh(c.script));
        EXPECT_TRUE(r.started) << c.script;
        EXPECT_EQ(r.exit_code, c.exit_code) << c.script;
        EXPECT_EQ(r.ok(), c.exit_code == 0) << c.script;
        EXPECT_EQ(r.output_tail, c.out) << c.script;
        EXPECT_EQ(r.error_tail, c.err) << c.script;
    }
}

// Arguments reach the program as they are: no shell reads them.
TEST(ChildProcess, ArgumentsAreNotInterpreted) {
    const std::string tricky = "$(echo no); rm -rf / `x` \"q\" 'q' *";
    const auto r = run_child({"/bin/sh", "-c", "printf '%s' \"$1\"", "sh", tricky});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.output_tail, tricky);
}

TEST(ChildProcess, MissingProgramDoesNotStart) {
    for (const std::string name : {"tonvelar-no-such-program", "/nowhere/ffmpeg", ""}) {
        const auto r = run_child({name});
        EXPECT_FALSE(r.started) << name;
        EXPECT_FALSE(r.start_error.empty()) << name;
        EXPECT_FALSE(r.ok()) << name;
    }
    // A file that exists but cannot be executed is found by nobody.
    tvtest::TempDir dir;
    std::ofstream(dir.path() / "plain") << "#!/bin/sh\n";
    EXPECT_FALSE(tv::find_executable((dir.path() / "plain").string()).has_value());
    EXPECT_TRUE(tv::find_executable("sh").has_value());
}

// An empty or relative entry in PATH would find a program in the working
// folder; only absolute folders count.
TEST(ChildProcess, PathLooksOnlyInAbsoluteFolders) {
    tvtest::TempDir dir;
    const auto made = [](const std::filesystem::path& p) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "#!/bin/sh\n";
        std::filesystem::permissions(p, std::filesystem::perms::owner_all);
    };
    made(dir.path() / "tv-probe");
    made(dir.path() / "rel" / "tv-probe");
    made(dir.path() / "abs" / "tv-probe");
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const auto old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    for (const std::string path : {":/usr/bin", "/usr/bin:", "rel:/usr/bin", "::", "./rel"}) {
        ::setenv("PATH", path.c_str(), 1);
        EXPECT_FALSE(tv::find_executable("tv-probe").has_value()) << path;
    }
    ::setenv("PATH", (":rel:" + (dir.path() / "abs").string()).c_str(), 1);
    EXPECT_EQ(tv::find_executable("tv-probe"), dir.path() / "abs" / "tv-probe");
    ::setenv("PATH", old_path.c_str(), 1);
    std::filesystem::current_path(old_cwd);
}

// A large output on both streams is drained while the program runs (else it would block on a
// full pipe forever) and only its end is kept.
TEST(ChildProcess, LongOutputIsDrainedAndOnlyItsTailKept) {
    ChildOptions o;
    o.tail_bytes = 100;
    const auto r = run_child(sh("i=0; while [ $i -lt 3000 ]; do echo line$i; echo err$i >&2; i=$((i+1)); done; "
                                "printf END; printf ERREND >&2"),
                             o);
    EXPECT_TRUE(r.ok());
    ASSERT_EQ(r.output_tail.size(), 100u);
    EXPECT_EQ(r.output_tail.substr(97), "END");
    ASSERT_EQ(r.error_tail.size(), 100u);
    EXPECT_EQ(r.error_tail.substr(94), "ERREND");
}

// A stuck program is killed and reaped on its time-out, on a cancel and when the reader has enough.
// Each case has one way out only, so a broken runner hangs here until ctest's time-out.
TEST(ChildProcess, StuckProgramIsKilledOnTimeoutCancelOrStop) {
    tvtest::TempDir dir;
    const fs::path pid = dir.path() / "pid";
    const std::string stuck = "echo $$ > '" + pid.string() + "'; echo ready; exec sleep 3600";

    ChildOptions timed;
    timed.timeout_seconds = 0.5;
    auto r = run_child(sh(stuck), timed);
    EXPECT_TRUE(r.timed_out);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(alive(pid));

    std::atomic<bool> cancel{false};
    ChildOptions cancelled;
    cancelled.cancel = &cancel;
    std::thread canceller([&] {
        while (!fs::exists(pid) || fs::file_size(pid) == 0) std::this_thread::yield();
        cancel = true;
    });
    fs::remove(pid);
    r = run_child(sh(stuck), cancelled);
    canceller.join();
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(alive(pid));

    ChildOptions reader;
    std::string seen;
    reader.on_output = [&](std::string_view chunk) {
        seen += chunk;
        return seen.find("ready") == std::string::npos;
    };
    r = run_child(sh(stuck), reader);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.output_tail, "");
    EXPECT_FALSE(alive(pid));
}
