/*
 * Runs the end-of-week turn for every player. process_week_end ticks the market once, takes one
 * fee factor and a year-end flag for all players, then builds a PlayerTurn per player and hands it
 * to run_player_week. That function calls a fixed row of step functions, each of which reads and
 * writes the player, the game state and the WeekResult the PlayerTurn points at. The steps pass
 * scratch values to each other through the PlayerTurn (rent, software, track_income), so their
 * order matters. Money is booked into the player's week transactions as it moves, and _close_books
 * turns those into the human's finance history row before the week is counted.
 */
#include "core/turn/weekly_turn.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>
#include <variant>

#include "core/base/console.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/career/event_planner.hpp"
#include "core/career/label.hpp"
#include "core/career/mixtape.hpp"
#include "core/career/own_label.hpp"
#include "core/career/remix.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/genres.hpp"
#include "core/economy/balance.hpp"
#include "core/economy/equipment_wear.hpp"
#include "core/economy/reputation.hpp"
#include "core/game/achievements.hpp"
#include "core/game/booking.hpp"
#include "core/game/highscores.hpp"
#include "core/game/press.hpp"
#include "core/game/random_events.hpp"
#include "core/game/rival_pressure.hpp"
#include "core/game/stats.hpp"
#include "core/game/dilemmas.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/game/year_report.hpp"
#include "core/growth/loans.hpp"
#include "core/growth/network.hpp"
#include "core/growth/skill_effects.hpp"
#include "core/growth/skilltree.hpp"
#include "core/growth/tour.hpp"
#include "core/growth/travel.hpp"
#include "core/rivals/rival_turn.hpp"
#include "core/save/game_end.hpp"
#include "core/turn/turn_steps.hpp"

namespace tv {

namespace {

// A text with its key and values kept beside it, so a news line follows a
// language switch.
struct Keyed {
    std::string text;
    std::string key;
    Json params = Json::object();
};

// Translates now and keeps the key and the values as JSON beside the text, so the shown line and
// the stored pieces come from one list of values.
Keyed keyed(const std::string& key, const TParams& values) {
    return Keyed{t(key, values), key, params_json(values)};
}

// Hands the text, its key and its parameters to add_news together with the player and the news
// type.
void post(GameState& gs, const Player& p, const Keyed& k, const std::string& type) {
    gs.add_news(k.text, &p, type, k.key, k.params);
}

// "name: text" in the news: an event that keeps its pieces reads in the
// language of the day the news is looked at.
void add_event_news(GameState& gs, const Player& p, const WeekEvent& e) {
    // A "parts" array in the event's extra is kept as pieces and can be read again later; without
    // one, the plain text goes in as it was worded when the event was made.
    TextParts line;
    line.add(p.name + ": ");
    const auto parts = e.extra.find("parts");
    if (parts != e.extra.end() && parts->is_array()) line.add_kept(*parts);
    else line.add(e.text);
    gs.add_news(line, &p, e.type);
}

// Takes the new events by value and moves each one, so callers can pass a step's returned vector
// without copying it.
void append(std::vector<WeekEvent>& to, std::vector<WeekEvent> more) {
    for (WeekEvent& e : more) to.push_back(std::move(e));
}

// A missing or non-numeric entry in the plan counts as zero hours.
double hours(const WeekPlan& plan, const char* key) { return rec::num(plan, key, 0.0); }

// Rival plans name the networking hours `network`.
double networking_hours(const WeekPlan& plan) {
    // The "networking" key wins only when the plan is an object that holds it; otherwise "network"
    // is read, which gives 0 when that key is missing too.
    if (plan.is_object() && plan.contains("networking")) return hours(plan, "networking");
    return hours(plan, "network");
}

// Upper-cases only the first UTF-8 character, so "berlin" becomes "Berlin" without breaking a
// multi-byte first letter.
std::string capitalized(const std::string& s) {
    return utf8::to_upper(utf8::substr(s, 0, 1)) + utf8::substr(s, 1);
}

// Logs a std::exception under the tag and lets the turn go on; anything not derived from
// std::exception still leaves the step.
template <class F>
void guarded(const char* tag, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        log_tagged(tag, e.what());
    }
}

// The bills are charged whatever happens to their log lines.
template <class F>
void quietly(F&& f) {
    // Used only around log_transaction in _monthly_costs: the money is already taken before the
    // call, so a failed log line never undoes or repeats a charge.
    try {
        f();
    } catch (const std::exception&) {
    }
}

// Runs a rule that moves the money itself and books what it moved.
template <class Rule>
auto booked(Player& p, const char* category, const TxText& text, Rule&& rule) {
    // The rule's own result is passed back unchanged; every change it makes to p.money is booked
    // as one entry under the given category and text.
    const double before = p.money;
    auto out = rule();
    book_moved(p, before, category, text);
    return out;
}

void event(PlayerTurn& w, const std::string& text, const std::string& type) {
    // Adds an event to this player's week result, which the caller shows after the turn.
    w.result.events.emplace_back(text, type);
}

const WeekPlan& plan_of(const PlayerTurn& w) { return w.player.active_week_plan(); }

// The record when it is an object, else an empty one.
const Json& object_or_empty(const Json* d) {
    // A function-local static, so the returned reference stays valid after the call when the
    // record is null or not an object.
    static const Json empty = Json::object();
    return d && d->is_object() ? *d : empty;
}

// A fee of the club's record, else the application's, else none.
std::optional<double> fee_of(const Json& club, const std::optional<double>& own, const char* key) {
    // The club's number wins even when the application has its own; for example club base_fee 120
    // and application 100 give 120, and neither gives nullopt, which the callers turn into their
    // own defaults.
    if (rec::has_number(club, key)) return rec::num(club, key, 0);
    return own;
}

// Copies the club record and overwrites its identity and fee fields. For example base 100 with no
// max_fee gives max 180; a GREAT probe gig opens at 120, any other pass at 100. Personality comes
// from the application, else the club, else "fair".
Json resident_success(const ResidentApplication& app, std::size_t index, const std::string& club_id,
                      const std::string& club_name, bool great) {
    const Json& club = object_or_empty(&app.club_data);
    Json data = club;
    const double base = fee_of(club, app.base_fee, "base_fee").value_or(80);
    data["club_id"] = club_id;
    data["club_name"] = club_name;
    data["base_fee"] = base;
    data["max_fee"] = fee_of(club, app.max_fee, "max_fee").value_or(base * 1.8);
    data["start_offer"] = trunc_toward_zero(great ? base * 1.2 : base);
    data["personality"] = app.personality.value_or(rec::text(club, "personality", "fair"));
    // The negotiation marks the application through its place in the list.
    data["ap_ref"] = index;
    Json success = Json::object();
    success["club_name"] = club_name;
    success["club_data"] = std::move(data);
    success["probe_passed"] = true;
    return success;
}

}  // namespace

