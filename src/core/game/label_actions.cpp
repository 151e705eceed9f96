/*
 * Carries out the actions of the label pages: distributor subscriptions, demos sent to roster
 * labels and their offers, contracts with those labels, and the player's own label with its tapes,
 * releases, vinyl pressings and campaigns. Almost every action comes as a pair: a check_ function
 * returning a Refusal (none when allowed), and a doer that runs that check first, then takes or
 * pays money, logs a transaction and returns an Outcome. A page can call the check alone to see
 * whether a button should work. Refusals carry text keys, except composed ones, which carry
 * finished text under label_msg.
 */
#include "core/game/label_actions.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/career/label.hpp"
#include "core/career/own_label.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/game/game_state.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// A message put together from several texts, already in the language shown.
Outcome composed(bool done, std::string text, std::string colour) {
    // The finished text travels as the single text parameter of the label_msg key, so it is shown
    // as given rather than looked up again.
    return Outcome{done, "label_msg", {{"text", std::move(text)}}, std::move(colour)};
}

std::optional<Json> distributor_row(const std::string& id) {
    // A linear search through the catalog; the matching row is returned as a copy held in the
    // optional.
    for (const Json& row : get_distributor_catalog())
        if (rec::text(row, "id") == id) return row;
    return std::nullopt;
}

Refusal no_demo(const Player& p, std::size_t index, const char* status) {
    // An index past the end and a demo in another status refuse with the same key.
    if (index < p.label_demos.size() && p.label_demos[index].status == status) return std::nullopt;
    return Outcome::refused("label_not_available");
}

Refusal no_money(const Player& p, double cost) {
    // Equal money is enough: a cost of 100 with 100 in hand passes.
    if (p.money >= cost) return std::nullopt;
    return Outcome::refused("shop_no_money_short");
}

Refusal no_label(const Player& p) {
    if (running_label(p)) return std::nullopt;
    return Outcome::refused("own_label_not_founded");
}

}  // namespace

// Rounds half to even: 0.125 gives 12.5 and so 12, while 0.375 gives 37.5 and so 38.
long long whole_percent(double share) { return round_half_even_int(share * 100.0); }

// Tiers 1 and 2, and any tier not listed, are open from stage 0.
int demo_min_stage(int tier) {
    switch (tier) {
        case 3: return 1;
        case 4: return 2;
        case 5: return 3;
        default: return 0;
    }
}

std::map<std::string, int> label_cooldowns(const Player& p) {
    std::map<std::string, int> out;
    for (const LabelDemo& d : p.label_demos) {
        if (d.status != "rejected") continue;
        // operator[] starts a label at 0, and max keeps the latest cooldown when several demos to
        // that label were rejected; one without a cooldown counts as 0.
        int& until = out[d.label_id];
        until = std::max(until, d.cooldown_until.value_or(0));
    }
    return out;
}

int demos_sent_in(const Player& p, int week) {
    // Counts demos by the week they were sent in, whatever their status is now.
    return static_cast<int>(std::count_if(p.label_demos.begin(), p.label_demos.end(),
                                          [&](const LabelDemo& d) { return d.submitted_week == week; }));
}

std::vector<LabelChoice> label_choices(const Player& p, int current_week) {
    const std::map<std::string, int> cooldowns = label_cooldowns(p);
    std::vector<LabelChoice> out;
    for (const LabelRosterEntry& row : LABEL_ROSTER()) {
        LabelChoice c;
        c.row = &row;
        c.min_stage = demo_min_stage(row.tier);
        const auto cd = cooldowns.find(row.id);
        // Cooldown is tested before stage, so a label both locked and cooling down shows as
        // cooldown; it ends on its week, so a cooldown until week 12 no longer applies in week 12.
        if (cd != cooldowns.end() && cd->second > current_week) {
            c.access = LabelAccess::cooldown;
            c.cooldown_until = cd->second;
        } else if (p.stage < c.min_stage) {
            c.access = LabelAccess::locked;
        }
        out.push_back(c);
    }
    return out;
}

// Indices into p.tracks in track order, so a page can hand one back as a track index.
std::vector<std::size_t> unreleased_tracks(const Player& p) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < p.tracks.size(); ++i)
        if (!p.tracks[i].released) out.push_back(i);
    return out;
}

