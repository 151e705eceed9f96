#include "core/game/press.hpp"

#include <utility>
#include <vector>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/random.hpp"
#include "core/game/game_state.hpp"

namespace tv {

const std::vector<std::string>& PRESS_CITIES() {
    static const std::vector<std::string> cities = {"Berlin", "Hamburg", "Frankfurt", "Köln",
                                                    "München"};
    return cities;
}

std::optional<PressArticle> _generate_press_article(const GameState& gs, const Player& player) {
    Random& r = rng();
    if (!(r.random() <= 0.08 + player.reputation * 0.001)) return std::nullopt;

    const std::string city = r.choice(PRESS_CITIES());
    const std::string stage(player.get_stage_data().name);
    const std::string fans = group_thousands(static_cast<double>(player.total_fans()), 0, ',', '.');

    std::vector<std::pair<std::string, TParams>> candidates = {
        {"press_tmpl_1", {{"name", player.name}, {"city", city}, {"stage", stage}, {"fans", fans}}},
        {"press_tmpl_2",
         {{"name", player.name}, {"gigs", player.gigs_played}, {"tracks", player.tracks.size()}}},
        {"press_tmpl_3", {{"name", player.name}, {"stage", stage}, {"fans", fans}, {"city", city}}},
    };
    if (!player.tracks.empty())
        candidates.push_back({"press_tmpl_4", {{"title", r.choice(player.tracks).title}, {"name", player.name}}});
    const auto& [key, params] = r.choice(candidates);

    PressArticle article;
    article.text = t(key, params);
    article.week = gs.current_week;
    return article;
}

}  // namespace tv
