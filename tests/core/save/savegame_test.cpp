// Save files: what a save writes and in which order, that a load gives back
// the same game, what a load refuses and with which message, and how files
// are named and listed.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/economy/balance.hpp"
#include "core/economy/market.hpp"
#include "core/growth/network.hpp"
#include "save_fixtures.hpp"
#include "support/scripted_random.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

// Gathers an object's keys in the order its iterator gives them; the format tests compare this
// list with the exact order a save writes, so a reordering in the writer shows here as a failed
// match.
std::vector<std::string> keys_of(const Json& o) {
    std::vector<std::string> keys;
    for (auto it = o.begin(); it != o.end(); ++it) keys.push_back(it.key());
    return keys;
}

// The parent folder is created first, since tests write into the save folder or the test home
// before anything else has made it. Binary mode keeps the bytes exactly as given, which the
// damaged-file tests need for cut text and invalid UTF-8. The temporary stream closes at the end
// of the statement, so the file is complete before the next line reads it.
void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Writes an edited document with the general writer, so a hand-made save is text of the same shape
// the game itself writes.
void write_save(const fs::path& path, const Json& doc) { write_text(path, dump_json(doc)); }

// A fixed local time for names and dates: 2026-03-05 14:07:09.
std::chrono::system_clock::time_point fixed_time(int extra_seconds = 0) {
    // Zero-initialised so fields left unset, such as weekday and day of year, carry no leftover
    // values into mktime.
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    // Months count from zero in std::tm, so 2 is the third month.
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 14;
    tm.tm_min = 7;
    // Extra seconds are added to the seconds field and left for mktime to carry over: 9 + 55 = 64
    // comes out as one minute later and 4 seconds.
    tm.tm_sec = 9 + extra_seconds;
    // -1 lets mktime decide whether daylight saving applies, so the result is the given wall-clock
    // time either way.
    tm.tm_isdst = -1;
    // mktime takes the fields as local time, which is the time the expected stamps like 140709 in
    // the name tests are written in.
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Holds the save's clock at one point for as long as the object lives; the destructor passes an
// empty function, so the fixed hook ends when the test's scope closes.
struct FixedClock {
    explicit FixedClock(std::chrono::system_clock::time_point tp) {
        set_save_clock_for_testing([tp] { return tp; });
    }
    ~FixedClock() { set_save_clock_for_testing({}); }
};

// A generator that notes every draw and answers from a seeded one.
class RecordingRandom : public Random {
public:
    // One draw: kind is 'r' for random, 'b' for randbelow, 'u' for uniform and 'i' for randint; a
    // and b are the bounds asked for and result is the answer, all held as doubles.
    struct Call {
        char kind;
        double a, b, result;
    };
    // Every draw, in the order it was made.
    std::vector<Call> calls;

    // The same draws, answered alike, for the scripted generator.
    tvtest::Script script() const {
        // Turns the record into a script giving the same answers in the same order, so a scripted
        // run can be built from what a real seeded run drew.
        tvtest::Script s;
        for (const Call& c : calls) {
            switch (c.kind) {
                case 'r': s.push_back(tvtest::R(c.result)); break;
                case 'u': s.push_back(tvtest::U(c.result)); break;
                // Integer answers went through double when noted and come back by cast; that is
                // exact for magnitudes up to 2^53.
                case 'i': s.push_back(tvtest::I(static_cast<long long>(c.result))); break;
                // Only 'b' reaches the default branch, since note is called with just the four
                // kinds.
                default: s.push_back(tvtest::B(static_cast<long long>(c.result))); break;
            }
        }
        return s;
    }

    double random() override { return note('r', 0, 1, inner_.random()); }
    // The bound n is noted as the upper bound, with 0 as the lower.
    long long randbelow(long long n) override {
        return static_cast<long long>(note('b', 0, static_cast<double>(n), static_cast<double>(inner_.randbelow(n))));
    }
    double uniform(double a, double b) override { return note('u', a, b, inner_.uniform(a, b)); }
    long long randint(long long a, long long b) override {
        return static_cast<long long>(note('i', static_cast<double>(a), static_cast<double>(b),
                                           static_cast<double>(inner_.randint(a, b))));
    }

private:
    // Stores the call and hands the answer back unchanged, so the caller sees exactly what the
    // seeded generator gave.
    double note(char kind, double a, double b, double r) {
        calls.push_back({kind, a, b, r});
        return r;
    }
    // A fixed seed, so two recorders asked the same things give the same answers.
    SystemRandom inner_{7};
};

// The smallest save a load takes: one human and nothing else.
Json minimal_save() {
    // Holds only the week and one player with the three fields the refusal test shows a load
    // demands: name, color and is_human. The player is human because a load refuses a list whose
    // first player is not; everything else is left to the load's defaults.
    return Json{{"current_week", 12},
                {"players", Json::array({Json{{"name", "Anna"}, {"color", "#FA4C29"}, {"is_human", true}}})}};
}

}  // namespace

// ---------------------------------------------------------------------------
// Format