// week is copied from gs.current_week here, so every step of this turn sees the same week number.
PlayerTurn::PlayerTurn(GameState& gs_, Player& player_, WeekResult& result_, double fee_factor_, bool year_end_)
    : gs(gs_), player(player_), result(result_), week(gs_.current_week), fee_factor(fee_factor_),
      year_end(year_end_) {}

// The steps up to _year_report run unguarded, so an exception there leaves the whole turn and
// process_week_end; the later ones marked by guarded only log and skip. The money steps must come
// before _finance_totals and _close_books, which read what they booked.
void run_player_week(PlayerTurn& w) {
    Player& p = w.player;
    _first_use_fields(w);
    _monthly_costs(w);
    append(w.result.events, process_loans(p));
    append(w.result.events, booked(p, "Ausrüstung", tx_text("tx_repair", {{"name", gear_name(p.dj_equipment)}}),
                                   [&p] { return tick_equipment_wear(p); }));
    update_blacklists(p);
    _plan_reputation(w);
    append(w.result.events, check_reputation_consequences(p));
    refresh_resident_cache(p);
    w.result.social_fans = p.apply_skill_training();
    _burnout(w);
    p.tick_burnout();
    _released_track_income(w);
    _stream_cut(w);
    _booking_lock(w);
    append(w.result.events, check_virality(p, w.week, w.gs.news_sink()));
    apply_fan_plateau(p);
    _collection_hype_decay(w);
    _week_gig_fees(w);
    _standing_income(w);
    _credit_track_income(w);
    _remix_fees(w);
    _city_reputation(w);
    _tour_stops(w);
    _expire_offers(w);
    _new_offers(w);
    _random_events(w);
    _charts(w);
    _contacts_week(w);
    _rival_pressure(w);
    _press_article(w);
    // Cleared only after _week_gig_fees has copied the week's gig money into the result; the steps
    // in between still see this week's amount, and next week's gigs start from zero.
    p._week_gig_income = 0;
    _achievements(w);
    _rival_meets_contact(w);
    _rival_turn(w);
    _year_report(w);

    // The stage is marked here, before the own label, planned events, streaming and labels move
    // reputation or money, so _stage_change announces a rise from any of them exactly once.
    p._pre_stage = p.stage;
    _own_label(w);
    _planned_events(w);
    guarded("Streaming", [&w] { _streaming(w); });
    _finance_totals(w);
    _label_replies(w);
    _stage_change(w);
    guarded("Resident", [&w] { _residency_applications(w); });
    guarded("Resident Probe-Gig", [&w] { _probe_gigs(w); });
    guarded("SkillEffects", [&w] { _skill_effects(w); });
    guarded("Travel", [&w] { _travel(w); });
    guarded("Skill-Punkte", [&w] { _skill_points(w); });
    _close_books(w);
    // Gigs, posts, events and churn move the channels and the segments
    // each by their own rules; the segments stay shares of the whole.
    p.rescale_fan_segments();
    p.weeks_played += 1;
}

void _first_use_fields(PlayerTurn& w) {
    // The skill tree is set up every week and the contacts only while the player has no network,
    // so a player's existing network is never replaced.
    init_skill_tree(w.player);
    // The blacklists, the wear and the plateau counter are always on the
    // record; only the contacts wait for their first week.
    if (!w.player.network) init_network_for_player(w.player);
}

void _monthly_costs(PlayerTurn& w) {
    // Runs only every fourth week (weeks 4, 8, 12 and so on). w.rent and w.software are set only
    // then, and _finance_totals copies them only in the same weeks.
    if (w.week % 4 != 0) return;
    Player& p = w.player;
    w.software = 0;
    for (const Json& row : get_software_catalog()) {
        // Sums the monthly price of each catalog row whose id is among the player's software; ids
        // owned but not in the catalog cost nothing.
        const std::string id = rec::text(row, "id");
        if (std::find(p.software.begin(), p.software.end(), id) != p.software.end())
            w.software += rec::num(row, "monthly", 0.0);
    }
    double distributor = 0;
    std::string distributor_name;
    if (p.distributor) {
        for (const Json& row : get_distributor_catalog()) {
            if (rec::text(row, "id") != *p.distributor) continue;
            const double monthly = rec::num(row, "monthly", 0.0);
            // The distributor is checked against money before rent is taken; when the money falls
            // short, the contract ends and nothing is charged for it this month.
            if (p.money < monthly) {
                p.distributor.reset();
                event(w, t("ev_dist_cancelled"), "bad");
            } else {
                distributor = monthly;
                distributor_name = rec::text(row, "name");
            }
            break;
        }
    }
    w.rent = monthly_rent(w.gs, p);
    // Each bill is booked as it is charged, so the month's books hold all three.
    p.money -= distributor;
    if (distributor != 0)
        quietly([&] { log_transaction(p, -distributor, "Musik", tx_text("tx_subscription", {{"name", distributor_name}})); });
    // Rent and software are taken without a check against money, so the balance can go below zero
    // here.
    p.money -= w.rent;
    if (w.rent != 0) quietly([&] { log_transaction(p, -w.rent, "Miete", tx_text("tx_rent_living")); });
    p.money -= w.software;
    if (w.software != 0) quietly([&] { log_transaction(p, -w.software, "Software", tx_text("tx_software_subs")); });
    // Fan churn and the monthly gig counter follow the same four-week rhythm as the bills.
    p.fan_churn();
    p.gigs_this_month = 0;
}

