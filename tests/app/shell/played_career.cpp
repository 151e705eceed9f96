/*
 * Plays a seeded year of one player's career through the game's own actions and writes the user's
 * own content files. played_career sets up a single player with a head start. It then runs 52
 * passes: fixed actions on fixed passes, a studio session and releases every third pass, and label
 * business and offers every pass, before end_week_core closes the week. Each action runs only when
 * its check_ counterpart comes back false or empty, so an action the game refuses is skipped, not
 * forced. write_custom_content writes gear, software, an event, a style and a club, and returns
 * the German and English texts it wrote.
 */
#include "played_career.hpp"

#include <algorithm>

#include "core/base/random.hpp"
#include "core/career/mixtape.hpp"
#include "core/career/remix.hpp"
#include "core/career/residency.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/custom_styles.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/booking_actions.hpp"
#include "core/game/contacts.hpp"
#include "core/game/event_booking.hpp"
#include "core/game/finance_view.hpp"
#include "core/game/label_actions.hpp"
#include "core/game/production.hpp"
#include "core/game/release.hpp"
#include "core/game/shop.hpp"
#include "core/growth/endgame.hpp"
#include "core/growth/skilltree.hpp"
#include "core/growth/tour.hpp"
#include "core/turn/end_week.hpp"

using namespace tv;

