#pragma once
// Ends weeks in a test window as the footer's button would, for tests of
// other page libraries: the week's dialogs are answered by script, every
// played gig gets the same minigame bonus, and a fee negotiation is agreed
// in the real dialog. Constructing it registers the week's pages too.

#include <memory>
#include <string>
#include <vector>

namespace tv::ui {
class TonvelarApp;
}

namespace tvtest {

class WeekDriver {
public:
    WeekDriver(tv::ui::TonvelarApp& app, double minigame_bonus);
    ~WeekDriver();
    void end_week();
    // The dialogs in the order they came, by name.
    const std::vector<std::string>& log() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tvtest