void _plan_reputation(PlayerTurn& w) {
    Player& p = w.player;
    // Only "networking" and "social" hours count; a burned-out player gains nothing, and
    // reputation is capped at 100.
    const double bonus = plan_reputation_bonus(plan_of(w));
    if (bonus > 0 && !p.is_burned_out) p.reputation = std::min(100.0, p.reputation + bonus);
}

void _burnout(PlayerTurn& w) {
    Player& p = w.player;
    // A rival's gigs are played in its own turn, later in the week, and its
    // start-of-week mark is never set: it counts none here.
    const int gigs = p.is_human ? std::max(0, p.gigs_played - p._gigs_at_week_start) : 0;
    // calculate_burnout decides from this week's gig count whether burnout starts; the vacation
    // line shows only when it did not start.
    if (p.calculate_burnout(gigs)) {
        w.result.burnout_started = true;
        event(w, t("burnout_weeks", {{"weeks", p.burnout_weeks_left}}), "bad");
    } else if (p._on_vacation) {
        event(w, t("ev_vacation_week", {{"pct", p.burnout_risk}}), "good");
    }
}

void _released_track_income(PlayerTurn& w) {
    // Reset each week, then filled by ticking each released track; unreleased tracks neither earn
    // nor tick.
    w.track_income = 0;
    for (Track& track : w.player.tracks)
        if (track.released) w.track_income += track.tick_week(w.week);
}

void _stream_cut(PlayerTurn& w) {
    Player& p = w.player;
    if (!(p.stream_cut > 0) || p.stream_cut_weeks <= 0) return;
    // The cut is a share of this week's track income: 200 with a cut of 0.25 leaves 150. It runs
    // down one week per turn and announces its end when the count reaches zero.
    w.track_income -= w.track_income * p.stream_cut;
    p.stream_cut_weeks -= 1;
    if (p.stream_cut_weeks == 0) {
        p.stream_cut = 0;
        event(w, t("dilemma_stream_cut_over"), "good");
    }
}

void _booking_lock(PlayerTurn& w) {
    Player& p = w.player;
    // Counts the lock down one week per turn; at zero the lock is lifted and the player is told.
    if (!p.booking_lock || p.booking_lock_weeks <= 0) return;
    p.booking_lock_weeks -= 1;
    if (p.booking_lock_weeks == 0) {
        p.booking_lock = false;
        event(w, t("dilemma_booking_lock_over"), "good");
    }
}

void _collection_hype_decay(PlayerTurn& w) {
    // An empty trend string means no market, and then no record gets the trend discount.
    const std::string trend = w.gs.market ? w.gs.market->trend_genre : std::string();
    const double mult = BALANCE().hype_decay_mult;
    for (Json& entry : w.player.music_library) {
        if (!entry.is_object()) continue;
        // One pass over the keys: a rival's collection holds hundreds of
        // records with a score of keys each, every week.
        const Json* bought = nullptr;
        const Json* style = nullptr;
        Json* hype = nullptr;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            // Compared as views: most keys differ in length and cost no
            // comparison of their letters.
            const std::string_view key = it.key();
            if (key == "week_bought") bought = &it.value();
            else if (key == "style") style = &it.value();
            else if (key == "hype") hype = &it.value();
        }
        if (!bought || !bought->is_number()) continue;
        // Records bought this week or dated later are skipped, as are records without a numeric
        // purchase week.
        const double age = w.week - bought->get<double>();
        if (!(age > 0)) continue;
        // Per week, 0.003 while the record is at most 12 weeks old and 0.005 after, times the
        // balance multiplier, and times 0.7 in the trend genre. With a multiplier of 1, hype 0.5
        // at age 5 becomes 0.497; in the trend genre 0.4979, which rounds to 0.498.
        double decay = (age <= 12 ? 0.003 : 0.005) * mult;
        if (!trend.empty() && style && style->is_string() && style->get_ref<const std::string&>() == trend)
            decay *= 0.7;
        // A record with no numeric hype is taken to start at 0.5.
        const double old = hype && hype->is_number() ? hype->get<double>() : 0.5;
        // Most of an old collection sits at the floor, which needs no rounding.
        const double raw = old - decay;
        const double now = raw <= 0.05 ? 0.05 : round_half_even(raw, 3);
        if (hype) *hype = now;
        else entry["hype"] = now;
    }
}

// Gig fees are paid when the gigs are played; here only their sum is copied into the week's
// finance.
void _week_gig_fees(PlayerTurn& w) { w.result.finance.gig_income = w.player._week_gig_income; }

void _standing_income(PlayerTurn& w) {
    Player& p = w.player;
    WeekFinance& f = w.result.finance;
    // Each contract with a positive fee pays every week; the brand bonus is booked as "Brand",
    // which finance_row also counts as merch income.
    for (const ResidentContract& c : p.resident_contracts) {
        if (c.fee <= 0) continue;
        book_money(p, c.fee, "Resident", c.club_name);
        p.total_earned += c.fee;
        f.resident_income += c.fee;
    }
    if (p.weekly_income_bonus > 0) {
        book_money(p, p.weekly_income_bonus, "Brand", tx_text("tx_weekly_bonus"));
        p.total_earned += p.weekly_income_bonus;
        f.merch_income += p.weekly_income_bonus;
    }
}

void _credit_track_income(PlayerTurn& w) {
    Player& p = w.player;
    WeekFinance& f = w.result.finance;
    // An inactive contract counts as none, so the whole track income goes to the player.
    LabelContract* lc = p.label_contract && p.label_contract->active ? &*p.label_contract : nullptr;
    if (lc) {
        ContractTickResult tick =
            booked(p, "Label", tx_text("tx_album_penalty", {{"label", lc->label_name}}),
                   [&] { return label_contract_tick_week(*lc, p, w.track_income); });
        book_money(p, tick.player_share, "Streaming", tx_text("tx_streaming_tracks"));
        p.total_earned += tick.player_share;
        append(w.result.events, std::move(tick.events));
        f.track_income = tick.player_share;
        // The tick can end the contract; the feed learns of it in the same week.
        if (!lc->active) post(w.gs, p, keyed("news_contract_ended", {{"label", lc->label_name}}), "neutral");
    } else {
        book_money(p, w.track_income, "Streaming", tx_text("tx_streaming_tracks"));
        p.total_earned += w.track_income;
        f.track_income = w.track_income;
    }
    w.result.income = f.track_income;
}