TEST(SaveFormat, TopLevelAndPlayerKeysInTheirOrder) {
    GameState gs = savefx::mid_game();
    const GameCalendar cal = savefx::some_calendar();
    // Reading strictly means any text the general reader would refuse fails the test here rather
    // than at a later field check.
    const Json d = read_json_file_strict(save_game(gs, &cal, "Anna_W37"));

    // The top-level keys in the exact order written; the listing tests rely on save_name,
    // current_week, current_year and player_names standing before players.
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{
                              "save_name", "save_date", "current_week", "current_year", "current_player_idx",
                              "win_condition", "difficulty", "career_id", "player_names", "players", "news_feed",
                              "calendar_entries", "stat_history", "chart_entries", "market"}));
    EXPECT_EQ(d["save_name"], "Anna_W37");
    // The date is local time to the second, with six fractional digits allowed; under the fixed
    // clock in the name tests the fraction is absent.
    EXPECT_TRUE(std::regex_match(d["save_date"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{6})?)")));
    EXPECT_EQ(d["current_week"], 37);
    EXPECT_EQ(d["current_year"], 1);
    EXPECT_EQ(d["win_condition"], "money");
    // One name per player: the fixture has four.
    EXPECT_EQ(d["player_names"].size(), 4u);
    // Count and first entry together pin both how many feed entries are written and which of them.
    EXPECT_EQ(d["news_feed"].size(), 30u);
    EXPECT_EQ(d["news_feed"][0]["text"], "Woche 7");
    EXPECT_EQ(d["stat_history"].size(), 36u);
    EXPECT_EQ(d["calendar_entries"].size(), cal.entries.size());
    EXPECT_EQ(keys_of(d["calendar_entries"][0]),
              (std::vector<std::string>{"week", "type", "title", "desc", "color", "data"}));
    // The last chart entry is checked for its ten keys in order.
    EXPECT_EQ(keys_of(d["chart_entries"].back()),
              (std::vector<std::string>{"title", "artist", "genre", "hype", "owner", "owner_color", "release_year",
                                        "week_released", "chart_score", "is_player"}));

    // The full player record in written order. The part after the marker comment is checked just
    // as strictly, so a new field must be added here at its exact place.
    const std::vector<std::string> player_keys = {
        "name", "color", "is_human", "ai_profile", "money", "monthly_costs", "total_earned", "skill_djing",
        "skill_production", "skill_networking", "skill_social", "skill_business", "reputation", "fans_local",
        "fans_social", "fans_streaming", "fans_festival", "fans_hardcore", "fans_regular", "fans_casual",
        "dj_equipment", "prod_equipment", "software", "has_technics", "stage", "gigs_played", "gigs_this_month",
        "best_venue", "music_library", "has_agent", "agent_cut", "pr_budget", "burnout_risk", "is_burned_out",
        "burnout_weeks_left", "weeks_played", "week_plan", "press_mentions", "booking_offers", "current_set",
        "active_loans", "loans", "pending_remixes", "achievements", "gig_history", "career_path", "network",
        "skill_tree", "skill_points_earned", "skill_points_spent", "skill_point_log", "_prod_done_week",
        "city_rep", "finance_history", "planned_events", "_locked_week_plan", "mixtapes", "resident_applications",
        "resident_contracts", "distributor", "merch_unlocked", "merch_income_weekly", "merch_items", "home_city",
        "second_homes", "label_demos", "remix_offers", "active_remix", "completed_remixes", "travel_plan",
        "current_city", "label_contract", "own_label", "tracks",
        // kept beyond the first format
        "stream_cut", "stream_cut_weeks", "booking_lock", "booking_lock_weeks", "blacklisted_venues",
        "venue_blacklist", "equipment_wear", "fan_plateau_weeks_left", "burnout_survived",
        "_merch_notified_100", "_merch_notified_200", "_merch_notified_1000", "endgame_achieved",
        "endgame_gig_fee_bonus", "endgame_track_quality", "weekly_income_bonus", "booking_sets", "active_tour"};
    const Json& anna = d["players"][0];
    EXPECT_EQ(keys_of(anna), player_keys);
    // A rival has no merch notices: the same list without them.
    std::vector<std::string> rival_keys = player_keys;
    // rfind from position 0 can only match at the start, so this drops exactly the keys that begin
    // with the prefix.
    std::erase_if(rival_keys, [](const std::string& k) { return k.rfind("_merch_notified_", 0) == 0; });
    // The same order with the three merch keys taken out: for a rival they are not written at all,
    // rather than written empty.
    EXPECT_EQ(keys_of(d["players"][1]), rival_keys);

    // A human has no AI profile, and the key is still written, as null.
    EXPECT_TRUE(anna["ai_profile"].is_null());
    EXPECT_EQ(anna["fans_hardcore"], 77);
    EXPECT_EQ(anna["press_mentions"].size(), 10u);
    EXPECT_EQ(anna["press_mentions"][0]["text"], "Mention 2");
    // Both names are written with the same list.
    EXPECT_EQ(anna["loans"], anna["active_loans"]);
    EXPECT_EQ(anna["achievements"], Json::array({"first_gig", "ten_gigs"}));
    EXPECT_EQ(anna["merch_items"], Json::array({"poster", "shirts"}));
    EXPECT_EQ(anna["city_rep"], (Json{{"berlin", 30}, {"paris", 5}}));
    EXPECT_EQ(keys_of(anna["network"]["npcs"][0]),
              (std::vector<std::string>{"name", "role", "relationship", "unlocked"}));
    EXPECT_EQ(anna["skill_tree"], (Json{{"skill_path", "mixing"}, {"skill_tree_unlocked", {"mix_1", "mix_2"}}}));
    EXPECT_EQ(anna["active_tour"]["stops"].size(), 2u);
    EXPECT_EQ(anna["label_contract"]["label_id"], "ostgut");
    EXPECT_EQ(anna["own_label"]["artists"][0]["name"], "Mira");
    EXPECT_EQ(anna["active_remix"]["id"], "rmx_1");

    // Own tracks: the ten production fields, then the studio's marks.
    EXPECT_EQ(keys_of(anna["tracks"][0]),
              (std::vector<std::string>{"title", "genre", "quality", "owner", "week_created", "streams", "released",
                                        "release_week", "hype", "earned_total", "label", "label_own", "style",
                                        "key", "bpm", "energy", "went_viral"}));
    EXPECT_EQ(anna["tracks"][0]["label"], "NACHTWERK");
    EXPECT_EQ(anna["tracks"][0]["went_viral"], true);
    // A missing key is written as null rather than left out, so the key list above holds for every
    // track.
    EXPECT_TRUE(anna["tracks"][1]["key"].is_null());
}

TEST(SaveFormat, CollectionEntriesAreCleanedAndCompleted) {
    GameState gs = savefx::mid_game();
    // A human collection of 70 and a rival's of 200 are saved whole.
    Player& anna = gs.players[0];
    while (anna.music_library.size() < 70) anna.music_library.push_back(savefx::bought_record(500, "Acid", 9));
    Player& rival = gs.players[1];
    while (rival.music_library.size() < 200) rival.music_library.push_back(savefx::bought_record(600, "Acid", 9));
    anna.music_library.push_back(Json{{"title", 7}, {"genre", "Acid"}, {"year", Json::array()}, {"bpm", 0}});
    anna.music_library.push_back(Json("not a record"));
    const Json d = read_json_file_strict(save_game(gs, nullptr, "x"));
    const Json& lib = d["players"][0]["music_library"];
    // 71 = 70 + the record with wrong kinds; the string that is no record is left out, so the odd
    // record sits at index 70.
    ASSERT_EQ(lib.size(), 71u);
    EXPECT_EQ(d["players"][1]["music_library"].size(), 200u);

    // A bought record keeps its catalogue keys in its own order, nothing the page attached.
    EXPECT_EQ(keys_of(lib[0]), (std::vector<std::string>{"id", "title", "artist", "style", "genre", "bpm", "energy",
                                                         "hype", "price", "year", "label", "thumb", "cover_b64",
                                                         "key", "week_bought"}));
    // A human's cover text is written as stored.
    EXPECT_EQ(lib[0]["cover_b64"], "QkFTRTY0Q09WRVI=");
    // An own production keeps its zero price and its kind; never the link to the track.
    EXPECT_EQ(lib[6]["price"], 0.0);
    EXPECT_EQ(lib[6]["track_type"], "own_production");
    EXPECT_EQ(lib[6]["quality"], 0.71);
    EXPECT_FALSE(lib[6].contains("_track_ref"));
    // A remix: its original artist and key kept, the missing texts completed as a load would.
    EXPECT_EQ(keys_of(lib[7]), (std::vector<std::string>{"title", "original_artist", "track_type", "musical_key",
                                                         "bpm", "energy", "hype", "price", "week_bought", "artist",
                                                         "style", "genre", "label", "year", "cover_b64"}));
    EXPECT_EQ(lib[7]["artist"], "Unknown");
    EXPECT_EQ(lib[7]["style"], "Techno");
    EXPECT_EQ(lib[7]["genre"], "Techno");
    // Values of the wrong kind count as missing; a zero tempo is left for the load to draw.
    const Json& odd = lib[70];
    EXPECT_EQ(odd["title"], "Unbekannt");
    EXPECT_EQ(odd["year"], "");
    EXPECT_EQ(odd["style"], "Acid");
    EXPECT_EQ(odd["week_bought"], 1);
    EXPECT_EQ(odd["bpm"], 0);
    // A missing price is not filled by the writer; on load it is drawn, as record D in the fill
    // test shows.
    EXPECT_FALSE(odd.contains("price"));

    // A rival's pictures are never written.
    for (const Json& e : d["players"][1]["music_library"]) EXPECT_EQ(e["cover_b64"], "");

    // Mixtapes, the application's mixtape and the set lists: cleaned the same way.
    const Json& mix = d["players"][0]["mixtapes"][0];
    EXPECT_EQ(keys_of(mix), (std::vector<std::string>{"name", "week", "quality", "tracklist"}));
    EXPECT_EQ(mix["tracklist"].size(), 4u);
    EXPECT_FALSE(mix["tracklist"][3].contains("_track_ref"));
    EXPECT_FALSE(mix["tracklist"][0].contains("_local_cover"));
    const Json& app = d["players"][0]["resident_applications"][0];
    EXPECT_EQ(keys_of(app), (std::vector<std::string>{"club_id", "club_name", "club_data", "mixtape", "status",
                                                     "week_sent", "response_week"}));
    // The mixtape inside the application is cleaned the same way as the player's own, so the two
    // compare equal.
    EXPECT_EQ(app["mixtape"], mix);
    // The third entry of this booking set also loses its link to a track.
    EXPECT_FALSE(d["players"][0]["booking_sets"]["club_klein_w38_4821"][2].contains("_track_ref"));
}

