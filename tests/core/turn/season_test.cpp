// Ten seeded years of a game with three rivals, won on time: a scripted
// human books gigs, travels, borrows, tours, sends a demo, records mixtapes
// and takes the residencies it wins, answers the dilemmas; every week the
// numbers must stay sound and the books must add up, and at four points the
// game goes through a save and a load and plays on from the loaded copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "core/base/json_io.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/career/mixtape.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/game/dilemmas.hpp"
#include "core/game/release.hpp"
#include "core/growth/loans.hpp"
#include "core/growth/tour.hpp"
#include "core/growth/travel.hpp"
#include "core/music/music_catalog.hpp"
#include "core/save/savegame.hpp"
#include "core/turn/end_week.hpp"
#include "support/temp_dir.hpp"

using namespace tv;

namespace {

// Writes 120 generated records to catalog_path(), which the test removes again at its end. Each
// field follows from the index i: i = 3 gives style Melodic Techno, artist 3, bpm 123, energy 0.8,
// hype 0.9 and price 7.99 + 3 = 10.99. Every tenth record (i = 0, 10, 20 and so on) costs nothing.
// Only i % 6 == 0 gives Techno, which makes 20 such records in all.
void write_small_catalogue() {
    const char* styles[] = {"Techno", "Deep House", "Tech House", "Melodic Techno", "Minimal", "House"};
    Json entries = Json::array();
    for (int i = 0; i < 120; ++i) {
        entries.push_back(Json{{"title", "Track " + std::to_string(i)},
                               {"artist", "Artist " + std::to_string(i % 13)},
                               {"style", styles[i % 6]},
                               {"genre", "Electronic"},
                               {"bpm", 120.0 + i % 20},
                               {"energy", 0.5 + (i % 5) / 10.0},
                               {"hype", 0.6 + (i % 5) / 10.0},
                               {"price", i % 10 == 0 ? 0.0 : 7.99 + i % 17},
                               {"id", "cat" + std::to_string(i)}});
    }
    write_json_file(catalog_path(), Json{{"entries", entries}});
}

// What the pages would do for the human in a week, as a simple player would.
class ScriptedHuman {
public:
    // Called once before each end_week_core, with its steps always in this order. The plan is
    // reset to the default every week. It is replaced by a rest-heavy plan (40 of 60 hours) only
    // while burnout risk is above 60 and burnout has not yet begun. Offers are handled before
    // travel_home, so a trip planned for a gig abroad this week keeps the way home from being
    // booked.
    void plan_week(GameState& gs, Player& p) {
        const int w = gs.current_week;
        p.week_plan = DEFAULT_WEEK_PLAN();
        if (p.burnout_risk > 60 && !p.is_burned_out) p.week_plan = Json{{"djing", 5}, {"production", 5},
                                                                        {"networking", 5}, {"social", 5},
                                                                        {"business", 0}, {"rest", 40}};
        accept_offers(gs, p);
        // Only week 3 asks for a loan, and only a loan that was granted is counted.
        if (w == 3 && apply_for_loan(p, "klein").done) ++loans_taken;
        // Weeks 12, 52, 92 and on (w % 40 == 12) start a weekend tour from the next week, unless a
        // tour is still running.
        if (w % 40 == 12 && !(p.active_tour && p.active_tour->active)) {
            p.active_tour = build_tour("weekend", p, w + 1);
            ++tours;
        }
        // A track is made every six weeks from week 2 (2, 8, 14 and so on). Every second one,
        // where w % 12 == 2 (2, 14, 26), is released at once.
        if (w % 6 == 2) produce(gs, p, w % 12 == 2);
        // Demos go out in week 7, week 33, week 59 and every 26 weeks after that.
        if (w % 26 == 7) send_demo(p, w);
        if (w == 5) buy_records(p, w);
        // Gear, residency and the way home are tried every week, after the offers of the week have
        // been taken.
        upgrade_gear(p);
        residency(p, w);
        travel_home(p, w);
    }