// An offer without its own terms falls back to the default player share and the default term.
double offer_player_share(const LabelDemo& demo) { return demo.player_royalty.value_or(DEFAULT_OFFER_PLAYER_SHARE); }
int offer_weeks(const LabelDemo& demo) { return demo.duration_weeks.value_or(DEFAULT_OFFER_WEEKS); }

// The open part of the advance never drops below 0, so an advance recouped beyond its size leaves
// nothing open.
double contract_open_amount(const LabelContract& c) { return std::max(0.0, c.advance - c.advance_recouped); }
// The penalty is 1.5 times the open amount, truncated: 1,001 open gives 1,501.5, so 1,501.
long long contract_penalty(const LabelContract& c) { return trunc_toward_zero(1.5 * contract_open_amount(c)); }

// ---- Distributor -------------------------------------------------------------

Refusal check_subscribe_distributor(const Player& p, const std::string& distributor_id) {
    const std::optional<Json> row = distributor_row(distributor_id);
    if (!row) return Outcome::refused("label_not_available");
    // The first month's fee must be in hand; a row without a monthly value counts it as 0.
    if (p.money < rec::num(*row, "monthly", 0.0)) return Outcome::refused("too_little_money");
    return std::nullopt;
}

Outcome subscribe_distributor(Player& p, const std::string& distributor_id) {
    if (auto no = check_subscribe_distributor(p, distributor_id)) return *no;
    // Looked up again after the check, which has made sure the row exists.
    const Json row = *distributor_row(distributor_id);
    const double fee = rec::num(row, "monthly", 0.0);
    const std::string name = rec::text(row, "name");
    p.money -= fee;
    // The id replaces any earlier distributor; only this first fee is charged here.
    p.distributor = distributor_id;
    log_transaction(p, -fee, "Musik", tx_text("tx_subscription", {{"name", name}}));
    // The message shows row_text of the row, while the transaction uses its raw name.
    return Outcome::ok("msg_activated", {{"name", row_text(row)}});
}

Refusal check_cancel_distributor(const Player& p) {
    if (p.distributor) return std::nullopt;
    return Outcome::refused("distributor_no_active");
}

Outcome cancel_distributor(Player& p) {
    if (auto no = check_cancel_distributor(p)) return *no;
    p.distributor.reset();
    return Outcome::ok("distributor_cancelled", {}, "YELLOW");
}

// ---- Demos and offers -------------------------------------------------------

Refusal check_submit_demo(const Player& p, int current_week, const std::string& label_id,
                          std::optional<std::size_t> track_index) {
    // The weekly limit is tested first and counts every demo sent this week, so even a demo to a
    // label that is not open is refused by the limit.
    if (demos_sent_in(p, current_week) >= DEMOS_PER_WEEK) return Outcome::refused("label_demo_limit", {}, "YELLOW");
    const std::vector<LabelChoice> choices = label_choices(p, current_week);
    const auto choice = std::find_if(choices.begin(), choices.end(),
                                     [&](const LabelChoice& c) { return c.row->id == label_id; });
    // An unknown label id, one in cooldown and one above the player's stage all give the same
    // refusal.
    if (choice == choices.end() || choice->access != LabelAccess::open) return Outcome::refused("label_not_available");
    // Only an existing unreleased track may be sent; passing no index is refused the same way.
    if (!track_index || *track_index >= p.tracks.size() || p.tracks[*track_index].released)
        return Outcome::refused("shop_no_track");
    if (p.tracks[*track_index].quality < MIN_DEMO_QUALITY) return Outcome::refused("produktion_track_quality");
    const int fee = choice->row->demo_fee;
    // A fee of 0 or less skips the money check altogether.
    if (fee > 0 && p.money < fee) return Outcome::refused("label_demo_no_money", {{"fee", fmt_money(fee)}});
    return std::nullopt;
}

