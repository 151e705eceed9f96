/*
 * Applies the weekly effects of reputation to a Player, with thresholds, chances and durations
 * taken from BALANCE() and draws from rng(). Each function changes the player in place. The
 * blacklist and label checks and the virality rolls return WeekEvents for the week's report. Viral
 * hits are also passed to the caller's news sink. The plateau counter tells whether fan growth
 * stalls this week.
 */
#include "core/economy/reputation.hpp"

#include <algorithm>

#include "core/economy/balance.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/venues.hpp"

namespace tv {

// Values are weeks left. An entry at 1 is removed by this call, and so is any at 0 or below. erase
// returns the next iterator, so the loop never skips an entry.
void update_blacklists(Player& player) {
    for (auto it = player.blacklisted_venues.begin(); it != player.blacklisted_venues.end();) {
        it->second -= 1;
        if (it->second <= 0)
            it = player.blacklisted_venues.erase(it);
        else
            ++it;
    }
}

std::vector<WeekEvent> check_reputation_consequences(Player& player) {
    std::vector<WeekEvent> events;
    const Balance& b = BALANCE();

    // A 20% weekly roll while reputation sits below the threshold. Only venues from VENUES() that
    // are not already blacklisted are candidates; when all are blacklisted, nothing happens.
    if (player.reputation < b.blacklist_threshold && rng().random() < 0.2) {
        // Only the home city's own venues talk to each other like this;
        // world and custom clubs never blacklist.
        std::vector<const Json*> candidates;
        for (const auto& v : VENUES()) {
            const std::string id = v.value("id", "");
            if (!player.blacklisted_venues.count(id)) candidates.push_back(&v);
        }
        if (!candidates.empty()) {
            const Json& venue = *rng().choice(candidates);
            const std::string id = venue.value("id", "");
            // Drawn from the inclusive duration range; a value of 3 is removed by the third
            // following update_blacklists call.
            const long long weeks =
                rng().randint(b.blacklist_duration.first, b.blacklist_duration.second);
            player.blacklisted_venues[id] = static_cast<int>(weeks);
            // A venue without a name, or with an empty one, is shown by its id.
            std::string name = rec::text(venue, "name", id);
            if (name.empty()) name = id;
            events.emplace_back(t("event_blacklist", {{"venue", name}, {"weeks", weeks}}), "bad");
        }
    }

    // A 15% weekly roll. The contract stays on the player but is marked inactive, so it cannot be
    // cancelled twice.
    if (player.label_contract && player.label_contract->active &&
        player.reputation < b.label_drop_threshold && rng().random() < 0.15) {
        player.label_contract->active = false;
        events.emplace_back(t("event_label_cancels", {{"label", player.label_contract->label_name}}),
                            "bad");
    }
    return events;
}

std::vector<WeekEvent> check_virality(Player& player, int current_week, const NewsSink& add_news) {
    std::vector<WeekEvent> events;
    const Balance& b = BALANCE();
    for (auto& track : player.tracks) {
        if (!track.released || !track.release_week) continue;
        const int age = current_week - *track.release_week;
        // Only releases from 1 to 12 weeks old roll; the release week itself does not.
        if (age < 1 || age > 12) continue;
        // Example: quality 0.8, social skill 50, threshold 0.1 and a draw of 0.5 give 0.064 + 0.05
        // + 0.05 = 0.164, so the release goes viral when the roll is below 0.049.
        const double chance = track.quality * 0.08 + player.skill_social * 0.001 +
                              b.virality_threshold * rng().uniform(0.0, 1.0);
        if (!(rng().random() < chance * 0.3)) continue;

        const long long mult = rng().randint(5, 40);
        long long cap = 2000;
        switch (player.stage) {
            case 1: cap = 10000; break;
            case 2: cap = 50000; break;
            case 3: cap = 200000; break;
            case 4: cap = 1000000; break;
            default: cap = 2000; break;
        }
        // Example: stage 1 with multiplier 20 gives 20 × 500 × 2 = 20000, capped to 10000. At
        // stage 0 even the smallest multiplier gives 2500, so the gain there is always 2000.
        const long long gain = std::min(cap, mult * 500 * (player.stage + 1));
        player.fans_social = add_count(player.fans_social, gain);
        // Streaming fans get a third of the gain, rounded down: 10000 gives 3333.
        player.fans_streaming = add_count(player.fans_streaming, floor_div(gain, 3));
        // Weekly streams are clamped to ±kCountCeiling before they are multiplied.
        track.streams = add_count(track.streams, std::clamp(track.weekly_streams, -kCountCeiling, kCountCeiling) * mult);
        // The hit adds 3..12 reputation, capped at 100, and ends any running fan plateau at once.
        player.reputation = std::min(100.0, player.reputation + rng().uniform(3, 12));
        player.fan_plateau_weeks_left = 0;
        // The skill tree looks for this mark.
        track.went_viral = true;

        const std::string grouped = fmt_number(static_cast<double>(gain), 0);
        events.emplace_back(
            t("event_viral", {{"title", track.title}, {"fans", grouped}, {"mult", mult}}), "good");
        if (add_news) {
            const std::string text =
                player.name + ": " + track.title + " \u2013 " + grouped + " neue Fans!";
            Json params = Json::object();
            params["name"] = player.name;
            params["title"] = track.title;
            params["fans"] = gain;
            add_news(text, &player, "good", "news_viral_event", params);
        }
    }
    return events;
}

// A new plateau counts its starting week as stalled too, so a drawn length of 3 gives four stalled
// weeks: this call and three countdown calls.
bool apply_fan_plateau(Player& player) {
    if (player.fan_plateau_weeks_left > 0) {
        player.fan_plateau_weeks_left -= 1;
        return true;
    }
    const Balance& b = BALANCE();
    if (rng().random() < b.fan_plateau_chance) {
        player.fan_plateau_weeks_left =
            static_cast<int>(rng().randint(b.fan_plateau_weeks.first, b.fan_plateau_weeks.second));
        return true;
    }
    return false;
}

}  // namespace tv
