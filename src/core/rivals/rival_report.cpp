/*
 * Builds the text of the rivals report. It gives a threat rating from the human's lead over a
 * rival in fans and reputation, and a profile key. It also gives each fan segment's share and one
 * line for each thing the rival did this week. Ratings and lines carry a colour name beside their
 * text.
 */
#include "core/rivals/rival_report.hpp"

#include <algorithm>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/game/week_result.hpp"
#include "core/player/player.hpp"

namespace tv {

Threat threat_of(double fan_gap, double rep_gap) {
    // Gaps are human minus rival, so a negative gap means the rival leads. The high threat is
    // checked first: a fan_gap of -600 is high whatever the reputation. Low needs both gaps
    // strictly past their bounds, so 3000 fans ahead with a reputation lead of 5 stays even.
    if (fan_gap < -500 || rep_gap < -10) return {"high", "RED", "rivals_threat_high"};
    if (fan_gap > 2000 && rep_gap > 5) return {"low", "GREEN", "rivals_threat_low"};
    return {"even", "YELLOW", "rivals_threat_even"};
}

Threat threat_of(const Player& human, const Player& rival) {
    return threat_of(double(human.total_fans() - rival.total_fans()), human.reputation - rival.reputation);
}

std::string profile_key(const Player& rival) {
    const std::string profile = rival.ai_profile.value_or("");
    if (profile == "grinder" || profile == "networker" || profile == "producer") return "rivals_profile_" + profile;
    return "rivals_profile_default";
}

std::vector<SegmentShare> segment_shares(const Player& rival) {
    const long long hardcore = rival.fans_hardcore();
    const long long regular = rival.fans_regular();
    const long long casual = rival.fans_casual();
    // The floor of 1 keeps a fanless rival at 0% in every segment. Shares are rounded separately,
    // so 1, 1 and 1 fans give 33 each, 99 in all.
    const double total = double(std::max(1LL, hardcore + regular + casual));
    auto share = [&](long long n) { return round_half_even_int(double(n) / total * 100.0); };
    return {{"hardcore", "RED", share(hardcore)},
            {"regular", "YELLOW", share(regular)},
            {"casual", "CYAN", share(casual)}};
}

std::vector<ReportLine> rival_action_lines(const AIActions& a, double burnout_risk) {
    std::vector<ReportLine> lines;
    if (const long long gigs = a.count("gigs"); gigs > 0) {
        std::string s = "🎛  " + std::to_string(gigs) + "× " + t("rivals_gig");
        if (const double income = a.amount("gig_income"); income != 0)
            s += " · +" + fmt_money(double(trunc_toward_zero(income)));
        lines.push_back({s, "YELLOW"});
    }
    if (const long long n = a.count("tracks_bought"); n > 0)
        lines.push_back({"🛒  " + std::to_string(n) + "× " + t("rivals_track_bought"), "CYAN"});
    if (const long long n = a.count("tracks_produced"); n > 0)
        lines.push_back({"🎵  " + std::to_string(n) + "× " + t("rivals_track_produced"), "CYAN"});
    if (a.has("stage_up"))
        lines.push_back({"⬆  " + t("rivals_stage_up") + " → Stage " + std::to_string(a.count("stage_up")), "ORANGE"});
    if (const auto club = a.text("new_resident"); club && !club->empty())
        lines.push_back({"🏠  " + t("rivals_new_resident") + ": " + *club, "GREEN"});
    if (burnout_risk >= 60)
        lines.push_back({t("rivals_burnout_status", {{"pct", round_half_even_int(burnout_risk)}}), "RED"});
    // A week with nothing to show still gets one idle line.
    if (lines.empty()) lines.push_back({"  " + t("rivals_idle"), "GRAY2"});
    return lines;
}

}  // namespace tv