void _remix_fees(PlayerTurn& w) {
    Player& p = w.player;
    // The pending list is cleared every week whatever types it holds, so each entry is reported at
    // most once; only "remix" entries reach the result and the event.
    if (p._pending_week_income.empty()) return;
    double sum = 0;
    for (const PendingIncome& item : p._pending_week_income)
        if (item.type == "remix") sum += item.amount;
    if (sum > 0) {
        w.result.finance.remix_income = sum;
        event(w, t("ev_remix_fee", {{"amount", fmt_money(sum)}}), "good");
    }
    p._pending_week_income.clear();
}

void _city_reputation(PlayerTurn& w) {
    Player& p = w.player;
    if (!p.city_rep) return;
    // A player with no current city earns standing in "berlin".
    const std::string city = p.current_city.empty() ? std::string("berlin") : p.current_city;
    const double networking = networking_hours(plan_of(w));
    // Standing stops at 100 anyway; a hand-edited plan of billions of hours
    // must not overflow the step on the way there.
    if (networking >= 4) p.city_rep->add(city, static_cast<int>(std::min(std::floor(networking / 4), 100.0)));
    if (hours(plan_of(w), "social") >= 3) p.city_rep->add(city, 1);
}

void _tour_stops(PlayerTurn& w) {
    Player& p = w.player;
    if (!p.active_tour || !p.active_tour->active) return;
    Tour& tour = *p.active_tour;
    // Plays every unplayed stop whose week has come, including overdue ones. The crowd is djing
    // skill over 100 plus noise of up to 0.15 each way, clamped to 0.1..1: skill 60 gives 0.45 to
    // 0.75.
    for (size_t i = 0; i < tour.stops.size(); ++i) {
        if (tour.stops[i].played || tour.stops[i].week > w.week) continue;
        const double crowd = std::clamp(p.skill_djing / 100 + rng().uniform(-0.15, 0.15), 0.1, 1.0);
        const double before = p.money;
        const auto played = play_tour_stop(tour, static_cast<int>(i), crowd, p);
        const TourStop& stop = tour.stops[i];
        // The stop pays its fee less its journey: booked as the two they are.
        const double travel = static_cast<double>(stop.travel_cost);
        // The money change plus the travel cost is the stop's fee part: a rise of 300 with travel
        // 100 is booked as Gig +400 and Reise -100.
        if (p.money - before + travel != 0)
            log_transaction(p, p.money - before + travel, "Gig", tx_text("tx_tour_stop", {{"city", stop.city}}));
        if (travel != 0) log_transaction(p, -travel, "Reise", tx_text("tx_tour_travel", {{"city", stop.city}}));
        const std::string grade = stop.result.value_or("");
        const TParams values = {{"city", stop.city},
                                {"result", utf8::to_upper(grade)},
                                {"fee", stop.fee},
                                {"travel", stop.travel_cost}};
        event(w, t("news_tour_stop", values), grade == "great" ? "good" : "neutral");
        // The feed line is always posted as good news, while the event takes "good" only for a
        // "great" stop.
        w.gs.add_news(TextParts().add(p.name + ": ").add_key("news_tour_stop", values), &p, "good");
        // The week's gig income gets the fee less travel, never below zero.
        w.result.finance.gig_income += static_cast<double>(std::max(0LL, stop.fee - stop.travel_cost));
        if (played && played->completed)
            event(w, t("news_tour_done", {{"name", tour_name(tour)}, {"fans", played->bonus_fans}}), "good");
    }
    // The tour closes at its end week; it counts as completed only when every stop was played.
    if (w.week >= tour.end_week && tour.active) {
        tour.active = false;
        tour.completed =
            std::all_of(tour.stops.begin(), tour.stops.end(), [](const TourStop& s) { return s.played; });
    }
}

void _expire_offers(PlayerTurn& w) {
    Player& p = w.player;
    // Accepted offers always stay. Others go once the week passes their week plus ttl, or when
    // their venue is blacklisted; an offer without a week counts from 0, so with ttl 3 it is gone
    // from week 4.
    std::erase_if(p.booking_offers, [&](const BookingOffer& o) {
        if (o.accepted) return false;
        return w.week > o.week.value_or(0) + o.ttl || p.blacklisted_venues.count(o.venue_id) > 0;
    });
    expire_remix_offers(p, w.week);
}

void _new_offers(PlayerTurn& w) {
    Player& p = w.player;
    // Players without contacts get factor 1.
    const double contacts = p.network ? p.network->get_booking_bonus() : 1.0;
    for (BookingOffer& o : generate_booking_offers(w.gs, p)) {
        if (p.blacklisted_venues.count(o.venue_id)) continue;
        // Fees are scaled by the market factor and the contacts bonus, then truncated: 150 at 1.1
        // and 1.0 gives 165.
        o.fee = trunc_toward_zero(static_cast<double>(o.fee) * w.fee_factor * contacts);
        p.booking_offers.push_back(std::move(o));
    }
}

void _random_events(PlayerTurn& w) {
    Player& p = w.player;
    RandomEventsWeek week = simulate_random_events(w.gs, p);
    append(w.result.events, std::move(week.events));
    // Only the merch payment is booked here; whatever else the events change comes back as events.
    if (week.merch_payment > 0) {
        w.result.finance.merch_income += week.merch_payment;
        log_transaction(p, week.merch_payment, "Merch", tx_text("tx_merch_income"));
    }
}

void _charts(PlayerTurn& w) {
    // Only the human's turn ticks the chart, so it runs once per week however many rivals there
    // are.
    if (!w.player.is_human || !w.gs.chart_system) return;
    guarded("ChartSystem", [&w] {
        ChartSystem& chart = *w.gs.chart_system;
        // Ten or more social hours add 0.08 hype, capped at 1, to each of the human's chart
        // entries before the tick.
        if (hours(plan_of(w), "social") >= 10) {
            for (ChartEntry& e : chart.entries)
                if (e.belongs_to_human()) e.hype = std::min(1.0, e.hype + 0.08);
        }
        std::vector<const Player*> players;
        for (const Player& q : w.gs.players) players.push_back(&q);
        chart.tick_week(players, w.gs.market.get(), BALANCE().hype_decay_mult);
        // These fields are set only when the tick got this far; a failed tick leaves them unset
        // and the week goes on.
        w.result.chart_ran = true;
        w.result.chart_position = chart.get_player_position(&w.player);
        w.result.chart_top5 = chart.get_top(5);
    });
}

