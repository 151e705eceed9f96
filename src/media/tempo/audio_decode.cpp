#include "media/tempo/audio_decode.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sndfile.h>

extern char** environ;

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

class SndFile {
public:
    explicit SndFile(const std::filesystem::path& file) { handle_ = sf_open(file.c_str(), SFM_READ, &info_); }
    ~SndFile() {
        if (handle_ != nullptr) sf_close(handle_);
    }
    SndFile(const SndFile&) = delete;
    SndFile& operator=(const SndFile&) = delete;
    SNDFILE* get() const { return handle_; }
    const SF_INFO& info() const { return info_; }

private:
    SF_INFO info_{};
    SNDFILE* handle_ = nullptr;
};

// The read end of the child's output pipe plus the child itself; whatever happens, the child is
// killed and reaped and the pipe closed when this goes.
class Child {
public:
    ~Child() {
        if (fd_ >= 0) ::close(fd_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    int fd_ = -1;
    pid_t pid_ = -1;
};

}  // namespace

std::optional<AudioBlock> decode_with_sndfile(const std::filesystem::path& file, double max_seconds,
                                              const std::atomic<bool>* cancel) {
    if (!is_decodable_file(file)) return std::nullopt;
    SndFile snd(file);
    if (snd.get() == nullptr) return std::nullopt;
    const SF_INFO& info = snd.info();
    if (info.channels <= 0 || info.samplerate <= 0 || info.samplerate > 768000) return std::nullopt;

    const auto channels = static_cast<std::size_t>(info.channels);
    const auto wanted = static_cast<std::size_t>(std::max(0.0, max_seconds) * info.samplerate);
    AudioBlock block;
    block.sample_rate = info.samplerate;
    block.samples.reserve(std::min<std::size_t>(wanted, static_cast<std::size_t>(info.samplerate) * 600));

    constexpr std::size_t chunk_frames = 8192;
    std::vector<float> buffer(chunk_frames * channels);
    const float scale = 1.0f / static_cast<float>(channels);
    while (block.samples.size() < wanted) {
        if (cancelled(cancel)) return std::nullopt;
        const std::size_t want = std::min(chunk_frames, wanted - block.samples.size());
        const sf_count_t got = sf_readf_float(snd.get(), buffer.data(), static_cast<sf_count_t>(want));
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got; ++f) {
            const float* frame = buffer.data() + static_cast<std::size_t>(f) * channels;
            float sum = 0.0f;
            for (std::size_t c = 0; c < channels; ++c) sum += frame[c];
            const float v = sum * scale;
            // Float files may hold values past full scale, and a broken one NaNs.
            block.samples.push_back(std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f);
        }
    }
    if (block.samples.empty()) return std::nullopt;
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
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipe_fds[2];
    // Close-on-exec, so that a decoder started at the same time on another thread does not inherit
    // our write end and keep the pipe open past our child's end.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
    Child child;
    child.fd_ = pipe_fds[0];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with default signal handling whatever the game has set up.
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &default_signals);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    posix_spawnattr_setsigmask(&attr, &no_signals);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int spawn_error = ::posix_spawnp(&pid, options.program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(pipe_fds[1]);
    if (spawn_error != 0) return std::nullopt;  // no ffmpeg on PATH
    child.pid_ = pid;

    const std::size_t wanted_bytes = wanted_samples * 2;
    std::vector<unsigned char> raw;
    raw.reserve(std::min<std::size_t>(wanted_bytes, 8u << 20));
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(options.timeout_seconds * 1000.0));
    std::vector<unsigned char> buffer(1 << 16);
    while (raw.size() < wanted_bytes) {
        if (cancelled(cancel)) return std::nullopt;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;  // keep what came so far; the child is killed below
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        pollfd pfd{child.fd_, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 100)));
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) continue;
        const ssize_t n = ::read(child.fd_, buffer.data(), std::min(buffer.size(), wanted_bytes - raw.size()));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        if (n == 0) break;  // the decoder is done; a short file simply gives less
        raw.insert(raw.end(), buffer.begin(), buffer.begin() + n);
    }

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
