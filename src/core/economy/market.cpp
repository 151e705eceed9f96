/*
 * Keeps the game's music market: fixed tables of long-run popularity and weekly momentum per
 * genre, and a MarketSystem that create seeds near those baselines before tick_week moves it each
 * week. tick_week may redraw the trend genre, pulls every listed genre back toward its baseline
 * while adding momentum, trend and collector pushes, raises saturation in the current city by the
 * players' gigs, lets all cities decay and lets the price index wander. One module-wide shared
 * pointer holds the current market, replaced by reset_market or restore_market. market_from_dict
 * reads a saved market through the class's field list and forces it back into its ranges.
 */
#include "core/economy/market.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/content/genres.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"

namespace tv {

// Looked up by a linear scan, first matching name wins. Only genres with a row here count as
// known, so only they can become the trend genre; any other genre uses DEFAULT_BASELINE.
const std::vector<std::pair<std::string, double>>& BASELINE_POPULARITY() {
    static const std::vector<std::pair<std::string, double>> table{
        {"House", 0.82},
        {"Tech House", 0.80},
        {"Techno", 0.78},
        {"Melodic Techno", 0.75},
        {"Deep House", 0.72},
        {"Afro House", 0.70},
        {"Drum & Bass", 0.68},
        {"Amapiano", 0.62},
        {"Progressive House", 0.60},
        {"Techno (Peak Time)", 0.65},
        {"Minimal Techno", 0.55},
        {"Acid Techno", 0.52},
        {"Detroit Techno", 0.50},
        {"Trance", 0.50},
        {"EBM", 0.48},
        {"Breaks", 0.48},
        {"Jackin House", 0.47},
        {"Electro", 0.46},
        {"Industrial Techno", 0.45},
        {"Techno (Raw / Deep)", 0.55},
        {"Psy-Trance", 0.42},
        {"Dark Techno", 0.40},
        {"Hard Techno", 0.45},
        {"Dub Techno", 0.38},
        {"Jungle", 0.40},
        {"UK Bass", 0.42},
        {"Bass / Club", 0.45},
        {"140 / Dubstep", 0.40},
        {"Hardcore", 0.35},
        {"Gabber", 0.30},
        {"Ambient Techno", 0.35},
        {"Ambient", 0.32},
        {"Experimental", 0.28},
        {"Electronic", 0.50},
        {"Progressive Trance", 0.42},
        {"Trance (Dark)", 0.35},
        {"Garage", 0.44},
    };
    return table;
}

const std::vector<std::pair<std::string, double>>& TREND_MOMENTUM() {
    static const std::vector<std::pair<std::string, double>> table{
        {"Afro House", 0.004},  {"Drum & Bass", 0.003}, {"Amapiano", 0.003},
        {"Hard Techno", 0.002}, {"Jungle", 0.002},      {"Tech House", -0.001},
        {"Gabber", -0.002},     {"Hardcore", -0.001},   {"Experimental", -0.001},
    };
    return table;
}

namespace {

// Returns a pointer into the table for the first match, or nullptr when the key is absent; callers
// read it at once.
const double* find_value(const std::vector<std::pair<std::string, double>>& table,
                         const std::string& key) {
    for (const auto& [k, v] : table)
        if (k == key) return &v;
    return nullptr;
}

double baseline_of(const std::string& genre) {
    const double* v = find_value(BASELINE_POPULARITY(), genre);
    return v ? *v : DEFAULT_BASELINE;
}

double momentum_of(const std::string& genre) {
    const double* v = find_value(TREND_MOMENTUM(), genre);
    return v ? *v : 0.0;
}

// Filters the given list against the baseline table, keeping its order and any duplicates.
std::vector<std::string> known_genres(const std::vector<std::string>& genres) {
    std::vector<std::string> known;
    for (const auto& g : genres)
        if (find_value(BASELINE_POPULARITY(), g)) known.push_back(g);
    return known;
}

// A collection entry's style: `style` when the entry has that key, else `genre`.
// Read in place, in one pass over the keys: every collection of the game is
// counted every week.
const std::string& entry_style(const Json& entry) {
    // The static empty string gives a reference that outlives the call. A `style` key that is
    // present wins even when its value is not a string; that entry then reads as empty and does
    // not fall back to `genre`.
    static const std::string none;
    if (!entry.is_object()) return none;
    const Json* style = nullptr;
    const Json* genre = nullptr;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string_view key = it.key();
        if (key == "style") style = &it.value();
        else if (key == "genre") genre = &it.value();
    }
    const Json* found = style ? style : genre;
    if (!found || !found->is_string()) return none;
    return found->get_ref<const std::string&>();
}

// Six cities at zero, used both by a new market and as the default before a save is read over it.
std::vector<std::pair<std::string, double>> fresh_saturation() {
    return {{"berlin", 0.0},   {"hamburg", 0.0},  {"frankfurt", 0.0},
            {"koeln", 0.0},    {"muenchen", 0.0}, {"international", 0.0}};
}

// Null until reset_market or restore_market first assigns it.
std::shared_ptr<MarketSystem>& current_market() {
    static std::shared_ptr<MarketSystem> market;
    return market;
}

}  // namespace

