#pragma once
// Reading tags and embedded pictures: TagLib reads them in the media
// module; the values are cleaned and chosen here. Without the module no
// file has tags.

#include <filesystem>
#include <optional>
#include <string>

namespace tv::media {

// Whether tags can be read at all, that is whether the media module loads.
bool tags_readable();

// The tag values the scan uses, each the first value of its field, trimmed;
// empty when missing. Texts are well-formed UTF-8.
struct RawTags {
    std::string title;
    std::string artist;
    std::string album_artist;
    std::string album;
    std::string genre;
    std::string year;
    std::string bpm;    // BPM
    std::string key;    // INITIALKEY, INITIAL_KEY, KEY: the first non-empty
    std::string label;  // PUBLISHER, LABEL, ORGANIZATION, COPYRIGHT: the first non-empty
};

// Nothing when TagLib does not recognise the file or cannot read it. A
// recognised file without any tag gives empty values.
std::optional<RawTags> read_raw_tags(const std::filesystem::path& file);

// The bytes of the embedded picture marked as front cover, else of the first
// embedded picture; nothing when there is none.
std::optional<std::string> read_cover_picture(const std::filesystem::path& file);

// Both at once, opening the file only once (the scan's path). `audio` says
// whether TagLib found an audio stream in the file (a sample rate and
// channels); a container it accepts may still hold none, such as an empty
// or made-up WAV or AIFF file.
struct TagsAndPicture {
    RawTags tags;
    std::optional<std::string> picture;
    bool audio = false;
};
std::optional<TagsAndPicture> read_tags_and_picture(const std::filesystem::path& file);

}  // namespace tv::media
