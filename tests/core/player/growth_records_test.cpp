/*
 * Tests the save records for loans, journeys with their legs, second homes, contacts and their
 * network, and tours with their stops. It checks three things: each record survives a write and
 * read, its saved form keeps exact text, and missing, ill-typed or non-object input falls back to
 * defaults. The sample builders set fields away from their defaults, so a dropped or recomputed
 * field shows up. The network test installs a scripted generator with an empty script, so reading
 * a network must not draw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/random.hpp"
#include "core/player/active_loan.hpp"
#include "core/player/contact_network.hpp"
#include "core/player/second_home.hpp"
#include "core/player/tour_record.hpp"
#include "core/player/travel_plan.hpp"
#include "support/round_trip.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

ActiveLoan sample_loan() {
    ActiveLoan l;
    l.id = "mittel";
    l.name = "Bankkredit";
    l.remaining = 5600;
    // 5600 / 24 is 233.333…, which the saved form writes as 233.33333333333334. The whole values
    // remaining and original are still written as 5600.0 and 5000.0.
    l.weekly_payment = 5600.0 / 24;
    l.weeks_left = 24;
    l.original = 5000;
    return l;
}

TravelLeg sample_leg(const std::string& from, const std::string& to) {
    return {from, to, 9, 650, "Flug"};
}

TravelPlanEntry sample_journey() {
    TravelPlanEntry e;
    e.destination = "tokyo";
    e.arrive_week = 14;
    // Departure is two weeks before arrival. A departure that fell back to its default would be
    // one week before, so the difference would show.
    e.depart_week = 12;
    e.route = {sample_leg("berlin", "frankfurt"), sample_leg("frankfurt", "tokyo")};
    // The totals of 16 hours and 955 do not match the legs' sums of 18 and 1300. The saved form
    // keeping 16 and 955 shows the totals are stored, not recomputed.
    e.total_hours = 16;
    e.total_cost = 955;
    e.gig_offer_id = "o7";
    e.status = "completed";
    return e;
}

NPC sample_contact(const std::string& name, const std::string& role, int relationship, bool met) {
    NPC n;
    n.name = name;
    n.role = role;
    n.city = "Detroit";
    n.genre = "Techno";
    n.reputation = 77;
    n.backstory = "ran a record shop";
    n.relationship = relationship;
    n.interactions = 3;
    n.unlocked = met;
    // Contacts are built inactive, while a contact read from a network's saved form comes back
    // active.
    n.active = false;
    return n;
}

NetworkSystem sample_network() {
    NetworkSystem net;
    net.npcs = {sample_contact("Mia Koch", "agent", -20, true), sample_contact("Emil Wolf", "collab", 55, false)};
    return net;
}

TourStop sample_stop(int week, bool played) {
    TourStop s;
    s.city = "Wien";
    s.scope = "national";
    s.venue_id = "club_gross";
    s.week = week;
    s.fee = 1234;
    s.played = played;
    // Only played stops carry a result; the unplayed stop saves it as null.
    if (played) s.result = "great";
    s.fans_gain = played ? 61 : 0;
    s.travel_cost = 400;
    return s;
}

Tour sample_tour() {
    Tour t;
    t.id = "national";
    t.name = "National Tour";
    t.player_name = "Anna";
    t.start_week = 20;
    t.end_week = 21;
    t.slots = 8;
    // Both factors are off the neutral 1.0 that a tour read without them gets.
    t.fan_bonus = 1.4;
    t.cost_mult = 1.5;
    t.active = false;
    // A finished, inactive tour, the opposite of what a tour read from little becomes.
    t.completed = true;
    t.stops = {sample_stop(20, true), sample_stop(21, false)};
    // total_costs is whole here but is still saved as 400.0.
    t.total_earned = 1049.9;
    t.total_costs = 400;
    return t;
}

// Anything that is not an object reads like an empty one: every field at
// its default, a journey's destination at its own.
template <class R>
void expect_non_objects_read_as_defaults(const std::string& what) {
    SCOPED_TRACE(what);
    // The reference is the saved form of a record read from an empty object.
    const std::string defaults = dump_json(R::from_dict(Json::object()).to_dict());
    // Null, a number, a string and an array each stand for a non-object input.
    for (const Json& j : {Json(), Json(7), Json("loan"), Json::array({1, 2})})
        EXPECT_EQ(dump_json(R::from_dict(j).to_dict()), defaults) << dump_json(j);
}

}  // namespace

TEST(GrowthRecords, RoundTripsKeepEveryField) {
    tv::test::expect_round_trip(sample_loan(), "ActiveLoan");
    tv::test::expect_round_trip(sample_leg("london", "paris"), "TravelLeg");
    tv::test::expect_round_trip(sample_journey(), "TravelPlanEntry");
    // From the saved form's key order: city_id, weekly_rent, deposit, since_week.
    tv::test::expect_round_trip(SecondHome{"london", 1015, 2320, 9}, "SecondHome");
    tv::test::expect_round_trip(sample_contact("Mia Koch", "agent", 45, true), "NPC");
    tv::test::expect_round_trip(sample_network(), "NetworkSystem");
    tv::test::expect_round_trip(sample_stop(20, true), "TourStop");
    tv::test::expect_round_trip(sample_stop(21, false), "TourStop not played");
    tv::test::expect_round_trip(sample_tour(), "Tour");

    expect_non_objects_read_as_defaults<ActiveLoan>("ActiveLoan");
    expect_non_objects_read_as_defaults<TravelLeg>("TravelLeg");
    expect_non_objects_read_as_defaults<TravelPlanEntry>("TravelPlanEntry");
    expect_non_objects_read_as_defaults<SecondHome>("SecondHome");
    expect_non_objects_read_as_defaults<NetworkSystem>("NetworkSystem");
    expect_non_objects_read_as_defaults<TourStop>("TourStop");
    expect_non_objects_read_as_defaults<Tour>("Tour");
}

TEST(GrowthRecords, SavedFormKeepsItsKeysOrderAndNumberKinds) {
    struct Case {
        const char* what;
        Json saved;
        const char* text;
    };
    const std::vector<Case> cases = {
        // Amounts stay floating point even when whole.
        {"loan", sample_loan().to_dict(),
         R"({"id":"mittel","name":"Bankkredit","remaining":5600.0,"weekly_payment":233.33333333333334,)"
         R"("weeks_left":24,"original":5000.0})"},
        {"journey", sample_journey().to_dict(),
         R"({"destination":"tokyo","arrive_week":14,"depart_week":12,"route":[)"
         R"({"from":"berlin","to":"frankfurt","hours":9,"cost":650,"transport":"Flug"},)"
         R"({"from":"frankfurt","to":"tokyo","hours":9,"cost":650,"transport":"Flug"}],)"
         R"("total_hours":16,"total_cost":955,"gig_offer_id":"o7","status":"completed"})"},
        // Only who a contact is and where the player stands is kept.
        {"network", sample_network().to_dict(),
         R"({"npcs":[{"name":"Mia Koch","role":"agent","relationship":-20,"unlocked":true},)"
         R"({"name":"Emil Wolf","role":"collab","relationship":55,"unlocked":false}]})"},
        {"tour", sample_tour().to_dict(),
         R"({"id":"national","name":"National Tour","player_name":"Anna","start_week":20,"end_week":21,)"
         R"("slots":8,"fan_bonus":1.4,"cost_mult":1.5,"active":false,"completed":true,"stops":[)"
         R"({"city":"Wien","scope":"national","venue_id":"club_gross","week":20,"fee":1234,"played":true,)"
         R"("result":"great","fans_gain":61,"travel_cost":400},)"
         R"({"city":"Wien","scope":"national","venue_id":"club_gross","week":21,"fee":1234,"played":false,)"
         R"("result":null,"fans_gain":0,"travel_cost":400}],"total_earned":1049.9,"total_costs":400.0})"},
    };
    // The -1 dump has no spaces, as the expected text shows. Comparing text rather than Json
    // catches key order and 5600 against 5600.0.
    for (const auto& c : cases) EXPECT_EQ(dump_json(c.saved, -1), c.text) << c.what;
}

TEST(GrowthRecords, MissingOrWrongFieldsReadAsTheirDefaults) {
    // A loan without a usable name shows its offer id; numbers of the wrong
    // kind, or too large for the field, read as 0; whole fields keep their
    // whole part.
    const ActiveLoan loan = ActiveLoan::from_dict(
        Json::parse(R"({"id":"klein","name":7,"remaining":"lots","weekly_payment":90,"weeks_left":11.9})"));
    // A name of 7 is not a string, so the id takes its place.
    EXPECT_EQ(loan.name, "klein");
    EXPECT_EQ(loan.remaining, 0.0);
    EXPECT_EQ(loan.weekly_payment, 90.0);
    // 11.9 is cut to 11, not rounded to 12.
    EXPECT_EQ(loan.weeks_left, 11);
    EXPECT_EQ(ActiveLoan::from_dict(Json::parse(R"({"id":"label"})")).name, "label");
    // A rent of 1e12 is too large and reads as 0. A deposit of true is the wrong kind and also
    // reads as 0. A missing since_week reads as 0.
    EXPECT_EQ(SecondHome::from_dict(Json::parse(R"({"city_id":"wien","weekly_rent":1e12,"deposit":true})")).to_dict(),
              Json::parse(R"({"city_id":"wien","weekly_rent":0,"deposit":0,"since_week":0})"));

    // A journey without destination heads for Berlin; without departure it
    // leaves the week before it arrives. The offer id is kept as it stands.
    struct JourneyCase {
        const char* saved;
        std::string destination;
        int arrive, depart;
        std::string status;
        Json offer;
    };
    // Even with arrival at its default 0, departure is one week earlier, giving -1. An arrival of
    // 9.7 becomes 9 and departure 8. The wrong-kind destination, departure and status each fall
    // back.
    const std::vector<JourneyCase> journeys = {
        {R"({})", "berlin", 0, -1, "planned", nullptr},
        {R"({"arrive_week":9.7})", "berlin", 9, 8, "planned", nullptr},
        {R"({"destination":5,"arrive_week":9,"depart_week":"soon","status":false})", "berlin", 9, 8, "planned",
         nullptr},
        {R"({"destination":"wien","arrive_week":9,"depart_week":3,"gig_offer_id":42,"status":"cancelled"})", "wien",
         9, 3, "cancelled", 42},
    };
    for (const auto& c : journeys) {
        const TravelPlanEntry e = TravelPlanEntry::from_dict(Json::parse(c.saved));
        EXPECT_EQ(e.destination, c.destination) << c.saved;
        EXPECT_EQ(e.arrive_week, c.arrive) << c.saved;
        EXPECT_EQ(e.depart_week, c.depart) << c.saved;
        EXPECT_EQ(e.status, c.status) << c.saved;
        // Compared as Json, so the offer's kind counts as well as its value: the number 42 stays a
        // number.
        EXPECT_EQ(e.gig_offer_id, c.offer) << c.saved;
        // None of these cases saves a route.
        EXPECT_TRUE(e.route.empty()) << c.saved;
    }
    // Legs that are no records are left out; a leg keeps what it can read.
    const TravelPlanEntry legs = TravelPlanEntry::from_dict(
        Json::parse(R"({"route":[{"from":"berlin","to":"hamburg","hours":2,"cost":35},5,{"from":3,"to":"paris"}]})"));
    // The bare 5 is dropped, leaving the two objects.
    ASSERT_EQ(legs.route.size(), 2u);
    EXPECT_EQ(legs.route[0].cost, 35);
    // The first leg saves no transport.
    EXPECT_EQ(legs.route[0].transport, "");
    // A from of 3 is not a string and reads as empty, while the leg keeps its readable to.
    EXPECT_EQ(legs.route[1].from, "");
    EXPECT_EQ(legs.route[1].to, "paris");
    // A route that is a string, not an array, gives no legs.
    EXPECT_TRUE(TravelPlanEntry::from_dict(Json::parse(R"({"route":"direct"})")).route.empty());

    // A tour read from little is an active one with neutral factors.
    const Tour tour = Tour::from_dict(Json::parse(R"({"id":"weekend","stops":[{"week":3,"result":"ok"},{"result":1}],"fan_bonus":"x"})"));
    // No active key reads as an active tour.
    EXPECT_TRUE(tour.active);
    // A fan_bonus of "x" is unreadable and falls back to the neutral 1.0.
    EXPECT_EQ(tour.fan_bonus, 1.0);
    ASSERT_EQ(tour.stops.size(), 2u);
    EXPECT_EQ(tour.stops[0].result, "ok");
    // A result of 1 is not a string and reads as no result.
    EXPECT_FALSE(tour.stops[1].result.has_value());
    // Neither saved stop has a played flag, and both count as remaining.
    EXPECT_EQ(tour.stops_remaining(), 2);
}

TEST(GrowthRecords, ReadingANetworkTakesOnlyWhatWasSaved) {
    // No draws: city, genre, reputation and backstory are the rules' to draw.
    auto r = std::make_shared<ScriptedRandom>(Script{});
    // The scripted generator replaces the shared one while scope lives.
    ScopedRng scope(r);
    const NetworkSystem net = NetworkSystem::from_dict(Json::parse(
        R"({"npcs":[{"name":"X","role":5,"relationship":"high","unlocked":1},"junk",{"role":"rival","relationship":-40.5}]})"));
    ASSERT_EQ(net.npcs.size(), 2u);  // rows that are no records are left out
    EXPECT_EQ(net.npcs[0].name, "X");
    // A role of 5 is not a string and reads as "mentor".
    EXPECT_EQ(net.npcs[0].role, "mentor");
    // "high" is not a number and reads as 0.
    EXPECT_EQ(net.npcs[0].relationship, 0);
    // 1 is not a boolean, so the contact reads as not unlocked.
    EXPECT_FALSE(net.npcs[0].unlocked);
    EXPECT_EQ(net.npcs[1].role, "rival");
    // -40.5 is cut toward zero, to -40.
    EXPECT_EQ(net.npcs[1].relationship, -40);
    // City, reputation and active are not in the saved form. They come back as "", 50 and true
    // without drawing.
    EXPECT_EQ(net.npcs[1].city, "");
    EXPECT_EQ(net.npcs[1].reputation, 50);
    EXPECT_TRUE(net.npcs[1].active);
    // An npcs value that is an object rather than an array yields no contacts.
    EXPECT_TRUE(NetworkSystem::from_dict(Json::parse(R"({"npcs":{"name":"X"}})")).npcs.empty());
}
