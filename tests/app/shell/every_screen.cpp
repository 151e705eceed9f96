/*
 * Builds a played game and walks it through every page and dialog for tests that inspect what is
 * on screen. `visit_every_screen` first switches to each row of the page table, flushing deferred
 * deletes before handing the window to the visitor. Then a `DialogWatch` polls every 10 ms for the
 * active modal dialog, hands it to the visitor once and answers it by object name or rejects it,
 * while the walk opens each dialog in turn with fixed data. Other helpers set the theme's scale,
 * play six scripted weeks and fill the game and the user-data folder with long names.
 */
#include "every_screen.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

#include "app/frame/exit_dialog.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/theme.hpp"
#include "app/start/save_dialogs.hpp"
#include "app/week/highscores_dialog.hpp"
#include "app/week/statistics_dialog.hpp"
#include "app/week/week_dialogs.hpp"
#include "app/week/week_sequence.hpp"
#include "core/base/format.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/base/utf8.hpp"
#include "core/game/finance_view.hpp"
#include "core/game/gig.hpp"
#include "core/save/savegame.hpp"
#include "start_support.hpp"
#include "week/week_script.hpp"

using namespace tv;
using namespace tv::ui;

namespace tvstart {

namespace {

// Presses the named button when the dialog has one; without it the dialog is rejected, so a
// renamed button still closes the dialog instead of leaving the walk stuck.
void click(QDialog& d, const char* name) {
    if (auto* b = d.findChild<QAbstractButton*>(name)) b->click();
    else d.reject();
}

}  // namespace

// The base font size is 13 times the scale (1.5 gives 19.5); the theme is saved before it is
// loaded, so the load reads the new size, and the style sheet is applied last so widgets pick it
// up.
AtScale::AtScale(double scale) {
    Json theme = theme_defaults();
    theme["font_size"] = 13 * scale;
    save_theme(theme);
    load_theme();
    retake_palette_snapshot();
    qApp->setStyleSheet(global_qss());
}

// Undoes the saved theme and restores the default look for the tests that follow.
AtScale::~AtScale() {
    reset_theme();
    tvtest::fresh_look();
}

// The timer is a member, so polling stops when the watch is destroyed.
DialogWatch::DialogWatch(ScreenVisit visit) : visit_(std::move(visit)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

void DialogWatch::poll() {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The timer keeps firing while a dialog stays open, so the "visited" property keeps each
    // dialog from being visited or answered twice.
    if (!d || !d->isVisible() || d->property("visited").toBool()) return;
    d->setProperty("visited", true);
    // The place reads "dialog " plus the object name, or the class name when the dialog has none.
    visit_(d, "dialog " + (d->objectName().isEmpty() ? QString(d->metaObject()->className()) : d->objectName()));
    auto it = answers.find(d->objectName());
    // A dialog with no answer is rejected, except "day_night", which is left open.
    if (it != answers.end()) it->second(*d);
    else if (d->objectName() != "day_night") d->reject();
}

std::unique_ptr<GameWindow> game_some_weeks_in() {
    auto w = make_window();
    play_some_weeks(*w);
    return w;
}

void play_some_weeks(GameWindow& w) {
    tvtest::start_game(w);
    // Some weeks in: offers, history, a plan and a balance to show.
    WeekSequence weeks(w, std::make_unique<ScriptedWeek>());
    // Each call ends one week through the scripted week, so the loop plays six.
    for (int i = 0; i < 6; ++i) weeks._end_week();
}

namespace {
// Each of the seven offers gets this name with its number appended, "… Oberschöneweide 1" to "…
// 7".
const std::string kLongClub = "Kulturzentrum Alte Zuckerfabrik Oberschöneweide";
}  // namespace

void write_long_custom_content() {
    write_json_file(userdata_path("custom_equipment.json"),
                    Json::array({Json{{"id", "custom_dj_1"},
                                      {"name", "Vintage Doppelplattenspieler-Konsole Deluxe Edition"},
                                      {"cat", "dj"},
                                      {"price", 500},
                                      {"quality", 0.5},
                                      {"desc", "Ein sehr langer Beschreibungstext für ein eigenes Gerät im Laden."}}}),
                    2);
    write_json_file(userdata_path("custom_software.json"),
                    Json::array({Json{{"id", "custom_sw_1"},
                                      {"name", "Spektralanalyse-Mastering-Werkzeugkasten Professional"},
                                      {"monthly", 0},
                                      {"onetime", 99},
                                      {"prod_quality", 0.1},
                                      {"dj_quality", 0.0},
                                      {"crash_risk", 0.0},
                                      {"desc", "Ein sehr langer Beschreibungstext für eigene Software."}}}),
                    2);
    write_json_file(userdata_path("custom_events.json"),
                    Json::array({Json{{"id", "custom_event_1"},
                                      {"text", "Ein Sturm legt die Lichtanlage im Kesselhaus für eine ganze Nacht lahm."},
                                      {"type", "bad"},
                                      {"prob", 0.03},
                                      {"money", -250},
                                      {"fans", 0},
                                      {"reputation", 0}}}),
                    2);
}

namespace {

// A new name everywhere the game keeps one (the statistics, the news, a
// rival's controller), as if the career had been played under it: a name
// changed on the player alone leaves flat curves and old names in the feed.
void rename(GameState& gs, Player& who, const std::string& name) {
    // Keeps the old name, which is needed to find it in the statistics, news and controllers
    // below.
    const std::string old = who.name;
    if (old == name) return;
    // Leaves the game untouched when another player already has the new name, so no two players
    // share one.
    for (const Player& other : gs.players)
        if (other.name == name) return;  // names are unique in a game
    who.name = name;
    for (StatSnapshot& snap : gs.stat_history)
        for (auto& [nm, fig] : snap.players)
            if (nm == old) nm = name;
    // The news keep the name in their stored pieces too ("NAME: text").
    auto renamed = [&](std::string text) {
        // The search resumes past the inserted name, so a new name that contains the old one is
        // not replaced again.
        for (std::size_t at = 0; (at = text.find(old, at)) != std::string::npos; at += name.size())
            text.replace(at, old.size(), name);
        return text;
    };
    // Rewrites every string nested anywhere in the text parameters, through arrays and objects
    // alike.
    std::function<void(Json&)> walk = [&](Json& j) {
        if (j.is_string()) j = renamed(j.get<std::string>());
        else if (j.is_structured())
            for (Json& inner : j) walk(inner);
    };
    for (NewsEntry& e : gs.news_feed) {
        if (e.player == old) e.player = name;
        e.text = renamed(e.text);
        walk(e.text_params);
    }
    if (auto it = gs.ai_controllers.find(old); it != gs.ai_controllers.end()) {
        // Extracting the node re-keys the rival's controller under the new name without rebuilding
        // it; a player without a controller is skipped.
        auto node = gs.ai_controllers.extract(it);
        node.key() = name;
        gs.ai_controllers.insert(std::move(node));
    }
}

}  // namespace

void lengthen_career(GameWindow& w) {
    GameState& gs = *w.gs();
    Player& p = *gs.current_player();
    rename(gs, p, "DJ Maximilian-Alexander von der Tiefgarage");
    // The longest of the rivals' names, on the first rival.
    for (Player& other : gs.players)
        if (&other != &p) {
            rename(gs, other, "TONVELARJÄGER");
            break;
        }
    p.money += 5000;
    // Takes the first loan offer that is available, if any, so the career shows a running loan.
    for (const OfferView& offer : loan_offers(p))
        if (offer.available()) {
            take_loan(p, offer.option.id);
            break;
        }
    // The save name is cut to the longest the save dialog accepts.
    save_game(gs, w.calendar(), utf8::truncate(default_save_name(gs), SaveDialog::kMaxNameLength));
    w.update_topbar();
}

void seven_new_offers(Player& p, int week) {
    for (int i = 0; i < 7; ++i) {
        BookingOffer o;
        o.id = "long_" + std::to_string(i);
        o.venue_name = kLongClub + " " + std::to_string(i + 1);
        // Every other one away, with its fare, hotel and net to show, the
        // last one too soon to reach: the longest card the dialog holds.
        const bool away = i % 2 == 1;
        // Odd i goes to Hamburg a week later than the rest; i = 6 goes to Paris, every other offer
        // stays in Berlin. So i = 0 is Berlin next week, i = 1 Hamburg in two weeks, i = 6 Paris
        // next week.
        o.city_id = away ? "hamburg" : i == 6 ? "paris" : "berlin";
        o.city_name = away ? "Hamburg" : i == 6 ? "Paris" : "Berlin";
        // Travel is needed for every city but Berlin, so Hamburg and Paris both get fares shown.
        o.needs_travel = o.city_id != "berlin";
        o.fee = 12345 + i;
        o.week = away ? week + 2 : week + 1;
        p.booking_offers.push_back(o);
    }
}

void visit_every_screen(GameWindow& w, const ScreenVisit& visit) {
    for (const PageRow& row : page_rows()) {
        // Deferred deletes are flushed after each switch so the visitor sees the new page and not
        // the old one.
        w.switch_tab(row.id, true);
        tvtest::flush_deletes();
        visit(&w, QString::fromStdString("page " + row.id));
    }

    Player& p = *w.gs()->current_player();
    // The watch must exist before the first dialog opens and lives to the end of the walk,
    // answering every modal dialog opened below.
    DialogWatch watch(visit);
    watch.answers["gig_mini_phase1"] = [](QDialog& d) { click(d, "gig_mini_hype"); };
    watch.answers["gig_tap_round"] = [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); };
    watch.answers["dilemma"] = [](QDialog& d) { QTest::mouseClick(d.findChild<QWidget*>("option_1"), Qt::LeftButton); };
    show_finance_preview(w, p);
    BookingOffer gig;
    gig.id = "every_screen";
    gig.venue_name = "Tresor";
    gig.fee = 400;
    // The first minigame has a set booked under its offer id; the second, under "no_set", has
    // none.
    p.booking_sets["every_screen"] = {Json{{"title", "A"}, {"bpm", 128}}};
    show_gig_minigame(w, p, gig);
    gig.id = "no_set";
    show_gig_minigame(w, p, gig);
    GigResult r;
    r.result = "OK";
    r.venue = "Tresor";
    // Every deduction the game makes, as it makes them: 400 → 380 → 418 →
    // 376 → 319 paid out.
    r.offer_fee = 400;
    r.fee_breakdown.base = 400;
    r.fee_breakdown.factors = {{"city_rep", -5}, {"skill", 10}, {"agent", -10}, {"label_360", -15}};
    r.fee = r.fee_breakdown.final = 319;
    r.fans_gain = 35;
    show_gig_result(w, r);
    show_week_summary(w, p, WeekResult{}, w.gs()->current_week, w.gs()->current_week_in_year(), w.gs()->current_year());
    show_new_week(w, p, w.gs()->current_week_in_year(), w.gs()->current_year());
    // The game's own first dilemma, in the language of the moment.
    show_dilemma(w, get_weekly_decisions().front(), p);
    StageUp up;
    up.old_stage = 0;
    up.new_stage = 1;
    up.name = "LOCAL SCENE";
    show_stage_up(w, up, p);
    {
        // The crisis comes only deep in the red.
        const double money = p.money;
        // The old balance is kept and put back after the crisis dialog, so later dialogs see the
        // played game's money.
        p.money = -1250;
        show_crisis(w, p);
        p.money = money;
    }
    show_burnout(w, p);
    show_negotiation(w, Json{{"club_name", "Tresor"}, {"base_fee", 150}, {"max_fee", 320}}, p);
    show_stats_dialog(w);
    show_highscores_dialog(w);
    _consent_dialog(w);
    // The question before an action that loses something, with the longest
    // text it asks.
    ask_first(&w, {tq("label_end_q_title", {{"label", kLongLabelName}}),
                   tq("label_end_q_penalty", {{"amount", fmt_money(1234567.89)}}), tq("label_cancel_btn")});
    {
        // The save and load dialogs are shown without a modal loop, so they are visited directly,
        // not through the watch.
        SaveDialog save(w, &w);
        save.show();
        tvtest::flush_deletes();
        visit(&save, "dialog save");
    }
    // A save is written first so the load dialog has an entry to list.
    save_game(*w.gs(), w.calendar(), "every_screen");
    {
        LoadDialog load(1, [](const QString&, const QString&) {}, &w);
        load.show();
        tvtest::flush_deletes();
        visit(&load, "dialog load");
    }
    // The game ends with a winner or a bankruptcy, never without either.
    w.gs()->_bankrupt_player = p.name;
    show_game_over(w);
    // The bankruptcy is cleared again so the game after the walk has no loser.
    w.gs()->_bankrupt_player.reset();
    // Called once the last dialog has been shown, after everything the walk opens.
    stop_pollers();
}

}  // namespace tvstart
