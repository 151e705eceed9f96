#pragma once
// What killed runs of the game leave behind: the temporaries of its file
// writer ("<name>.tmp<pid>_<n>", a killed save as large as the save), an
// import's unfinished switch, its staging folder and an export's temporary.
// The start removes those of processes that are gone and keeps those of a
// game still running (two may run at once): the process id in each name
// decides. It looks only into the game's own folders, one level each, and
// at the temporaries of the game's own files in the home: nothing is read
// and no folder is walked.

#include <filesystem>
#include <vector>

#include "core/content/backup.hpp"

namespace tv {

struct LeftoverPlaces {
    // The backup's places: its journals, staging folders and targets.
    BackupPlaces backup;
    // Folders only the game writes into: every dead writer's temporary goes.
    std::vector<std::filesystem::path> own_folders;
    // The game's files in a folder it shares (the home): only their
    // temporaries go.
    std::vector<std::filesystem::path> shared_files;
};

// The places of the core's writers: the user-data folder and its media, the
// saves, the highscores' folder, the catalogue and the home configuration.
LeftoverPlaces default_leftover_places();

// Puts right what killed runs left in `places` (an unfinished import first)
// and removes the temporaries of processes that are gone. Called at the
// start, before this process writes anything, so a temporary with its own
// id is an earlier process's. Never throws; what cannot be removed now stays
// for the next start.
void tidy_leftovers(const LeftoverPlaces& places);

}  // namespace tv