    // The residency the week's turn offered, taken at the club's opening offer.
    void take_residency(Player& p, const WeekResult& res, int week) {
        if (!res.resident_success) return;
        const Json& data = (*res.resident_success)["club_data"];
        // ap_ref is the application's place in resident_applications. The assertion stops the test
        // before an out-of-range index is used. The contract takes the club's start_offer, or 0
        // when it is missing, and starts this week. Marking the application accepted means
        // residency() no longer counts it as open.
        const size_t ref = data["ap_ref"].get<size_t>();
        ASSERT_LT(ref, p.resident_applications.size());
        p.resident_contracts.push_back({rec::text(data, "club_id"), rec::text(data, "club_name"),
                                        static_cast<int>(rec::whole(data, "start_offer", 0)), week});
        p.resident_applications[ref].status = "accepted";
        ++residencies;
    }

    // Read by the final expectations and recorded as test properties.
    int loans_taken = 0, tours = 0, demos = 0, mixtapes = 0, trips = 0, residencies = 0;

private:
    void accept_offers(GameState& gs, Player& p) {
        const int w = gs.current_week;
        // A booking lock skips every offer for the week.
        if (p.booking_lock) return;
        int booked = 0;
        for (BookingOffer& o : p.booking_offers) {
            // The offer week is optional, and an offer with no week compares below w, so it is
            // skipped along with past offers. At most two offers are booked a week.
            if (o.accepted || o.week < w || booked >= 2) continue;
            const bool here = !o.needs_travel || o.city_id == p.current_city;
            if (here) {
                accept(p, o);
                ++booked;
                continue;
            }
            // Now and then a gig abroad, with the journey to it.
            if (w % 8 != 0 || planned_trip(p)) continue;
            const auto route = find_route(p.current_city, o.city_id, 3);
            // An offer abroad is booked only when the money exceeds the second figure of
            // route_totals by at least 500.
            if (!route || p.money < route_totals(route).second + 500) continue;
            // The week passed on is the week before the gig, but never earlier than next week. A
            // gig in week 20 seen in week 16 gives 19; a gig in week 17 gives max(17, 16) = 17. A
            // missing offer id goes on as a null Json.
            plan_travel(p, o.city_id, std::max(w + 1, o.week.value_or(w) - 1), route, o.id ? Json(*o.id) : Json());
            accept(p, o);
            ++booked;
            ++trips;
        }
    }

    // Accepted with a set from the collection, as the set planner would.
    static void accept(Player& p, BookingOffer& o) {
        o.accepted = true;
        // The set is the first ten records of the library, or all of them when there are fewer;
        // with no records it is empty.
        const size_t n = std::min<size_t>(10, p.music_library.size());
        save_set_for_booking(p, o.set_key(), std::vector<Json>(p.music_library.begin(), p.music_library.begin() + n));
    }

    // The next controller up once the money allows it with some to spare.
    static void upgrade_gear(Player& p) {
        // Walks the ladder from the cheapest rung, skipping only the rung equal to the current
        // equipment. The first other rung needs its price plus 1500 (1850 for ctrl_mid). The call
        // returns after that rung whether it buys or not, so there is at most one purchase a week.
        static const std::pair<const char*, double> ladder[] = {
            {"ctrl_mid", 350}, {"ctrl_pro", 1200}, {"cdj_setup", 4800}, {"full_booth", 12000}};
        for (const auto& [id, price] : ladder) {
            if (p.dj_equipment == id) continue;
            if (p.money < price + 1500) return;
            p.buy_equipment(id);
            return;
        }
    }

    static bool planned_trip(const Player& p) {
        return std::any_of(p.travel_plan.begin(), p.travel_plan.end(),
                           [](const TravelPlanEntry& e) { return e.status == "planned"; });
    }

    void travel_home(Player& p, int w) {
        // Nothing is planned while the player is at home or while any trip is still pending, which
        // keeps a trip home from being added on top of a gig trip.
        if (p.current_city == p.home_city || planned_trip(p)) return;
        const auto route = find_route(p.current_city, p.home_city, 3);
        if (route) plan_travel(p, p.home_city, w + 1, route);
    }