namespace tvstart {

namespace {

// The custom texts, German first: words the other language has none of.
struct Pair {
    const char* de;
    const char* en;
};
// write_custom_content writes these seven pairs and returns them in this order: gear name and
// description, software name and description, event text, club name and description.
const Pair kGearName{"Kellerpult Eigenbau", "Basement deck homemade"};
const Pair kGearDesc{"Zusammengeschraubt aus Omas Plattenspieler", "Screwed together from grandma's record player"};
const Pair kSoftName{"Klangschmiede Werkstatt", "Soundsmith workshop"};
const Pair kSoftDesc{"Spürt jeden Fehler im Mixdown auf", "Tracks down every fault in the mixdown"};
const Pair kEventText{"Der Nachbar klopft wütend an die Wand", "The neighbour knocks angrily on the wall"};
const Pair kClubName{"Kellergewölbe Mitte", "Vaulted cellar central"};
const Pair kClubDesc{"Feuchte Wände, wummernder Bass", "Damp walls, thumping bass"};

// Walks the studio minigame with answers taken from the session's own drawn values; any refusal or
// failed step ends the session without a track.
void one_session(GameState& gs, Player& p) {
    if (check_start_production(p, gs.current_week)) return;
    StudioSession s = open_studio_session(p, gs);
    // A crashed session goes to spend_crashed_session and production never starts.
    if (s.crashed) {
        spend_crashed_session(p, gs.current_week);
        return;
    }
    // The session's style may be absent; an empty string is passed then.
    if (!start_production(p, gs.current_week, s.genre, s.style.value_or(""))) return;
    finish_beat(s, {beat_points(50), beat_points(50), beat_points(50)});
    draw_melody(s, p.skill_production);
    finish_melody(s, s.sequence);
    draw_mix_bands(s);
    std::vector<int> centres;
    // Each band is set exactly to its target, so the mix answer equals the drawn centres.
    for (const MixBand& b : s.bands) centres.push_back(b.target);
    finish_mix(s, centres);
    if (!confirm_production(p, s, ProductionChoice{}, gs)) return;
    name_production(p, s, "");
}

// Releases the tracks made so far but the newest, which may go to a label
// as a demo first.
void release_older(GameState& gs, Player& p) {
    // Writing i + 1 < size instead of i < size - 1 keeps the unsigned size from wrapping when
    // there are no tracks; with 3 tracks, indices 0 and 1 are released and 2 is kept.
    for (std::size_t i = 0; i + 1 < p.tracks.size(); ++i)
        if (!check_release_own_track(p, i)) release_own_track(gs, p, i);
}

void accept_offers(GameState& gs, Player& p) {
    // Offers already accepted are skipped, so running this every week accepts each offer once.
    for (std::size_t i = 0; i < p.booking_offers.size(); ++i)
        if (!p.booking_offers[i].accepted && !check_accept_offer(p, gs, i)) accept_offer(p, gs, i);
}

// w is the loop counter from 0 to 51 and drives the schedule; week is the game's current week,
// which the actions receive.
void label_business(GameState& gs, Player& p, int w) {
    const int week = gs.current_week;
    if (!p.label_contract) {
        // Without a contract, takes the first label offer the check allows, at most one per week.
        for (std::size_t i = 0; i < p.label_demos.size(); ++i)
            if (!check_accept_label_offer(p, i)) {
                accept_label_offer(p, week, i);
                break;
            }
        // The newest track goes as a demo to both labels in turn, each submission checked on its
        // own.
        for (const char* label : {"indie_small", "indie_mid"})
            if (!p.tracks.empty() && !check_submit_demo(p, week, label, p.tracks.size() - 1))
                submit_demo(p, week, label, p.tracks.size() - 1);
    }
    // The second running_label test lets a label founded here sign and campaign in the same week.
    if (!running_label(p) && !check_found_label(p)) found_label(p, week, "Kellerlabel", "Techno");
    if (running_label(p)) {
        for (std::size_t i : pending_tapes(p))
            if (!check_sign_tape(p, i, 1000, 0.5)) {
                sign_tape(p, week, i, 1000, 0.5);
                break;
            }
        // Campaigns at w = 0, 10, 20, 30, 40 and 50.
        if (w % 10 == 0 && !check_start_label_campaign(p, "press_release")) start_label_campaign(p, week, "press_release");
        const auto pressable = pressable_tracks(p);
        if (w == 40 && !pressable.empty()) {
            const std::string title = p.tracks[pressable.front()].title;
            if (!check_order_vinyl(p, "single", title)) order_vinyl(p, week, "single", title);
        }
    }
}

}  // namespace

CustomTexts write_custom_content() {
    // Writes one text three times: German under the plain key as default, and under key_de and
    // key_en; for "name" that gives name, name_de and name_en.
    auto texts = [](Json& row, const char* key, const Pair& pair) {
        row[key] = pair.de;
        row[std::string(key) + "_de"] = pair.de;
        row[std::string(key) + "_en"] = pair.en;
    };
    Json gear{{"id", "custom_dj_1"}, {"cat", "dj"}, {"price", 90}, {"quality", 0.5}};
    texts(gear, "name", kGearName);
    texts(gear, "desc", kGearDesc);
    save_custom_entries("custom_equipment.json", {gear});
    Json soft{{"id", "custom_sw_1"}, {"monthly", 0}, {"onetime", 99},     {"prod_quality", 0.1},
              {"dj_quality", 0.0},   {"crash_risk", 0.0}};
    texts(soft, "name", kSoftName);
    texts(soft, "desc", kSoftDesc);
    save_custom_entries("custom_software.json", {soft});
    Json event{{"id", "custom_event_1"}, {"type", "bad"}, {"prob", 0.2}, {"money", -50}, {"fans", 0}, {"reputation", 0}};
    texts(event, "text", kEventText);
    save_custom_entries("custom_events.json", {event});
    // The style has no Pair, so it gets no per-language texts and is not among the returned ones.
    save_custom_entries("custom_styles.json", {Json{{"name", "Dub Disco"}, {"bpm_lo", 110}, {"bpm_hi", 122}, {"aliases", ""}}});
    Json club{{"city_id", "berlin"}, {"id", "kellergewoelbe"}, {"capacity", 300},  {"min_rep", 0},
              {"min_stage", 0},      {"base_fee", 200},      {"fee_base", 200},   {"max_fee", 300},
              {"styles", {"Techno"}}, {"bpm_range", {125, 145}}, {"prestige", 1}, {"personality", "fair"},
              {"_custom", true}};
    texts(club, "name", kClubName);
    club["club_name"] = kClubName.de;
    club["club_name_en"] = kClubName.en;
    texts(club, "desc", kClubDesc);
    save_custom_clubs({club});

    CustomTexts out;
    // The two lists run parallel: index i of each holds the two sides of the same pair.
    for (const Pair* pair : {&kGearName, &kGearDesc, &kSoftName, &kSoftDesc, &kEventText, &kClubName, &kClubDesc}) {
        out.german.push_back(QString::fromUtf8(pair->de));
        out.english.push_back(QString::fromUtf8(pair->en));
    }
    return out;
}

std::unique_ptr<GameState> played_career() {
    // Fixed seed for the game's random source while seeded lives, so each call plays the same
    // year.
    ScopedRng seeded(std::make_shared<SystemRandom>(4040));
    auto gs = std::make_unique<GameState>();
    gs->setup_players({"TESTER"}, 3, "normal");
    gs->phase = "playing";
    Player& p = *gs->current_player();
    // A head start, so the year reaches the label, the tour and the studio.
    p.money = 60000;
    p.reputation = 45;
    p.fans_local = 4000;
    p.set_fans_hardcore(300);
    p.set_fans_regular(1500);
    p.set_fans_casual(2500);
    p.skill_production = 40;
    p.skill_points_earned = 12;

    // Of the 52 passes, w = 1, 4, ..., 49 give 17 studio sessions; w 0 buys gear, software, a
    // distributor and skills, w 1 books the tour, w 2 an event, w 5 meets contacts, w 30 claims a
    // goal and w 40 takes a loan.
    for (int w = 0; w < 52; ++w) {
        const int week = gs->current_week;
        if (w == 0) {
            for (const char* id : {"ctrl_mid", "monitors", "synth", "custom_dj_1"})
                if (!check_buy_gear(p, id)) buy_gear(p, id);
            for (const char* id : {"ableton_intro", "custom_sw_1", "serato"})
                if (!check_buy_software(p, id)) buy_software(p, id);
            if (!check_subscribe_distributor(p, "distrokid")) subscribe_distributor(p, "distrokid");
            for (const char* skill : {"grundrhythmus", "daw_basics", "self_booking", "afterhour_gaenger"})
                if (!check_unlock_skill(p, skill)) unlock_skill(p, skill);
        }
        if (w == 1 && !check_book_tour(p, "regional")) book_tour(p, "regional", week);
        if (w == 2 && !check_book_event(p, "club_night", std::nullopt)) book_event(p, "club_night", std::nullopt, week);
        if (w == 5)
            for (std::size_t i : available_new_contacts(p))
                if (!check_meet_contact(p, i)) meet_contact(p, i);
        if (w == 30 && !check_achieve_goal(p, "vinyl_pressung")) achieve_goal(p, "vinyl_pressung");
        if (w == 40 && !check_take_loan(p, "mittel")) take_loan(p, "mittel");
        if (w % 3 == 1) {
            one_session(*gs, p);
            release_older(*gs, p);
        }
        // Accepts at most one open remix offer per pass.
        for (const RemixOffer& offer : p.remix_offers)
            if (offer.status == "open" && !check_accept_remix_offer(p, offer.id)) {
                accept_remix_offer(p, offer.id);
                break;
            }
        label_business(*gs, p, w);
        accept_offers(*gs, p);
        // The year goes on whatever it costs and however the gigs go.
        p.money = std::max(p.money, 50000.0);
        p.reputation = std::max(p.reputation, 50.0);
        // The callback ignores its player and offer and returns 0.2 for every offer.
        end_week_core(*gs, [](Player&, const BookingOffer&) { return 0.2; });
    }
    return gs;
}

}  // namespace tvstart
