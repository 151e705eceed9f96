// Kills a game that writes every kind of file it has (saves and autosaves,
// the catalogue with covers, settings, language, highscores, custom content
// and styles, the catalogue editor's file, the home configuration, a theme
// export, an own medium) at random moments, each run in a process of its
// own, and after each kill runs the start's tidying in a fresh process.
// Then every file below the home must be the one before the kill or a whole
// new one (JSON that reads to its end, the medium one of its two sources),
// none may be missing, and no temporary may be left anywhere below the home.
//   writer_kills [--kills K] [--tracks N] [--seed S]
// Prints what the kills left before the start; exits 1 on any fault.

#include <unistd.h>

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

#include "core/base/config_files.hpp"
#include "core/base/deferred_write.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/custom_styles.hpp"
#include "core/content/theme_file.hpp"
#include "core/game/highscores.hpp"
#include "core/music/catalog_edit.hpp"
#include "core/music/music_catalog.hpp"
#include "core/save/leftovers.hpp"
#include "save_fixtures.hpp"
#include "support/kill_run.hpp"

namespace fs = std::filesystem;
using tv::Json;

namespace {

// The two pictures the own medium is copied from, in turn.
fs::path picture(const fs::path& root, int round) { return root / (round % 2 ? "picture_b.png" : "picture_a.png"); }

// One pass of every writer, its contents told apart by `round`.
void write_everything(const fs::path& root, int round, int tracks) {
    tv::GameState gs = savefx::mid_game();
    gs.current_week = round % 2 ? 15 : 5;  // one autosave slot for both
    gs.players[0].money = 1000 + round;
    tv::save_game(gs, nullptr, "", tv::SaveKind::autosave);
    tv::autosave_game(gs, {});
    tv::wait_for_file_writes();

    tv::MusicCatalog m;
    m.scan_dir = "/music/" + std::to_string(round);
    const std::string cover(13400, static_cast<char>('A' + round % 26));
    for (int i = 0; i < tracks; ++i) {
        tv::CatalogTrack t;
        t.title = "Track " + std::to_string(i) + " of round " + std::to_string(round);
        t.artist = "Artist";
        t.style = "Techno";
        t.bpm = 128.0;
        t.cover_b64 = cover;
        t.id = std::to_string(10000000 + i);
        m.entries.push_back(std::move(t));
    }
    tv::save_catalog(m);
    tv::save_catalog_edit(tv::load_catalog_edit(), "2026-03-01");

    tv::update_settings(Json{{"music_volume", round % 100}});
    tv::save_language(round % 2 ? "en" : "de");
    tv::save_highscore(tv::Player("Kim", "#fff"), gs, "laufend");
    tv::save_custom_entries("custom_events.json", {Json{{"id", "e" + std::to_string(round)}}});
    tv::save_custom_styles({Json{{"name", "Dub"}, {"bpm_lo", 70}, {"bpm_hi", 90 + round % 10}}});
    tv::update_home_config(Json{{"tutorial_done", round % 2 == 1}});
    tv::write_theme_export(tv::home_dir() / tv::kThemeExportName, Json{{"BG", "#0A0A0A"}}, "2026-03-01");
    tv::copy_file_atomic(picture(root, round), tv::asset_override_path("studio_0.png"));
}

int child_main(const std::string& what, int round, int tracks, const fs::path& root) {
    tv::set_path_layout_for_testing(tv::PathLayout{fs::path(TONVELAR_PROJECT_DIR), false});
    tv::set_rng(std::make_shared<tv::SystemRandom>(12345));
    if (what == "start") {
        tv::tidy_leftovers(tv::default_leftover_places());
        return 0;
    }
    write_everything(root, round, tracks);
    return 0;
}

// Every file below the home with its bytes.
using Listing = std::map<std::string, std::string>;

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Listing listing(const fs::path& home) {
    Listing out;
    for (const auto& e : fs::recursive_directory_iterator(home))
        if (!e.is_directory()) out[fs::relative(e.path(), home).string()] = bytes_of(e.path());
    return out;
}

// What only a run cut short leaves: the writer's temporaries, a backup's
// staging and an old conversion's output.
bool left_by_a_run(const std::string& rel) {
    const std::string name = fs::path(rel).filename().string();
    return tv::temporary_writer(name).has_value() || rel.find(".tonvelar-backup-") != std::string::npos ||
           name.ends_with(".converting.mp4");
}

// Runs this program as `--child what round tracks root`, killed after
// `delay` seconds (never when negative). Returns whether it ran to its end.
bool run_child(const std::string& what, int round, int tracks, const fs::path& root, double delay,
               double* seconds = nullptr) {
    const tvtest::KilledRun r = tvtest::run_self(
        {"--child", what, std::to_string(round), std::to_string(tracks), root.string()}, delay);
    if (seconds) *seconds = r.seconds;
    return r.ended && r.clean_exit();
}

// Whether a file changed by a killed run is a whole new one.
bool whole(const std::string& rel, const std::string& bytes, const fs::path& root) {
    if (rel.ends_with(".png")) return bytes == bytes_of(picture(root, 0)) || bytes == bytes_of(picture(root, 1));
    return !Json::parse(bytes, nullptr, false).is_discarded();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--child")
        return child_main(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    long kills = 30, tracks = 2000, seed = 1;  // a catalogue of some 27 MB
    if (!tvtest::read_number_options(argc, argv, {{"--kills", &kills}, {"--tracks", &tracks}, {"--seed", &seed}})) {
        std::fprintf(stderr, "usage: writer_kills [--kills K] [--tracks N] [--seed S]\n");
        return 2;
    }
    tracks = std::max(1L, tracks);
    std::string tmpl = (fs::temp_directory_path() / "tonvelar_writer_kills_XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    const fs::path root = tmpl;
    const fs::path home = root / "home";
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    std::mt19937_64 moments(static_cast<std::uint64_t>(seed));
    for (int i = 0; i < 2; ++i) {
        std::string bytes(3 << 20, '\0');
        for (char& c : bytes) c = static_cast<char>(moments());
        std::ofstream(picture(root, i), std::ios::binary) << bytes;
    }

    // Two passes run to their end: every file is there, and the second
    // gives the time the kills fall within.
    double seconds = 0;
    if (!run_child("write", 0, tracks, root, -1) || !run_child("write", 1, tracks, root, -1, &seconds))
        return std::fprintf(stderr, "a pass of the writers failed\n"), 1;
    std::printf("one pass of every writer (catalogue of %ld tracks): %.2f s\n", tracks, seconds);

    int faults = 0, mid = 0, left = 0, most_files = 0;
    std::uintmax_t most_bytes = 0;
    Listing before = listing(home);
    for (int k = 0; k < kills; ++k) {
        const int round = k + 2;
        const double at = std::uniform_real_distribution<double>(0.0, seconds * 1.05)(moments);
        if (!run_child("write", round, tracks, root, at)) ++mid;
        int files = 0;
        std::uintmax_t bytes = 0;
        for (const auto& [rel, b] : listing(home))
            if (left_by_a_run(rel)) ++files, bytes += b.size();
        left += files > 0;
        most_files = std::max(most_files, files);
        most_bytes = std::max(most_bytes, bytes);
        if (!run_child("start", round, tracks, root, -1)) {
            ++faults;
            std::fprintf(stderr, "the start after the kill at %.3f s failed\n", at);
        }
        const Listing now = listing(home);
        for (const auto& [rel, b] : now) {
            const auto old = before.find(rel);
            if (left_by_a_run(rel)) {
                ++faults;
                std::fprintf(stderr, "killed at %.3f s: %s is left after the start\n", at, rel.c_str());
            } else if ((old == before.end() || old->second != b) && !whole(rel, b, root)) {
                ++faults;
                std::fprintf(stderr, "killed at %.3f s: %s is broken\n", at, rel.c_str());
            }
        }
        for (const auto& [rel, b] : before)
            if (!now.count(rel) && !left_by_a_run(rel)) {
                ++faults;
                std::fprintf(stderr, "killed at %.3f s: %s is gone\n", at, rel.c_str());
            }
        before = now;
    }
    std::printf("%ld kills (%d mid-run, %d left temporaries: up to %d files, %.1f MB); after the next start: %s\n",
                kills, mid, left, most_files, static_cast<double>(most_bytes) / (1 << 20),
                faults ? "see above" : "nothing left, nothing broken");
    fs::remove_all(root);
    std::printf("%s\n", faults == 0 ? "no fault" : "FAULTS");
    return faults == 0 ? 0 : 1;
}
