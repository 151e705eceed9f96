/*
 * Builds one fixed mid-game state and the helpers the save tests use to compare files. mid_game
 * seeds the generator and sets up the human with three rivals. It fills the human through
 * fill_human and each rival through fill_rival, records 36 weeks of news and statistics, and
 * leaves the game in week 37 with two rival chart tracks. Several records copy library entries by
 * index, so the order of the pushes in fill_human decides what they hold. first_difference reports
 * the first path where two JSON documents part, and read_without_date drops save_date so two
 * writes can be compared.
 */
#pragma once
// A game in its middle for the save tests: a human and three rivals set up
// as a new game would, then every kind of record a save holds filled in by
// hand (offers, loans, a tour, a label contract, an own label, remixes, a
// mixtape, a residency, a collection), plus the files' helpers.

#include <filesystem>
#include <memory>
#include <string>

#include "core/base/json_io.hpp"
#include "core/base/random.hpp"
#include "core/game/calendar.hpp"
#include "core/game/game_state.hpp"
#include "core/game/stats.hpp"
#include "core/save/savegame.hpp"

namespace savefx {

using tv::Json;

// Every field is derived from i. For i = 13: id "cat13", artist "Artist 6", bpm 128.5 (13 % 9 =
// 4), energy 0.65 (13 % 4 = 1) and hype 0.7 (13 % 5 = 3).
inline Json bought_record(int i, const std::string& style, int week) {
    return Json{{"id", "cat" + std::to_string(i)},
                {"title", "Track " + std::to_string(i)},
                {"artist", "Artist " + std::to_string(i % 7)},
                {"style", style},
                {"genre", style},
                {"bpm", 124.5 + i % 9},
                {"energy", 0.55 + (i % 4) / 10.0},
                {"hype", 0.4 + (i % 5) / 10.0},
                {"price", 9.99},
                {"year", 2019},
                {"label", "Kompakt"},
                {"thumb", "https://img.example/" + std::to_string(i) + ".jpg"},
                {"cover_b64", "QkFTRTY0Q09WRVI="},
                {"key", "8A"},
                {"week_bought", week},
                // What the page attaches while it runs; never saved.
                {"_local_cover", Json{{"w", 64}, {"h", 64}}},
                {"_row", i}};
}

inline void fill_human(tv::GameState& gs, tv::Player& p) {
    using namespace tv;
    p.money = 1234.56;
    p.total_earned = 4321.5;
    p.reputation = 42.5;
    p.skill_djing = 37.25;
    p.fans_local = 900;
    p.fans_social = 250;
    p.fans_streaming = 120;
    p.set_fans_hardcore(77);
    // The three tiers add to 1,270, the same total as the local, social and streaming fans at 900
    // + 250 + 120.
    p.set_fans_regular(400);
    p.set_fans_casual(793);
    p.prod_equipment = {"monitors", "synth"};
    p.software = {"pirated_daw", "serato"};
    p.stage = 2;
    p.gigs_played = 14;
    p.gigs_this_month = 2;
    p.best_venue = "club_klein";
    p.has_agent = true;
    p.burnout_risk = 33.5;
    p.weeks_played = 36;
    p.week_plan = Json{{"djing", 20}, {"production", 12}, {"networking", 8}, {"social", 5}, {"business", 5}, {"rest", 10}};
    // Twelve mentions with a last argument of 1 to 12; the third argument is false for i = 0, 3, 6
    // and 9, so eight are true and four false.
    for (int i = 0; i < 12; ++i) p.add_press_mention("auto", "Mention " + std::to_string(i), i % 3 != 0, i + 1);

    // Library entries 0 to 5 are bought records, Techno for even i and House for odd i, bought in
    // weeks 3 to 8; the own production lands at index 6 and the remix at 7.
    for (int i = 0; i < 6; ++i) p.music_library.push_back(bought_record(i, i % 2 ? "House" : "Techno", 3 + i));
    // Its title, genre, 0.71 and week 20 match the values passed to the first track built near the
    // end of this function.
    Json own = {{"title", "BASSWERK 404"}, {"artist", p.name}, {"genre", "Techno"}, {"style", "Techno"},
                {"quality", 0.71},          {"hype", 0.6},      {"bpm", 132},         {"energy", 0.8},
                {"label", ""},              {"year", 2026},     {"cover_b64", ""},    {"price", 0.0},
                {"week_bought", 20},        {"track_type", "own_production"}, {"_track_ref", 0}};
    p.music_library.push_back(own);
    // The remix entry carries keys no bought record has, including an object as a value.
    p.music_library.push_back(Json{{"title", "Nachtzug (Remix)"}, {"original_artist", "Ellen K"},
                                   {"track_type", "remix"}, {"musical_key", "5A"}, {"bpm", 128}, {"energy", 0.7},
                                   {"hype", 0.5}, {"price", 0.0}, {"week_bought", 30},
                                   {"nested", Json{{"a", 1}}}});

    BookingOffer o;
    o.id = "club_klein_w38_4821";
    o.venue_id = "club_klein";
    o.venue_name = "Club Klein";
    o.fee = 180;
    o.week = 38;
    o.accepted = true;
    p.booking_offers.push_back(o);
    // The second offer reuses o. It keeps the first offer's fields until each is overwritten, and
    // only it gets is_world_club and fee_gross, since the first was pushed before these were set.
    o.id = "tresor_w40_1111";
    o.venue_id = "tresor";
    o.venue_name = "Tresor";
    o.fee = 450;
    o.week = 40;
    o.accepted = false;
    o.is_world_club = true;
    o.fee_gross = 500;
    p.booking_offers.push_back(o);
    // Keyed by the first offer's id. The set copies library entries 0, 2 and 6 (two bought Techno
    // records and the own production), so it relies on the push order above.
    p.booking_sets["club_klein_w38_4821"] = {p.music_library[0], p.music_library[2], p.music_library[6]};

    ActiveLoan loan;
    loan.id = "micro";
    loan.name = "Mikrokredit";
    loan.remaining = 612.5;
    loan.weekly_payment = 55.25;
    loan.weeks_left = 11;
    loan.original = 500;
    p.loans.push_back(loan);

    // Three gigs at Club Klein in weeks 30 to 32, with fees 150 to 152 and crowd scores 0.61, 0.71
    // and 0.81; only the middle one is "GREAT".
    for (int i = 0; i < 3; ++i) {
        GigHistoryEntry g;
        g.venue_id = "club_klein";
        g.venue = "Club Klein";
        g.venue_name = "Club Klein";
        g.result = i == 1 ? "GREAT" : "OK";
        g.crowd_score = 0.61 + i * 0.1;
        g.fee = 150 + i;
        g.fans_gain = 20 + i;
        g.week = 30 + i;
        p.gig_history.push_back(g);
    }

    Tour tour;
    tour.id = "regional";
    tour.name = "Regional Tour";
    tour.player_name = p.name;
    tour.start_week = 36;
    tour.end_week = 39;
    tour.slots = 2;
    tour.fan_bonus = 1.2;
    // Stop 0 is Leipzig in week 37, played with result "great"; stop 1 is Hamburg in week 38,
    // unplayed and without a result. Their venue ids become "tour_leipzig" and "tour_hamburg".
    for (int i = 0; i < 2; ++i) {
        TourStop s;
        s.city = i ? "hamburg" : "leipzig";
        s.scope = "regional";
        s.venue_id = "tour_" + s.city;
        s.week = 37 + i;
        s.fee = 300;
        s.travel_cost = 40;
        s.played = i == 0;
        if (s.played) s.result = "great";
        tour.stops.push_back(s);
    }
    p.active_tour = tour;

    LabelContract c;
    c.label_id = "ostgut";
    c.label_name = "Ostgut";
    c.tier = 3;
    c.player_name = p.name;
    c.signed_week = 20;
    c.end_week = 72;
    c.advance = 1500;
    c.advance_recouped = 312.4;
    c.album_deadline = 60;
    c.clauses.push_back(ContractClause{"promo_support", "Promo", "hype", false});
    c.has_promo = true;
    p.label_contract = c;

    OwnLabel label;
    label.name = "NACHTWERK";
    label.owner = p.name;
    label.founded_week = 25;
    SignedArtist a;
    a.name = "Mira";
    a.genre = "Techno";
    a.advance = 1000;
    a.advance_paid = 1000;
    a.signed_week = 26;
    label.artists.push_back(a);
    DemoTape demo;
    demo.artist_name = "Kai";
    demo.artist_genre = "Acid";
    demo.week_received = 35;
    label.demo_tapes.push_back(demo);
    p.own_label = label;

    RemixOffer r;
    r.id = "rmx_1";
    r.artist = "Ellen K";
    r.label = "Bpitch";
    r.track_name = "Nachtzug";
    r.fee = 400;
    r.deadline = 40;
    r.week_offered = 35;
    r.status = "accepted";
    p.remix_offers.push_back(r);
    p.active_remix = r;
    // done starts as a copy of the accepted offer, so both share artist, label and track. It goes
    // into both remix_offers and completed_remixes, leaving two offers in the list.
    RemixOffer done = r;
    done.id = "rmx_0";
    done.status = "completed";
    done.grade = "A";
    done.feedback = "Stark";
    done.week_completed = 30;
    done.streaming_active = true;
    p.remix_offers.push_back(done);
    p.completed_remixes.push_back(done);

    // The tracklist copies library entries 0, 1, 2 and 6; the same document also serves as the
    // mixtape inside the resident application below.
    Json mixtape = {{"name", "Sommer Mix"},
                    {"tracklist", Json::array({p.music_library[0], p.music_library[1], p.music_library[2],
                                               p.music_library[6]})},
                    {"quality", Json{{"score", 61}, {"grade", "B"}}},
                    {"week", 33},
                    {"_page", "x"}};
    p.mixtapes.push_back(Mixtape::from_dict(mixtape));
    p.resident_applications.push_back(ResidentApplication::from_dict(Json{{"club_id", "kater_blau"},
                                           {"club_name", "Kater Blau"},
                                           {"club_data", Json{{"club_id", "kater_blau"}, {"base_fee", 90}}},
                                           {"mixtape", mixtape},
                                           {"status", "pending"},
                                           {"week_sent", 34},
                                           {"response_week", 37}}));
    p.resident_contracts.push_back(ResidentContract{"watergate", "Watergate", 120, 30});

    Track t1("BASSWERK 404", "Techno", 0.71, p.name, 20);
    t1.released = true;
    t1.release_week = 21;
    t1.streams = 12000;
    t1.hype = 0.44;
    t1.earned_total = 48.25;
    t1.label = "NACHTWERK";
    t1.label_own = true;
    t1.style = "Techno";
    t1.key = "8A";
    t1.bpm = 132;
    t1.energy = 0.8;
    t1.went_viral = true;
    p.tracks.push_back(t1);
    // The second track is built from constructor arguments only and keeps every other field at its
    // default.
    p.tracks.emplace_back("Skizze", "House", 0.4, p.name, 36);

    p.city_rep.emplace();
    p.city_rep->add("berlin", 30);
    p.city_rep->add("paris", 5);
    // The row balances: net is 300 in minus 350 out, -50, and balance equals the money set at the
    // top.
    FinanceHistoryRow row;
    row.week = 36;
    row.year = 1;
    row.week_in_year = 36;
    row.gig_income = 300;
    row.rent = 350;
    row.total_in = 300;
    row.total_out = 350;
    row.net = -50;
    row.balance = 1234.56;
    p.finance_history.push_back(row);
    PlannedEvent ev;
    ev.format_id = "warehouse";
    ev.name = "Lagerhalle";
    ev.player_name = p.name;
    ev.week_planned = 40;
    ev.capacity = 300;
    ev.venue_cost = 800;
    ev.ticket_price = 15;
    p.planned_events.push_back(ev);
    p.second_homes.push_back(SecondHome{"hamburg", 120, 240, 30});
    TravelPlanEntry trip;
    trip.destination = "hamburg";
    trip.arrive_week = 38;
    trip.depart_week = 37;
    trip.route.push_back(TravelLeg{"berlin", "hamburg", 2, 40, "train"});
    trip.total_hours = 2;
    trip.total_cost = 40;
    // Matches the venue id of the unplayed Hamburg tour stop.
    trip.gig_offer_id = "tour_hamburg";
    p.travel_plan.push_back(trip);
    p.current_city = "leipzig";

    p.achievements = {"first_gig", "ten_gigs"};
    p.merch_unlocked = true;
    p.merch_income_weekly = 40;
    p.merch_items = {"shirts", "poster"};
    p._merch_notified = {100, 1000, 200};
    p.endgame_achieved = {"vinyl_legend"};
    p.endgame_gig_fee_bonus = 0.1;
    p.weekly_income_bonus = 25;
    p.blacklisted_venues = {{"berghain", 3}};
    p.venue_blacklist = {"berghain"};
    p.equipment_wear = {{"ctrl_cheap", 0.35}};
    p.fan_plateau_weeks_left = 2;
    p.burnout_survived = true;
    p.stream_cut = 0.2;
    p.stream_cut_weeks = 3;
    p.skill_path = "mixing";
    p.skill_tree_unlocked = {"mix_1", "mix_2"};
    p.skill_points_earned = 5;
    p.skill_points_spent = 3;
    p.skill_point_log = {"W10 +1", "W20 +1"};
    p._prod_done_week = 36;
    p.distributor = "distrokid";
    p.label_demos.push_back(LabelDemo::from_dict(Json{{"label_id", "ostgut"}, {"status", "pending"}, {"response_week", 38}}));
    p.pending_remixes.push_back(PendingRemix{"Bpitch", 300, 41, 37, "open", std::nullopt, std::nullopt});
    p.career_path = tv::CareerPath("dj");
    // The current set copies library entries 3 and 4, one House and one Techno record.
    p.current_set = {p.music_library[3], p.music_library[4]};
    // The locked plan is a copy of the week plan set near the top.
    p._locked_week_plan = p.week_plan;
    (void)gs;
}

// Values grow with n. Rival 1 gets 2,111.25 money, reputation 21, 600 social fans and records
// cat110 to cat114. Rival 3 gets 2,333.75, 23, 1,200 and cat130 to cat134, so no id collides with
// the human's cat0 to cat5.
inline void fill_rival(tv::Player& p, int n) {
    p.money = 2000 + n * 111.25;
    p.reputation = 20 + n;
    p.fans_social = 300 * (n + 1);
    for (int i = 0; i < 5; ++i) p.music_library.push_back(bought_record(100 + 10 * n + i, "Tech House", 5 + i));
    p.tracks.emplace_back("Rival " + std::to_string(n), "Techno", 0.5, p.name, 12);
    p.resident_contracts.push_back(tv::ResidentContract{"club_" + std::to_string(n), "Club", 100, 20});
    // Only rival 1 is burned out, with two weeks left and a week plan of its own.
    p.is_burned_out = n == 1;
    p.burnout_weeks_left = n == 1 ? 2 : 0;
    if (n == 1) p.week_plan = Json{{"djing", 0}, {"production", 0}, {"network", 10}, {"social", 0}, {"rest", 50}};
}

// The mid-game state: week 37 of a "money" game on "normal".
inline tv::GameState mid_game() {
    using namespace tv;
    // A fixed seed keeps the generated players the same from call to call.
    ScopedRng seeded(std::make_shared<SystemRandom>(20260305));
    GameState gs;
    gs.setup_players({"Anna"}, 3, "normal");
    gs.win_condition = "money";
    gs.phase = "playing";
    fill_human(gs, gs.players[0]);
    // Players after index 0 are the rivals, passed to fill_rival as 1 to 3.
    for (std::size_t i = 1; i < gs.players.size(); ++i) fill_rival(gs.players[i], static_cast<int>(i));
    // Weeks 1 to 36 each get a news item, tied to the human in odd weeks and to no player in even
    // ones, and each is recorded with current_week set to that week.
    for (int w = 1; w <= 36; ++w) {
        gs.current_week = w;
        gs.add_news("Woche " + std::to_string(w), w % 2 ? &gs.players[0] : nullptr, "good", "news_key",
                    Json{{"week", w}});
        record_week(gs);
    }
    // The game is left in week 37, after the 36 recorded weeks.
    gs.current_week = 37;
    // Chart entries for rivals 1 and 2, under their own names and colours.
    gs.chart_system->add_ai_track("Rivalen-Hit", gs.players[1].name, gs.players[1].color, "Techno", 0.6, 30);
    gs.chart_system->add_ai_track("Zweiter Hit", gs.players[2].name, gs.players[2].color, "House", 0.4, 33);
    return gs;
}

inline tv::GameCalendar some_calendar() {
    tv::GameCalendar cal;
    // One gig that matches the accepted booking offer: week 38, Club Klein, 180.
    cal.add_gig(38, "Club Klein", 180, "Anna");
    return cal;
}

// Where two documents first differ ("players[0].tracks[1].label: ..."), or
// nothing when they are the same, keys and their order included.
inline std::string first_difference(const Json& a, const Json& b, const std::string& at = "") {
    // A type mismatch is reported before anything else is looked at.
    if (a.type() != b.type()) return at + ": " + a.type_name() + " against " + b.type_name();
    if (a.is_object()) {
        // Both objects are walked in step, so the same keys in another order differ at the first
        // swapped key. Paths put a dot before each key, so a difference reached from the root
        // reads ".players[0].tracks[1].label".
        auto i = a.begin();
        auto j = b.begin();
        for (; i != a.end() && j != b.end(); ++i, ++j) {
            if (i.key() != j.key()) return at + ": key " + i.key() + " against " + j.key();
            const std::string d = first_difference(i.value(), j.value(), at + "." + i.key());
            if (!d.empty()) return d;
        }
        // A size mismatch is only reported once every shared key has matched.
        if (i != a.end() || j != b.end()) return at + ": " + std::to_string(a.size()) + " keys against " +
                                                  std::to_string(b.size());
        return "";
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return at + ": " + std::to_string(a.size()) + " elements against " + std::to_string(b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            const std::string d = first_difference(a[k], b[k], at + "[" + std::to_string(k) + "]");
            if (!d.empty()) return d;
        }
        return "";
    }
    // Scalars are compared by their dumped text, which the message shows for both sides.
    if (tv::dump_json(a) != tv::dump_json(b)) return at + ": " + tv::dump_json(a) + " against " + tv::dump_json(b);
    return "";
}

// The file as JSON, without the one key that differs between two writes.
inline Json read_without_date(const std::filesystem::path& path) {
    Json d = tv::read_json_file_strict(path);
    d.erase("save_date");
    return d;
}

}  // namespace savefx
