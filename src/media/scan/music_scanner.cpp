#include "media/scan/music_scanner.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "core/base/console.hpp"
#include "core/base/md5.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/content/styles.hpp"
#include "core/base/utf8.hpp"
#include "media/scan/cover_thumb.hpp"
#include "media/scan/tag_reader.hpp"
#include "media/tempo/tempo.hpp"

namespace tv::media {
namespace fs = std::filesystem;

namespace {

// The extension as the game's file handling sees it: from the last dot, but a
// name made only of leading dots and a stem (".mp3") has none.
std::string_view extension_of(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    if (name.find_first_not_of('.') >= dot) return {};
    return name.substr(dot);
}

std::string_view stem_of(std::string_view name) {
    const std::string_view ext = extension_of(name);
    return name.substr(0, name.size() - ext.size());
}

// What a worker thread finds out about one file: everything except the
// random parts, which the scan draws afterwards in walk order.
struct FileReading {
    CatalogTrack track;              // texts, style, key, id, cover, path; bpm when tagged
    bool bpm_from_tag = false;
    std::optional<double> analysed;  // beat-tracked tempo of an untagged file
    bool not_audio = false;          // set alone: the file holds no audio at all
};

// Whether a decoder gets any sound out of the file: the last word on a file
// whose container TagLib accepts without finding a stream in it.
bool decodes_as_audio(const fs::path& path, const std::atomic<bool>* cancel) {
    try {
        auto block = load_audio_samples(path, 1.0, cancel);
        return block && !block->samples.empty();
    } catch (...) {
        return false;
    }
}

std::optional<FileReading> read_audio_file(const fs::path& path, const std::atomic<bool>* cancel) {
    try {
        auto found = read_tags_and_picture(path);
        FileReading r;
        // Nothing the tag reader knows (an empty or random file with an
        // audio name): told apart in the scan's report like the rest.
        if (!found) {
            r.not_audio = true;
            return r;
        }
        const RawTags& tags = found->tags;

        // An empty file, noise or a playlist with an audio name: TagLib takes
        // some of them for a WAV or AIFF container, but they are no tracks.
        if (!found->audio && !decodes_as_audio(path, cancel)) {
            r.not_audio = true;
            return r;
        }
        std::string title = tags.title;
        std::string artist = tags.artist.empty() ? tags.album_artist : tags.artist;

        const std::string base = utf8::repair(path.filename().string());
        const std::string stem(stem_of(base));
        if (title.empty() && artist.empty()) {
            const size_t sep = stem.find(" - ");
            if (sep != std::string::npos) {
                artist = utf8::strip(stem.substr(0, sep));
                title = utf8::strip(stem.substr(sep + 3));
            } else {
                title = utf8::truncate(stem, 60);
                artist = "Unknown";
            }
        }
        if (title.empty()) title = utf8::truncate(stem, 60);
        if (artist.empty()) artist = "Unknown";

        const std::string style = normalize_genre(tags.genre);

        if (!tags.bpm.empty()) {
            if (auto bpm = parse_tempo_tag(tags.bpm)) {
                r.track.bpm = *bpm;
                r.bpm_from_tag = true;
            }
        }
        if (!r.bpm_from_tag) {
            // A decoder or beat tracker that gives up leaves the tempo to the
            // style guess; the track itself is still good.
            try {
                r.analysed = analyze_file_tempo(path, cancel);
            } catch (...) {
                r.analysed.reset();
            }
        }

        std::string year = tags.year;
        if (utf8::length(year) > 4) year = utf8::truncate(year, 4);
        const std::string label = tags.label.empty() ? tags.album : tags.label;

        if (found->picture) {
            // Broken artwork only costs the cover, never the track.
            try {
                if (auto thumb = thumb_from_picture(*found->picture)) r.track.cover_b64 = catalogue_cover_b64(*thumb);
            } catch (...) {
                r.track.cover_b64.clear();
            }
        }

        CatalogTrack& t = r.track;
        t.title = utf8::truncate(title, 80);
        t.artist = utf8::truncate(artist, 60);
        t.label = utf8::truncate(label, 60);
        t.year = year;
        t.style = style;
        t.key = tags.key;
        t.genre = "Electronic";
        t.catno = "";
        t.have = 0;
        t.want = 0;
        t.thumb = "";
        t.id = md5_hex(artist + title).substr(0, 8);
        t._file_path = path.string();
        return r;
    } catch (...) {
        return std::nullopt;
    }
}

// The random parts of a track, in the order the reading of one file draws
// them: a tempo guess when there is no usable tempo, energy, hype, price.
// Tag, beat tracker and guess all give tempi already rounded to 0.1.
CatalogTrack finish(FileReading r) {
    CatalogTrack t = std::move(r.track);
    if (r.bpm_from_tag) {
        t.bpm_estimated = false;
    } else {
        t.bpm = r.analysed ? *r.analysed : estimate_bpm(t.style);
        t.bpm_estimated = true;
    }
    t.energy = estimate_energy(t.style, t.bpm);
    t.hype = round_half_even(rng().uniform(0.6, 1.0), 2);
    t.price = round_half_even(rng().uniform(7.99, 24.99), 2);
    return t;
}

void walk(const std::string& dir, std::vector<fs::path>& out, int depth) {
    if (depth > 256) return;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    std::vector<std::string> subdirs;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string full = dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
        bool is_dir = false;
        bool is_link = false;
        if (e->d_type == DT_DIR) {
            is_dir = true;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st{};
            is_link = e->d_type == DT_LNK;
            if (e->d_type == DT_UNKNOWN) {
                struct stat lst{};
                if (::lstat(full.c_str(), &lst) == 0) is_link = S_ISLNK(lst.st_mode);
            }
            is_dir = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (is_dir) {
            if (!is_link) subdirs.push_back(full);
            continue;
        }
        if (is_audio_file_name(name)) out.emplace_back(full);
    }
    ::closedir(d);
    for (const auto& sub : subdirs) walk(sub, out, depth + 1);
}

// Runs the readings on worker threads, a bounded distance ahead of the
// consumer, and hands them out in walk order.
class ReadPool {
public:
    ReadPool(const std::vector<fs::path>& files, unsigned threads)
        : files_(files), slots_(files.size()), window_(std::max<size_t>(4, 2 * static_cast<size_t>(threads))) {
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { run(); });
    }

