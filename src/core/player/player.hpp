#pragma once
// The career record of one DJ, the human or a rival the computer plays, and
// the small rules that concern that one player alone. The weekly turn, the
// gig simulation, the rivals and the pages read and change the fields
// directly; a record made by the constructor alone is always valid.

#include <map>
#include <string_view>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/player/city_reputation.hpp"
#include "core/base/action.hpp"
#include "core/base/json_io.hpp"
#include "core/content/stages.hpp"
#include "core/player/track.hpp"
#include "core/content/week_plan.hpp"

#include "core/player/active_loan.hpp"
#include "core/player/booking_offer.hpp"
#include "core/player/career_path.hpp"
#include "core/player/finance_history_row.hpp"
#include "core/player/gig_history_entry.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/player/contact_network.hpp"
#include "core/player/second_home.hpp"
#include "core/player/tour_record.hpp"
#include "core/player/travel_plan.hpp"
#include "core/player/label_contract.hpp"
#include "core/player/own_label_records.hpp"
#include "core/player/planned_event.hpp"
#include "core/player/remix_offer.hpp"
#include "core/player/residency.hpp"
#include "core/player/fans_snapshot.hpp"
#include "core/player/gig_result.hpp"
#include "core/player/label_demo.hpp"
#include "core/player/pending_label_offer.hpp"
#include "core/player/pending_remix.hpp"
#include "core/player/preview_item.hpp"
#include "core/player/social_post_entry.hpp"

namespace tv {

// One line of the player's press log.
struct PressMention {
    std::string outlet;  // outlet id; the weekly turn passes "auto"
    std::string text;
    bool positive = true;
    int week = 0;  // absolute week

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("outlet", s.outlet);
        v("text", s.text);
        v("positive", s.positive);
        v("week", s.week);
    }
    TV_SAVED_RECORD(PressMention)
};

// The skill path and the unlocked skills, saved together under `skill_tree`.
struct SkillTreeChoice {
    std::optional<std::string> skill_path;
    std::vector<std::string> skill_tree_unlocked;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("skill_path", s.skill_path);
        v("skill_tree_unlocked", s.skill_tree_unlocked);
    }
    TV_SAVED_RECORD(SkillTreeChoice)
};

// A save holds one flag per merch fan threshold already announced, under
// this prefix and the threshold.
inline constexpr std::string_view kMerchNotifiedPrefix = "_merch_notified_";

struct Player {
    // --- Set by the constructor, in this order ---------------------------
    std::string name;
    std::string color;
    bool is_human = true;
    std::optional<std::string> ai_profile;
    double money = 800.0;
    double monthly_costs = 500.0;
    double total_earned = 0.0;
    double skill_djing = 20;
    double skill_production = 0;
    double skill_networking = 5;
    double skill_social = 5;
    double skill_business = 5;
    double reputation = 5;
    long long fans_local = 50;
    long long fans_social = 0;
    long long fans_streaming = 0;
    long long fans_festival = 0;
    std::string dj_equipment = "ctrl_cheap";
    std::vector<std::string> prod_equipment;
    std::vector<std::string> software{"pirated_daw"};
    bool has_technics = false;
    int stage = 0;
    int gigs_played = 0;
    int gigs_this_month = 0;
    std::optional<std::string> best_venue;
    std::vector<Track> tracks;
    std::vector<LibraryTrack> music_library;
    std::vector<BookingOffer> booking_offers;
    bool has_agent = false;
    double agent_cut = 0.15;
    std::vector<PressMention> press_mentions;  // newest last, at most 20
    double pr_budget = 0.0;
    double burnout_risk = 0;
    bool is_burned_out = false;
    bool burnout_survived = false;
    int burnout_weeks_left = 0;
    double stream_cut = 0.0;
    int stream_cut_weeks = 0;
    bool booking_lock = false;
    int booking_lock_weeks = 0;
    int weeks_played = 0;
    WeekPlan week_plan;  // a copy of DEFAULT_WEEK_PLAN()
    bool merch_unlocked = false;
    double merch_income_weekly = 0.0;
    std::set<std::string> merch_items;
    std::vector<PendingRemix> pending_remixes;
    std::optional<std::string> skill_path;
    std::vector<std::string> skill_tree_unlocked;
    // planned_events: with the career fields below.
    std::set<std::string> endgame_achieved;
    std::map<std::string, int> blacklisted_venues;   // venue id -> weeks left
    std::map<std::string, double> equipment_wear;    // item id -> wear 0..1
    int fan_plateau_weeks_left = 0;

