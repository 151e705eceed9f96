/*
 * Tests mixtape scoring, the resident-club chance, the resident club lists, and the save records
 * of resident contracts and mixtape results. calc_mixtape_quality turns JSON tracks and an
 * optional club id into six sub-scores, a weighted score and a grade. calc_resident_chance
 * combines such a result with reputation, city reputation and gigs at the club. The club lists
 * merge the built-in table with custom_clubs.json under the user data path, filter by stage,
 * reputation, gig count and Berlin reputation, and rotate per player name and cycle, caching the
 * result on the Player. A custom file written by one test stays on disk until a later test removes
 * it.
 */
#include "core/career/mixtape.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/player/player.hpp"
#include "support/scripted_random.hpp"

using namespace tvtest;

namespace {

tv::Json track(const char* style, double bpm, double energy, double hype = 0.5) {
    tv::Json t = tv::Json::object();
    t["style"] = style;
    t["bpm"] = bpm;
    t["energy"] = energy;
    t["hype"] = hype;
    return t;
}

// All tracks share style and tempo, so only the energy list changes the curve and the averages.
std::vector<tv::Json> techno_tracks(const std::vector<double>& energies) {
    std::vector<tv::Json> list;
    for (double e : energies) list.push_back(track("Techno", 140, e));
    return list;
}

std::vector<std::string> ids_of(const std::vector<tv::Json>& clubs) {
    std::vector<std::string> ids;
    for (const auto& c : clubs) ids.push_back(c["club_id"].get<std::string>());
    return ids;
}

tv::GigHistoryEntry gig_at(const char* venue_id) {
    tv::GigHistoryEntry g;
    g.venue_id = venue_id;
    return g;
}

// Writes the same user data file that the club functions read, and the file outlives the test that
// writes it.
void write_custom_clubs(const tv::Json& list) { tv::write_json_file(tv::userdata_path("custom_clubs.json"), list); }

// Each gig goes to a placeholder venue, raising the total gig count only; Berlin reputation is set
// only when positive, so otherwise city_rep stays empty.
tv::Player club_goer(int stage, double reputation, int gigs, int berlin_rep = 0) {
    tv::Player p("Kim", "#fff");
    p.stage = stage;
    p.reputation = reputation;
    for (int i = 0; i < gigs; ++i) p.gig_history.push_back(gig_at("somewhere"));
    if (berlin_rep > 0) {
        p.city_rep.emplace();
        p.city_rep->add("berlin", berlin_rep);
    }
    return p;
}

}  // namespace

TEST(Mixtape, ShortTracklistsAreRefusedAndFourTracksScoreLengthAndCurveLow) {
    // Three tracks fall below the minimum of four and give the error result with no sub-scores.
    const auto three = tv::calc_mixtape_quality(techno_tracks({0.7, 0.7, 0.7}), std::string("berghain"));
    EXPECT_EQ(three.score, 0);
    EXPECT_EQ(three.grade, "F");
    EXPECT_TRUE(three.details.empty());
    EXPECT_EQ(three.error.value_or(""), "Zu wenige Tracks");

    const auto four = tv::calc_mixtape_quality(techno_tracks({0.7, 0.7, 0.7, 0.7}), std::string("berghain"));
    EXPECT_FALSE(four.error.has_value());
    ASSERT_EQ(four.details.size(), 6u);
    EXPECT_EQ(four.details[2], (std::pair<std::string, int>{"Energie-Kurve", 60}));
    EXPECT_EQ(four.details[5], (std::pair<std::string, int>{"Länge", 40}));
    // 20 + 30 + 12 + 15 + 6 + 2
    EXPECT_EQ(four.score, 85);
    EXPECT_EQ(four.grade, "A");
}

