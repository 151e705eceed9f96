/*
 * Tests the harmony helpers: the Camelot key tables, parsing of key tags, key derivation for
 * tracks without a usable tag, pairwise and whole-set harmony scores with their German warning
 * texts, skill-dependent key labels, and the key choices made during production. Each
 * random-dependent test installs a ScriptedRandom through ScopedRng, so the exact sequence of
 * draws is fixed. Where a test checks finished(), it also shows that no scripted draw was skipped
 * or added. Records are plain Json objects built by the two helpers below, so every test controls
 * exactly which fields a track carries.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/economy/harmony.hpp"
#include "core/economy/market.hpp"
#include "core/player/track.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// Builds a track record from string pairs. A later pair with the same field name overwrites the
// earlier one, and no field is added beyond those given.
Json track_row(std::initializer_list<std::pair<const char*, const char*>> kv) {
    Json j = Json::object();
    for (const auto& [k, v] : kv) j[k] = v;
    return j;
}

// Gives one record per key tag, all with the title "t" and no style, so set scores and warnings
// depend only on the order of the key tags.
std::vector<Json> keyed(std::initializer_list<const char*> keys) {
    std::vector<Json> set;
    for (const char* k : keys) set.push_back(track_row({{"title", "t"}, {"key", k}}));
    return set;
}

}  // namespace

// Pins the table sizes and cross-checks them. Every alias and every genre pool entry must name one
// of the 24 Camelot codes, and the set sizes show that no code or alias spelling is listed twice.
TEST(Harmony, TablesHaveTheirShape) {
    EXPECT_EQ(CAMELOT().size(), 24u);
    EXPECT_EQ(_TAG_ALIASES().size(), 58u);
    EXPECT_EQ(GENRE_KEYS().size(), 20u);
    EXPECT_EQ(_DEFAULT_KEYS(), (std::vector<std::string>{"7A", "8A", "9A", "8B", "9B"}));
    std::set<std::string> codes;
    for (const auto& [code, name] : CAMELOT()) codes.insert(code);
    EXPECT_EQ(codes.size(), 24u);
    std::set<std::string> tags;
    for (const auto& [tag, code] : _TAG_ALIASES()) {
        EXPECT_TRUE(codes.count(code)) << tag;
        tags.insert(tag);
    }
    EXPECT_EQ(tags.size(), 58u) << "a tag spelling stands twice";
    for (const auto& [genre, pool] : GENRE_KEYS())
        for (const auto& k : pool) EXPECT_TRUE(codes.count(k)) << genre << " " << k;
    EXPECT_EQ(KEY_CHOICE_EFFECTS().size(), 4u);
}

TEST(Harmony, NormalizeKeyReadsCodesNamesAndShortForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"Am", "8A"},     {"am", "8A"},   {"  a min  ", "8A"}, {"8A", "8A"},     {"8a", "8A"},
        {"A", "11B"},     {"g#m", "1A"},  {"Gb", "2B"},        {"F# MIN", "11A"}, {"12b", "12B"},
        {"Db maj", "3B"}, {"A minor", ""}, {"8 A", ""},        {"08A", ""},      {"Amin", ""},
        {"13A", ""},      {"", ""},       {"H", ""},
    };
    // The cases accept any case, surrounding blanks and an optional "min"/"maj" word after a note.
    // Spelled-out "minor", a split or zero-padded code, a glued "Amin", a number past 12, the
    // letter H and the empty string all give the empty result.
    for (const auto& [tag, code] : cases) EXPECT_EQ(normalize_key(tag), code) << "'" << tag << "'";
}

// The expected codes are fixed outputs of the digest, so a change to the hashed text, its byte
// order or any genre pool changes them. A track with no style and one with the unknown style
// "Polka" both draw from the default pool 7A, 8A, 9A, 8B, 9B.
TEST(Harmony, DerivedKeyIsADigestOfIdAndTitleIntoTheGenrePool) {
    EXPECT_EQ(get_key_for_track(track_row({{"title", "abc"}, {"style", "Techno"}})), "8A");
    EXPECT_EQ(get_key_for_track(track_row({{"title", "abc"}, {"style", "House"}})), "8B");
    EXPECT_EQ(get_key_for_track(track_row({{"title", "abc"}})), "7A");
    EXPECT_EQ(get_key_for_track(track_row({{"title", "abc"}, {"style", "Polka"}})), "9A");
    // Style wins over genre; an empty style falls to the genre.
    EXPECT_EQ(get_key_for_track(track_row({{"title", "abc"}, {"style", ""}, {"genre", "House"}})), "8B");
    // The id comes before the title in the digest.
    EXPECT_EQ(get_key_for_track(track_row({{"id", "1234abcd"}, {"title", "Nacht"}, {"style", "Techno"}})),
              "8A");
    // UTF-8 bytes of the title.
    EXPECT_EQ(get_key_for_track(track_row({{"title", "Überfall"}, {"style", "Techno"}})), "7A");
    // The same title lands on different codes per genre because the digest only picks an index and
    // each genre supplies its own pool.
    EXPECT_EQ(get_key_for_track(track_row({{"title", "Überfall"}, {"style", "House"}})), "11B");
}

// A usable "key" tag is returned as is. An empty "key" lets "musical_key" be read. An unusable tag
// such as "A minor" is dropped so the House pool decides, giving the same 8B as the untagged House
// case above.
TEST(Harmony, KeyTagWinsAndAnUnusableTagFallsBackToThePool) {
    EXPECT_EQ(get_key_for_track(track_row({{"title", "abc"}, {"style", "Techno"}, {"key", "Am"}})), "8A");
    EXPECT_EQ(get_key_for_track(track_row({{"title", "abc"}, {"key", ""}, {"musical_key", "E"}})), "12B");
    EXPECT_EQ(get_key_for_track(track_row({{"title", "abc"}, {"style", "House"}, {"key", "A minor"}})),
              "8B");
}

TEST(Harmony, CamelotScoreOfPairs) {
    struct Case {
        const char *a, *b;
        double score;
    };
    const Case cases[] = {
        {"8A", "8A", 1.0}, {"8a", " 8A ", 1.0}, {"8A", "8B", 0.8}, {"8A", "9B", 0.9},
        {"12A", "1A", 0.9}, {"12B", "1B", 0.9}, {"3A", "9A", 0.1}, {"", "8A", 0.5},
        {"13A", "8A", 0.5}, {"8A", "Am", 0.5}, {"\u00a08a\u00a0", "9B", 0.9}, {"08A", "8A", 0.5},
        {"8C", "8A", 0.5}, {"\x1f" "8A\x1c", "8A", 1.0},
    };
    // The table gives 1.0 for equal codes and 0.8 for the same number in the other letter.
    // Neighbours score 0.9, including the 12-to-1 wrap and 8A to 9B across letters. The distant
    // 3A/9A scores 0.1, and either side not being a clean code gives 0.5. Unlike normalize_key,
    // note names such as "Am" are not read here, while no-break spaces and control characters
    // around a code are stripped.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(camelot_score(c.a, c.b), c.score) << c.a << "/" << c.b;
}

TEST(Harmony, SetScoreAndWarnings) {
    // A single track has no transition, so the score is the neutral 0.5 and no warning is given;
    // an empty set gives no warnings either.
    EXPECT_EQ(set_harmony_score(keyed({"8A"})), 0.5);
    EXPECT_TRUE(set_harmony_warnings(keyed({"8A"})).empty());
    EXPECT_TRUE(set_harmony_warnings({}).empty());

    EXPECT_EQ(set_harmony_score(keyed({"8A", "8A", "8A"})), 1.0);
    EXPECT_EQ(set_harmony_warnings(keyed({"8A", "8A", "8A"})),
              std::vector<std::string>{"✓ Harmonisch kohärentes Set (100%)"});

    // The score is the mean over transitions: 8A to 8A scores 1.0 and 8A to 3A scores 0.1, so (1.0
    // + 0.1) / 2 = 0.55. The one low transition is reported in the singular text.
    EXPECT_EQ(set_harmony_score(keyed({"8A", "8A", "3A"})), 0.55);
    EXPECT_EQ(set_harmony_warnings(keyed({"8A", "8A", "3A"})),
              std::vector<std::string>{"1 harmonisch problematischer Übergang im Set"});

    EXPECT_EQ(set_harmony_warnings(keyed({"1A", "6A", "12B"})),
              std::vector<std::string>{"2 harmonisch problematische Übergänge im Set"});

    // Coherent overall despite one clash: both texts, coherence first.
    auto ten = keyed({"8A", "8A", "8A", "8A", "8A", "8A", "8A", "8A", "8A", "8A", "2A"});
    // Ten transitions, nine at 1.0 and 8A to 2A at 0.1, give 9.1 / 10 = 0.91. That still earns the
    // coherence line, and the clash line follows it.
    EXPECT_EQ(set_harmony_score(ten), 0.91);
    EXPECT_EQ(set_harmony_warnings(ten),
              (std::vector<std::string>{"✓ Harmonisch kohärentes Set (91%)",
                                        "1 harmonisch problematischer Übergang im Set"}));
}

TEST(Harmony, KeyLabelByCharacterAndSkill) {
    struct Case {
        const char* key;
        double skill;
        const char* label;
    };
    const Case cases[] = {
        {"8a", 0, "energetisch / treibend"},
        {"6A", 29, "dunkel / hypnotisch"},
        {"11A", 0, "klar / strukturiert"},
        {"9B", 0, "warm / emotional"},
        {"12B", 0, "hell / euphorisch"},
        {"1B", 0, "hell / euphorisch"},
        {"4B", 0, "schwelgend / melodisch"},
        {"8A", 30, "energetisch / treibend (A min)"},
        {"8A", 59, "energetisch / treibend (A min)"},
        {"1B", 60, "1B – B maj (hell / euphorisch)"},
        {"", 60, "?"},
        {"Am", 60, "?"},
    };
    // Below skill 30 only the character shows; from 30 to 59 the note name is appended in
    // brackets; from 60 the code and note lead and the character is bracketed. Lower-case "8a" is
    // accepted, but a note name like "Am" or an empty key gives "?".
    for (const auto& c : cases) EXPECT_EQ(key_label(c.key, c.skill), c.label) << c.key << " @" << c.skill;
}

TEST(Harmony, KeyChoiceDrawsHypeThenKey) {
    {
        // "experimental" draws first a roll that sets the hype effect, then a pool index. A roll
        // of 0.39 gives +0.10 and 0.4 gives -0.08. Index 1 of the House pool is 9B, while index 0
        // of the default pool used for Polka is 7A.
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.39), B(1)});
        ScopedRng scope(r);
        auto [q, h, k] = apply_key_choice("experimental", "House");
        EXPECT_EQ(q, 0.0);
        EXPECT_EQ(h, 0.10);
        EXPECT_EQ(k, "9B");
        EXPECT_TRUE(r->finished());
    }
    {
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.4), B(0)});
        ScopedRng scope(r);
        auto [q, h, k] = apply_key_choice("experimental", "Polka");
        EXPECT_EQ(h, -0.08);
        EXPECT_EQ(k, "7A");
        EXPECT_TRUE(r->finished());
    }
    {
        auto r = std::make_shared<ScriptedRandom>(Script{B(2)});
        ScopedRng scope(r);
        // "genre_fit" consumes only the index draw, here index 2 of the Techno pool, and adds 0.04
        // quality and 0.02 hype.
        auto [q, h, k] = apply_key_choice("genre_fit", "Techno");
        EXPECT_EQ(q, 0.04);
        EXPECT_EQ(h, 0.02);
        EXPECT_EQ(k, "8A");
    }
    {
        // An unknown choice is the plain random one.
        auto r = std::make_shared<ScriptedRandom>(Script{B(0)});
        ScopedRng scope(r);
        auto [q, h, k] = apply_key_choice("whatever", "Trance");
        EXPECT_EQ(q, 0.0);
        EXPECT_EQ(h, 0.0);
        EXPECT_EQ(k, "9B");
    }
}

TEST(Harmony, TrendChoiceUsesTheMostPopularGenre) {
    MarketSystem market(std::vector<std::string>{"House", "Techno"});
    market.genre_popularity = {{"Techno", 0.5}, {"House", 0.9}};
    {
        auto r = std::make_shared<ScriptedRandom>(Script{B(3)});
        ScopedRng scope(r);
        // With a market, "trend" takes its pool from the genre with the highest popularity, House
        // at 0.9, rather than from the given Techno, and adds 0.02 quality and 0.05 hype.
        auto [q, h, k] = apply_key_choice("trend", "Techno", &market);
        EXPECT_EQ(q, 0.02);
        EXPECT_EQ(h, 0.05);
        EXPECT_EQ(k, "11B");  // from the House pool, not the Techno one
    }
    {
        auto r = std::make_shared<ScriptedRandom>(Script{B(4)});
        ScopedRng scope(r);
        auto [q, h, k] = apply_key_choice("trend", "Techno");  // no market: the genre's pool
        EXPECT_EQ(k, "10A");
    }
}

TEST(Harmony, KeyChoiceOnAProductionStoresTheKey) {
    Track track("Tiefenrausch", "", 0.6, "Me", 3);
    auto r = std::make_shared<ScriptedRandom>(Script{B(0), B(0)});
    ScopedRng scope(r);
    // The track was built with an empty genre, so the index 0 draw comes from the Techno pool and
    // the chosen code is written into track.key.
    auto [q, h] = apply_key_choice_to_track(&track, "genre_fit", 0);
    EXPECT_EQ(q, 0.04);
    EXPECT_EQ(h, 0.02);
    EXPECT_EQ(track.key, std::optional<std::string>("6A"));  // no genre: the Techno pool
    // Without a track the choice still runs and consumes its index draw, which is why the script
    // holds two entries and finished() holds after both calls; only the effects come back.
    auto [q2, h2] = apply_key_choice_to_track(nullptr, "random", 0);
    EXPECT_EQ(q2, 0.0);
    EXPECT_TRUE(r->finished());
}
