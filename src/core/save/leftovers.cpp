#include "core/save/leftovers.hpp"

#include <algorithm>
#include <exception>
#include <map>
#include <string>

#include "core/base/config_files.hpp"
#include "core/base/console.hpp"
#include "core/base/paths.hpp"
#include "core/content/theme_file.hpp"
#include "core/game/highscores.hpp"
#include "core/music/music_catalog.hpp"
#include "core/save/savegame.hpp"

namespace tv {

namespace fs = std::filesystem;

LeftoverPlaces default_leftover_places() {
    LeftoverPlaces places;
    places.backup = default_backup_places();
    places.own_folders = {places.backup.userdata, places.backup.media, save_dir(), highscore_path().parent_path()};
    // A theme export goes where the player chooses: of those folders only
    // the home is known here; elsewhere the next export of that file sweeps.
    places.shared_files = {catalog_path(), home_config_path(), home_dir() / kThemeExportName};
    return places;
}

void tidy_leftovers(const LeftoverPlaces& places) {
    // An import killed half-way is finished or undone first: its journal
    // names the staged files it needs.
    try {
        tidy_backup_leftovers(places.backup);
    } catch (const std::exception& e) {
        log_tagged("Backup", e.what());
    }
    try {
        std::vector<fs::path> own = places.own_folders;
        std::sort(own.begin(), own.end());
        own.erase(std::unique(own.begin(), own.end()), own.end());
        for (const fs::path& dir : own) remove_dead_temporaries_in(dir, {}, SweepTime::start);
        // One look into each shared folder for all of the game's files there.
        std::map<fs::path, std::vector<std::string>> shared;
        for (const fs::path& file : places.shared_files)
            if (std::find(own.begin(), own.end(), file.parent_path()) == own.end())
                shared[file.parent_path()].push_back(file.filename().string());
        for (const auto& [dir, names] : shared) remove_dead_temporaries_in(dir, names, SweepTime::start);
    } catch (const std::exception& e) {
        log_tagged("Start", std::string("leftovers not removed: ") + e.what());
    }
}

}  // namespace tv
