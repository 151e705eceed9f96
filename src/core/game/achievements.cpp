/*
 * Builds the list of career milestones and tests it against a player. Each entry holds an id, a
 * translated name and description, an icon and a plain function-pointer test, and get_achievements
 * builds the whole list again at every call. check_achievements walks that list, skips ids the
 * player already holds, runs each remaining test, and for each one that passes, records the id on
 * the player and returns the entry. The lambdas capture nothing, so they convert to the Test
 * pointer type; tests that need more than one field use the small helpers above them.
 */
#include "core/game/achievements.hpp"

#include <algorithm>
#include <exception>

#include "core/base/lang.hpp"
#include "core/game/game_state.hpp"
#include "core/game/stats.hpp"
#include "core/growth/loans.hpp"

namespace tv {

namespace {

using Test = bool (*)(const Player&, const GameState&);

// A player without a network has no contacts, so 0 rather than a null dereference; otherwise
// counts NPCs whose unlocked flag is set.
int unlocked_contacts(const Player& p) {
    if (!p.network) return 0;
    return static_cast<int>(std::count_if(p.network->npcs.begin(), p.network->npcs.end(),
                                          [](const NPC& n) { return n.unlocked; }));
}

// True once any city other than home holds a numeric reputation above 0. Home falls back to
// "berlin" when home_city is empty, and non-numeric values are skipped. Example: home "hamburg",
// reps {"hamburg": 40, "berlin": 0} gives false; adding "paris": 3 makes it true.
bool known_abroad(const Player& p) {
    if (!p.city_rep || !p.city_rep->reps.is_object()) return false;
    const std::string home = p.home_city.empty() ? "berlin" : p.home_city;
    for (auto it = p.city_rep->reps.begin(); it != p.city_rep->reps.end(); ++it)
        if (it.key() != home && it.value().is_number() && it.value().get<double>() > 0) return true;
    return false;
}

// Name and description are translated here, when the list is built, while name_key keeps the raw
// key so the name can be translated again later.
Achievement ach(const char* id, const char* name_key, const char* desc_key, const char* icon, Test test) {
    return Achievement{id, t(name_key), t(desc_key), icon, test, name_key};
}

}  // namespace

// Each test is a captureless lambda taking the player and game state; tests that ignore one of
// them leave that parameter unnamed.
std::vector<Achievement> get_achievements() {
    using P = const Player&;
    using G = const GameState&;
    // Entry order is the display order. Every threshold is inclusive (>=), so reaching the exact
    // number counts.
    return {
        ach("first_gig", "ach_name_first_gig", "achievement_first_gig", "\U0001F3A7",
            [](P p, G) { return p.gigs_played >= 1; }),
        ach("first_track", "ach_name_first_track", "achievement_first_track", "\U0001F3B5",
            [](P p, G) { return !p.tracks.empty(); }),
        ach("first_release", "ach_name_first_release", "achievement_first_release", "\U0001F4FB",
            [](P p, G) {
                // Met as soon as one track has its released flag set, however many tracks exist.
                return std::any_of(p.tracks.begin(), p.tracks.end(), [](const Track& t) { return t.released; });
            }),
        ach("fans_500", "ach_local_hero", "ach_local_hero_desc", "\U0001F465",
            [](P p, G) { return p.total_fans() >= 500; }),
        ach("fans_5k", "ach_scene_staple", "ach_scene_staple_desc", "\u2B50",
            [](P p, G) { return p.total_fans() >= 5000; }),
        ach("fans_50k", "ach_underground_icon", "ach_underground_icon_desc", "\U0001F31F",
            [](P p, G) { return p.total_fans() >= 50000; }),
        ach("fans_500k", "ach_superstar", "ach_superstar_desc", "\U0001F4AB",
            [](P p, G) { return p.total_fans() >= 500000; }),
        ach("rich_1k", "ach_first_lohn", "ach_first_lohn_desc", "\U0001F4B6",
            [](P p, G) { return p.total_earned >= 1000; }),
        ach("rich_10k", "ach_businessman", "ach_businessman_desc", "\U0001F4B0",
            [](P p, G) { return p.total_earned >= 10000; }),
        ach("rich_100k", "ach_money_moves", "ach_money_moves_desc", "\U0001F911",
            [](P p, G) { return p.total_earned >= 100000; }),
        ach("streams_100k", "ach_name_streams_100k", "ach_streams_100k_desc", "\U0001F4C8",
            [](P p, G) { return own_streams(p) >= 100000; }),
        ach("streams_1m", "ach_name_streams_1m", "ach_streams_1m_desc", "\U0001F3C6",
            [](P p, G) {
                // Unlike streams_100k, which compares own_streams against the threshold, this
                // needs a single track to reach 1,000,000 streams by itself.
                return std::any_of(p.tracks.begin(), p.tracks.end(),
                                   [](const Track& t) { return t.streams >= 1000000; });
            }),
        ach("gigs_10", "ach_name_gigs_10", "ach_gigs_10", "\U0001F3A4",
            [](P p, G) { return p.gigs_played >= 10; }),
        ach("gigs_50", "ach_name_gigs_50", "ach_seasoned_pro_desc", "\U0001F3BC",
            [](P p, G) { return p.gigs_played >= 50; }),
        ach("rep_50", "ach_name_rep_50", "achievement_rep50", "\U0001F451",
            [](P p, G) { return p.reputation >= 50; }),
        ach("rep_90", "ach_name_rep_90", "achievement_rep90", "\U0001F525",
            [](P p, G) { return p.reputation >= 90; }),
        ach("main_stage", "ach_name_main_stage", "achievement_main_stage", "\U0001F3AA",
            [](P p, G) { return p.best_venue && *p.best_venue == "festival_main"; }),
        ach("no_debt", "ach_schuldenfreiheit", "achievement_all_loans", "\u2705",
            [](P p, G) { return get_total_debt(p) == 0 && p.total_earned > 5000; }),
        ach("producer_5", "ach_name_producer_5", "ach_tracks_5", "\U0001F3B9",
            [](P p, G) { return p.tracks.size() >= 5; }),
        ach("library_50", "ach_name_library_50", "ach_library_50", "\U0001F4BF",
            [](P p, G) { return p.music_library.size() >= 50; }),
        ach("survive_1y", "ach_name_survive_1y", "ach_survive_1y", "\U0001F4C5",
            [](P, G gs) { return gs.current_year() >= 2; }),
        ach("survive_5y", "ach_name_survive_5y", "ach_survive_5y", "\U0001F382",
            [](P, G gs) { return gs.current_year() >= 6; }),
        ach("cult_following", "ach_cult_following", "ach_cult_following_desc", "\u2764\uFE0F",
            [](P p, G) { return p.fans_hardcore() >= 500; }),
        ach("first_resident", "ach_first_resident", "ach_first_resident_desc", "\U0001F3E0",
            [](P p, G) { return !p.resident_contracts.empty(); }),
        ach("first_remix", "ach_first_remix", "ach_first_remix_desc", "\U0001F39B",
            [](P p, G) { return !p.completed_remixes.empty(); }),
        ach("remix_5", "ach_remix_5", "ach_remix_5_desc", "\U0001F39A",
            [](P p, G) { return p.completed_remixes.size() >= 5; }),
        ach("signed", "ach_signed", "ach_signed_desc", "\U0001F4DC",
            [](P p, G) { return p.label_contract && p.label_contract->active; }),
        ach("distributor", "ach_distributor", "ach_distributor_desc", "\U0001F4E6",
            [](P p, G) { return p.distributor && !p.distributor->empty(); }),
        ach("first_tour", "ach_first_tour", "ach_first_tour_desc", "\U0001F68C",
            [](P p, G) {
                // Needs an active tour with at least one stop marked played; no active tour means
                // not met.
                return p.active_tour && std::any_of(p.active_tour->stops.begin(), p.active_tour->stops.end(),
                                                    [](const TourStop& s) { return s.played; });
            }),
        ach("first_npc", "ach_first_npc", "ach_first_npc_desc", "\U0001F91D",
            [](P p, G) { return unlocked_contacts(p) >= 1; }),
        ach("npc_5", "ach_npc_5", "ach_npc_5_desc", "\U0001F4C7",
            [](P p, G) { return unlocked_contacts(p) >= 5; }),
        ach("harmonic_mix", "ach_harmonic_mix", "ach_harmonic_mix_desc", "\U0001F3B9",
            [](P p, G) {
                // The skill must appear in the unlocked list under exactly the id "harmonic_mix".
                const auto& u = p.skill_tree_unlocked;
                return std::find(u.begin(), u.end(), "harmonic_mix") != u.end();
            }),
        ach("first_merch", "ach_first_merch", "ach_first_merch_desc", "\U0001F455",
            [](P p, G) { return !p.merch_items.empty(); }),
        ach("all_merch", "ach_all_merch", "ach_all_merch_desc", "\U0001F6CD",
            [](P p, G) { return p.merch_items.size() >= 6; }),
        ach("burnout_survived", "ach_burnout_survived", "ach_burnout_survived_desc", "\U0001F525",
            [](P p, G) { return p.burnout_survived; }),
        ach("gigs_100", "ach_gigs_100", "ach_gigs_100_desc", "\U0001F3A4",
            [](P p, G) { return p.gigs_played >= 100; }),
        ach("fans_1m", "ach_fans_1m", "ach_fans_1m_desc", "\U0001F30D",
            [](P p, G) { return p.total_fans() >= 1000000; }),
        ach("hardcore_5k", "ach_hardcore_5k", "ach_hardcore_5k_desc", "\u2764\uFE0F\u200D\U0001F525",
            [](P p, G) { return p.fans_hardcore() >= 5000; }),
        ach("rich_1m", "ach_rich_1m", "ach_rich_1m_desc", "\U0001F48E",
            [](P p, G) { return p.total_earned >= 1000000; }),
        ach("tracks_10", "ach_tracks_10", "ach_tracks_10_desc", "\U0001F4BD",
            [](P p, G) { return p.tracks.size() >= 10; }),
        ach("library_100", "ach_library_100", "ach_library_100_desc", "\U0001F4DA",
            [](P p, G) { return p.music_library.size() >= 100; }),
        ach("streams_10k", "ach_streams_10k", "ach_streams_10k_desc", "\U0001F4CA",
            [](P p, G) { return own_streams(p) >= 10000; }),
        ach("abroad", "ach_abroad", "ach_abroad_desc", "\u2708\uFE0F",
            [](P p, G) { return known_abroad(p); }),
    };
}

// Tests are run in list order, so the returned entries keep that order.
std::vector<Achievement> check_achievements(Player& player, const GameState& gs) {
    std::vector<Achievement> met;
    // One fresh list per check, so each entry is a private copy that can be moved into the result.
    for (Achievement& a : get_achievements()) {
        // Ids already held are never tested again, so a milestone stays met even if its condition
        // later stops holding, for example taking a new loan after no_debt.
        if (player.achievements.count(a.id)) continue;
        bool holds = false;
        // Only std::exception is caught; the id is not recorded, so the test runs again at the
        // next check.
        try {
            holds = a.test(player, gs);
        } catch (const std::exception&) {
            holds = false;  // tried again next week
        }
        if (!holds) continue;
        // The id is recorded on the player before the entry is moved out, while a.id is still
        // intact.
        player.achievements.insert(a.id);
        met.push_back(std::move(a));
    }
    return met;
}

}  // namespace tv
