#include "media/player/taglib_tags.hpp"

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/asftag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/oggfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>

namespace tv::media {
namespace {

// A picture candidate: its bytes and whether it is marked as front cover.
struct Picked {
    std::optional<std::string> front;
    std::optional<std::string> any;

    void offer(const TagLib::ByteVector& data, bool is_front) {
        if (data.isEmpty()) return;
        if (is_front && !front) front = std::string(data.data(), data.size());
        if (!any) any = std::string(data.data(), data.size());
    }
    std::optional<std::string> best() const { return front ? front : any; }
};

void from_id3v2(TagLib::ID3v2::Tag* tag, Picked& out) {
    if (tag == nullptr) return;
    for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        auto* pic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (pic != nullptr)
            out.offer(pic->picture(), pic->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    }
}

void from_flac_pictures(const TagLib::List<TagLib::FLAC::Picture*>& list, Picked& out) {
    for (TagLib::FLAC::Picture* pic : list)
        if (pic != nullptr) out.offer(pic->data(), pic->type() == TagLib::FLAC::Picture::FrontCover);
}

void from_mp4(TagLib::MP4::Tag* tag, Picked& out) {
    if (tag == nullptr || !tag->contains("covr")) return;
    // MP4 cover art carries no front-cover mark; the first one is the cover.
    for (const TagLib::MP4::CoverArt& art : tag->item("covr").toCoverArtList()) out.offer(art.data(), true);
}

void from_asf(TagLib::ASF::Tag* tag, Picked& out) {
    if (tag == nullptr || !tag->contains("WM/Picture")) return;
    for (const TagLib::ASF::Attribute& attr : tag->attribute("WM/Picture")) {
        TagLib::ASF::Picture pic = attr.toPicture();
        if (pic.isValid()) out.offer(pic.picture(), pic.type() == TagLib::ASF::Picture::FrontCover);
    }
}

// One adapter per container family.
std::optional<std::string> picture_of(TagLib::File* file) {
    Picked picked;
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        from_id3v2(mpeg->ID3v2Tag(false), picked);
    } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        from_flac_pictures(flac->pictureList(), picked);
        if (!picked.any && flac->hasXiphComment()) from_flac_pictures(flac->xiphComment()->pictureList(), picked);
        if (!picked.any) from_id3v2(flac->ID3v2Tag(false), picked);
    } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
        if (wav->hasID3v2Tag()) from_id3v2(wav->ID3v2Tag(), picked);
    } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) {
        if (aiff->hasID3v2Tag()) from_id3v2(aiff->tag(), picked);
    } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        from_mp4(mp4->tag(), picked);
    } else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) {
        from_asf(asf->tag(), picked);
    } else if (auto* ogg = dynamic_cast<TagLib::Ogg::File*>(file)) {
        // Vorbis, Opus, Speex and Ogg FLAC all keep their tags in a Xiph comment.
        if (auto* xiph = dynamic_cast<TagLib::Ogg::XiphComment*>(ogg->tag())) from_flac_pictures(xiph->pictureList(), picked);
    }
    return picked.best();
}

// The first value of every field, as TagLib hands it out (UTF-8).
std::map<std::string, std::string> fields_of(TagLib::File* file) {
    std::map<std::string, std::string> out;
    for (const auto& [name, values] : file->properties())
        if (!values.isEmpty()) out.emplace(name.to8Bit(true), values.front().to8Bit(true));
    return out;
}

bool has_aac_extension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".aac";
}

