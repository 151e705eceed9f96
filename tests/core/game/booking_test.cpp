// The week's new gig offers: how many, where, and what they pay.

#include "core/game/booking.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/travel.hpp"
#include "game_fixtures.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;
using gamefx::append;

namespace {

// Counts the world cities whose stage_min is at or below the given stage; the tests pass it to
// keep_order so the scripted city shuffle has one draw for each city open at that stage.
size_t stage_cities(int stage) {
    size_t n = 0;
    for (const auto& c : WORLD_CITIES()) n += c.stage_min <= stage ? 1 : 0;
    return n;
}

// Runs generate_booking_offers for a fresh GameState at the given week, with every random draw
// taken from the script while the ScopedRng is alive. The check afterwards fails unless the script
// was used up, so each test has to spell out every draw in order, not only the ones it asserts on.
std::vector<BookingOffer> offers_with(const Script& script, Player& p, int week = 10) {
    GameState gs;
    gs.current_week = week;
    auto r = std::make_shared<ScriptedRandom>(script);
    ScopedRng scope(r);
    auto offers = generate_booking_offers(gs, p);
    EXPECT_TRUE(r->finished()) << "draws used: " << r->used() << " of " << script.size();
    return offers;
}

// Custom clubs carry is_world_club too, as CustomClubsEveryWeek shows, so this count holds only
// the generator's own local venues.
size_t count_local(const std::vector<BookingOffer>& offers) {
    return static_cast<size_t>(std::count_if(offers.begin(), offers.end(),
                                              [](const BookingOffer& o) { return !o.is_world_club; }));
}

}  // namespace

// At stage 0 the whole offer is pinned: the id carries week 11, the week after the current one,
// and the drawn 4821, while the gig itself is in week 12; country, fee_gross and travel_cost stay
// null for a local venue.
TEST(BookingOffers, OneLocalOfferAtTheStart) {
    Player p("Anna", "#FA4C29");
    // The script ends with the city shuffle and no world draws, so no world club is offered at the
    // starting reputation.
    Script s{I(2)};
    append(s, gamefx::local_offer(1, 1.05, 4821, 3, 2));
    append(s, gamefx::keep_order(stage_cities(0)));
    const auto offers = offers_with(s, p);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(dump_json(offers[0].to_dict(), -1),
              R"({"id":"bar_klein_w11_4821","venue_id":"bar_klein","venue_name":"KIEZ-BAR",)"
              R"("city_id":"berlin","city_name":"Berlin","country":null,"fee":138,"fee_gross":null,)"
              R"("travel_cost":null,"capacity":80,"ttl":3,"week":12,"accepted":false,"needs_travel":false,)"
              R"("is_world_club":false,"_custom_club":false,"is_probe_gig":false,"probe_for":"",)"
              R"("is_probeset":false,"app_ref":null,"seen":false})");
}

// Standing in Hamburg changes nothing: local offers are still Berlin venues and never need travel.
TEST(BookingOffers, HomeSceneOffersNeverNeedTravel) {
    for (const char* city : {"berlin", "hamburg"}) {
        Player p("Anna", "#FA4C29");
        p.current_city = city;
        Script s{I(2)};
        append(s, gamefx::local_offer());
        append(s, gamefx::keep_order(stage_cities(0)));
        const auto offers = offers_with(s, p);
        ASSERT_EQ(offers.size(), 1u);
        EXPECT_EQ(offers[0].city_id, "berlin");
        EXPECT_FALSE(offers[0].needs_travel) << city;
    }
}

