// Fills a home folder the way a player's looks after ten years of play: the
// agreement accepted, 20 saves of a ten-year game (about 3.7 MB each) and a
// catalogue of 10,000 tracks with their covers (about 134 MB). The start-up
// benchmark starts the game on it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_home.hpp"
#include "core/base/config_files.hpp"
#include "core/base/json_io.hpp"
#include "core/save/savegame.hpp"
#include "season_state.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_fixture HOME\n");
        return 2;
    }
    ::setenv("HOME", argv[1], 1);
    tv::update_home_config(tv::Json{{"eula_accepted", true}});
    for (int i = 0; i < 20; ++i) tv::save_game(tvbench::season_end(), nullptr, "Bench_" + std::to_string(i));
    tvbench::CatalogOptions catalogue;
    catalogue.cover_chars = 13400;
    tvbench::write_catalog(catalogue);
    return 0;
}