    // --- Attached by other rules; every reader copes with the defaults ---
    // Travel
    std::string current_city = "berlin";
    std::string home_city = "berlin";
    std::vector<std::string> city_history{"berlin"};
    bool is_traveling = false;
    // Set planner: booking key -> tracks in play order.
    std::map<std::string, std::vector<LibraryTrack>> booking_sets;
    // Skill points
    int skill_points_earned = 0;
    int skill_points_spent = 0;
    std::vector<std::string> skill_point_log;  // last 20, newest last
    // Gigs: made at the first gig; a missing record means reputation 0 everywhere.
    std::optional<CityReputation> city_rep;
    std::vector<GigHistoryEntry> gig_history;  // newest last, at most 50
    std::set<std::string> venue_blacklist;
    std::map<std::string, int> _bad_gig_count;  // venue id -> "BAD" gigs in a row
    // Weekly turn
    std::vector<FinanceHistoryRow> finance_history;  // newest last, at most 260
    std::optional<int> _pre_stage;      // stands for `stage` while unset
    std::optional<int> _last_stage;     // stands for `stage` while unset
    double _week_gig_income = 0;
    std::vector<TransactionEntry> _week_transactions;  // emptied by the turn for the human
    std::vector<TransactionEntry> _all_transactions;   // the newest 200
    std::set<std::string> achievements;
    double _superstar_income_mult = 1.5;
    double weekly_income_bonus = 0;
    std::string _difficulty = "normal";
    std::string _difficulty_label = "NORMAL";
    std::vector<std::string> _recent_dilemmas;  // last five ids, oldest first
    std::set<int> _merch_notified;  // merch fan thresholds already announced
    std::optional<std::string> distributor;
    std::vector<LabelDemo> label_demos;
    std::vector<PendingLabelOffer> pending_label_offers;
    // The week's locked plan and activity markers.
    std::optional<WeekPlan> _locked_week_plan;
    int _gigs_at_week_start = 0;
    bool _gig_played_this_week = false;
    bool _post_done_this_week = false;
    bool _prod_done_this_week = false;
    bool _remix_done_this_week = false;
    bool _network_done_this_week = false;
    bool _label_deal_this_week = false;
    bool _resident_won_this_week = false;
    // Page and week-sequence state.
    std::vector<GigResult> _last_gig_results;
    std::optional<FansSnapshot> _fans_snapshot;  // none until taken
    std::optional<int> _krise_shown_week;
    std::vector<PreviewItem> _week_extra_items;
    std::optional<std::string> _last_event_type;
    int _prod_done_week = -1;
    std::optional<std::string> _prod_genre;
    std::optional<std::string> _prod_style;
    std::vector<SocialPostEntry> _social_posts_week;
    std::optional<int> _social_posts_done_week;
    double endgame_gig_fee_bonus = 0;
    double endgame_track_quality = 0;
    std::set<std::string> _resident_applied_ids;
    int _remix_seen = 0;
    bool _on_vacation = false;
    // Kept for saves only.
    std::vector<LibraryTrack> current_set;
    CareerPath career_path;

