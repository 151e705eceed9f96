// The saved form of chart entries: the ten kept fields read back to the same
// text; what a save lost reads as a catalogue track.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/economy/charts.hpp"
#include "support/round_trip.hpp"

using namespace tv;

namespace {

// A fully set human entry; the tests below alter one field at a time on top of it.
ChartEntry players_entry() {
    ChartEntry e;
    e.title = "NACHTSCHICHT";
    e.artist = "Anna";
    e.genre = "Drum & Bass";
    e.hype = 0.734;
    e.owner = "human";
    e.owner_color = "#FA4C29";
    e.week_released = 17;
    e.chart_score = 0.6123;
    e.is_player = true;
    return e;
}

}  // namespace

TEST(SavedChartRecords, EntriesReadBackToTheSameText) {
    ChartEntry library;
    library.title = std::string(40, 'X');
    library.artist = "Ünal & Søren";
    library.genre = "Techno";
    library.hype = 1.0;
    library.owner = "library";
    library.owner_color = "#888888";
    library.release_year = 2019;
    library.chart_score = 0.0;

    ChartEntry rival = players_entry();
    rival.owner = "DJ Rival";
    rival.is_player = false;
    // Kept only while the game runs.
    rival.camelot_key = "8A";
    rival.prev_rank = 4;
    rival.hype_delta = -0.02;

    // The human entry, a catalogue entry with a 40-character title and non-ASCII artist, and a
    // rival entry with runtime fields set must each read back to the same saved text.
    for (const ChartEntry& e : {players_entry(), library, rival}) tv::test::expect_round_trip(e, e.owner);

    // Ten keys in a fixed order; release_year is written as 0 for an entry that never set it.
    EXPECT_EQ(players_entry().to_dict().dump(),
              R"({"title":"NACHTSCHICHT","artist":"Anna","genre":"Drum & Bass","hype":0.734,)"
              R"("owner":"human","owner_color":"#FA4C29","release_year":0,"week_released":17,)"
              R"("chart_score":0.6123,"is_player":true})");
    EXPECT_EQ(dump_json(library.to_dict().at("hype"), -1), "1.0");  // hype stays a float
    ChartEntry promoted = rival;
    promoted._promo_weeks = 2;
    // Loading clears camelot_key, prev_rank and hype_delta, while the promotion weeks are read
    // back.
    const ChartEntry back = ChartEntry::from_dict(promoted.to_dict());
    EXPECT_EQ(back.camelot_key, "");
    EXPECT_EQ(back.prev_rank, 0);
    EXPECT_EQ(back.hype_delta, 0.0);
    EXPECT_EQ(back._promo_weeks, 2);  // a paid promotion survives a load
    // _promo_weeks is written only when set, so an entry without a promotion keeps exactly the ten
    // keys.
    EXPECT_FALSE(library.to_dict().contains("_promo_weeks"));
    EXPECT_FALSE(rival.to_dict().contains("_promo_weeks"));
    EXPECT_EQ(promoted.to_dict().back(), 2);  // appended after the older keys
    // A negative count, a text value or null all read back as 0 weeks of promotion.
    for (const Json& saved : {Json(-1), Json("3"), Json(nullptr)}) {
        Json d = promoted.to_dict();
        d["_promo_weeks"] = saved;
        EXPECT_EQ(ChartEntry::from_dict(d)._promo_weeks, 0) << saved.dump();
    }
}

TEST(SavedChartRecords, MissingOrWrongFieldsReadAsACatalogueTrack) {
    struct Case {
        const char* key;
        std::optional<Json> saved;
        Json read;
    };
    // Each case erases or replaces one key and gives what it reads back as: wrong types fall to
    // the catalogue default, an int becomes a float for hype and chart_score, 2019.9 is cut to
    // 2019, a text year or a week of 1e30 gives 0, and is_player accepts only a real bool.
    const Case cases[] = {
        {"title", std::nullopt, ""},
        {"title", Json(12), ""},
        {"artist", Json(nullptr), ""},
        {"genre", std::nullopt, "Techno"},
        {"genre", Json::array(), "Techno"},
        {"genre", Json(""), ""},  // an empty genre is a genre
        {"hype", std::nullopt, 0.1},
        {"hype", Json("0.7"), 0.1},
        {"hype", Json(1), 1.0},
        {"owner", std::nullopt, "library"},
        {"owner", Json(false), "library"},
        {"owner_color", std::nullopt, "#888888"},
        {"owner_color", Json(0), "#888888"},
        {"release_year", Json(2019.9), 2019},
        {"release_year", Json("2019"), 0},
        {"week_released", std::nullopt, 0},
        {"week_released", Json(1e30), 0},
        {"chart_score", Json(nullptr), 0.0},
        {"chart_score", Json(2), 2.0},
        {"is_player", std::nullopt, false},
        {"is_player", Json(1), false},
    };
    const Json base = players_entry().to_dict();
    for (const Case& c : cases) {
        Json d = base;
        if (c.saved)
            d[c.key] = *c.saved;
        else
            d.erase(c.key);
        SCOPED_TRACE(std::string(c.key) + " saved as " + (c.saved ? c.saved->dump() : "nothing"));
        const Json back = ChartEntry::from_dict(d).to_dict();
        EXPECT_EQ(back.at(c.key), c.read);
        // Every other key must come back unchanged, so one bad field never spoils the rest of the
        // record.
        for (auto it = base.begin(); it != base.end(); ++it) {
            if (it.key() != c.key) {
                EXPECT_EQ(back.at(it.key()), it.value()) << it.key();
            }
        }
    }

    // Not a record at all: every field as for an empty one.
    const std::string empty = dump_json(ChartEntry::from_dict(Json::object()).to_dict(), -1);
    EXPECT_EQ(empty,
              R"({"title":"","artist":"","genre":"Techno","hype":0.1,"owner":"library",)"
              R"("owner_color":"#888888","release_year":0,"week_released":0,"chart_score":0.0,)"
              R"("is_player":false})");
    // Null, an array, a string and a number are all read as if they were an empty object.
    for (const Json& not_a_record : {Json(nullptr), Json::array({1, 2}), Json("entry"), Json(3.5)})
        EXPECT_EQ(dump_json(ChartEntry::from_dict(not_a_record).to_dict(), -1), empty) << not_a_record.dump();
}
