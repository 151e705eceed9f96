/*
 * Keeps a ranked list of chart entries from three sources: catalogue records loaded once by
 * build_from_library, rival releases from add_ai_track, and the human's releases from
 * add_player_track. Entries stay in the public `entries` vector in insertion order. Ranks are not
 * stored in that order; ranked_indices derives them on demand by a stable descending sort on
 * chart_score. tick_week drives each week: it stamps last week's ranks, syncs the human's released
 * tracks, moves each hype, rescores against genre popularity and the top-ten key bonus, then
 * prunes and caps the list.
 */
#include "core/economy/charts.hpp"

#include <algorithm>
#include <functional>
#include <numeric>

#include "core/economy/harmony.hpp"
#include "core/economy/market.hpp"
#include "core/music/music_catalog.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/named_format.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"

namespace tv {

namespace {

// Shortens through utf8::truncate, so multi-byte text is not split; titles are stored and compared
// in this cut form.
std::string cut(const std::string& s, size_t n) { return utf8::truncate(s, n); }

// A catalogue year as the game reads it: the text, trimmed, its first four
// characters as a whole number.
std::optional<int> parse_year(const Json& track) {
    // A missing key, null, bool, array or object gives no year; numbers are turned into text first
    // and then read like text.
    auto it = track.find("year");
    if (it == track.end()) return std::nullopt;
    std::string text;
    if (it->is_string())
        text = it->get<std::string>();
    else if (it->is_number_integer())
        text = std::to_string(it->get<long long>());
    else if (it->is_number_float())
        text = float_repr(it->get<double>());
    else
        return std::nullopt;
    // Only the first four characters after trimming count, so "1998-05-01" gives 1998 and "98"
    // gives 98; a leading sign is one of the four, so "-123" gives -123, while a lone sign or any
    // other character gives no year.
    text = utf8::strip(utf8::truncate(utf8::strip(text), 4));
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    if (pos == text.size()) return std::nullopt;
    long long value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9') return std::nullopt;
        value = value * 10 + (text[pos] - '0');
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

TV_SAVED_RECORD_DEFINE(ChartEntry)

bool chart_title_matches(const ChartEntry& entry, const std::string& title) {
    // The incoming title is cut the same way first, so a title over 40 characters still matches
    // its stored entry, and two titles sharing their first 40 characters match each other.
    return entry.title == cut(title, 40);
}

std::string chart_track_id(const Track& track) {
    // Owner, creation week and title joined with "|"; get_key_for_track digests this id, so one
    // release keeps one key.
    return track.owner + "|" + std::to_string(track.week_created) + "|" + track.title;
}

void ChartSystem::build_from_library(const Json& catalog, int current_year) {
    // Loads at most once: the flag is set at the end even when the catalogue held no usable list,
    // so a later call with real data does nothing.
    if (_library_loaded) return;
    const Json* list = nullptr;
    if (catalog.is_object()) {
        auto it = catalog.find("entries");
        if (it == catalog.end()) it = catalog.find("tracks");
        if (it != catalog.end() && it->is_array()) list = &*it;
    } else if (catalog.is_array()) {
        list = &catalog;
    }
    if (list) {
        size_t taken = 0;
        for (const auto& track : *list) {
            // The count rises before the object check, so non-record items also use up places
            // among the first 100.
            if (taken++ >= CHART_LIBRARY_TRACKS) break;
            // A stray non-record in a hand-edited file is passed over
            // instead of spoiling the whole chart.
            if (!track.is_object()) continue;
            std::optional<int> parsed = parse_year(track);
            const int year =
                parsed ? *parsed : current_year - static_cast<int>(rng().randint(1, 5));
            const int age = std::max(0, current_year - year);

            double hype;
            const double given = rec::num(track, "hype", 0.0);
            // A stored hype above 0.05 is kept but aged: past 7 years it keeps 15–35% with a 15%
            // chance of ×2.5 capped at 1, at 4–7 years 40–70%. Example: 0.6 at age 5 becomes
            // 0.24–0.42, then is clamped to 0.03..1 and rounded to three decimals.
            if (given > 0.05) {
                hype = given;
                if (age > 7) {
                    hype *= rng().uniform(0.15, 0.35);
                    if (rng().random() < 0.15) hype = std::min(1.0, hype * 2.5);
                } else if (age >= 4) {
                    hype *= rng().uniform(0.4, 0.7);
                }
                hype = round_half_even(clamp(hype, 0.03, 1.0), 3);
            } else if (age <= 1) {
                hype = rng().uniform(0.55, 0.85);
            } else if (age <= 3) {
                hype = rng().uniform(0.35, 0.6);
            } else if (age <= 7) {
                hype = rng().uniform(0.15, 0.4);
            } else {
                hype = rng().uniform(0.05, 0.2);
                if (rng().random() < 0.15) hype = std::min(1.0, hype * 2.5);
            }

            std::string genre = rec::text(track, "style");
            if (genre.empty()) genre = rec::text(track, "genre");
            if (genre.empty()) genre = "Techno";
            std::string title = rec::text(track, "title");
            if (title.empty()) title = "Unknown";
            std::string artist = rec::text(track, "artist");
            if (artist.empty()) artist = "Unknown";

            // The key comes from genre and title alone, so a chart entry and
            // the same record in the shop may show different keys.
            Json probe = Json::object();
            probe["title"] = title;
            probe["style"] = genre;
            probe["id"] = title;
            const std::string key = get_key_for_track(probe);

            ChartEntry e;
            e.title = cut(title, 40);
            e.artist = cut(artist, 40);
            e.genre = cut(genre, 20);
            e.hype = round_half_even(hype, 3);
            e.owner = "library";
            e.owner_color = "#888888";
            e.release_year = year;
            e.week_released = 0;
            // The first score comes from the hype as drawn, not the stored
            // three-decimal value.
            e.chart_score = round_half_even(hype * rng().uniform(0.85, 1.05), 4);
            e.camelot_key = key;
            entries.push_back(std::move(e));
        }
    }
    _library_loaded = true;
}

void ChartSystem::build_from_library(const std::vector<CatalogTrack>& tracks, int current_year) {
    Json list = Json::array();
    for (size_t i = 0; i < tracks.size() && i < CHART_LIBRARY_TRACKS; ++i)
        list.push_back(tracks[i].to_dict());
    build_from_library(list, current_year);
}

std::vector<size_t> ChartSystem::ranked_indices() const {
    std::vector<size_t> idx(entries.size());
    std::iota(idx.begin(), idx.end(), 0);
    // Sorts indices, not entries, so `entries` keeps its order; equal scores keep insertion order
    // for both get_top and prev_rank.
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        return entries[a].chart_score > entries[b].chart_score;
    });
    return idx;
}

double ChartSystem::entry_threshold() const {
    size_t library = 0;
    for (const auto& e : entries)
        if (e.owner == "library") ++library;
    // Until 100 library entries are present, any player track scoring at least 0.03 gets in.
    if (library < CHART_LIBRARY_TRACKS) return 0.03;
    // The score at that rank, not the ranking: no order among the rest needed.
    std::vector<double> scores;
    scores.reserve(entries.size());
    for (const auto& e : entries) scores.push_back(e.chart_score);
    const auto at = scores.begin() + static_cast<std::ptrdiff_t>(CHART_LIBRARY_TRACKS - 1);
    std::nth_element(scores.begin(), at, scores.end(), std::greater<double>());
    // Example: if the 100th best score across all entries, not only library ones, is 0.40, a
    // player track needs 0.38. nth_element works on a copy.
    return 0.95 * *at;
}

double ChartSystem::key_trend_bonus(const std::string& key) const {
    if (key.empty() || entries.empty()) return 0.0;
    // The ten best as the scores stand right now; a stable pick so that
    // equal scores keep list order, as everywhere in the chart.
    constexpr size_t kTop = 10;
    // Holds the ten highest scores in descending order by insertion: a score must strictly beat
    // the current tenth to enter and only moves past strictly lower ones.
    size_t top[kTop];
    size_t count = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const double s = entries[i].chart_score;
        if (count == kTop && !(s > entries[top[kTop - 1]].chart_score)) continue;
        size_t pos = count < kTop ? count : kTop - 1;
        while (pos > 0 && s > entries[top[pos - 1]].chart_score) {
            if (pos < kTop) top[pos] = top[pos - 1];
            --pos;
        }
        top[pos] = i;
        if (count < kTop) ++count;
    }
    double best = -1.0;
    for (size_t k = 0; k < count; ++k) {
        const std::string& other = entries[top[k]].camelot_key;
        // Entries without a key, such as rival releases, are skipped; if none of the ten has one,
        // best stays -1 and the bonus is 0.
        if (other.empty()) continue;
        best = std::max(best, camelot_score(key, other));
    }
    // camelot_score gives 1.0 only for the same key and 0.9 for an adjacent number, so 0.08
    // rewards matching any top-ten key and 0.04 a neighbour; the same number with the other letter
    // scores 0.8 and earns nothing.
    if (best >= 1.0) return 0.08;
    if (best >= 0.85) return 0.04;
    return 0.0;
}