    void produce(GameState& gs, Player& p, bool release) {
        // Quality cycles with the track count n as 0.4 + 0.05 × (n % 8). The third track (n = 2)
        // gets 0.5, the eighth gets 0.75, and the ninth goes back to 0.4.
        Track track("Season " + std::to_string(p.tracks.size()), "Techno", 0.4 + 0.05 * (p.tracks.size() % 8),
                    p.name, gs.current_week);
        p.tracks.push_back(track);
        // back() is the copy stored in the list, so the release marks the player's own track, not
        // the local one.
        if (release) release_track(gs, p, p.tracks.back());
    }

    void send_demo(Player& p, int w) {
        // Only the first unreleased track is sent, and its answer is due two weeks later. When
        // every track is released, nothing goes out and demos is not counted up.
        for (const Track& t : p.tracks) {
            if (t.released) continue;
            LabelDemo demo;
            demo.label_id = "indie_small";
            demo.label_name = "SCHATTEN RECORDS";
            demo.track_title = t.title;
            demo.track_quality = t.quality;
            demo.track_hype = t.hype;
            demo.track_genre = t.genre;
            demo.submitted_week = w;
            demo.response_week = w + 2;
            demo.status = "pending";
            p.label_demos.push_back(demo);
            ++demos;
            return;
        }
    }

    void buy_records(Player& p, int w) {
        for (const CatalogTrack& t : get_catalog_tracks(30, "", "Techno")) {
            Json entry = t.to_dict();
            entry["week_bought"] = w;
            // The price is taken without a check, so money may go below zero. week_bought dates
            // the record for the weekly hype fade.
            p.money -= t.price;
            p.music_library.push_back(std::move(entry));
        }
    }

