/*
 * Runs ffmpeg as a child process, either to turn a video into silent 1280x720 H.264 MP4 or to grab
 * a small JPEG thumbnail, and judges and labels file sizes. Both argument builders start from
 * converter_head. run_conversion and run_thumbnail fill a shared result and set its done flag
 * last. VideoJobs keeps one thread per job in a mutex-guarded list, prunes finished jobs on each
 * start, refuses a second conversion to a target already listed, and shares one cancel flag that
 * shutdown raises.
 */
#include "media/video/video_convert.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "core/base/child_process.hpp"
#include "core/base/format.hpp"
#include "core/base/json_io.hpp"
#include "core/base/utf8.hpp"

namespace tv::media {
namespace fs = std::filesystem;

namespace {

// Sizes count in binary megabytes: 15 * kMiB is 15,728,640 bytes.
constexpr std::uintmax_t kMiB = 1048576;

// Before the program name and the inputs: never wait for a key, no banner in the error output
// (only the tail is shown), and no protocol but plain files, also for playlists inside a file.
std::vector<std::string> converter_head(const fs::path& program, const fs::path& input) {
    return {program.string(), "-nostdin", "-hide_banner", "-protocol_whitelist", "file",
            "-i", "file:" + fs::absolute(input).string()};
}

// Counts UTF-8 characters after dropping invalid bytes, so the cut never splits a letter: with n =
// 3, "abcdé" gives "cdé".
std::string last_chars(const std::string& text, std::size_t n) {
    const std::string clean = utf8::drop_invalid(text);
    const std::size_t len = utf8::length(clean);
    return len > n ? utf8::substr(clean, len - n) : clean;
}

// ec is tested after file_size, so a size error fails too; a zero-byte output counts as no output.
bool nonempty_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0 && !ec;
}

}  // namespace

std::optional<fs::path> find_ffmpeg() { return find_executable("ffmpeg"); }

std::string size_mb_text(std::uintmax_t bytes) {
    char buf[64];
    // printf rounds the exact binary value, ties to even: 262,144 bytes are 0.25 MB, shown "0.2".
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(bytes) / static_cast<double>(kMiB));
    return decimal_in_language(buf);
}

// Both limits are exclusive: exactly 50 MiB is convert_recommended, exactly 15 MiB is optimized.
SizeVerdict size_verdict(std::uintmax_t bytes) {
    if (bytes > 50 * kMiB) return SizeVerdict::too_big;
    if (bytes > 15 * kMiB) return SizeVerdict::convert_recommended;
    return SizeVerdict::optimized;
}

// The frame is scaled to cover 1280x720, then the overflow is cropped: a 640x480 source becomes
// 1280x960 and loses 120 rows at the top and 120 at the bottom. Sound and metadata are dropped and
// only the first video stream is kept; -y lets ffmpeg write over an output file that already
// exists.
std::vector<std::string> conversion_args(const fs::path& program, const fs::path& source, const fs::path& output) {
    std::vector<std::string> args = converter_head(program, source);
    const std::vector<std::string> rest = {
        "-vf", "scale=1280:720:force_original_aspect_ratio=increase,crop=1280:720",
        "-c:v", "libx264", "-preset", "fast", "-crf", "26", "-maxrate", "4M", "-bufsize", "8M",
        "-an", "-map_metadata", "-1", "-map", "0:v:0", "-movflags", "+faststart",
        "-f", "mp4", "file:" + fs::absolute(output).string(), "-y",
    };
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

// One frame taken two seconds in, filled and cropped to 120x68, written as MJPEG to standard
// output for run_thumbnail to collect.
std::vector<std::string> thumbnail_args(const fs::path& program, const fs::path& video) {
    std::vector<std::string> args = converter_head(program, video);
    const std::vector<std::string> rest = {
        "-ss", "00:00:02", "-vframes", "1",
        "-vf", "scale=120:68:force_original_aspect_ratio=increase,crop=120:68",
        "-q:v", "3", "-f", "mjpeg", "pipe:1",
    };
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

// The outcome is reported only through result. Every branch, and any std::exception, ends with
// done set, so a caller polling done sees the end.
void run_conversion(const fs::path& program, const fs::path& source, const fs::path& target,
                    ConversionResult& result, const std::atomic<bool>* cancel, double timeout_seconds) {
    try {
        ChildOptions options;
        options.timeout_seconds = timeout_seconds;
        options.cancel = cancel;
        options.tail_bytes = 4096;  // far more than the shown characters, even in four-byte letters
        // The converter writes into a temporary of the game's writer (which
        // also makes the folders: ffmpeg makes none, and the user folder may
        // have gone since it was last looked for). The old video stays until
        // the new one is whole: one flush and one rename through the writer
        // replace it, and any other end removes the temporary.
        AtomicFile output(target);
        const ChildResult run = run_child(conversion_args(program, source, output.temporary()), options);
        if (!run.started) {
            result.error = run.start_error;
        } else if (run.timed_out) {
            result.timed_out = true;
        } else if (run.cancelled) {
            result.error = "cancelled";
        } else if (run.exit_code == 0 && nonempty_file(output.temporary())) {
            output.commit();
            result.size_bytes = fs::file_size(target);
            result.success = true;
        } else {
            result.error = last_chars(run.error_tail, kErrorTailChars);
        }
    } catch (const std::exception& e) {
        result.success = false;
        result.error = e.what();
    }
    // The release store pairs with the acquire loads in prune_locked and busy, so the fields
    // written above are visible once done reads true.
    result.done.store(true, std::memory_order_release);
}

void run_thumbnail(const fs::path& program, const fs::path& video, ThumbnailResult& result,
                   const std::atomic<bool>* cancel, double timeout_seconds) {
    try {
        std::string picture;
        ChildOptions options;
        options.timeout_seconds = timeout_seconds;
        options.cancel = cancel;
        options.tail_bytes = 1024;
        options.on_output = [&picture](std::string_view piece) {
            // Returning false stops the reading; a piece that would pass kMaxThumbnailBytes is not
            // kept.
            if (picture.size() + piece.size() > kMaxThumbnailBytes) return false;
            picture.append(piece);
            return true;
        };
        const ChildResult run = run_child(thumbnail_args(program, video), options);
        // An exit of 0 can come without a frame (a video shorter than the
        // frame's time): only content counts.
        if (run.ok() && !picture.empty()) result.jpeg = std::move(picture);
    } catch (const std::exception&) {
        result.jpeg.reset();
    }
    result.done.store(true, std::memory_order_release);
}

// Removes files ending in .converting.mp4, with at least one character before that ending, that
// were last written more than kConversionTimeout plus 60 seconds ago. Paths are gathered first and
// removed after the walk, and errors only end the walk or skip a file.
void remove_abandoned_conversions(const fs::path& folder) {
    constexpr std::string_view end = ".converting.mp4";
    const auto quiet_since = fs::file_time_type::clock::now() -
                             std::chrono::seconds(static_cast<long long>(kConversionTimeout) + 60);
    std::vector<fs::path> abandoned;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), stop; !ec && it != stop; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code e2;
        if (name.size() > end.size() && name.ends_with(end) && it->is_regular_file(e2) &&
            it->last_write_time(e2) < quiet_since && !e2)
            abandoned.push_back(it->path());
    }
    for (const fs::path& p : abandoned) fs::remove(p, ec);
}

