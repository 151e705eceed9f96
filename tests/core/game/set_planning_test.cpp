// Which records fit a venue, what the collection offers for a set, and how
// tempos read.

#include "core/game/set_planning.hpp"

#include <gtest/gtest.h>

#include "core/player/player.hpp"

using namespace tv;

namespace {
Json record(const std::string& title, const std::string& style, double hype, Json bpm = 128) {
    return Json{{"title", title}, {"artist", "A " + title}, {"style", style}, {"hype", hype}, {"bpm", bpm}};
}
}  // namespace

// The planner marks a row by the rule the set's score counts by: a row it
// marks red never counts as fitting in the score, and one it marks green
// always does.
TEST(SetPlanning, FitRuleIsTheScoresRule) {
    VenueGenreProfile techno{{"Techno", "Industrial"}, 125, 140};
    struct Case { Json track; bool fits; };
    for (const Case& c : {Case{record("a", "techno", 0), true}, Case{record("b", "Hard Techno", 0), true},
                          Case{record("c", "tech", 0), true}, Case{record("d", "House", 0), false},
                          Case{record("e", "Techno (Peak Time)", 0), true},
                          Case{record("f", " industrial  noise", 0), true},
                          Case{Json{{"genre", "INDUSTRIAL"}}, true}, Case{Json::object(), true},
                          Case{Json{{"genre", "Deep House"}}, false}}) {
        EXPECT_EQ(track_fits_venue(c.track, techno), c.fits) << c.track.dump();
    }
    // A venue without styles takes every record, as its score's genre share is whole.
    EXPECT_TRUE(track_fits_venue(record("a", "House", 0), VenueGenreProfile{}));
    EXPECT_TRUE(track_fits_venue(Json::object(), VenueGenreProfile{}));

    // The score's genre share (weight 0.4) is the planner's share of green
    // rows: the same five records at a venue all of them fit and at one
    // where the planner marks two green differ by 0.4 x 3/5.
    const std::vector<Json> set{record("1", "Techno", 0.5), record("2", "Acid House", 0.5),
                                record("3", "Industrial", 0.5), record("4", "House", 0.5), record("5", "Tech House", 0.5)};
    const Json venue{{"styles", {"Techno", "Industrial"}}, {"bpm_range", {125, 145}}};
    const Json every{{"styles", {"Techno", "Acid House", "Industrial", "House", "Tech House"}}, {"bpm_range", {125, 145}}};
    int green = 0;
    for (const Json& t : set) green += track_fits_venue(t, get_venue_profile("x", &venue)) ? 1 : 0;
    EXPECT_EQ(green, 2);  // Techno and Industrial
    const double gap = calc_set_score(set, "x", &every).score - calc_set_score(set, "x", &venue).score;
    EXPECT_NEAR(gap, 0.4 * (5 - green) / 5.0, 0.0011);
}

TEST(SetPlanning, CollectionSearchFilterAndOrder) {
    VenueGenreProfile techno{{"Techno"}, 125, 140};
    const std::vector<Json> lib{record("Acid Rain", "House", 0.9), record("Night", "Acid Techno", 0.2),
                                record("Day", "Techno", 0.5), record("ACID dawn", "Techno", 0.5),
                                record("Pool", "house", 0.95)};
    // Fitting first, then by hype; equal hype keeps collection order.
    auto all = collection_for_set(lib, {}, "", std::nullopt, techno);
    std::vector<std::string> titles;
    for (const auto& t : all) titles.push_back(t["title"]);
    EXPECT_EQ(titles, (std::vector<std::string>{"Day", "ACID dawn", "Night", "Pool", "Acid Rain"}));
    // Search in any case, then the style word narrows; the set's records are not offered.
    auto acid = collection_for_set(lib, {}, "acid", std::nullopt, techno);
    EXPECT_EQ(acid.size(), 3u);
    auto acid_techno = collection_for_set(lib, {lib[3]}, "aCiD", std::string("Techno"), techno);
    ASSERT_EQ(acid_techno.size(), 1u);
    EXPECT_EQ(acid_techno[0]["title"], "Night");
}

