#pragma once
// Save files: one JSON file per save in the save folder of the user's home
// folder. save_game writes the running game (never over another save, only
// over the autosave's own slot), load_game builds a fresh game from a file
// and touches nothing of the running one, list_saves summarises the folder
// for the start menu and the load and save dialogs.
//
// There is no version field: a reader takes what it knows, gives a missing
// or wrongly typed optional field its default and passes over keys it does
// not know, so older and newer saves both load.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/game/calendar.hpp"
#include "core/game/game_state.hpp"

namespace tv {

// `.tonvelar_saves` in the home folder.
std::filesystem::path save_dir();

// Creates the save folder (only the folder itself; the home folder must exist).
void ensure_save_dir();

// Whether a file of the save folder is one that is not a save (the language
// file kept there). The saves list passes over these, so a typed save name
// that would land on one is treated as taken.
bool is_reserved_save_file(const std::filesystem::path& file);

// The slot file an autosave of that career in that week goes to:
// AUTOSAVE_<career id>_<slot>.json, or AUTOSAVE_<slot>.json without an id;
// the slot is (week - 1) mod 10 in two digits.
std::string autosave_file_name(const std::string& career_id, int week);

// Whether a save is the weekly turn's own. Only an autosave goes to one of
// the ten slot files and may replace a file; a name the player types is
// never taken as one, whatever it begins with.
enum class SaveKind { manual, autosave };

// Writes the game (and the calendar's entries, when there is one) and
// returns the path of the file written.
//
// A manual save is named after `save_name`, cleaned to letters and digits of
// any script, "_", "-", "." and blanks (empty: "Spielstand_" and the date
// and time). When the file is taken or reserved, or the name begins with
// "AUTOSAVE" in any case, the file gets "_HHMMSS", then "_2", "_3" ... until it is free;
// the record's `save_name` stays without the suffix. An autosave ignores the
// name: it writes slot (week - 1) mod 10, named AUTOSAVE_00 .. AUTOSAVE_09,
// into its career's own file AUTOSAVE_<career id>_00 .. _09 (a game without
// a career id into the shared AUTOSAVE_00 .. 09), and deletes the older
// autosave files AUTOSAVE_W<digits>.json.
//
// Throws on any failure; the file is written atomically, so an old save
// under that name stays whole.
std::filesystem::path save_game(const GameState& gs, const GameCalendar* calendar,
                                const std::string& save_name, SaveKind kind = SaveKind::manual);

// The weekly turn's autosave: the text is made here, the slot file written
// by a worker (deferred_write.hpp), so the week does not wait for the disk.
// What fails here throws; what fails in the worker calls `failed` there.
// save_game, load_game and list_saves wait for the worker first.
void autosave_game(const GameState& gs, std::function<void(const std::string&)> failed);

// The name a manual save is filed under after cleaning (the default name for
// one that cleans to nothing). The save dialog shows it.
std::string clean_save_name(const std::string& save_name);

// A load refused: the message is translated and names the file, or the
// field and the player at fault.
class SaveLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoadedGame {
    GameState game;
    GameCalendar calendar;  // the saved entries only; empty for an autosave
};

// Percent done and the translated step.
using LoadProgress = std::function<void(int percent, const std::string& text)>;

// Builds a fresh game from a save: phase "playing", the saved market (a new
// one for a save without it), the saved career id (one derived from the
// players, difficulty and win condition for a save without it), the saved
// chart, the players in saved order with a controller for every rival that
// has a profile, the autosave count at zero, and the saved difficulty's
// balance values in force (money untouched). Collection entries missing
// tempo, energy, hype or price get them drawn, and every contact network its
// contacts' details, in player order.
//
// Throws SaveLoadError for a file that cannot be read or is not JSON, a
// `current_week` missing or below 1, a player without `name`, `color` or
// `is_human`, a first player who is not human, a name used twice, an own
// track without `title`, `genre`, `quality`, `owner` or `week_created`, a
// calendar entry without `week`, `type` or `title`, or an own label that
// cannot be rebuilt.
LoadedGame load_game(const std::filesystem::path& path, const LoadProgress& progress = {});

// One row of list_saves.
struct SaveSummary {
    std::string path;
    std::string name;                  // `save_name`, else the file name
    int week = 0;                      // the absolute week
    int year = 1;
    std::vector<std::string> players;  // `player_names`
    std::string date;                  // file time, local, "%d.%m.%Y %H:%M"
};

// The saves of the folder, newest file first; files that are not readable
// saves are left out. Each file is read once: a file whose path, size, time
// and identity are unchanged is answered from memory.
std::vector<SaveSummary> list_saves();

// Forgets every file list_saves has read.
void clear_save_list_cache();

// Tests put a fixed clock in place of the local time that names files and
// dates saves; an empty function restores the real one.
void set_save_clock_for_testing(std::function<std::chrono::system_clock::time_point()> clock);

}  // namespace tv
