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

#include "core/base/json_io.hpp"
#include "core/player/week_event.hpp"

namespace tv {

struct Player;
struct Track;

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
    std::string name;
    int cost = 0;
    double stream_mult = 1.0;
    int fan_gain_week = 0;
    int fan_gain_event = 0;
    int rep_bonus = 0;
    int duration_weeks = 4;
    std::string desc;
};
const std::vector<DigitalCampaign>& DIGITAL_CAMPAIGNS();
const DigitalCampaign* find_campaign(const std::string& campaign_id);

// True when both genres are of the techno family, or they are the same.
bool genres_match(const std::string& label_genre, const std::string& artist_genre);

struct DemoTape {
    std::string artist_name;
    std::string artist_genre;
    double true_quality = 0.5;  // hidden from the player
    double visible_hype = 0.5;
    int bpm = 130;
    int week_received = 0;
    int expires_week = 3;
    std::string status = "pending";  // pending, expired, signed, rejected
    bool genre_match = true;
    int advance_offer = 0;
    double royalty_ask = 0.3;

    DemoTape() = default;
    // Draws the demo's quality, hype, tempo and terms. Without a label
    // genre every demo counts as a match.
    DemoTape(const DemoArtist& artist, int current_week,
             const std::optional<std::string>& label_genre = std::nullopt);

    Json to_dict() const;
    static DemoTape from_dict(const Json& d);
};

struct ArtistWeek {
    std::vector<WeekEvent> events;
    double income = 0.0;
};

struct SignedArtist {
    std::string name;
    std::string genre;
    double quality = 0.5;
    int advance = 0;
    int advance_paid = 0;
    double advance_recouped = 0.0;
    double label_cut = 0.5;
    int signed_week = 0;
    int duration_weeks = 52;
    int end_week = 52;
    int releases = 0;
    bool active = true;
    long long weekly_streams = 0;
    double total_earned = 0.0;  // the label's earnings from this artist
    int _next_release_week = 0;

    SignedArtist() = default;
    SignedArtist(const DemoTape& demo, int advance, double label_cut, int current_week);

    bool is_recouped() const { return advance_recouped >= advance_paid; }
    ArtistWeek run_week(int current_week, const std::string& label_name);

    Json to_dict() const;
    static SignedArtist from_dict(const Json& d);
};

struct VinylRelease {
    std::string tier_id;
    std::string tier_name;
    std::string track_title;
    std::string label_name;
    int cost = 0;
    int copies = 0;
    int copies_sold = 0;
    int fan_gain_base = 0;
    int rep_bonus = 0;
    int weeks_active = 0;
    int duration = 8;
    int ordered_week = 0;
    bool active = true;

    // Sells for one week and pays the revenue to the player at once.
    std::vector<WeekEvent> run_week(Player& player);

    Json to_dict() const;
    static VinylRelease from_dict(const Json& d);
};

struct MarketingCampaign {
    std::string campaign_id;
    std::string name;
    int cost = 0;
    double stream_mult = 1.0;
    int fan_gain_week = 0;
    int fan_gain_event = 0;
    int rep_bonus = 0;
    int duration = 4;
    int weeks_active = 0;
    int started_week = 0;
    bool active = true;

    std::vector<WeekEvent> run_week(Player& player);

    Json to_dict() const;
    static MarketingCampaign from_dict(const Json& d);
};

// Not an event: the week's label income and fixed cost, which the weekly
// turn books into its finance record instead of the report.
struct LabelFinanceMarker {
    double label_income = 0.0;
    double label_costs = WEEKLY_FIXED;
};

using LabelWeekItem = std::variant<WeekEvent, LabelFinanceMarker>;

// (ok, reasons) with the reasons in the order stage, releases, money.
std::pair<bool, std::vector<std::string>> can_found_label(const Player& player);

struct OwnLabel {
    std::string name = "MEIN LABEL";
    std::string genre = "Techno";
    std::string owner;
    int founded_week = 0;
    bool active = true;
    double reputation = 10;
    std::vector<SignedArtist> artists;  // ended ones included
    std::vector<DemoTape> demo_tapes;
    int own_releases = 0;
    int total_releases = 0;
    int _weeks_since_demo = 0;
    std::string color = "#FA4C29";
    std::vector<VinylRelease> vinyl_releases;
    std::vector<MarketingCampaign> campaigns;
    double _active_stream_mult = 1.0;  // shown by the page only

    OwnLabel() = default;
    OwnLabel(std::string name, std::string genre, const Player& player, int current_week);

    std::vector<LabelWeekItem> tick_week(Player& player, int current_week);

    void release_own_track(Track& track);
    SignedArtist sign_artist(DemoTape& demo, int advance, double label_cut, int current_week);
    void reject_demo(DemoTape& demo);
    std::optional<VinylRelease> press_vinyl(const std::string& tier_id, const std::string& track_title,
                                            int current_week);
    std::optional<MarketingCampaign> start_campaign(const std::string& campaign_id, int current_week);

    Json to_dict() const;
    static OwnLabel from_dict(const Json& d);
};

}  // namespace tv
