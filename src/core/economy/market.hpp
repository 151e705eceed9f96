#pragma once
// The music market of a running game: genre popularity drifting back to a
// long-run baseline under constant momentum and a changing trend, gig
// saturation of the home city and a general price level. Rebuilt for every
// new and every loaded game; never saved.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

struct Player;

// The 37 long-run popularities, and the fallback for genres without a row.
const std::vector<std::pair<std::string, double>>& BASELINE_POPULARITY();
inline constexpr double DEFAULT_BASELINE = 0.45;
// Constant weekly pushes; every other genre has none.
const std::vector<std::pair<std::string, double>>& TREND_MOMENTUM();

class MarketSystem {
public:
    // Popularity per genre in the order the genres joined the market.
    std::vector<std::pair<std::string, double>> genre_popularity;
    // Saturation per city id, in creation order.
    std::vector<std::pair<std::string, double>> city_saturation;
    std::string current_city = "berlin";
    int week = 0;
    double price_index = 1.0;
    std::string trend_genre;
    int trend_direction = 1;
    int trend_timer = 0;

    // A fresh market over the current genre list of the game.
    MarketSystem();
    // A fresh market over the given genre list (sorted, as the game keeps it).
    explicit MarketSystem(const std::vector<std::string>& genres);

    // The weekly update over the game's current genre list.
    void tick_week(const std::vector<Player>& players);
    void tick_week(const std::vector<Player>& players, const std::vector<std::string>& genres);
    void tick_week(const std::vector<const Player*>& players, const std::vector<std::string>& genres);

    // The factor for this week's new gig fees: price level damped by the
    // saturation of the city (the home city when none is given).
    double get_fee_modifier(const std::optional<std::string>& player_city = std::nullopt) const;

    // The most popular genre and its popularity; the earlier genre wins a
    // tie. ("", 0.0) on an empty market.
    std::pair<std::string, double> get_trending_genre() const;

    // Popularity of a genre, nothing when the market does not know it.
    std::optional<double> popularity(const std::string& genre) const;
    double saturation(const std::string& city) const;

private:
    void create(const std::vector<std::string>& genres);
};

// Replaces the module's current market with a new one and returns it.
std::shared_ptr<MarketSystem> reset_market();

}  // namespace tv
