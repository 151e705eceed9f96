#pragma once
// The short tutorial: eight steps introducing the pages, and the progress
// of one game through them. The progress is not saved.

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tv {

struct TutorialStep {
    std::string id;
    std::string title;  // translated
    std::string text;   // translated
    std::string tab = "dashboard";
    int week = 0;
};

// Built on every call so the texts follow the current language.
std::vector<TutorialStep> get_tutorial_steps();

struct TutorialSystem {
    std::set<std::string> completed;
    bool active = true;
    bool _shown_at_start = false;

    // The first step not yet completed; the week and page do not narrow it.
    std::optional<TutorialStep> check(int current_week = 0, const std::string& current_tab = "") const;
    // The first step, handed out once per game.
    std::optional<TutorialStep> check_at_start();
    void complete(const std::string& step_id);
    void disable();
};

}  // namespace tv