    ~ReadPool() { stop(); }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            cancel_.store(true);
        }
        wake_workers_.notify_all();
        for (auto& w : workers_)
            if (w.joinable()) w.join();
    }

    // Waits for file i, asking `cancelled` every 100 ms while waiting, so a
    // file that takes long to analyse does not hold up a cancel. Returns
    // false when cancelled.
    bool take(size_t i, std::optional<FileReading>& out, const std::function<bool()>& cancelled) {
        std::unique_lock lock(mutex_);
        while (!slots_[i].ready) {
            if (wake_consumer_.wait_for(lock, std::chrono::milliseconds(100)) == std::cv_status::timeout &&
                !slots_[i].ready) {
                lock.unlock();
                const bool stop_now = cancelled();
                lock.lock();
                if (stop_now) return false;
            }
        }
        out = std::move(slots_[i].reading);
        slots_[i].reading.reset();
        consumed_ = i + 1;
        lock.unlock();
        wake_workers_.notify_all();
        return true;
    }

private:
    struct Slot {
        bool ready = false;
        std::optional<FileReading> reading;
    };

    void run() {
        while (true) {
            size_t i;
            {
                std::unique_lock lock(mutex_);
                wake_workers_.wait(lock, [&] { return stopping_ || next_ >= files_.size() || next_ < consumed_ + window_; });
                if (stopping_ || next_ >= files_.size()) return;
                i = next_++;
            }
            std::optional<FileReading> r = read_audio_file(files_[i], &cancel_);
            {
                std::lock_guard lock(mutex_);
                slots_[i].reading = std::move(r);
                slots_[i].ready = true;
            }
            wake_consumer_.notify_all();
        }
    }

    const std::vector<fs::path>& files_;
    std::vector<Slot> slots_;
    const size_t window_;
    std::mutex mutex_;
    std::condition_variable wake_workers_;
    std::condition_variable wake_consumer_;
    size_t next_ = 0;
    size_t consumed_ = 0;
    bool stopping_ = false;
    std::atomic<bool> cancel_{false};
    std::vector<std::thread> workers_;
};

}  // namespace

