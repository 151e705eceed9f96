#pragma once
// One game year of a player condensed from the weekly statistics: the
// weekly turn builds it for the human in the year's last week.

#include <optional>
#include <string>

#include "core/base/field_list.hpp"

namespace tv {

class GameState;
struct Player;

struct YearReport {
    int year = 0;
    std::string player;
    long long fan_start = 0;
    long long fan_end = 0;
    long long fan_gain = 0;
    double money_earned = 0;  // earnings within the year
    double money_end = 0;
    double rep_start = 0;  // one decimal
    double rep_end = 0;
    int gigs_total = 0;    // the whole career
    int tracks_year = 0;   // own tracks released in the year
    std::string best_track = "\u2013";
    long long best_streams = 0;
    std::string stage_end;
    long long total_streams = 0;  // all own tracks

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("year", s.year);
        v("player", s.player);
        v("fan_start", s.fan_start);
        v("fan_end", s.fan_end);
        v("fan_gain", s.fan_gain);
        v("money_earned", s.money_earned);
        v("money_end", s.money_end);
        v("rep_start", s.rep_start);
        v("rep_end", s.rep_end);
        v("gigs_total", s.gigs_total);
        v("tracks_year", s.tracks_year);
        v("best_track", s.best_track);
        v("best_streams", s.best_streams);
        v("stage_end", s.stage_end);
        v("total_streams", s.total_streams);
    }
    TV_SAVED_RECORD(YearReport)
};

// The report of `year` (weeks (year - 1) x 52 + 1 to year x 52), or none
// when the statistics hold no snapshot of that year with the player in it.
std::optional<YearReport> generate_year_report(const Player& player, const GameState& gs, int year);

}  // namespace tv
