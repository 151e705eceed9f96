#pragma once
// Haggling with a club's operator over the fee per evening. The operator's
// mood decides how far he moves; arguments lift it once each, every counter
// offer wears it down, and his patience ends the talk.

#include <set>
#include <string>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"

namespace tv {

struct Player;

class Negotiation {
public:
    enum class State { open, agreed, failed };
    // What a counter offer came to.
    enum class Reply { agreed, final_offer, countered, aborted };

    // `club` is the week's ResidentSuccess `club_data`; missing keys take
    // 150, 400 and 0.8 x base for the offer; the demand opens at the start
    // offer, or at 1.1 x base without one.
    explicit Negotiation(const Json& club);

    int offer() const { return offer_; }
    int demand() const { return demand_; }
    int demand_min() const { return demand_min_; }
    int mood() const { return mood_; }
    int counters() const { return counters_; }
    int patience() const { return patience_; }
    int base_fee() const { return base_; }
    int max_fee() const { return max_; }
    State state() const { return state_; }
    // Whether accept() has signed the contract.
    bool is_signed() const { return signed_; }
    const std::string& club_name() const { return club_name_; }
    const std::string& club_id() const { return club_id_; }
    const std::string& personality() const { return personality_; }

    void set_demand(int d);
    // Raises the mood by the argument's gain the first time; false after.
    bool use_argument(const std::string& id, int gain);
    bool argument_used(const std::string& id) const { return used_.count(id) > 0; }
    Reply counter();
    // Signs at the current offer: the contract, the application marked,
    // reputation +2, the page's rotation cache cleared.
    void accept(Player& player, int current_week);

private:
    Json club_;
    std::string club_id_, club_name_, personality_;
    int base_ = 150, max_ = 400, offer_ = 120, demand_ = 120, demand_min_ = 120;
    int mood_ = 70, counters_ = 0, patience_ = 3;
    State state_ = State::open;
    bool signed_ = false;
    std::set<std::string> used_;
};

// The operator's patience for a personality word.
int negotiation_patience(const std::string& personality);

// Signing the residency at the operator's current offer (Negotiation::accept):
// "msg_resident_accepted" with club and fee per evening, in green. Refused
// when the talk broke down or the contract is already signed
// ("negotiation_closed"). An agreed counter offer still waits for signing.
Refusal check_sign_residency(const Negotiation& n);
Outcome sign_residency(Negotiation& n, Player& player, int current_week);

}  // namespace tv
