// Kills imports and exports of a large backup at random moments, each in a
// process of its own, and after each kill runs the start's tidying in a
// fresh process: the home must then be entirely the old one or entirely the
// restored one, byte for byte, with nothing staged, journaled or temporary
// left anywhere below it, and an export's archive must be the old one or a
// whole new one. Every other killed process, and every import killed in its
// switch, is left unreaped (a zombie, as a game killed a moment ago is until
// its parent waits for it) while the start runs.
//   backup_kills [--mb N] [--import-kills K] [--export-kills E]
//                [--switch-kills W] [--seed S]
// Prints what the kills left before the start and the figures of an import
// and an export run to their end; exits 1 on any fault.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/content/backup.hpp"
#include "core/content/zip_directory.hpp"
#include "support/kill_run.hpp"

namespace fs = std::filesystem;

namespace {

tv::BackupPlaces places_in(const fs::path& home) {
    return {home / ".tonvelar_userdata", home / ".tonvelar_catalog.json", home / ".tonvelar_userdata" / "assets"};
}

// The most resident memory this process has had, in MB (its own, not that
// of the process it was started from).
long peak_mb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    return 0;
}

// Counts the renames of the writer, and kills its process at the one
// numbered `kill_at` (from 1): a kill in the midst of an import's switch,
// which a moment picked at random seldom meets.
class KillingDisk : public tv::WriterFileSystem {
public:
    explicit KillingDisk(long kill_at) : kill_at_(kill_at) {}
    int rename(const fs::path& from, const fs::path& to) override {
        if (++renames == kill_at_) {
            ::kill(::getpid(), SIGKILL);
            for (;;) ::pause();
        }
        return WriterFileSystem::rename(from, to);
    }
    long renames = 0;

private:
    long kill_at_;
};

int child_main(const std::string& what, const fs::path& home, const fs::path& archive, long kill_at_rename) {
    const tv::BackupPlaces places = places_in(home);
    KillingDisk disk(kill_at_rename);
    tv::set_writer_file_system(&disk);
    struct TellPeak {
        fs::path folder;
        const KillingDisk& disk;
        ~TellPeak() {
            std::ofstream(folder / "peak_mb") << peak_mb();
            std::ofstream(folder / "renames") << disk.renames;
        }
    } tell{home.parent_path(), disk};
    if (what == "start") {
        tv::tidy_backup_leftovers(places);
        return 0;
    }
    if (what == "export") {
        tv::write_backup(archive, places);
        return 0;
    }
    const tv::BackupRestore r = tv::restore_backup(archive, places);
    if (r.result != tv::BackupRestore::Result::restored) {
        std::fprintf(stderr, "import refused: %s %s\n", r.why.key.c_str(), r.reason().c_str());
        return 2;
    }
    return 0;
}

// A fast generator of bytes that do not compress.
struct Bytes {
    std::uint64_t s;
    std::uint64_t next() {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        return s;
    }
    std::string make(std::size_t n) {
        std::string out(n, '\0');
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            const std::uint64_t v = next();
            std::memcpy(out.data() + i, &v, 8);
        }
        return out;
    }
};

void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A catalogue of about `bytes` with an 80 x 80 cover's worth of base64 per track.
std::string catalogue(Bytes& gen, std::size_t bytes, const std::string& tag) {
    static const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = R"({"source": "local_scan", "scan_dir": "/music/)" + tag + R"(", "entries": [)";
    for (int i = 0; out.size() < bytes; ++i) {
        if (i) out += ", ";
        out += R"({"title": ")" + tag + " " + std::to_string(i) + R"(", "artist": "Artist", "style": "Techno", "bpm": 128.0, "hype": 0.8, "price": 9.99, "cover_b64": ")";
        for (int k = 0; k < 13400; ++k) out += kB64[gen.next() & 63];
        out += R"(", "id": ")" + std::to_string(10000000 + i) + "\"}";
    }
    return out + R"(], "scanned_at": "2026-12-01"})";
}

