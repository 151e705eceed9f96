// Fills a home folder the way a player's looks after a while: the agreement
// accepted, 20 saves and a catalogue of 10,000 tracks. The start-up
// benchmark starts the game on it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/config_files.hpp"
#include "core/base/json_io.hpp"
#include "core/game/game_state.hpp"
#include "core/music/music_catalog.hpp"
#include "core/save/savegame.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_fixture HOME\n");
        return 2;
    }
    ::setenv("HOME", argv[1], 1);
    tv::update_home_config(tv::Json{{"eula_accepted", true}});
    tv::GameState gs;
    gs.setup_players({"BENCH DJ"}, 3, "normal");
    for (int i = 0; i < 20; ++i) {
        gs.current_week = 1 + 7 * i;
        tv::save_game(gs, nullptr, "Bench_" + std::to_string(i));
    }
    tv::MusicCatalog cat;
    cat.scan_dir = std::string(argv[1]) + "/Music";
    for (int i = 0; i < 10000; ++i) {
        tv::CatalogTrack t;
        t.title = "Track " + std::to_string(i);
        t.artist = "Artist " + std::to_string(i % 700);
        t.label = "Label " + std::to_string(i % 90);
        t.style = i % 3 ? "Techno" : "House";
        t.genre = t.style;
        t.bpm = 118 + i % 20;
        t.energy = 0.5;
        t.hype = 0.3;
        t.price = 1.99;
        t.id = "bench_" + std::to_string(i);
        cat.entries.push_back(t);
    }
    cat.total_files = cat.total_found = cat.bpm_from_tag = 10000;
    tv::save_catalog(cat);
    return 0;
}
