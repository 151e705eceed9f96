/*
 * Ends weeks for tests through a real WeekSequence whose dialogs are answered by a scripted week.
 * Only the fee negotiation differs from the base script: it opens the real dialog and presses
 * accept. Impl keeps a plain pointer to the script, because the sequence owns it, so the log stays
 * readable. The turn is the real finish_week, and the constructor registers the planning pages
 * first.
 */
#include "week_driver.hpp"

#include <QDialog>
#include <QPushButton>

#include "app/frame/main_window.hpp"
#include "app/week/planning_pages.hpp"
#include "app/week/week_dialogs.hpp"
#include "app/week/week_sequence.hpp"
#include "core/turn/end_week.hpp"
#include "frame/frame_support.hpp"
#include "week_script.hpp"

namespace tvtest {

namespace {

class AgreeingWeek : public ScriptedWeek {
public:
    AgreeingWeek(tv::ui::TonvelarApp& app, double minigame_bonus) : app_(app) { bonus = minigame_bonus; }
    void negotiation(const tv::Json& club, tv::Player& p) override {
        log.push_back("negotiation");
        on_modal<QDialog>([](QDialog& d) {
            auto* accept = d.findChild<QPushButton*>("btn_accept");
            accept->click();  // signs
            accept->click();  // closes
        });
        tv::ui::show_negotiation(app_, club, p);
    }

private:
    tv::ui::TonvelarApp& app_;
};

}  // namespace

struct WeekDriver::Impl {
    AgreeingWeek* script;
    tv::ui::WeekSequence seq;
    // script is declared before seq, so it takes the pointer before s is moved away and left
    // empty.
    Impl(tv::ui::TonvelarApp& app, std::unique_ptr<AgreeingWeek> s) : script(s.get()), seq(app, std::move(s)) {}
};

WeekDriver::WeekDriver(tv::ui::TonvelarApp& app, double minigame_bonus) {
    tv::ui::register_planning_pages();
    impl_ = std::make_unique<Impl>(app, std::make_unique<AgreeingWeek>(app, minigame_bonus));
    impl_->seq.set_turn([](tv::GameState& gs) { return tv::finish_week(gs); });
}

WeekDriver::~WeekDriver() = default;

void WeekDriver::end_week() { impl_->seq._end_week(); }

const std::vector<std::string>& WeekDriver::log() const { return impl_->script->log; }

}  // namespace tvtest
