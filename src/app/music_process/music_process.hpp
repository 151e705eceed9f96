#pragma once
// The separate music program: plays the shipped tracks in an endless loop
// through a command-line player while its parent, the game, runs. It is the
// fallback for a run from the project folder when the game's own media
// player cannot be made.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tv::music_process {

// A command-line player: the program and the arguments before the file.
struct PlayerCommand {
    std::filesystem::path program;
    std::vector<std::string> args;
};

// The first of mpg123, mpg321, vlc and ffplay found on `path_list` (a
// PATH-style list), with its quiet, window-less arguments.
std::optional<PlayerCommand> find_player(const std::string& path_list);

// The argument vector for one track.
std::vector<std::string> command_line(const PlayerCommand& player, const std::filesystem::path& file);

// The shipped tracks (music/*.mp3 in the game's assets folder), sorted.
std::vector<std::filesystem::path> track_files();

// Whether a process with this id still exists (also when it belongs to
// another user).
bool parent_alive(int pid);

// The whole program; returns its exit status.
int run();

}  // namespace tv::music_process