TEST(BookingOffers, HowManyLocalOffers) {
    struct Case {
        const char* label;
        double rep;
        bool burned_out;
        std::vector<std::string> skills;
        long long draw;
        size_t local;
        size_t world;  // from the first two cities in table order
    };
    // The local and world counts are how many offers the generator must make; the script holds
    // exactly that many draws of each kind, so a wrong count also breaks the used-up check in
    // offers_with.
    const Case cases[] = {
        {"burned out at reputation 10 still gets one", 10, true, {}, -1, 1, 1},
        {"whole part of the reputation band", 39.9, false, {}, -1, 1, 2},
        {"capped at four", 80, false, {}, 2, 3, 2},
        {"burnout takes two", 80, true, {}, 0, 1, 2},
        {"skills multiply", 80, false,
         {"digital_dj", "scene_insider", "kollab_netzwerk", "underground_authentizitaet"}, 0, 6, 2},
        {"fewer with the vinyl purist", 80, false, {"vinyl_purist"}, -1, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Player p("Anna", "#FA4C29");
        p.reputation = c.rep;
        p.is_burned_out = c.burned_out;
        p.skill_tree_unlocked = c.skills;
        Script s{I(c.draw)};
        for (size_t i = 0; i < c.local; ++i) append(s, gamefx::local_offer());
        append(s, gamefx::keep_order(stage_cities(0)));
        for (size_t i = 0; i < c.world; ++i) append(s, gamefx::world_offer());
        const auto offers = offers_with(s, p);
        EXPECT_EQ(count_local(offers), c.local);
        EXPECT_EQ(offers.size() - count_local(offers), c.world);
    }
}

TEST(BookingOffers, LocalVenuesOfTheStageAndTheOneBelow) {
    struct Case {
        int stage;
        std::set<std::string> venues;
    };
    const Case cases[] = {
        {0, {"living_room", "bar_klein"}},
        {1, {"living_room", "bar_klein", "bar_mittel", "club_klein"}},
        {3, {"club_mittel", "club_gross", "warehouse", "festival_small", "arena_club"}},
    };
    // A seeded random source instead of a script: sixty rounds at reputation 100 are expected to
    // reach every local venue of the stage and the one below, so the seen set compares exactly.
    set_rng(std::make_shared<SystemRandom>(5));
    GameState gs;
    for (const auto& c : cases) {
        Player p("Anna", "#FA4C29");
        p.stage = c.stage;
        p.reputation = 100;
        std::set<std::string> seen;
        for (int week = 0; week < 60; ++week)
            for (const auto& o : generate_booking_offers(gs, p))
                if (!o.is_world_club) seen.insert(o.venue_id);
        EXPECT_EQ(seen, c.venues) << "stage " << c.stage;
    }
}

TEST(BookingOffers, LocalFeeCutAfterEachFactor) {
    struct Case {
        const char* label;
        long long venue;  // 0 living room (50), 1 bar_klein (130)
        double draw;
        double business;
        std::vector<std::string> skills;
        long long fee;
    };
    // The rows fit a business factor of 1.015 at business 5 and 1.3 at 100, each applied after
    // cutting to a whole number: 130 x 0.7 is 91, times 1.3 is 118.3, so 118; 50 x 1.4 is 70,
    // times 1.015 is 71.05, so 71; 130 x 1.05 is 136.5, cut to 136, then 138.
    const Case cases[] = {
        {"the draw, then the business factor", 1, 1.05, 5, {}, 138},
        {"business 100 raises a low draw by 30 %", 1, 0.7, 100, {}, 118},
        {"never below 70 % of the base", 0, 0.7, 0, {}, 35},
        {"plus the skill minimum", 0, 0.7, 5, {"rider_demands"}, 85},
        {"a high draw", 0, 1.4, 5, {}, 71},
        {"cut before the business factor", 0, 1.39, 100, {}, 89},  // 69.5 -> 69 -> 89.7
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Player p("Anna", "#FA4C29");
        p.skill_business = c.business;
        p.skill_tree_unlocked = c.skills;
        // One local offer, and its venue and fee draw come from the case.
        Script s{I(2)};
        append(s, gamefx::local_offer(c.venue, c.draw));
        append(s, gamefx::keep_order(stage_cities(0)));
        const auto offers = offers_with(s, p);
        ASSERT_EQ(offers.size(), 1u);
        EXPECT_EQ(offers[0].fee, c.fee);
    }

    // 1600 x 1.015 is 1623.9999999999998 in floating point: the whole part is 1623.
    Player p("Anna", "#FA4C29");
    p.stage = 2;
    Script s{I(2)};
    append(s, gamefx::local_offer(3, 0.8));  // GROSSCLUB, base 2000
    append(s, gamefx::keep_order(stage_cities(2)));
    const auto offers = offers_with(s, p);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].venue_id, "club_gross");
    EXPECT_EQ(offers[0].fee, 1623);
}

