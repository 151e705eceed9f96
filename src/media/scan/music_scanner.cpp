#include "media/scan/music_scanner.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_set>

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

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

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

// Python's float(): optional sign, digits with single underscores between
// them, a fraction and an exponent, or inf/infinity/nan; surrounding white
// space allowed.
std::optional<double> python_float(const std::string& raw) {
    std::string s = utf8::strip(raw);
    if (s.empty()) return std::nullopt;
    std::string body = s;
    std::string sign;
    if (body[0] == '+' || body[0] == '-') {
        sign = body.substr(0, 1);
        body = body.substr(1);
    }
    const std::string low = ascii_lower(body);
    if (low == "inf" || low == "infinity") return sign == "-" ? -INFINITY : INFINITY;
    if (low == "nan") return NAN;
    std::string clean;
    bool digit_before = false;
    bool seen_digit = false, seen_dot = false, seen_exp = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c >= '0' && c <= '9') {
            clean += c;
            digit_before = true;
            seen_digit = true;
        } else if (c == '_') {
            const bool digit_after = i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '9';
            if (!digit_before || !digit_after) return std::nullopt;
            digit_before = false;
        } else if (c == '.' && !seen_dot && !seen_exp) {
            clean += c;
            seen_dot = true;
            digit_before = false;
        } else if ((c == 'e' || c == 'E') && seen_digit && !seen_exp) {
            clean += 'e';
            seen_exp = true;
            digit_before = false;
            if (i + 1 < body.size() && (body[i + 1] == '+' || body[i + 1] == '-')) clean += body[++i];
            if (i + 1 >= body.size()) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!seen_digit) return std::nullopt;
    if (clean.back() == 'e' || clean.back() == '+' || clean.back() == '-') return std::nullopt;
    char* end = nullptr;
    const std::string text = sign + clean;
    const double v = std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0') return std::nullopt;
    return v;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t pos = s.find(sep, start);
        parts.push_back(s.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return parts;
}

// What a worker thread finds out about one file: everything except the
// random parts, which the scan draws afterwards in walk order.
struct FileReading {
    CatalogTrack track;              // texts, style, key, id, cover, path; bpm when tagged
    bool bpm_from_tag = false;
    std::optional<double> analysed;  // beat-tracked tempo of an untagged file
};

std::optional<FileReading> read_file(const fs::path& path, const std::atomic<bool>* cancel) {
    try {
        auto found = read_tags_and_picture(path);
        if (!found) return std::nullopt;
        const RawTags& tags = found->tags;

        FileReading r;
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
CatalogTrack finish(FileReading r) {
    CatalogTrack t = std::move(r.track);
    if (r.bpm_from_tag) {
        t.bpm_estimated = false;
    } else {
        t.bpm = r.analysed ? *r.analysed : estimate_bpm(t.style);
        t.bpm_estimated = true;
    }
    t.bpm = round_half_even(t.bpm, 1);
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
            std::optional<FileReading> r = read_file(files_[i], &cancel_);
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
    const std::string ext = ascii_lower(extension_of(name));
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
        const auto parts = split(s, '-');
        auto a = python_float(parts[0]);
        auto b = parts.size() > 1 ? python_float(parts[1]) : std::nullopt;
        if (!a || !b) return std::nullopt;
        value = (*a + *b) / 2.0;
    } else {
        value = python_float(s);
    }
    if (!value || !std::isfinite(*value)) return std::nullopt;
    const double bpm = round_half_even(*value, 1);
    if (bpm >= 50.0 && bpm <= 250.0) return bpm;
    return std::nullopt;
}

double _analyze_bpm(const fs::path& path, const std::string& style) {
    try {
        if (auto bpm = analyze_file_tempo(path)) {
            const double v = round_half_even(*bpm, 1);
            if (v >= 50.0 && v <= 250.0) return v;
        }
    } catch (...) {
    }
    return estimate_bpm(style);
}

std::optional<CatalogTrack> read_file_tags(const fs::path& path) {
    auto r = read_file(path, nullptr);
    if (!r) return std::nullopt;
    if (r->analysed) {
        const double v = round_half_even(*r->analysed, 1);
        if (v < 50.0 || v > 250.0) r->analysed.reset();
    }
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
        if (reading && reading->analysed) {
            const double v = round_half_even(*reading->analysed, 1);
            if (v < 50.0 || v > 250.0) reading->analysed.reset();
        }
        if (!reading) {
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