    void residency(Player& p, int w) {
        bool open = false;
        for (ResidentApplication& app : p.resident_applications) {
            // Copied before the branch below can change app.status, so the open check uses the
            // status the week began with.
            const std::string status = app.status;
            if (status == "probeset") {
                // The residency page books the probe set of a second chance.
                const std::string club = app.club_id;
                // The probe offer is found by probe_for. Finding one means it was already booked,
                // so the application is left as it is.
                const bool offered = std::any_of(p.booking_offers.begin(), p.booking_offers.end(),
                                                 [&](const BookingOffer& o) { return o.probe_for == club; });
                if (!offered) {
                    BookingOffer set;
                    set.venue_id = club;
                    set.venue_name = app.club_name + " (Probe-Gig)";
                    set.week = w + 1;
                    set.ttl = 2;
                    set.accepted = true;
                    set.is_probeset = true;
                    set.app_ref = app.to_dict();
                    p.booking_offers.push_back(set);
                    app.status = "invited";
                    app.invite_week = w;
                }
            }
            // Pending, probeset, invited and negotiating applications all count as open and block
            // a new one.
            if (status != "rejected" && status != "accepted") open = true;
        }
        // A new application goes out only in weeks 5, 15, 25 and on, only with no open
        // application, and only with at least four records.
        if (open || w % 10 != 5 || p.music_library.size() < 4) return;
        std::vector<Json> clubs = get_available_resident_clubs(p);
        if (clubs.empty()) return;
        const Json club = clubs.front();
        const std::string club_id = rec::text(club, "club_id");
        std::vector<Json> tracklist(p.music_library.begin(), p.music_library.begin() + 6);
        const MixtapeQuality quality = calc_mixtape_quality(tracklist, club_id);
        Json mixtape = Json{{"name", "Tape " + std::to_string(w)}, {"tracklist", tracklist},
                            {"quality", quality.to_dict()}, {"week", w}};
        p.mixtapes.push_back(Mixtape::from_dict(mixtape));
        ++mixtapes;
        // The answer is due three weeks after sending. club_data keeps the whole club row for the
        // later residency steps.
        p.resident_applications.push_back(ResidentApplication::from_dict(Json{{"club_id", club_id},
                                               {"club_name", club["club_name"]},
                                               {"club_data", club},
                                               {"mixtape", mixtape},
                                               {"status", "pending"},
                                               {"week_sent", w},
                                               {"response_week", w + 3}}));
    }
};

// The numbers every player must keep sound, week after week.
void check_player(const Player& p, double& earned_before) {
    // Checked for each player after every week. earned_before carries the previous week's
    // total_earned, which must never fall (within 1e-9), and is updated here for the next call.
    // The size caps bound the lists that the turn trims.
    SCOPED_TRACE(p.name);
    for (const double v : {p.money, p.total_earned, p.reputation, p.burnout_risk, p.skill_djing,
                           p.skill_production, p.skill_networking, p.skill_social, p.skill_business})
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_GE(p.reputation, 0);
    EXPECT_LE(p.reputation, 100);
    EXPECT_GE(p.burnout_risk, 0);
    EXPECT_LE(p.burnout_risk, 100);
    EXPECT_GE(p.total_fans(), 0);
    EXPECT_GE(p.total_earned, earned_before - 1e-9);
    earned_before = p.total_earned;
    EXPECT_LE(p.gig_history.size(), 50u);
    EXPECT_LE(p.press_mentions.size(), 20u);
    EXPECT_LE(p.skill_point_log.size(), 20u);
    EXPECT_LE(p._all_transactions.size(), 200u);
    EXPECT_LE(p.finance_history.size(), 260u);
    for (const Track& t : p.tracks) ASSERT_TRUE(std::isfinite(t.hype) && std::isfinite(t.earned_total));
}

// The week's books: the history row agrees with itself and with the turn's
// finance where both count the same money.
void check_books(const Player& human, const WeekResult& res, int week) {
    // The last history row must be this week's, and its net must equal in minus out. Rent,
    // software, resident and merch must match the turn's finance within 1e-6.
    ASSERT_FALSE(human.finance_history.empty());
    const FinanceHistoryRow& row = human.finance_history.back();
    EXPECT_EQ(row.week, week);
    EXPECT_DOUBLE_EQ(row.net, row.total_in - row.total_out);
    const WeekFinance& f = res.finance;
    for (const double v : {f.total_in, f.total_out, f.gig_income, f.track_income, f.merch_income}) {
        ASSERT_TRUE(std::isfinite(v));
    }
    EXPECT_NEAR(row.rent, f.rent, 1e-6);
    EXPECT_NEAR(row.sw_costs, f.sw_costs, 1e-6);
    EXPECT_NEAR(row.resident, f.resident_income, 1e-6);
    EXPECT_NEAR(row.merch, f.merch_income, 1e-6);
}

// Save, load, save again: the two files agree but for the time of writing.
GameState through_a_save(const GameState& gs, int week) {
    SCOPED_TRACE("save at week " + std::to_string(week));
    // Each save_game call writes its own file, so the two names must differ. The loaded copy,
    // saved again, must give the same JSON once save_date, which is written anew at each save, is
    // removed from both.
    const auto first = save_game(gs, nullptr, "season");
    LoadedGame loaded = load_game(first);
    const auto second = save_game(loaded.game, nullptr, "season");
    EXPECT_NE(first, second);
    Json a = read_json_file(first);
    Json b = read_json_file(second);
    EXPECT_TRUE(a.is_object() && b.is_object());
    a.erase("save_date");
    b.erase("save_date");
    EXPECT_EQ(a.dump(), b.dump());
    // The loaded game is handed back so the season plays on from it rather than from the game that
    // was saved.
    return std::move(loaded.game);
}

}  // namespace

