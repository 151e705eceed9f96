/*
 * Turns a fixed table of eight step ids and text keys into translated tutorial steps, and tracks
 * one game's progress through them: check hands out the first step whose id is not in completed,
 * check_at_start hands out the first step at most once, and disable silences both.
 */
#include "core/growth/tutorial.hpp"

#include "core/base/lang.hpp"

namespace tv {

std::vector<TutorialStep> get_tutorial_steps() {
    static const char* const rows[][3] = {
        {"welcome", "tut_welcome_title", "tut_welcome_text"},
        {"wochenplan", "tut_weekplan_title", "tut_weekplan_text"},
        {"shop", "tut_shop_title", "tut_shop_text"},
        {"booking", "tut_booking_title", "tut_booking_text"},
        {"studio", "tut_studio_title", "tut_studio_text"},
        {"kalender", "tut_calendar_title", "tut_calendar_text"},
        {"fanbase", "tut_fanbase_title", "tut_fanbase_text"},
        {"charts", "tut_charts_title", "tut_charts_text"},
    };
    std::vector<TutorialStep> steps;
    // Every step gets the dashboard tab and week 0; only the id and the two texts differ from row
    // to row.
    for (const auto& r : rows) steps.push_back({r[0], t(r[1]), t(r[2]), "dashboard", 0});
    return steps;
}

std::optional<TutorialStep> TutorialSystem::check(int, const std::string&) const {
    if (!active) return std::nullopt;
    for (auto& step : get_tutorial_steps())
        if (!completed.count(step.id)) return step;
    return std::nullopt;
}

std::optional<TutorialStep> TutorialSystem::check_at_start() {
    if (!active || _shown_at_start) return std::nullopt;
    auto steps = get_tutorial_steps();
    // A completed first step gives nothing here without setting _shown_at_start, so later calls
    // also give nothing.
    if (completed.count(steps.front().id)) return std::nullopt;
    _shown_at_start = true;
    return steps.front();
}

void TutorialSystem::complete(const std::string& step_id) { completed.insert(step_id); }

void TutorialSystem::disable() { active = false; }

}  // namespace tv