// Whether a file is a raw AAC stream: an optional ID3v2 tag, then an ADIF
// header or ADTS frames, the first of which leads straight to the next one
// (or to the end of the file), so that noise with a lucky sync word is not
// taken for audio.
bool is_raw_aac(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    auto read_at = [&](std::uint64_t offset, size_t count) {
        std::string buf(count, '\0');
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(buf.data(), static_cast<std::streamsize>(count));
        buf.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
        return buf;
    };
    const auto byte = [](const std::string& b, size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(b[i])); };
    std::error_code ec;
    const std::uint64_t file_size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    std::uint64_t start = 0;
    const std::string id3 = read_at(0, 10);
    if (id3.size() == 10 && id3.compare(0, 3, "ID3") == 0) {
        const std::uint64_t size = (byte(id3, 6) & 0x7f) << 21 | (byte(id3, 7) & 0x7f) << 14 |
                                   (byte(id3, 8) & 0x7f) << 7 | (byte(id3, 9) & 0x7f);
        start = 10 + size + ((byte(id3, 5) & 0x10) ? 10 : 0);
    }
    const std::string head = read_at(start, 2 * 8192 + 7);
    if (head.size() >= 4 && head.compare(0, 4, "ADIF") == 0) return true;
    auto adts_frame_length = [&](size_t at) -> size_t {
        if (head.size() < at + 7) return 0;
        if (byte(head, at) != 0xFF || (byte(head, at + 1) & 0xF6) != 0xF0) return 0;  // sync word, layer 0
        if (((byte(head, at + 2) >> 2) & 0x0F) > 12) return 0;                        // sampling rate index
        const size_t length =
            (byte(head, at + 3) & 0x03) << 11 | byte(head, at + 4) << 3 | byte(head, at + 5) >> 5;
        return length >= 7 ? length : 0;
    };
    const size_t first = adts_frame_length(0);
    if (first == 0) return false;
    return start + first == file_size || adts_frame_length(first) != 0;
}

std::optional<TagLib::FileRef> open(const std::filesystem::path& path) {
    // Only regular files (links followed): a named pipe or a device with an
    // audio name would block the reader or never end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // The audio properties in their fast form cost a header read; they tell
    // a real stream from a container with nothing in it.
    TagLib::FileRef ref(path.c_str(), true, TagLib::AudioProperties::Fast);
    if (ref.isNull() && has_aac_extension(path)) {
        // TagLib has no reader of its own for raw AAC; its tag, when there is
        // one, is the ID3v2 tag in front, which the MPEG reader understands.
        if (!is_raw_aac(path)) return std::nullopt;
        TagLib::FileRef aac(new TagLib::MPEG::File(path.c_str(), false));
        if (aac.isNull() || aac.file() == nullptr || !aac.file()->isValid()) return std::nullopt;
        return aac;
    }
    if (ref.isNull() || ref.file() == nullptr || !ref.file()->isValid()) return std::nullopt;
    // TagLib takes an MPEG file without a single audio frame (an empty file,
    // text named .mp3) as valid; it is no audio file.
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(ref.file()); mpeg != nullptr && mpeg->firstFrameOffset() < 0)
        return std::nullopt;
    return ref;
}

// A raw AAC stream has passed its frame check in open(); the MPEG reader
// behind it knows no AAC properties.
bool has_audio_stream(const TagLib::FileRef& ref, const std::filesystem::path& path) {
    if (has_aac_extension(path) && dynamic_cast<TagLib::MPEG::File*>(ref.file()) != nullptr &&
        ref.audioProperties() == nullptr)
        return true;
    const TagLib::AudioProperties* props = ref.audioProperties();
    return props != nullptr && props->sampleRate() > 0 && props->channels() > 0;
}

}  // namespace

std::optional<TagFile> taglib_read(const std::filesystem::path& file, bool tags, bool picture) {
    try {
        auto ref = open(file);
        if (!ref) return std::nullopt;
        TagFile out;
        if (tags) {
            out.fields = fields_of(ref->file());
            if (ref->file()->tag() != nullptr) out.year = ref->file()->tag()->year();
            out.audio = has_audio_stream(*ref, file);
        }
        if (picture) {
            // A broken picture leaves the tags readable.
            try {
                out.picture = picture_of(ref->file());
            } catch (...) {
                if (!tags) throw;
                out.picture.reset();
            }
        }
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace tv::media