VideoJobs& VideoJobs::instance() {
    static VideoJobs jobs;
    return jobs;
}

VideoJobs::~VideoJobs() { shutdown(); }

// Needs mutex_ held. A job counts as finished when its result's done flag is set, so the join only
// waits for the thread to return; unfinished jobs stay listed.
void VideoJobs::prune_locked() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        const bool done = it->conversion ? it->conversion->done.load(std::memory_order_acquire)
                                         : it->thumbnail->done.load(std::memory_order_acquire);
        if (done) {
            if (it->thread.joinable()) it->thread.join();
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Only an unfinished conversion counts, and paths are compared as given, without resolving them.
bool VideoJobs::busy(const fs::path& target) const {
    std::lock_guard lock(mutex_);
    for (const Job& job : jobs_) {
        if (job.conversion && job.target == target && !job.conversion->done.load(std::memory_order_acquire))
            return true;
    }
    return false;
}

// Returns nullptr while a conversion to the same target is still listed; finished ones were pruned
// just before. The thread holds its own copies of the paths and a share of the result.
std::shared_ptr<ConversionResult> VideoJobs::start_conversion(const fs::path& program, const fs::path& source,
                                                              const fs::path& target) {
    std::lock_guard lock(mutex_);
    prune_locked();
    for (const Job& job : jobs_) {
        // Both would replace the same video.
        if (job.conversion && job.target == target) return nullptr;
    }
    auto result = std::make_shared<ConversionResult>();
    Job job;
    job.target = target;
    job.conversion = result;
    job.thread = std::thread([this, program, source, target, result] {
        run_conversion(program, source, target, *result, &cancel_);
    });
    jobs_.push_back(std::move(job));
    return result;
}

std::shared_ptr<ThumbnailResult> VideoJobs::start_thumbnail(const fs::path& program, const fs::path& video) {
    std::lock_guard lock(mutex_);
    prune_locked();
    auto result = std::make_shared<ThumbnailResult>();
    Job job;
    job.thumbnail = result;
    job.thread = std::thread([this, program, video, result] { run_thumbnail(program, video, *result, &cancel_); });
    jobs_.push_back(std::move(job));
    return result;
}

// Joins without holding the lock, so busy and the start calls are not blocked meanwhile; the
// joined jobs go back into the list for a later prune.
void VideoJobs::wait_all() {
    std::vector<Job> jobs;
    {
        std::lock_guard lock(mutex_);
        jobs.swap(jobs_);
    }
    for (Job& job : jobs) {
        if (job.thread.joinable()) job.thread.join();
    }
    std::lock_guard lock(mutex_);
    for (Job& job : jobs) jobs_.push_back(std::move(job));
}

// Raises the shared cancel flag, joins every thread and drops those jobs, then lowers the flag so
// later jobs start uncancelled.
void VideoJobs::shutdown() {
    cancel_.store(true, std::memory_order_release);
    std::vector<Job> jobs;
    {
        std::lock_guard lock(mutex_);
        jobs.swap(jobs_);
    }
    for (Job& job : jobs) {
        if (job.thread.joinable()) job.thread.join();
    }
    cancel_.store(false, std::memory_order_release);
}

}  // namespace tv::media
