// Three rivals through 200 seeded weeks, with a small stand-in for the
// weekly turn around them (monthly costs, new offers, skill points, remix
// requests, the stage): every week each rival's money must add up and its
// numbers stay finite and in range.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/base/json_io.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/career/remix.hpp"
#include "core/content/catalogs.hpp"
#include "core/game/booking.hpp"
#include "core/game/game_state.hpp"
#include "core/game/week_result.hpp"
#include "core/music/music_catalog.hpp"
#include "core/rivals/rival_turn.hpp"

using namespace tv;

namespace {

// Writes a 120-entry catalogue to catalog_path(). Styles cycle through six. Every tenth entry has
// price 0, and the rest cost 7.99 plus i % 17, so 7.99 to 23.99. Hype runs from 0.6 to 1.0 and bpm
// from 120 to 144.
void write_small_catalogue() {
    const char* styles[] = {"Techno", "Deep House", "Tech House", "Melodic Techno", "Minimal Techno", "Hard Techno"};
    Json entries = Json::array();
    for (int i = 0; i < 120; ++i) {
        entries.push_back(Json{{"title", "Track " + std::to_string(i)},
                               {"artist", "Artist " + std::to_string(i % 13)},
                               {"style", styles[i % 6]},
                               {"bpm", 120.0 + i % 25},
                               {"hype", 0.6 + (i % 5) / 10.0},
                               {"price", i % 10 == 0 ? 0.0 : 7.99 + i % 17},
                               {"id", "cat" + std::to_string(i)}});
    }
    Json doc = Json::object();
    doc["entries"] = entries;
    write_json_file(catalog_path(), doc);
}

// Finds the row whose "id" matches by linear search. A missing id records a non-fatal failure and
// adds 0, so the week's other checks still run.
double price_of(const std::vector<Json>& table, const std::string& id, const char* key) {
    for (const Json& row : table)
        if (rec::text(row, "id") == id) return rec::num(row, key, 0);
    ADD_FAILURE() << "no row " << id;
    return 0;
}

// An offer counts as away only if it needs travel and its city differs from the player's current
// one.
bool away(const BookingOffer& o, const Player& p) { return o.needs_travel && o.city_id != p.current_city; }

// Holds the player's state just before execute_turn. Vector sizes are kept rather than contents,
// so the week's purchases are whatever was appended past them.
struct Before {
    double money, earned;
    std::string dj;
    size_t prod, software, library, tracks;
    bool distributor;
    int gigs;
    long long away_offers;
};

Before snapshot(const Player& p) {
    return {p.money,
            p.total_earned,
            p.dj_equipment,
            p.prod_equipment.size(),
            p.software.size(),
            p.music_library.size(),
            p.tracks.size(),
            p.distributor.has_value(),
            p.gigs_played,
            std::count_if(p.booking_offers.begin(), p.booking_offers.end(),
                          [&p](const BookingOffer& o) { return away(o, p); })};
}

}  // namespace