TEST(Mixtape, SubScoresWeightsAndGrade) {
    // Nine techno tracks at 140 for the Bergwerk: everything fits, the
    // energy stays flat (35) and the mean hype 0.5 gives rarity 60.
    const auto q = tv::calc_mixtape_quality(techno_tracks(std::vector<double>(9, 0.7)), std::string("berghain"));
    const std::vector<std::pair<std::string, int>> expected = {
        {"BPM-Kohärenz", 100}, {"Genre-Match", 100}, {"Energie-Kurve", 35},
        {"Club-BPM-Match", 100}, {"Seltenheit", 60}, {"Länge", 100}};
    EXPECT_EQ(q.details, expected);
    // The expected sums fix the weights at 20 % coherence, 30 % genre, 20 % curve, 15 % club
    // tempo, 10 % rarity and 5 % length; here 20 + 30 + 7 + 15 + 6 + 5 = 83.
    EXPECT_EQ(q.score, 83);
    EXPECT_EQ(q.grade, "A");
    EXPECT_DOUBLE_EQ(q.avg_bpm, 140.0);
    EXPECT_DOUBLE_EQ(q.avg_energy, 0.7);
    EXPECT_EQ(q.dominant_style, "Techno");

    // Tempo jumps, foreign styles and a club range the tracks miss.
    std::vector<tv::Json> mixed = {track("House", 120, 0.5, 0.25), track("House", 125, 0.6, 0.25),
                                   track("Techno", 130, 0.7, 0.25), track("Acid", 128, 0.8, 0.25),
                                   track("House", 124, 0.7, 0.25)};
    const auto m = tv::calc_mixtape_quality(mixed, std::string("tresor"));
    // coherence 100 - 8 x 4 = 68; genre 40; curve 60; club tempo 20; rarity 30; length 70
    const std::vector<std::pair<std::string, int>> expected_mixed = {
        {"BPM-Kohärenz", 68}, {"Genre-Match", 40}, {"Energie-Kurve", 60},
        {"Club-BPM-Match", 20}, {"Seltenheit", 30}, {"Länge", 70}};
    EXPECT_EQ(m.details, expected_mixed);
    EXPECT_EQ(m.score, 47);  // 13.6 + 12 + 12 + 3 + 3 + 3.5 = 47.1
    EXPECT_EQ(m.grade, "F");
    // Three House tracks out of five make House the dominant style.
    EXPECT_EQ(m.dominant_style, "House");
}

TEST(Mixtape, EnergyCurveRewardsABuildUp) {
    struct Case {
        std::vector<double> energies;
        int curve;
    };
    const std::vector<Case> cases = {
        {{0.5, 0.5, 0.5, 0.8, 0.8, 0.8, 0.85, 0.85, 0.85}, 100},  // rises, middle near the end
        {{0.5, 0.5, 0.5, 0.6, 0.6, 0.6, 0.9, 0.9, 0.9}, 75},      // rises, middle far below the end
        {{0.9, 0.9, 0.9, 0.8, 0.8, 0.8, 0.5, 0.5, 0.5}, 60},      // falls, middle above the end
        {{0.8, 0.8, 0.8, 0.7, 0.7, 0.7, 0.9, 0.9, 0.9}, 35},      // a dip in the middle
        {{0.5, 0.6, 0.9, 0.9, 0.95, 0.95, 0.95}, 100},            // thirds of 2, 2 and 3 tracks
    };
    for (const auto& c : cases) {
        // No club is given, and only the curve sub-score at index 2 is checked; it compares the
        // thirds of the list.
        const auto q = tv::calc_mixtape_quality(techno_tracks(c.energies));
        EXPECT_EQ(q.details[2].second, c.curve);
    }
}

TEST(Mixtape, MissingTempoAndEnergyFallBackByStyle) {
    std::vector<tv::Json> list;
    for (const char* style : {"Minimal", "House", "Unheard Style", "Techno"}) {
        tv::Json t = tv::Json::object();
        t["style"] = style;
        t["hype"] = 0.4;
        list.push_back(t);
    }
    // Each missing tempo is drawn from its style's range, anew on every call.
    auto r = std::make_shared<ScriptedRandom>(Script{U(130.04), U(124.0), U(140.0), U(136.0)});
    tv::ScopedRng scope(r);
    // Tempo and energy are absent, so both come from each track's style, and an unknown style
    // still gets values; the first drawn tempo 130.04 enters as 130.0, since only then do the four
    // tempi sum to 530 and average 132.5.
    const auto q = tv::calc_mixtape_quality(list);
    EXPECT_TRUE(r->finished());
    EXPECT_DOUBLE_EQ(q.avg_bpm, 132.5);  // 130.0, 124, 140, 136
    // 0.45 + 0.04, 0.6 + 0.04, 0.65 + 0.04, 0.7 + 0.04
    EXPECT_DOUBLE_EQ(q.avg_energy, 0.64);
    EXPECT_EQ(q.dominant_style, "Minimal");  // a tie goes to the first style
}

