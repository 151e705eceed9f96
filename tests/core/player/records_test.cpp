// Saved forms of the player's own records: what a save writes reads back to
// the same text, and a hand-edited or older save reads with the defaults the
// loader has always used.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/player/city_reputation.hpp"
#include "core/player/player.hpp"
#include "core/player/track.hpp"
#include "field_cases.hpp"
#include "support/round_trip.hpp"

using namespace tv;

namespace {

using playerfx::expect_fields_read_as;

// Builds a released track with every saved field set away from its loader default, so one changed
// key in its saved form shows up in what is read back.
Track released_track() {
    Track t("BASSWERK 404", "Dub Techno", 0.7, "Anna", 3);
    t.released = true;
    t.release_week = 5;
    t.streams = 1234;
    t.hype = 0.81;
    t.earned_total = 4.936;
    return t;
}

}  // namespace

// Each track is saved, dumped compactly, read back and saved again, and both texts must match. Any
// field added to the saved form must also be added to the key list checked below.
TEST(SavedPlayerRecords, TracksReadBackToTheSameText) {
    Track fresh("NACHT", "Techno", 1.0, "Rival X", 0);
    Track released = released_track();
    Track unicode("Überfall — Nachtschicht", "Drum & Bass", 0.333333333333, "Änne", 1040);
    // 9e9 is above 2147483647, so streams must be saved and read as a 64-bit count.
    unicode.streams = 9'000'000'000LL;  // past what an int holds
    unicode.earned_total = 1e-9;
    // Fields a save does not keep must not leak into the saved form.
    unicode.label = "Own Label";
    unicode.label_own = true;
    unicode.style = "acid";
    unicode.bpm = 128.0;
    unicode.weekly_streams = 77;
    unicode.went_viral = true;

    // The unicode track also carries non-ASCII title and owner text and a quality with twelve
    // decimals, and both must come back unchanged.
    for (const Track& t : {fresh, released, unicode}) {
        SCOPED_TRACE(t.title);
        const Json first = t.to_dict();
        const std::string text = dump_json(first, -1);
        const Json second = Track::from_dict(parse_json(text)).to_dict();
        EXPECT_EQ(dump_json(second, -1), text);
        std::vector<std::string> keys;
        // The expected list is not alphabetical, so this check passes only if the Json object
        // keeps keys in the order the writer added them.
        for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"title", "genre", "quality", "owner", "week_created",
                                                  "streams", "released", "release_week", "hype",
                                                  "earned_total"}));
    }
    // An unreleased track has no release week, and it is saved as null rather than left out or
    // written as 0.
    EXPECT_TRUE(fresh.to_dict().at("release_week").is_null());
    EXPECT_EQ(dump_json(fresh.to_dict().at("quality"), -1), "1.0");  // quality stays a float
}

// Each case is a key, a replacement value or nullopt for a removed key, and the value that must be
// read. 12.9 gives 12 and -2.5 gives -2 (cut toward zero). -1e300 is out of range and gives 0. An
// integer 1 is not taken as true, and the text "7" is not parsed as a week.
TEST(SavedPlayerRecords, TrackFieldsMissingOrOfTheWrongKindReadAsDefaults) {
    expect_fields_read_as<Track>(
        released_track().to_dict(),
        {
            {"hype", std::nullopt, 0.5},
            {"hype", Json("hot"), 0.5},
            {"hype", Json(nullptr), 0.5},
            {"hype", Json(1), 1.0},
            {"streams", std::nullopt, 0},
            {"streams", Json(12.9), 12},
            {"streams", Json("many"), 0},
            {"streams", Json(-1e300), 0},
            {"released", std::nullopt, false},
            {"released", Json(1), false},
            {"release_week", std::nullopt, nullptr},
            {"release_week", Json(nullptr), nullptr},
            {"release_week", Json(7.8), 7},
            {"release_week", Json("7"), nullptr},
            {"earned_total", std::nullopt, 0.0},
            {"earned_total", Json::array(), 0.0},
            {"quality", Json(1), 1.0},
            {"week_created", Json(3.9), 3},
            {"week_created", Json(-2.5), -2},
        });
}