TEST(SaveFormat, HeldValuesNestedTooDeepBecomeNull) {
    GameState gs = savefx::mid_game();
    Json deep = "bottom";
    // Twelve arrays around a string, more levels than the save keeps.
    for (int i = 0; i < 12; ++i) deep = Json::array({deep});
    gs.players[0].career_path = CareerPath::from_saved(Json::array({Json{{"deep", deep}}}));
    const Json d = read_json_file_strict(save_game(gs, nullptr, "deep"));
    // The held list is level 0, its object 1, the key 2: ten levels below the field hold, the eleventh is null.
    const Json* v = &d["players"][0]["career_path"][0]["deep"];
    // Eight steps, for depths 2 to 9, leave v at level 10, still an array; its first element is
    // level 11 and must have been written as null.
    for (int depth = 2; depth < 10; ++depth) v = &(*v)[0];
    EXPECT_TRUE((*v)[0].is_null());
}

// ---------------------------------------------------------------------------
// Round trip

TEST(SaveRoundTrip, SaveLoadSaveIsIdenticalButTheDate) {
    GameState gs = savefx::mid_game();
    const GameCalendar cal = savefx::some_calendar();
    // A first save under a name; the second save below uses the same name and so must land in
    // another file.
    const fs::path first = save_game(gs, &cal, "Runde");

    // A different profile is set before the load, so the rent check below shows the load set the
    // balance from the save rather than leaving what was there.
    apply_difficulty_profile("easy");
    LoadedGame loaded = load_game(first);
    const fs::path second = save_game(loaded.game, &loaded.calendar, "Runde");
    ASSERT_NE(first, second);
    // Compares the two files with their dates removed; an empty string means the documents agree.
    EXPECT_EQ(savefx::first_difference(savefx::read_without_date(first), savefx::read_without_date(second)), "");

    // What a load makes afresh.
    const GameState& g = loaded.game;
    EXPECT_EQ(g.phase, "playing");
    EXPECT_EQ(g._autosave_counter, 0);
    EXPECT_FALSE(g.winner.has_value());
    ASSERT_TRUE(g.market);
    ASSERT_TRUE(g.chart_system);
    EXPECT_TRUE(g.chart_system->_library_loaded);
    EXPECT_EQ(BALANCE().monthly_rent, difficulty_profile("normal").monthly_rent);
    // One controller per rival: the four players less the human.
    ASSERT_EQ(g.ai_controllers.size(), 3u);
    for (std::size_t i = 1; i < 4; ++i) {
        const Player& r = g.players[i];
        // Controllers are keyed by the rival's name and hold its index in the player list.
        const AIPlayer& ai = g.ai_controllers.at(r.name);
        EXPECT_EQ(ai.player_index, i);
        EXPECT_EQ(ai.profile, *r.ai_profile);
        // The applied ids are rebuilt from the saved applications, one club per rival in the
        // fixture.
        EXPECT_EQ(r._resident_applied_ids, (std::set<std::string>{"club_" + std::to_string(i)}));
    }
    for (const Player& p : g.players) {
        EXPECT_FALSE(p._skill_milestone_gigs.has_value());
        ASSERT_TRUE(p.network);
        for (const NPC& npc : p.network->npcs) EXPECT_FALSE(npc.city.empty());
    }
    // The set is rebuilt from the three _merch_notified_ keys written for the human.
    EXPECT_EQ(g.players[0]._merch_notified, (std::set<int>{100, 200, 1000}));
    EXPECT_EQ(g.players[0].booking_sets.at("club_klein_w38_4821").size(), 3u);
    // A burned-out rival keeps its plan.
    EXPECT_EQ(g.players[1].week_plan["network"], 10);
    EXPECT_EQ(loaded.calendar.entries.size(), cal.entries.size());
}

TEST(SaveRoundTrip, AutosaveCarriesNoCalendarAndLoadsWithoutOne) {
    GameState gs = savefx::mid_game();
    const fs::path path = save_game(gs, nullptr, "AUTOSAVE_W37", SaveKind::autosave);
    // Week 37 goes to slot 06; every case in the slot test fits slot = (week − 1) mod 10, so 37 →
    // 36 → 6.
    EXPECT_EQ(path.filename(), "AUTOSAVE_" + gs.career_id + "_06.json");
    const Json d = read_json_file_strict(path);
    // The typed name is not used: an autosave's name follows its slot.
    EXPECT_EQ(d["save_name"], "AUTOSAVE_06");
    // No calendar was given, so an empty list is written, and a load from it gives an empty
    // calendar.
    EXPECT_TRUE(d["calendar_entries"].empty());
    EXPECT_TRUE(load_game(path).calendar.entries.empty());
}

// The market goes on as it stood: the same save loaded twice has the same
// trend and prices, and no draw is made for it (the contacts' details are
// drawn either way). A save from before (no
// market, or one the game cannot read) gets a fresh market as always; values
// out of the market's ranges are held within them.
TEST(SaveRoundTrip, TheMarketIsSavedWithTheGame) {
    GameState gs = savefx::mid_game();
    // tick_week takes a vector, so the players are copied into one.
    const std::vector<Player> players(gs.players.begin(), gs.players.end());
    // 25 weeks move trend, prices and saturation away from a fresh market's values.
    for (int w = 0; w < 25; ++w) gs.market->tick_week(players);
    // A value set by hand, so a load that made its own saturation instead of restoring it would
    // not match.
    gs.market->city_saturation[0].second = 0.25;
    const Json saved = market_to_dict(*gs.market);
    const fs::path path = save_game(gs, nullptr, "Markt");
    // The market is written exactly as market_to_dict gives it.
    EXPECT_EQ(read_json_file_strict(path)["market"], saved);
    // Holds the draw count of the last load, to compare with the loads of unusable markets below.
    std::size_t draws_with_market = 0;
    for (int load = 0; load < 2; ++load) {
        auto recorder = std::make_shared<RecordingRandom>();
        LoadedGame loaded = [&] {
            // The recorder replaces the global generator only while this lambda runs, so its count
            // holds the load's draws and nothing else.
            ScopedRng scope(recorder);
            return load_game(path);
        }();
        ASSERT_TRUE(loaded.game.market);
        EXPECT_EQ(market_to_dict(*loaded.game.market), saved);
        EXPECT_EQ(loaded.game.market->get_trending_genre(), gs.market->get_trending_genre());
        EXPECT_EQ(loaded.game.market->trend_genre, gs.market->trend_genre);
        draws_with_market = recorder->calls.size();
    }

    Json doc = read_json_file_strict(path);
    struct Case {
        const char* what;
        Json market;  // null: the key left out
    };
    // Four documents a load cannot use as a market: no key, a list, an object without popularity,
    // and popularity with text for a number.
    const Case fresh[] = {{"none", nullptr}, {"a list", Json::array()}, {"no popularity", Json{{"week", 3}}},
                          {"a word for a genre", Json{{"genre_popularity", {{"House", "hoch"}}}}}};
    for (const Case& c : fresh) {
        Json old = doc;
        // A null case means the key is erased, since null is how the struct marks a key left out.
        if (c.market.is_null()) old.erase("market");
        else old["market"] = c.market;
        write_save(tvtest::test_home() / "alt.json", old);
        auto recorder = std::make_shared<RecordingRandom>();
        LoadedGame loaded = [&] {
            ScopedRng scope(recorder);
            return load_game(tvtest::test_home() / "alt.json");
        }();
        ASSERT_TRUE(loaded.game.market) << c.what;
        // A fresh market starts at week 0, while the saved one had ticked 25 weeks.
        EXPECT_EQ(loaded.game.market->week, 0) << c.what;
        // A fresh market draws its values, so these loads draw more than a load with a usable
        // market; the contact draws are in both counts.
        EXPECT_GT(recorder->calls.size(), draws_with_market) << c.what << ": drawn as a new market is";
    }

    // Values outside the market's ranges are clamped rather than refused.
    const std::optional<MarketSystem> held = market_from_dict(
        Json{{"genre_popularity", {{"House", 7.0}, {"Techno", -1}}}, {"city_saturation", {{"berlin", 3}}},
             {"price_index", 9}, {"trend_direction", 0}, {"week", -4}, {"trend_timer", 1e12}});
    ASSERT_TRUE(held);
    // Popularity 7.0 is held at 1.0 and −1 raised to 0.1; the order of genres is kept.
    EXPECT_EQ(held->genre_popularity, (std::vector<std::pair<std::string, double>>{{"House", 1.0}, {"Techno", 0.1}}));
    EXPECT_EQ(held->city_saturation, (std::vector<std::pair<std::string, double>>{{"berlin", 1.0}}));
    // A price index of 9 is held at 1.8.
    EXPECT_DOUBLE_EQ(held->price_index, 1.8);
    // A direction of 0 becomes 1.
    EXPECT_EQ(held->trend_direction, 1);
    EXPECT_EQ(held->week, 0) << "a negative count is no count";
    EXPECT_EQ(held->trend_timer, 0) << "nor one past what the field holds";
}