TEST(BookingOffers, WorldClubsAtReputationHundred) {
    Player p("Anna", "#FA4C29");
    p.stage = 2;
    p.reputation = 100;
    // With the three local offers, the city shuffle and four world draws in that order.
    Script s{I(-1)};  // 5 - 1 = 4 offers: 3 local
    for (int i = 0; i < 3; ++i) append(s, gamefx::local_offer());
    append(s, gamefx::keep_order(stage_cities(2)));
    // The world draws give the fee factor, the week offset and the id number: week 20 plus 2 is
    // the gig week 22, and 800 x 1.5 x 1.0 stays 1200 with no business factor on top.
    append(s, gamefx::world_offer(0, 1.0, 2, 1234));   // berlin: Bergwerk, base 800
    append(s, gamefx::world_offer(1, 1.15, 4, 5678));  // hamburg: Hafenklang, base 80
    append(s, gamefx::world_offer(0, 0.85, 3, 1000));  // koeln
    append(s, gamefx::world_offer(0, 1.0, 2, 1000));   // muenchen
    const auto offers = offers_with(s, p, 20);
    ASSERT_EQ(offers.size(), 7u);

    // Local offers come first, so the first world club stands at index 3, followed by the others
    // in shuffled city order.
    const BookingOffer& home = offers[3];
    // Unlike a local offer, a world club's id names the gig week itself.
    EXPECT_EQ(home.id, "berghain_w22_1234");  // the gig week, not the next week
    EXPECT_EQ(home.venue_name, "Bergwerk");
    EXPECT_EQ(home.city_name, "Berlin");
    EXPECT_EQ(home.country, "DE");
    EXPECT_EQ(home.fee, 1200);  // 800 x 1.5
    EXPECT_EQ(home.fee_gross, 1200);
    // The home city costs nothing to reach; Hamburg's 35 is the same fare the agenda shows for
    // that journey.
    EXPECT_EQ(home.travel_cost, 0);
    EXPECT_FALSE(home.needs_travel);
    EXPECT_EQ(home.capacity, 1500);
    EXPECT_EQ(home.ttl, 3);
    EXPECT_EQ(home.week, 22);
    EXPECT_TRUE(home.is_world_club);
    EXPECT_FALSE(home._custom_club);

    const BookingOffer& away = offers[4];
    EXPECT_EQ(away.id, "hafenklang_w24_5678");
    EXPECT_EQ(away.fee, 138);  // int(80 x 1.5 x 1.15)
    EXPECT_TRUE(away.needs_travel);
    EXPECT_EQ(away.travel_cost, 35);
    EXPECT_EQ(away.city_id, "hamburg");
    EXPECT_EQ(away.week, 24);
}

TEST(BookingOffers, CustomClubsEveryWeek) {
    // One club with every field, one held back by reputation, and one whose numbers were typed as
    // text.
    const Json clubs = Json::array({
        Json{{"id", "kiezkeller"}, {"club_name", "Kiezkeller"}, {"capacity", 250}, {"base_fee", 200},
             {"min_rep", 0}, {"min_stage", 0}, {"_custom", true}, {"city_id", "berlin"}},
        Json{{"id", "vip"}, {"name", "VIP"}, {"min_rep", 50}, {"_custom", true}, {"city_id", "hamburg"}},
        // Hand-edited: the fee as text falls back to `fee_base`, a limit as text counts as none.
        Json{{"id", "cave"}, {"name", "La Cave"}, {"base_fee", "500"}, {"fee_base", 300}, {"min_stage", "2"},
             {"_custom", true}, {"city_id", "paris"}},
    });
    // Written before the draws, so the generator finds these clubs as the user's own.
    write_file_atomic(userdata_path("custom_clubs.json"), dump_json(clubs));

    Player p("Anna", "#FA4C29");
    Script s{I(2)};
    append(s, gamefx::local_offer());  // the user's clubs are local venues too; the living room
    // Fee factor 1.0, id 1111, ttl 4 and a week offset of 3: week 13, while the id keeps week 11
    // like any local offer.
    append(s, {U(1.0), I(1111), I(4), I(3)});   // kiezkeller
    // The text base_fee yields to fee_base 300, and 300 x 1.1 gives 330; with no capacity given
    // the offer shows 100.
    append(s, {U(1.1), I(2222), I(2), I(2)});   // cave (vip needs reputation 50)
    append(s, gamefx::keep_order(stage_cities(0)));
    // Berlin's world draw lands on the user's club, the only one open at stage 0, and is priced as
    // a world offer: 200 x 1.025, cut to 204.
    append(s, gamefx::world_offer(0, 1.0, 3, 3333));  // berlin: only the user's club is open
    const auto offers = offers_with(s, p);
    ASSERT_EQ(offers.size(), 4u);

    const BookingOffer& keller = offers[1];
    EXPECT_EQ(keller.id, "kiezkeller_w11_1111");
    EXPECT_EQ(keller.venue_name, "Kiezkeller");
    EXPECT_EQ(keller.city_name, "Berlin");
    EXPECT_EQ(keller.fee, 200);
    EXPECT_EQ(keller.capacity, 250);
    EXPECT_EQ(keller.ttl, 4);
    EXPECT_EQ(keller.week, 13);
    EXPECT_FALSE(keller.needs_travel);
    EXPECT_TRUE(keller.is_world_club);
    EXPECT_TRUE(keller._custom_club);

    const BookingOffer& cave = offers[2];
    EXPECT_EQ(cave.venue_name, "La Cave");
    EXPECT_EQ(cave.city_id, "paris");
    EXPECT_EQ(cave.city_name, "Paris");
    EXPECT_EQ(cave.fee, 330);
    EXPECT_EQ(cave.capacity, 100);
    EXPECT_EQ(cave.week, 12);
    EXPECT_TRUE(cave.needs_travel);
    // A custom club offered locally leaves the fare unset, unlike the same club offered as a
    // Berlin world club, whose fare is 0.
    EXPECT_EQ(cave.travel_cost, std::nullopt);

    const BookingOffer& world = offers[3];
    EXPECT_EQ(world.venue_id, "kiezkeller");
    EXPECT_EQ(world.fee, 204);  // 200 x 1.025 is 204.99999999999997 in floating point
    EXPECT_EQ(world.travel_cost, 0);
    EXPECT_FALSE(world._custom_club);
}