void _contacts_week(PlayerTurn& w) {
    Player& p = w.player;
    if (!p.network) return;
    // The events are stored in the result and also each posted to the news under the player's
    // name.
    w.result.network_events = network_tick_week(*p.network, p);
    for (const WeekEvent& e : w.result.network_events) add_event_news(w.gs, p, e);
}

void _rival_pressure(PlayerTurn& w) {
    // Rivals only; the toasts collected in the game state go into this rival's result and the
    // shared list is emptied so the next rival starts without them.
    if (w.player.is_human) return;
    _ai_compete(w.gs, w.player);
    for (RivalToast& toast : w.gs._rival_toasts) {
        if (!w.result.rival_events) w.result.rival_events.emplace();
        w.result.rival_events->push_back(std::move(toast));
    }
    w.gs._rival_toasts.clear();
}

void _press_article(PlayerTurn& w) {
    Player& p = w.player;
    std::optional<PressArticle> article = _generate_press_article(w.gs, p);
    if (!article) return;
    // The article is kept on the player as a press mention and posted with a translatable prefix
    // and its kept pieces.
    p.add_press_mention("auto", article->text, true, w.week);
    w.gs.add_news(TextParts().add_key("press_prefix").add_kept(article->parts), &p, "good");
    w.result.press_articles.push_back(std::move(*article));
}

void _achievements(PlayerTurn& w) {
    Player& p = w.player;
    w.result.new_achievements = check_achievements(p, w.gs);
    // The feed stores the achievement's name key, so the entry can be shown in another language
    // later.
    for (const Achievement& a : w.result.new_achievements)
        w.gs.add_news(t("news_achievement", {{"name", p.name}, {"icon", a.icon}, {"ach", a.name}}), &p, "good",
                      std::string("news_achievement"),
                      Json{{"name", p.name}, {"icon", a.icon}, {"ach", Json{{"key", a.name_key}}}});
}

void _rival_meets_contact(PlayerTurn& w) {
    Player& p = w.player;
    // Rivals only: with a 15 percent chance per week the first locked contact their reputation
    // reaches is met.
    if (p.is_human || !p.network) return;
    std::vector<NPC*> unmet;
    for (NPC* npc : available_contacts(*p.network, p.reputation))
        if (!npc->unlocked) unmet.push_back(npc);
    if (unmet.empty()) return;
    if (rng().random() < 0.15) p.network->meet_npc(unmet.front()->name);
}

void _rival_turn(PlayerTurn& w) {
    // A rival without a registered controller under its name skips its turn.
    if (w.player.is_human || !w.gs.ai_controllers.count(w.player.name)) return;
    execute_turn(w.gs, w.player.name, &w.result);
}

void _year_report(PlayerTurn& w) {
    // Only for the human and only in week 52 of a year.
    if (!w.year_end || !w.player.is_human) return;
    w.result.year_report = generate_year_report(w.player, w.gs, w.gs.current_year());
}

void _own_label(PlayerTurn& w) {
    Player& p = w.player;
    if (!p.own_label || !p.own_label->active) return;
    WeekFinance& f = w.result.finance;
    const double before = p.money;
    // The tick mixes finance markers and events in one list; markers sum the costs and incomes,
    // all other items are events.
    std::vector<LabelWeekItem> items = own_label_tick_week(*p.own_label, p, w.week);
    // The label's running costs and what it brought in, booked apart.
    double costs = 0;
    for (const LabelWeekItem& item : items)
        if (const auto* marker = std::get_if<LabelFinanceMarker>(&item)) costs += marker->label_costs;
    // Costs are booked first; book_moved then starts from money before minus costs, so only the
    // rest of the change is booked as income. For example 1000 before, 1150 after and 50 costs
    // give -50 and +200.
    if (costs != 0) log_transaction(p, -costs, "Label", tx_text("tx_own_label_costs", {{"label", p.own_label->name}}));
    book_moved(p, before - costs, "Label", tx_text("tx_own_label_income", {{"label", p.own_label->name}}));
    for (LabelWeekItem& item : items) {
        if (auto* marker = std::get_if<LabelFinanceMarker>(&item)) {
            f.label_income = f.label_income.value_or(0) + marker->label_income;
            f.label_costs = f.label_costs.value_or(0) + marker->label_costs;
        } else {
            w.result.events.push_back(std::move(std::get<WeekEvent>(item)));
        }
    }
}

void _planned_events(PlayerTurn& w) {
    Player& p = w.player;
    WeekFinance& f = w.result.finance;
    for (PlannedEvent& ev : p.planned_events) {
        // Runs each event still "planned" whose week has come, including ones whose week already
        // passed.
        if (ev.status != "planned" || ev.week_planned > w.week) continue;
        booked(p, "Event", tx_text("tx_event_income", {{"name", ev.name}}), [&] { return execute_event(ev, p); });
        const std::string type = ev.profit >= 0 ? "good" : "bad";
        const TextParts text = TextParts().add(p.name + ": ").add(ev.result_parts());
        w.gs.add_news(text, &p, type);
        event(w, text.text(), type);
        // Profit and loss both go into event income; a loss lowers it.
        if (ev.profit != 0) f.event_income = f.event_income.value_or(0) + ev.profit;
    }
}

