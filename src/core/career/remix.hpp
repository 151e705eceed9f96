#pragma once
// Remix commissions: artists ask the player to remix a track for a fee and a
// share of the remix's streaming income. One commission is worked on at a
// time; delivery grades it, pays it, files it in the collection and starts
// its streaming.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/action.hpp"
#include "core/player/remix_offer.hpp"

namespace tv {

struct Player;
class WaveCutRun;

struct RemixArtist {
    std::string name;
    std::string label;
    std::string style;
    int bpm = 130;
    int rep_bonus = 0;
};

// The commissioning artists of a career stage; stages above 3 use stage 3.
const std::vector<RemixArtist>& remix_artists_for_stage(int stage);
const std::vector<std::vector<RemixArtist>>& ARTISTS_BY_STAGE();
// Titles for commissions that do not come from the catalogue.
const std::vector<std::string>& TRACK_NAMES();

// What the remix page hands over at delivery.
struct RemixDecisions {
    std::string struktur = "original";  // original, kreativ
    std::string bpm = "behalten";       // behalten, anpassen
    std::string element = "synths";     // vocals, synths, drums, bass
    std::string zeit = "normal";        // schnell, normal, viel
    double minigame_score = 0;          // 0..100
    std::optional<RemixOffer> offer;    // the commission judged
    double minigame_max = 100;
    bool minigame_done = false;         // a wave-cut run finished at this effort
};

struct StreamingBreakdownItem {
    std::string type;  // "track" or "remix"
    std::string name;
    long long streams = 0;
    double earned = 0.0;
    std::optional<int> pct;  // remixes: the player's share in percent
};

struct StreamingWeek {
    long long streams = 0;
    double earned = 0.0;
    std::vector<StreamingBreakdownItem> items;  // tracks first, then remixes
};

// The outcome of a delivery; no quality when there was nothing to deliver.
struct RemixResult {
    std::optional<int> quality;
    std::string feedback;
    int earned = 0;
    int rep_gain = 0;
    std::string grade;
};

// The grade a delivered remix of that quality earns, with what it pays.
struct RemixGrade {
    std::string grade;
    std::string feedback_key;
    double rep_factor = 1.0;
    double fee_share = 1.0;
};
RemixGrade remix_grade_for(int quality);

// The player's remix fields always exist; kept as the entry point the
// callers use before reading them.
void init_remix_system(Player& player);
RemixOffer* get_active_remix(Player& player);
const RemixOffer* get_active_remix(const Player& player);

// A new offer for the player's stage; not stored.
RemixOffer generate_remix_offer(const Player& player, int current_week);

// Withdraws open offers whose deadline week has passed, so ignored offers
// stop blocking new ones. Returns how many were withdrawn.
int expire_remix_offers(Player& player, int current_week);
int count_open_remix_offers(const Player& player);

// Takes the commission: "remix_accepted" with the artist. Refused while
// another is active ("remix_already_active").
Refusal check_accept_remix(const Player& player);
Outcome accept_remix(Player& player, const RemixOffer& offer);

int calc_remix_quality(const RemixDecisions& decisions, const Player& player);

// Delivers the active commission in `current_week`.
RemixResult submit_remix(Player& player, RemixDecisions decisions, int current_week);

// The week's streams of released tracks and delivered remixes. Draws the
// remixes' streams and adds them to their `streams_earned`: call once a week.
StreamingWeek calc_weekly_streaming(Player& player);
// The same figures as expected values, drawing nothing and changing nothing,
// for previews.
StreamingWeek estimate_weekly_streaming(const Player& player);

// ---- The remix page's actions ----------------------------------------------

// Accepting an open offer: refused while a remix is active
// (`remix_already_active`) and, silently, for an offer no longer open.
Refusal check_accept_remix_offer(const Player& player, const std::string& offer_id);
Outcome accept_remix_offer(Player& player, const std::string& offer_id);

// Declining an open offer (`declined`, YELLOW); it is no longer listed.
Refusal check_decline_remix(const Player& player, const std::string& offer_id);
Outcome decline_remix(Player& player, const std::string& offer_id);

// The wave-cut run of the page: a start zeroes the score until the run
// ends; the end writes its score. The effort is locked while a run is under
// way (false); changing it after a run zeroes the score again.
void start_remix_minigame(RemixDecisions& decisions, WaveCutRun& run);
void finish_remix_minigame(RemixDecisions& decisions, const WaveCutRun& run);
bool choose_remix_effort(RemixDecisions& decisions, const WaveCutRun& run, const std::string& zeit);

// Delivering the active remix: refused without one (`remix_no_active`) and
// before a finished wave-cut run (`remix_play_first`). Judges and pays it
// (`submit_remix`) and adds 2 to the burnout risk. The outcome carries
// grade, quality, earned, rep and feedback; `result` gets them typed.
Refusal check_deliver_remix(const Player& player, const RemixDecisions& decisions);
Outcome deliver_remix(Player& player, RemixDecisions decisions, int current_week,
                      RemixResult* result = nullptr);

}  // namespace tv
