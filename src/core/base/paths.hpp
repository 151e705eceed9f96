#pragma once
// Where the program's files live: the program folder with its shipped
// assets, the user's home folder and the persistent user-data folder.

#include <filesystem>
#include <optional>
#include <string>

namespace tv {

// The user's home folder.
std::filesystem::path home_dir();

// The folder beside which the shipped `userdata` lives: the project folder
// when run from the source tree, else the program's folder.
std::filesystem::path program_dir();

// The shipped media and texts. Installed: program_dir() / "assets". Run from
// the source tree: the build folder's "assets", where the build puts the
// files it makes beside copies of those kept in git, so a read-only source
// tree builds and runs and both ways read one folder.
std::filesystem::path assets_dir();

// A shipped medium by file name: the user's own copy in the user-data
// folder's "assets" first (an installed program folder is read-only, so
// replacements live there), else the program's.
std::filesystem::path asset_path(const std::string& name);

// Where the user's own copy of a shipped medium goes (the folder may not exist yet).
std::filesystem::path asset_override_path(const std::string& name);

// True when the game runs from its project folder (decided at build time).
bool run_from_project();

// The user-data folder; created when missing and filled with the shipped
// defaults on the first call of the run. The installed program keeps it in
// the home folder; run from the project it is "userdata.local" there, so a
// run never changes the shipped defaults in "userdata".
std::filesystem::path userdata_dir();

// The full path of a file in the user-data folder; the folder itself for "".
std::filesystem::path userdata_path(const std::string& filename = "");

// Tests put the program folder and the installed/project choice in place
// (the home folder follows HOME). Passing nothing restores the build's own.
struct PathLayout {
    std::filesystem::path program_dir;
    bool run_from_project = false;
    // Empty: program_dir / "assets".
    std::filesystem::path assets_dir = {};
};
void set_path_layout_for_testing(std::optional<PathLayout> layout);

// Forgets that this run has already seeded the user-data folder.
void reset_seed_flag_for_testing();

}  // namespace tv