TEST(ResidentChance, WeighsMixtapeCityReputationReputationAndGigsAtTheClub) {
    tv::Player p("Kim", "#fff");
    p.reputation = 0;
    tv::MixtapeQuality none;
    const tv::Json& kiez = tv::RESIDENT_CLUBS()[0];
    // No mixtape score, no city reputation and reputation 0 leave every part at 0, yet the chance
    // reads 5, a floor.
    EXPECT_EQ(tv::calc_resident_chance(p, kiez, none), 5);

    // A club in Hamburg reads Hamburg's reputation, not Berlin's.
    tv::Json hamburg_club = tv::Json::object();
    hamburg_club["club_id"] = "hafen_custom";
    hamburg_club["city"] = "hamburg";
    p.city_rep.emplace();
    p.city_rep->add("hamburg", 50);
    p.city_rep->add("berlin", 90);
    p.reputation = 20;
    // The expected chances put the weights at 35 % mixtape score, 30 % city reputation, 20 %
    // reputation and 15 % gigs at the club.
    tv::MixtapeQuality mt;
    mt.score = 60;
    EXPECT_EQ(tv::calc_resident_chance(p, hamburg_club, mt), 40);  // 21 + 15 + 4

    // Gigs at the club count 15 each up to 100: seven and ten weigh the same.
    struct Case {
        int gigs;
        int chance;
    };
    // One gig at the club counts 15 of 100, worth 2.25 after the 15 % weight; seven give 105,
    // capped at 100 and worth 15; the gig elsewhere adds nothing.
    for (const Case& c : std::vector<Case>{{1, 42}, {7, 55}, {10, 55}}) {
        tv::Player q = p;
        for (int i = 0; i < c.gigs; ++i) q.gig_history.push_back(gig_at("hafen_custom"));
        q.gig_history.push_back(gig_at("elsewhere"));
        EXPECT_EQ(tv::calc_resident_chance(q, hamburg_club, mt), c.chance) << c.gigs;  // 40 + 2.25 rounds to 42
    }
    // A built-in club has no city: Berlin's reputation counts.
    p.reputation = 100;
    mt.score = 100;
    for (int i = 0; i < 7; ++i) p.gig_history.push_back(gig_at("kiezkeller"));
    EXPECT_EQ(tv::calc_resident_chance(p, kiez, mt), 95);  // 35 + 27 + 20 + 15 capped
    // A result kept as a record without a score counts as 0.
    EXPECT_EQ(tv::calc_resident_chance(p, kiez, tv::Json::object()), 62);
}

TEST(ResidentClubs, CustomClubsJoinUnlessTheirIdIsTaken) {
    // Of three custom entries only nachtbar joins: berghain's id is already built in and plain
    // lacks the _custom flag, so ten built-in clubs plus one make eleven.
    write_custom_clubs(tv::parse_json(R"([
        {"id": "berghain", "city_id": "berlin", "club_name": "Fake", "_custom": true},
        {"id": "nachtbar", "city_id": "hamburg", "name": "Nachtbar", "fee_base": 90, "_custom": true},
        {"id": "plain", "city_id": "koeln", "club_name": "Not custom"}
    ])"));
    const auto clubs = tv::_get_all_resident_clubs();
    ASSERT_EQ(clubs.size(), 11u);
    const tv::Json& c = clubs.back();
    EXPECT_EQ(c["id"], "nachtbar");
    EXPECT_EQ(c["club_id"], "nachtbar");
    EXPECT_EQ(c["club_name"], "Nachtbar");
    EXPECT_EQ(c["club_name_en"], "Nachtbar");
    EXPECT_EQ(c["city"], "hamburg");
    // The entry's id, city_id, name and fee_base land in club_id, city, both name fields and
    // base_fee; missing fields get min_rep 5, max_fee 1.5 times the base fee (90 gives 135), a
    // fair personality and Techno alone.
    EXPECT_EQ(c["min_rep"], 5);
    EXPECT_EQ(c["base_fee"], 90);
    EXPECT_DOUBLE_EQ(c["max_fee"].get<double>(), 135.0);
    EXPECT_EQ(c["personality"], "fair");
    EXPECT_EQ(c["styles"], tv::Json::array({"Techno"}));
    EXPECT_EQ(c["_custom"], true);
    // The built-in berghain row keeps its own name despite the custom entry with the same id.
    EXPECT_EQ(clubs[9]["club_name"], "Bergwerk Berlin");
}

