/*
 * Runs the end of a human player's week as a chain of calls: _end_week checks the state and asks
 * for the finance preview, _do_end_week plays the due gigs and shows their results, and
 * _process_week_inner runs the dilemma, the weekly turn once, and the dialogs, toasts and timers
 * that follow. running_ blocks a second start until _process_week clears it and re-enables the
 * week button. Most dialog calls are wrapped so an exception is logged and the sequence goes on.
 * The dialogs come through WeekDialogs; WindowDialogs forwards each of them to the window's show_
 * functions.
 */
#include "app/week/week_sequence.hpp"

#include <QPushButton>
#include <QTimer>

#include <exception>

#include "app/frame/crash_guard.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/console.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/content/venues.hpp"
#include "core/turn/end_week.hpp"
#include "core/week/week_notes.hpp"

namespace tv::ui {

namespace {

// Only these five palette names are mapped; any other name, including an empty one, falls back to
// YELLOW.
QString colour(const std::string& name) {
    const ThemePalette& p = pal();
    if (name == "RED") return p.RED;
    if (name == "GREEN") return p.GREEN;
    if (name == "CYAN") return p.CYAN;
    if (name == "ORANGE") return p.ORANGE;
    if (name == "GRAY2") return p.GRAY2;
    return p.YELLOW;
}

// "good" is green and "neutral" gray; any other word is yellow.
QString rival_colour(const std::string& word) {
    if (word == "good") return pal().GREEN;
    if (word == "neutral") return pal().GRAY2;
    return pal().YELLOW;
}

}  // namespace

// The stage_up and resident_success keys are only written when the result has them, so readers
// must check before use.
Json week_result_record(const WeekResult& r) {
    Json out = Json::object();
    out["finance"] = r.finance.to_dict();
    out["ai_actions"] = r.ai_actions.items();
    Json events = Json::array();
    for (const WeekEvent& e : r.events) events.push_back(e.to_dict());
    out["events"] = std::move(events);
    if (r.stage_up) out["stage_up"] = r.stage_up->to_dict();
    if (r.resident_success) out["resident_success"] = *r.resident_success;
    return out;
}

// The QObject parent is the dialog parent. A null dialogs argument falls back to the window
// dialogs, and the turn defaults to finish_week.
WeekSequence::WeekSequence(WindowContext& app, std::unique_ptr<WeekDialogs> dialogs)
    : QObject(app.dialog_parent()), app_(app), dialogs_(dialogs ? std::move(dialogs) : make_window_dialogs(app)), turn_(finish_week) {}

WeekSequence::~WeekSequence() = default;

void WeekSequence::set_dialogs(std::unique_ptr<WeekDialogs> dialogs) { dialogs_ = std::move(dialogs); }

void WeekSequence::enable_button() { app_.set_week_button_enabled(true); }

void WeekSequence::_end_week() {
    // A second press while the sequence runs, with no game, or outside the "playing" phase, does
    // nothing and leaves the button as it is.
    if (running_ || !app_.has_game() || app_.game().phase != "playing") return;
    app_.set_week_button_enabled(false);
    Player* p = app_.game().current_player();
    if (!p || !p->is_human) {
        enable_button();
        return;
    }
    running_ = true;
    bool go = false;
    try {
        go = dialogs_->finance_preview(*p);
    } catch (const std::exception& e) {
        log_tagged("FinancePreview", e.what());
    }
    if (!go) {
        running_ = false;
        enable_button();
        return;
    }
    try {
        dialogs_->day_night();
    } catch (const std::exception& e) {
        // A failed day-night animation is only logged; the week still ends.
        log_tagged("DayNight", e.what());
    }
    _do_end_week();
}

void WeekSequence::_do_end_week() {
    // running_ is set again because this method is public and can be entered without _end_week;
    // chosen_page_ is cleared so a crisis choice from an earlier week is not reused.
    running_ = true;
    chosen_page_.reset();
    GameState& gs = app_.game();
    Player* human = gs.current_player();
    if (!human || !human->is_human) {
        running_ = false;
        enable_button();
        return;
    }
    app_.bring_to_front();

    // A minigame that fails still lets the gig be played, with no bonus.
    auto minigame = [this](Player& p, const BookingOffer& offer) {
        try {
            return dialogs_->minigame(p, offer);
        } catch (const std::exception& e) {
            log_tagged("SIMULATE_GIG", "Fehler bei " + (offer.venue_name.empty() ? std::string("?") : offer.venue_name) +
                                           ": " + e.what());
            return 0.0;
        }
    };
    PlayedWeek played;
    try {
        // If gig play throws, played keeps no results, so no gig dialogs appear but the week is
        // still processed.
        played = play_due_gigs(gs, minigame);
    } catch (const std::exception& e) {
        log_tagged("SIMULATE_GIG FULL", e.what());
    }
    Player& p = *human;

    std::vector<GigResult> shown;
    for (const GigResult& r : played.results) {
        // A no-show gets only a red message with the fee as a positive amount, not a result
        // dialog.
        if (r.no_show()) {
            app_.set_msg(q(t("msg_no_show", {{"venue", name_now(r.venue_name.empty() ? r.venue : r.venue_name)},
                                             {"fee", fmt_money(std::abs(static_cast<double>(r.fee)))}})),
                         pal().RED);
        }
    }
    // Regular gigs are shown before probe gigs, each in played order; for results [probe A, gig B,
    // no-show C], shown is [B, A].
    for (const GigResult& r : played.results)
        if (!r.no_show() && !r.is_probe_gig) shown.push_back(r);
    for (const GigResult& r : played.results)
        if (!r.no_show() && r.is_probe_gig) shown.push_back(r);
    if (!shown.empty()) {
        try {
            dialogs_->gig_results(shown, p);
        } catch (const std::exception& e) {
            log_tagged("GIG-RESULTS", std::string("Fehler: ") + e.what());
        }
    }
    _process_week(p);
}

void WeekSequence::_process_week(Player& player) {
    // Every path through here clears running_ and re-enables the button, even after a failure
    // inside the inner step.
    try {
        _process_week_inner(player);
    } catch (const std::exception& e) {
        log_tagged("PROCESS_WEEK", std::string("Kritischer Fehler: ") + e.what());
        // Recovery refreshes the top bar and goes to the dashboard, itself under guard so a second
        // failure does not escape.
        guard("WeekSequence.recover", [&] {
            app_.update_topbar();
            app_.switch_tab("dashboard", true);
        });
    }
    running_ = false;
    enable_button();
}

void WeekSequence::_process_week_inner(Player& p) {
    GameState& gs = app_.game();
    try {
        if (auto d = get_random_dilemma(p, gs)) dialogs_->dilemma(*d, p);
    } catch (const std::exception& e) {
        log_tagged("Dilemma", e.what());
    }
    // The week numbers are taken before the turn advances them, so the summary names the week that
    // just ended.
    const int ended_week = gs.current_week;
    const int ended_wiy = gs.current_week_in_year();
    const int ended_year = gs.current_year();

    // The turn runs once per sequence; its results stay in last_results_ for last_results().
    last_results_ = turn_(gs);
    std::map<std::string, Json> records;
    for (const auto& [name, r] : last_results_) records[name] = week_result_record(r);
    app_.set_last_week_results(std::move(records));
    // The summary and the crisis dialog speak of the money after the week;
    // the top bar beneath them must not still show the money before it.
    app_.update_topbar();

    // Each non-human player with a result gets a toast for a stage-up and one for each rival
    // event, with ⚠ when an event has no icon.
    for (const Player& rival : gs.players) {
        if (rival.is_human) continue;
        const WeekResult* r = find_result(last_results_, rival.name);
        if (!r) continue;
        if (r->stage_up)
            app_._show_toast("⚡", q(t("toast_rival_stage_up", {{"name", rival.name}, {"stage", r->stage_up->name}})),
                             pal().RED);
        if (r->rival_events)
            for (const RivalEvent& ev : *r->rival_events)
                app_._show_toast(q(ev.icon.empty() ? std::string("⚠") : ev.icon), q(ev.text), rival_colour(ev.color));
    }

    // A shared empty result stands in when the human has no entry, so the summary and the later
    // checks still run.
    static const WeekResult none;
    const WeekResult* found = find_result(last_results_, p.name);
    const WeekResult& result = found ? *found : none;

    // Both open on top of the summary: the timers fire in its modal loop.
    const std::string name = p.name;
    // Timers fire after this method returns, so the player is looked up again by name rather than
    // through the reference p; the lambda returns null if the game is gone or the player is no
    // longer human.
    auto human_now = [this, name]() -> Player* {
        if (!app_.has_game()) return nullptr;
        for (Player& x : app_.game().players)
            if (x.name == name && x.is_human) return &x;
        return nullptr;
    };
    if (burnout_collapse_due(result))
        QTimer::singleShot(0, this, guarded("WeekSequence.burnout", [this, human_now] {
                               if (Player* h = human_now()) dialogs_->burnout(*h);
                           }));
    if (crisis_due(gs, p)) {
        // The week is marked as shown before the timer is scheduled.
        p._krise_shown_week = gs.current_week;
        QTimer::singleShot(300, this, guarded("WeekSequence.crisis", [this, human_now] {
                               Player* h = human_now();
                               if (!h) return;
                               const auto page = dialogs_->crisis(*h);
                               if (!page) return;
                               // While the sequence still runs, the chosen page is stored and
                               // applied by the switch_tab below; after it has finished, the tab
                               // switches at once.
                               if (running_) chosen_page_ = page;
                               else app_.switch_tab(*page, true);
                           }));
    }

    try {
        dialogs_->week_summary(p, result, ended_week, ended_wiy, ended_year);
    } catch (const std::exception& e) {
        log_tagged("WeekSummary", e.what());
    }
    // Stage-up and negotiation are not wrapped, so an exception here goes to _process_week's
    // recovery and skips the dialogs after it.
    if (result.stage_up) dialogs_->stage_up(*result.stage_up, p);
    if (result.resident_success) {
        const Json& rs = *result.resident_success;
        // The club record is either nested under "club_data" or is the resident result itself.
        const Json club = rs.is_object() && rs.contains("club_data") ? rs["club_data"] : rs;
        dialogs_->negotiation(club, p);
    }
    try {
        // The turn has already advanced the calendar, so these are the new week's numbers.
        dialogs_->new_week(p, gs.current_week_in_year(), gs.current_year());
    } catch (const std::exception& e) {
        log_tagged("NewWeek", e.what());
    }
    _check_notifications(p);

    app_.update_topbar();
    // The page picked in the crisis dialog wins over the dashboard, then the choice is cleared.
    app_.switch_tab(chosen_page_.value_or("dashboard"), true);
    chosen_page_.reset();

    // These timers fire after running_ is cleared: game over after 1200 ms, the tutorial step for
    // the new week after 900 ms.
    if (gs.phase == "gameover")
        QTimer::singleShot(1200, this, guarded("WeekSequence.gameover", [this] { dialogs_->game_over(); }));
    if (auto step = app_.tutorial_step(gs.current_week))
        QTimer::singleShot(900, this, guarded("WeekSequence.tutorial", [this, step] { app_.show_tutorial(*step); }));
}

void WeekSequence::_check_notifications(Player& p) {
    // Each note becomes a toast coloured through colour(), so unknown colour names show yellow.
    for (const WeekNote& n : week_notifications(app_.game(), p)) app_._show_toast(q(n.icon), q(n.text), colour(n.color));
}

}  // namespace tv::ui

