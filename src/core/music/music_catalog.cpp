#include "core/music/music_catalog.hpp"

#include <algorithm>
#include <ctime>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/base/console.hpp"
#include "core/base/file_cache.hpp"
#include "core/base/named_format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "core/base/utf8.hpp"
#include "core/music/catalog_index.hpp"

namespace tv {

namespace {

long long integer_of(const Json& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_number()) return 0;
    if (it->is_number_float()) return trunc_toward_zero(it->get<double>());
    return it->get<long long>();
}

std::string today_local() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// The index of the file, kept while the file on disk is the same one. The
// shop asks again on every scroll and the rivals every week; a saved or
// hand-edited file changes size, time or inode and is read afresh.
struct CatalogCache {
    std::mutex mutex;
    std::filesystem::path path;
    FileStamp stamp;
    std::shared_ptr<const CatalogIndex> value;  // null: file unreadable or malformed
    bool valid = false;
};

CatalogCache& cache() {
    static CatalogCache c;
    return c;
}

// Whether two reads of the catalogue give the same track, as far as its
// cover goes: a price edited since leaves the cover its own.
bool same_track(const CatalogTrack& a, const CatalogTrack& b) {
    return a.id == b.id && a.title == b.title && a.artist == b.artist && a.catno == b.catno;
}

}  // namespace

std::filesystem::path catalog_path() { return home_dir() / ".tonvelar_catalog.json"; }

TV_SAVED_RECORD_DEFINE(CatalogTrack)

Json MusicCatalog::to_dict() const {
    Json d = Json::object();
    d["source"] = source;
    d["scan_dir"] = scan_dir;
    d["total_files"] = total_files;
    d["total_found"] = total_found;
    d["bpm_from_tag"] = bpm_from_tag;
    d["bpm_estimated"] = bpm_estimated;
    d["skipped"] = skipped;
    Json list = Json::array();
    // A track handed out by a query may know its cover by place only: the
    // text is read while the old file is still there, so a rewrite loses none.
    for (const auto& e : entries) {
        Json track = e.to_dict();
        if (e.cover_b64.empty() && has_cover(e)) track["cover_b64"] = catalog_cover(e);
        list.push_back(std::move(track));
    }
    d["entries"] = std::move(list);
    if (!scanned_at.empty()) d["scanned_at"] = scanned_at;
    return d;
}

void save_catalog(MusicCatalog& result) {
    result.scanned_at = today_local();
    for (auto& e : result.entries) e._file_path.clear();
    // A catalogue that cannot be read (edited by hand, cut short) is kept
    // beside; one that reads is the last scan's and is replaced.
    const std::filesystem::path p = catalog_path();
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(p, ec)) &&
        !keep_beside_unless(p, catalog_index() != nullptr, "Katalog"))
        throw std::runtime_error("the catalogue could not be read and was left as it is");
    write_json_file(p, result.to_dict(), 2, false);
}

std::shared_ptr<const CatalogIndex> catalog_index() {
    const std::filesystem::path p = catalog_path();
    CatalogCache& c = cache();
    // An index that no longer matches the file is let go before the file is
    // read again: two of a big catalogue are never held at once.
    auto drop_stale = [&c] {
        std::shared_ptr<const CatalogIndex> stale;
        std::lock_guard lock(c.mutex);
        stale = std::move(c.value);
        c.valid = false;
        return stale;
    };
    auto stamp = file_stamp(p);
    if (!stamp) {
        drop_stale();
        return nullptr;
    }
    if (stamp_settled(*stamp)) {
        std::lock_guard lock(c.mutex);
        if (c.valid && c.path == p && c.stamp == *stamp) return c.value;
    }
    drop_stale();
    auto value = CatalogIndex::read(p);
    std::lock_guard lock(c.mutex);
    c.path = p;
    c.stamp = value ? value->stamp() : *stamp;
    c.value = value;
    c.valid = true;
    return value;
}

std::optional<Json> load_catalog() {
    auto index = catalog_index();
    if (!index) return std::nullopt;
    return index->document(SIZE_MAX, Covers::with);
}

std::optional<Json> parse_catalog_text(std::string_view text) {
    auto index = CatalogIndex::read_text(text);
    if (!index) return std::nullopt;
    return index->document(SIZE_MAX, Covers::with);
}

