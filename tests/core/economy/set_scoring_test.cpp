/*
 * Tests set scoring for gigs: the venue sound profiles and their lookup order, calc_set_score with
 * its labels and warnings, and apply_set_to_gig. apply_set_to_gig reads the set stored for a
 * booking and turns its score into a crowd value and German feedback. Expected scores are written
 * as 0.4 × genre fit + 0.25 × tempo match + hype term + 0.05 × coherence + 0.1 × harmony, rounded
 * half-even to three places; hype 0.5 gives 0.1. This lets each test move one term at a time. Sets
 * are stored on the Player by booking key, so the gig tests save a set first and then build the
 * matching offer.
 */
#include <gtest/gtest.h>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/content/world_venues.hpp"

using namespace tv;

namespace {

// n records of one style and tempo, all in key 8A so harmony is 1.0.
std::vector<Json> set_of(int n, const std::string& style, double bpm, double hype = 0.5) {
    std::vector<Json> set;
    for (int i = 0; i < n; ++i) {
        Json t = Json::object();
        t["title"] = "T" + std::to_string(i);
        t["style"] = style;
        t["genre"] = "Electronic";
        t["bpm"] = bpm;
        t["hype"] = hype;
        t["key"] = "8A";
        set.push_back(t);
    }
    return set;
}

// Builds a booking offer. A null id leaves "id" out, so the lookup must fall back to venue_id. An
// empty name leaves "venue_name" out, which switches the feedback to the generic club wording.
Json offer(const Json& id, const std::string& venue_id, const std::string& venue_name = "") {
    Json o = Json::object();
    if (!id.is_null()) o["id"] = id;
    o["venue_id"] = venue_id;
    if (!venue_name.empty()) o["venue_name"] = venue_name;
    return o;
}

}  // namespace

TEST(SetScoring, ProfileTableHasItsShape) {
    ASSERT_EQ(VENUE_GENRE_PROFILES().size(), 11u);
    // The profile list ends with the "_default" entry, 11 entries in all; berghain holds three
    // styles and 135 to 150 BPM.
    EXPECT_EQ(VENUE_GENRE_PROFILES().back().first, "_default");
    const auto berghain = get_venue_profile("berghain");
    EXPECT_EQ(berghain.styles.size(), 3u);
    EXPECT_EQ(berghain.bpm_lo, 135);
    EXPECT_EQ(berghain.bpm_hi, 150);
}

TEST(SetScoring, ProfileLookupOrder) {
    Json data = {{"styles", Json::array({"Trance"})}, {"bpm_range", Json::array({138, 142})}};
    // Venue data passed in overrides the table entry for the same id.
    auto p = get_venue_profile("berghain", &data);
    EXPECT_EQ(p.styles, std::vector<std::string>{"Trance"});
    EXPECT_EQ(p.bpm_lo, 138);

    Json no_range = {{"styles", Json::array({"Trance"})}};
    // Styles without a bpm_range keep a range starting at 125.
    EXPECT_EQ(get_venue_profile("x", &no_range).bpm_lo, 125);

    Json empty_styles = {{"styles", Json::array()}};
    // Empty styles make the passed data unusable, so the table is used. "Kater-Blau" and "OHM
    // BERLIN" are matched after the id is normalised.
    EXPECT_EQ(get_venue_profile("Kater-Blau", &empty_styles).bpm_lo, 118);  // id normalised
    EXPECT_EQ(get_venue_profile("OHM BERLIN").bpm_hi, 140);

    auto local = get_venue_profile("club_klein");  // no sound of its own
    EXPECT_TRUE(local.styles.empty());
    EXPECT_EQ(local.bpm_lo, 100);
    EXPECT_EQ(local.bpm_hi, 180);
}

TEST(SetScoring, CustomClubBringsItsOwnSound) {
    Json club = {{"city_id", "berlin"},   {"id", "my_cellar"},         {"name", "Cellar"},
                 {"club_name", "Cellar"}, {"capacity", 120},            {"min_rep", 0},
                 {"min_stage", 0},        {"base_fee", 200},            {"fee_base", 200},
                 {"styles", Json::array({"Acid Techno"})}, {"bpm_range", Json::array({140, 150})},
                 {"_custom", true}};
    // Saving the custom club makes its own styles and bpm_range the profile for its id, with no
    // table entry needed.
    ASSERT_TRUE(save_custom_clubs({club}));
    auto p = get_venue_profile("my_cellar");
    EXPECT_EQ(p.styles, std::vector<std::string>{"Acid Techno"});
    EXPECT_EQ(p.bpm_lo, 140);
    EXPECT_EQ(p.bpm_hi, 150);
}