// A career keeps its id through every save and load. A save from before
// ids gets one derived from its players, difficulty and win condition, the
// same on every load; an id the game would not make (a path, say) is
// replaced the same way.
TEST(SaveRoundTrip, TheCareerIdIsKeptOrDerived) {
    GameState gs = savefx::mid_game();
    // The fixture's id is one the game would make, so it must pass through unchanged.
    ASSERT_TRUE(valid_career_id(gs.career_id));
    const fs::path path = save_game(gs, nullptr, "Karriere");
    EXPECT_EQ(load_game(path).game.career_id, gs.career_id);

    Json doc = read_json_file_strict(path);
    std::set<std::string> derived;
    // null erases the key; the others are a path, a number and an empty text, none of them
    // accepted as an id.
    for (const Json& id : {Json(nullptr), Json("../../etc"), Json(42), Json("")}) {
        Json old = doc;
        if (id.is_null()) old.erase("career_id");
        else old["career_id"] = id;
        write_save(tvtest::test_home() / "alt.json", old);
        // Loaded twice to show the derived id depends on no draw or time.
        const std::string first = load_game(tvtest::test_home() / "alt.json").game.career_id;
        EXPECT_EQ(load_game(tvtest::test_home() / "alt.json").game.career_id, first);
        EXPECT_TRUE(valid_career_id(first)) << first;
        derived.insert(first);
    }
    // Each replacement gives the same id, since players, difficulty and win condition are the same
    // in every case.
    EXPECT_EQ(derived.size(), 1u) << "one career, one id";
    // Another player's career from before ids is another career.
    Json other = doc;
    other.erase("career_id");
    other["players"][0]["name"] = "Berta";
    // Both name lists change, so the derivation sees another player whichever of them it reads.
    other["player_names"][0] = "Berta";
    write_save(tvtest::test_home() / "berta.json", other);
    EXPECT_NE(load_game(tvtest::test_home() / "berta.json").game.career_id, *derived.begin());
}

// ---------------------------------------------------------------------------
// What a load fills in

TEST(SaveLoad, MissingCollectionValuesAreDrawnBeforeTheContactsInThatOrder) {
    Json doc = minimal_save();
    Json& anna = doc["players"][0];
    anna["music_library"] = Json::array({
        Json{{"title", "A"}, {"style", "House"}, {"hype", 0.3}},                      // tempo, energy, price
        Json{{"title", "B"}},                                                         // all four, as Techno
        Json{{"style", "Minimal Techno"}, {"bpm", 0}, {"energy", 0.8}, {"hype", 0.5},  // tempo only
             {"price", 0}, {"week_bought", 3}},
        Json{{"bpm", 120}, {"energy", 0.5}, {"hype", 0.5}, {"price", nullptr}},        // price only
    });
    // One contact with only a name and a role, and one with relationship and unlock state as well.
    anna["network"] = Json{{"npcs", Json::array({Json{{"name", "Lena Vogt"}, {"role", "agent"}},
                                                 Json{{"name", "Tom Berg"}, {"role", "promoter"},
                                                      {"relationship", 40}, {"unlocked", true}}})}};
    const fs::path path = tvtest::test_home() / "fill.json";
    write_save(path, doc);

    // The market's and the contacts' own draws, as they come.
    auto market_draws = std::make_shared<RecordingRandom>();
    {
        ScopedRng scope(market_draws);
        reset_market();
    }
    auto contact_draws = std::make_shared<RecordingRandom>();
    {
        ScopedRng scope(contact_draws);
        // Two empty contacts, the same count as in the save, so the recorded draws match the ones
        // the load makes for its two contacts.
        NetworkSystem net;
        net.npcs.resize(2);
        redraw_contact_details(net);
    }

    // Each value lies only in the range its own draw allows.
    using namespace tvtest;
    // The script follows the order the load must draw in: the market, then the collection's
    // missing values, then the contacts.
    Script script = market_draws->script();
    for (Draw d : {U(123.4), U(0.05), U(12.345),            // A: tempo (House), energy, price
                   U(146.0), U(-0.03), U(0.555), U(8.005),  // B: tempo (Techno), energy, hype, price
                   U(129.0),                                // C: tempo (no row)
                   U(19.0)})                                // D: price
        script.push_back(d);
    for (const Draw& d : contact_draws->script()) script.push_back(d);
    auto scripted = std::make_shared<ScriptedRandom>(script);
    LoadedGame loaded = [&] {
        ScopedRng scope(scripted);
        return load_game(path);
    }();
    // finished() holds only if every scripted draw was used, so a skipped draw or one in another
    // place fails here or at the draw itself.
    EXPECT_TRUE(scripted->finished());

    const auto& lib = loaded.game.players[0].music_library;
    EXPECT_EQ(lib[0]["bpm"], 123.4);
    // Energy is a base plus hype times 0.2 plus the drawn offset: 0.6 + 0.06 + 0.05 = 0.71 for A.
    EXPECT_EQ(lib[0]["energy"], round_half_even(0.6 + 0.3 * 0.2 + 0.05, 2));
    EXPECT_EQ(lib[0]["hype"], 0.3);
    // A drawn price is rounded half to even at two places.
    EXPECT_EQ(lib[0]["price"], round_half_even(12.345, 2));
    EXPECT_EQ(lib[0]["week_bought"], 1);
    EXPECT_EQ(lib[0]["genre"], "House");
    EXPECT_EQ(lib[1]["bpm"], 146.0);
    // B's energy is computed with a hype of 0.5, giving 0.7 + 0.1 − 0.03 = 0.77; its hype is drawn
    // afterwards, as the rounded 0.555.
    EXPECT_EQ(lib[1]["energy"], round_half_even(0.7 + 0.5 * 0.2 - 0.03, 2));
    EXPECT_EQ(lib[1]["hype"], round_half_even(0.555, 2));
    EXPECT_EQ(lib[1]["price"], round_half_even(8.005, 2));
    EXPECT_EQ(lib[1]["artist"], "Unknown");
    EXPECT_EQ(lib[1]["style"], "Techno");
    EXPECT_EQ(lib[1]["label"], "");
    EXPECT_EQ(lib[1]["cover_b64"], "");
    // Minimal Techno has no tempo row, and the drawn 129.0 is taken as given.
    EXPECT_EQ(lib[2]["bpm"], 129.0);
    EXPECT_EQ(lib[2]["price"], 0);  // own productions and promos cost nothing
    EXPECT_EQ(lib[2]["week_bought"], 3);
    // Only D's null price was drawn; its other values were present.
    EXPECT_EQ(lib[3]["price"], 19.0);

    const NetworkSystem& net = *loaded.game.players[0].network;
    ASSERT_EQ(net.npcs.size(), 2u);
    EXPECT_EQ(net.npcs[1].name, "Tom Berg");
    EXPECT_EQ(net.npcs[1].relationship, 40);
    EXPECT_TRUE(net.npcs[1].unlocked);
    EXPECT_FALSE(net.npcs[0].city.empty());
}

