#pragma once
// The player's content in one ZIP archive: the content files of the
// user-data folder, the music catalogue and the replaced media. Restoring one
// takes only members named exactly as the game writes them, checks each by
// the reader that will read it before anything is replaced, and then
// replaces every file in one journaled switch: a refusal, a failed rename
// or a kill leaves every file as it was, or (a kill after the last new file
// went in) every file new. What a killed run leaves behind, or a roll-back
// the disk refused, is put right by the next start, import or export.

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"
#include "core/music/music_catalog.hpp"

namespace tv {

// The user-data files a backup carries, in the order the archive holds them.
inline constexpr std::array<const char*, 8> BACKUP_FILES = {
    "custom_equipment.json", "custom_software.json", "custom_clubs.json", "custom_events.json",
    "custom_distributors.json", "ui_theme.json", "custom_venues.json", "custom_styles.json"};

inline constexpr const char* kBackupCatalogMember = "tonvelar_catalog.json";
inline constexpr const char* kBackupMediaPrefix = "assets/ingame/";

// The ten media the player may replace, in archive order.
const std::array<std::string, 10>& backup_media_names();

// Where a backup's members come from and go back to.
struct BackupPlaces {
    std::filesystem::path userdata;  // the content files
    std::filesystem::path catalog;   // the catalogue file itself
    std::filesystem::path media;     // the folder of the player's own media
};
// The game's own places: the user-data folder, the catalogue and the media
// folder that asset_path reads first.
BackupPlaces default_backup_places();

// The most a backup holds of each kind of member, one limit for both ways:
// the export refuses a file past its kind's limit before it writes
// anything, and the import takes every member up to it, so every backup
// the game writes restores. A member past them is refused by the sizes the
// archive states before it is inflated, and again while it inflates, before
// it can fill the disk or the memory. The file limits are those of the
// readers that read the files afterwards. There is no limit on the whole
// beyond their sum: each kind of member comes at most once.
struct BackupCaps {
    std::uint64_t catalog_bytes = kMaxCatalogBytes;
    std::uint64_t content_bytes = kMaxCustomContentBytes;  // each content file but the theme
    std::uint64_t theme_bytes = kMaxSmallFileBytes;
    std::uint64_t media_bytes = 512ull << 20;               // each medium
    std::size_t entries = 10000;
    // A member inflating to more than `ratio` times the bytes it can occupy
    // in the archive is refused once it passes `ratio_from` bytes: real
    // content packs a few times over, a bomb a thousand times.
    std::uint64_t ratio = 200;
    std::uint64_t ratio_from = 4ull << 20;
};

// "tonvelar_backup_2026-12-13.zip" for that day; the other form takes today.
std::string backup_file_name(int year, int month, int day);
std::string backup_file_name_today();

// A failed export: what the player is told (the archive or source file and
// the reason), with the same in English as what().
struct BackupExportError : std::runtime_error {
    BackupExportError(Outcome why, const std::string& text) : std::runtime_error(text), why(std::move(why)) {}
    Outcome why;
};

// Writes the archive at `target` through the game's writer (a temporary
// beside it, renamed at the end, so a failure leaves any old file whole; a
// killed export's temporary goes with the next start or export). A file
// past its kind's limit in `caps` refuses the export before anything is
// written; a member that would deflate tighter than the import's ratio
// is stored as it is. Returns the items carried as the player is told them: the
// content file names, the catalogue member and "assets/" + each medium.
// Throws BackupExportError.
std::vector<std::string> write_backup(const std::filesystem::path& target, const BackupPlaces& places,
                                      const BackupCaps& caps = {});

struct BackupRestore {
    enum class Result { restored, nothing_known, refused };
    Result result = Result::refused;
    // Restored items: content file names, the catalogue member, then
    // "asset: " + each medium.
    std::vector<std::string> items;
    // Why it was refused: a translation key and its values.
    Outcome why;
    std::string reason() const { return why.text(); }
};

// Restores the archive at `archive`: every allowed member is read, checked
// and staged in a folder of the game's own first; only when all pass are
// they switched into place. Media alone restore nothing. Any refusal or
// failure leaves every target as it was and nothing staged behind, but for
// one case: a rename of the switch fails and so does putting an old file
// back. That refusal (ed_backup_not_rolled_back) names the files not back;
// the journal and staging stay, and the next start puts them back.
BackupRestore restore_backup(const std::filesystem::path& archive, const BackupPlaces& places,
                             const BackupCaps& caps = {});

// Puts right what a killed import or export left: an unfinished switch is
// completed when every new file is already in place, else rolled back;
// staging folders, the export's temporaries and the temporaries of every
// target whose process is gone are removed. The game calls it at start;
// every import and export calls it first.
void tidy_backup_leftovers(const BackupPlaces& places);

}  // namespace tv