// A set knows its records by the track: a file when both know theirs, else
// title and artist; hype, price or a week in the collection change nothing.
TEST(SetPlanning, TheSameTrackIsKnownByFileElseTitleAndArtist) {
    const Json orbit{{"title", "Orbit"}, {"artist", "Vela"}, {"hype", 0.8}};
    struct Case {
        Json a, b;
        bool same;
    };
    const Case cases[] = {
        {orbit, Json{{"title", "Orbit"}, {"artist", "Vela"}, {"hype", 0.3}, {"week_bought", 4}}, true},
        {orbit, Json{{"title", "Orbit"}, {"artist", "Nadir"}, {"hype", 0.8}}, false},
        {orbit, Json{{"title", "Orbit II"}, {"artist", "Vela"}, {"hype", 0.8}}, false},
        {Json{{"title", "Orbit"}, {"_file_path", "/m/a.flac"}}, Json{{"title", "Orbit (edit)"}, {"_file_path", "/m/a.flac"}}, true},
        {Json{{"title", "Orbit"}, {"_file_path", "/m/a.flac"}}, Json{{"title", "Orbit"}, {"_file_path", "/m/b.flac"}}, false},
        {Json{{"title", "Orbit"}, {"_file_path", "/m/a.flac"}}, Json{{"title", "Orbit"}}, true},
        {Json{{"hype", 0.5}}, Json{{"hype", 0.4}}, false},  // nothing to know them by but the whole record
    };
    for (const Case& c : cases) {
        EXPECT_EQ(same_record(c.a, c.b), c.same) << c.a.dump() << " / " << c.b.dump();
        EXPECT_EQ(same_record(c.b, c.a), c.same) << c.b.dump() << " / " << c.a.dump();
        EXPECT_EQ(collection_for_set({c.b}, {c.a}, "", std::nullopt, VenueGenreProfile{}).empty(), c.same)
            << c.a.dump();
    }
}

TEST(SetPlanning, TempoText) {
    struct Case { Json bpm; std::string text; };
    for (const Case& c : {Case{130, "130"}, Case{130.0, "130"}, Case{127.6, "128"}, Case{128.5, "128"},
                          Case{129.5, "130"}, Case{nullptr, "?"}}) {
        Json t{{"bpm", c.bpm}};
        EXPECT_EQ(bpm_text(t), c.text) << c.bpm.dump();
    }
    EXPECT_EQ(bpm_text(Json::object()), "?");
}

TEST(SetPlanning, BookingsGigsThenResidencies) {
    Player p("P", "#FFFFFF");
    BookingOffer a;
    a.id = "g1";
    a.venue_id = "tresor";
    a.venue_name = "Tresor";
    a.week = 12;
    a.accepted = true;
    BookingOffer open = a;
    open.accepted = false;
    p.booking_offers = {open, a};
    ResidentContract rc;
    rc.club_id = "berghain";
    rc.club_name = "Berghain";
    p.resident_contracts = {rc};
    const auto b = set_bookings(p);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].id, "g1");
    EXPECT_EQ(b[0].label, "GIG: Tresor (W12)");
    EXPECT_EQ(b[1].id, "resident_berghain");
    EXPECT_EQ(b[1].label, "RESIDENT: Berghain");
    EXPECT_TRUE(b[1].is_resident);
}

// A saved offer read back: what is missing stays missing, so each reader
// can give its own text or default.
TEST(SetPlanning, MissingOfferFieldsReadAsTheRecordDefines) {
    const struct {
        Json saved;
        std::string label;
        int ttl;
        bool due_in_week_3;
    } cases[] = {
        {Json{{"id", "g1"}, {"venue_name", "Tresor"}, {"week", 12}, {"ttl", 2}, {"accepted", true}}, "GIG: Tresor (W12)", 2, false},
        {Json{{"id", "g2"}, {"venue_name", "Tresor"}, {"accepted", true}}, "GIG: Tresor (W?)", 5, true},
        {Json{{"id", "g3"}, {"venue_name", "Tresor"}, {"week", nullptr}, {"accepted", true}}, "GIG: Tresor (W?)", 5, true},
        {Json{{"id", "g4"}, {"week", 0}, {"accepted", true}}, "GIG: ? (W0)", 5, true},
        {Json{{"venue_id", "kiez"}, {"week", 3}, {"accepted", true}}, "GIG: ? (W3)", 5, true},
    };
    for (const auto& c : cases) {
        const BookingOffer o = BookingOffer::from_dict(c.saved);
        Player p("P", "#FFFFFF");
        p.booking_offers = {o};
        const auto b = set_bookings(p);
        ASSERT_EQ(b.size(), 1u) << c.saved.dump();
        EXPECT_EQ(b[0].label, c.label) << c.saved.dump();
        EXPECT_EQ(o.ttl, c.ttl) << c.saved.dump();
        EXPECT_EQ(!o.week || *o.week <= 3, c.due_in_week_3) << c.saved.dump();
        EXPECT_EQ(o.to_dict().value("week", Json()).is_null(), !o.week) << "missing is written as missing";
    }
}