// Every file below the home with its size and checksum.
using Listing = std::map<std::string, std::pair<std::uintmax_t, std::uint32_t>>;

std::pair<std::uintmax_t, std::uint32_t> sum_of(const std::string& bytes) {
    return {bytes.size(), static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()))};
}

// One state of the home, its files written into `store` (outside the home)
// and laid into the home by hard links: a restore never writes into a file
// it replaces, so the stored copy stays as it is.
Listing make_state(const fs::path& store, std::uint64_t seed, std::size_t mb, bool full) {
    Bytes gen{seed};
    Listing s;
    const std::string tag = full ? "new" : "old";
    auto add = [&](const std::string& rel, const std::string& bytes) {
        put(store / rel, bytes);
        s[rel] = sum_of(bytes);
    };
    for (const char* name : tv::BACKUP_FILES) {
        if (!full && (std::string(name) == "custom_venues.json" || std::string(name) == "custom_events.json")) continue;
        add(std::string(".tonvelar_userdata/") + name,
            std::string(name) == "ui_theme.json" ? R"({"BG": "#0A0A0A"})" : R"([{"id": ")" + tag + R"("}])");
    }
    const std::size_t media = mb * (1u << 20) * 2 / 5;
    for (const auto& name : tv::backup_media_names()) {
        if (!full && name == "studio_2.png") continue;
        const bool picture = name.ends_with(".png");
        std::string bytes = gen.make(picture ? media / 50 : media / 5 - media / 50);
        const std::string head = picture ? std::string("\x89PNG\r\n\x1A\n") : std::string("\0\0\0\x18" "ftypisom", 12);
        bytes.replace(0, head.size(), head);
        add(".tonvelar_userdata/assets/" + name, bytes);
    }
    add(".tonvelar_catalog.json", catalogue(gen, mb * (1u << 20) - media, tag));
    return s;
}

void lay_down(const fs::path& home, const fs::path& store, const Listing& s, const fs::path& archive) {
    for (const auto& e : fs::directory_iterator(home))
        if (e.path() != archive.parent_path()) fs::remove_all(e.path());
    for (const auto& [rel, sum] : s) {
        fs::create_directories((home / rel).parent_path());
        fs::create_hard_link(store / rel, home / rel);
    }
}

std::uint32_t crc_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<char> buf(1 << 20);
    uLong crc = crc32(0, nullptr, 0);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(buf.data()), static_cast<z_size_t>(in.gcount()));
    }
    return static_cast<std::uint32_t>(crc);
}

Listing listing(const fs::path& home) {
    Listing out;
    for (const auto& e : fs::recursive_directory_iterator(home))
        if (!e.is_directory()) out[fs::relative(e.path(), home).string()] = {e.file_size(), crc_of(e.path())};
    return out;
}

Listing expected(const Listing& s, const Listing& archive) {
    Listing out = archive;
    out.insert(s.begin(), s.end());
    return out;
}

// What a killed run left that is not a file of either state: bytes and files.
std::pair<std::uintmax_t, int> leftovers(const fs::path& home, const Listing& a, const Listing& b) {
    std::pair<std::uintmax_t, int> out{0, 0};
    for (const auto& e : fs::recursive_directory_iterator(home)) {
        const std::string rel = fs::relative(e.path(), home).string();
        if (e.is_directory() || a.count(rel) || b.count(rel)) continue;
        out.first += e.file_size();
        ++out.second;
    }
    return out;
}

struct Run : tvtest::KilledRun {
    long peak_mb = 0;  // as the process itself saw it
    long renames = 0;  // the writer's renames, of a run to its end
};

// Runs this program as `--child what home archive kill_at_rename`, killed
// after `delay` seconds (never when negative) or by itself at the rename
// numbered `kill_at_rename` (never when 0).
Run run_child(const std::string& what, const fs::path& home, const fs::path& archive, double delay,
              tvtest::Reaping reaping = tvtest::Reaping::at_once, long kill_at_rename = 0) {
    Run r;
    static_cast<tvtest::KilledRun&>(r) = tvtest::run_self(
        {"--child", what, home.string(), archive.string(), std::to_string(kill_at_rename)}, delay, reaping);
    std::ifstream(home.parent_path() / "peak_mb") >> r.peak_mb;
    std::ifstream(home.parent_path() / "renames") >> r.renames;
    return r;
}

