#include "core/game/release.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "core/base/console.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/game/game_state.hpp"

namespace tv {

ReleaseResult release_track(GameState& gs, Player& player, Track& track) {
    ReleaseResult result;
    track.released = true;
    track.release_week = gs.current_week;

    const double reach = std::max(100.0, static_cast<double>(player.fans_social));
    result.fans_gained = trunc_toward_zero(track.quality * reach * 0.1 + 100);
    player.fans_streaming = add_count(player.fans_streaming, result.fans_gained);

    Json params = Json::object();
    params["title"] = track.title;
    params["name"] = player.name;
    gs.add_news(t("news_release", {{"title", track.title}, {"name", player.name}}), &player, "good",
                "news_release", params);

    // No stage update here: the week's stage step must still see the rise.
    if (!gs.chart_system) return result;
    if (player.is_human) {
        const auto [entered, bonus] = gs.chart_system->add_player_track(track, player, gs.current_week);
        result.charted = true;
        result.entered_chart = entered;
        result.key_trend_bonus = bonus;
        return result;
    }
    try {
        const double hype = std::min(1.0, 0.15 + track.quality * 0.6 + rng().uniform(0.0, 0.1));
        gs.chart_system->add_ai_track(track.title, player.name,
                                      player.color.empty() ? "#FF5555" : player.color, track.genre,
                                      hype, gs.current_week);
    } catch (const std::exception& e) {
        log_tagged("release_track", std::string("KI-Chart-Eintrag: ") + e.what());
    }
    return result;
}

}  // namespace tv
