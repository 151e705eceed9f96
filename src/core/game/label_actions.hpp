#pragma once
// What the player does on the label pages: the distributor subscription,
// demos to the record labels and their offers, the one record contract, and
// the own label (founding it, its demo tapes, releases, vinyl and
// campaigns). The label rules themselves live in core/career; these actions
// check, charge and book around them. Demos, tapes and tracks are named by
// their place in their list.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/action.hpp"

namespace tv {

class GameState;
struct Player;
struct LabelDemo;
struct LabelContract;
struct LabelRosterEntry;
struct OwnLabel;

inline constexpr int DEMOS_PER_WEEK = 2;
inline constexpr double MIN_DEMO_QUALITY = 0.15;
inline constexpr int DECLINE_COOLDOWN_WEEKS = 8;
inline constexpr double DEFAULT_OFFER_PLAYER_SHARE = 0.4;
inline constexpr int DEFAULT_OFFER_WEEKS = 52;
inline constexpr std::size_t REJECTIONS_SHOWN = 5;
inline constexpr std::size_t OWN_LABEL_NAME_MAX = 40;  // code points
inline constexpr int TAPE_ADVANCE_MIN = 500;
inline constexpr int TAPE_ADVANCE_MAX = 25000;
inline constexpr int TAPE_ADVANCE_STEP = 500;
inline constexpr int TAPE_SHARE_MIN = 30;  // the label's share in percent
inline constexpr int TAPE_SHARE_MAX = 70;

// A share as a whole percent, ties to even (0.125 -> 12).
long long whole_percent(double share);

// ---- Record labels ---------------------------------------------------------

// The career stage a label's tier asks of a demo's sender.
int demo_min_stage(int tier);

// Label id -> the week until which it refuses demos: the largest
// `cooldown_until` of its rejected demos, so a later rejection by the label
// itself never lifts the player's own decline.
std::map<std::string, int> label_cooldowns(const Player& p);

// Demos sent in `week`, whatever became of them.
int demos_sent_in(const Player& p, int week);

enum class LabelAccess { open, cooldown, locked };
struct LabelChoice {
    const LabelRosterEntry* row = nullptr;
    LabelAccess access = LabelAccess::open;
    int cooldown_until = 0;  // while cooling down
    int min_stage = 0;
};
// Every roster label in roster order and whether a demo may go there now.
std::vector<LabelChoice> label_choices(const Player& p, int current_week);

// Indices of the tracks not released yet, in the player's order.
std::vector<std::size_t> unreleased_tracks(const Player& p);

// An offer's terms where the label left them out.
double offer_player_share(const LabelDemo& demo);
int offer_weeks(const LabelDemo& demo);

// What a contract still owes against its advance, and the penalty for
// leaving it: one and a half times that, whole euros.
double contract_open_amount(const LabelContract& c);
long long contract_penalty(const LabelContract& c);

// Subscribing pays the first month at once ("Musik", name + " Abo");
// refused with `too_little_money`.
Refusal check_subscribe_distributor(const Player& p, const std::string& distributor_id);
Outcome subscribe_distributor(Player& p, const std::string& distributor_id);
// Ends the subscription; nothing is refunded.
Refusal check_cancel_distributor(const Player& p);
Outcome cancel_distributor(Player& p);

// Sends an unreleased track to a label that takes demos now. Refused with
// `label_demo_limit` after two demos this week, `label_not_available`,
// `shop_no_track`, `produktion_track_quality` or `label_demo_no_money`.
// Pays the label's fee ("Label") and draws the reply week 1..3 ahead.
Refusal check_submit_demo(const Player& p, int current_week, const std::string& label_id,
                          std::optional<std::size_t> track_index);
Outcome submit_demo(Player& p, int current_week, const std::string& label_id,
                    std::optional<std::size_t> track_index);

// Signs the offer of a demo: the label's contract with the offer's terms,
// the advance paid out and booked. Refused with `label_already_contract`
// while a contract runs.
Refusal check_accept_label_offer(const Player& p, std::size_t demo_index);
Outcome accept_label_offer(Player& p, int current_week, std::size_t demo_index);
// Declines an offer; the label refuses new demos for eight weeks.
Refusal check_decline_label_offer(const Player& p, std::size_t demo_index);
Outcome decline_label_offer(Player& p, int current_week, std::size_t demo_index);

// Leaves the running contract, paying the penalty ("Label").
Refusal check_cancel_label_contract(const Player& p);
Outcome cancel_label_contract(Player& p);

// ---- The own label ---------------------------------------------------------

// The label the player runs now, or none (an inactive one counts as none).
const OwnLabel* running_label(const Player& p);

// The name a label is founded under: trimmed, at most 40 code points,
// "MEIN LABEL" when nothing is left.
std::string own_label_name(const std::string& typed);

// Founds the label for FOUND_COST ("Label"); refused with the reasons of
// can_found_label, joined.
Refusal check_found_label(const Player& p);
Outcome found_label(Player& p, int current_week, const std::string& typed_name, const std::string& genre);

// The tapes still waiting, by their place in `demo_tapes`.
std::vector<std::size_t> pending_tapes(const Player& p);
Refusal check_reject_tape(const Player& p, std::size_t tape_index);
Outcome reject_tape(Player& p, std::size_t tape_index);
// Signs a tape's artist for an advance (paid at once, "Label") and the
// label's share; any advance and share within the ranges sign.
Refusal check_sign_tape(const Player& p, std::size_t tape_index, int advance, double label_cut);
Outcome sign_tape(Player& p, int current_week, std::size_t tape_index, int advance, double label_cut);

// Puts an unreleased track out on the label at no cost, with a news line.
Refusal check_release_on_label(const Player& p, std::size_t track_index);
Outcome release_on_label(GameState& gs, Player& p, std::size_t track_index);

// The released tracks a pressing can be of: the last 20, by index.
std::vector<std::size_t> pressable_tracks(const Player& p);
// Orders a pressing ("Vinyl"); the label gains the tier's bonus once more
// on top of what the pressing rule gives.
Refusal check_order_vinyl(const Player& p, const std::string& tier_id, const std::string& track_title);
Outcome order_vinyl(Player& p, int current_week, const std::string& tier_id, const std::string& track_title);

// Whether a campaign of that id is running on the label.
bool campaign_running(const Player& p, const std::string& campaign_id);
// Starts a campaign ("Marketing"); refused while one of its kind runs.
Refusal check_start_label_campaign(const Player& p, const std::string& campaign_id);
Outcome start_label_campaign(Player& p, int current_week, const std::string& campaign_id);

}  // namespace tv
