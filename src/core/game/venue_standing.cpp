/*
 * Ranks the venues of a player's last 20 gigs by a summed score and gives the top 8 a name, a star
 * count and a colour.
 */
#include "core/game/venue_standing.hpp"

#include <algorithm>

#include "core/base/numbers.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

std::string entry_name(const GigHistoryEntry& g) {
    if (g.venue_name && !g.venue_name->empty()) return name_now(*g.venue_name);
    if (g.venue && !g.venue->empty()) return name_now(*g.venue);
    return {};
}

int gig_score(const std::string& result) {
    if (result == "GREAT") return 3;
    if (result == "OK") return 1;
    // Any result other than GREAT or OK costs 5, so one bad gig outweighs a single great one.
    return -5;
}

}  // namespace

std::string star_bar(int stars) {
    std::string bar;
    for (int i = 0; i < 5; ++i) bar += i < stars ? "★" : "☆";
    return bar;
}

std::vector<VenueStanding> venue_standings(const Player& player) {
    std::vector<VenueStanding> rows;
    const auto& history = player.gig_history;
    const size_t from = history.size() > 20 ? history.size() - 20 : 0;
    for (size_t i = from; i < history.size(); ++i) {
        const GigHistoryEntry& g = history[i];
        const std::string name = entry_name(g);
        // Gigs group by venue id, else by the venue name, else under "?".
        const std::string key = !g.venue_id.empty() ? g.venue_id : !name.empty() ? name : "?";
        auto it = std::find_if(rows.begin(), rows.end(), [&](const VenueStanding& r) { return r.key == key; });
        if (it == rows.end()) it = rows.insert(rows.end(), VenueStanding{key, {}, 0, 0, {}});
        it->score += gig_score(g.result);
        if (!name.empty()) it->name = name_now(name);
    }
    // A stable sort keeps first-seen order among equal scores.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const VenueStanding& a, const VenueStanding& b) { return a.score > b.score; });
    if (rows.size() > 8) rows.resize(8);
    std::vector<Json> venues;
    std::shared_ptr<const Json> clubs;
    for (VenueStanding& r : rows) {
        // A gig kept without its venue's name: the home city's venues, then
        // the world's clubs, name it.
        if (r.name.empty()) {
            // The venue and club tables load only when a row still lacks a name, and at most once
            // per call.
            if (venues.empty()) venues = get_venues();
            for (const Json& v : venues)
                if (v.value("id", std::string()) == r.key) r.name = row_text(v);
        }
        if (r.name.empty()) {
            if (!clubs) clubs = shared_world_clubs();
            for (const auto& [city, list] : clubs->items())
                for (const Json& club : list)
                    if (r.name.empty() && club.is_object() && club.value("id", std::string()) == r.key)
                        r.name = club_name_now(club);
        }
        if (r.name.empty()) r.name = r.key;
        // Example: score 12 gives floor(17/5) = 3 stars, score 0 gives 1, score -6 gives 0 after
        // clamping, and 20 or more gives 5.
        r.stars = static_cast<int>(std::clamp(floor_div(r.score + 5, 5), 0LL, 5LL));
        // Above 15 is green, 0 to 15 yellow, below 0 red.
        r.colour = r.score > 15 ? "GREEN" : r.score >= 0 ? "YELLOW" : "RED";
    }
    return rows;
}

}  // namespace tv