void _streaming(PlayerTurn& w) {
    Player& p = w.player;
    init_remix_system(p);
    StreamingWeek week = calc_weekly_streaming(p);
    if (!(week.earned > 0)) return;
    // The skill bonus scales the whole sum: earned 10 with a bonus of 0.1 gives 11, and remixes
    // worth 4 in it pay 4.40.
    const double factor = 1 + get_skill_bonuses(p).streaming_bonus;
    const double earned = round_half_even(week.earned * factor, 2);
    double remixes = 0;
    for (const StreamingBreakdownItem& item : week.items)
        if (item.type == "remix") remixes += item.earned;
    // The tracks' share came in as track income already; only the remixes'
    // share is paid here.
    const double remix_pay = round_half_even(remixes * factor, 2);
    if (remix_pay > 0) {
        book_money(p, remix_pay, "Streaming", tx_text("tx_streaming_remixes"));
        p.total_earned += remix_pay;
    }
    // The breakdown keeps each item's unscaled earnings; only the totals carry the skill bonus.
    std::vector<Json> breakdown;
    for (const StreamingBreakdownItem& item : week.items) {
        Json d = Json::object();
        d["type"] = item.type;
        d["name"] = item.name;
        d["streams"] = item.streams;
        d["earned"] = item.earned;
        if (item.pct) d["pct"] = *item.pct;
        breakdown.push_back(std::move(d));
    }
    w.result.streaming_earned = earned;
    w.result.finance.streaming_earned = earned;
    w.result.streaming_streams = week.streams;
    w.result.streaming_breakdown = std::move(breakdown);
    event(w, t("ev_streaming", {{"streams", week.streams}, {"amount", fmt_money(earned)}}), "good");
}

void _finance_totals(PlayerTurn& w) {
    Player& p = w.player;
    WeekFinance& f = w.result.finance;
    // Rent and software appear only in the weeks _monthly_costs charged them.
    if (w.week % 4 == 0) {
        f.rent = w.rent;
        f.sw_costs = w.software;
    }
    f.loan_costs = 0;
    // Loan payments are summed from the active loans for the report; nothing is charged here.
    for (const ActiveLoan& loan : p.active_loans()) f.loan_costs += loan.weekly_payment;
    // Streaming earnings replace track income in the total when present, so the two are never
    // counted together. For the human, _close_books replaces these totals with the booked ones.
    f.total_in = f.gig_income + f.streaming_earned.value_or(f.track_income) + f.merch_income + f.resident_income +
                 f.remix_income.value_or(0) + f.event_income.value_or(0) + f.label_income.value_or(0);
    f.total_out = f.rent + f.sw_costs + f.loan_costs + f.label_costs.value_or(0);
}

void _close_books(PlayerTurn& w) {
    Player& p = w.player;
    WeekFinance& f = w.result.finance;
    // The human's week ends here, after the last money of the turn (skill
    // bonus, travel, hotel, second homes) has moved: the totals and the
    // history row are the week's books, so their net is the change in money
    // since the last turn.
    if (p.is_human) {
        // Keeps the newest 260 rows, five years of 52 weeks; older rows are dropped from the
        // front.
        p.finance_history.push_back(finance_row(w.gs, p));
        constexpr std::size_t kRows = 260;
        if (p.finance_history.size() > kRows)
            p.finance_history.erase(p.finance_history.begin(),
                                    p.finance_history.end() - static_cast<std::ptrdiff_t>(kRows));
        // The booked totals replace those of _finance_totals, so they also hold the money that
        // moved after it, such as the superstar bonus, travel and hotel.
        f.total_in = p.finance_history.back().total_in;
        f.total_out = p.finance_history.back().total_out;
        f.books = std::move(p._week_transactions);
    }
    // A rival's list is read by nothing; it must not grow for ever.
    p._week_transactions.clear();
}

void _label_replies(PlayerTurn& w) {
    static const std::vector<std::string> reasons = {"rejection_quality", "rejection_sound", "rejection_reach",
                                                     "rejection_interesting"};
    Player& p = w.player;
    for (LabelDemo& demo : p.label_demos) {
        // Only pending demos whose reply week has come; a demo without one waits until week 9999.
        if (demo.status != "pending" || demo.response_week.value_or(9999) > w.week) continue;
        const LabelRosterEntry* label = find_label(demo.label_id);
        // A demo to a label no longer in the roster is turned down without an event.
        if (!label) {
            demo.status = "rejected";
            continue;
        }
        const std::string label_name = demo.label_name.value_or("");
        // 30 percent of replies are offers, with an advance drawn between the label's minimum and
        // maximum and the label's royalty terms copied onto the demo.
        if (rng().random() < 0.3) {
            demo.status = "offer";
            demo.advance = rng().randint(label->advance_min, label->advance_max);
            demo.royalty_cut = label->royalty_cut;
            demo.player_royalty = label->royalty_player;
            event(w, t("news_label_offer_full", {{"label", label_name}, {"track", demo.track_title}}), "good");
            post(w.gs, p, keyed("news_label_offer", {{"player", p.name}, {"label", label_name}}), "good");
        } else {
            // One of four translated reasons is drawn at random; the event shows at most 30
            // characters of it.
            const std::string reason = t(rng().choice(reasons));
            demo.status = "rejected";
            demo.rejection_reason = reason;
            event(w, t("news_label_rejected", {{"label", label_name}, {"reason", utf8::truncate(reason, 30)}}),
                  "bad");
        }
    }
}

void _stage_change(PlayerTurn& w) {
    Player& p = w.player;
    // The stage is recomputed from the player's data each week; a player without a mark compares
    // against the stored stage and so never counts as rising.
    const Stage& row = p.get_stage_data();
    const int now = row.id;
    const int before = p._pre_stage.value_or(p.stage);
    p.stage = now;
    if (now <= before) return;  // a fall is silent
    // A rise adds 5 reputation up to 100, posts to the feed, and fills stage_up for the screen;
    // rivals also report it among their actions.
    p.reputation = std::min(100.0, p.reputation + 5);
    post(w.gs, p, keyed("news_stage_up_feed", {{"name", p.name}, {"stage", std::string(row.name)}}), "good");
    StageUp up;
    up.old_stage = before;
    up.new_stage = now;
    up.name = std::string(row.name);
    up.color = row.color.empty() ? std::string("#FA4C29") : std::string(row.color);
    w.result.stage_up = up;
    if (!p.is_human) w.result.ai_actions.set("stage_up", now);
}