TEST(BookingOffers, GigsNoJourneyCanReachAreNotOffered) {
    // Seen from next week on, whose end is the earliest arrival: a gig
    // elsewhere next week, or in a city without a route, is dropped after
    // its draws; the same gig in the city a planned journey reaches stays.
    write_file_atomic(userdata_path("custom_clubs.json"),
                      dump_json(Json::array({Json{{"id", "cave"}, {"name", "La Cave"}, {"base_fee", 300},
                                                  {"_custom", true}, {"city_id", "paris"}}})));
    // Without a journey only the living room stays; with one planned to Paris the cave's gig next
    // week is reachable and kept, making two.
    for (const bool going : {false, true}) {
        SCOPED_TRACE(going ? "going to Paris" : "staying");
        Player p("Anna", "#FA4C29");
        if (going) plan_travel(p, "paris", 10, find_route("berlin", "paris", 3));
        Script s{I(2)};
        append(s, gamefx::local_offer());
        // The last draw puts the cave in week 11, next week.
        append(s, {U(1.0), I(2222), I(2), I(1)});  // cave, next week
        append(s, gamefx::keep_order(stage_cities(0)));
        const auto offers = offers_with(s, p);
        ASSERT_EQ(offers.size(), going ? 2u : 1u);
        EXPECT_FALSE(offers[0].is_world_club);
    }
    // Removed so later tests see no custom clubs.
    std::filesystem::remove(userdata_path("custom_clubs.json"));

    Player p("Anna", "#FA4C29");
    p.stage = 3;
    p.reputation = 100;
    // Kapstadt's index in the table order that the scripted shuffle works on.
    const std::size_t n = stage_cities(3);
    std::size_t cape_town = 0;
    for (std::size_t i = 0; i < WORLD_CITIES().size(); ++i)
        if (WORLD_CITIES()[i].id == "kapstadt") cape_town = i;
    Script s{I(-1)};
    for (int i = 0; i < 3; ++i) append(s, gamefx::local_offer());
    // The shuffle swaps Kapstadt, which no route reaches, to the front.
    for (std::size_t i = n; i-- > 1;) s.push_back(B(static_cast<long long>(i == cape_town ? 0 : i)));
    // Four world draws are used, one per city from the front of the shuffled list; Kapstadt's
    // offer is made and then dropped, leaving three world offers after the three local ones.
    for (int i = 0; i < 4; ++i) append(s, gamefx::world_offer());
    const auto offers = offers_with(s, p, 20);
    ASSERT_EQ(offers.size(), 6u);
    for (const BookingOffer& o : offers) EXPECT_NE(o.city_id, "kapstadt");
    // With Kapstadt dropped, the first world offer comes from Hamburg, the next city in table
    // order.
    EXPECT_EQ(offers[3].city_id, "hamburg");
}