TEST(SetScoring, TooSmallSets) {
    auto empty = calc_set_score({}, "berghain");
    EXPECT_EQ(empty.score, 0.0);
    EXPECT_EQ(empty.label, "KEIN SET");
    EXPECT_EQ(empty.warnings, std::vector<std::string>{"Keine Tracks mitgebracht!"});

    auto four = set_of(4, "Techno", 140);
    // Non-object entries are ignored, leaving 4 records, one under the 5-track minimum. That
    // scores a flat 0.15 with a single warning naming the count.
    four.push_back(Json("not a record"));
    four.push_back(Json());
    auto small = calc_set_score(four, "berghain");
    EXPECT_EQ(small.score, 0.15);
    EXPECT_EQ(small.label, t("set_lbl_zu_wenig"));
    ASSERT_EQ(small.warnings.size(), 1u);
    EXPECT_EQ(small.warnings[0], t("set_warn_min_tracks", {{"n", 4}}));
    EXPECT_NE(small.warnings[0].find('4'), std::string::npos);
}

TEST(SetScoring, TempoMatchIsMeasuredFromTheMiddleOfTheRange) {
    // Genre 1, hype 0.5, coherence 1, harmony 1: only the tempo term moves.
    struct Case {
        double bpm;
        double tempo_match;
    };
    // Berghain runs from 135 to 150, with its middle at 142.5. Inside the range the match is 1.0;
    // outside it, the match falls by 0.05 per BPM of distance from the middle. 134 and 151 are 8.5
    // away, giving 1 - 0.425 = 0.575, and 156 is 13.5 away, giving 0.325. 120, at 22.5 away, would
    // fall below zero and is held at 0.
    const Case cases[] = {{135, 1.0}, {150, 1.0}, {134, 0.575}, {120, 0.0}, {151, 0.575}, {156, 0.325}};
    for (const auto& c : cases) {
        auto s = calc_set_score(set_of(6, "Industrial Techno", c.bpm), "berghain");
        EXPECT_EQ(s.score, round_half_even(0.4 + 0.25 * c.tempo_match + 0.1 + 0.05 + 0.1, 3)) << c.bpm;
    }
    auto low = calc_set_score(set_of(6, "Dark Techno", 134.4), "berghain");
    // The warning shows the tempo rounded to a whole number, 134.4 as 134, next to the range bound
    // it crossed.
    EXPECT_EQ(low.warnings.back(), t("set_warn_bpm_low", {{"bpm", 134}, {"lo", 135}}));
    auto high = calc_set_score(set_of(6, "Dark Techno", 151), "berghain");
    EXPECT_EQ(high.warnings.back(), t("set_warn_bpm_high", {{"bpm", 151}, {"hi", 150}}));
}

TEST(SetScoring, StyleFitByEqualityContainmentOrFirstWord) {
    struct Case {
        const char* style;
        bool fits;
    };
    const Case cases[] = {{"techno", true},      {"Hard Techno", true}, {"Techno (Peak Time)", true},
                          {" ACID techno ", true}, {"Tech House", false}, {"House", false},
                          {"Acid\u00a0Jazz", true}};  // words split at any blank
    for (const auto& c : cases) {
        auto s = calc_set_score(set_of(5, c.style, 140), "tresor");
        // A fitting style adds the full 0.4 genre term, giving 0.9. A miss gives 0.5 plus one
        // warning that counts every unfitting track.
        EXPECT_EQ(s.score, c.fits ? 0.9 : 0.5) << c.style;
        const bool warned = !s.warnings.empty() &&
                            s.warnings.back() == "5 Tracks passen nicht zum Club-Sound";
        EXPECT_EQ(warned, !c.fits) << c.style;
    }
    // A record without style or genre counts as Techno.
    auto bare = set_of(5, "", 140);
    for (auto& r : bare) r.erase("genre");
    // With both style and genre missing, the record counts as Techno and fits Tresor.
    EXPECT_EQ(calc_set_score(bare, "tresor").score, 0.9);
}

TEST(SetScoring, UnknownTemposAndMixedSets) {
    auto set = set_of(5, "Techno", 0);
    for (auto& r : set) r.erase("hype");
    // BPM 0 counts as unknown, so tempo and coherence each fall to 0.5, and a record without hype
    // counts as 0.5. That gives 0.4 + 0.125 + 0.1 + 0.025 + 0.1 = 0.75, and the unknown-tempo
    // warning comes first.
    auto s = calc_set_score(set, "tresor");
    // tempo 0.5, coherence 0.5, hype 0.5 for records without one
    EXPECT_EQ(s.score, round_half_even(0.4 + 0.125 + 0.1 + 0.025 + 0.1, 3));
    ASSERT_FALSE(s.warnings.empty());
    EXPECT_EQ(s.warnings.front(), "BPM nicht bekannt");

    // Coherence from the steps between known tempos only.
    auto mixed = set_of(5, "Polka", 130);
    mixed[1]["bpm"] = 0;
    mixed[2]["bpm"] = 140;
    mixed[3]["bpm"] = 130;
    // Known tempos 130, 140, 130, 130: steps 10, 10, 0 -> mean 20/3.
    auto m = calc_set_score(mixed, "_nowhere");
    const double coherence = 1 - (20.0 / 3.0) / 20;
    EXPECT_EQ(m.score, round_half_even(0.4 + 0.25 + 0.1 + 0.05 * coherence + 0.1, 3));
    EXPECT_EQ(m.label, t("set_lbl_perfekt"));
}