bool is_audio_file_name(std::string_view name) {
    const std::string ext = utf8::ascii_lower(extension_of(name));
    return std::find(AUDIO_EXTENSIONS.begin(), AUDIO_EXTENSIONS.end(), ext) != AUDIO_EXTENSIONS.end();
}

std::vector<fs::path> collect_audio_files(const fs::path& root) {
    std::vector<fs::path> out;
    walk(root.string(), out, 0);
    return out;
}

std::optional<double> parse_tempo_tag(const std::string& raw) {
    std::string s = utf8::strip(raw);
    std::replace(s.begin(), s.end(), ',', '.');
    std::optional<double> value;
    if (s.find('-') != std::string::npos) {
        // A range ("120-130") counts as its middle; pieces after the second are ignored.
        const auto parts = utf8::split(s, '-');
        auto a = utf8::parse_decimal(parts[0]);
        auto b = parts.size() > 1 ? utf8::parse_decimal(parts[1]) : std::nullopt;
        if (!a || !b) return std::nullopt;
        value = (*a + *b) / 2.0;
    } else {
        value = utf8::parse_decimal(s);
    }
    if (!value) return std::nullopt;
    return usable_tempo(*value);
}

// The beat tracker gives only usable tempi, so what it finds is taken as is.
double _analyze_bpm(const fs::path& path, const std::string& style) {
    try {
        if (auto bpm = analyze_file_tempo(path)) return *bpm;
    } catch (...) {
    }
    return estimate_bpm(style);
}

std::optional<CatalogTrack> read_file_tags(const fs::path& path) {
    auto r = read_audio_file(path, nullptr);
    if (!r || r->not_audio) return std::nullopt;
    return finish(std::move(*r));
}

MusicCatalog scan_directory(const std::string& root_dir, const ProgressCallback& progress,
                            const CancelCheck& cancel_check, const ScanOptions& options) {
    MusicCatalog result;
    result.source = "local_scan";
    result.scan_dir = root_dir;
    const std::vector<fs::path> files = collect_audio_files(root_dir);
    const int total = static_cast<int>(files.size());
    result.total_files = total;
    if (files.empty()) return result;
    if (!tags_readable()) throw TagReaderMissing();

    unsigned threads = options.threads;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(files.size()));
    ReadPool pool(files, threads);
    const auto cancelled = [&] { return cancel_check && cancel_check(); };

    std::unordered_set<std::string> seen;  // lower-case artist and title of the kept tracks
    for (int i = 0; i < total; ++i) {
        if (cancelled()) break;
        if (progress) {
            const std::string base = utf8::repair(files[static_cast<size_t>(i)].filename().string());
            progress(i + 1, total, utf8::truncate(base, 60));
        }
        std::optional<FileReading> reading;
        if (!pool.take(static_cast<size_t>(i), reading, cancelled)) break;
        if (!reading) {
            ++result.skipped;
            continue;
        }
        if (reading->not_audio) {
            log_tagged("Scan", utf8::repair(files[static_cast<size_t>(i)].filename().string()) +
                                   ": no audio in it, skipped");
            ++result.skipped;
            continue;
        }
        const bool analysed = reading->analysed.has_value();
        CatalogTrack track = finish(std::move(*reading));
        std::string who = utf8::to_lower(track.artist);
        who += '\0';
        who += utf8::to_lower(track.title);
        if (!seen.insert(std::move(who)).second) {
            ++result.skipped;
            continue;
        }
        if (track.bpm_estimated)
            ++result.bpm_estimated;
        else
            ++result.bpm_from_tag;
        if (options.tempo_sources != nullptr)
            options.tempo_sources->push_back(!track.bpm_estimated ? TempoSource::tag
                                              : analysed          ? TempoSource::analysed
                                                                  : TempoSource::estimated);
        track.bpm_estimated = false;  // the flag is spent on the counters
        result.entries.push_back(std::move(track));
    }
    pool.stop();
    result.total_found = static_cast<long long>(result.entries.size());
    return result;
}

}  // namespace tv::media
