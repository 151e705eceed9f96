/*
 * Plays the shipped mp3 tracks in an endless loop: it lists and sorts them, shuffles them once,
 * finds a command-line player on the PATH, then starts that player for one track at a time and
 * waits for it to end. A detached watchdog thread checks every two seconds that the parent still
 * exists and is still this process's parent. Once it is not, the watchdog ends the running player
 * and exits. SIGTERM and SIGINT do the same through on_stop_signal. The player's pid in g_child is
 * the only state these three share: it is stored just after a spawn and cleared once waitpid
 * returns.
 */
#include "app/music_process/music_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "core/base/console.hpp"
#include "core/base/paths.hpp"
#include "core/base/utf8.hpp"

// Handed to posix_spawn so each player inherits this program's environment unchanged.
extern char** environ;

namespace tv::music_process {

namespace fs = std::filesystem;

namespace {

// The player process now running; the watchdog and the signal handler end it.
std::atomic<pid_t> g_child{0};

// Sends SIGTERM without waiting; a zero pid means no player is being waited on, so nothing is
// signalled.
void end_child() {
    const pid_t child = g_child.load();
    if (child > 0) ::kill(child, SIGTERM);
}

// _exit skips atexit handlers and stream flushing and ends with status 0.
extern "C" void on_stop_signal(int) {
    end_child();
    ::_exit(0);
}

}  // namespace

// The outer loop runs over players and the inner one over directories, so the player order wins
// over the PATH order: mpg123 in the last directory beats vlc in the first. Empty PATH entries are
// skipped, and the error_code keeps an unreadable entry from throwing.
std::optional<PlayerCommand> find_player(const std::string& path_list) {
    static const std::pair<const char*, std::vector<std::string>> kPlayers[] = {
        {"mpg123", {"-q"}},
        {"mpg321", {"-q"}},
        {"vlc", {"--intf", "dummy", "--play-and-exit"}},
        {"ffplay", {"-nodisp", "-autoexit", "-volume", "40"}},
    };
    const std::vector<std::string> dirs = utf8::split(path_list, ':');
    for (const auto& [name, args] : kPlayers) {
        for (const std::string& dir : dirs) {
            if (dir.empty()) continue;
            const fs::path candidate = fs::path(dir) / name;
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
                return PlayerCommand{candidate, args};
        }
    }
    return std::nullopt;
}

std::vector<std::string> command_line(const PlayerCommand& player, const fs::path& file) {
    std::vector<std::string> out{player.program.string()};
    out.insert(out.end(), player.args.begin(), player.args.end());
    out.push_back(file.string());
    return out;
}

std::vector<fs::path> track_files() {
    std::vector<fs::path> files;
    std::error_code ec;
    // Iteration stops at the first error, such as a missing music folder, and keeps only the
    // tracks found so far.
    for (fs::directory_iterator it(assets_dir() / "music", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".mp3" && it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

bool parent_alive(int pid) {
    // Signal 0 sends nothing; it only tests whether the pid exists and may be signalled.
    if (::kill(pid, 0) == 0) return true;
    // No such process, or one that is no longer ours to signal: gone. Any
    // other failure says nothing, so the parent counts as alive.
    return !(errno == ESRCH || errno == EPERM);
}

int run() {
    // The parent id is read before setsid. setsid puts this program in its own session and process
    // group, so a terminal's Ctrl+C to the game's group no longer reaches it, and the watchdog has
    // to notice the end instead.
    const pid_t parent = ::getppid();
    (void)::setsid();

    std::thread([parent] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            // A changed getppid also catches a parent whose pid has been reused by another
            // process, which parent_alive alone would report as alive.
            if (!parent_alive(parent) || ::getppid() != parent) {
                console_line("[Musik] Elternprozess beendet \u2013 stoppe Musik.");
                end_child();
                ::_exit(0);
            }
        }
    }).detach();

    struct sigaction sa {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);

    std::vector<fs::path> files = track_files();
    if (files.empty()) {
        console_line("[Musik] Keine MP3-Dateien in assets/music/ gefunden.");
        return 0;
    }
    // The order is shuffled only once and then repeated, so with three tracks the loop plays
    // 0,1,2,0,1,2 of the shuffled list.
    std::mt19937_64 engine(std::random_device{}());
    std::shuffle(files.begin(), files.end(), engine);
    console_line("[Musik] Platform: linux  |  " + std::to_string(files.size()) + " Tracks");

    const char* path_env = std::getenv("PATH");
    // Used when PATH is unset.
    const auto player = find_player(path_env ? path_env : "/usr/local/bin:/usr/bin:/bin");
    if (!player) {
        console_line("[Musik] Kein Linux-Player gefunden (mpg123/vlc/ffplay).");
        return 0;
    }
    for (size_t i = 0;; ++i) {
        // The index wraps around the list: with five tracks, i = 7 plays files[2].
        const std::vector<std::string> args = command_line(*player, files[i % files.size()]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The player reads stdin from /dev/null, so it cannot take the terminal's input. stdout
        // and stderr are inherited.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        pid_t pid = 0;
        // posix_spawn, not posix_spawnp: argv[0] is already the full path that find_player found.
        const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // If a spawn fails, the loop pauses and then goes on to the next track, because continue
        // still increments i.
        if (rc != 0) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            continue;
        }
        g_child = pid;
        int status = 0;
        // waitpid is retried only on EINTR. Any other failure leaves status at 0, which counts as
        // a clean exit with no pause.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        g_child = 0;
        // A player that fails at once must not spin: the same pause as a
        // track that cannot be started.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::this_thread::sleep_for(std::chrono::seconds(3));
    }
}

}  // namespace tv::music_process
