#include "media/tempo/audio_decode.hpp"

#include "core/base/child_process.hpp"
#include "media/player/player_port.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tv::media {
namespace {

bool cancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Only plain files are handed to a decoder: a FIFO or a device would block a reader forever, and a
// directory or an empty file can hold no audio.
bool is_decodable_file(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && st.st_size > 0;
}

std::string lower_extension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext;
}

}  // namespace

std::optional<AudioBlock> decode_with_sndfile(const std::filesystem::path& file, double max_seconds,
                                              const std::atomic<bool>* cancel) {
    if (!is_decodable_file(file)) return std::nullopt;
    // libsndfile (and the codecs under it) lives in the media module: the
    // game's start-up does not pay for loading it.
    MediaPort* port = media_port();
    if (!port) return std::nullopt;
    AudioBlock block;
    if (!port->sndfile_decode(file, max_seconds, cancel, block.samples, block.sample_rate)) return std::nullopt;
    return block;
}

std::optional<AudioBlock> decode_with_ffmpeg(const std::filesystem::path& file, double max_seconds,
                                             const std::atomic<bool>* cancel, const FfmpegOptions& options) {
    if (!is_decodable_file(file) || options.sample_rate <= 0) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) return std::nullopt;

    const std::size_t wanted_samples =
        static_cast<std::size_t>(std::max(0.0, max_seconds) * options.sample_rate);
    if (wanted_samples == 0) return std::nullopt;

    // The "file:" prefix keeps a name like "-i.mp3" or "http:x.mp3" from being read as an option or a
    // protocol, and the whitelist keeps a playlist inside the file from reaching anything but files.
    const std::string duration = std::to_string(std::max(1.0, std::ceil(max_seconds)));
    const std::string rate = std::to_string(options.sample_rate);
    const std::string input = "file:" + absolute.string();
    std::vector<std::string> args = {
        options.program,
        "-nostdin", "-hide_banner", "-loglevel", "quiet",
        "-threads", "1",  // the scan already runs one decoder per core
        "-protocol_whitelist", "file",
        "-t", duration,
        "-i", input,
        "-vn", "-sn", "-dn", "-map", "0:a:0",
        "-ac", "1", "-ar", rate, "-f", "s16le", "-acodec", "pcm_s16le",
        "pipe:1",
    };
    const std::size_t wanted_bytes = wanted_samples * 2;
    std::vector<unsigned char> raw;
    raw.reserve(std::min<std::size_t>(wanted_bytes, 8u << 20));
    ChildOptions child;
    child.timeout_seconds = options.timeout_seconds;
    child.cancel = cancel;
    child.drop_errors = true;
    child.on_output = [&](std::string_view chunk) {
        const std::size_t take = std::min(chunk.size(), wanted_bytes - raw.size());
        raw.insert(raw.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(take));
        return raw.size() < wanted_bytes;
    };
    const ChildResult run = run_child(args, child);
    // A time-out keeps what came so far; a short file simply gives less.
    if (!run.started || run.cancelled) return std::nullopt;

    AudioBlock block;
    block.sample_rate = options.sample_rate;
    const std::size_t count = raw.size() / 2;
    block.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw[2 * i]) |
                                                 (static_cast<std::uint16_t>(raw[2 * i + 1]) << 8));
        block.samples[i] = static_cast<float>(v) / 32768.0f;
    }
    if (block.samples.empty()) return std::nullopt;
    return block;
}

std::optional<AudioBlock> load_audio_samples(const std::filesystem::path& file, double max_seconds,
                                             const std::atomic<bool>* cancel) {
    try {
        if (!is_decodable_file(file) || cancelled(cancel)) return std::nullopt;
        const std::string ext = lower_extension(file);
        const bool sndfile_type = ext == ".wav" || ext == ".flac" || ext == ".aiff" || ext == ".aif" || ext == ".ogg";
        if (sndfile_type) {
            if (auto block = decode_with_sndfile(file, max_seconds, cancel)) return block;
            if (cancelled(cancel)) return std::nullopt;
        }
        // MP3/M4A/AAC/MP4 go to ffmpeg directly; every other type, and a file libsndfile refused, gets
        // ffmpeg as the fallback loader as well (it also knows Opus and WMA).
        return decode_with_ffmpeg(file, max_seconds, cancel);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace tv::media
