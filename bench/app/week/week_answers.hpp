#pragma once
// The end of week's dialogs answered by script, for the window benchmarks
// that end weeks: every preview accepted, every other dialog closed at once
// and the minigame played to the given score.

#include <optional>
#include <string>
#include <vector>

#include "app/week/week_sequence.hpp"

namespace tvbench {

class WeekAnswers : public tv::ui::WeekDialogs {
public:
    explicit WeekAnswers(double minigame_score) : score_(minigame_score) {}
    bool finance_preview(tv::Player&) override { return true; }
    void day_night() override {}
    double minigame(tv::Player&, const tv::BookingOffer&) override { return score_; }
    void gig_results(const std::vector<tv::GigResult>&, tv::Player&) override {}
    void dilemma(const tv::WeeklyDecision&, tv::Player&) override {}
    void week_summary(tv::Player&, const tv::WeekResult&, int, int, int) override {}
    void stage_up(const tv::StageUp&, tv::Player&) override {}
    void negotiation(const tv::Json&, tv::Player&) override {}
    void new_week(tv::Player&, int, int) override {}
    void burnout(tv::Player&) override {}
    std::optional<std::string> crisis(tv::Player&) override { return std::nullopt; }
    void game_over() override {}

private:
    double score_;
};

}  // namespace tvbench
