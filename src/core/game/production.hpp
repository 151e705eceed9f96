#pragma once
// The studio session's rules: what the player brings into the studio, the
// three minigame phases that build up the session quality, the studio
// incidents between them, the four production decisions and the finished
// track with its collection entry. The session dialog only shows them and
// passes the player's clicks on.
//
// Every draw is made from the game's generator, in this order: the fallback
// genre; the crash at the start; the melody; per mixing band its start and
// target; per incident step the crash roll (unlicensed only), disk, flow,
// gear, label and one pick when any came up; at confirmation the key choice;
// at the finish the experimental factor, the title word and number, the
// skill gain and the entry tempo.

#include <optional>
#include <string>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"

namespace tv {

class GameState;
class MarketSystem;
struct Player;
struct Track;

inline constexpr int PRODUCTION_MIN_HOURS = 10;
inline constexpr double UNLICENSED_CRASH_RISK = 0.5;
inline constexpr double START_CRASH_CHANCE = 0.3;

// The production software: the first catalogue entry the player owns with a
// production quality above 0. Without one the session runs on the
// unlicensed DAW (quality 0.3, crash risk 0.5).
struct ProductionSoftware {
    bool unlicensed = true;
    std::string name;           // empty when unlicensed: the page names it
    double quality = 0.3;
    double crash_risk = UNLICENSED_CRASH_RISK;
};
ProductionSoftware production_software(const Player& p);

// +0.12 "synth", +0.10 "drum", +0.08 "monitor", +0.06 "audio" per id.
double production_gear_bonus(const Player& p);

// Production hours of the plan the week runs on (the locked one, else the
// one being edited).
double production_hours(const Player& p);

// The quality the studio page expects of the next track: the finish's own
// figures for a cleanly played session (every beat in the zone, the melody
// right, all five bands in their zone, no incident), the preselected
// decisions and the random key, in the style chosen for the next production.
// The hours only decide whether a session may start: the finish does not
// read them.
double expected_production_quality(const Player& p, const MarketSystem* market);
// The session quality of such a cleanly played session.
double clean_session_quality(const Player& p);

// Starting a production: refused below 10 locked production hours
// (`produktion_min_hours`, RED) and when this week's production is done
// (`produktion_already_done`, YELLOW). `start_production` stores the genre
// (none = the market trend) and the style in lower case first, then checks.
Refusal check_start_production(const Player& p, int current_week);
Outcome start_production(Player& p, int current_week, const std::optional<std::string>& genre,
                         const std::string& style);

struct MixBand {
    int start = 50;
    int target = 50;
};

struct StudioIncident {
    std::string id;         // crash, hdd, flow, gear, label
    std::string title_key;
    std::string text_key;
    std::string colour;
    double effect = 0;      // on the session quality
};
// The five incidents in rolling order.
const std::vector<StudioIncident>& STUDIO_INCIDENTS();

// One production session from opening to the named track.
struct StudioSession {
    ProductionSoftware software;
    double gear_bonus = 0;
    int gear_items = 0;
    std::string genre;
    std::optional<std::string> style;  // lower case

    int phase = 0;        // 0 before the start, 1..4, 5 finished
    double quality = 0;   // the session quality; may pass 1.0 before an incident
    bool crashed = false;

    std::vector<std::string> sequence;  // the melody
    std::vector<MixBand> bands;

    // Decision results, kept from the confirmation to the finish.
    double decision_quality = 0;
    double decision_hype = 0;
    double key_quality = 0;
    double key_hype = 0;
    std::string key;