Outcome submit_demo(Player& p, int current_week, const std::string& label_id,
                    std::optional<std::size_t> track_index) {
    if (auto no = check_submit_demo(p, current_week, label_id, track_index)) return *no;
    // Dereferenced without a test, relying on check_submit_demo having found the id among the
    // roster choices.
    const LabelRosterEntry& row = *find_label(label_id);
    if (row.demo_fee > 0) {
        p.money -= row.demo_fee;
        log_transaction(p, -row.demo_fee, "Label", tx_text("tx_demo_fee", {{"label", row.name}}));
    }
    // The week of the answer is drawn now and kept in response_week.
    const int weeks = static_cast<int>(rng().randint(1, 3));
    // The track's title, quality, hype and genre are copied into the demo, so later changes to the
    // track do not alter what the label judges.
    const Track& track = p.tracks[*track_index];
    LabelDemo demo;
    demo.label_id = row.id;
    demo.label_name = row.name;
    demo.track_title = track.title;
    demo.track_quality = track.quality;
    demo.track_hype = track.hype;
    demo.track_genre = track.genre;
    demo.submitted_week = current_week;
    demo.response_week = current_week + weeks;
    demo.status = "pending";
    p.label_demos.push_back(std::move(demo));
    if (row.demo_fee > 0)
        return Outcome::ok("label_demo_sent_fee", {{"fee", fmt_money(row.demo_fee)}, {"weeks", weeks}});
    return Outcome::ok("label_demo_sent_free", {{"weeks", weeks}});
}

Refusal check_accept_label_offer(const Player& p, std::size_t demo_index) {
    // Only a demo in status offer can be accepted, and not while another contract is active.
    if (auto no = no_demo(p, demo_index, "offer")) return no;
    if (p.label_contract && p.label_contract->active) return Outcome::refused("label_already_contract");
    return std::nullopt;
}

