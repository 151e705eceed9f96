#pragma once
// Venue videos made small and easy to decode (1280x720 H.264, no sound, the
// index in front), and a small frame of a video, both by the system's ffmpeg
// run as a child process on a worker thread. The window only polls the
// result records; it never waits for the converter.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tv::media {

// The converter: an executable named ffmpeg on the search path.
std::optional<std::filesystem::path> find_ffmpeg();

// Bytes in megabytes with one decimal, ties to even on the exact value, with
// the language's decimal mark: "15.0", German "15,0".
std::string size_mb_text(std::uintmax_t bytes);

// What a video's size means for the game's playback. The bounds are strict
// and judged on the unrounded size.
enum class SizeVerdict { optimized, convert_recommended, too_big };
SizeVerdict size_verdict(std::uintmax_t bytes);

// The converter's argument vectors, program first. Paths go in as "file:" plus
// the absolute path, so no name is read as an option or another protocol. A
// conversion writes an MP4 into `output` (whatever its name ends in), a
// thumbnail its JPEG to the standard output.
std::vector<std::string> conversion_args(const std::filesystem::path& program, const std::filesystem::path& source,
                                         const std::filesystem::path& output);
std::vector<std::string> thumbnail_args(const std::filesystem::path& program, const std::filesystem::path& video);

// One conversion's outcome. The worker writes the fields, then `done` last
// (release); the reader looks at them only once it has seen `done` (acquire).
struct ConversionResult {
    std::atomic<bool> done{false};
    bool success = false;
    std::uintmax_t size_bytes = 0;  // the new file's size on success
    bool timed_out = false;
    std::string error;  // the end of the converter's error output, or why it could not run
};

// One thumbnail's outcome: the JPEG's bytes, held in memory so that no file
// of it can be left behind; nothing on any failure.
struct ThumbnailResult {
    std::atomic<bool> done{false};
    std::optional<std::string> jpeg;
};

constexpr double kConversionTimeout = 300.0;
constexpr double kThumbnailTimeout = 15.0;
// A 120 x 68 frame is a few kilobytes; a converter giving more is stopped.
constexpr std::size_t kMaxThumbnailBytes = 1 << 20;
// How many characters of the converter's error output a failure shows.
constexpr std::size_t kErrorTailChars = 100;

// Removes from `folder` the outputs conversions left before they were named
// by their process ("<target>.converting.mp4"): one unchanged for longer than
// a conversion may run has no converter writing it any more.
void remove_abandoned_conversions(const std::filesystem::path& folder);

// The workers' bodies, run to their end on the calling thread.
void run_conversion(const std::filesystem::path& program, const std::filesystem::path& source,
                    const std::filesystem::path& target, ConversionResult& result,
                    const std::atomic<bool>* cancel = nullptr, double timeout_seconds = kConversionTimeout);
void run_thumbnail(const std::filesystem::path& program, const std::filesystem::path& video,
                   ThumbnailResult& result, const std::atomic<bool>* cancel = nullptr,
                   double timeout_seconds = kThumbnailTimeout);

// The running video jobs of the program. A job outlives the page that
// started it, but not the program: at the end every child is killed and its
// temporary is removed. A conversion writes its output as a temporary of the
// game's writer beside the target ("<target>.tmp<pid>_<n>"), so that one a
// killed game leaves goes with the next start.
class VideoJobs {
public:
    static VideoJobs& instance();
    ~VideoJobs();

    // Starts a conversion into `target`; nothing while another job writes it.
    std::shared_ptr<ConversionResult> start_conversion(const std::filesystem::path& program,
                                                       const std::filesystem::path& source,
                                                       const std::filesystem::path& target);
    std::shared_ptr<ThumbnailResult> start_thumbnail(const std::filesystem::path& program,
                                                     const std::filesystem::path& video);
    // True while a conversion writes `target`.
    bool busy(const std::filesystem::path& target) const;
    // Kills every child and waits for the workers; their temporaries are gone after.
    void shutdown();
    // Waits for every worker to end by itself.
    void wait_all();

private:
    struct Job {
        std::thread thread;
        std::filesystem::path target;  // empty for a thumbnail
        std::shared_ptr<ConversionResult> conversion;
        std::shared_ptr<ThumbnailResult> thumbnail;
    };
    void prune_locked();
    mutable std::mutex mutex_;
    std::vector<Job> jobs_;
    std::atomic<bool> cancel_{false};
};

}  // namespace tv::media
