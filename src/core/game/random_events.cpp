/*
 * Rolls the week's chance events for one player and settles the weekly extras.
 * simulate_random_events walks gs.random_events: rows with a text_key are built-in events resolved
 * by apply_builtin, and rows without one are the user's own, resolved by apply_custom. All of them
 * share one FanBudget, so the week's fan gifts stay under the stage cap. Each event that happens
 * books its money change, joins the week's list and goes into the news. After the events come the
 * merch payment, at most one merch notice, missed remix deadlines and a chance of a remix offer,
 * in that order.
 */
#include "core/game/random_events.hpp"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>

#include "core/base/console.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/career/remix.hpp"
#include "core/content/styles.hpp"
#include "core/game/game_state.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/pending_remix.hpp"

namespace tv {

namespace {

const char* const kMinus = "\u2212";  // the built-in suffixes' minus sign
const char* const kEnDash = " \u2013 ";

const std::vector<std::string>& promo_styles() {
    static const std::vector<std::string> styles = {"Techno", "Industrial", "Acid Techno",
                                                    "Minimal Techno", "Dark Techno"};
    return styles;
}

// Fans chance events hand out this week, held under the stage's cap: each
// gift takes what the cap still leaves.
class FanBudget {
public:
    // Example at stage 1 (cap 500): asking for 300 gets 300, then asking for 400 gets 200, then
    // any further wish gets 0. A negative wish gets 0 and leaves the budget untouched.
    explicit FanBudget(int stage) : cap_(event_fan_cap(stage)) {}
    long long take(long long wanted) {
        const long long got = std::max(0LL, std::min(wanted, cap_ - given_));
        given_ += got;
        return got;
    }

private:
    long long cap_;
    long long given_ = 0;
};

std::string grouped(long long n) { return fmt_number(static_cast<double>(n), 0); }

// A drawn reputation amount without decimals, ties to even (-2.5 shows -2).
// The sign follows the amount itself, so a small loss still reads "-0".
std::string signed_rep(double r) {
    const long long whole = std::llabs(round_half_even_int(r));
    return (r < 0 ? "-" : "+") + std::to_string(whole);
}

// " (" + the suffix + ")".
TextParts in_brackets(const std::string& key, const TParams& params = {}) {
    TextParts out;
    out.add(" (").add_key(key, params).add(")");
    return out;
}

TextParts rep_suffix(const std::string& amount) { return in_brackets("ev_sfx_rep_amount", {{"n", amount}}); }

TextParts fans_suffix(const std::string& amount) { return in_brackets("ev_sfx_fans_amount", {{"n", amount}}); }

void add_debt_notice(TextParts& text, const Player& p) {
    // Added only when money ended below zero, showing the debt as a positive rounded amount.
    if (p.money < 0) text.add(kEnDash).add_key("ev_sfx_debt", {{"n", -round_half_even_int(p.money)}}).add("!");
}

// Reputation is held within 0..100 whatever the delta.
void raise_rep(Player& p, double delta) { p.reputation = clamp(p.reputation + delta, 0.0, 100.0); }

// A catalogue track to remix, drawn from the file as it is now; none when
// there is no usable catalogue.
std::pair<std::optional<std::string>, std::optional<std::string>> catalogue_track() {
    // Any exception while reading the catalogue, or an entry that is not an object, leaves both
    // fields empty, so the request falls back to the short wording.
    try {
        const std::optional<Json> entry = draw_catalog_element(rng());
        if (!entry || !entry->is_object()) return {};
        return {rec::opt_text(*entry, "title"), rec::opt_text(*entry, "artist")};
    } catch (const std::exception&) {
        return {};
    }
}

// Appends the request and returns the text that goes after the event's own.
TextParts make_remix_request(GameState& gs, Player& player) {
    Random& r = rng();
    // Draws come in this order: requester, fee, deadline, then the catalogue track.
    PendingRemix req;
    req.requester = r.choice(REMIX_REQUESTERS());
    // The fee scales with the stage: a draw of 500 at stage 2 gives 1500.
    req.fee = static_cast<int>(r.randint(200, 1000) * (player.stage + 1));
    // The deadline lies 3..6 weeks ahead; expire_requests marks the request expired once the
    // current week reaches it.
    req.deadline = gs.current_week + static_cast<int>(r.randint(3, 6));
    std::tie(req.cat_title, req.cat_artist) = catalogue_track();
    req.week = gs.current_week + 1;
    req.status = "open";
    player.pending_remixes.push_back(req);

    // The full wording needs both title and artist non-empty; otherwise the short one without the
    // track is used.
    const bool known = req.cat_title && !req.cat_title->empty() && req.cat_artist &&
                       !req.cat_artist->empty();
    TextParts text;
    if (known)
        return text.add_key("ev_sfx_remix_from", {{"who", req.requester},
                                                  {"title", *req.cat_title},
                                                  {"artist", *req.cat_artist},
                                                  {"fee", req.fee},
                                                  {"week", req.deadline}});
    return text.add_key("ev_sfx_remix_from_short", {{"who", req.requester}, {"fee", req.fee}, {"week", req.deadline}});
}

LibraryTrack make_promo_track(const GameState& gs) {
    Random& r = rng();
    const std::string style = r.choice(promo_styles());
    const long long number = r.randint(100, 999);
    // Hype is drawn within 0.6..1.0 and rounded to two decimals.
    const double hype = round_half_even(r.uniform(0.6, 1.0), 2);
    const double bpm = estimate_bpm(style);
    // The energy rests on a tempo guess of its own, not on the stored one.
    const double energy = estimate_energy(style, estimate_bpm(style));
    LibraryTrack t = Json::object();
    t["title"] = "PROMO #" + std::to_string(number);
    t["artist"] = "Various Artists";
    t["genre"] = style;
    t["style"] = style;
    t["hype"] = hype;
    t["bpm"] = bpm;
    t["energy"] = energy;
    t["price"] = 0;
    t["week_bought"] = gs.current_week;
    t["label"] = "PROMO";
    t["year"] = std::to_string(gs.current_year());
    return t;
}

// A user's event: its own amounts, shown as ASCII-signed suffixes. Always
// happens once rolled.
TextParts apply_custom(const Json& row, Player& p, FanBudget& fans) {
    // The user's text as they wrote it for each language.
    TextParts text;
    std::vector<std::pair<std::string, std::string>> wordings;
    // For each language the row's text_<code> is used, else its plain text, else "?".
    for (const auto& [code, language] : LANGUAGES()) {
        const std::string own = rec::text(row, ("text_" + code).c_str());
        wordings.emplace_back(code, own.empty() ? rec::text(row, "text", "?") : own);
    }
    text.add_per_language(wordings);
    const long long m = rec::whole(row, "money", 0);
    const long long f = rec::whole(row, "fans", 0);
    const double rep = rec::num(row, "reputation", 0.0);
    // Money of either sign is applied; only a gain counts toward total_earned.
    if (m != 0) {
        p.money += static_cast<double>(m);
        if (m > 0) p.total_earned += static_cast<double>(m);
        text.add(m > 0 ? " (+" : " (").add_money_whole(static_cast<double>(m)).add(")");
        add_debt_notice(text, p);
    }
    // Fan gains go through the shared budget and may shrink to nothing, in which case no fans
    // suffix appears; losses bypass the budget and are floored at 0 fans.
    if (f > 0) {
        const long long got = fans.take(f);
        if (got > 0) {
            p.fans_social = add_count(p.fans_social, got);
            text.add(fans_suffix("+" + grouped(got)));
        }
    } else if (f < 0) {
        p.fans_social = std::max(0LL, add_count(p.fans_social, f));
        text.add(fans_suffix(grouped(f)));
    }
    if (rep != 0) {
        raise_rep(p, rep);
        text.add(rep_suffix(signed_rep(rep)));
    }
    return text;
}

// A built-in event by id. Appends its suffix to `text`; false when the
// event does not happen after all (no room for fans, a stage too low).
bool apply_builtin(const std::string& id, TextParts& text, GameState& gs, Player& p,
                   FanBudget& fans, double scale) {
    Random& r = rng();
    // Fan gifts scale by stage + 1: at stage 2 a superfan draw of 100 asks for 300.
    const long long stage_mult = p.stage + 1;
    if (id == "equip_broken" || id == "sample_clear") {
        // The cost may drive money below zero, which adds the debt notice.
        const long long cost = id == "equip_broken" ? r.randint(100, 600) : r.randint(200, 1500);
        p.money -= static_cast<double>(cost);
        text.add(std::string(" (") + kMinus).add_money_whole(static_cast<double>(cost)).add(")");
        add_debt_notice(text, p);
    } else if (id == "viral_moment") {
        // Viral moments need stage 2 or higher, and the fans are scaled by the week's factor: a
        // draw of 2000 at stage 2 (scale 0.7) asks for 1400 before the cap.
        if (p.stage < 2) return false;
        const long long got = fans.take(trunc_toward_zero(static_cast<double>(r.randint(500, 5000)) * scale));
        if (got <= 0) return false;
        p.fans_social = add_count(p.fans_social, got);
        // The reputation gain is drawn only once fans were granted.
        raise_rep(p, r.uniform(1, 5));
        text.add(fans_suffix("+" + grouped(got)));
    } else if (id == "bad_review" || id == "plagiat" || id == "scene_beef") {
        const double loss = id == "bad_review" ? r.uniform(2, 8)
                            : id == "plagiat"  ? r.uniform(5, 15)
                                               : r.uniform(2, 6);
        // A review tears a set apart: before the first gig there is none.
        // The loss is drawn all the same, so the week's later draws stay put.
        if (id == "bad_review" && p.gigs_played <= 0) return false;
        raise_rep(p, -loss);
        text.add(rep_suffix(kMinus + std::to_string(round_half_even_int(loss))));
    } else if (id == "promo_pack") {
        for (int i = 0; i < 5; ++i) p.music_library.push_back(make_promo_track(gs));
        text.add(in_brackets("ev_sfx_promo_tracks"));
    } else if (id == "sync_license") {
        const long long fee = r.randint(200, 5000);
        p.money += static_cast<double>(fee);
        p.total_earned += static_cast<double>(fee);
        text.add(" (+").add_money_whole(static_cast<double>(fee)).add(")");
    } else if (id == "remix_request") {
        // The row's own roll already passed; this second 8% roll decides whether a request is
        // actually made.
        if (!(r.random() <= 0.08)) return false;
        text.add(" ").add(make_remix_request(gs, p));
    } else if (id == "superfan" || id == "collab_offer") {
        const long long wanted =
            (id == "superfan" ? r.randint(20, 150) : r.randint(50, 200)) * stage_mult;
        const long long got = fans.take(wanted);
        if (got <= 0) return false;
        p.fans_social = add_count(p.fans_social, got);
        if (id == "collab_offer") raise_rep(p, 1);
        text.add(in_brackets(id == "superfan" ? "ev_sfx_fans_organic" : "ev_sfx_fans_rep1", {{"n", got}}));
    } else if (id == "radio_play") {
        const long long got = fans.take(r.randint(50, 300) * stage_mult);
        if (got <= 0) return false;
        p.fans_streaming = add_count(p.fans_streaming, got);
        raise_rep(p, 1);
        text.add(in_brackets("ev_sfx_fans_stream", {{"n", got}}));
    } else if (id == "stolen_gig") {
        if (p.booking_offers.empty()) {
            text.add(in_brackets("ev_sfx_no_gig"));
        } else {
            // The first offer in the list is the one taken.
            const std::string venue = p.booking_offers.front().venue_name;
            p.booking_offers.erase(p.booking_offers.begin());
            text.add(in_brackets("ev_sfx_gig_gone", {{"venue", venue}}));
        }
    } else if (id == "festival_scout") {
        raise_rep(p, 3);
        text.add(in_brackets("ev_sfx_rep3"));
    } else if (id == "venue_close") {
        // The reputation loss applies even when there are no offers.
        raise_rep(p, -1);
        if (p.booking_offers.empty()) {
            text.add(in_brackets("ev_sfx_rep_minus1"));
        } else {
            // Every offer at the drawn offer's venue is removed, not only the drawn one.
            const BookingOffer closed = r.choice(p.booking_offers);
            std::erase_if(p.booking_offers,
                          [&](const BookingOffer& o) { return o.venue_id == closed.venue_id; });
            text.add(in_brackets("ev_sfx_venue_closed", {{"v", closed.venue_name}}));
        }
    }
    // burnout_warn, competitor_up, label_offer and ids we do not know: the
    // text alone.
    return true;
}

double pay_merch(Player& p) {
    const double pay = merch_payment(p);
    // A zero payment books nothing.
    if (pay == 0) return 0.0;
    p.money += pay;
    p.total_earned += pay;
    return pay;
}

void notice_merch(Player& p, std::vector<WeekEvent>& events) {
    if (p.merch_unlocked) return;
    // Thresholds are checked in rising order and each is noticed once: with 600 fans and none
    // noticed yet, the 100 notice comes this week, 200 next week and 500 the week after.
    static const int thresholds[] = {100, 200, 500, 1000, 2000, 10000};
    const long long fans = p.total_fans();
    for (const int th : thresholds) {
        if (fans >= th && !p._merch_notified.count(th)) {
            p._merch_notified.insert(th);
            events.emplace_back(t("ev_merch_unlocked", {{"fans", th}}), "good");
            return;  // one notice a week
        }
    }
}

void expire_requests(const GameState& gs, Player& p, std::vector<WeekEvent>& events) {
    for (PendingRemix& req : p.pending_remixes) {
        // Only open requests whose deadline is this week or earlier expire; each one costs 5
        // reputation.
        if (req.status != "open" || req.deadline > gs.current_week) continue;
        req.status = "expired";
        raise_rep(p, -5);
        events.emplace_back(
            t("ev_remix_deadline_missed", {{"name", req.requester.empty() ? std::string("?") : req.requester}}), "bad");
    }
}

void maybe_offer_remix(GameState& gs, Player& p, std::vector<WeekEvent>& events) {
    try {
        // The 10% chance is drawn first; with three or more open offers nothing new is offered.
        if (!(rng().random() < 0.1)) return;
        init_remix_system(p);
        if (count_open_remix_offers(p) >= 3) return;
        RemixOffer offer = generate_remix_offer(p, gs.current_week);
        p.remix_offers.push_back(offer);
        events.emplace_back(t("news_remix_offer_full", {{"artist", offer.artist},
                                                        {"label", offer.label},
                                                        {"fee", fmt_money(offer.fee)},
                                                        {"pct", offer.streaming_pct},
                                                        {"week", offer.deadline}}),
                            "good");
        Json params = Json::object();
        params["name"] = p.name;
        gs.add_news(t("news_remix_offer", {{"name", p.name}}), &p, "good", "news_remix_offer", params);
    } catch (const std::exception& e) {
        // Any exception is logged and the week goes on without the offer.
        log_tagged("Remix-Offer", e.what());
    }
}

}  // namespace

double merch_payment(const Player& p) {
    if (!p.merch_unlocked || !(p.merch_income_weekly > 0)) return 0.0;
    // The hardcore share times 1.5 is capped at 0.5: 100 hardcore of 1000 fans gives 0.15, so 200
    // weekly pays 230. total_fans is floored at 1 so that no fans means no division by zero.
    const double loyal = static_cast<double>(p.fans_hardcore()) /
                         static_cast<double>(std::max(1LL, p.total_fans())) * 1.5;
    return round_half_even(p.merch_income_weekly * (1 + std::min(0.5, loyal)), 2);
}

const std::vector<std::string>& REMIX_REQUESTERS() {
    static const std::vector<std::string> labels = {
        "OBSCURA RECORDS", "KLANG LABEL",      "SUBBEAT",           "TONVELAR TAPES",
        "DUNKELHEIT",      "REAKTOR RECS",     "BERGWERK RECORDS",  "NACHTSCHICHT AUDIO",
        "STAHLWERK AUDIO"};
    return labels;
}

long long event_fan_cap(int stage) {
    static const long long caps[] = {200, 500, 2000, 8000, 30000};
    // Stages 0..4 use the table; any other stage falls back to 500.
    return stage >= 0 && stage <= 4 ? caps[stage] : 500;
}

RandomEventsWeek simulate_random_events(GameState& gs, Player& player) {
    RandomEventsWeek week;
    // Built-in rows are rolled against prob × scale, where stage 0 gives 0.3, stage 2 gives 0.7
    // and stage 4 gives 1.1, so a 0.1 row fires at stage 0 with chance 0.03. Custom rows use prob
    // unscaled.
    const double scale = 0.3 + player.stage * 0.2;
    FanBudget fans(player.stage);

    for (const Json& row : gs.random_events) {
        if (!row.is_object()) continue;
        const auto key = rec::opt_text(row, "text_key");
        const double prob = rec::num(row, "prob", 0.0);
        TextParts text;
        const double before = player.money;
        if (key) {
            if (!(rng().random() <= prob * scale)) continue;
            text.add_key(*key);
            // When apply_builtin returns false, the event is neither booked nor reported, though
            // the draws it made stay consumed.
            if (!apply_builtin(rec::text(row, "id", ""), text, gs, player, fans, scale)) continue;
            // book_moved records the net money change against the balance taken before the event.
            book_moved(player, before, "Ereignis", TxText{*key});
        } else {
            if (!(rng().random() <= prob)) continue;
            text = apply_custom(row, player, fans);
            book_moved(player, before, "Ereignis", rec::text(row, "text", "?"));
        }
        // A row without a type is reported as neutral.
        const std::string type = rec::text(row, "type", "neutral");
        week.events.emplace_back(text.text(), type);
        gs.add_news(TextParts().add(player.name + ": ").add(text), &player, type);
    }

    week.merch_payment = pay_merch(player);
    notice_merch(player, week.events);
    expire_requests(gs, player, week.events);
    maybe_offer_remix(gs, player, week.events);
    return week;
}

}  // namespace tv
