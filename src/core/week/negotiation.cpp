/*
 * Runs one fee negotiation with a club operator. The constructor reads the fees, opening offer and
 * personality from the club record. The caller then sets a demand, spends arguments to raise the
 * mood, and calls counter() until it returns agreed, final_offer or aborted. sign_residency checks
 * the talk is still open to signing and then calls accept, which writes the contract into the
 * Player.
 */
#include "core/week/negotiation.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/player/player.hpp"

namespace tv {

// Any other word, "fair" included, gives 3.
int negotiation_patience(const std::string& personality) {
    if (personality == "generous") return 4;
    if (personality == "tough") return 2;
    if (personality == "very_tough") return 1;
    return 3;
}

// A non-object club is replaced by an empty object, so every field below takes its default.
Negotiation::Negotiation(const Json& club) : club_(club.is_object() ? club : Json::object()) {
    club_id_ = rec::text(club_, "club_id");
    club_name_ = rec::text(club_, "club_name");
    if (club_name_.empty()) club_name_ = rec::text(club_, "name");
    personality_ = rec::text(club_, "personality");
    if (personality_.empty()) personality_ = "fair";
    base_ = static_cast<int>(trunc_toward_zero(rec::num(club_, "base_fee", 150.0)));
    max_ = static_cast<int>(trunc_toward_zero(rec::num(club_, "max_fee", 400.0)));
    // Without start_offer the opening is 0.8 x base, e.g. 120 for a base of 150; fractions are cut
    // toward zero.
    offer_ = static_cast<int>(trunc_toward_zero(rec::num(club_, "start_offer", 0.8 * base_)));
    // The demand may never drop below the operator's opening offer.
    demand_min_ = offer_;
    // The player's demand opens above the operator's offer when the club
    // names no start: a tenth over the base fee.
    const int opening = static_cast<int>(trunc_toward_zero(rec::num(club_, "start_offer", 1.1 * base_)));
    // max(demand_min_, max_) keeps the clamp's upper bound at or above its lower bound even when
    // the offer exceeds max_fee. Base 150 with no start gives an opening of 165, clamped to [120,
    // 400] as 165.
    demand_ = std::clamp(opening, demand_min_, std::max(demand_min_, max_));
    patience_ = negotiation_patience(personality_);
}

void Negotiation::set_demand(int d) { demand_ = std::clamp(d, demand_min_, std::max(demand_min_, max_)); }

bool Negotiation::use_argument(const std::string& id, int gain) {
    // A closed talk refuses before the id is recorded; in an open talk an id counts only once. The
    // mood is capped at 100.
    if (state_ != State::open || !used_.insert(id).second) return false;
    mood_ = std::min(100, mood_ + gain);
    return true;
}

Negotiation::Reply Negotiation::counter() {
    ++counters_;
    // The count rises before the check, so patience 3 allows three counters and the fourth aborts.
    if (counters_ > patience_) {
        state_ = State::failed;
        return Reply::aborted;
    }
    // Mood 70, base 150 and max 400 give g = 0.7 x 250 x 0.6 = 105, and an offer of 120 then
    // reaches n = 225.
    const int g = static_cast<int>(trunc_toward_zero(mood_ / 100.0 * (max_ - base_) * 0.6));
    const int n = std::min(max_, offer_ + g);
    // A demand of 165 against n = 225 agrees at 165.
    if (demand_ <= n) {
        offer_ = demand_;
        state_ = State::agreed;
        return Reply::agreed;
    }
    // Within 30 of n, both sides meet at n, and the mood loses 15.
    if (demand_ <= n + 30) {
        offer_ = n;
        demand_ = n;
        mood_ = std::max(0, mood_ - 15);
        return Reply::final_offer;
    }
    // Otherwise the operator settles at 90% of n (225 gives 202), which also becomes the new floor
    // for the demand; the mood loses 25.
    const int c = static_cast<int>(trunc_toward_zero(0.9 * n));
    offer_ = c;
    demand_min_ = c;
    demand_ = c;
    mood_ = std::max(0, mood_ - 25);
    return Reply::countered;
}

void Negotiation::accept(Player& p, int current_week) {
    // accept does not check the state itself; sign_residency refuses a failed or already signed
    // talk before calling it.
    state_ = State::agreed;
    signed_ = true;
    ResidentContract c;
    c.club_id = club_id_;
    c.club_name = club_name_;
    c.fee = offer_;
    c.since_week = current_week;
    p.resident_contracts.push_back(c);
    // ap_ref is an index into the player's applications.
    ResidentApplication* app = nullptr;
    // ap_ref is used only if it is an integer inside the applications list; otherwise the first
    // "negotiating" application with the same club name is marked.
    if (auto ref = club_.find("ap_ref"); ref != club_.end() && ref->is_number_integer()) {
        const auto i = ref->get<long long>();
        if (i >= 0 && static_cast<std::size_t>(i) < p.resident_applications.size()) app = &p.resident_applications[i];
    }
    if (!app)
        for (ResidentApplication& a : p.resident_applications)
            if (a.club_name == club_name_ && a.status == "negotiating") {
                app = &a;
                break;
            }
    if (app) app->status = "accepted";
    p.reputation = std::min(100.0, p.reputation + 2);
    p._resident_club_cache.reset();
}

Refusal check_sign_residency(const Negotiation& n) {
    if (n.state() == Negotiation::State::failed || n.is_signed()) return Outcome::refused("negotiation_closed");
    return std::nullopt;
}

Outcome sign_residency(Negotiation& n, Player& player, int current_week) {
    if (auto no = check_sign_residency(n)) return *no;
    n.accept(player, current_week);
    // An empty club name is shown as "?".
    const std::string club = n.club_name().empty() ? std::string("?") : n.club_name();
    return Outcome::ok("msg_resident_accepted", {{"club", club}, {"fee", fmt_money(n.offer())}});
}

}  // namespace tv