MarketSystem::MarketSystem() { create(get_all_genres()); }

MarketSystem::MarketSystem(const std::vector<std::string>& genres) { create(genres); }

// Each genre starts at its baseline ±0.05, clamped to 0.1..1.0 and rounded to 3 places. A repeated
// genre overwrites its earlier entry in place. The trend is drawn from the known genres, or from
// all given genres when none is known; an empty list leaves trend_genre as it was.
void MarketSystem::create(const std::vector<std::string>& genres) {
    for (const auto& genre : genres) {
        // Example: Gabber at 0.30 with a draw of −0.05 gives 0.25; House at 0.82 with +0.03 gives
        // 0.85.
        const double value = round_half_even(clamp(baseline_of(genre) + rng().uniform(-0.05, 0.05), 0.1, 1.0), 3);
        auto it = std::find_if(genre_popularity.begin(), genre_popularity.end(),
                               [&](const auto& kv) { return kv.first == genre; });
        if (it != genre_popularity.end())
            it->second = value;
        else
            genre_popularity.emplace_back(genre, value);
    }
    city_saturation = fresh_saturation();
    current_city = "berlin";
    week = 0;
    price_index = 1.0;
    std::vector<std::string> known = known_genres(genres);
    const std::vector<std::string>& pool = known.empty() ? genres : known;
    if (!pool.empty()) trend_genre = rng().choice(pool);
    trend_direction = 1;
    trend_timer = 0;
}

void MarketSystem::tick_week(const std::vector<Player>& players) {
    tick_week(players, get_all_genres());
}

void MarketSystem::tick_week(const std::vector<Player>& players,
                             const std::vector<std::string>& genres) {
    // Builds a pointer view so both vector overloads end in the pointer version; the pointers are
    // only used during this call.
    std::vector<const Player*> refs;
    refs.reserve(players.size());
    for (const auto& p : players) refs.push_back(&p);
    tick_week(refs, genres);
}

void MarketSystem::tick_week(const std::vector<const Player*>& players,
                             const std::vector<std::string>& genres) {
    ++week;
    ++trend_timer;

    // The threshold is redrawn every week from 8..20, so a trend holds at least 9 weeks. When no
    // genre is known, the timer keeps counting and no switch happens.
    const long long threshold = rng().randint(8, 20);
    if (trend_timer > threshold) {
        const std::vector<std::string> known = known_genres(genres);
        if (!known.empty()) {
            // Weighted draw: running totals of the weights, then upper_bound finds the first total
            // above x. Example: weights 0.58 and 0.46 give totals [0.58, 1.04]; x = 0.6 picks the
            // second genre. The min keeps the index in range if x reaches the total.
            std::vector<double> cumulative;
            double total = 0.0;
            for (const auto& g : known) {
                total += std::max(0.1, 0.5 + 20 * momentum_of(g));
                cumulative.push_back(total);
            }
            const double x = rng().random() * total;
            const size_t idx = static_cast<size_t>(
                std::upper_bound(cumulative.begin(), cumulative.end(), x) - cumulative.begin());
            trend_genre = known[std::min(idx, known.size() - 1)];
            static const std::vector<int> directions{-1, 1};
            trend_direction = rng().choice(directions);
            trend_timer = 0;
        }
    }

    // Big collections of a genre push it: count once per player, not per genre.
    std::unordered_map<std::string, int> collectors;
    for (const Player* p : players) {
        // A collection holds a handful of styles: a short list beats hashing
        // every record's style.
        std::vector<std::pair<std::string_view, int>> counts;
        // The views point into the players' library entries or the static empty string, so they
        // must not outlive this loop. Entries without a style are counted under the empty string.
        for (const auto& entry : p->music_library) {
            const std::string_view style = entry_style(entry);
            auto at = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == style; });
            if (at == counts.end()) counts.emplace_back(style, 1);
            else ++at->second;
        }
        for (const auto& [style, n] : counts)
            if (n > 10) ++collectors[std::string(style)];
    }

    // Only genres in the given list move; entries already in the market but absent from the list
    // keep their value. A genre new to the market starts from its baseline and is appended.
    // Example: Afro House at 0.80 against 0.70 gives −0.002 + 0.004 momentum = +0.002; as the
    // rising trend it gains 0.012 more, and with two collectors 0.006 more, before noise of
    // ±0.005, clamping and rounding.
    for (const auto& genre : genres) {
        const double base = baseline_of(genre);
        auto it = std::find_if(genre_popularity.begin(), genre_popularity.end(),
                               [&](const auto& kv) { return kv.first == genre; });
        const double current = it != genre_popularity.end() ? it->second : base;
        double delta = (base - current) * 0.02 + momentum_of(genre);
        if (genre == trend_genre) delta += 0.012 * trend_direction;
        auto c = collectors.find(genre);
        if (c != collectors.end())
            for (int i = 0; i < c->second; ++i) delta += 0.003;  // one push per collector
        double value = current + delta + rng().uniform(-0.005, 0.005);
        value = round_half_even(clamp(value, 0.1, 1.0), 3);
        if (it != genre_popularity.end())
            it->second = value;
        else
            genre_popularity.emplace_back(genre, value);
    }

    // Only current_city gains saturation: 0.02 per gig this month per player, capped at 1. Every
    // city then loses 0.01, floored at 0. Example: one player with 3 gigs gives +0.06 − 0.01 =
    // +0.05 net.
    for (const Player* p : players) {
        for (auto& [city, sat] : city_saturation)
            if (city == current_city) sat = std::min(1.0, sat + 0.02 * p->gigs_this_month);
    }
    for (auto& [city, sat] : city_saturation) sat = std::max(0.0, sat - 0.01);

    // A bounded random walk; unlike popularity it is not rounded.
    price_index = clamp(price_index + rng().uniform(-0.02, 0.02), 0.6, 1.8);
}

