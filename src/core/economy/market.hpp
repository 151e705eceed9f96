#pragma once
// The music market of a running game: genre popularity drifting back to a
// long-run baseline under constant momentum and a changing trend, gig
// saturation of the home city and a general price level. Made for every new
// game and saved with it, so a load goes on with the market as it stood; a
// save from before that, without one, gets a fresh market as it always did.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/field_list.hpp"
#include "core/base/json_io.hpp"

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
    // A market with nothing in it and nothing drawn, for a saved one to fill.
    struct Blank {};
    explicit MarketSystem(Blank) {}

    // Saved in this order; popularity and saturation as objects in their
    // order. A save without popularity holds no market.
    template <class S, class V>
    static void fields(S& s, V& v) {
        v.required("genre_popularity", rec::named_numbers(s.genre_popularity));
        v("city_saturation", rec::named_numbers(s.city_saturation));
        v("current_city", s.current_city);
        v("week", rec::non_negative(s.week));
        v("price_index", s.price_index);
        v("trend_genre", s.trend_genre);
        v("trend_direction", s.trend_direction);
        v("trend_timer", rec::non_negative(s.trend_timer));
    }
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

// The market as a save keeps it (the field list above), and a saved one
// read back.
Json market_to_dict(const MarketSystem& market);
// A saved market, held within the ranges the market keeps (popularity
// 0.1..1.0, saturation 0..1, price index 0.6..1.8, direction ±1); nothing
// when the record is not one (not an object, no popularity object, or a
// popularity that is not a number), so the loader makes a fresh market.
std::optional<MarketSystem> market_from_dict(const Json& d);
// Makes a loaded market the module's current one and returns it.
std::shared_ptr<MarketSystem> restore_market(MarketSystem market);

}  // namespace tv
