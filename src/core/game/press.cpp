/*
 * Makes press texts in two ways. `_generate_press_article` may produce a single templated article
 * from the game's rng, filling in a random city, the player's stage, fans, gigs or a random track.
 * `_generate_press_articles` builds headline articles from fixed thresholds and takes each
 * article's outlet from a generator local to the call. Both stamp each article with the current
 * week.
 */
#include "core/game/press.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tv {

const std::vector<std::string>& PRESS_CITIES() {
    static const std::vector<std::string> cities = {"Berlin", "Hamburg", "Frankfurt", "Köln",
                                                    "München"};
    return cities;
}

std::optional<PressArticle> _generate_press_article(const GameState& gs, const Player& player) {
    Random& r = rng();
    // The chance is 0.08 plus 0.001 per reputation point. Reputation 20 gives 0.10, and 920 or
    // more always passes.
    if (!(r.random() <= 0.08 + player.reputation * 0.001)) return std::nullopt;

    // The city is drawn once, so templates 1 and 3 share it.
    const std::string city = r.choice(PRESS_CITIES());
    const std::string stage(player.get_stage_data().name);
    const std::string fans = fmt_number(static_cast<double>(player.total_fans()), 0);

    std::vector<std::pair<std::string, TParams>> candidates = {
        {"press_tmpl_1", {{"name", player.name}, {"city", city}, {"stage", stage}, {"fans", fans}}},
        {"press_tmpl_2",
         {{"name", player.name}, {"gigs", player.gigs_played}, {"tracks", player.tracks.size()}}},
        {"press_tmpl_3", {{"name", player.name}, {"stage", stage}, {"fans", fans}, {"city", city}}},
    };
    // The fourth template names a random track, so it joins the candidates only when the player
    // has tracks.
    if (!player.tracks.empty())
        candidates.push_back({"press_tmpl_4", {{"title", r.choice(player.tracks).title}, {"name", player.name}}});
    const auto& [key, params] = r.choice(candidates);

    PressArticle article;
    // The article keeps the finished text and its parts as JSON.
    const TextParts text = TextParts().add_key(key, params);
    article.text = text.text();
    article.parts = text.json();
    article.week = gs.current_week;
    return article;
}

const std::vector<std::string>& PRESS_OUTLETS() {
    static const std::vector<std::string> outlets = {"TECHNO WEEKLY", "SCENE REPORT", "CLUBCULTURE",
                                                     "UNDERGROUND MAG", "RAVEMAG"};
    return outlets;
}

std::vector<PressArticle> _generate_press_articles(const Player& player, const GameState& gs) {
    // The seed is fans plus week, clamped at 0.
    SystemRandom outlets(static_cast<uint64_t>(std::max(0LL, player.total_fans() + gs.current_week)));
    const std::string name = player.name;
    const std::string fans = fmt_number(static_cast<double>(player.total_fans()), 0);
    // Reputation is rounded half to even for display.
    const long long rep = round_half_even_int(player.reputation);
    std::vector<PressArticle> out;
    auto add = [&](const char* headline, TParams head_params, const char* text, TParams text_params) {
        PressArticle a;
        a.headline = t(headline, head_params);
        a.text = t(text, text_params);
        a.source = outlets.choice(PRESS_OUTLETS());
        a.week = gs.current_week;
        out.push_back(std::move(a));
    };
    // Up to four articles can qualify, checked in this order: local, gigs, release, international.
    if (player.total_fans() >= 500 && player.stage >= 1)
        add("press_art_local_headline", {{"name", name}}, "press_art_local_text", {{"name", name}, {"fans", fans}});
    if (player.gigs_played >= 10)
        add("press_art_gigs_headline", {{"name", name}}, "press_art_gigs_text",
            {{"name", name}, {"gigs", player.gigs_played}, {"rep", rep}});
    const Track* released = nullptr;
    // The loop keeps overwriting, so the last released track in the list is the one reported.
    for (const Track& tr : player.tracks)
        if (tr.released) released = &tr;
    if (released)
        add("press_art_release_headline", {{"title", released->title}, {"name", name}}, "press_art_release_text",
            {{"name", name}, {"quality", std::to_string(round_half_even_int(released->quality * 100)) + "%"}});
    if (player.stage >= 3)
        add("press_art_intl_headline", {{"name", name}}, "press_art_intl_text",
            {{"fans", fans}, {"rep", rep}, {"name", name}});
    // Only the first three are kept, so when all four qualify the international article is
    // dropped.
    if (out.size() > 3) out.resize(3);
    return out;
}

}  // namespace tv
