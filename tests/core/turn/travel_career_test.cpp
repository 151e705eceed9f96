// A seeded Normal career of a year, driven only through what the booking and
// travel pages call: it takes the offers the booking page shows with a net
// above nothing, presses PLAN TRAVEL for every gig it would miss, and books
// the way home from the travel page once nothing keeps it away. It must
// never be stranded: no journey it asks for is refused, no gig it travels
// for is missed, and it is never away without a gig there or the way home
// booked.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/base/json_io.hpp"
#include "core/base/random.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/game/booking_actions.hpp"
#include "core/game/dilemmas.hpp"
#include "core/game/shop.hpp"
#include "core/music/music_catalog.hpp"
#include "core/growth/travel.hpp"
#include "core/turn/end_week.hpp"

using namespace tv;

namespace {

struct Tally {
    int accepted_abroad = 0;
    int journeys = 0;
    int homecomings = 0;
    int away_weeks = 0;
    int gigs = 0;
    int no_shows = 0;
};

// The booking page: every open offer the page lets the player accept (with
// `heed_net`, only those whose net after the journey's fare and hotel is
// above nothing), with a set from the collection as the set planner saves.
void take_offers(GameState& gs, Player& p, bool heed_net, Tally& tally) {
    for (std::size_t i = 0; i < p.booking_offers.size(); ++i) {
        const BookingOffer& o = p.booking_offers[i];
        if (o.accepted || check_accept_offer(p, gs, i)) continue;
        const GigTrip trip = gig_trip(p, o, gs.current_week);
        if (heed_net && trip.net <= 0) continue;
        // The page warns of a fare the money does not cover; the player heeds it.
        if (trip.needed && o.city_id != home_of(p) && p.money < static_cast<double>(trip.fare)) continue;
        ASSERT_TRUE(accept_offer(p, gs, i).done);
        tally.accepted_abroad += trip.needed;
        const std::size_t n = std::min<std::size_t>(10, p.music_library.size());
        save_set_for_booking(p, o.set_key(), std::vector<Json>(p.music_library.begin(), p.music_library.begin() + n));
    }
}

// PLAN TRAVEL on every booked card that shows it, as often as the rebuilt
// page shows one (a journey planned for one gig may take the player away
// from the city of another).
void plan_journeys(GameState& gs, Player& p, Tally& tally) {
    for (int pass = 0; pass < 4; ++pass) {
        bool planned = false;
        for (std::size_t i = 0; i < p.booking_offers.size(); ++i) {
            const BookingOffer& o = p.booking_offers[i];
            if (!o.accepted || gig_reached(p, o)) continue;
            const Outcome out = quick_travel(p, gs, i);
            ASSERT_TRUE(out.done) << o.venue_name << " in " << o.city_id << ", week " << o.week.value_or(0) << ": "
                                  << out.text();
            ++tally.journeys;
            planned = true;
        }
        if (!planned) return;
    }
}

bool going_anywhere(const Player& p) {
    return std::any_of(p.travel_plan.begin(), p.travel_plan.end(),
                       [](const TravelPlanEntry& e) { return e.status == "planned"; });
}

bool gig_here_ahead(const Player& p) {
    return std::any_of(p.booking_offers.begin(), p.booking_offers.end(), [&](const BookingOffer& o) {
        return o.accepted && o.needs_travel && o.city_id == p.current_city;
    });
}

// The travel page: home at the end of this week once nothing keeps the
// player away. Never refused, whatever the money.
void travel_home(GameState& gs, Player& p, Tally& tally) {
    if (p.current_city == home_of(p) || going_anywhere(p) || gig_here_ahead(p)) return;
    const Outcome out = book_journey(p, home_of(p), gs.current_week, gs.current_week, JourneyPage::travel);
    ASSERT_TRUE(out.done) << "money " << p.money << ": " << out.text();
    ++tally.homecomings;
}

// A small catalogue for the record shop: a new player's first records.
void write_catalogue() {
    const char* styles[] = {"Techno", "Deep House", "Tech House", "Minimal"};
    Json entries = Json::array();
    for (int i = 0; i < 60; ++i)
        entries.push_back(Json{{"title", "Track " + std::to_string(i)}, {"artist", "Artist " + std::to_string(i % 9)},
                               {"style", styles[i % 4]}, {"genre", "Electronic"}, {"bpm", 122.0 + i % 8},
                               {"energy", 0.6}, {"hype", 0.7}, {"price", 1.99}, {"id", "c" + std::to_string(i)}});
    write_json_file(catalog_path(), Json{{"entries", entries}});
}

}  // namespace

TEST(TravelCareer, AYearOnNormalFollowingTheGamesOwnOffersIsNeverStranded) {
    write_catalogue();
    // A player who reads the net, and one who takes whatever the page lets it.
    for (const bool heed_net : {true, false}) {
        SCOPED_TRACE(heed_net ? "heeding the net" : "taking every offer");
        ScopedRng seeded(std::make_shared<SystemRandom>(20260611));
        GameState gs;
        gs.setup_players({"Anna"}, 1, "normal");
        gs.phase = "playing";
        // The record shop first, as a new player does: twenty records to play.
        for (const CatalogTrack& t : get_catalog_tracks(20, "", "Techno"))
            ASSERT_TRUE(buy_record(gs.players[0], t, 1).done);
        Tally tally;
        for (int week = 1; week <= 52; ++week) {
            SCOPED_TRACE("week " + std::to_string(week));
            ASSERT_EQ(gs.current_week, week);
            ASSERT_EQ(gs.phase, "playing");
            Player& p = gs.players[0];
            take_offers(gs, p, heed_net, tally);
            plan_journeys(gs, p, tally);
            travel_home(gs, p, tally);
            if (::testing::Test::HasFatalFailure()) return;
            // Every gig it took is reached by the journeys it planned.
            ASSERT_TRUE(get_travel_warning(p, week).empty());
            // Away only for a gig there still to come, or with a journey booked.
            if (p.current_city != home_of(p))
                EXPECT_TRUE(gig_here_ahead(p) || going_anywhere(p)) << "stranded in " << p.current_city;

            const EndedWeek ended = end_week_core(
                gs, [](Player&, const BookingOffer&) { return 0.1; },
                [](GameState& g, Player& h, const PlayedWeek&) {
                    if (auto d = get_random_dilemma(h, g)) apply_dilemma_effect(h, d->options.front().effect);
                });
            for (const GigResult& r : ended.played.results) (r.no_show() ? tally.no_shows : tally.gigs) += 1;
            EXPECT_EQ(tally.no_shows, 0) << "a gig it travelled for was missed";
            tally.away_weeks += p.current_city != home_of(p);
        }
        EXPECT_NE(gs.phase, "gameover");
        EXPECT_GT(tally.gigs, 10);
        // The year took it abroad, and back.
        EXPECT_GT(tally.accepted_abroad, 0);
        EXPECT_GT(tally.journeys, 0);
        EXPECT_GT(tally.homecomings, 0);
        EXPECT_GT(tally.away_weeks, 0);
    }
    std::filesystem::remove(catalog_path());
}
