/*
 * Takes a weekly snapshot of each player's rounded figures into the game's statistics history. It
 * also saves the per-player list as a JSON object keyed by player name in turn order. A text
 * writer streams that object directly unless names repeat.
 */
#include "core/game/stats.hpp"

#include "core/base/numbers.hpp"
#include "core/game/game_state.hpp"

namespace tv {

TV_SAVED_RECORD_DEFINE(StatFigures)
TV_SAVED_RECORD_DEFINE(StatSnapshot)

namespace {

constexpr std::size_t kMaxSnapshots = 500;

StatFigures figures_of(const Player& p) {
    StatFigures f;
    // Money and earnings keep 2 decimals and reputation 1, rounded half to even.
    f.money = round_half_even(p.money, 2);
    f.fans = p.total_fans();
    f.rep = round_half_even(p.reputation, 1);
    for (const Track& t : p.tracks) f.streams += t.streams;
    f.gigs = p.gigs_played;
    f.stage = p.stage;
    f.tracks = static_cast<int>(p.tracks.size());
    f.earned = round_half_even(p.total_earned, 2);
    return f;
}

}  // namespace

long long own_streams(const Player& p) {
    long long n = 0;
    for (const Track& t : p.tracks) n = add_count(n, t.streams);
    return n;
}

void record_week(GameState& gs) {
    StatSnapshot snap;
    snap.week = gs.current_week;
    snap.year = gs.current_year();
    snap.players.reserve(gs.players.size());
    for (const Player& p : gs.players) snap.players.emplace_back(p.name, figures_of(p));
    gs.stat_history.push_back(std::move(snap));
    while (gs.stat_history.size() > kMaxSnapshots) gs.stat_history.pop_front();
}

}  // namespace tv

namespace tv::rec {

Json Codec<StatPlayers>::write(const StatPlayers& v) {
    Json o = Json::object();
    for (const auto& [name, figures] : v) o[name] = figures.to_dict();
    return o;
}

void TextCodec<StatPlayers>::write(TextOut& o, const StatPlayers& v) {
    // A name twice keeps its first place and its last figures, as the tree
    // has it; names are unique in any game, so that tree is rarely built.
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (v[k].first == v[i].first) {
                write_json_text(o, Codec<StatPlayers>::write(v));
                return;
            }
    // Without repeated names, each name is written straight as a key in vector order.
    ContainerText obj(o, '{', '}');
    for (const auto& [name, figures] : v) {
        TextOut at = obj.key(name);
        write_text_value(at, figures);
    }
    obj.close();
}

bool Codec<StatPlayers>::read(const Json& j, StatPlayers& out) {
    // Anything but an object fails without touching out; inside, entries whose value is not an
    // object are skipped.
    if (!j.is_object()) return false;
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_object()) out.emplace_back(it.key(), StatFigures::from_dict(it.value()));
    return true;
}

}  // namespace tv::rec
