#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "bench_home.hpp"
#include "core/music/music_catalog.hpp"

namespace tvbench {

double shop_price(int i) { return i % 7 == 0 ? 0.0 : 7.99 + i % 17; }

void write_catalog(const CatalogOptions& options) {
    static const char b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::string> covers = options.covers;
    const bool made_up = covers.empty();
    uint32_t s = options.cover_seed;
    for (int k = 0; made_up && k < 300; ++k) {
        std::string c = "iVBORw0KGgo";
        for (int i = 0; i < options.cover_chars; ++i) {
            s = s * 1664525u + 1013904223u;
            c += b64[s >> 26];
        }
        covers.push_back(c + "==");
    }
    const auto& styles = options.styles;
    tv::MusicCatalog cat;
    cat.scan_dir = "/music";
    for (int i = 0; i < 10000; ++i) {
        tv::CatalogTrack t;
        t.title = "Track number " + std::to_string(i);
        t.artist = "Artist " + std::to_string(i % 300);
        t.label = "Label " + std::to_string(i % 40);
        t.year = std::to_string(2000 + i % 25);
        t.style = styles[static_cast<size_t>(i) % styles.size()];
        if (options.keys) t.key = i % 3 ? "8A" : "";
        t.genre = "Electronic";
        t.bpm = 120 + i % 30 + 0.5;
        t.energy = 0.6 + (i % 40) / 100.0;
        t.hype = 0.6 + (i % 41) / 100.0;
        t.price = options.price(i);
        t.cover_b64 = covers[static_cast<size_t>(i) % covers.size()];
        t.id = std::to_string(10000000 + i);
        cat.entries.push_back(std::move(t));
    }
    cat.total_found = cat.total_files = 10000;
    tv::save_catalog(cat);
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    utimensat(AT_FDCWD, tv::catalog_path().c_str(), times, 0);
}

}  // namespace tvbench
