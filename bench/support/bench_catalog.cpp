/*
 * Writes a benchmark catalogue file in the layout the scanner's save produces. It serialises a
 * catalogue summary with an empty track list once and splits that text at the list. Each made-up
 * track is then streamed between the two halves, indented so it sits inside the list. Covers come
 * from the options or from 300 pseudo-random base64 texts made here, and every track field cycles
 * by index, so each run writes the same file. Once it is written, the file's access and
 * modification times are set an hour back.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "bench_home.hpp"
#include "core/base/json_io.hpp"
#include "core/music/music_catalog.hpp"

namespace tvbench {

// Indices divisible by 7 cost 0.0. The rest add i % 17 to 7.99, so i = 20 gives 7.99 + 3 = 10.99.
double shop_price(int i) { return i % 7 == 0 ? 0.0 : 7.99 + i % 17; }

void write_catalog(const CatalogOptions& options) {
    static const char b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::string> made;
    if (!options.covers) {
        uint32_t s = options.cover_seed;
        for (int k = 0; k < 300; ++k) {
            std::string c = "iVBORw0KGgo";
            for (int i = 0; i < options.cover_chars; ++i) {
                // A linear congruential step. The top six bits (s >> 26, 0 to 63) pick the base64
                // character, so one seed always yields the same 300 covers.
                s = s * 1664525u + 1013904223u;
                c += b64[s >> 26];
            }
            made.push_back(c + "==");
        }
    }
    const std::vector<std::string>& covers = options.covers ? *options.covers : made;
    const auto& styles = options.styles;
    const int n = options.tracks;

    // The scanner's file: its summary, then the tracks, as save_catalog
    // writes them (indent 2), made one track at a time.
    tv::MusicCatalog frame;
    frame.scan_dir = "/music";
    frame.total_found = frame.total_files = n;
    frame.scanned_at = "2026-01-01";
    const std::string head = tv::dump_json(frame.to_dict(), 2, false);
    static constexpr std::string_view kList = "\"entries\": []";
    // kList ends in "[]", so this offset points at its '['. head up to here ends before the
    // bracket, and the tail appended later resumes at list + 2, just past the ']'.
    const size_t list = head.find(kList) + kList.size() - 2;
    tv::write_file_atomic_streamed(tv::catalog_path(), [&](std::string& text, tv::TextSpill& spill) {
        text.append(head, 0, list);
        text += "[\n";
        for (int i = 0; i < n; ++i) {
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
            const std::string track = tv::dump_json(t.to_dict(), 2, false);
            text += "    ";
            // Every line of the track's own dump gets four extra spaces, so the whole object nests
            // as one element of the list.
            for (const char c : track) {
                text += c;
                if (c == '\n') text += "    ";
            }
            text += i + 1 < n ? ",\n" : "\n";
            // Once the text reaches kTextPiece, it is handed to the spill, so the file goes out
            // piece by piece and is not built whole in memory.
            if (text.size() >= tv::kTextPiece) spill.spill(text);
        }
        text += "  ]";
        text.append(head, list + 2, std::string::npos);
    });
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    // The access time and the modification time (times[1] copies times[0]) both become one hour
    // before now.
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    utimensat(AT_FDCWD, tv::catalog_path().c_str(), times, 0);
}

}  // namespace tvbench
