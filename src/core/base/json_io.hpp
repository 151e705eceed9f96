#pragma once
// JSON files of the game: key order as written, UTF-8 kept, written
// atomically so that a crash never leaves half a file behind.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace tv {

using Json = nlohmann::ordered_json;

// Text of a JSON value. Invalid UTF-8 inside strings is replaced rather than
// thrown about. indent < 0 gives the compact one-line form.
std::string dump_json(const Json& value, int indent = 2, bool ensure_ascii = false);

// Parses text; returns `fallback` when it is not valid JSON.
Json parse_json(const std::string& text, Json fallback = Json());

// Reads a JSON file; a missing, unreadable or broken file gives `fallback`.
Json read_json_file(const std::filesystem::path& path, Json fallback = Json());

// Reads a JSON file and throws on any failure (for callers that report errors).
Json read_json_file_strict(const std::filesystem::path& path);

// Writes bytes atomically: a temporary file in the same folder, flushed to
// disk, then renamed over the target. Creates missing parent folders.
// Throws std::runtime_error on failure; the old file stays intact.
void write_file_atomic(const std::filesystem::path& path, const std::string& bytes);

// Writes JSON atomically with the given indent; throws like write_file_atomic.
void write_json_file(const std::filesystem::path& path, const Json& value,
                     int indent = 2, bool ensure_ascii = false);

// Reads a whole file as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace tv
