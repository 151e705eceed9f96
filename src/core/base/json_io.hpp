#pragma once
// JSON files of the game: key order as written, UTF-8 kept, written
// atomically so that a crash never leaves half a file behind.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tv {

using Json = nlohmann::ordered_json;

// The deepest nesting of lists and objects any file the game reads may have.
// The game itself writes a handful of levels; a hand-edited or hostile file
// with thousands would exhaust the stack in the recursive copies, prints and
// merges that every reader makes, so it is refused while it is read and
// counts like a broken file.
inline constexpr int kMaxJsonDepth = 64;

// Whether the text nests lists and objects no deeper than kMaxJsonDepth;
// brackets inside strings do not count. Stops at the first level too deep.
bool json_depth_within_limit(std::string_view text);

// Text of a JSON value. Invalid UTF-8 inside strings is replaced rather than
// thrown about. indent < 0 gives the compact one-line form.
std::string dump_json(const Json& value, int indent = 2, bool ensure_ascii = false);

// Parses text; returns `fallback` when it is not valid JSON or nests too deep.
Json parse_json(const std::string& text, Json fallback = Json());

// Reads a JSON file; a missing, unreadable or broken file gives `fallback`.
// A file nested too deep gives it too, with a "[JSON]" line naming the file.
Json read_json_file(const std::filesystem::path& path, Json fallback = Json());

// Reads a JSON file and throws on any failure, a file nested too deep
// included (for callers that report errors).
Json read_json_file_strict(const std::filesystem::path& path);

// Writes bytes atomically: a temporary file in the same folder, flushed to
// disk, then renamed over the target, and the folder flushed so the rename
// survives a power cut. Creates missing parent folders. Temporary files of
// the same target left by a write whose process is gone are removed first.
// Throws std::runtime_error on failure; the old file stays intact.
void write_file_atomic(const std::filesystem::path& path, const std::string& bytes);

// Writes JSON atomically with the given indent (below 0: the one-line form
// of dump_json_line); throws like write_file_atomic.
void write_json_file(const std::filesystem::path& path, const Json& value,
                     int indent = 2, bool ensure_ascii = false);

// The one-line form of the small settings files: `{"fullscreen": true}`,
// with a blank after every colon and comma, UTF-8 kept.
std::string dump_json_line(const Json& value);

// What update_json_object_file does with an existing file that is not a
// readable JSON object: leave it alone, or count it as {} and replace it.
enum class UnreadableFile { keep, replace };

// Reads the JSON object in a file (a missing file counts as {}), lays the
// members of `keys` over it and writes the whole object back atomically;
// indent < 0 writes the one-line form. Returns false, writing nothing, for
// an existing file that is not a readable JSON object under `keep`. Throws
// like write_json_file when the write fails.
bool update_json_object_file(const std::filesystem::path& path, const Json& keys, int indent,
                             UnreadableFile unreadable);

// Reads a whole file as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace tv
