/*
 * Reads a file's tags and embedded picture through the media port and turns the raw fields into a
 * cleaned RawTags. Each public reader calls read with flags for the parts it needs. tags_of then
 * takes each value from the first non-empty field in a list of candidate names, repaired and
 * stripped by text. Without the media port every reader gives nothing, and tags_readable reports
 * that case up front.
 */
#include "media/scan/tag_reader.hpp"

#include <initializer_list>

#include "core/base/utf8.hpp"
#include "media/player/player_port.hpp"

namespace tv::media {
namespace {

// TagLib lives in the media module, loaded with the first file read.
std::optional<TagFile> read(const std::filesystem::path& file, bool tags, bool picture) {
    MediaPort* port = media_port();
    if (!port) return std::nullopt;
    return port->read_tags(file, tags, picture);
}

std::string text(const std::string& s) {
    // A repair keeps broken frames from reaching JSON.
    return utf8::strip(utf8::repair(s));
}

// Names are tried in the given order; a field that is present but empty after cleaning falls
// through to the next name, and no match gives an empty string.
std::string first_of(const TagFile& file, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        auto it = file.fields.find(name);
        if (it == file.fields.end()) continue;
        std::string v = text(it->second);
        if (!v.empty()) return v;
    }
    return {};
}

RawTags tags_of(const TagFile& file) {
    RawTags t;
    t.title = first_of(file, {"TITLE"});
    t.artist = first_of(file, {"ARTIST"});
    t.album_artist = first_of(file, {"ALBUMARTIST", "ALBUM ARTIST"});
    t.album = first_of(file, {"ALBUM"});
    t.genre = first_of(file, {"GENRE"});
    t.year = first_of(file, {"DATE", "YEAR"});
    // The port's numeric year is used only when neither DATE nor YEAR gave text; 0 counts as no
    // year and leaves the field empty.
    if (t.year.empty() && file.year != 0) t.year = std::to_string(file.year);
    t.bpm = first_of(file, {"BPM"});
    t.key = first_of(file, {"INITIALKEY", "INITIAL_KEY", "KEY"});
    t.label = first_of(file, {"PUBLISHER", "LABEL", "ORGANIZATION", "COPYRIGHT"});
    return t;
}

}  // namespace

bool tags_readable() { return media_port() != nullptr; }

std::optional<RawTags> read_raw_tags(const std::filesystem::path& file) {
    auto got = read(file, true, false);
    if (!got) return std::nullopt;
    return tags_of(*got);
}

std::optional<std::string> read_cover_picture(const std::filesystem::path& file) {
    auto got = read(file, false, true);
    if (!got) return std::nullopt;
    return got->picture;
}

std::optional<TagsAndPicture> read_tags_and_picture(const std::filesystem::path& file) {
    auto got = read(file, true, true);
    if (!got) return std::nullopt;
    return TagsAndPicture{tags_of(*got), std::move(got->picture), got->audio};
}

}  // namespace tv::media