void _residency_applications(PlayerTurn& w) {
    Player& p = w.player;
    init_resident_system(p);
    const SkillBonuses bonus = get_skill_bonuses(p);
    for (ResidentApplication& app : p.resident_applications) {
        if (app.status != "pending") continue;
        if (app.response_week.value_or(9999) > w.week) continue;
        const std::string club_id = app.club_key();
        const std::string club_name = app.club_name;
        const Json& club = object_or_empty(&app.club_data);
        const Json& quality = object_or_empty(app.mixtape ? &app.mixtape->quality : nullptr);
        // Skill bonus in whole percent, capped at 95: a base chance of 60 with a bonus of 0.15
        // gives 75, and a draw of 1 to 100 at or under it is an invitation.
        const long long chance = std::min<long long>(
            95, calc_resident_chance(p, club, quality) + trunc_toward_zero(bonus.resident_chance_bonus * 100));
        const double base_fee = fee_of(club, app.base_fee, "base_fee").value_or(80);
        const int capacity = rec::whole_int(club, "capacity", 150);
        if (rng().randint(1, 100) <= chance) {
            BookingOffer offer;
            offer.id = _new_booking_id(club_id, w.week + 1);
            offer.venue_id = club_id;
            offer.venue_name = club_name;
            offer.city_id = app.city.value_or("berlin");
            offer.city_name = capitalized(offer.city_id);
            // The probe gig pays 60 percent of the base fee, 48 at the default of 80, and stays
            // open for three weeks from next week.
            offer.fee = trunc_toward_zero(0.6 * base_fee);
            offer.capacity = capacity;
            offer.ttl = 3;
            offer.week = w.week + 1;
            offer.accepted = false;
            offer.needs_travel = false;
            offer.is_probe_gig = true;
            offer.probe_for = club_id;
            p.booking_offers.push_back(std::move(offer));
            app.status = "probeset";
            app.invite_week = w.week;
            event(w, t("ev_resident_invited", {{"club", club_name}}), "good");
            continue;
        }
        // Only a skill opens the second chance; without it nothing more is drawn.
        const long long second = trunc_toward_zero(bonus.demo_success_bonus * 30);
        if (second > 0 && rng().randint(1, 100) <= second) {
            app.status = "probeset";
            app.invite_week = w.week;
            event(w, t("resident_second_chance", {{"club", club_name}}), "good");
        } else {
            app.status = "rejected";
            event(w, t("ev_resident_rejected", {{"club", club_name}}), "bad");
        }
    }
}

void _probe_gigs(PlayerTurn& w) {
    Player& p = w.player;
    for (std::size_t i = 0; i < p.resident_applications.size(); ++i) {
        ResidentApplication& app = p.resident_applications[i];
        if (app.status != "probeset" && app.status != "invited") continue;
        // Without an invite week the invitation is taken to be two weeks before the reply week.
        const long long invited = app.invite_week ? *app.invite_week : app.response_week.value_or(0) - 2;
        const std::string club_id = app.club_key();
        const std::string club_name = app.club_name;
        const GigHistoryEntry* probe = nullptr;
        // Matches a gig from the invitation on by venue id, venue name, or an id that contains the
        // club's id.
        for (const GigHistoryEntry& g : p.gig_history) {
            if (g.week < invited) continue;
            if (g.venue_id == club_id || (g.venue_name && *g.venue_name == club_name) ||
                (!club_id.empty() && g.venue_id.find(club_id) != std::string::npos))
                probe = &g;  // the newest decides
        }
        if (!probe) {
            const long long since = app.invite_week.value_or(w.week);
            // With no matching gig, the application is turned down four weeks after the
            // invitation.
            if (w.week - since >= 4) {
                app.status = "rejected";
                event(w, t("ev_resident_rejected", {{"club", club_name}}) + t("resident_no_probe_gig"), "bad");
            }
            continue;
        }
        const std::string result = probe->result.empty() ? std::string("BAD") : probe->result;
        const double crowd = probe->crowd_score;
        // GREAT or OK passes, and so does any crowd score of 0.45 or more, even on a BAD gig.
        if (result == "GREAT" || result == "OK" || crowd >= 0.45) {
            app.status = "negotiating";
            app.probe_crowd = crowd;
            app.probe_result = result;
            p.reputation = std::min(100.0, p.reputation + 1);
            event(w, t("ev_resident_probegig_pass", {{"club", club_name}}), "good");
            w.result.resident_success = resident_success(app, i, club_id, club_name, result == "GREAT");
        } else {
            app.status = "rejected";
            event(w, t("ev_resident_probegig_fail", {{"club", club_name}}), "bad");
        }
    }
}

void _skill_effects(PlayerTurn& w) {
    Player& p = w.player;
    append(w.result.events, apply_weekly_skill_effects(p));
    // Humans only, and only with a multiplier above 1: income 1000 at 1.2 gives a bonus of 200,
    // truncated to whole units.
    if (!p.is_human || !(p._superstar_income_mult > 1)) return;
    const WeekFinance& f = w.result.finance;
    // Streaming counts only when it was paid this week; plain track income and label, event and
    // remix money are left out.
    const double income = f.gig_income + f.streaming_earned.value_or(0) + f.resident_income + f.merch_income;
    const long long bonus = trunc_toward_zero(income * (p._superstar_income_mult - 1));
    if (bonus <= 0) return;
    book_money(p, static_cast<double>(bonus), "Bonus", tx_text("tx_superstar_bonus"));
    p.total_earned += static_cast<double>(bonus);
    event(w, t("ev_superstar_bonus", {{"amount", fmt_money(static_cast<double>(bonus))}}), "good");
}

