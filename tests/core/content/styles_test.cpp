/*
 * Tests the style data: the fixed GENRE_MAP from tag keys to style names, the shared tempo table
 * STYLE_BPM() with its built-in rows, normalize_genre with and without user styles from
 * custom_styles.json, and the random draws behind estimate_bpm and estimate_energy. The tempo
 * table is shared state, so the fixture resets it around every test. Draws are replaced through
 * ScopedRng, either by IntervalRandom, which answers a fixed fraction and records the interval, or
 * by a ScriptedRandom whose script must be used up. The last test reads the table while another
 * thread keeps adding rows.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "core/content/styles.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using tvtest::ScriptedRandom;
using tvtest::U;

namespace {

// The tempo table outlives a test, so every test starts and ends with the
// built-in rows.
struct Styles : ::testing::Test {
    void SetUp() override { STYLE_BPM().reset(); }
    void TearDown() override { STYLE_BPM().reset(); }
    void write_styles(const Json& j) { write_json_file(userdata_path("custom_styles.json"), j); }
};

// Answers every uniform draw with a fixed point of the interval and records
// the interval asked for.
struct IntervalRandom : Random {
    // Position inside the interval that every uniform draw returns: 0 gives a and 1 gives b.
    double fraction;
    // Bounds of the most recent uniform call, or 0 before any call.
    double last_a = 0, last_b = 0;
    explicit IntervalRandom(double f) : fraction(f) {}
    double random() override { return fraction; }
    double uniform(double a, double b) override {
        last_a = a;
        last_b = b;
        // For example, fraction 0.5 over 118..128 returns 123.
        return a + (b - a) * fraction;
    }
};

}  // namespace

TEST_F(Styles, GenreMapRowsInMatchingOrder) {
    // The map is checked as 92 indexed key/style pairs, so both the order of rows and their
    // contents matter.
    ASSERT_EQ(GENRE_MAP.size(), 92u);
    struct Row { size_t index; const char* key; const char* style; };
    const Row rows[] = {
        {0, "techno", "Techno"},
        {1, "techno (peak time / driving)", "Techno (Peak Time)"},
        {12, "industrial", "Industrial Techno"},
        {16, "dark electro", "EBM"},
        {21, "rave", "Hardcore"},
        {40, "jackin' house", "Jackin House"},
        {45, "tribal house", "Afro House"},
        {52, "trance (raw / deep / hypnotic)", "Trance (Dark)"},
        {62, "d&b", "Drum & Bass"},
        {73, "140", "140 / Dubstep"},
        {85, "drone", "Ambient"},
        {91, "dj mix", "Electronic"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GENRE_MAP[r.index].first, r.key) << r.index;
        EXPECT_EQ(GENRE_MAP[r.index].second, r.style) << r.index;
    }
    std::vector<std::string_view> styles;
    for (const auto& [k, s] : GENRE_MAP)
        if (std::find(styles.begin(), styles.end(), s) == styles.end()) styles.push_back(s);
    EXPECT_EQ(styles.size(), 36u);
}

TEST_F(Styles, TempoTableStartsWithItsBuiltInRows) {
    const auto rows = STYLE_BPM().rows();
    // 37 built-in rows, from Techno first to Experimental last.
    ASSERT_EQ(rows.size(), 37u);
    EXPECT_EQ(rows.front().first, "Techno");
    EXPECT_EQ(rows.back().first, "Experimental");
    struct Row { const char* style; int lo; int hi; };
    const Row sample[] = {
        {"Techno", 130, 150},      {"Gabber", 160, 200},     {"Industrial", 140, 160},
        {"Deep House", 118, 125},  {"Ambient", 70, 110},     {"Amapiano", 100, 116},
        {"140 / Dubstep", 138, 145}, {"Experimental", 80, 160}, {"Techno (Raw / Deep)", 128, 145},
    };
    for (const Row& r : sample) EXPECT_EQ(STYLE_BPM().get(r.style), (BpmRange{r.lo, r.hi})) << r.style;
    EXPECT_FALSE(STYLE_BPM().get("Garage"));
    // Lookups are exact: "techno" is missing although "Techno" exists.
    EXPECT_FALSE(STYLE_BPM().get("techno"));
}

TEST_F(Styles, TempoTableReplacesInPlaceAndOrdersReversedBounds) {
    // House already exists, so it is replaced in its place at index 17, and its reversed bounds
    // 100/90 are stored as 90..100. Goa is new, so it is appended and the table grows to 38 rows.
    STYLE_BPM().set("House", {100, 90});
    STYLE_BPM().set("Goa", {150, 140});
    const auto rows = STYLE_BPM().rows();
    ASSERT_EQ(rows.size(), 38u);
    EXPECT_EQ(rows[17].first, "House");
    EXPECT_EQ(rows[17].second, (BpmRange{90, 100}));
    EXPECT_EQ(rows.back().first, "Goa");
    EXPECT_EQ(rows.back().second, (BpmRange{140, 150}));
}

TEST_F(Styles, NormalizeGenreWithoutUserStyles) {
    // Empty, blank and all-digit tags fall back to Techno. Known styles match regardless of case
    // and surrounding spaces. Unknown one-letter tags, and tags starting with a slash, also fall
    // back to Techno. Other unknown tags come back with each word capitalised, non-ASCII letters
    // included.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Techno"},
        {"   ", "Techno"},
        {"17", "Techno"},
        {" 2024 ", "Techno"},
        {"\xD9\xA1\xD9\xA7", "Techno"},  // Arabic-Indic digits are digits too
        {"Deep House", "Deep House"},
        {"  DEEP HOUSE ", "Deep House"},
        {"Drum & Bass", "Drum & Bass"},
        {"house/techno", "Techno"},
        {"Psychedelic Trance", "Psy-Trance"},
        {"Minimal / Deep Tech", "Minimal Techno"},
        {"Lo-Fi/Chill", "Lo-Fi"},
        {"Lo-Fi, Chill", "Lo-Fi"},
        {"x", "Techno"},
        {"chillwave", "Chillwave"},
        {"j-pop ballade", "J-Pop Ballade"},
        {"ÜBER schön", "Über Schön"},
        {"/chill", "Techno"},
    };
    for (const auto& [tag, style] : cases) EXPECT_EQ(normalize_genre(tag), style) << "tag: " << tag;
}

TEST_F(Styles, NormalizeGenreConsultsUserStylesLast) {
    // The user file mixes a bare name and a record with aliases and a tempo range.
    write_styles(Json::parse(R"([
        "Goa",
        {"name": "Lo-Fi Beats", "aliases": "lofi, chillhop", "bpm_lo": 70, "bpm_hi": 90}
    ])"));
    // Built-in rows are tried before user styles, so "goa trance" gives Trance. A user key found
    // inside a tag counts ("Goa Music"), and so does a tag found inside a user key ("lo"). Alias
    // keys match as well ("chillhop vibes"). An unmatched "Vaporwave" comes back capitalised.
    const std::pair<const char*, const char*> cases[] = {
        {"goa", "Goa"},
        {"Goa Music", "Goa"},
        {"goa trance", "Trance"},  // the built-in "trance" row is found first
        {"LoFi", "Lo-Fi Beats"},
        {"chillhop vibes", "Lo-Fi Beats"},
        {"lo", "Lo-Fi Beats"},     // a tag found inside a user key also counts
        {"   ", "Techno"},
        {"Vaporwave", "Vaporwave"},
    };
    for (const auto& [tag, style] : cases) EXPECT_EQ(normalize_genre(tag), style) << "tag: " << tag;
}

TEST_F(Styles, CustomGenreMapKeepsFirstPlaceOfARewrittenKey) {
    // " Goa " is trimmed. Its aliases are split at commas, the blank piece is dropped, and "GOA"
    // lowercases to the key "goa". The entries 42 and "  " are skipped. Other's alias "goa"
    // rewrites that key to point to Other, yet the key stays first.
    write_styles(Json::parse(R"([
        {"name": " Goa ", "aliases": "Psy Goa, ,GOA"},
        "Dark Goa",
        42,
        {"name": "  "},
        {"name": "Other", "aliases": "goa"}
    ])"));
    // Each record name gives its lowercase key plus " trance", " techno", " house" and " music"
    // variants. Each alias gives only its own key. The bare name Dark Goa gives only its own key
    // here.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"goa", "Other"},          {"psy goa", "Goa"},     {"goa trance", "Goa"},
        {"goa techno", "Goa"},     {"goa house", "Goa"},   {"goa music", "Goa"},
        {"dark goa", "Dark Goa"},  {"other", "Other"},     {"other trance", "Other"},
        {"other techno", "Other"}, {"other house", "Other"}, {"other music", "Other"},
    };
    EXPECT_EQ(_get_custom_genre_map(), expected);
}

TEST_F(Styles, CustomGenreMapIsEmptyForAMissingOrBrokenFile) {
    // Each text is invalid JSON, an object, a record with a numeric name, or an alias list given
    // as an array. Each one empties the whole map, including the valid "Goa" that comes before the
    // bad record.
    EXPECT_TRUE(_get_custom_genre_map().empty());
    for (const char* text : {"{not json", "{\"name\": \"Goa\"}", "[{\"name\": 5}]",
                             "[\"Goa\", {\"name\": \"Acid\", \"aliases\": [\"x\"]}]"}) {
        write_file_atomic(userdata_path("custom_styles.json"), text);
        EXPECT_TRUE(_get_custom_genre_map().empty()) << text;
    }
}

TEST_F(Styles, EstimateBpmDrawsInsideTheStyleRange) {
    // The reversed bounds are stored as 120..150, which is the interval the draw is asked for
    // below.
    STYLE_BPM().set("Upside", {150, 120});
    struct Case { const char* style; double lo; double hi; double mid; };
    const Case cases[] = {
        {"House", 118, 128, 123.0}, {"Nothing Known", 128, 145, 136.5}, {"Upside", 120, 150, 135.0}};
    for (const Case& c : cases) {
        auto r = std::make_shared<IntervalRandom>(0.5);
        ScopedRng scope(r);
        EXPECT_DOUBLE_EQ(estimate_bpm(c.style), c.mid);
        EXPECT_EQ(r->last_a, c.lo) << c.style;
        EXPECT_EQ(r->last_b, c.hi) << c.style;
    }
    auto scripted = std::make_shared<ScriptedRandom>(tvtest::Script{U(123.456)});
    ScopedRng scope(scripted);
    // The scripted draw 123.456 comes back as 123.5, so the estimate is rounded to one decimal.
    // finished() confirms that exactly the one scripted draw was used.
    EXPECT_DOUBLE_EQ(estimate_bpm("House"), 123.5);
    EXPECT_TRUE(scripted->finished());
}

TEST_F(Styles, EstimateEnergyFromStyleTempoAndChance) {
    struct Case { const char* style; double bpm; double draw; double energy; };
    // Traced: Techno at 140 with draw 0 gives 0.86, and the draw is simply added (0.05 gives
    // 0.91). Gabber stops at 1.0. Ambient at 70 with draw -0.05 gives 0.2, so the result has no
    // lower floor.
    const Case cases[] = {
        {"Techno", 140, 0.0, 0.86},
        {"Techno", 140, 0.05, 0.91},
        {"Gabber", 200, 0.05, 1.0},       // capped
        {"Ambient", 70, -0.05, 0.2},      // slow tempo adds nothing, no floor
        {"Something Else", 100, 0.0, 0.72},
        {"Deep House", 122, 0.01, 0.6},   // 0.55 + 0.044 + 0.01
    };
    for (const Case& c : cases) {
        auto r = std::make_shared<ScriptedRandom>(tvtest::Script{U(c.draw)});
        ScopedRng scope(r);
        EXPECT_DOUBLE_EQ(estimate_energy(c.style, c.bpm), c.energy) << c.style << " " << c.bpm;
        EXPECT_TRUE(r->finished());
    }
}

TEST_F(Styles, TempoTableCanBeReadWhileAnotherThreadWrites) {
    std::atomic<bool> done{false};
    // The writer adds 3000 rows with distinct names, each with low bound 100..149 and high bound
    // 120, while this thread keeps reading until done.
    std::thread writer([&] {
        for (int i = 0; i < 3000; ++i) STYLE_BPM().set("Style " + std::to_string(i), {100 + i % 50, 120});
        done = true;
    });
    size_t reads = 0;
    while (!done) {
        auto range = STYLE_BPM().get("Techno");
        ASSERT_TRUE(range);
        EXPECT_EQ(range->lo, 130);
        // Style 7 may or may not exist yet. Once set, its range is 107..120; before that, the
        // default 128..145 applies. The bounds 107..145 accept both.
        const double bpm = estimate_bpm("Style 7");
        EXPECT_TRUE(bpm >= 107 && bpm <= 145) << bpm;
        ++reads;
    }
    writer.join();
    // The 37 built-in rows plus one new row per write.
    EXPECT_EQ(STYLE_BPM().size(), 37u + 3000u);
    EXPECT_GT(reads, 0u);
}