TEST(ResidentClubs, StageLimitsBuiltInClubsButEveryCustomClubShows) {
    write_custom_clubs(tv::parse_json(R"([
        {"id": "eins", "city_id": "berlin", "club_name": "Eins", "min_rep": 0, "_custom": true},
        {"id": "zwei", "city_id": "berlin", "club_name": "Zwei", "min_rep": 0, "_custom": true},
        {"id": "drei", "city_id": "berlin", "club_name": "Drei", "min_rep": 0, "_custom": true}
    ])"));
    tv::Player p = club_goer(0, 10, 0);
    // At stage 0 with reputation 10, the list is exactly the three custom clubs in file order.
    const auto clubs = tv::get_available_resident_clubs(p);
    const auto ids = ids_of(clubs);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids, (std::vector<std::string>{"eins", "zwei", "drei"}));

    // Without the file, the same player gets two built-in clubs instead.
    std::filesystem::remove(tv::userdata_path("custom_clubs.json"));
    tv::Player q = club_goer(0, 10, 0);
    EXPECT_EQ(tv::get_available_resident_clubs(q).size(), 2u);
}

TEST(ResidentClubs, PrestigeNeedsGigsAndBerlinReputation) {
    struct Case {
        int gigs;
        int berlin;
        bool reaktor_shown;
        bool ohm_shown;
    };
    // tresor needs both 20 gigs and Berlin reputation 40, each inclusive; ohm shows with 19 gigs
    // but not with 9, and berghain stays hidden at reputation 60.
    for (const Case& c : std::vector<Case>{{20, 40, true, true}, {19, 40, false, true}, {20, 39, false, true},
                                           {9, 80, false, false}}) {
        tv::Player p = club_goer(3, 60, c.gigs, c.berlin);
        const auto ids = ids_of(tv::get_available_resident_clubs(p));
        const std::set<std::string> shown(ids.begin(), ids.end());
        EXPECT_EQ(shown.count("tresor") == 1, c.reaktor_shown) << c.gigs << "/" << c.berlin;
        EXPECT_EQ(shown.count("ohm") == 1, c.ohm_shown) << c.gigs << "/" << c.berlin;
        EXPECT_EQ(shown.count("berghain"), 0u);  // reputation 75 needed
    }
}

TEST(ResidentClubs, RotationIsFixedPerPlayerAndCycleAndCachedWithinIt) {
    tv::Player a = club_goer(1, 40, 6);
    const auto first = ids_of(tv::get_available_resident_clubs(a));
    ASSERT_EQ(first.size(), 3u);

    // The same name and cycle give the same clubs, cache or no cache.
    tv::Player b = club_goer(1, 40, 6);
    // weeks_played 3 still falls in the cycle that 4 later leaves, so b's fresh list equals a's.
    b.weeks_played = 3;
    EXPECT_EQ(ids_of(tv::get_available_resident_clubs(b)), first);

    // Applying removes the club at once without reshuffling the others;
    // a rejected application brings it back within the cycle.
    tv::ResidentApplication app;
    app.club_id = first[1];
    app.status = "open";
    a.resident_applications.push_back(app);
    EXPECT_EQ(ids_of(tv::get_available_resident_clubs(a)), (std::vector<std::string>{first[0], first[2]}));
    a.resident_applications[0].status = "rejected";
    EXPECT_EQ(ids_of(tv::get_available_resident_clubs(a)), first);

    // A new cycle is built afresh once the turn drops the cache.
    a.weeks_played = 4;
    // refresh_resident_cache empties the cache, and the next call rebuilds it, recording cycle 1
    // for weeks_played 4.
    tv::refresh_resident_cache(a);
    EXPECT_FALSE(a._resident_club_cache.has_value());
    tv::get_available_resident_clubs(a);
    EXPECT_EQ(a._resident_club_cycle(), 1);
    // rotation_seed depends only on name and cycle and fits in 24 bits.
    EXPECT_EQ(tv::rotation_seed("Kim", 0), tv::rotation_seed("Kim", 0));
    EXPECT_NE(tv::rotation_seed("Kim", 0), tv::rotation_seed("Kim", 1));
    EXPECT_LE(tv::rotation_seed("Kim", 0), 0xFFFFFFu);
}

