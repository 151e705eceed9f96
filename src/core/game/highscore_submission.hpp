#pragma once
// The records of the online highscore service: the score a player sends
// (built from a running career or from an entry of the local list) and the
// rows of the global list it answers with. Pure data and texts; the network
// lives in the application.

#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"

namespace tv {

struct Player;

// Names longer than this are cut before they leave the computer; the
// service refuses longer ones.
inline constexpr std::size_t HIGHSCORE_NAME_MAX = 40;

// The route below the publisher's site.
inline constexpr const char* HIGHSCORE_ROUTE = "/wp-json/tonvelar-game/v1/highscore";

struct HighscoreSubmission {
    std::string player_name;  // at most 40 code points
    long long stage = 0;
    long long fans = 0;
    long long reputation = 0;  // whole part, at most 100
    long long money = 0;       // whole euros, may be negative
    long long weeks = 0;
    std::string version;
    bool consent = true;
};

// The player's current standing; `name` replaces the player's own name
// (the consent dialog sends the name the user typed).
HighscoreSubmission submission_from_player(const Player& player, const std::string& version,
                                           const std::optional<std::string>& name = std::nullopt);

// An entry of the local list ({"name", "fans", "rep", "money", ...}). The
// entry keeps neither a stage nor a week count, so both are sent as 0: its
// gig count is no number of weeks. A missing name becomes `fallback_name`.
HighscoreSubmission submission_from_entry(const Json& entry, const std::string& version,
                                          const std::string& fallback_name);

// The request body: one line, keys in the service's order, plain ASCII with
// every other character as a \u escape (surrogate pairs beyond the BMP).
std::string submission_body(const HighscoreSubmission& s);

// One row of the global list as the service sends it; what is missing or of
// the wrong kind stays unknown.
struct GlobalScoreRow {
    std::optional<std::string> player_name;
    std::optional<double> fans;
    std::optional<double> stage;
    std::optional<double> reputation;
};

// The `scores` list of a list reply; empty for anything that is not an
// object with such a list. Rows that are not objects read as all unknown.
// Never throws.
std::vector<GlobalScoreRow> read_global_scores(const Json& reply);

// The name as shown: "?" when unknown.
std::string global_row_name(const GlobalScoreRow& row);

// Fans as whole thousands with "k" from 1000 on (1500 -> "1k"), else the
// whole number; "?" when unknown.
std::string fans_short(double fans);

// The whole part of the reputation, or "?" when unknown (67.9 -> "67").
std::string reputation_text(const std::optional<double>& rep);

// The stage's name, the index held within 0..4 (unknown: the first stage).
std::string stage_name_clamped(const std::optional<double>& stage);

// What a submission reply says: its `message` and `rank`, when they are
// there and of the right kind.
struct SubmissionReply {
    std::optional<std::string> message;
    std::optional<long long> rank;
};
SubmissionReply read_submission_reply(const Json& reply);

// --- Consent -------------------------------------------------------------
// The user's decision to take part lives in the home configuration file as
// `highscore_consent` with `highscore_consent_date` (ISO, local date). No
// score and no list request may go out before it is true.

// The home configuration object; {} when missing or unreadable.
Json load_config();

// True only when `highscore_consent` is stored as true.
bool has_consent();

// Stores the decision with today's date, every other key kept. A file that
// cannot be read stays untouched and nothing is stored. Returns whether it
// was written; never throws.
bool save_highscore_consent(bool consented);

}  // namespace tv