    std::vector<TravelPlanEntry> travel_plan;
    std::vector<SecondHome> second_homes;
    std::optional<NetworkSystem> network;  // none until first needed
    std::optional<Tour> active_tour;       // none without a booked tour
    // The running loans; `active_loans` names the same list.
    std::vector<ActiveLoan> loans;
    std::vector<ActiveLoan>& active_loans() { return loans; }
    const std::vector<ActiveLoan>& active_loans() const { return loans; }
    // Highest gig milestone already paid in skill points; none after a load,
    // when the count as it stands is taken as paid.
    std::optional<int> _skill_milestone_gigs = 0;

    // Events, label deals, remixes and residencies
    std::vector<PlannedEvent> planned_events;
    std::optional<LabelContract> label_contract;  // none until signed; stays when it ends
    std::optional<OwnLabel> own_label;            // none until founded
    // Every remix offer ever made; the active and delivered commissions are
    // kept in step with their entry here by id.
    std::vector<RemixOffer> remix_offers;
    std::optional<RemixOffer> active_remix;
    std::vector<RemixOffer> completed_remixes;
    std::vector<PendingIncome> _pending_week_income;  // remix fees of the week
    std::vector<Mixtape> mixtapes;
    std::vector<ResidentApplication> resident_applications;
    std::vector<ResidentContract> resident_contracts;
    // The residency rotation of the current four-week cycle; never saved.
    std::optional<ResidentClubRotation> _resident_club_cache;
    // The cycle of the cached rotation, -1 when none is held.
    int _resident_club_cycle() const { return _resident_club_cache ? _resident_club_cache->cycle : -1; }

    // --- Operations -------------------------------------------------------
    Player() : Player("", "") {}
    Player(std::string name, std::string color, bool is_human = true,
           std::optional<std::string> ai_profile = std::nullopt);

    // The saved record: every key once, in saved order. Reading refuses a
    // record without name, colour or the human flag, or with a broken own
    // track or own label; anything else missing or wrong keeps its default.
    template <class S, class V>
    static void fields(S& s, V& v);
    TV_SAVED_RECORD(Player)

    long long total_fans() const;

    // Loyalty segments: derived from total_fans until first assigned, then
    // stored. Assigning keeps max(0, whole part of the value).
    long long fans_hardcore() const;
    long long fans_regular() const;
    long long fans_casual() const;
    void set_fans_hardcore(double v);
    void set_fans_regular(double v);
    void set_fans_casual(double v);
    // The segments are shares of the whole following: stored segments whose
    // sum has drifted from total_fans are scaled back to it, keeping their
    // proportions (hardcore and regular cut to whole fans, casual the rest).
    // Segments never stored follow the total already and stay as they are,
    // as do all of them below 40 fans, where their minimums cannot fit.
    void rescale_fan_segments();

    double dj_quality() const;
    double prod_quality() const;

    // The highest stage whose fan and reputation thresholds are both met.
    const Stage& get_stage_data() const;
    void update_stage();

    // The plan the weekly rules read: the locked one when there is one.
    const WeekPlan& active_week_plan() const;

    // Refused ("shop_no_money_short") for an id not in the catalogue, a row
    // without a price, or a price above the money.
    Refusal check_buy_equipment(const std::string& eq_id) const;
    // Pays and fits the item: "msg_gear_bought" with its name.
    Outcome buy_equipment(const std::string& eq_id);
    void fan_churn();
    // `venue` is a venue map with `capacity` and `min_stage`; returns the
    // hardcore fans won.
    long long gain_fans_from_gig(const Json& venue, double crowd_score);
    // Returns the social fans the plan's social hours brought in (0 in an
    // idle or burned-out week).
    long long apply_skill_training();
    // True when a burnout starts in this call.
    bool calculate_burnout(int gigs_this_week = 0);
    void tick_burnout();
    void add_press_mention(const std::string& outlet_id, const std::string& text, bool positive,
                           int week);

private:
    std::optional<long long> fans_hardcore_;
    std::optional<long long> fans_regular_;
    std::optional<long long> fans_casual_;
};

}  // namespace tv