// The five production facts are required. Dropping one, or saving it as the wrong kind, throws
// invalid_argument naming the key. A week_created of 1e20 is refused rather than clamped.
TEST(SavedPlayerRecords, ATrackWithoutItsProductionFactsIsRefusedByName) {
    const Json good = released_track().to_dict();
    struct Broken {
        const char* key;
        std::optional<Json> saved;
    };
    const Broken cases[] = {
        {"title", std::nullopt},        {"title", Json(5)},
        {"genre", std::nullopt},        {"genre", Json(nullptr)},
        {"quality", std::nullopt},      {"quality", Json("high")},
        {"owner", std::nullopt},        {"owner", Json::object()},
        {"week_created", std::nullopt}, {"week_created", Json(1e20)},
        {"week_created", Json("3")},
    };
    for (const Broken& c : cases) {
        // Each case starts from a fresh copy of the good form, so only one key is broken at a
        // time.
        Json d = good;
        // A nullopt value means the key is removed instead of overwritten.
        if (c.saved)
            d[c.key] = *c.saved;
        else
            d.erase(c.key);
        SCOPED_TRACE(std::string(c.key) + " saved as " + (c.saved ? c.saved->dump() : "nothing"));
        try {
            (void)Track::from_dict(d);
            // Reached only if from_dict returned without throwing.
            ADD_FAILURE() << "read without its " << c.key;
        } catch (const std::invalid_argument& e) {
            // The message must contain the key name so a broken save can be traced to its field.
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
    // Every non-object is refused, and so is an empty object, since it lacks all five required
    // keys.
    for (const Json& not_a_record : {Json(nullptr), Json::array(), Json("track"), Json::object()})
        EXPECT_THROW((void)Track::from_dict(not_a_record), std::invalid_argument) << not_a_record.dump();

    // Inside a list of tracks a refused one is left out, the rest still load.
    Json list = Json::array({good, Json{{"title", "half"}}, good});
    std::vector<Track> tracks;
    // The list read still reports success. It drops the entry holding only a title, so two of the
    // three entries load.
    ASSERT_TRUE(rec::Codec<std::vector<Track>>::read(list, tracks));
    EXPECT_EQ(tracks.size(), 2u);
}

// Unlike a track, a press mention has no required field: every gap reads as a default. positive
// defaults to true and only a real bool replaces it. A week out of int range (1e12) or given as
// text reads as 0.
TEST(SavedPlayerRecords, PressMentionsReadBackAndFillGaps) {
    PressMention rave{"groove", "Ein Abend für die Ewigkeit", true, 12};
    PressMention slam{"auto", "", false, 0};
    PressMention unicode{"ñ", "„Zu laut“ — 100 % ehrlich", false, 520};
    for (const PressMention& m : {rave, slam, unicode}) tv::test::expect_round_trip(m, m.outlet);

    // Fixes key order and shows non-ASCII text written as is, not escaped.
    EXPECT_EQ(rave.to_dict().dump(),
              R"({"outlet":"groove","text":"Ein Abend für die Ewigkeit","positive":true,"week":12})");
    expect_fields_read_as<PressMention>(rave.to_dict(), {
                                                            {"outlet", std::nullopt, ""},
                                                            {"outlet", Json(3), ""},
                                                            {"text", Json(nullptr), ""},
                                                            {"positive", std::nullopt, true},
                                                            {"positive", Json(0), true},
                                                            {"positive", Json(false), false},
                                                            {"week", Json(4.99), 4},
                                                            {"week", Json("12"), 0},
                                                            {"week", Json(1e12), 0},
                                                        });
    // A value that is not an object never throws here. It reads as a default-constructed mention.
    for (const Json& not_a_record : {Json(nullptr), Json::array({1}), Json(7)})
        EXPECT_EQ(PressMention::from_dict(not_a_record).to_dict(), PressMention{}.to_dict());
}

// Cities are saved in the order they were first added, and reading keeps only numeric values.
TEST(SavedPlayerRecords, CityReputationKeepsCityOrderAndOnlyNumbers) {
    CityReputation c;
    c.add("tokyo", 5);
    c.add("berlin", 100);
    c.add("lagos", 0);
    const std::string text = dump_json(c.to_dict(), -1);
    EXPECT_EQ(text, R"({"tokyo":5,"berlin":100,"lagos":0})");  // met order, not sorted
    CityReputation back;
    back.from_dict(parse_json(text));
    EXPECT_EQ(dump_json(back.to_dict(), -1), text);

    struct Case {
        const char* saved;
        const char* read;
    };
    // 42.9 gives 42 and -3.5 gives -3, so reading cuts toward zero and keeps the negative value
    // unclamped. Text, null, bool, list and object values are dropped while a good entry beside
    // them stays. Any non-object reads as empty.
    const Case cases[] = {
        {R"({"paris":42.9,"oslo":-3.5,"rome":7})", R"({"paris":42,"oslo":-3,"rome":7})"},
        {R"({"a":"abc","b":null,"c":true,"d":[1],"e":{"x":1},"f":2})", R"({"f":2})"},
        {R"({})", R"({})"},
        {R"([1,2])", R"({})"},
        {R"("berlin")", R"({})"},
        {R"(null)", R"({})"},
    };
    for (const Case& k : cases) {
        CityReputation r;
        // A prior entry is set first so each case can show what reading does to old contents.
        r.add("stale", 50);
        // from_dict returns the same object it was called on.
        EXPECT_EQ(&r.from_dict(parse_json(k.saved)), &r);
        EXPECT_EQ(dump_json(r.to_dict(), -1), k.read) << k.saved;
        EXPECT_EQ(r.get("stale"), 0) << k.saved;  // replaced, never merged
    }

    // As a field of a larger record, a saved form that is no map leaves the
    // standing as it was.
    CityReputation kept;
    kept.add("berlin", 30);
    // The codec read reports false on a non-map.
    EXPECT_FALSE(rec::Codec<CityReputation>::read(Json::array(), kept));
    EXPECT_EQ(kept.get("berlin"), 30);
    // A map is accepted and replaces the whole record, so berlin is gone and 12.5 is stored as 12.
    EXPECT_TRUE(rec::Codec<CityReputation>::read(parse_json(R"({"wien":12.5})"), kept));
    EXPECT_EQ(dump_json(rec::Codec<CityReputation>::write(kept), -1), R"({"wien":12})");
}

namespace {

// The player's saved text through both writers: the tree and the streamed one.
std::string player_text(const Player& p) {
    std::string out;
    rec::TextOut at{out};
    p.write_text(at);
    // dump_json here uses its default layout, so the streamed writer must match it byte for byte.
    // A mismatch fails the calling test.
    EXPECT_EQ(out, dump_json(p.to_dict()));
    return out;
}

}  // namespace

// career_path may hold any JSON value. The player keeps that value and writes it back verbatim,
// including numbers, bools, empty containers and nested lists.
TEST(SavedPlayerRecords, CareerPathIsWrittenBackAsTheSaveHeldIt) {
    // None and a path's name are what the game writes; the others are what a
    // hand-edited save may hold there.
    const char* shapes[] = {
        "null", R"("dj")", R"("")", R"("Über – 東京")", "42", "2.5", "false",
        R"({"path": "producer", "since": [12, {"week": 3}]})", R"([1, "dj", null])", "{}", "[]",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        // A fresh player's saved form with only career_path swapped, so any difference in the
        // written text comes from that key.
        Json saved = Player("Kim", "#FFFFFF").to_dict();
        saved["career_path"] = parse_json(shape);
        const std::string text = dump_json(saved);

        const Player loaded = Player::from_dict(parse_json(text));
        // Player::from_dict must reach the same value as CareerPath::from_saved on the same JSON.
        EXPECT_EQ(loaded.career_path, CareerPath::from_saved(parse_json(shape)));
        EXPECT_EQ(player_text(loaded), text);
        // Read once more from what was written: nothing drifts.
        EXPECT_EQ(player_text(Player::from_dict(parse_json(player_text(loaded)))), text);
    }
    EXPECT_EQ(CareerPath::from_saved(Json("dj")), CareerPath("dj"));
    EXPECT_EQ(CareerPath::from_saved(Json(nullptr)), CareerPath());
    // A list that holds a name is kept as the list, not taken for the name.
    EXPECT_NE(CareerPath::from_saved(Json::array({"dj"})), CareerPath("dj"));

    // A save without the key reads as none and writes null.
    Json older = Player("Kim", "#FFFFFF").to_dict();
    older.erase("career_path");
    const Player from_older = Player::from_dict(older);
    EXPECT_EQ(from_older.career_path, CareerPath());
    EXPECT_TRUE(from_older.to_dict().at("career_path").is_null());
}

// The resident-club rotation lives only in memory. Setting it changes what the cycle accessor
// reports but not the saved text.
TEST(SavedPlayerRecords, TheResidencyRotationIsNeverSaved) {
    Player shown("Kim", "#FFFFFF");
    const std::string without = player_text(shown);
    // The first value, 3, is the cycle that _resident_club_cycle() reports.
    shown._resident_club_cache = ResidentClubRotation{3, {Json{{"club_id", "ohm"}, {"urgent", true}}}};
    EXPECT_EQ(shown._resident_club_cycle(), 3);
    EXPECT_EQ(player_text(shown), without);

    const Player loaded = Player::from_dict(parse_json(without));
    EXPECT_FALSE(loaded._resident_club_cache.has_value());
    // -1 is what the accessor reports when no rotation is cached, as after any load.
    EXPECT_EQ(loaded._resident_club_cycle(), -1);
}
