#pragma once
// Small real audio files for the scan tests, made at test time: ffmpeg renders
// the audio, TagLib writes tags and pictures the way other programs do.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scanfx {

// Runs a program with an argument vector and waits; true on exit status 0.
bool run(const std::vector<std::string>& argv);

bool have_ffmpeg();

// Renders `seconds` of audio into `path`, its format chosen by the extension.
// With bpm > 0 the audio is a kick drum pattern at that tempo, else a sine tone.
bool make_audio(const std::filesystem::path& path, double seconds, double bpm = 0.0);

struct Picture {
    std::string bytes;
    std::string mime = "image/png";
    bool front_cover = true;
};

// A picture of the given size in PNG or JPEG with a simple colour pattern.
std::string picture_bytes(int width, int height, const char* format = "PNG");

// Writes tags (TagLib property names such as TITLE, ARTIST, GENRE, BPM,
// INITIALKEY, LABEL, DATE) and optionally one picture into the file.
bool write_tags(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& tags,
                const std::optional<Picture>& picture = std::nullopt);

}  // namespace scanfx