TEST(SaveLoad, OlderSavesGetTheirDefaults) {
    struct Case {
        long long fans;
        long long hardcore, regular, casual;
    };
    // The three cases fit hardcore = max(10, 5%), regular = max(30, 30%) and casual the rest, not
    // below zero: 1000 gives 50/300/650, 100 gives 10/30/60, 0 gives 10/30/0.
    for (const Case& c : {Case{1000, 50, 300, 650}, Case{100, 10, 30, 60}, Case{0, 10, 30, 0}}) {
        SCOPED_TRACE(c.fans);
        Json doc = minimal_save();
        doc["players"][0]["fans_local"] = c.fans;
        write_save(tvtest::test_home() / "old.json", doc);
        const Player p = load_game(tvtest::test_home() / "old.json").game.players[0];
        EXPECT_EQ(p.fans_hardcore(), c.hardcore);
        EXPECT_EQ(p.fans_regular(), c.regular);
        EXPECT_EQ(p.fans_casual(), c.casual);
    }

    Json doc = minimal_save();
    Json& p = doc["players"][0];
    // A single software name becomes a one-entry list.
    p["software"] = "pirated_daw";
    p["prod_equipment"] = "";
    // Burned out with no week_plan in the file: the plan becomes the default below, its hours all
    // to rest.
    p["is_burned_out"] = true;
    p["active_loans"] = Json::array({Json{{"id", "micro"}, {"remaining", 100}, {"weekly_payment", 10}}});
    // An empty loans list with a filled active_loans: the loan is read from active_loans, its id
    // becoming its name.
    p["loans"] = Json::array();
    // An empty skill path reads as none.
    p["skill_tree"] = Json{{"skill_path", ""}};
    write_save(tvtest::test_home() / "old.json", doc);
    const LoadedGame g = load_game(tvtest::test_home() / "old.json");
    const Player& anna = g.game.players[0];
    EXPECT_EQ(anna.software, std::vector<std::string>{"pirated_daw"});
    EXPECT_TRUE(anna.prod_equipment.empty());
    EXPECT_EQ(anna.week_plan, (Json{{"djing", 0}, {"production", 0}, {"networking", 0}, {"social", 0},
                                    {"business", 0}, {"rest", 60}}));
    ASSERT_EQ(anna.loans.size(), 1u);
    EXPECT_EQ(anna.loans[0].name, "micro");
    EXPECT_FALSE(anna.skill_path.has_value());
    EXPECT_FALSE(anna.network.has_value());  // drawn when first needed
    // With neither key in the file, the win condition and difficulty take these values.
    EXPECT_EQ(g.game.win_condition, "sandbox");
    EXPECT_EQ(g.game.difficulty, "normal");
    EXPECT_FALSE(g.game.chart_system.has_value());
}

TEST(SaveLoad, ReportsProgressPerPlayer) {
    GameState gs = savefx::mid_game();
    const fs::path path = save_game(gs, nullptr, "p");
    std::vector<int> percents;
    // The callback gets a percentage and a text at each step.
    load_game(path, [&](int pct, const std::string& text) {
        percents.push_back(pct);
        EXPECT_FALSE(text.empty());
    });
    // The exact steps for the fixture's four players, ending at 100.
    EXPECT_EQ(percents, (std::vector<int>{5, 20, 35, 45, 55, 65, 75, 90, 100}));
}

TEST(SaveLoad, WrongKindsReadAsMissingAndUnknownKeysAreIgnored) {
    GameState gs = savefx::mid_game();
    const fs::path path = save_game(gs, nullptr, "edit");
    Json doc = read_json_file_strict(path);
    Json& anna = doc["players"][0];
    anna["money"] = "viel";
    anna["fans_local"] = -5;
    anna["stage"] = 1e12;                  // beyond what an int field takes
    // 3,000,000,000 is above the largest 32-bit int, so it counts as missing as well.
    anna["gigs_played"] = 3000000000LL;
    anna["best_venue"] = 7;
    // An array where a profile or null belongs.
    anna["ai_profile"] = Json::array();
    anna["network"]["npcs"][0]["name"] = 5;
    anna["network"]["npcs"][0]["role"] = Json::array();
    anna["own_label"] = Json::object();
    anna["label_contract"] = "signed";
    anna["planned_events"] = Json::array({Json::object(), 3});
    anna["tracks"][0]["streams"] = "many";
    // Unknown keys are skipped at both player and top level.
    anna["from_a_later_version"] = Json{{"x", 1}};
    doc["players"][1]["stage"] = 9;  // beyond the stage table
    doc["players"][1]["own_label"] = "";
    doc["a_later_top_level_key"] = true;
    // An index past the four players falls back to 0.
    doc["current_player_idx"] = 9;
    // Chart entries that are no records end the chart restore with a console message and an empty
    // chart, not with a refused load.
    doc["chart_entries"] = Json::array({Json::object(), 4});
    write_save(path, doc);

    ::testing::internal::CaptureStdout();
    const LoadedGame g = load_game(path);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("[Savegame] Chart-Restore: "), std::string::npos);
    EXPECT_TRUE(g.game.chart_system && g.game.chart_system->entries.empty());

    const Player& p = g.game.players[0];
    // A newly made player gives the defaults the wrong kinds must fall back to.
    const Player fresh("x", "y");
    EXPECT_EQ(p.money, fresh.money);
    EXPECT_EQ(p.fans_local, fresh.fans_local);
    EXPECT_EQ(p.stage, 0);
    EXPECT_EQ(p.gigs_played, 0);
    EXPECT_FALSE(p.best_venue.has_value());
    EXPECT_FALSE(p.ai_profile.has_value());
    EXPECT_EQ(p.network->npcs[0].name, "");
    // An array for the role reads as missing, and a missing role becomes mentor.
    EXPECT_EQ(p.network->npcs[0].role, "mentor");
    EXPECT_FALSE(p.own_label.has_value());
    EXPECT_FALSE(p.label_contract.has_value());
    EXPECT_TRUE(p.planned_events.empty());
    EXPECT_EQ(p.tracks[0].streams, 0);
    // The track with a bad streams value is still loaded, with its title read as usual.
    EXPECT_EQ(p.tracks[0].title, "BASSWERK 404");
    EXPECT_EQ(g.game.current_player_idx, 0);
    EXPECT_EQ(g.game.players.size(), 4u);
    EXPECT_EQ(g.game.players[1].stage, 0);
    EXPECT_FALSE(g.game.players[1].own_label.has_value());
}

// ---------------------------------------------------------------------------
// Refused loads

