/*
 * Builds a player's year report from the stat history. It finds the first and last snapshots
 * inside the year's weeks that list the player. Fans and earnings come from the differences
 * between those two snapshots, and track figures from the player's own track list.
 */
#include "core/game/year_report.hpp"

#include "core/base/numbers.hpp"
#include "core/game/game_state.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(YearReport)

std::optional<YearReport> generate_year_report(const Player& player, const GameState& gs, int year) {
    // Year 1 starts at week 1; with 52 weeks, year 3 runs from week 105 to 156. The long long cast
    // keeps the product from overflowing int.
    const long long first_week = static_cast<long long>(year - 1) * WEEKS_PER_YEAR + 1;
    const long long last_week = static_cast<long long>(year) * WEEKS_PER_YEAR;
    auto in_year = [&](long long week) { return week >= first_week && week <= last_week; };

    const StatFigures* first = nullptr;
    const StatFigures* last = nullptr;
    // first keeps the earliest match in history order and last the latest; the break stops at the
    // player's first entry in each snapshot.
    for (const StatSnapshot& snap : gs.stat_history) {
        if (!in_year(snap.week)) continue;
        for (const auto& [name, figures] : snap.players) {
            if (name != player.name) continue;
            if (!first) first = &figures;
            last = &figures;
            break;
        }
    }
    if (!first) return std::nullopt;

    YearReport r;
    r.year = year;
    r.player = player.name;
    r.fan_start = first->fans;
    r.fan_end = last->fans;
    r.fan_gain = last->fans - first->fans;
    r.money_earned = last->earned - first->earned;
    r.money_end = last->money;
    r.rep_start = round_half_even(first->rep, 1);
    r.rep_end = round_half_even(last->rep, 1);
    // This is the career count, not limited to the year.
    r.gigs_total = player.gigs_played;

    const Track* best = nullptr;
    for (const Track& tr : player.tracks) {
        // Every track adds to the total, released or not. Only tracks released within the year
        // count toward tracks_year and the best track, and a tie keeps the earlier track.
        r.total_streams = add_count(r.total_streams, tr.streams);
        if (!tr.released || !tr.release_week || !in_year(*tr.release_week)) continue;
        ++r.tracks_year;
        if (!best || tr.streams > best->streams) best = &tr;
    }
    if (best) {
        r.best_track = best->title;
        r.best_streams = best->streams;
    }
    r.stage_end = std::string(player.get_stage_data().name);
    return r;
}

}  // namespace tv