Outcome accept_label_offer(Player& p, int current_week, std::size_t demo_index) {
    if (auto no = check_accept_label_offer(p, demo_index)) return *no;
    LabelDemo& demo = p.label_demos[demo_index];
    const LabelRosterEntry* row = find_label(demo.label_id);
    // The contract's own draws (term, advance, clauses) run; the offer's
    // terms then stand in for the drawn ones.
    LabelContract c = sign_label_contract(demo.label_id, p.name, current_week);
    const long long advance = demo.advance.value_or(0);
    // The offer's advance is clamped to 0..1,000,000,000 before it is narrowed to int, so a
    // negative or huge value cannot wrap.
    c.advance = static_cast<int>(std::clamp<long long>(advance, 0, 1'000'000'000));
    // royalty_cut is the label's part: a player share of 0.6 leaves a cut of 0.4.
    c.royalty_cut = 1.0 - offer_player_share(demo);
    c.duration_weeks = offer_weeks(demo);
    // The term runs from the week of acceptance, not from the week of the offer.
    c.end_week = current_week + c.duration_weeks;
    c.active = true;
    // A label no longer found in the roster still gets a contract, named "?" at tier 1.
    c.label_name = row ? row->name : std::string("?");
    c.tier = row ? row->tier : 1;
    p.label_contract = std::move(c);
    // The whole advance is paid in at once, after it has been clamped.
    p.money += p.label_contract->advance;
    log_transaction(p, p.label_contract->advance, "Label",
                    tx_text("tx_label_advance", {{"label", p.label_contract->label_name}}));
    demo.status = "accepted";
    p._label_deal_this_week = true;
    return Outcome::ok("label_contract_signed", {{"amount", fmt_money(p.label_contract->advance)}});
}

Refusal check_decline_label_offer(const Player& p, std::size_t demo_index) {
    return no_demo(p, demo_index, "offer");
}

Outcome decline_label_offer(Player& p, int current_week, std::size_t demo_index) {
    if (auto no = check_decline_label_offer(p, demo_index)) return *no;
    LabelDemo& demo = p.label_demos[demo_index];
    // Declining marks the demo rejected with a cooldown, which label_cooldowns then reads, so the
    // label stays closed to new demos until that week.
    demo.status = "rejected";
    demo.cooldown_until = current_week + DECLINE_COOLDOWN_WEEKS;
    return Outcome::ok("offer_declined", {}, "YELLOW");
}

Refusal check_cancel_label_contract(const Player& p) {
    if (!p.label_contract || !p.label_contract->active) return Outcome::refused("label_no_contract");
    const long long penalty = contract_penalty(*p.label_contract);
    // A contract with nothing left open has a penalty of 0 and can be ended with no money at all.
    if (penalty > 0 && p.money < static_cast<double>(penalty))
        return composed(false, t("label_penalties") + fmt_money(static_cast<double>(penalty)) + t("suffix_no_money"),
                        "RED");
    return std::nullopt;
}

Outcome cancel_label_contract(Player& p) {
    if (auto no = check_cancel_label_contract(p)) return *no;
    const long long penalty = contract_penalty(*p.label_contract);
    if (penalty > 0) {
        p.money -= static_cast<double>(penalty);
        log_transaction(p, -static_cast<double>(penalty), "Label", tx_text("tx_contract_penalty"));
    }
    // The contract is removed outright rather than kept as inactive.
    p.label_contract.reset();
    return Outcome::ok("label_contract_ended", {}, "YELLOW");
}

// ---- The own label ---------------------------------------------------------

const OwnLabel* running_label(const Player& p) {
    // A label that exists but is not active counts as no label.
    return p.own_label && p.own_label->active ? &*p.own_label : nullptr;
}

std::string own_label_name(const std::string& typed) {
    // The text is repaired, stripped and cut, then stripped again, because the cut can leave
    // trailing spaces; a name that ends up empty gets the fixed default name.
    const std::string name = utf8::truncate(utf8::strip(utf8::repair(typed)), OWN_LABEL_NAME_MAX);
    const std::string trimmed = utf8::strip(name);
    return trimmed.empty() ? std::string("MEIN LABEL") : trimmed;
}

Refusal check_found_label(const Player& p) {
    if (running_label(p)) return Outcome::refused("own_label_already");
    // Every reason from can_found_label is shown, joined by " | ".
    auto [ok, reasons] = can_found_label(p);
    if (ok) return std::nullopt;
    std::string text;
    for (const std::string& r : reasons) text += (text.empty() ? "" : " | ") + r;
    return composed(false, text, "RED");
}

Outcome found_label(Player& p, int current_week, const std::string& typed_name, const std::string& genre) {
    if (auto no = check_found_label(p)) return *no;
    const std::string name = own_label_name(typed_name);
    // check_found_label tests no money itself; FOUND_COST is taken here, before the label is
    // created.
    p.money -= FOUND_COST;
    log_transaction(p, -FOUND_COST, "Label", name);
    p.own_label = found_own_label(name, genre, p, current_week);
    return Outcome::ok("own_label_founded_msg", {{"name", name}}, "ORANGE");
}

std::vector<std::size_t> pending_tapes(const Player& p) {
    std::vector<std::size_t> out;
    if (const OwnLabel* label = running_label(p))
        for (std::size_t i = 0; i < label->demo_tapes.size(); ++i)
            if (label->demo_tapes[i].status == "pending") out.push_back(i);
    return out;
}

namespace {

// Needs a running label and a tape that is still pending; an index past the end refuses the same
// way.
Refusal no_tape(const Player& p, std::size_t tape_index) {
    if (auto no = no_label(p)) return no;
    const auto& tapes = p.own_label->demo_tapes;
    if (tape_index < tapes.size() && tapes[tape_index].status == "pending") return std::nullopt;
    return Outcome::refused("own_label_no_demos");
}

}  // namespace

Refusal check_reject_tape(const Player& p, std::size_t tape_index) { return no_tape(p, tape_index); }

Outcome reject_tape(Player& p, std::size_t tape_index) {
    if (auto no = check_reject_tape(p, tape_index)) return *no;
    DemoTape& tape = p.own_label->demo_tapes[tape_index];
    // reject_demo gets the tape itself, and the artist's name for the message is read from that
    // tape afterwards.
    p.own_label->reject_demo(tape);
    return Outcome::ok("own_label_rejected_msg", {{"name", tape.artist_name}}, "GRAY3");
}

Refusal check_sign_tape(const Player& p, std::size_t tape_index, int advance, double label_cut) {
    if (auto no = no_tape(p, tape_index)) return no;
    // The label cut is a fraction while the TAPE_SHARE bounds are percentages, hence the division
    // by 100; the 1e-9 slack lets a value at a bound pass despite rounding, and NaN or infinity
    // are refused.
    if (advance < TAPE_ADVANCE_MIN || advance > TAPE_ADVANCE_MAX || !std::isfinite(label_cut) ||
        label_cut < TAPE_SHARE_MIN / 100.0 - 1e-9 || label_cut > TAPE_SHARE_MAX / 100.0 + 1e-9)
        return Outcome::refused("own_label_terms_out_of_range");
    return no_money(p, advance);
}

Outcome sign_tape(Player& p, int current_week, std::size_t tape_index, int advance, double label_cut) {
    if (auto no = check_sign_tape(p, tape_index, advance, label_cut)) return *no;
    DemoTape& tape = p.own_label->demo_tapes[tape_index];
    // The advance is taken and logged before sign_artist records the signing.
    p.money -= advance;
    log_transaction(p, -advance, "Label", tape.artist_name);
    sign_artist(*p.own_label, tape, advance, label_cut, current_week);
    return Outcome::ok("own_label_signed_msg",
                       {{"name", tape.artist_name}, {"advance", fmt_number(advance, 0)}});
}

Refusal check_release_on_label(const Player& p, std::size_t track_index) {
    if (auto no = no_label(p)) return no;
    if (track_index >= p.tracks.size() || p.tracks[track_index].released) return Outcome::refused("shop_no_track");
    return std::nullopt;
}

Outcome release_on_label(GameState& gs, Player& p, std::size_t track_index) {
    if (auto no = check_release_on_label(p, track_index)) return *no;
    Track& track = p.tracks[track_index];
    // The own label handles the release first; the track is then marked released in the current
    // week.
    p.own_label->release_own_track(track);
    track.released = true;
    track.release_week = gs.current_week;
    const std::string& label = p.own_label->name;
    gs.add_news(p.name + ": " + track.title + " – " + label, &p, "good", "own_label_release_done",
                Json{{"title", track.title}, {"label", label}});
    return Outcome::ok("own_label_release_done", {{"title", track.title}, {"label", label}});
}

std::vector<std::size_t> pressable_tracks(const Player& p) {
    std::vector<std::size_t> released;
    for (std::size_t i = 0; i < p.tracks.size(); ++i)
        if (p.tracks[i].released) released.push_back(i);
    // Only the 20 released tracks latest in track order remain: with 25, the first 5 are dropped.
    if (released.size() > 20) released.erase(released.begin(), released.end() - 20);
    return released;
}

Refusal check_order_vinyl(const Player& p, const std::string& tier_id, const std::string& track_title) {
    if (auto no = no_label(p)) return no;
    const VinylTier* tier = find_vinyl_tier(tier_id);
    const bool known_track = std::any_of(p.tracks.begin(), p.tracks.end(), [&](const Track& t) {
        return t.released && t.title == track_title;
    });
    if (!tier || !known_track) return Outcome::refused("");  // nothing chosen: nothing to say
    return no_money(p, tier->cost);
}

Outcome order_vinyl(Player& p, int current_week, const std::string& tier_id, const std::string& track_title) {
    if (auto no = check_order_vinyl(p, tier_id, track_title)) return *no;
    const VinylTier& tier = *find_vinyl_tier(tier_id);
    OwnLabel& label = *p.own_label;
    p.money -= tier.cost;
    log_transaction(p, -tier.cost, "Vinyl", tier.name);
    press_vinyl(label, tier.id, track_title, current_week);
    // The page's own lift on top of the pressing rule's half.
    label.reputation = std::min(100.0, label.reputation + tier.rep_bonus);
    return Outcome::ok("own_label_vinyl_ordered", {{"name", tier.name}});
}

bool campaign_running(const Player& p, const std::string& campaign_id) {
    const OwnLabel* label = running_label(p);
    // Only an active campaign with the same id counts; an ended one does not block a new start.
    return label && std::any_of(label->campaigns.begin(), label->campaigns.end(), [&](const MarketingCampaign& c) {
               return c.active && c.campaign_id == campaign_id;
           });
}

Refusal check_start_label_campaign(const Player& p, const std::string& campaign_id) {
    if (auto no = no_label(p)) return no;
    const DigitalCampaign* row = find_campaign(campaign_id);
    // An unknown id is refused with that id itself as the error detail.
    if (!row) return Outcome::refused("error_detail", {{"err", campaign_id}});
    if (campaign_running(p, campaign_id)) return Outcome::refused("own_label_campaign_running", {}, "YELLOW");
    return no_money(p, row->cost);
}

Outcome start_label_campaign(Player& p, int current_week, const std::string& campaign_id) {
    if (auto no = check_start_label_campaign(p, campaign_id)) return *no;
    const DigitalCampaign& row = *find_campaign(campaign_id);
    p.money -= row.cost;
    log_transaction(p, -row.cost, "Marketing", row.name());
    start_campaign(*p.own_label, row.id, current_week);
    // The message is composed here so that the cost is shown as whole money.
    return composed(true, t("own_label_campaign_started", {{"cost", fmt_money_whole(row.cost)}}), "GREEN");
}

}  // namespace tv
