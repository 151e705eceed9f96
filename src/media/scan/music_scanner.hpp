#pragma once
// The music folder scan: walks the player's music folder and turns every
// audio file into a catalogue track (tags, tempo, energy, style, cover).
// Files are read and analysed on every core; the result keeps walk order and
// the random draws happen in walk order too, so a seeded scan repeats exactly.

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/music/music_catalog.hpp"

namespace tv::media {

// Compared in lower case.
inline constexpr std::array<std::string_view, 11> AUDIO_EXTENSIONS = {
    ".aac", ".aif", ".aiff", ".flac", ".m4a", ".mp3", ".mp4", ".ogg", ".opus", ".wav", ".wma"};

// Whether a file name has one of the audio extensions.
bool is_audio_file_name(std::string_view name);

// Every audio file below root in walk order: a folder's files in the order
// the file system lists them, then its sub-folders the same way. Links to
// folders are not entered; folders that cannot be listed are passed over.
std::vector<std::filesystem::path> collect_audio_files(const std::filesystem::path& root);

using ProgressCallback = std::function<void(int current, int total, const std::string& name)>;
using CancelCheck = std::function<bool()>;

// Where a kept track's tempo came from.
enum class TempoSource { tag, analysed, estimated };

struct ScanOptions {
    unsigned threads = 0;  // 0: one per core
    // Filled with the tempo source of every kept track, in entry order.
    std::vector<TempoSource>* tempo_sources = nullptr;
};

// Thrown by a scan that finds files while no tag can be read: without the
// media module every file would look like no audio, and the player's
// catalogue would be replaced by an empty one.
struct TagReaderMissing : std::runtime_error {
    TagReaderMissing() : std::runtime_error("tags cannot be read: the media module is not loaded") {}
};

// Scans a folder. Progress is reported once per file before its track is
// taken, cancelling returns what was read so far. An exception thrown by a
// callback reaches the caller; nothing else does.
MusicCatalog scan_directory(const std::string& root_dir, const ProgressCallback& progress = {},
                            const CancelCheck& cancel_check = {}, const ScanOptions& options = {});

// One file as a catalogue track (with bpm_estimated and _file_path), or
// nothing when the file cannot be read.
std::optional<CatalogTrack> read_file_tags(const std::filesystem::path& path);

// A tempo tag's value as usable_tempo keeps it, or nothing. A comma reads as
// the decimal point and a range ("120-130") as its middle.
std::optional<double> parse_tempo_tag(const std::string& raw);

// Tempo by beat tracking, else a guess from the style.
double _analyze_bpm(const std::filesystem::path& path, const std::string& style);

}  // namespace tv::media
