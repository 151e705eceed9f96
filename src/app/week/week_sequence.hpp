#pragma once
// The end of a week as the window runs it: the finance preview, the gigs
// with their minigame and results, the dilemma, the weekly turn (once), and
// the dialogs and toasts that follow. The rules are the core's; this class
// only keeps the order, the guards and the timers. Its dialogs sit behind
// WeekDialogs so a test or the benchmark can answer them by script.

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game/dilemmas.hpp"
#include "core/game/gig.hpp"
#include "core/game/week_result.hpp"
#include "core/turn/weekly_turn.hpp"

namespace tv::ui {

class WindowContext;

class WeekDialogs {
public:
    virtual ~WeekDialogs() = default;
    // True when the player ends the week; false goes back to planning.
    virtual bool finance_preview(Player& player) = 0;
    virtual void day_night() = 0;
    virtual double minigame(Player& player, const BookingOffer& offer) = 0;
    // One dialog per result, in the order given.
    virtual void gig_results(const std::vector<GigResult>& results, Player& player) = 0;
    virtual void dilemma(const WeeklyDecision& decision, Player& player) = 0;
    virtual void week_summary(Player& player, const WeekResult& result, int week, int week_in_year, int year) = 0;
    virtual void stage_up(const StageUp& stage_up, Player& player) = 0;
    virtual void negotiation(const Json& club_data, Player& player) = 0;
    virtual void new_week(Player& player, int week_in_year, int year) = 0;
    virtual void burnout(Player& player) = 0;
    // The page the player chose to see instead of the dashboard, if any.
    virtual std::optional<std::string> crisis(Player& player) = 0;
    virtual void game_over() = 0;
};

// The dialogs of src/app/week, on the window.
std::unique_ptr<WeekDialogs> make_window_dialogs(WindowContext& app);

class WeekSequence : public QObject {
    Q_OBJECT
public:
    using Turn = std::function<WeekResults(GameState&)>;

    explicit WeekSequence(WindowContext& app, std::unique_ptr<WeekDialogs> dialogs = nullptr);
    ~WeekSequence() override;

    // The footer's button and Return.
    void _end_week();
    void _do_end_week();
    void _process_week(Player& player);
    void _process_week_inner(Player& player);
    void _check_notifications(Player& player);

    // The weekly turn with the snapshot before and the week's marks cleared
    // after (tests put in one that counts or throws).
    void set_turn(Turn turn) { turn_ = std::move(turn); }
    void set_dialogs(std::unique_ptr<WeekDialogs> dialogs);
    WeekDialogs& dialogs() { return *dialogs_; }

    bool running() const { return running_; }
    const WeekResults& last_results() const { return last_results_; }

private:
    void enable_button();
    WindowContext& app_;
    std::unique_ptr<WeekDialogs> dialogs_;
    Turn turn_;
    WeekResults last_results_;
    bool running_ = false;
    // A page the crisis dialog chose while the sequence still ran.
    std::optional<std::string> chosen_page_;
};

// The result as a record for the window's `_last_week_results`.
Json week_result_record(const WeekResult& result);

}  // namespace tv::ui
