#pragma once
// The player's content in one ZIP archive: the content files of the
// user-data folder, the music catalogue and the replaced media. Restoring one
// takes only members named exactly as the game writes them, checks them all
// before anything is replaced, and then replaces every file at once, so a
// hostile or broken archive changes nothing.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

// The most a restore inflates: a member or archive past them is refused
// before it can fill the disk or the memory.
struct BackupCaps {
    std::uint64_t catalog_bytes = 1ull << 30;
    std::uint64_t json_bytes = 16ull << 20;
    std::uint64_t media_bytes = 512ull << 20;
    std::uint64_t total_bytes = 2ull << 30;
    std::size_t entries = 10000;
};

// "tonvelar_backup_2026-12-13.zip" for that day; the other form takes today.
std::string backup_file_name(int year, int month, int day);
std::string backup_file_name_today();

// Writes the archive at `target` (into a temporary file beside it, renamed at
// the end, so a failure leaves any old file whole). Returns the items carried
// as the player is told them: the content file names, the catalogue member
// and "assets/" + each medium. Throws std::runtime_error with the reason.
std::vector<std::string> write_backup(const std::filesystem::path& target, const BackupPlaces& places);

struct BackupRestore {
    enum class Result { restored, nothing_known, refused };
    Result result = Result::refused;
    // Restored items: content file names, the catalogue member, then
    // "asset: " + each medium.
    std::vector<std::string> items;
    std::string reason;  // why it was refused
};

// Restores the archive at `archive`: every allowed member is read, checked
// and staged beside its target first; only when all pass are they renamed
// into place. Media alone restore nothing. Any refusal or failure removes the
// staged files and leaves every target as it was.
BackupRestore restore_backup(const std::filesystem::path& archive, const BackupPlaces& places,
                             const BackupCaps& caps = {});

}  // namespace tv
