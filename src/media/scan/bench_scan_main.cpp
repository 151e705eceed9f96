// bench_scan FOLDER [--threads N]: scans a music folder with the game's own
// scanner and prints what it found, for measuring tempo accuracy and scan
// speed from outside. Writes no catalogue.
//
// Output: one line per kept track, "file name<TAB>bpm<TAB>source" (source:
// tag, analysed or estimated), then "files N, kept K, seconds S".

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/base/utf8.hpp"
#include "media/scan/music_scanner.hpp"

int main(int argc, char** argv) {
    std::string folder;
    unsigned threads = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (folder.empty()) {
            folder = argv[i];
        } else {
            std::fprintf(stderr, "usage: bench_scan FOLDER [--threads N]\n");
            return 2;
        }
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: bench_scan FOLDER [--threads N]\n");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "bench_scan: not a folder: %s\n", folder.c_str());
        return 2;
    }

    tv::media::ScanOptions options;
    options.threads = threads;
    std::vector<tv::media::TempoSource> sources;
    options.tempo_sources = &sources;
    const auto start = std::chrono::steady_clock::now();
    tv::MusicCatalog result = tv::media::scan_directory(folder, {}, {}, options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (size_t i = 0; i < result.entries.size(); ++i) {
        const auto& e = result.entries[i];
        const std::string name = tv::utf8::repair(std::filesystem::path(e._file_path).filename().string());
        const char* source = sources[i] == tv::media::TempoSource::tag        ? "tag"
                             : sources[i] == tv::media::TempoSource::analysed ? "analysed"
                                                                               : "estimated";
        std::printf("%s\t%.1f\t%s\n", name.c_str(), e.bpm, source);
    }
    std::printf("files %lld, kept %lld, seconds %.2f\n", result.total_files, result.total_found, seconds);
    return 0;
}
