// A backup archive. The input is the archive; it is restored over a small
// home with every kind of file. An archive that is refused, or holds nothing
// known, leaves the home byte for byte as it was; one that is restored
// leaves nothing staged, journaled or temporary behind. Every member on the
// way goes through the reader that checks it.

#include <map>
#include <string>

#include "core/base/json_io.hpp"
#include "core/content/backup.hpp"
#include "fuzz_support.hpp"

namespace {

namespace fs = std::filesystem;

fs::path g_root;

tv::BackupPlaces places() {
    return {g_root / "home" / "ud", g_root / "home" / ".tonvelar_catalog.json", g_root / "home" / "ud" / "assets"};
}

std::map<std::string, std::string> listing() {
    std::map<std::string, std::string> out;
    const std::size_t root = g_root.string().size();
    for (const auto& e : fs::recursive_directory_iterator(g_root / "home"))
        out[e.path().string().substr(root)] = e.is_directory() ? "<dir>" : tv::read_file(e.path());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_root = tvfuzz::isolate(tvfuzz::project_dir());
    tvfuzz::skip_flushes();
    // The texts a refusal is told in are read on first use: once here, so
    // the first input's time is its own.
    LLVMFuzzerTestOneInput(nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove_all(g_root / "home", ec);
    const tv::BackupPlaces at = places();
    fs::create_directories(at.media);
    tvfuzz::put_file(at.userdata / "custom_clubs.json", R"([{"id": "old", "city_id": "berlin"}])");
    tvfuzz::put_file(at.userdata / "ui_theme.json", R"({"BG": "#000000"})");
    tvfuzz::put_file(at.catalog, R"({"entries": []})");
    tvfuzz::put_file(at.media / "venue_0.mp4", std::string("\0\0\0\x18" "ftypisom", 12));
    const auto before = listing();
    const fs::path archive = g_root / "in.zip";
    tvfuzz::put_file(archive, tvfuzz::text_of(data, size));

    // Small enough that a fuzzer's bomb stops within a few milliseconds.
    tv::BackupCaps caps;
    caps.catalog_bytes = caps.content_bytes = caps.theme_bytes = caps.media_bytes = 1 << 20;
    caps.entries = 64;
    caps.ratio_from = 64 << 10;
    const tv::BackupRestore r = tv::restore_backup(archive, at, caps);
    if (r.result != tv::BackupRestore::Result::restored) {
        if (listing() != before) tvfuzz::fail("a refused archive changed the home");
        if (r.result == tv::BackupRestore::Result::refused && (r.why.key.empty() || r.reason().empty()))
            tvfuzz::fail("a refusal without a reason");
        return 0;
    }
    if (r.items.empty()) tvfuzz::fail("restored nothing");
    for (const auto& [name, bytes] : listing())
        if (name.find(".tonvelar-backup-") != std::string::npos || name.find(".tmp") != std::string::npos)
            tvfuzz::fail("left behind: " + name);
    return 0;
}