// --- The dialogs on the window ---------------------------------------------

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/frame/kit.hpp"
#include "app/week/week_dialogs.hpp"

namespace tv::ui {

// Shows a modal animation of seven frames at 160 ms each: ticks 0 to 6 set the symbol and fill the
// bar to 0, 16, 33, 50, 66, 83 and 100; tick 7 stops the timer and closes the dialog.
void show_day_night(WindowContext& app) {
    QWidget* body = nullptr;
    std::unique_ptr<QDialog> d(framed_week_dialog(app.dialog_parent(), 320, 120, "day_night", "BORDER", &body));
    d->setObjectName("day_night");
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(16, 16, 16, 16);
    lay->setSpacing(8);
    auto* title = make_label(q(t("week_anim_done", {{"week", app.game().current_week_in_year()}})), fixed_palette().ORANGE, 13, true);
    title->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);
    QLabel* sym = make_label("☀️", fixed_palette().WHITE, 38, false, false);
    sym->setAlignment(Qt::AlignCenter);
    lay->addWidget(sym);
    auto* bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    set_kind(bar, "meter");
    set_accent(bar, "ORANGE");
    lay->addWidget(bar);
    static const char* frames[] = {"☀️", "🌤", "⛅", "🌙", "⛅", "🌤", "☀️"};
    QTimer timer;
    int tick = 0;
    QDialog* dp = d.get();
    // The lambda captures locals by reference; they stay alive because exec() does not return
    // until the dialog is closed.
    QObject::connect(&timer, &QTimer::timeout, dp, guarded("DayNight.tick", [&] {
                         if (tick < 7) {
                             sym->setText(frames[tick]);
                             bar->setValue(100 * tick / 6);
                         } else {
                             timer.stop();
                             dp->accept();
                         }
                         ++tick;
                     }));
    timer.start(160);
    centre_on(*d, app.dialog_parent());
    d->exec();
}

