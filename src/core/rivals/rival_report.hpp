#pragma once
// How a rival stands against the human and what it did in the last weekly
// turn, as the rivals page reads it: the threat level, the profile's line,
// the fan segments' shares and the lines of its week.

#include <string>
#include <vector>

namespace tv {

struct Player;
class AIActions;

struct Threat {
    std::string level;   // "high", "low" or "even"
    std::string colour;  // palette name
    std::string key;     // translation key
};

// From the human's lead in fans and reputation (negative: the rival leads).
// A rival far ahead in either counts as high, one far behind in both as low.
Threat threat_of(double fan_gap, double rep_gap);
Threat threat_of(const Player& human, const Player& rival);

// The translation key describing a rival's profile.
std::string profile_key(const Player& rival);

// A fan segment's share of the three in whole percent (half to even).
struct SegmentShare {
    std::string segment;  // "hardcore", "regular", "casual"
    std::string colour;
    long long percent = 0;
};
std::vector<SegmentShare> segment_shares(const Player& rival);

// One line of a rival's week, translated.
struct ReportLine {
    std::string text;
    std::string colour;
};

// The lines of the rival's last week in their fixed order; the idle line
// alone when nothing applies.
std::vector<ReportLine> rival_action_lines(const AIActions& actions, double burnout_risk);

}  // namespace tv