void _travel(PlayerTurn& w) {
    Player& p = w.player;
    WeekFinance& f = w.result.finance;
    init_travel(p);
    double before = p.money;
    for (WeekEvent& e : process_travel_week(p, w.week)) {
        // Fares are booked one by one and taken off the start value, so the book_moved below books
        // only what else the journeys moved.
        if (rec::flag(e.extra, "is_travel_cost", false)) {
            const double fare = rec::num(e.extra, "cost", 0);
            f.travel_cost = f.travel_cost.value_or(0) + fare;
            log_transaction(p, -fare, "Reise", tx_text("preview_journey", {{"city", rec::text(e.extra, "city", "?")}}));
            before -= fare;
        } else {
            w.result.events.push_back(std::move(e));
        }
    }
    // Whatever else the journeys moved, under the same heading.
    book_moved(p, before, "Reise", tx_text("tx_travel"));
    // Hotel cost for the current city is charged every week it is positive and added to the week's
    // travel figures.
    const int hotel = calc_weekly_hotel_cost(p);
    if (hotel > 0) {
        book_money(p, -hotel, "Reise", tx_text("tx_hotel", {{"city", utf8::to_upper(p.current_city)}}));
        w.result.hotel_cost = hotel;
        f.hotel_cost = f.hotel_cost.value_or(0) + hotel;
    }
    before = p.money;
    // Second homes follow the same pattern: each rent is booked by city, and the rest of the
    // change goes under one heading.
    const std::vector<WeekEvent> rents = process_second_home_costs(p);
    double sum = 0;
    for (const WeekEvent& e : rents) {
        const double rent = rec::num(e.extra, "amount", 0);
        sum += rent;
        log_transaction(p, -rent, "Wohnsitz", tx_text("preview_second_home", {{"city", rec::text(e.extra, "city", "?")}}));
    }
    book_moved(p, before - sum, "Wohnsitz", tx_text("tx_second_homes"));
    if (!rents.empty()) f.second_home_rent = f.second_home_rent.value_or(0) + sum;
}

void _skill_points(PlayerTurn& w) {
    // The best gig grade of this week feeds the weekly skill points; zero points leave the
    // result's field unset.
    const int points = process_weekly_skill_points(w.player, w.week, best_gig_grade(w.player, w.week));
    if (points > 0) w.result.skill_points_earned = points;
}

// Linear search in result order; the first player with the name wins.
const WeekResult* find_result(const WeekResults& results, std::string_view name) {
    for (const auto& [n, r] : results)
        if (n == name) return &r;
    return nullptr;
}

// The same search returning a result that can be changed.
WeekResult* find_result(WeekResults& results, std::string_view name) {
    for (auto& [n, r] : results)
        if (n == name) return &r;
    return nullptr;
}

std::optional<std::string> best_gig_grade(const Player& player, int week) {
    int best = 0;
    for (const GigHistoryEntry& g : player.gig_history) {
        if (g.week != week) continue;
        // Ranks GREAT over OK over BAD; any other text counts as no gig. A BAD and an OK in the
        // week give "OK"; no gig that week gives nullopt.
        const int rank = g.result == "GREAT" ? 3 : g.result == "OK" ? 2 : g.result == "BAD" ? 1 : 0;
        best = std::max(best, rank);
    }
    static const char* const grades[] = {nullptr, "BAD", "OK", "GREAT"};
    if (best == 0) return std::nullopt;
    return std::string(grades[best]);
}

double plan_reputation_bonus(const WeekPlan& plan) {
    // Reads only "networking", not the rivals' "network". Networking 8 gives 8/13, rounded to
    // 0.62; social 5 gives 0.3; together 0.92.
    const double networking = hours(plan, "networking");
    const double social = hours(plan, "social");
    double bonus = 0;
    if (networking >= 4) bonus += round_half_even(networking / 13, 2);
    if (social >= 3) bonus += round_half_even(social * 0.06, 2);
    return bonus;
}

double monthly_rent(const GameState& gs, const Player& player) {
    // Rent rises linearly with the year: year 1 pays the base, year 3 at a yearly increase of 0.05
    // pays 1.1 times the base.
    return player.monthly_costs * (1 + (gs.current_year() - 1) * BALANCE().rent_increase_yearly);
}

FinanceHistoryRow finance_row(const GameState& gs, const Player& player) {
    FinanceHistoryRow row;
    row.week = gs.current_week;
    row.year = gs.current_year();
    row.week_in_year = gs.current_week_in_year();
    // Each transaction adds to the in or out total by its sign; named categories also feed one
    // income or one cost column, and any other category counts only in the totals.
    for (const TransactionEntry& tx : player._week_transactions) {
        const std::string& c = tx.category;
        const double in = tx.amount > 0 ? tx.amount : 0;
        const double out = tx.amount < 0 ? -tx.amount : 0;
        row.total_in += in;
        row.total_out += out;
        if (c == "Gig") row.gig_income += in;
        else if (c == "Track" || c == "Release" || c == "Label") row.track_income += in;
        else if (c == "Resident") row.resident += in;
        else if (c == "Merch" || c == "Brand") row.merch += in;
        else if (c == "Remix") row.remix_income += in;
        else if (c == "Streaming") row.streaming += in;
        if (c == "Miete") row.rent += out;
        else if (c == "Software" || c == "Distributor") row.sw_costs += out;
        else if (c == "Kredit" || c == "Kredit-Rate") row.loan_costs += out;
        else if (c == "Ausrüstung") row.equip_costs += out;
    }
    // The balance is read now, after every step of the turn has moved money.
    row.net = row.total_in - row.total_out;
    row.balance = player.money;
    return row;
}

WeekResults process_week_end(GameState& gs) {
    // The market ticks once for all players, and the fee factor of its current city applies to
    // every player's new offers this week.
    double fee_factor = 1.0;
    if (gs.market) {
        std::vector<const Player*> players;
        for (const Player& p : gs.players) players.push_back(&p);
        gs.market->tick_week(players, get_all_genres());
        fee_factor = gs.market->get_fee_modifier(gs.market->current_city);
    }
    // Week 52 of a year triggers the human's year report.
    const bool year_end = gs.current_week_in_year() == 52;

    WeekResults results;
    results.reserve(gs.players.size());
    // Players run in the order of gs.players, and the results keep that order.
    for (std::size_t i = 0; i < gs.players.size(); ++i) {
        Player& p = gs.players[i];
        WeekResult result;
        PlayerTurn turn(gs, p, result, fee_factor, year_end);
        run_player_week(turn);
        results.emplace_back(p.name, std::move(result));
        if (p.is_human) {
            // The local list is a courtesy; a file that cannot be written
            // must not cost the week, nor its flushes the week's time.
            try {
                save_highscore_later(p, gs, "laufend");
            } catch (const std::exception&) {
                // Logged and told to the player where it failed.
            }
        }
    }
    // The week is recorded and closed only after every player's turn has run.
    record_week(gs);
    close_week(gs);
    return results;
}

}  // namespace tv
