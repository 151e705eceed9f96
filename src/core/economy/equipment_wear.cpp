/*
 * Ages the current DJ gear each week and rates how a local venue's crowd takes a player. Both read
 * static lookup tables: wear rates and repair costs by equipment id, and venue characters with a
 * reputation requirement and liked or disliked genres. Wear is kept per equipment id in the
 * player's map, so gear that is switched out keeps its wear.
 */
#include "core/economy/equipment_wear.hpp"

#include <algorithm>
#include <string_view>

#include "core/base/lang.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/base/table_lookup.hpp"
#include "core/base/utf8.hpp"

namespace tv {

const std::vector<WearRate>& WEAR_RATES() {
    static const std::vector<WearRate> table{
        {"ctrl_cheap", 0.008, 80}, {"ctrl_mid", 0.005, 180},  {"ctrl_pro", 0.003, 350},
        {"cdj_setup", 0.002, 800}, {"full_booth", 0.001, 2000}, {"technics", 0.004, 400},
    };
    return table;
}

double wear_rate_for(const std::string& eq_id) {
    const auto* r = find_by_id(WEAR_RATES(), eq_id);
    // Unknown ids wear at 0.004 a week; repair_cost_for likewise falls back to 300.
    return r ? r->weekly_rate : 0.004;
}

double repair_cost_for(const std::string& eq_id) {
    const auto* r = find_by_id(WEAR_RATES(), eq_id);
    return r ? r->repair_cost : 300;
}

const std::vector<VenuePersonality>& VENUE_PERSONALITIES() {
    static const std::vector<VenuePersonality> table{
        {"living_room", 0, {}, {}},
        {"bar_klein", 0, {"HOUSE", "TECHNO"}, {}},
        {"club_klein", 25, {"TECHNO", "MINIMAL TECHNO"}, {"TRANCE", "ELECTRO"}},
        {"club_mittel", 40, {"HOUSE", "TECHNO", "DRUM & BASS"}, {}},
        {"club_gross", 55, {}, {"MINIMAL TECHNO", "AMBIENT"}},
        {"festival_small", 65, {"TECHNO", "HOUSE", "TRANCE"}, {}},
        {"festival_mid", 75, {}, {}},
        {"festival_main", 88, {}, {}},
    };
    return table;
}

std::vector<WeekEvent> tick_equipment_wear(Player& player) {
    std::vector<WeekEvent> events;
    const std::string& eq = player.dj_equipment;
    if (eq.empty()) return events;
    const double rate = wear_rate_for(eq);
    // Busy months speed wear: ctrl_cheap at 0.008 with 3 gigs this month adds 0.0104 a week,
    // capped at 1.
    const double gig_factor = 1 + 0.1 * player.gigs_this_month;
    auto it = player.equipment_wear.find(eq);
    const double before = it != player.equipment_wear.end() ? it->second : 0.0;
    const double wear = std::min(1.0, before + rate * gig_factor);
    player.equipment_wear[eq] = wear;

    // Warns only in the week wear crosses 0.7.
    if (before < 0.7 && wear >= 0.7)
        events.emplace_back(t("event_equipment_worn", {{"eq", utf8::to_upper(eq)}}), "bad");

    // From 0.95 up, each week has a 30% breakdown chance; the repair is charged even when money
    // goes negative, and wear drops to 0.3, not 0.
    if (wear >= 0.95 && rng().random() < 0.3) {
        const double repair = repair_cost_for(eq);
        player.money -= repair;
        player.equipment_wear[eq] = 0.3;
        const long long cost = trunc_toward_zero(repair);
        if (player.money < 0)
            events.emplace_back(t("event_equipment_broke_debt",
                                  {{"cost", cost}, {"balance", fmt_money_whole(player.money)}}),
                                "bad");
        else
            events.emplace_back(t("event_equipment_broke", {{"cost", cost}}), "bad");
    }
    return events;
}

namespace {

// What a collection entry counts as: its genre, else its style; empty
// when that is no text. Read in place: a rival's gig asks for hundreds.
const std::string& entry_genre(const Json& entry) {
    static const std::string none;
    if (!entry.is_object()) return none;
    // By view: a member's name is told apart by its length first.
    auto it = entry.find(std::string_view("genre"));
    // A "genre" member that is not text gives empty without trying "style". The result refers into
    // the JSON or to a static empty string, so it stays valid while the library is unchanged.
    if (it == entry.end()) it = entry.find(std::string_view("style"));
    if (it == entry.end() || !it->is_string()) return none;
    return it->get_ref<const std::string&>();
}

}  // namespace

double get_venue_crowd_modifier(const std::string& venue_id, const Player& player) {
    const VenuePersonality* character = nullptr;
    for (const auto& v : VENUE_PERSONALITIES())
        if (v.venue_id == venue_id) character = &v;
    if (!character) return 1.0;
    if (player.reputation < character->cred_req) return 0.6;
    if (player.music_library.empty()) return 1.0;

    std::vector<const std::string*> genres;
    genres.reserve(player.music_library.size());
    for (const auto& entry : player.music_library) genres.push_back(&entry_genre(entry));
    // Exact text match: the table writes genres in capitals, so only entries
    // spelled that way count.
    auto occurrences = [&](const std::string& g) {
        return std::count_if(genres.begin(), genres.end(), [&g](const std::string* e) { return *e == g; });
    };
    double modifier = 1.0;
    for (const auto& g : character->bonus_genres)
        if (occurrences(g) > 3) modifier += 0.1;
    for (const auto& g : character->penalty_genres)
        if (occurrences(g) > 5) modifier -= 0.15;
    return clamp(modifier, 0.4, 1.5);
}

}  // namespace tv
