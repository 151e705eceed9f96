#pragma once
// The weekly chart: catalogue tracks, rival releases and the player's own
// releases, ranked each week by hype, genre popularity and how well a
// track's key fits the keys of the current top ten.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/field_list.hpp"
#include "core/base/json_io.hpp"

namespace tv {

struct Player;
struct Track;
struct CatalogTrack;
class MarketSystem;

inline constexpr size_t CHART_MAX_ENTRIES = 150;
inline constexpr size_t CHART_LIBRARY_TRACKS = 100;

struct ChartEntry {
    std::string title;   // cut to 40 characters
    std::string artist;
    std::string genre;
    double hype = 0.0;   // 0.02..1.0 after a weekly update
    std::string owner;   // "library", "human" or a rival's name
    std::string owner_color = "#AAAAAA";
    int release_year = 0;
    int week_released = 0;
    double chart_score = 0.0;
    bool is_player = false;
    std::string camelot_key;
    int prev_rank = 0;
    double hype_delta = 0.0;
    int _promo_weeks = 0;

    bool belongs_to_human() const { return owner == "human" || is_player; }

    // The saved form: no key, rank or hype change; the promotion weeks only
    // while a promotion runs, so a paid promotion survives a load. A restored
    // entry that lost a value reads as a catalogue track.
    template <class S, class V>
    static void fields(S& s, V& v) {
        v("title", s.title);
        v("artist", s.artist);
        v("genre", s.genre, [] { return std::string("Techno"); });
        v("hype", s.hype, [] { return 0.1; });
        v("owner", s.owner, [] { return std::string("library"); });
        v("owner_color", s.owner_color, [] { return std::string("#888888"); });
        v("release_year", rec::non_negative(s.release_year));
        v("week_released", rec::non_negative(s.week_released));
        v("chart_score", s.chart_score);
        v("is_player", s.is_player);
        v("_promo_weeks", rec::saved_when_positive(s._promo_weeks));
    }
    TV_SAVED_RECORD(ChartEntry)
};

// Whether a stored title stands for this title (titles are kept cut to 40
// characters).
bool chart_title_matches(const ChartEntry& entry, const std::string& title);

// A track's id for its chart key: stable across runs, so the same release
// always gets the same key.
std::string chart_track_id(const Track& track);

class ChartSystem {
public:
    std::vector<ChartEntry> entries;
    bool _library_loaded = false;
    double _decay_rate = 0.03;

    ChartSystem() = default;

    // Fills the chart once from the catalogue: its `entries` (else `tracks`)
    // when it is an object, or a bare list; anything else counts as empty.
    void build_from_library(const Json& catalog, int current_year = 2024);
    void build_from_library(const std::vector<CatalogTrack>& tracks, int current_year = 2024);

    // Offers a released track of the human. (true, false) when the title is
    // already charted or entered without a key bonus, (false, false) when it
    // scored below the entry threshold, (true, true) when it entered with one.
    std::pair<bool, bool> add_player_track(const Track& track, const Player& player,
                                           int current_week);

    void add_ai_track(const std::string& track_title, const std::string& ai_name,
                      const std::string& ai_color, const std::string& genre, double hype,
                      int current_week);

    void tick_week(const std::vector<Player>& players, const MarketSystem* market = nullptr,
                   double hype_decay_mult = 1.0);
    void tick_week(const std::vector<const Player*>& players, const MarketSystem* market = nullptr,
                   double hype_decay_mult = 1.0);

    // The first n by chart score; equal scores keep list order.
    std::vector<ChartEntry> get_top(size_t n = 10) const;
    // 1-based rank of the human's best entry.
    std::optional<int> get_player_position(const Player* player = nullptr) const;

    void apply_promo(const std::string& track_title, double multiplier = 1.2, int weeks = 3);
    void apply_gig_boost(const std::string& genre, double boost = 0.03);

    // What a player track must score to enter.
    double entry_threshold() const;
    // Bonus of a key against the current top ten: 0.08 same key, 0.04 a
    // wheel neighbour, else 0.
    double key_trend_bonus(const std::string& key) const;

private:
    std::vector<size_t> ranked_indices() const;
};

}  // namespace tv