std::optional<Json> draw_catalog_element(Random& draws) {
    auto index = catalog_index();
    if (!index || !index->has_list() || index->size() == 0) return std::nullopt;
    return index->element(static_cast<size_t>(draws.randbelow(static_cast<long long>(index->size()))));
}

std::vector<std::string> get_catalog_genres() {
    auto index = catalog_index();
    if (!index) return {};
    return index->genres();
}

std::vector<CatalogTrack> get_catalog_tracks(std::size_t count, const std::string& query,
                                             const std::string& style, Covers covers, Random* sampler) {
    std::vector<CatalogTrack> out;
    auto index = catalog_index();
    if (!index || !index->has_list() || index->size() == 0) return out;

    const std::string q = utf8::to_lower(query);
    const bool by_style = !style.empty() && style != "Alle Styles";
    const std::string s = utf8::to_lower(style);
    // Each distinct style is tested once, not once per track.
    const std::vector<std::string>& styles_lower = index->styles_lower();
    const size_t styles = styles_lower.size();
    std::vector<char> style_kept(styles, 1);
    std::vector<char> style_has_q(styles, 0);
    for (size_t k = 0; k < styles; ++k) {
        const std::string& name = styles_lower[k];
        if (by_style) style_kept[k] = name.find(s) != std::string::npos;
        if (!q.empty()) style_has_q[k] = name.find(q) != std::string::npos;
    }

    std::vector<size_t> kept;
    kept.reserve(index->tracks());
    for (size_t i = 0; i < index->tracks(); ++i) {
        const uint32_t st = index->style_of(i);
        if (!style_kept[st]) continue;
        if (!q.empty() && !style_has_q[st] && index->title_lower(i).find(q) == std::string_view::npos &&
            index->artist_lower(i).find(q) == std::string_view::npos)
            continue;
        kept.push_back(i);
    }
    if (kept.size() > count) kept = (sampler ? *sampler : rng()).sample(kept, count);
    out.reserve(kept.size());
    for (const size_t i : kept) {
        CatalogTrack& t = out.emplace_back(index->track(i));
        if (covers == Covers::without) {
            t.cover_b64.clear();
            t._cover_place = {};
        } else if (covers == Covers::with && t._cover_place.length > 0) {
            std::optional<std::string> text = index->read_cover(t._cover_place);
            t.cover_b64 = text ? std::move(*text) : catalog_cover(t);
            t._cover_place = {};
        }
    }
    return out;
}

bool has_cover(const CatalogTrack& track) { return !track.cover_b64.empty() || track._cover_place.length > 0; }

std::string catalog_cover(const CatalogTrack& track) {
    if (!track.cover_b64.empty() || track._cover_place.length == 0) return track.cover_b64;
    auto index = catalog_index();
    if (!index) return {};
    if (auto text = index->read_cover(track._cover_place)) return std::move(*text);
    // The file changed since the track was read: the same track is looked up
    // in the file as it is now, where it most likely stands where it stood.
    const size_t k = track._cover_place.entry;
    std::optional<CatalogTrack> now;
    if (k < index->tracks()) {
        CatalogTrack there = index->track(k);
        if (same_track(there, track)) now = std::move(there);
    }
    for (size_t i = 0; !now && i < index->tracks(); ++i) {
        CatalogTrack there = index->track(i);
        if (same_track(there, track)) now = std::move(there);
    }
    if (!now) return {};
    if (now->_cover_place.length == 0) return now->cover_b64;
    return index->read_cover(now->_cover_place).value_or(std::string());
}

bool catalog_exists() {
    std::error_code ec;
    return std::filesystem::exists(catalog_path(), ec);
}

CatalogInfo catalog_info() {
    CatalogInfo info;
    auto index = catalog_index();
    if (!index || !index->top().is_object()) return info;
    const Json& d = index->top();
    info.present = true;
    auto tf = d.find("total_found");
    if (tf != d.end() && tf->is_number()) {
        info.total = integer_of(d, "total_found");
    } else {
        info.total = index->has_list() ? static_cast<long long>(index->size()) : 0;
    }
    auto txt = [&](const char* key) {
        auto it = d.find(key);
        return (it != d.end() && it->is_string()) ? it->get<std::string>() : std::string("?");
    };
    info.scanned_at = txt("scanned_at");
    info.scan_dir = txt("scan_dir");
    info.bpm_tags = integer_of(d, "bpm_from_tag");
    info.bpm_est = integer_of(d, "bpm_estimated");
    return info;
}

}  // namespace tv