TEST(SaveLoadErrors, EachFaultIsRefusedWithItsMessage) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::string message;
    };
    const std::string f = "bad.json";
    // Builds the message a player fault gives: the field path, and the player by name when it is
    // readable, otherwise as # and its position counted from 1.
    auto player_field = [](const char* field, const char* who) {
        return t("save_err_player_field", {{"field", field}, {"player", who}});
    };
    auto field = [](const char* name) { return t("save_err_field", {{"field", name}}); };
    GameState gs = savefx::mid_game();
    const GameCalendar cal = savefx::some_calendar();
    const Json good = read_json_file_strict(save_game(gs, &cal, "good"));
    // A rival's name, reused below to give two players one name.
    const std::string rival = good["players"][1]["name"];

    const std::vector<Case> cases = {
        {"no week", [](Json& d) { d.erase("current_week"); }, field("current_week")},
        {"week as text", [](Json& d) { d["current_week"] = "5"; }, field("current_week")},
        {"week 0", [](Json& d) { d["current_week"] = 0; }, field("current_week")},
        {"week beyond int", [](Json& d) { d["current_week"] = 5e12; }, field("current_week")},
        {"no players", [](Json& d) { d.erase("players"); }, field("players")},
        {"players not a list", [](Json& d) { d["players"] = Json::object(); }, field("players")},
        {"no player at all", [](Json& d) { d["players"] = Json::array(); }, t("save_err_no_human")},
        {"rival first", [](Json& d) { std::swap(d["players"][0], d["players"][1]); }, t("save_err_no_human")},
        {"no name", [](Json& d) { d["players"][2].erase("name"); }, player_field("name", "#3")},
        {"name not text", [](Json& d) { d["players"][0]["name"] = 1; }, player_field("name", "#1")},
        {"no colour", [](Json& d) { d["players"][0].erase("color"); }, player_field("color", "Anna")},
        {"is_human as text", [](Json& d) { d["players"][0]["is_human"] = "yes"; }, player_field("is_human", "Anna")},
        {"player not a record", [](Json& d) { d["players"][1] = 5; }, player_field("name", "#2")},
        {"name twice", [&](Json& d) { d["players"][2]["name"] = rival; },
         t("save_err_duplicate_name", {{"player", rival}})},
        {"track without owner", [](Json& d) { d["players"][0]["tracks"][1].erase("owner"); },
         player_field("tracks[1].owner", "Anna")},
        {"track quality as text", [](Json& d) { d["players"][0]["tracks"][0]["quality"] = "gut"; },
         player_field("tracks[0].quality", "Anna")},
        {"own label not a record", [](Json& d) { d["players"][0]["own_label"] = 5; }, player_field("own_label", "Anna")},
        {"calendar entry without title", [](Json& d) { d["calendar_entries"][0].erase("title"); },
         field("calendar_entries[0].title")},
        {"calendar week as text", [](Json& d) { d["calendar_entries"][0]["week"] = "x"; },
         field("calendar_entries[0].week")},
    };
    const fs::path path = tvtest::test_home() / f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json doc = good;
        c.edit(doc);
        write_save(path, doc);
        // A profile set before each attempt, so the check after it shows a refused load left the
        // balance untouched.
        apply_difficulty_profile("hardcore");
        // A refused load draws nothing (a draw would fail the script) and
        // changes no balance value.
        ScopedRng scope(std::make_shared<tvtest::ScriptedRandom>(tvtest::Script{}));
        try {
            (void)load_game(path);
            ADD_FAILURE() << "loaded";
        } catch (const SaveLoadError& e) {
            // The message text is compared whole, so the field path and player inside it matter.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(BALANCE().monthly_rent, difficulty_profile("hardcore").monthly_rent);
    }
}

TEST(SaveLoadErrors, DamagedFilesGiveAClearErrorAndNothingElse) {
    GameState gs = savefx::mid_game();
    const fs::path good = save_game(gs, nullptr, "whole");
    const std::string text = read_file(good);
    const fs::path path = tvtest::test_home() / "damaged.json";
    // Only the file name, not the path, goes into the message.
    const std::string not_json = t("save_err_not_json", {{"file", "damaged.json"}});

    // Cut anywhere, the file is refused as not JSON.
    for (int k = 0; k < 40; ++k) {
        // Forty cuts from 0 to 39/40 of the length: k = 0 gives an empty file, k = 20 half of it;
        // none is whole, so each is refused as not JSON.
        const std::size_t cut = text.size() * static_cast<std::size_t>(k) / 40;
        write_text(path, text.substr(0, cut));
        try {
            (void)load_game(path);
            ADD_FAILURE() << "loaded a file cut at " << cut;
        } catch (const SaveLoadError& e) {
            EXPECT_EQ(std::string(e.what()), not_json) << cut;
        }
    }
    struct Case {
        std::string bytes;
        std::string message;
    };
    // 100 bracket levels are beyond the limit of 64 named in the message and give their own
    // message rather than not-JSON; a valid array at the top level is no save.
    const std::vector<Case> cases = {
        {"{\"current_week\": 3, \"players\": [}", not_json},
        {std::string("{\"save_name\": \"a\xff\"}"), not_json},  // not UTF-8
        {std::string(100, '[') + std::string(100, ']'),
         t("save_err_too_deep", {{"file", "damaged.json"}, {"limit", 64}})},
        {"[1, 2, 3]", t("save_err_not_a_save", {{"file", "damaged.json"}})},
    };
    for (const Case& c : cases) {
        write_text(path, c.bytes);
        try {
            (void)load_game(path);
            ADD_FAILURE() << c.bytes.substr(0, 40);
        } catch (const SaveLoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // A file that does not exist is reported as unreadable.
    try {
        (void)load_game(tvtest::test_home() / "missing.json");
        ADD_FAILURE();
    } catch (const SaveLoadError& e) {
        EXPECT_EQ(std::string(e.what()), t("save_err_unreadable", {{"file", "missing.json"}}));
    }
    // Refused before a byte is parsed: what is no regular file (it would
    // block or read without end) and what is larger than any save.
    const fs::path fifo = tvtest::test_home() / "fifo.json";
    // A named pipe: opening it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = tvtest::test_home() / "folder.json";
    fs::create_directory(folder);
    const fs::path huge = tvtest::test_home() / "huge.json";
    write_text(huge, "{}");
    fs::resize_file(huge, kMaxSaveBytes + 1);  // sparse: no disk space taken
    // The message names only the last part of each path, so /dev/zero reports zero.
    const std::pair<fs::path, std::string> refused[] = {
        {fifo, t("save_err_unreadable", {{"file", "fifo.json"}})},
        {"/dev/zero", t("save_err_unreadable", {{"file", "zero"}})},
        {folder, t("save_err_unreadable", {{"file", "folder.json"}})},
        {huge, t("save_err_too_large", {{"file", "huge.json"}, {"limit", 64}})},
    };
    for (const auto& [file, message] : refused) {
        try {
            (void)load_game(file);
            ADD_FAILURE() << file;
        } catch (const SaveLoadError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // The good save is still as it was.
    EXPECT_EQ(read_file(good), text);
}

// ---------------------------------------------------------------------------
// Names

TEST(SaveNames, AutosaveSlotsFollowTheWeek) {
    GameState gs = savefx::mid_game();
    gs.career_id.clear();  // the shared slots of a game never set up
    struct Case {
        int week;
        const char* file;
    };
    // Each case fits slot (week − 1) mod 10: 14 → 03, 10 → 09, 521 → 520 → 00; without a career id
    // the names carry no id.
    for (const Case& c : {Case{1, "AUTOSAVE_00.json"}, Case{14, "AUTOSAVE_03.json"}, Case{10, "AUTOSAVE_09.json"},
                          Case{5, "AUTOSAVE_04.json"}, Case{521, "AUTOSAVE_00.json"}}) {
        gs.current_week = c.week;
        EXPECT_EQ(save_game(gs, nullptr, "AUTOSAVE_W" + std::to_string(c.week), SaveKind::autosave).filename(),
                  c.file);
    }
    // The slot is overwritten, no other file appears.
    gs.current_week = 5;
    gs.players[0].money = 77;
    save_game(gs, nullptr, "", SaveKind::autosave);
    // The slot holds the last write; money comes back as the floating value 77.0.
    EXPECT_EQ(read_json_file_strict(save_dir() / "AUTOSAVE_04.json")["players"][0]["money"], 77.0);
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(save_dir())) files.insert(e.path().filename().string());
    // Five saves went to four files: weeks 1 and 521 share slot 00, and the week-5 rewrite
    // replaced 04.
    EXPECT_EQ(files, (std::set<std::string>{"AUTOSAVE_00.json", "AUTOSAVE_03.json", "AUTOSAVE_04.json",
                                            "AUTOSAVE_09.json"}));
}

// Two careers keep ten slots each: the second career's autosave of a week
// leaves the first's of the same week as it was, and both are listed with
// their players.
TEST(SaveNames, EachCareerHasSlotsOfItsOwn) {
    GameState first = savefx::mid_game();
    GameState second = savefx::mid_game();
    // Only the human's name differs, and that alone gives another career id.
    second.players[0].name = "Berta";
    ASSERT_NE(first.career_id, second.career_id);
    first.players[0].money = 111;
    second.players[0].money = 222;
    const fs::path a = save_game(first, nullptr, "", SaveKind::autosave);
    const fs::path b = save_game(second, nullptr, "", SaveKind::autosave);
    EXPECT_NE(a, b);
    // The file name is the one autosave_file_name gives for week 37 of this career.
    EXPECT_EQ(a.filename(), autosave_file_name(first.career_id, 37));
    EXPECT_EQ(load_game(a).game.players[0].money, 111);
    EXPECT_EQ(load_game(b).game.players[0].money, 222);
    EXPECT_EQ(load_game(a).game.career_id, first.career_id);

    std::map<std::string, std::string> whose;
    // Maps each listed file to its first player's name.
    for (const SaveSummary& s : list_saves()) whose[fs::path(s.path).filename().string()] = s.players.at(0);
    EXPECT_EQ(whose, (std::map<std::string, std::string>{{a.filename().string(), "Anna"},
                                                        {b.filename().string(), "Berta"}}));
    // An empty id, or one the game would not make, gives the shared slot name; week 15 lands in
    // slot 04.
    EXPECT_EQ(autosave_file_name("", 15), "AUTOSAVE_04.json");
    EXPECT_EQ(autosave_file_name("../x", 15), "AUTOSAVE_04.json") << "no path from a save's text";
}

TEST(SaveNames, OnlyOldAutosaveFilesAreCleared) {
    GameState gs = savefx::mid_game();
    // Two files match the old autosave pattern of W and digits exactly; the others differ by a
    // missing number, letters, a suffix, letter case or another name.
    for (const char* name : {"AUTOSAVE_W12.json", "AUTOSAVE_W3.json", "AUTOSAVE_W.json", "AUTOSAVE_Wedding.json",
                             "AUTOSAVE_W12.json.bak", "autosave_w4.json", "Anna.json"})
        write_text(save_dir() / name, "{}");
    // This autosave removes the two files named by week and writes its own slot.
    save_game(gs, nullptr, "AUTOSAVE_W37", SaveKind::autosave);
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(save_dir())) files.insert(e.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"AUTOSAVE_W.json", "AUTOSAVE_Wedding.json", "AUTOSAVE_W12.json.bak",
                                            "autosave_w4.json", "Anna.json", autosave_file_name(gs.career_id, 37)}));
}