namespace {

// Forwards each hook to the matching show_ function on the window; gig results become one dialog
// per result, in order.
class WindowDialogs : public WeekDialogs {
public:
    explicit WindowDialogs(WindowContext& app) : app_(app) {}
    bool finance_preview(Player& p) override { return show_finance_preview(app_, p); }
    void day_night() override { show_day_night(app_); }
    double minigame(Player& p, const BookingOffer& o) override { return show_gig_minigame(app_, p, o); }
    void gig_results(const std::vector<GigResult>& results, Player&) override {
        for (const GigResult& r : results) show_gig_result(app_, r);
    }
    void dilemma(const WeeklyDecision& d, Player& p) override { show_dilemma(app_, d, p); }
    void week_summary(Player& p, const WeekResult& r, int week, int wiy, int year) override {
        show_week_summary(app_, p, r, week, wiy, year);
    }
    void stage_up(const StageUp& s, Player& p) override { show_stage_up(app_, s, p); }
    void negotiation(const Json& club, Player& p) override { show_negotiation(app_, club, p); }
    void new_week(Player& p, int wiy, int year) override { show_new_week(app_, p, wiy, year); }
    void burnout(Player& p) override { show_burnout(app_, p); }
    std::optional<std::string> crisis(Player& p) override { return show_crisis(app_, p); }
    void game_over() override { show_game_over(app_); }

private:
    WindowContext& app_;
};

}  // namespace

std::unique_ptr<WeekDialogs> make_window_dialogs(WindowContext& app) { return std::make_unique<WindowDialogs>(app); }

}  // namespace tv::ui