// Every other kill leaves its process a zombie while the next start runs.
tvtest::Reaping reaping_for(int kill) { return kill % 2 == 1 ? tvtest::Reaping::later : tvtest::Reaping::at_once; }

bool clean_exit(const Run& r) { return r.clean_exit(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--child")
        return child_main(argv[2], argv[3], argv[4], std::atol(argv[5]));
    long mb = 500, import_kills = 30, export_kills = 5, switch_kills = 10, seed = 1;
    if (!tvtest::read_number_options(argc, argv, {{"--mb", &mb}, {"--import-kills", &import_kills},
                                                  {"--export-kills", &export_kills},
                                                  {"--switch-kills", &switch_kills}, {"--seed", &seed}})) {
        std::fprintf(stderr, "usage: backup_kills [--mb N] [--import-kills K] [--export-kills E] "
                             "[--switch-kills W] [--seed S]\n");
        return 2;
    }
    mb = std::max(1L, mb);
    std::string tmpl = (fs::temp_directory_path() / "tonvelar_kills_XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    const fs::path root = tmpl;
    const fs::path home = root / "home", store = root / "store";
    const fs::path archive = home / "exports" / "backup.zip";
    fs::create_directories(archive.parent_path());
    std::mt19937_64 moments(static_cast<std::uint64_t>(seed));
    int faults = 0;

    const Listing old_state = make_state(store / "old", static_cast<std::uint64_t>(seed) * 7 + 1, static_cast<std::size_t>(mb), false);
    const Listing new_state = make_state(store / "new", static_cast<std::uint64_t>(seed) * 7 + 2, static_cast<std::size_t>(mb), true);
    std::uintmax_t largest = 0;
    for (const auto& [rel, sum] : new_state) largest = std::max(largest, sum.first);

    // An export run to its end makes the archive; an import run to its end
    // gives the figures and the moment the kills fall within.
    lay_down(home, store / "new", new_state, archive);
    const Run exported = run_child("export", home, archive, -1);
    if (!clean_exit(exported)) return std::fprintf(stderr, "the export failed\n"), 1;
    const Listing archive_only = {{"exports/backup.zip", {fs::file_size(archive), crc_of(archive)}}};
    const Listing all_old = expected(old_state, archive_only), all_new = expected(new_state, archive_only);
    lay_down(home, store / "old", old_state, archive);
    const Run imported = run_child("import", home, archive, -1);
    if (!clean_exit(imported) || listing(home) != all_new) return std::fprintf(stderr, "the import failed\n"), 1;
    std::printf("backup of %ld MB (archive %.0f MB, largest member %.0f MB)\n", mb,
                static_cast<double>(fs::file_size(archive)) / (1 << 20), static_cast<double>(largest) / (1 << 20));
    std::printf("export run to its end: %.2f s (%.2f s processor), peak memory %ld MB\n", exported.seconds,
                exported.cpu_seconds, exported.peak_mb);
    std::printf("import run to its end: %.2f s (%.2f s processor), peak memory %ld MB\n", imported.seconds,
                imported.cpu_seconds, imported.peak_mb);

    int olds = 0, news = 0, mid = 0, most_files = 0;
    std::uintmax_t most_bytes = 0;
    // The start's tidying after a killed import, its process still a zombie
    // where it was left unreaped: the home must be all old or all new.
    const auto after_import = [&](Run& r, const std::string& when) {
        const auto [bytes, files] = leftovers(home, all_old, all_new);
        most_bytes = std::max(most_bytes, bytes);
        most_files = std::max(most_files, files);
        if (!clean_exit(run_child("start", home, archive, -1))) ++faults;
        tvtest::reap(r);
        if (!r.ended) ++mid;
        const Listing now = listing(home);
        if (now == all_old) ++olds;
        else if (now == all_new) ++news;
        else {
            ++faults;
            std::fprintf(stderr, "import killed %s: the home is neither all old nor all new\n", when.c_str());
        }
    };
    for (int k = 0; k < import_kills; ++k) {
        lay_down(home, store / "old", old_state, archive);
        const double at = std::uniform_real_distribution<double>(0.0, imported.seconds * 1.05)(moments);
        Run r = run_child("import", home, archive, at, reaping_for(k));
        char when[64];
        std::snprintf(when, sizeof when, "at %.3f s%s", at, r.unreaped ? " (unreaped)" : "");
        after_import(r, when);
    }
    std::printf("import: %ld kills (%d mid-run, every other one unreaped): %d all old, %d all new, %ld otherwise; "
                "left before the next start: up to %d files, %.0f MB; after it: nothing\n",
                import_kills, mid, olds, news, import_kills - olds - news, most_files,
                static_cast<double>(most_bytes) / (1 << 20));

    // Imports killed at renames of their switch spread from the journal's
    // to the last file's, each left unreaped while the start runs.
    olds = news = mid = most_files = 0;
    most_bytes = 0;
    const long renames = imported.renames;
    for (long k = 0; k < switch_kills && renames > 0; ++k) {
        lay_down(home, store / "old", old_state, archive);
        const long at = switch_kills == 1 ? 1 : 1 + k * (renames - 1) / (switch_kills - 1);
        Run r = run_child("import", home, archive, -1, tvtest::Reaping::later, at);
        after_import(r, "at rename " + std::to_string(at) + " of " + std::to_string(renames) + " (unreaped)");
    }
    std::printf("switch: %ld kills at renames of %ld, unreaped: %d all old, %d all new, %ld otherwise\n",
                renames > 0 ? switch_kills : 0, renames, olds, news, (renames > 0 ? switch_kills : 0) - olds - news);

    const std::uint32_t old_archive = crc_of(archive);
    int kept = 0, whole = 0;
    mid = 0, most_bytes = 0, most_files = 0;
    for (int k = 0; k < export_kills; ++k) {
        lay_down(home, store / "new", new_state, archive);
        const fs::path target = archive.parent_path() / "again.zip";
        fs::copy_file(archive, target, fs::copy_options::overwrite_existing);
        const double at = std::uniform_real_distribution<double>(0.0, exported.seconds * 1.05)(moments);
        Run r = run_child("export", home, target, at, reaping_for(k));
        Listing with_target = all_new;
        with_target["exports/again.zip"] = {0, 0};
        const auto [bytes, files] = leftovers(home, with_target, all_new);
        most_bytes = std::max(most_bytes, bytes);
        most_files = std::max(most_files, files);
        if (!clean_exit(run_child("start", home, archive, -1))) ++faults;
        tvtest::reap(r);
        if (!r.ended) ++mid;
        Listing now = listing(home);
        const auto got = now["exports/again.zip"];
        now.erase("exports/again.zip");
        const tv::ZipDirectory made = tv::read_zip_directory(target, 100);
        if (got.second == old_archive) ++kept;
        else if (made.fault.empty() && made.members.size() == new_state.size()) ++whole;
        else {
            ++faults;
            std::fprintf(stderr, "export killed at %.3f s: the archive is neither the old one nor a whole one\n", at);
        }
        if (now != all_new) {
            ++faults;
            std::fprintf(stderr, "export killed at %.3f s: something is left beside the home's files\n", at);
        }
        fs::remove(target);
    }
    std::printf("export: %ld kills (%d mid-run, every other one unreaped): %d old archive, %d whole new one, %ld otherwise; "
                "left before the next start: up to %d files, %.0f MB; after it: nothing\n",
                export_kills, mid, kept, whole, export_kills - kept - whole, most_files,
                static_cast<double>(most_bytes) / (1 << 20));
    fs::remove_all(root);
    std::printf("%s\n", faults == 0 ? "no fault" : "FAULTS");
    return faults == 0 ? 0 : 1;
}