TEST(SaveNames, TypedNamesAreCleanedAndNeverOverwrite) {
    GameState gs = savefx::mid_game();
    // Every stamp below is this fixed time as hour, minute and second.
    FixedClock clock(fixed_time());
    struct Case {
        std::string typed;
        std::string file;
        std::string save_name;
    };
    const std::vector<Case> cases = {
        {"???", "___.json", "___"},
        {"   ", "Spielstand_20260305_140709.json", "Spielstand_20260305_140709"},
        {"", "Spielstand_20260305_140709_140709.json", "Spielstand_20260305_140709"},
        {"  Anna W12  ", "Anna W12.json", "Anna W12"},
        {"Zoë/Łódź:1.v-2", "Zoë_Łódź_1.v-2.json", "Zoë_Łódź_1.v-2"},
        {"東京", "東京.json", "東京"},
        // Never a hidden file, nor one above the save folder.
        {"../x", "_x.json", "_x"},
        {" .. .hidden", "hidden.json", "hidden"},
        // A name like an autosave is an ordinary save, always stamped, never a slot.
        {"AUTOSAVE", "AUTOSAVE_140709.json", "AUTOSAVE"},
        {"autosave_03", "autosave_03_140709.json", "autosave_03"},
        {"AUTOSAVE_03", "AUTOSAVE_03_140709.json", "AUTOSAVE_03"},
        // Taken: the time, then a number.
        {"Anna W12", "Anna W12_140709.json", "Anna W12"},
        {"Anna W12", "Anna W12_140709_2.json", "Anna W12"},
        {"Anna W12", "Anna W12_140709_3.json", "Anna W12"},
        {"AUTOSAVE", "AUTOSAVE_140709_2.json", "AUTOSAVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const fs::path path = save_game(gs, nullptr, c.typed);
        EXPECT_EQ(path.filename().string(), c.file);
        EXPECT_EQ(read_json_file_strict(path)["save_name"], c.save_name);
    }
    // Called directly, clean_save_name gives the same mapping without writing a file.
    EXPECT_EQ(clean_save_name("a*b"), "a_b");
    EXPECT_EQ(clean_save_name(" "), "Spielstand_20260305_140709");
    // Under the fixed clock the date carries no fraction of a second.
    EXPECT_EQ(read_json_file_strict(save_dir() / "___.json")["save_date"], "2026-03-05T14:07:09");
}

TEST(SaveNames, ReservedFileNamesAreTakenAndTheSaveIsListed) {
    GameState gs = savefx::mid_game();
    FixedClock clock(fixed_time());
    // The language file of the save folder, there or not: a save typed with
    // its name is filed beside it and shows in the list.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "language file present" : "no language file");
        std::error_code ec;
        // Removed with an error code, so a folder that is not there does not throw, and each pass
        // starts empty.
        fs::remove_all(save_dir(), ec);
        ensure_save_dir();
        const std::string language = R"({"language": "en"})";
        if (present) write_text(save_dir() / "language.json", language);
        const fs::path path = save_game(gs, nullptr, "language");
        // The bare name is reserved whether the language file is there or not, so the save is
        // always stamped.
        EXPECT_EQ(path.filename().string(), "language_140709.json");
        EXPECT_EQ(read_json_file_strict(path)["save_name"], "language");
        if (present) {
            EXPECT_EQ(read_file(save_dir() / "language.json"), language);
        } else {
            EXPECT_FALSE(fs::exists(save_dir() / "language.json"));
        }
        const std::vector<SaveSummary> rows = list_saves();
        // The language file is never listed as a save; only the new one is.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, "language");
        EXPECT_EQ(rows[0].path, path.string());
    }
    // Only the file name itself is reserved.
    EXPECT_EQ(save_game(gs, nullptr, "Language").filename().string(), "Language.json");
    EXPECT_EQ(save_game(gs, nullptr, "language 2").filename().string(), "language 2.json");
}