// A city the market does not track reads as 0.
double MarketSystem::saturation(const std::string& city) const {
    const double* v = find_value(city_saturation, city);
    return v ? *v : 0.0;
}

// Example: price index 1.2 at saturation 0.5 gives 1.2 × 0.8 = 0.96. A fully saturated city cuts
// fees by 40%.
double MarketSystem::get_fee_modifier(const std::optional<std::string>& player_city) const {
    const std::string& city = player_city ? *player_city : current_city;
    return price_index * (1 - 0.4 * saturation(city));
}

// The strict comparison keeps the first of equal values.
std::pair<std::string, double> MarketSystem::get_trending_genre() const {
    if (genre_popularity.empty()) return {"", 0.0};
    const auto* best = &genre_popularity.front();
    for (const auto& kv : genre_popularity)
        if (kv.second > best->second) best = &kv;
    return *best;
}

std::optional<double> MarketSystem::popularity(const std::string& genre) const {
    const double* v = find_value(genre_popularity, genre);
    if (!v) return std::nullopt;
    return *v;
}

// Holders of the previous pointer keep the old market; only later calls to current_market see the
// new one.
std::shared_ptr<MarketSystem> reset_market() {
    current_market() = std::make_shared<MarketSystem>();
    return current_market();
}

std::shared_ptr<MarketSystem> restore_market(MarketSystem market) {
    current_market() = std::make_shared<MarketSystem>(std::move(market));
    return current_market();
}

Json market_to_dict(const MarketSystem& m) { return rec::write_fields(m); }

std::optional<MarketSystem> market_from_dict(const Json& d) {
    // The Blank constructor skips create, so nothing is drawn from rng and no genre list is read
    // before the save fills the fields.
    MarketSystem m{MarketSystem::Blank{}};
    // A saturation the save lacks (or holds wrongly) starts as a new market's.
    m.city_saturation = fresh_saturation();
    // A record the field list rejects yields nothing, so the caller builds a fresh market.
    try {
        rec::read_fields_into(d, m);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    // Saved values are forced back into the ranges tick_week keeps. A non-finite price index
    // becomes 1.0, and any direction that is not negative, zero included, becomes +1.
    for (auto& [genre, value] : m.genre_popularity) value = round_half_even(clamp(value, 0.1, 1.0), 3);
    for (auto& [city, value] : m.city_saturation) value = clamp(value, 0.0, 1.0);
    m.price_index = std::isfinite(m.price_index) ? clamp(m.price_index, 0.6, 1.8) : 1.0;
    m.trend_direction = m.trend_direction < 0 ? -1 : 1;
    return m;
}

}  // namespace tv
