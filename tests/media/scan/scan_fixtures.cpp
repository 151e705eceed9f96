/*
 * Makes real audio fixtures for the scan tests. make_audio builds an ffmpeg lavfi source and
 * encoder options from the target extension and runs ffmpeg quietly. picture_bytes draws a
 * gradient and encodes it with Qt. write_tags opens the file with the TagLib class that matches
 * its extension and writes the properties, plus an optional picture in that container's own form.
 * The file must already hold audio, normally from make_audio, because each branch returns false
 * when TagLib cannot open it.
 */
#include "media/scan/scan_fixtures.hpp"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <cstdio>

#include "support/run_quiet.hpp"

namespace scanfx {
namespace fs = std::filesystem;

bool run(const std::vector<std::string>& argv) { return tvtest::run_quiet(argv); }

bool have_ffmpeg() {
    // Static, so ffmpeg is probed once per process and every later call reuses that answer.
    static const bool ok = run({"ffmpeg", "-hide_banner", "-version"});
    return ok;
}

bool make_audio(const fs::path& path, double seconds, double bpm) {
    char source[256];
    if (bpm > 0.0) {
        // A decaying 55 Hz thump with a click on every beat.
        std::snprintf(source, sizeof source,
                      "aevalsrc='0.9*sin(2*PI*55*t)*exp(-18*mod(t\\,%.6f))+0.3*sin(2*PI*3000*t)*exp(-200*mod(t\\,%.6f))':s=44100:d=%.3f",
                      60.0 / bpm, 60.0 / bpm, seconds);
    } else {
        std::snprintf(source, sizeof source, "sine=frequency=440:sample_rate=44100:duration=%.3f", seconds);
    }
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
                                     "-f", "lavfi", "-i", source};
    const std::string ext = path.extension().string();
    // The encoder is chosen by extension; for the others (wav, flac, aiff, wma) ffmpeg picks the
    // container's default.
    if (ext == ".m4a" || ext == ".mp4" || ext == ".aac") argv.insert(argv.end(), {"-c:a", "aac", "-b:a", "96k"});
    if (ext == ".mp3") argv.insert(argv.end(), {"-c:a", "libmp3lame", "-b:a", "128k"});
    if (ext == ".ogg") argv.insert(argv.end(), {"-c:a", "libvorbis"});
    if (ext == ".opus") argv.insert(argv.end(), {"-c:a", "libopus"});
    // No ID3v2 header and no Xing frame, so an MP3 starts with plain audio frames and carries only
    // the tags TagLib writes later.
    if (ext == ".mp3") argv.insert(argv.end(), {"-id3v2_version", "0", "-write_xing", "0"});
    // -map_metadata -1 leaves out the source's metadata. The file: prefix makes ffmpeg read the
    // absolute path as a local file even if the path contains a colon.
    argv.insert(argv.end(), {"-map_metadata", "-1", "file:" + fs::absolute(path).string()});
    return run(argv);
}

std::string picture_bytes(int width, int height, const char* format) {
    QImage img(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.setPixel(x, y, qRgb(255 * x / width, 255 * y / height, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

namespace {

// replace sets one value per key, so a key given twice keeps the last value; texts are read as
// UTF-8.
TagLib::PropertyMap to_map(const std::vector<std::pair<std::string, std::string>>& tags) {
    TagLib::PropertyMap map;
    for (const auto& [k, v] : tags) map.replace(k, TagLib::StringList(TagLib::String(v, TagLib::String::UTF8)));
    return map;
}

TagLib::ByteVector bv(const std::string& s) { return TagLib::ByteVector(s.data(), static_cast<unsigned>(s.size())); }

TagLib::FLAC::Picture* flac_picture(const Picture& p) {
    // Allocated on the heap because TagLib's addPicture takes ownership of the picture.
    auto* pic = new TagLib::FLAC::Picture;
    pic->setData(bv(p.bytes));
    pic->setMimeType(p.mime);
    pic->setType(p.front_cover ? TagLib::FLAC::Picture::FrontCover : TagLib::FLAC::Picture::Other);
    return pic;
}

void add_apic(TagLib::ID3v2::Tag* tag, const Picture& p) {
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setPicture(bv(p.bytes));
    frame->setMimeType(p.mime);
    frame->setType(p.front_cover ? TagLib::ID3v2::AttachedPictureFrame::FrontCover
                                 : TagLib::ID3v2::AttachedPictureFrame::Other);
    tag->addFrame(frame);
}

}  // namespace

bool write_tags(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& tags,
                const std::optional<Picture>& picture) {
    const std::string ext = path.extension().string();
    const TagLib::PropertyMap map = to_map(tags);
    if (ext == ".mp3") {
        TagLib::MPEG::File f(path.c_str());
        if (!f.isValid()) return false;
        // true creates the ID3v2 tag if the file has none. Saving only ID3v2 adds no ID3v1 tag.
        auto* tag = f.ID3v2Tag(true);
        tag->setProperties(map);
        if (picture) add_apic(tag, *picture);
        return f.save(TagLib::MPEG::File::ID3v2);
    }
    if (ext == ".wav") {
        TagLib::RIFF::WAV::File f(path.c_str());
        if (!f.isValid()) return false;
        // A WAV file always has an ID3v2 tag object, so no creation flag is needed.
        f.ID3v2Tag()->setProperties(map);
        if (picture) add_apic(f.ID3v2Tag(), *picture);
        return f.save();
    }
    if (ext == ".flac") {
        TagLib::FLAC::File f(path.c_str());
        if (!f.isValid()) return false;
        f.xiphComment(true)->setProperties(map);
        if (picture) f.addPicture(flac_picture(*picture));
        return f.save();
    }
    if (ext == ".ogg") {
        TagLib::Ogg::Vorbis::File f(path.c_str());
        if (!f.isValid()) return false;
        f.tag()->setProperties(map);
        // Vorbis and Opus comments hold pictures in the FLAC picture form, so the same helper
        // serves them.
        if (picture) f.tag()->addPicture(flac_picture(*picture));
        return f.save();
    }
    if (ext == ".opus") {
        TagLib::Ogg::Opus::File f(path.c_str());
        if (!f.isValid()) return false;
        f.tag()->setProperties(map);
        if (picture) f.tag()->addPicture(flac_picture(*picture));
        return f.save();
    }
    if (ext == ".m4a" || ext == ".mp4") {
        TagLib::MP4::File f(path.c_str());
        if (!f.isValid()) return false;
        f.tag()->setProperties(map);
        if (picture) {
            TagLib::MP4::CoverArtList covers;
            // The cover type is JPEG only for an image/jpeg mime and PNG for anything else;
            // setting covr replaces any covers already there.
            covers.append(TagLib::MP4::CoverArt(
                picture->mime == "image/jpeg" ? TagLib::MP4::CoverArt::JPEG : TagLib::MP4::CoverArt::PNG,
                bv(picture->bytes)));
            f.tag()->setItem("covr", covers);
        }
        return f.save();
    }
    // Extensions without a branch, such as .aac, .aiff and .wma, get no tags and report false.
    return false;
}

}  // namespace scanfx
