// The catalogue's index against the whole-file reader: on every fixture the
// same documents, the same tracks in the same order, the same random draws,
// the same covers, and an editor save byte for byte the same.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/random.hpp"
#include "core/music/catalog_edit.hpp"
#include "core/music/catalog_index.hpp"
#include "core/music/music_catalog.hpp"
#include "core/music/old_catalog_reader.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

void put_text(const std::string& text) {
    fs::remove(catalog_path());
    std::ofstream out(catalog_path(), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    fs::last_write_time(catalog_path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Catalogues of the shapes a scan, a hand edit or a damaged copy give: long
// covers of random lengths in every spelling, texts with escapes and
// characters of every length, tracks that are no objects, repeated keys.
class Maker {
public:
    explicit Maker(unsigned seed) : rng_(seed) {}
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string text() {
        static const char* pieces[] = {"a", "Z", " ", "\"", "\\", "/", "\n", "\t", "\x01", "\x7f", "é", "ß",
                                       "€", "東", "🎵", "{", "]", ",", ":", "house", "techno", "Deep"};
        std::string s;
        for (int i = pick(10); i > 0; --i) s += pieces[pick(22)];
        return s;
    }

    Json cover() {
        switch (pick(8)) {
            case 0: return "";
            case 1: return nullptr;
            case 2: return pick(100);
            default: {
                std::string c = "iVBORw0KGgo";
                const int n = 500 + pick(40000);
                for (int k = 0; k < n; ++k) c += static_cast<char>('A' + (k * 7 + n) % 26);
                if (pick(6) == 0) c += text();
                return c;
            }
        }
    }

    Json scalar() {
        switch (pick(6)) {
            case 0: return text();
            case 1: return pick(3000);
            case 2: return pick(1000) / 8.0;
            case 3: return nullptr;
            case 4: return pick(2) == 0;
            default: return Json::array({1, text()});
        }
    }

    Json track() {
        static const char* styles[] = {"Techno", "Deep House", "House", "Minimal Techno", "", "techno", "Électro"};
        Json t = Json::object();
        if (pick(6)) t["title"] = pick(8) ? Json(text() + std::to_string(pick(100))) : scalar();
        if (pick(6)) t["artist"] = pick(8) ? Json(text()) : scalar();
        if (pick(6)) t["style"] = pick(8) ? Json(styles[pick(7)]) : scalar();
        if (pick(3) == 0) t["genre"] = pick(2) ? Json("Electronic") : scalar();
        if (pick(2)) t["year"] = pick(3) ? Json(std::to_string(1990 + pick(40))) : scalar();
        for (const char* key : {"bpm", "energy", "hype", "price"})
            if (pick(5)) t[key] = pick(6) ? Json(pick(20000) / 100.0) : scalar();
        if (pick(4) == 0) t["catno"] = text();
        if (pick(3)) t["cover_b64"] = cover();
        if (pick(2)) t["id"] = pick(8) ? Json(std::to_string(10000000 + pick(1000000))) : scalar();
        if (pick(10) == 0) t["extra"] = Json{{"cover_b64", "inner"}, {"list", Json::array({1, 2.5, text()})}};
        return t;
    }

    // The file's text.
    std::string catalogue(int tracks) {
        Json list = Json::array();
        for (int i = 0; i < tracks; ++i) list.push_back(pick(12) ? track() : scalar());
        const int indent = pick(3) - 1;
        const bool ascii = pick(4) == 0;
        std::string entries = list.dump(indent, ' ', ascii);
        // A cover key spelt with spaces or escapes now and then.
        if (pick(3) == 0) {
            const size_t at = entries.find("\"cover_b64\":");
            if (at != std::string::npos) entries.replace(at, 12, pick(2) ? "\"cover_b64\"  :\n " : "\"cover\\u005fb64\":");
        }
        switch (pick(5)) {
            case 0: return entries;  // a bare list
            case 1:
                return "{\"entries\": [{\"title\": \"gone\", \"cover_b64\": \"GONE\"}], \"source\": 1, \"entries\": " +
                       entries + ", \"scan_dir\": \"/m\"}";
            case 2: return "\xEF\xBB\xBF{\"total_found\": 3, \"entries\": " + entries + "}";
            default: {
                Json doc = Json::object();
                doc["source"] = "local_scan";
                doc["scan_dir"] = text();
                doc["total_files"] = tracks;
                if (pick(2)) doc["total_found"] = tracks;
                doc["bpm_from_tag"] = pick(10);
                doc["entries"] = Json::array();
                doc["scanned_at"] = "2026-01-02";
                std::string d = doc.dump(indent, ' ', ascii);
                const size_t at = d.find("[]");
                return d.replace(at, 2, entries);
            }
        }
    }

private:
    std::mt19937 rng_;
};

// Small damage of the kinds a hand edit or a cut-off copy leaves.
std::string damaged(std::string text, Maker& maker) {
    static const char bytes[] = ",:[]{}\"\\ 0-+.eE1tfnu\x01\xC3\xA9";
    const size_t at = static_cast<size_t>(maker.pick(static_cast<int>(text.size())));
    switch (maker.pick(4)) {
        case 0: text.erase(at, 1); break;
        case 1: text.insert(at, 1, bytes[maker.pick(static_cast<int>(sizeof bytes) - 1)]); break;
        case 2: text[at] = bytes[maker.pick(static_cast<int>(sizeof bytes) - 1)]; break;
        default: text.resize(at); break;
    }
    return text;
}

Json tracks_json(const std::vector<CatalogTrack>& tracks) {
    Json out = Json::array();
    for (const CatalogTrack& t : tracks) {
        Json d = t.to_dict();
        d["place"] = Json::array({t._cover_place.offset, t._cover_place.length, t._cover_place.lead,
                                  t._cover_place.entry, t._cover_place.stamp == CoverPlace{}.stamp});
        out.push_back(std::move(d));
    }
    return out;
}

// The editor's save as the whole-file reader made it.
std::string old_editor_save(const Json& file, bool bare, const std::vector<Json>& tracks, const std::string& today) {
    Json entries = Json::array();
    for (const Json& t : tracks) entries.push_back(t);
    Json out = Json::object();
    if (file.is_object() && !bare) {
        for (auto it = file.begin(); it != file.end(); ++it) {
            if (it.key() == "entries") out["entries"] = Json();
            else out[it.key()] = it.value();
        }
    }
    out["entries"] = std::move(entries);
    out["total_found"] = static_cast<long long>(tracks.size());
    if (!out.contains("source")) out["source"] = "catalog_editor";
    out["edited_at"] = today;
    return dump_json(out, 2, false);
}

// Whether the file was read (and so compared beyond its refusal).
bool compare_all(const std::string& text, Maker& maker) {
    put_text(text);
    const std::optional<Json> old_full = old_reader::load_catalog();
    const std::optional<Json> full = load_catalog();
    EXPECT_EQ(full.has_value(), old_full.has_value());
    if (full.has_value() != old_full.has_value()) return false;
    EXPECT_EQ(parse_catalog_text(text).has_value(), old_full.has_value());
    if (!full) return false;
    EXPECT_EQ(*full, *old_full);
    EXPECT_EQ(dump_json(*full), dump_json(*old_full));
    EXPECT_EQ(*parse_catalog_text(text), *old_full);

    const auto index = catalog_index();
    const auto old_kept = old_reader::shared_catalog();
    EXPECT_EQ(index->document(), *old_kept);
    // The chart's part: the list cut to its first hundred.
    Json cut = *old_kept;
    if (cut.is_object() && cut.contains("entries") && cut["entries"].is_array() && cut["entries"].size() > 100)
        cut["entries"].erase(cut["entries"].begin() + 100, cut["entries"].end());
    EXPECT_EQ(index->document(100), cut);

    EXPECT_EQ(get_catalog_genres(), old_reader::get_catalog_genres());
    const CatalogInfo a = catalog_info(), b = old_reader::catalog_info();
    EXPECT_EQ(Json::array({a.present, a.total, a.scanned_at, a.scan_dir, a.bpm_tags, a.bpm_est}),
              Json::array({b.present, b.total, b.scanned_at, b.scan_dir, b.bpm_tags, b.bpm_est}));

    // Queries with their draws, as the shop and the rivals make them.
    const char* queries[] = {"", "a", "house", "é", "1", "\"", "zzz"};
    const char* styles[] = {"", "Alle Styles", "House", "techno", "x"};
    for (int round = 0; round < 6; ++round) {
        const std::string q = queries[maker.pick(7)];
        const std::string s = styles[maker.pick(5)];
        const size_t count = static_cast<size_t>(1 + maker.pick(60));
        const Covers covers = round % 3 == 0 ? Covers::with : round % 3 == 1 ? Covers::when_shown : Covers::without;
        const uint64_t seed = static_cast<uint64_t>(maker.pick(1 << 30));
        SystemRandom r1(seed), r2(seed);
        const auto got = get_catalog_tracks(count, q, s, covers, &r1);
        const auto want = old_reader::get_catalog_tracks(count, q, s, covers, &r2);
        EXPECT_EQ(tracks_json(got), tracks_json(want)) << q << " / " << s << " / " << count;
        EXPECT_EQ(r1.random(), r2.random());
        for (size_t i = 0; i < got.size() && i < want.size(); ++i)
            EXPECT_EQ(catalog_cover(got[i]), old_reader::catalog_cover(want[i]));
    }
    // A remix's draw of one element.
    {
        SystemRandom r1(7), r2(7);
        const std::optional<Json> got = draw_catalog_element(r1);
        std::optional<Json> want;
        if (old_kept->is_object() && old_kept->contains("entries") && (*old_kept)["entries"].is_array() &&
            !(*old_kept)["entries"].empty())
            want = r2.choice((*old_kept)["entries"].get_ref<const Json::array_t&>());
        EXPECT_EQ(got, want);
        EXPECT_EQ(r1.random(), r2.random());
    }

    // The editor: a few edits, a deletion, a new track, a save.
    CatalogEdit edit = load_catalog_edit();
    std::vector<Json> expected;
    if (full->is_object() && (*full).contains("entries") && (*full)["entries"].is_array())
        for (const Json& e : (*full)["entries"])
            if (e.is_object()) expected.push_back(e);
    EXPECT_EQ(edit.tracks.size(), expected.size());
    if (edit.tracks.size() != expected.size()) return true;
    if (!expected.empty()) {
        const size_t i = static_cast<size_t>(maker.pick(static_cast<int>(expected.size())));
        if (set_catalog_cell(edit, i, CatalogColumn::title, "Edited")) expected[i]["title"] = "Edited";
        const size_t d = static_cast<size_t>(maker.pick(static_cast<int>(expected.size())));
        edit.tracks.erase(edit.tracks.begin() + static_cast<std::ptrdiff_t>(d));
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(d));
    }
    const Json made = Json{{"title", "New"}, {"bpm", 135.0}};
    edit.tracks.push_back(std::make_shared<const Json>(made));
    expected.push_back(made);
    const bool bare = old_full->is_object() && text.find_first_not_of(" \n\t\r\xEF\xBB\xBF") != std::string::npos &&
                      text[text.find_first_not_of(" \n\t\r\xEF\xBB\xBF")] == '[';
    const std::string want = old_editor_save(*old_full, bare, expected, "2026-12-24");
    save_catalog_edit(edit, "2026-12-24");
    std::ifstream in(catalog_path(), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.size(), want.size());
    EXPECT_TRUE(written == want);
    return true;
}

}  // namespace

TEST(CatalogIndex, ReadsAsTheWholeFileReaderOnRandomCatalogues) {
    Maker maker(20261224);
    int read = 0;
    for (int round = 0; round < 200; ++round) {
        std::string text = maker.catalogue(maker.pick(40));
        if (round % 3 == 2) text = damaged(text, maker);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + text.substr(0, 200));
        read += compare_all(text, maker);
        if (HasFailure()) return;
    }
    EXPECT_GT(read, 120);
}

// Files of several megabytes: every kind of token comes to lie across the
// reader's window somewhere.
TEST(CatalogIndex, ReadsAsTheWholeFileReaderOnLargeCatalogues) {
    Maker maker(77);
    int read = 0;
    for (int round = 0; round < 6; ++round) {
        std::string text = maker.catalogue(300 + maker.pick(400));
        if (round == 5) text = damaged(text, maker);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(text.size()) + " bytes");
        read += compare_all(text, maker);
        if (HasFailure()) return;
    }
    EXPECT_GE(read, 5);
}