TEST(ResidentClubs, AnUrgentClubIsACopyWithRaisedFees) {
    int urgent_seen = 0;
    // Each name seeds its own rotation, so 40 names sample 40 rotations; the bounds only ask that
    // urgent clubs be neither absent nor everywhere.
    for (int i = 0; i < 40; ++i) {
        tv::Player p = club_goer(3, 100, 30, 50);
        p.name = "DJ " + std::to_string(i);
        for (const auto& c : tv::get_available_resident_clubs(p)) {
            if (!c.contains("urgent")) continue;
            ++urgent_seen;
            EXPECT_EQ(c["urgent_text"], "URGENT");
            for (const auto& row : tv::RESIDENT_CLUBS())
                if (row["club_id"] == c["club_id"]) {
                    // An urgent copy's fees are the row's base fee times 1.25 and max fee times
                    // 1.2, cut to whole numbers.
                    EXPECT_EQ(c["base_fee"].get<long long>(), static_cast<long long>(row["base_fee"].get<int>() * 1.25));
                    EXPECT_EQ(c["max_fee"].get<long long>(), static_cast<long long>(row["max_fee"].get<int>() * 1.2));
                }
        }
    }
    EXPECT_GT(urgent_seen, 3);   // about a third of the rotations
    EXPECT_LT(urgent_seen, 30);
    for (const auto& row : tv::RESIDENT_CLUBS()) EXPECT_FALSE(row.contains("urgent"));  // the table stays
}

TEST(ResidentContract, SaveRecord) {
    // The compact dump pins the key order and value types of the record.
    const tv::ResidentContract c{"ohm", "OHM Berlin", 210, 33};
    const tv::Json d = c.to_dict();
    EXPECT_EQ(tv::dump_json(d, -1), R"({"club_id":"ohm","club_name":"OHM Berlin","fee":210,"since_week":33})");
    const auto back = tv::ResidentContract::from_dict(d);
    EXPECT_EQ(back.fee, 210);
    EXPECT_EQ(back.since_week, 33);
    EXPECT_EQ(tv::ResidentContract::from_dict(tv::Json::object()).fee, 0);
}

TEST(ClubProfiles, KnownAndDefault) {
    EXPECT_EQ(tv::get_club_profile("tresor").bpm_min, 130);
    EXPECT_EQ(tv::get_club_profile("harry_klein").preferred,
              (std::vector<std::string>{"Techno", "Minimal", "Acid"}));
    const auto& d = tv::get_club_profile("nowhere");
    EXPECT_EQ(d.bpm_min, 120);
    EXPECT_EQ(d.bpm_max, 150);
    EXPECT_EQ(d.preferred, std::vector<std::string>{"Techno"});
}

TEST(MixtapeQuality, SaveRecordKeepsTheFullOrTheShortFormAndReadsBackAlike) {
    const auto full = tv::calc_mixtape_quality(techno_tracks({0.6, 0.7, 0.8, 0.9, 0.9, 0.8}));
    // A single track gives the short error form, so its record holds error instead of the averages
    // and dominant style.
    const auto short_form = tv::calc_mixtape_quality(techno_tracks({0.7}));
    struct Case {
        const char* what;
        const tv::MixtapeQuality& quality;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"full", full, {"score", "grade", "details", "avg_bpm", "avg_energy", "dominant_style"}},
        {"short", short_form, {"score", "grade", "details", "error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tv::Json d = c.quality.to_dict();
        std::vector<std::string> keys;
        for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, c.keys);
        // Comparing dumped text rather than values also checks that key order survives the round
        // trip.
        const tv::Json again = tv::MixtapeQuality::from_dict(tv::parse_json(tv::dump_json(d))).to_dict();
        EXPECT_EQ(tv::dump_json(again), tv::dump_json(d));
    }
    // The sub-scores keep their display order as keys of one object.
    const tv::Json details = full.to_dict()["details"];
    ASSERT_EQ(details.size(), 6u);
    EXPECT_EQ(details.begin().key(), "BPM-Kohärenz");
    EXPECT_EQ(details["Länge"], 70);

    // A sub-score of the wrong kind is left out; a fraction keeps its whole part.
    tv::Json edited = full.to_dict();
    edited["details"]["Genre-Match"] = "hoch";
    edited["details"]["Länge"] = 70.9;
    const auto back = tv::MixtapeQuality::from_dict(edited);
    ASSERT_EQ(back.details.size(), 5u);
    // With Genre-Match dropped, the curve moves up to index 1 and Länge stays last.
    EXPECT_EQ(back.details[1].first, "Energie-Kurve");
    EXPECT_EQ(back.details.back(), (std::pair<std::string, int>{"Länge", 70}));
    // A non-object record loads as a default result.
    EXPECT_EQ(tv::MixtapeQuality::from_dict(tv::Json("x")).to_dict(), tv::MixtapeQuality().to_dict());
}
