#pragma once
// The weekly snapshot of every player's key figures that the statistics
// dialog and the year report chart.

#include <string>
#include <utility>
#include <vector>

#include "core/base/field_list.hpp"

namespace tv {

class GameState;
struct Player;

// The streams of all the player's own tracks; stops at the largest count
// rather than overflowing.
long long own_streams(const Player& p);

struct StatFigures {
    double money = 0;  // 2 decimals
    long long fans = 0;
    double rep = 0;  // 1 decimal
    long long streams = 0;
    int gigs = 0;
    int stage = 0;
    int tracks = 0;
    double earned = 0;  // 2 decimals

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("money", s.money);
        v("fans", s.fans);
        v("rep", s.rep);
        v("streams", s.streams);
        v("gigs", s.gigs);
        v("stage", s.stage);
        v("tracks", s.tracks);
        v("earned", s.earned);
    }
    TV_SAVED_RECORD(StatFigures)
};

// Player name and figures, in turn order: saved as an object whose keys keep
// that order.
using StatPlayers = std::vector<std::pair<std::string, StatFigures>>;

struct StatSnapshot {
    int week = 0;  // the turn's week, before it advances
    int year = 0;
    StatPlayers players;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("week", s.week);
        v("year", s.year);
        v("players", s.players);
    }
    TV_SAVED_RECORD(StatSnapshot)
};

// Appends this week's snapshot of all players; the history keeps its newest 500.
void record_week(GameState& gs);

}  // namespace tv

namespace tv::rec {

template <>
struct Codec<StatPlayers> {
    static constexpr bool streamed = true;
    static Json write(const StatPlayers& v);
    static bool read(const Json& j, StatPlayers& out);
};

// Five hundred weeks of figures are a tenth of a late save: written without
// their tree.
template <>
struct TextCodec<StatPlayers> {
    static void write(TextOut& o, const StatPlayers& v);
};

}  // namespace tv::rec
