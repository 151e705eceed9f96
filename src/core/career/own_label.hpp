#pragma once
// The player's own label: fictional artists send demos, signed artists
// release and earn, the player's own tracks go out on it, vinyl is pressed
// and campaigns are run. The page charges every cost except the weekly
// fixed cost; the weekly run is the only part that moves money by itself.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/player/own_label_records.hpp"
#include "core/player/week_event.hpp"

namespace tv {

struct Player;

inline constexpr int FOUND_COST = 25000;
inline constexpr int MIN_STAGE = 2;
inline constexpr int MIN_OWN_RELEASES = 5;
inline constexpr int MONTHLY_FIXED = 500;
inline constexpr int WEEKLY_FIXED = MONTHLY_FIXED / 4;

struct DemoArtist {
    std::string name;
    std::string genre;
    double quality_min = 0.0;
    double quality_max = 0.0;
};
const std::vector<DemoArtist>& DEMO_ARTISTS();

struct VinylTier {
    std::string id;
    std::string name;
    int cost = 0;
    int copies = 0;
    int fan_gain_base = 0;
    int rep_bonus = 0;
    int weeks = 0;
};
const std::vector<VinylTier>& VINYL_TIERS();
const VinylTier* find_vinyl_tier(const std::string& tier_id);

struct DigitalCampaign {
    std::string id;
    std::string name_key;
    int cost = 0;
    double stream_mult = 1.0;
    int fan_gain_week = 0;
    int fan_gain_event = 0;
    int rep_bonus = 0;
    int duration_weeks = 4;
    std::string desc_key;

    // The texts in the current language.
    std::string name() const;
    std::string desc() const;
};
const std::vector<DigitalCampaign>& DIGITAL_CAMPAIGNS();
const DigitalCampaign* find_campaign(const std::string& campaign_id);
// A running campaign's name in the current language; one the game no longer
// knows keeps the name it was started with.
std::string campaign_name(const MarketingCampaign& campaign);

// True when both genres are of the techno family, or they are the same.
bool genres_match(const std::string& label_genre, const std::string& artist_genre);

// Draws a demo's quality, hype, tempo and terms. Without a label genre
// every demo counts as a match.
DemoTape draw_demo_tape(const DemoArtist& artist, int current_week,
                        const std::optional<std::string>& label_genre = std::nullopt);

// The artist of a demo under contract: draws the term and the first
// release week.
SignedArtist make_signed_artist(const DemoTape& demo, int advance, double label_cut, int current_week);

struct ArtistWeek {
    std::vector<WeekEvent> events;
    double income = 0.0;
};
ArtistWeek run_artist_week(SignedArtist& artist, int current_week, const std::string& label_name);

// Sells for one week and pays the revenue to the player at once.
std::vector<WeekEvent> run_vinyl_week(VinylRelease& vinyl, Player& player);
std::vector<WeekEvent> run_campaign_week(MarketingCampaign& campaign, Player& player);

// Not an event: the week's label income and fixed cost, which the weekly
// turn books into its finance record instead of the report.
struct LabelFinanceMarker {
    double label_income = 0.0;
    double label_costs = WEEKLY_FIXED;
};

using LabelWeekItem = std::variant<WeekEvent, LabelFinanceMarker>;

// (ok, reasons) with the reasons in the order stage, releases, money.
std::pair<bool, std::vector<std::string>> can_found_label(const Player& player);

OwnLabel found_own_label(std::string name, std::string genre, const Player& player, int current_week);

std::vector<LabelWeekItem> own_label_tick_week(OwnLabel& label, Player& player, int current_week);

// The page's actions. The page charges their costs itself.
SignedArtist sign_artist(OwnLabel& label, DemoTape& demo, int advance, double label_cut,
                         int current_week);
std::optional<VinylRelease> press_vinyl(OwnLabel& label, const std::string& tier_id,
                                        const std::string& track_title, int current_week);
std::optional<MarketingCampaign> start_campaign(OwnLabel& label, const std::string& campaign_id,
                                                int current_week);

}  // namespace tv