// The same seed replays the same 200 weeks, so any failure can be reproduced.
TEST(RivalSeason, ThreeRivalsPlayTwoHundredWeeksWithTheirMoneyAddingUp) {
    write_small_catalogue();
    ScopedRng seeded(std::make_shared<SystemRandom>(20261214));
    GameState gs;
    gs.setup_players({"Anna"}, 3, "normal");
    ASSERT_EQ(gs.ai_controllers.size(), 3u);

    // Any action key outside this set fails the check at the top of each rival's week.
    const std::set<std::string> action_keys = {"tracks_bought", "tracks_produced", "gigs", "gig_income",
                                               "new_resident"};
    long long gigs = 0, bought = 0, produced = 0, released = 0, remixes = 0;
    for (int week = 1; week <= 200; ++week) {
        gs.current_week = week;
        for (auto& [name, ai] : gs.ai_controllers) {
            SCOPED_TRACE(name + " (" + ai.profile + "), week " + std::to_string(week));
            Player& p = ai.player(gs);
            // What the weekly turn would have done before the rival's turn.
            if (week % 4 == 0) p.money -= p.monthly_costs;
            // An offer expires once its week plus ttl falls behind the current week. An offer
            // without a week counts from week 0.
            std::erase_if(p.booking_offers, [week](const BookingOffer& o) { return o.week.value_or(0) + o.ttl < week; });
            for (BookingOffer& o : generate_booking_offers(gs, p)) p.booking_offers.push_back(std::move(o));
            if (week % 3 == 0) p.skill_points_earned += 1;
            if (week % 5 == 0) p.remix_offers.push_back(generate_remix_offer(p, week));

            const Before b = snapshot(p);
            WeekResult res;
            execute_turn(gs, name, &res);
            const AIActions& acts = res.ai_actions;

            for (auto it = acts.items().begin(); it != acts.items().end(); ++it)
                EXPECT_TRUE(action_keys.count(it.key())) << it.key();
            ASSERT_TRUE(std::isfinite(p.money));
            ASSERT_TRUE(std::isfinite(p.burnout_risk));
            EXPECT_GE(p.burnout_risk, 0);
            EXPECT_LE(p.burnout_risk, 100);
            EXPECT_GE(p.reputation, 0);
            EXPECT_LE(p.reputation, 100);
            EXPECT_GE(p.fans_social, 0);
            EXPECT_LE(p.music_library.size(), 300u);

            // Rivals never travel, so an offer away from home is never taken.
            EXPECT_EQ(std::count_if(p.booking_offers.begin(), p.booking_offers.end(),
                                    [&p](const BookingOffer& o) { return away(o, p); }),
                      b.away_offers);
            // Every gig recorded in the actions must also appear as a gigs_played increase.
            EXPECT_EQ(acts.count("gigs"), p.gigs_played - b.gigs);
            EXPECT_LE(acts.count("gigs"), 3);
            EXPECT_EQ(acts.count("tracks_produced"), static_cast<long long>(p.tracks.size() - b.tracks));

            // Money: income is what total_earned gained (gigs, remixes); the
            // outgoings are gear, software, a distributor's first month and
            // records; a rival in debt first gets 60..120.
            double out = 0;
            // A changed DJ setup is charged at the new item's catalogue price, and studio gear and
            // software at each appended item's price.
            if (p.dj_equipment != b.dj) out += price_of(EQUIPMENT_CATALOG(), p.dj_equipment, "price");
            for (size_t i = b.prod; i < p.prod_equipment.size(); ++i)
                out += price_of(EQUIPMENT_CATALOG(), p.prod_equipment[i], "price");
            for (size_t i = b.software; i < p.software.size(); ++i)
                out += price_of(SOFTWARE_CATALOG(), p.software[i], "onetime");
            if (p.distributor && !b.distributor) out += price_of(DISTRIBUTOR_CATALOG(), *p.distributor, "monthly");
            // Income and known outgoings are removed from the money change, leaving the debt floor
            // minus record prices. For example, money 500 to 470 with no income and no gear leaves
            // rest -30, meaning 30 spent on records.
            const double rest = p.money - b.money - (p.total_earned - b.earned) + out;  // floor - records
            const long long n = acts.count("tracks_bought");
            double records = 0;
            long long found = 0;
            for (const Json& e : p.music_library) {
                // Only records stamped with this week's week_bought count as bought this week.
                if (rec::whole(e, "week_bought", -1) != week) continue;
                records += rec::num(e, "price", 0);
                ++found;
            }
            // A rival that started in debt buys nothing, and its money rises by a floor payment of
            // 60 to 120.
            if (b.money < 0) {
                EXPECT_EQ(n, 0);
                EXPECT_GE(rest, 60 - 1e-6);
                EXPECT_LE(rest, 120 + 1e-6);
            } else if (found == n) {
                EXPECT_NEAR(-rest, records, 1e-6);
            } else {
                // Some of the week's records made room again at once.
                EXPECT_GE(-rest, 7.99 * static_cast<double>(n) - 1e-6);
                EXPECT_LE(-rest, 24.99 * static_cast<double>(n) + 1e-6);
            }

            gigs += acts.count("gigs");
            bought += n;
            produced += acts.count("tracks_produced");
            // Stops at the first failing week, so one broken rule does not repeat across hundreds
            // of weeks.
            if (::testing::Test::HasFailure()) return;
        }
        // Stages are updated once a week, after every rival has had its turn.
        for (Player& p : gs.players) p.update_stage();
    }
    for (const auto& [name, ai] : gs.ai_controllers) {
        const Player& p = ai.player(gs);
        released += std::count_if(p.tracks.begin(), p.tracks.end(), [](const Track& t) { return t.released; });
        remixes += static_cast<long long>(p.completed_remixes.size());
    }
    // A season in which the rivals did everything a rival does.
    EXPECT_GT(gigs, 0);
    EXPECT_GT(bought, 0);
    EXPECT_GT(produced, 0);
    EXPECT_GT(released, 0);
    EXPECT_GT(remixes, 0);
    // Removes the catalogue so later tests do not read it.
    std::filesystem::remove(catalog_path());
}