TEST(Season, TenYearsWithThreeRivalsKeepTheNumbersSoundAndTheBooksBalanced) {
    // Every turn flushes the highscore list to the disk: on a memory file
    // system the disk's waits stay out of the run time.
    if (std::filesystem::is_directory("/dev/shm")) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string before = tmp ? tmp : "";
        ::setenv("TMPDIR", "/dev/shm", 1);
        // TMPDIR points at /dev/shm only while isolate_home runs. Afterwards it is restored, or
        // unset when it was not set before.
        tvtest::isolate_home();
        if (tmp) ::setenv("TMPDIR", before.c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    write_small_catalogue();
    // A fixed seed makes the ten years play out the same way on every run.
    ScopedRng seeded(std::make_shared<SystemRandom>(20260520));
    GameState gs;
    gs.setup_players({"Anna"}, 3, "normal");
    gs.win_condition = "time";
    gs.phase = "playing";

    ScriptedHuman human;
    std::map<std::string, double> earned;
    long long gigs = 0, no_shows = 0, dilemmas = 0, away_weeks = 0;
    bool offered_label = false;
    for (int week = 1; week <= 520; ++week) {
        SCOPED_TRACE("week " + std::to_string(week));
        ASSERT_EQ(gs.current_week, week);
        ASSERT_EQ(gs.phase, "playing");  // no bankruptcy, no early winner
        Player& p = gs.players[0];
        // The first year autosaves as the game does; later ones skip it, as
        // an autosave of a big game costs more than the rest of its turn and
        // the autosave has checks of its own.
        if (week > 52) gs._autosave_counter = 0;
        human.plan_week(gs, p);

        // The booking callback gives every booking the same 0.15. The dilemma callback takes the
        // first option of any dilemma drawn for the human.
        const EndedWeek ended = end_week_core(
            gs, [](Player&, const BookingOffer&) { return 0.15; },
            [&](GameState& g, Player& h, const PlayedWeek&) {
                if (auto d = get_random_dilemma(h, g)) {
                    apply_dilemma_effect(h, d->options.front().effect);
                    ++dilemmas;
                }
            });
        ASSERT_EQ(ended.results.size(), gs.players.size());
        // Each gig result counts once, either as a gig or as a no-show.
        for (const GigResult& r : ended.played.results) (r.no_show() ? no_shows : gigs) += 1;
        if (p.current_city != p.home_city) ++away_weeks;
        for (const LabelDemo& d : p.label_demos) offered_label |= d.status == "offer";

        // The first result belongs to players[0], the human.
        const WeekResult& res = ended.results[0].second;
        check_books(p, res, week);
        // Taken only after this week's books have been checked.
        human.take_residency(p, res, week);
        // A name not yet in the map starts from 0.
        for (const Player& q : gs.players) check_player(q, earned[q.name]);
        EXPECT_LE(gs.news_feed.size(), 100u);
        EXPECT_LE(gs.stat_history.size(), 500u);
        // One failing week ends the run, so the same failure is not repeated for every remaining
        // week.
        if (::testing::Test::HasFailure()) return;

        if (week == 520) {
            // The turn of week 520 ends a game won on time.
            EXPECT_EQ(gs.phase, "gameover");
            EXPECT_TRUE(gs.winner.has_value());
        }
        // Saved and reloaded at weeks 4, 52, 260 and 520. The earned map is rebuilt from the
        // loaded players, so the never-falling check continues from their loaded totals.
        if (week == 4 || week == 52 || week == 260 || week == 520) {
            GameState loaded = through_a_save(gs, week);
            if (::testing::Test::HasFailure()) return;
            gs = std::move(loaded);
            earned.clear();
            for (const Player& q : gs.players) earned[q.name] = q.total_earned;
        }
    }
    // 520 turns advance the week from 1 to 521.
    EXPECT_EQ(gs.current_week, 521);

    // A season in which the human did what the script asks of it.
    const Player& p = gs.players[0];
    EXPECT_GT(gigs, 50);
    EXPECT_GT(human.trips, 0);
    EXPECT_GT(away_weeks, 0);
    EXPECT_GT(human.loans_taken, 0);
    EXPECT_GT(human.tours, 0);
    EXPECT_GT(human.demos, 0);
    EXPECT_GT(human.mixtapes, 0);
    EXPECT_GT(dilemmas, 0);
    EXPECT_GT(p.tracks.size(), 10u);
    // No-shows, residencies and the label offer are only reported, not bounded.
    RecordProperty("gigs", static_cast<int>(gigs));
    RecordProperty("no_shows", static_cast<int>(no_shows));
    RecordProperty("residencies", human.residencies);
    RecordProperty("label_offer", offered_label ? 1 : 0);
    std::filesystem::remove(catalog_path());
}