std::pair<bool, bool> ChartSystem::add_player_track(const Track& track, const Player& player,
                                                    int current_week) {
    const std::string title = cut(track.title, 40);
    // A second release with the same cut title is reported as already charted.
    for (const auto& e : entries)
        if (e.owner == "human" && e.title == title) return {true, false};

    // Hype times 0.85–1.05; e.g. hype 0.5 gives 0.425–0.525, which must reach entry_threshold
    // before any key work is done.
    double score = round_half_even(track.hype * rng().uniform(0.85, 1.05), 4);
    if (score < entry_threshold()) return {false, false};

    Json probe = Json::object();
    probe["title"] = track.title;
    probe["style"] = track.genre;
    probe["id"] = chart_track_id(track);
    // The bonus is measured against the top ten before this entry joins; e.g. 0.45 with the 0.08
    // bonus becomes 0.486.
    const std::string key = get_key_for_track(probe);
    const double bonus = key_trend_bonus(key);
    score = round_half_even(score * (1 + bonus), 4);

    ChartEntry e;
    e.title = title;
    e.artist = player.name;
    e.genre = track.genre.empty() ? "Techno" : track.genre;
    e.hype = track.hype;
    e.owner = "human";
    e.owner_color = player.color;
    e.release_year = 0;
    e.week_released = current_week;
    e.chart_score = score;
    e.is_player = true;
    e.camelot_key = key;
    entries.push_back(std::move(e));
    return {true, bonus > 0};
}