    // The finished track (an index into the player's tracks) and its title.
    std::optional<size_t> track_index;
    std::string default_title;
};

// Takes the inputs (drawing a fallback genre when neither the player nor the
// market names one) and rolls the crash at the start: an unlicensed
// session that crashes is `crashed` and cannot start.
StudioSession open_studio_session(const Player& p, const GameState& gs);
// A session that could not start spends the week's production.
void spend_crashed_session(Player& p, int current_week);

// Phase 1: 1.0 in the zone 35..65, 0.6 within 20..80, else 0.2.
double beat_points(int bar_value);
// After the third click: + average × 0.25 × (1 + gear bonus).
void finish_beat(StudioSession& s, const std::vector<double>& points);

// Phase 2: the melody of 4 + min(skill // 20, 3) notes from C D E G A.
const std::vector<std::string>& MELODY_NOTES();
void draw_melody(StudioSession& s, double skill_production);
// Returns the number of right notes; + ratio × 0.3 × (1 + gear bonus).
int finish_melody(StudioSession& s, const std::vector<std::string>& input);

// Phase 3: five bands, each a start 5..95 and a target 38..62.
void draw_mix_bands(StudioSession& s);
bool band_in_zone(const MixBand& band, int value);
// Returns the mix score; + mix score × 0.35.
double finish_mix(StudioSession& s, const std::vector<int>& values);

// The incident after a phase, if one comes up.
std::optional<StudioIncident> roll_studio_incident(const StudioSession& s);
// Closing its popup: quality + effect, kept within 0..1.
void apply_studio_incident(StudioSession& s, const StudioIncident& incident);

// ---- Phase 4: decisions -------------------------------------------------

struct ProductionOption {
    std::string group;  // prod_sample_label, prod_structure_label, prod_master_label
    std::string id;     // the option's translation key
    double quality = 0;
    double hype = 0;
    double money = 0;
};
const std::vector<ProductionOption>& PRODUCTION_OPTIONS();
// The key choices the player's production skill reaches, in offer order.
std::vector<std::string> key_choices_for(const Player& p);

// A track's quality and hype as the finish makes them.
struct ProductionResult {
    double quality = 0;
    double hype = 0;
};

struct ProductionChoice {
    std::string sample = "prod_sample_original";
    std::string structure = "prod_structure_minimal";
    std::string master = "prod_master_self";
    std::string key = "random";
};
// The sums of the selected sample, structure and mastering options.
double choice_quality(const ProductionChoice& c);
double choice_hype(const ProductionChoice& c);
double choice_cost(const ProductionChoice& c);  // 0, -20 or -50
// The preview of the finished track: the finish's figures for the session
// so far, the selected options and the key choice's fixed effects (the
// experimental key's drawn hype counts as 0, the experimental style's drawn
// factor as its middle, 1.1).
ProductionResult preview_result(const Player& p, const StudioSession& s, const ProductionChoice& c,
                                const MarketSystem* market);

// Confirming the decisions: refused (`shop_no_money`, RED) when the money
// does not cover the cost; otherwise resolves the key choice, takes the
// cost (no transaction entry) and finishes the track (`session_done`).
Refusal check_confirm_production(const Player& p, const ProductionChoice& c);
Outcome confirm_production(Player& p, StudioSession& s, const ProductionChoice& c, GameState& gs);

// The final quality and hype of the finish (draws the experimental factor).
ProductionResult production_result(const Player& p, const StudioSession& s, const MarketSystem* market);

// The finish's formula with every input given: the one rule behind the
// studio page's expectation, the session's preview and the finished track.
struct FinishInputs {
    double session_quality = 0;
    std::optional<std::string> style;  // lower case
    double style_factor = 1.1;         // the experimental style's factor
    double decision_quality = 0;
    double decision_hype = 0;
    double key_quality = 0;
    double key_hype = 0;
    std::string genre;
};
ProductionResult finish_figures(const Player& p, const FinishInputs& in, const MarketSystem* market);

// The tempo range of a genre for its collection entry.
std::pair<int, int> production_entry_tempo(const std::string& genre);

// Naming the finished track: the trimmed input, or the default title when
// it is empty, on the track and on its collection entry when that is the
// last one (`msg_track_produced`, GREEN).
Outcome name_production(Player& p, const StudioSession& s, const std::string& input);

}  // namespace tv
