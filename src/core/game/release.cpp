/*
 * Publishes a player's track and reports how it went. release_track sets the released flag and
 * week, adds streaming fans and posts news, and when a chart exists it enters the track as either
 * the human's entry or a rival entry. release_own_track and promote_track are the studio-page
 * actions, and each runs its check_ function before changing anything, so a refusal leaves the
 * player untouched. The ReleaseResult flags carry the chart outcome from release_track back to
 * release_own_track, which turns them into its answer key.
 */
#include "core/game/release.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "core/base/console.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/catalogs.hpp"
#include "core/game/game_state.hpp"
#include "core/player/transaction_entry.hpp"

namespace tv {

ReleaseResult release_track(GameState& gs, Player& player, Track& track) {
    ReleaseResult result;
    track.released = true;
    track.release_week = gs.current_week;

    // Reach is at least 100, so small players still gain: quality 0.5 with 50 social fans gives
    // 0.5·100·0.1+100 = 105 fans, while 2000 social fans give 200.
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
        // Hype lies between 0.15+0.6q and 0.25+0.6q, capped at 1, so quality 0.5 gives 0.45 to
        // 0.55.
        const double hype = std::min(1.0, 0.15 + track.quality * 0.6 + rng().uniform(0.0, 0.1));
        gs.chart_system->add_ai_track(track.title, player.name,
                                      player.color.empty() ? "#FF5555" : player.color, track.genre,
                                      hype, gs.current_week);
    } catch (const std::exception& e) {
        // A failed rival entry is only logged; the track stays released with its fans, and the
        // result reports it as not charted.
        log_tagged("release_track", std::string("KI-Chart-Eintrag: ") + e.what());
    }
    return result;
}

Refusal check_release_own_track(const Player& player, std::size_t track_index) {
    // An index past the end or a track already out is refused with an empty key.
    if (track_index >= player.tracks.size() || player.tracks[track_index].released) return Outcome::refused("");
    const bool label = player.label_contract && player.label_contract->active;
    if (!player.distributor && !label) return Outcome::refused("distributor_no_sub");
    return std::nullopt;
}

Outcome release_own_track(GameState& gs, Player& player, std::size_t track_index) {
    if (Refusal no = check_release_own_track(player, track_index)) return *no;
    Track& track = player.tracks[track_index];
    const ReleaseResult r = release_track(gs, player, track);

    // After the chart entry, so the entry keeps the hype from before.
    if (player.distributor) {
        // The first catalog row with the player's distributor id decides. A missing or
        // non-positive bonus leaves hype as it is, and hype never goes past 1.0.
        for (const Json& row : get_distributor_catalog()) {
            if (rec::text(row, "id") != *player.distributor) continue;
            const double bonus = rec::num(row, "hype_bonus", 0.0);
            if (bonus > 0) track.hype = std::min(1.0, track.hype + bonus);
            break;
        }
    }
    log_transaction(player, 0, "Release", tx_text("tx_release", {{"title", track.title}}));

    const TParams released{{"title", track.title}, {"fans", r.fans_gained}};
    if (!r.charted) return Outcome::ok("msg_track_released", released);
    if (!r.entered_chart) return Outcome::ok("chart_entry_failed", {{"title", track.title}}, "YELLOW");
    // When no position is found, the entry is answered as a plain release.
    const std::optional<int> pos = gs.chart_system->get_player_position(&player);
    if (!pos) return Outcome::ok("msg_track_released", released);
    const std::string bonus = r.key_trend_bonus ? "  🎵 " + t("chart_key_trend_bonus") : std::string();
    return Outcome::ok("chart_entry_success", {{"title", track.title}, {"pos", *pos}, {"bonus", bonus}});
}

Refusal check_promote_track(const Player& player, std::size_t track_index) {
    if (track_index >= player.tracks.size()) return Outcome::refused("");
    if (player.money < PROMO_COST) return Outcome::refused("promo_no_money");
    return std::nullopt;
}

Outcome promote_track(GameState& gs, Player& player, std::size_t track_index) {
    if (Refusal no = check_promote_track(player, track_index)) return *no;
    const std::string title = player.tracks[track_index].title;
    player.money -= PROMO_COST;
    log_transaction(player, -PROMO_COST, "Promo", tx_text("promo_log", {{"title", title}}));
    if (gs.chart_system) gs.chart_system->apply_promo(title, 1.2, 3);
    return Outcome::ok("promo_success", {{"title", title}}, "ORANGE");
}

}  // namespace tv