void ChartSystem::add_ai_track(const std::string& track_title, const std::string& ai_name,
                               const std::string& ai_color, const std::string& genre, double hype,
                               int current_week) {
    for (const auto& e : entries)
        if (e.owner == ai_name && chart_title_matches(e, track_title)) return;
    ChartEntry e;
    e.title = cut(track_title, 40);
    e.artist = ai_name;
    e.owner = ai_name;
    e.owner_color = ai_color;
    e.genre = genre;
    e.hype = round_half_even(hype, 3);
    e.release_year = 0;
    e.week_released = current_week;
    // Score stays 0 and no key is set until the next tick_week, so a fresh rival release ranks
    // last and never earns a key bonus.
    e.chart_score = 0.0;
    e.is_player = false;
    entries.push_back(std::move(e));
}

void ChartSystem::tick_week(const std::vector<Player>& players, const MarketSystem* market,
                            double hype_decay_mult) {
    std::vector<const Player*> refs;
    refs.reserve(players.size());
    for (const auto& p : players) refs.push_back(&p);
    tick_week(refs, market, hype_decay_mult);
}

void ChartSystem::tick_week(const std::vector<const Player*>& players, const MarketSystem* market,
                            double hype_decay_mult) {
    // hype_decay_mult scales the base weekly loss; 2.0 with the default rate gives 0.06 before the
    // ±20% jitter.
    const double decay = _decay_rate * hype_decay_mult;

    const auto ranked = ranked_indices();
    // Ranks from last week's scores are stamped before anything changes, 1 for the top.
    for (size_t r = 0; r < ranked.size(); ++r) entries[ranked[r]].prev_rank = static_cast<int>(r + 1);

    for (const Player* p : players) {
        if (!p->is_human) continue;
        for (const auto& track : p->tracks) {
            if (!track.released) continue;
            ChartEntry* found = nullptr;
            const std::string title = cut(track.title, 40);
            for (auto& e : entries)
                if (e.owner == "human" && e.title == title) {
                    found = &e;
                    break;
                }
            if (found) {
                // A charted track only gains hype from the player's copy here, never loses it.
                if (track.hype > found->hype) found->hype = track.hype;
            } else {
                // Tracks synced here enter with week 0, so their spikes are not scaled like those
                // of tracks added with a real week.
                add_player_track(track, *p, 0);
            }
        }
    }

    for (auto& e : entries) {
        // The counter drops before the check, so a promotion of 3 weeks boosts hype in two ticks
        // and decays again in the third.
        if (e._promo_weeks > 0) e._promo_weeks -= 1;
        const double before = e.hype;
        if (e._promo_weeks > 0) {
            e.hype = std::min(1.0, e.hype + rng().uniform(0.01, 0.04));
        } else {
            // Floors at 0.02; then a 12% spike of 0.02–0.1 and, for library entries, a 3% revival
            // of 0.05–0.15 may follow, each capped at 1.
            e.hype = std::max(0.02, e.hype - decay * rng().uniform(0.8, 1.2));
            if (rng().random() < 0.12) {
                double spike = rng().uniform(0.02, 0.1);
                if (e.week_released > 0) spike *= rng().uniform(0.8, 1.5);
                e.hype = std::min(1.0, e.hype + spike);
            }
            if (e.owner == "library" && rng().random() < 0.03)
                e.hype = std::min(1.0, e.hype + rng().uniform(0.05, 0.15));
        }
        e.hype_delta = round_half_even(e.hype - before, 4);

        double popularity = 0.5;
        if (market)
            if (auto pop = market->popularity(e.genre)) popularity = *pop;
        const double noise = rng().uniform(0.95, 1.05);
        // Entries earlier in the list already carry this week's score when the bonus is taken;
        // later ones still carry last week's.
        const double bonus = e.camelot_key.empty() ? 0.0 : key_trend_bonus(e.camelot_key);
        // Popularity 0 leaves 70% of hype and 1 all of it; without a figure 0.5 gives 85%.
        // Example: hype 0.5, noise 1, no bonus gives 0.425.
        e.chart_score = round_half_even(e.hype * (0.7 + 0.3 * popularity) * noise * (1 + bonus), 4);
    }

    std::erase_if(entries, [](const ChartEntry& e) {
        // An entry at the 0.02 floor is dropped unless it is a library entry with a positive
        // release year.
        return !(e.hype > 0.02 || (e.owner == "library" && e.release_year > 0));
    });

    // Above 150 entries the list itself is reordered by score, ties keeping order, and the rest
    // dropped; below that insertion order survives.
    if (entries.size() > CHART_MAX_ENTRIES) {
        std::stable_sort(entries.begin(), entries.end(), [](const ChartEntry& a, const ChartEntry& b) {
            return a.chart_score > b.chart_score;
        });
        entries.resize(CHART_MAX_ENTRIES);
    }
}