TEST(SetScoring, LabelsByScore) {
    // Same fitting records with different hype move the score across the bands.
    struct Case {
        double hype;
        const char* key;
    };
    // Techno at 140 on Tresor scores 1.0 with hype 1.0 (perfekt) and 0.8 with hype 0.0 (stark). A
    // tempo of 100 or the style Polka moves the score into the lower bands.
    const Case cases[] = {{1.0, "set_lbl_perfekt"}, {0.0, "set_lbl_stark"}};
    for (const auto& c : cases)
        EXPECT_EQ(calc_set_score(set_of(5, "Techno", 140, c.hype), "tresor").label, t(c.key));
    EXPECT_EQ(calc_set_score(set_of(5, "Techno", 100, 0.0), "tresor").label, t("set_lbl_solide"));
    EXPECT_EQ(calc_set_score(set_of(5, "Polka", 140, 0.0), "tresor").label, t("set_lbl_schwach"));
    EXPECT_EQ(calc_set_score(set_of(5, "Polka", 100, 0.0), "tresor").label, t("set_lbl_unpassend"));
}

TEST(SetScoring, SetAppliedToTheGig) {
    Player p("Me", "#FA4C29");
    const double b = 0.8;

    // Without a stored set, the crowd value is the base times 0.45, so 0.8 becomes 0.36; a base of
    // 0.05 is returned unchanged.
    auto none = apply_set_to_gig(p, offer(17, "tresor", "TRESOR"), b);
    EXPECT_DOUBLE_EQ(none.first, 0.36);
    EXPECT_EQ(none.second, "Keine Tracks mitgebracht – katastrophaler Auftritt!");
    EXPECT_EQ(apply_set_to_gig(p, offer(17, "tresor"), 0.05).first, 0.05);

    save_set_for_booking(p, "17", set_of(4, "Techno", 140));
    // Four tracks, under the minimum, give 0.8 × 0.65 = 0.52 and feedback naming 4 of 5.
    auto few = apply_set_to_gig(p, offer(17, "tresor"), b);
    EXPECT_DOUBLE_EQ(few.first, 0.52);
    EXPECT_EQ(few.second, "Zu wenige Tracks (4/5 Minimum)");

    struct Case {
        std::vector<Json> set;
        double crowd;
        std::string feedback;
    };
    const std::string coherent = "✓ Harmonisch kohärentes Set (100%)";
    // Each case carries its set score and the terms of its crowd value. The feedback wording
    // follows the score band, and the two lowest bands append the harmony text.
    const Case cases[] = {
        // 0.9: min(1.0, 0.44 + 0.405 + 0.05)
        {set_of(12, "Techno", 140), 0.895, "Set perfekt für TRESOR! (" + t("set_lbl_perfekt") + ")"},
        // 0.55: 0.48 + 0.22
        {set_of(12, "Techno", 100, 0.0), 0.7, "Set OK – " + t("set_lbl_solide")},
        // 0.4: 0.56 + 0.12
        {set_of(12, "Polka", 140, 0.0), 0.68, "Genre passt nicht gut: " + coherent},
        // 0.15: 0.44 + 0.03
        {set_of(12, "Polka", 100, 0.0), 0.47, "Falscher Sound für den Club! " + coherent},
    };
    for (const auto& c : cases) {
        save_set_for_booking(p, "17", c.set);
        // The set saved under "17" is found from the numeric offer id, so the id is matched as
        // text.
        auto [crowd, feedback] = apply_set_to_gig(p, offer(17, "tresor", "TRESOR"), b);
        EXPECT_EQ(crowd, c.crowd) << c.feedback;
        EXPECT_EQ(feedback, c.feedback);
    }
}

TEST(SetScoring, SetIsFoundByIdAsTextOrByVenue) {
    Player p("Me", "#FA4C29");
    save_set_for_booking(p, "tresor", set_of(12, "Techno", 140));
    // With no id, the set saved under the venue id is used; without venue_name, the feedback says
    // "den Club".
    auto by_venue = apply_set_to_gig(p, offer(Json(), "tresor"), 0.8);
    EXPECT_EQ(by_venue.second, "Set perfekt für den Club! (" + t("set_lbl_perfekt") + ")");

    save_set_for_booking(p, "resident_tresor", set_of(6, "Techno", 140));
    EXPECT_EQ(get_set_for_booking(p, "resident_tresor").size(), 6u);
    // Saving an empty set leaves nothing to read back for that key.
    save_set_for_booking(p, "resident_tresor", {});
    EXPECT_TRUE(get_set_for_booking(p, "resident_tresor").empty());
    // booking_key turns a number id into its decimal text and leaves a text id as is.
    EXPECT_EQ(booking_key(Json(42)), "42");
    EXPECT_EQ(booking_key(Json("b7")), "b7");

    // A stored set is a copy: changing the caller's list changes nothing.
    auto mine = set_of(5, "Techno", 140);
    save_set_for_booking(p, "9", mine);
    mine[0]["title"] = "changed";
    EXPECT_EQ(get_set_for_booking(p, "9")[0]["title"], "T0");
}