// ---------------------------------------------------------------------------
// Listing

TEST(SaveList, ListsReadableSavesNewestFirst) {
    GameState gs = savefx::mid_game();
    const fs::path older = save_game(gs, nullptr, "Älter");
    gs.current_week = 60;
    const fs::path newer = save_game(gs, nullptr, "Neuer Spielstand");
    // Times set by hand fix the order: newer one hour back, older two, bare three.
    fs::last_write_time(older, fs::file_time_type::clock::now() - std::chrono::hours(2));
    fs::last_write_time(newer, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // A file with save_name but the reserved name, a file cut off, one with no save keys and a
    // .txt file: none of them is listed.
    write_text(save_dir() / "language.json", R"({"language": "de", "save_name": "x"})");
    write_text(save_dir() / "broken.json", "{\"save_name\": ");
    write_text(save_dir() / "other.json", R"({"something": 1})");
    // Has a week and names but no save_name, so the file's stem is its name; the 3 among the names
    // is dropped.
    write_text(save_dir() / "bare.json", R"({"current_week": 9, "player_names": ["A", 3, "B"]})");
    write_text(save_dir() / "notes.txt", "{}");
    fs::last_write_time(save_dir() / "bare.json", fs::file_time_type::clock::now() - std::chrono::hours(3));
    // Listable by its head, but beyond a save's size: the load would refuse it.
    const fs::path huge = save_dir() / "huge.json";
    write_text(huge, R"({"save_name": "huge", "current_week": 3, "current_year": 1, "player_names": ["A"], )");
    fs::resize_file(huge, kMaxSaveBytes + 1);  // sparse: no disk space taken

    const std::vector<SaveSummary> rows = list_saves();
    // Three rows: the two saves and bare; huge is left out by its size although its head would
    // list.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Neuer Spielstand");
    EXPECT_EQ(rows[0].week, 60);
    // Week 60 is in year 2, while week 37 is in year 1.
    EXPECT_EQ(rows[0].year, 2);
    EXPECT_EQ(rows[0].players.size(), 4u);
    EXPECT_EQ(rows[0].path, newer.string());
    // The listed date is shown as day.month.year hours:minutes.
    EXPECT_TRUE(std::regex_match(rows[0].date, std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d)")));
    EXPECT_EQ(rows[1].name, "Älter");
    EXPECT_EQ(rows[1].week, 37);
    EXPECT_EQ(rows[2].name, "bare");
    EXPECT_EQ(rows[2].year, 1);
    EXPECT_EQ(rows[2].players, (std::vector<std::string>{"A", "B"}));
}

TEST(SaveList, AnUnchangedFileIsAnsweredFromMemory) {
    GameState gs = savefx::mid_game();
    const fs::path path = save_game(gs, nullptr, "Cache");
    // The first listing reads the file and keeps its row in memory.
    ASSERT_EQ(list_saves().at(0).week, 37);

    // The same bytes changed in place, size and time put back: taken as unchanged.
    const auto time = fs::last_write_time(path);
    std::string text = read_file(path);
    const std::size_t at = text.find("\"current_week\": 37");
    ASSERT_NE(at, std::string::npos);
    // 18 characters, the length of "current_week": 37, so the file keeps its size.
    text.replace(at, 18, "\"current_week\": 38");
    {
        // Opened for reading and writing, so the file is not truncated and is written over in
        // place.
        std::fstream io(path, std::ios::in | std::ios::out | std::ios::binary);
        io.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // The modification time put back: with size and time as before, the list answers from memory
    // and still shows 37.
    fs::last_write_time(path, time);
    EXPECT_EQ(list_saves().at(0).week, 37);

    // A real change (a new write) is read again; a removed file is gone.
    gs.current_week = 39;
    // A new save under the same name lands in another file, which then takes the first file's path
    // with its own write time.
    const fs::path again = save_game(gs, nullptr, "Cache");
    fs::remove(path);
    fs::rename(again, path);
    EXPECT_EQ(list_saves().at(0).week, 39);
    // With the memory cleared, the file is read again and gives the same week.
    clear_save_list_cache();
    EXPECT_EQ(list_saves().at(0).week, 39);
    fs::remove(path);
    // A removed file gives no row, though its row was in memory.
    EXPECT_TRUE(list_saves().empty());
}

TEST(SaveList, ReadsOnlyTheHeadWhereTheListedKeysStandFirst) {
    // A game's save names the listed keys first: the rest is never read, so
    // a file cut short after them still lists (and its load refuses it).
    GameState gs = savefx::mid_game();
    const fs::path path = save_game(gs, nullptr, "Kopf");
    std::string text = read_file(path);
    // players comes after all four listed keys, so cutting 20 characters past it leaves the head
    // whole and the rest broken.
    const std::size_t players = text.find("\"players\"");
    ASSERT_NE(players, std::string::npos);
    write_text(path, text.substr(0, players + 20));
    ASSERT_EQ(list_saves().size(), 1u);
    EXPECT_EQ(list_saves()[0].name, "Kopf");
    EXPECT_EQ(list_saves()[0].week, 37);
    EXPECT_EQ(list_saves()[0].players.size(), 4u);
    EXPECT_THROW(load_game(path), SaveLoadError);
}

TEST(SaveList, KeysInAnyOrderOrMissingAreReadFromTheWholeFile) {
    struct Case {
        const char* text;
        bool listed;
        const char* name;
        int week;
        std::vector<std::string> players;
    };
    // The first case hides a save_name inside a nested object and brackets and quotes inside
    // strings; only top-level keys count. With all four keys read from the head, a missing final
    // brace still lists, but a broken value within the keys' own span does not.
    const Case cases[] = {
        // Values stepped over may hold brackets, quotes and nested keys of the same name.
        {R"({"note": "a } ] { \" [", "deep": {"save_name": "inner", "x": [[{}], "]"]},
            "player_names": ["A"], "current_year": 3, "current_week": 120, "save_name": "Reihenfolge", "tail": [1, 2]})",
         true, "Reihenfolge", 120, {"A"}},
        // Without all four keys the whole file is read and must be valid.
        {R"({"current_week": 9, "players": [{"name": "A"}]})", true, "alt", 9, {}},
        {R"({"current_week": 9, "players": [{"name": "A"})", false, "", 0, {}},
        {R"({"save_name": "x", "current_week": 1, "current_year": 1, "player_names": ["A"])", true, "x", 1, {"A"}},
        {R"({"save_name": "x", "current_week": 1, "current_year": 1, "player_names": ["A"})", false, "", 0, {}},
        {R"({"save_name": "x", "current_week": 1, "current_year": 1, "player_names": [)", false, "", 0, {}},
        {R"({"save_name": x, "current_week": 1, "current_year": 1, "player_names": []})", false, "", 0, {}},
        {R"(["save_name", "current_week"])", false, "", 0, {}},
        {"", false, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case writes the same file name again, so the memory is cleared to make each
        // listing read the new text.
        clear_save_list_cache();
        fs::create_directories(save_dir());
        // Emptied so only this case's file is listed.
        for (const auto& entry : fs::directory_iterator(save_dir())) fs::remove(entry.path());
        write_text(save_dir() / "alt.json", c.text);
        const std::vector<SaveSummary> rows = list_saves();
        ASSERT_EQ(rows.size(), c.listed ? 1u : 0u);
        if (!c.listed) continue;
        // A file read whole without save_name takes its stem, alt, as its name, and without
        // player_names no names are listed even with players present.
        EXPECT_EQ(rows[0].name, c.name);
        EXPECT_EQ(rows[0].week, c.week);
        EXPECT_EQ(rows[0].players, c.players);
    }
}