std::vector<ChartEntry> ChartSystem::get_top(size_t n) const {
    const auto ranked = ranked_indices();
    std::vector<ChartEntry> top;
    for (size_t i = 0; i < ranked.size() && i < n; ++i) top.push_back(entries[ranked[i]]);
    return top;
}

std::optional<int> ChartSystem::get_player_position(const Player* /*player*/) const {
    // The argument is not read: this is the rank of the best entry owned by the human or flagged
    // is_player.
    const auto ranked = ranked_indices();
    for (size_t r = 0; r < ranked.size(); ++r)
        if (entries[ranked[r]].belongs_to_human()) return static_cast<int>(r + 1);
    return std::nullopt;
}

void ChartSystem::apply_promo(const std::string& track_title, double multiplier, int weeks) {
    for (auto& e : entries) {
        // Only the first matching human entry is promoted; e.g. hype 0.7 at ×1.2 gives 0.84. A
        // later promotion resets the weeks rather than adding to them.
        if (e.belongs_to_human() && chart_title_matches(e, track_title)) {
            e.hype = std::min(1.0, e.hype * multiplier);
            e._promo_weeks = weeks;
            return;
        }
    }
}

void ChartSystem::apply_gig_boost(const std::string& genre, double boost) {
    for (auto& e : entries)
        if (e.belongs_to_human() && e.genre == genre) e.hype = std::min(1.0, e.hype + boost);
}

}  // namespace tv
