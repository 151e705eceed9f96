// The week's dialogs on screen, driven as a player would: each modal dialog
// is found as it opens and answered through its own buttons. Every dialog
// met is also saved as a picture in the build folder.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColor>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "app/frame/footer_bar.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/theme.hpp"
#include "app/week/week_dialogs.hpp"
#include "app/week/highscores_dialog.hpp"
#include "app/week/statistics_dialog.hpp"
#include "app/week/week_sequence.hpp"
#include "core/base/lang.hpp"
#include "core/base/format.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/venues.hpp"
#include "core/economy/balance.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/game/booking_actions.hpp"
#include "core/growth/travel.hpp"
#include "core/week/gig_minigame_score.hpp"
#include "frame/frame_support.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// A gig offer at a club named after its id, in `city` in week `week`.
BookingOffer club_offer(const std::string& id, const std::string& city, int week, long long fee, bool needs_travel) {
    // Builds an offer with only the fields the new-week tests read. needs_travel is taken from the
    // caller rather than worked out from the city, so the caller decides whether a journey
    // applies.
    BookingOffer o;
    o.id = id;
    o.venue_name = "Club " + id;
    o.fee = fee;
    o.week = week;
    o.city_id = city;
    o.city_name = city;
    o.needs_travel = needs_travel;
    return o;
}

// Answers every modal dialog by its object name; one answer per dialog.
class Driver {
public:
    using Answer = std::function<void(QDialog&)>;
    // Keyed by the dialog's object name. poll rejects any dialog with no entry here, except the
    // one named day_night, which is left open rather than rejected.
    std::map<QString, Answer> answers;
    // The object names of the dialogs met, in the order they became the active modal widget. Tests
    // compare this list against the expected flow.
    std::vector<QString> seen;

    // Polls every 10 ms instead of waiting for signals. Each dialog runs its own nested event
    // loop, and the timer keeps firing inside it, so the answer is given while the call that
    // opened the dialog is still blocking the test. The Driver must therefore exist before that
    // call.
    Driver() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

private:
    // Handles at most one dialog per tick: the active modal widget, if it is a visible QDialog not
    // yet marked. It is marked, recorded, photographed, then answered or rejected. qobject_cast
    // gives null when the modal widget is not a QDialog, so such widgets are skipped.
    void poll() {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A mark on the dialog itself: a later dialog may reuse a closed one's address.
        if (!d || !d->isVisible() || d->property("driven").toBool()) return;
        // Marked before the answer runs, so no later tick answers the same dialog twice, even
        // while its answer is still running or a nested dialog has opened from it.
        d->setProperty("driven", true);
        seen.push_back(d->objectName());
        shot(*d);
        auto it = answers.find(d->objectName());
        if (it != answers.end()) it->second(*d);
        else if (d->objectName() != "day_night") d->reject();
    }
    // Saves under TONVELAR_SCREENSHOT_DIR, creating the folder on demand. The number is the count
    // of dialogs seen so far, so a test's first picture ends in _1, and repeated dialogs of one
    // name get distinct files.
    void shot(QDialog& d) {
        const QString dir = TONVELAR_SCREENSHOT_DIR;
        QDir().mkpath(dir);
        d.grab().save(QString("%1/%2_%3.png").arg(dir, d.objectName()).arg(seen.size()));
    }
    QTimer timer_;
};

// Clicks the named button. If the button is missing, ASSERT_NE records a failure and returns from
// this helper only, so the calling answer and the test keep running.
void click(QDialog& d, const char* name) {
    auto* b = d.findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// Sets up the application, German texts and a started game for one test. The German number and
// money formats in the expected strings depend on the load_language call here.
struct Window {
    std::unique_ptr<TonvelarApp> w;
    Window() {
        tvtest::qapp();
        load_language("de");
        w = tvtest::make_window();
        tvtest::start_game(*w);
    }
    // The destructor body runs before the unique_ptr member is destroyed, so the pollers are
    // stopped while the window still exists.
    ~Window() { tvtest::stop_pollers(); }
    // The game's current player, which every test here treats as the human one.
    Player& human() { return *w->gs()->current_player(); }
};

// A gig with a one-record set, so the minigame plays its tap rounds.
BookingOffer gig_with_a_set(Player& p, const std::string& id) {
    // Fee, week and city are left at their defaults. Only the set matters, stored under the
    // offer's id so the minigame can find it.
    BookingOffer o;
    o.id = id;
    o.venue_name = "Tresor";
    // One record with a title and a bpm. Erasing this entry, as the close-button test does, sends
    // the minigame down its no-set path instead.
    p.booking_sets[id] = {Json{{"title", "A"}, {"bpm", 128}}};
    return o;
}

}  // namespace

// Runs a real end of week with one accepted gig this week and a negative balance. It checks the
// order of the first five dialogs, the week counter, the footer button, and the crisis dialog that
// comes later.
TEST(WeekDialogs, AWeekEndsThroughTheRealDialogs) {
    Window win;
    WeekSequence seq(*win.w);
    const int week = win.w->gs()->current_week;
    Player& p = win.human();
    BookingOffer o;
    o.id = "g1";
    o.venue_id = rec::text(get_venues().front(), "id");
    o.venue_name = "Kiez-Bar";
    o.fee = 300;
    o.week = week;
    o.accepted = true;
    o.seen = true;
    p.booking_offers = {o};
    p.money = -1000;  // the crisis dialog opens on top of the summary
    Driver drive;
    drive.answers["finance_preview"] = [](QDialog& d) { click(d, "btn_end_week"); };
    drive.answers["gig_mini_phase1"] = [](QDialog& d) { click(d, "gig_mini_hype"); };
    // The no-set dialog is expected although the gig was accepted, because this offer has no entry
    // in booking_sets.
    drive.answers["gig_mini_no_set"] = [](QDialog& d) { d.accept(); };
    drive.answers["gig_result"] = [](QDialog& d) { click(d, "continue"); };
    drive.answers["week_summary"] = [](QDialog& d) { click(d, "week_continue"); };
    drive.answers["new_week"] = [](QDialog& d) { click(d, "week_lets_go"); };
    // The checks that follow run right after this call returns, so they rely on every dialog of
    // the chain having been answered while it ran.
    seq._end_week();
    EXPECT_EQ(win.w->gs()->current_week, week + 1);
    // day_night sits second and has no answer, yet the sequence goes on past it to the minigame.
    const std::vector<QString> start{"finance_preview", "day_night", "gig_mini_phase1", "gig_mini_no_set", "gig_result"};
    ASSERT_GE(drive.seen.size(), start.size());
    // Compares only the first five entries. The later summary, new week and crisis dialogs are
    // checked only for presence, the crisis one only after waiting below.
    EXPECT_EQ(std::vector<QString>(drive.seen.begin(), drive.seen.begin() + 5), start);
    EXPECT_NE(std::find(drive.seen.begin(), drive.seen.end(), "week_summary"), drive.seen.end());
    // Once the sequence has returned, the footer's week button must be usable again.
    EXPECT_TRUE(win.w->footer()->week_btn->isEnabled());
    // The crisis dialog follows on its own timer, on top of whichever
    // dialog is open then, or after the last one.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Waits up to 5000 ms until the crisis dialog has been met and no modal widget is
            // active any more.
            return std::find(drive.seen.begin(), drive.seen.end(), "crisis") != drive.seen.end() &&
                   !QApplication::activeModalWidget();
        },
        5000));
}

// Sets a known balance, costs, software, distributor and two loans. It then reads the preview's
// amounts, projection, frame colour and booked line before pressing Back.
TEST(WeekDialogs, PreviewShowsTheWeeksItemsAndItsBalance) {
    Window win;
    GameState& gs = *win.w->gs();
    gs.current_week = 108;
    Player& p = win.human();
    p.money = 1000;
    p.monthly_costs = 350;
    p.software = {"serato", "splice"};
    p.distributor = "distrokid";
    p.loans.clear();
    // Two loans paying 62.5 and 30 a week. Together they appear as the single amount -92,50.
    for (double w : {62.5, 30.0}) {
        ActiveLoan l;
        l.weekly_payment = w;
        l.remaining = 1000;
        p.loans.push_back(l);
    }
    BookingOffer o;
    o.venue_name = "KIEZ-BAR";
    o.fee = 400;
    // Week 112 lies four weeks after the current 108, so this gig's fee is not among the preview's
    // amounts.
    o.week = 112;
    o.accepted = true;
    p.booking_offers = {o};
    // A cost already entered this week. It shows only in the booked-so-far line, not among the
    // listed amounts.
    p._week_transactions = {{-99, "Software", "Plugin"}};
    Driver drive;
    QStringList amounts;
    QString projected, frame, booked;
    drive.answers["finance_preview"] = [&](QDialog& d) {
        for (QLabel* l : d.findChildren<QLabel*>("preview_amount")) amounts << l->text();
        projected = d.findChild<QLabel*>("projected")->text();
        frame = d.findChild<QWidget*>("balance_frame")->property("frame_colour").toString();
        booked = d.findChild<QLabel*>("booked_so_far")->text();
        click(d, "btn_back");
    };
    // Back makes the preview return false: the week is not ended.
    EXPECT_FALSE(show_finance_preview(*win.w, p));
    // The gig of a later week is not this week's; the plug-in is paid and
    // only shown as booked.
    EXPECT_EQ(amounts, (QStringList{"-378,00", "-17,98", "-92,50", "-19,99"}));
    EXPECT_EQ(booked, "Diese Woche schon gebucht: -99,00€");
    // 1000 − 378,00 − 17,98 − 92,50 − 19,99 = 491,53. The projection is the balance less the four
    // listed amounts, without the −99 or the later gig.
    EXPECT_EQ(projected, "≈ 491,53€");
    EXPECT_EQ(frame, tv::ui::fixed_palette().RED);
    // The preview only shows figures; going back leaves the money untouched.
    EXPECT_EQ(p.money, 1000);
}

// The summary's money is the week's books: a line per category and
// direction under its label in the language of the moment, and their net.
TEST(WeekDialogs, SummaryListsTheWeeksBooksAndTheirNet) {
    Window win;
    Player& p = win.human();
    WeekResult wr;
    // Five book entries. The two Reise entries, −120 and −80, must collapse into one −200 line.
    wr.finance.books = {{420, "Gig", "Kiez"},       {-120, "Reise", "Hotel"}, {-80, "Reise", "Fahrt"},
                        {500, "Ereignis", "Sync"},  {-90, "Kredit-Rate", "Raten"}};
    // Both languages run against the same Window. The category labels follow the language, and
    // only the money format changes with it.
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        Driver drive;
        QStringList labels, amounts;
        QString net;
        drive.answers["week_summary"] = [&](QDialog& d) {
            for (QLabel* l : d.findChildren<QLabel*>()) {
                // Only labels named income_row or cost_row carry amounts. Every other label under
                // the same parent widget counts as that row's label.
                if (l->objectName() != "income_row" && l->objectName() != "cost_row") continue;
                amounts << l->text();
                auto* row = l->parentWidget();
                for (QLabel* label : row->findChildren<QLabel*>())
                    if (label != l) labels << label->text();
            }
            net = d.findChild<QLabel*>("net")->text();
            click(d, "week_continue");
        };
        show_week_summary(*win.w, p, wr, 5, 5, 1);
        const bool de = std::string(lang) == "de";
        // Income lines come first, then costs; 420 + 500 − 200 − 90 gives the net of +630.
        EXPECT_EQ(labels, (de ? QStringList{"Gig", "Ereignis", "Reise", "Kredit-Rate"}
                              : QStringList{"Gig", "Incident", "Travel", "Repayment"}));
        // Costs are written with the minus sign − rather than a hyphen.
        EXPECT_EQ(amounts, (de ? QStringList{"+420,00€", "+500,00€", "−200,00€", "−90,00€"}
                               : QStringList{"+€420.00", "+€500.00", "−€200.00", "−€90.00"}));
        EXPECT_EQ(net, de ? "+630,00€" : "+€630.00");
    }
    // Switches back to German so later tests in the same process see the default language again.
    load_language("de");
}

// A rival's head row holds three figures: each stands apart from the next,
// and its money, shown in whole euros, never claims cents it does not show
// ("64,00€" for 64,78€).
TEST(WeekDialogs, SummaryRivalFiguresStandApartAndItsMoneyIsWhole) {
    Window win;
    Player* rival = nullptr;
    for (Player& x : win.w->gs()->players)
        if (!x.is_human) rival = &x;
    ASSERT_TRUE(rival);
    // 64,78 must show as 64, not 65. The whole-euro figure is cut down, never rounded up.
    rival->money = 64.78;
    rival->stage = 0;
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        Driver drive;
        QStringList texts;
        // Starts high so the first measured gap replaces it. If fewer than two labels are
        // measured, it stays at 1000.
        int gap = 1000;
        drive.answers["week_summary"] = [&](QDialog& d) {
            QWidget* card = d.findChild<QWidget*>("rival_card");
            ASSERT_TRUE(card);
            // The head row's four come first: name, stage, fans, money.
            const QList<QLabel*> all = card->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            ASSERT_GE(all.size(), 4);
            std::vector<QLabel*> head(all.begin(), all.begin() + 4);
            // Sorted by x so gaps are measured left to right. A gap is a label's left edge minus
            // the right edge of the label before it.
            std::sort(head.begin(), head.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
            for (size_t i = 0; i < head.size(); ++i) {
                texts << head[i]->text();
                if (i > 0) gap = std::min(gap, head[i]->x() - (head[i - 1]->x() + head[i - 1]->width()));
            }
            click(d, "week_continue");
        };
        show_week_summary(*win.w, win.human(), WeekResult{}, 5, 5, 1);
        ASSERT_EQ(texts.size(), 4) << texts.join(" | ").toStdString();
        EXPECT_EQ(texts.back(), std::string(lang) == "de" ? "64€" : "€64");
        // Every pair of neighbours must stand at least 8 pixels apart.
        EXPECT_GE(gap, 8) << texts.join(" | ").toStdString();
    }
    load_language("de");
}

TEST(WeekDialogs, PreviewKeysReturnEndsTheWeekEscapeGoesBack) {
    Window win;
    Player& p = win.human();
    // Each case focuses one button, sends one key, and states whether the preview must end the
    // week.
    const struct {
        Qt::Key key;
        const char* focus;
        bool ends_week;
    } cases[] = {
        {Qt::Key_Return, "btn_back", true},  // even with the back button focused
        {Qt::Key_Enter, "btn_end_week", true},
        {Qt::Key_Return, "btn_end_week", true},
        {Qt::Key_Escape, "btn_back", false},
        {Qt::Key_Escape, "btn_end_week", false},
    };
    for (const auto& c : cases) {
        Driver drive;
        drive.answers["finance_preview"] = [&](QDialog& d) {
            auto* b = d.findChild<QPushButton*>(c.focus);
            ASSERT_NE(b, nullptr);
            b->setFocus();
            // The key goes to the focused button itself, so Return with Back focused still has to
            // end the week.
            QTest::keyClick(b, c.key);
        };
        // A true result means the week is to end.
        EXPECT_EQ(show_finance_preview(*win.w, p), c.ends_week) << c.key << " on " << c.focus;
    }
}

// After weeks played through the real turn, the statistics dialog's first
// frame already holds the chart, the player's own line in its colour: a
// picture taken as it opens (or off screen) is never an empty area.
TEST(WeekDialogs, StatisticsChartShowsPlayedWeeksFromTheFirstFrame) {
    // Plays four real weeks so stat_history holds at least two points. It then grabs the chart as
    // the statistics dialog opens.
    Window win;
    WeekSequence seq(*win.w);
    Player& p = win.human();
    Driver drive;
    drive.answers["finance_preview"] = [](QDialog& d) { click(d, "btn_end_week"); };
    drive.answers["gig_mini_phase1"] = [](QDialog& d) { click(d, "gig_mini_hype"); };
    drive.answers["gig_result"] = [](QDialog& d) { click(d, "continue"); };
    drive.answers["week_summary"] = [](QDialog& d) { click(d, "week_continue"); };
    drive.answers["new_week"] = [](QDialog& d) { click(d, "week_lets_go"); };
    for (int i = 0; i < 4; ++i) seq._end_week();
    ASSERT_GE(win.w->gs()->stat_history.size(), 2u);
    QImage first;
    drive.answers["stats_dialog"] = [&](QDialog& d) {
        // Read at the first poll after the dialog becomes active, so the chart must already be in
        // the label's pixmap by then.
        first = d.findChild<QLabel*>("chart_area")->pixmap().toImage();
        d.accept();
    };
    show_stats_dialog(*win.w);
    ASSERT_FALSE(first.isNull()) << "the dialog opened with an empty chart area";
    QColor own(QString::fromStdString(p.color));
    // A player colour that QColor cannot parse falls back to the fixed palette's ORANGE.
    if (!own.isValid()) own = QColor(fixed_palette().ORANGE);
    int line = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QColor c = first.pixelColor(x, y);
            // A pixel counts as part of the line when its red, green and blue differences from the
            // colour add up to less than 30; the bool adds 0 or 1.
            line += std::abs(c.red() - own.red()) + std::abs(c.green() - own.green()) + std::abs(c.blue() - own.blue()) < 30;
        }
    // The count must exceed a quarter of the width: for a 400-pixel-wide chart, at least 101
    // pixels.
    EXPECT_GT(line, first.width() / 4) << "the fans line is not painted";
}

// The week's new offers show what a journey costs, as the booking page
// reckons it: the fare from where the player is, the hotel and the net after
// both; an offer at home shows none, one out of reach says so.
TEST(WeekDialogs, NewWeekOffersShowTheirFareAndNet) {
    Window win;
    Player& p = win.human();
    const int week = win.w->gs()->current_week;
    // Moves the player away from home, so the fare is reckoned from muenchen.
    p.current_city = "muenchen";
    const auto made = [&](const std::string& id, const std::string& city, int when) {
        return club_offer(id, city, when, 900, city != p.home_city);
    };
    // Offer 0 (hamburg, two weeks on) needs a journey, offer 1 at home needs none, and offer 2 in
    // paris this very week must come out as out of reach.
    p.booking_offers = {made("away", "hamburg", week + 2), made("home", p.home_city, week + 1),
                        made("late", "paris", week)};
    // The trip reckoning is worked out here for the first offer, so its figures can be looked for
    // in the dialog's text.
    const GigTrip trip = gig_trip(p, p.booking_offers[0], week);
    ASSERT_TRUE(trip.needed);
    ASSERT_GT(trip.fare, 0);
    std::map<QString, QString> shown;
    Driver drive;
    drive.answers["new_week"] = [&](QDialog& d) {
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l->objectName().startsWith("new_week_")) shown[l->objectName()] = l->text();
        click(d, "week_lets_go");
    };
    show_new_week(*win.w, p, 6, 1);
    const QString away = shown["new_week_trip_0"];
    for (const std::string& part : {fmt_money(double(trip.fare)), fmt_money(trip.hotel), fmt_money(double(trip.net))})
        EXPECT_TRUE(away.contains(QString::fromStdString(part))) << away.toStdString() << " lacks " << part;
    // The net is the fee of 900 less the fare and the hotel.
    EXPECT_EQ(trip.net, 900 - trip.fare - trip.hotel);
    EXPECT_FALSE(shown.count("new_week_trip_1")) << "the home scene needs no journey";
    EXPECT_TRUE(shown["new_week_refusal_0"].isEmpty());
    // The refusal must read exactly as the text out_of_reach gives for offer 2 in this week.
    EXPECT_EQ(shown["new_week_refusal_2"], QString::fromStdString(out_of_reach(p, p.booking_offers[2], week)->text()));
}

// The toggle books as the booking page does: with a gig in Wien taken, one in
// Paris the same week is refused, its toggle springs back and its card says
// why; with Wien taken back, the reason goes and Paris can be taken.
TEST(WeekDialogs, NewWeekTogglesBookUnderTheBookingRules) {
    Window win;
    Player& p = win.human();
    // Three weeks ahead, so both offers fall in the same future week and neither is refused for
    // its date.
    const int week = win.w->gs()->current_week + 3;
    p.booking_offers.clear();
    // Offer ids and cities are wien and paris, both needing travel and both paying 500.
    for (const std::string city : {"wien", "paris"}) p.booking_offers.push_back(club_offer(city, city, week, 500, true));
    bool second_checked = true, still_why = true;
    QString why_before, why;
    Driver drive;
    drive.answers["new_week"] = [&](QDialog& d) {
        // The toggles are found in the same order as the offers.
        const QList<QPushButton*> toggles = d.findChildren<QPushButton*>("accept_toggle");
        ASSERT_EQ(toggles.size(), 2);
        auto* reason = d.findChild<QLabel*>("new_week_refusal_1");
        ASSERT_NE(reason, nullptr);
        why_before = reason->text();
        // Wien is taken first, then Paris is tried in the same week.
        toggles[0]->click();
        toggles[1]->click();
        // The refused toggle must spring back unchecked.
        second_checked = toggles[1]->isChecked();
        // An empty string stands for a hidden reason label.
        why = reason->isVisible() ? reason->text() : QString();
        EXPECT_FALSE(p.booking_offers[1].accepted);
        toggles[0]->click();  // taking Wien back frees the week
        still_why = reason->isVisible();
        toggles[1]->click();
        EXPECT_TRUE(toggles[1]->isChecked());
        click(d, "week_lets_go");
    };
    show_new_week(*win.w, p, 6, 1);
    EXPECT_TRUE(why_before.isEmpty());
    EXPECT_FALSE(second_checked);
    // The reason names the week and the gig already taken there.
    EXPECT_EQ(why, QString::fromStdString(t("booking_clash", {{"week", week}, {"city", "Wien"}})));
    EXPECT_FALSE(still_why) << "the reason stays after Wien is taken back";
    EXPECT_FALSE(p.booking_offers[0].accepted);
    EXPECT_TRUE(p.booking_offers[1].accepted);
}

// Return is "Let's go" wherever the focus is, never an offer's toggle: a gig
// booked by a stray Return costs a no-show. Space still toggles the focused
// offer, and Escape closes as "Let's go" does.
TEST(WeekDialogs, NewWeekReturnIsLetsGoAndNeverAnOffer) {
    Window win;
    Player& p = win.human();
    const struct {
        std::vector<Qt::Key> keys;  // on the first offer's toggle, the last closes
        int accepted;
    } cases[] = {
        {{Qt::Key_Return}, 0},
        {{Qt::Key_Enter}, 0},
        {{Qt::Key_Space, Qt::Key_Return}, 1},
        {{Qt::Key_Escape}, 0},
    };
    for (const auto& c : cases) {
        p.booking_offers.clear();
        // Three fresh, untaken offers for next week in each case. Only the first toggle receives
        // the keys.
        for (int i = 0; i < 3; ++i) {
            BookingOffer o;
            o.id = "new_" + std::to_string(i);
            o.venue_name = "Club " + std::to_string(i);
            o.fee = 100;
            o.week = win.w->gs()->current_week + 1;
            p.booking_offers.push_back(o);
        }
        bool closed_by_keys = false;
        Driver drive;
        drive.answers["new_week"] = [&](QDialog& d) {
            auto* toggle = d.findChild<QPushButton*>("accept_toggle");
            ASSERT_NE(toggle, nullptr);
            toggle->setFocus();
            for (Qt::Key k : c.keys) QTest::keyClick(toggle, k);
            // If the keys did not close the dialog, it is rejected here so show_new_week returns
            // and the next case can run. closed_by_keys still records the failure.
            closed_by_keys = !d.isVisible();
            if (!closed_by_keys) d.reject();
        };
        show_new_week(*win.w, p, 6, 1);
        EXPECT_TRUE(closed_by_keys) << c.keys.back();
        int accepted = 0;
        // accepted is a bool and adds 0 or 1.
        for (const BookingOffer& o : p.booking_offers) accepted += o.accepted;
        EXPECT_EQ(accepted, c.accepted) << c.keys.back();
    }
}

TEST(WeekDialogs, MinigameTimesTapsWithTheInjectedClock) {
    Window win;
    Player& p = win.human();
    const BookingOffer o = gig_with_a_set(p, "tap1");
    double now = 0;
    // The minigame reads times from this function. Each tap sets now just before its click, so the
    // intervals are exact.
    set_tap_clock([&] { return now; });
    // Three rounds of tap times in seconds. Round two's intervals of 0.5, 0.5 and 0.6 average
    // about 0.533 s, which is 112.5 beats per minute, shown as ~112.
    const std::vector<std::vector<double>> rounds{{0, 0.5, 1.0, 1.5}, {0, 0.5, 1.0, 1.6}, {0, 0.6, 1.0, 1.6, 2.0}};
    std::size_t round = 0;
    QString timing_after_round2;
    Driver drive;
    drive.answers["gig_mini_phase1"] = [](QDialog& d) { click(d, "gig_mini_vibe"); };
    drive.answers["gig_tap_round"] = [&](QDialog& d) {
        for (double at : rounds[round]) {
            now = at;
            click(d, "tap");
        }
        // Read after round two's taps, while its dialog still shows that round's timing.
        if (round == 1) timing_after_round2 = d.findChild<QLabel*>("timing")->text();
        ++round;
        click(d, "done");
    };
    const double bonus = show_gig_minigame(*win.w, p, o);
    // Clears the clock so nothing later calls a function that refers to this test's local now.
    set_tap_clock({});
    EXPECT_EQ(round, 3u);
    EXPECT_EQ(timing_after_round2, "~112 BPM · Konsistenz 83%");
    EXPECT_NEAR(bonus, 0.17, 1e-9);
}

TEST(WeekDialogs, EscapeInThePauseAfterARoundEndsTheTapPhase) {
    Window win;
    Player& p = win.human();
    const BookingOffer o = gig_with_a_set(p, "tap2");
    double now = 0;
    set_tap_clock([&] { return now; });
    const std::vector<double> taps{0, 0.5, 1.0, 1.6};
    int rounds_opened = 0;
    Driver drive;
    drive.answers["gig_mini_phase1"] = [](QDialog& d) { click(d, "gig_mini_vibe"); };
    drive.answers["gig_tap_round"] = [&](QDialog& d) {
        ++rounds_opened;
        for (double at : taps) {
            now = at;
            click(d, "tap");
        }
        click(d, "done");  // the round is finished; its grade shows for a moment
        // Escape in the pause after done must end the tap phase rather than open a second round.
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    const double bonus = show_gig_minigame(*win.w, p, o);
    set_tap_clock({});
    EXPECT_EQ(rounds_opened, 1);
    // The bonus counts only the one finished round, with the same 0.10 base used by the tests
    // passed to minigame_bonus_with_set.
    EXPECT_NEAR(bonus, minigame_bonus_with_set(0.10, {tap_consistency(taps)}), 1e-9);
}

// The minigame is left only through its own buttons and keys: no dialog of
// it has a close button in its title bar (which a window manager draws
// unless the window customises its title bar).
TEST(WeekDialogs, MinigameDialogsHaveNoCloseButton) {
    Window win;
    Player& p = win.human();
    // Runs once with a set, reaching the tap round, and once without, reaching the no-set dialog.
    for (const bool with_set : {true, false}) {
        BookingOffer o = gig_with_a_set(p, "closing");
        if (!with_set) p.booking_sets.erase("closing");
        std::map<QString, bool> closable;
        Driver drive;
        for (const char* name : {"gig_mini_phase1", "gig_mini_no_set", "gig_tap_round"})
            drive.answers[name] = [&closable](QDialog& d) {
                const Qt::WindowFlags f = d.windowFlags();
                // A title bar counts as closable unless the window customises its hints and leaves
                // the close hint out.
                closable[d.objectName()] =
                    !f.testFlag(Qt::CustomizeWindowHint) || f.testFlag(Qt::WindowCloseButtonHint);
                // Every dialog is rejected; the expected maps show which dialogs still open after
                // that.
                d.reject();
            };
        show_gig_minigame(*win.w, p, o);
        // Comparing whole maps also checks which dialogs opened: the no-set dialog never appears
        // with a set, and the tap round never appears without one.
        const std::map<QString, bool> expected =
            with_set ? std::map<QString, bool>{{"gig_mini_phase1", false}, {"gig_tap_round", false}}
                     : std::map<QString, bool>{{"gig_mini_phase1", false}, {"gig_mini_no_set", false}};
        EXPECT_EQ(closable, expected) << (with_set ? "with a set" : "without a set");
    }
}

TEST(WeekDialogs, NegotiationCountersThenFailsAtTheFourth) {
    Window win;
    Player& p = win.human();
    std::vector<int> offers;
    Driver drive;
    drive.answers["negotiation"] = [&](QDialog& d) {
        auto* slider = d.findChild<QSlider*>("demand");
        for (int i = 0; i < 4; ++i) {
            // Each counter asks for the maximum of 320. The slider's minimum afterwards is taken
            // as the club's new offer.
            slider->setValue(320);
            click(d, "btn_counter");
            offers.push_back(slider->minimum());
        }
        // After the fourth counter, no further counter can be made.
        EXPECT_FALSE(d.findChild<QPushButton*>("btn_counter")->isEnabled());
        click(d, "btn_cancel");
    };
    show_negotiation(*win.w, Json{{"club_name", "Tresor"}, {"base_fee", 150}, {"max_fee", 320}, {"start_offer", 150}}, p);
    // Only the first three recorded offers are checked.
    EXPECT_EQ(std::vector<int>(offers.begin(), offers.begin() + 3), (std::vector<int>{198, 218, 214}));
    // Cancelling leaves no resident contract behind.
    EXPECT_TRUE(p.resident_contracts.empty());
}

TEST(WeekDialogs, EventDialogsShowAndAnswer) {
    Window win;
    Player& p = win.human();
    Driver drive;
    QString arrow;
    drive.answers["stage_up"] = [&](QDialog& d) {
        arrow = d.findChild<QLabel*>("stage_arrow")->text();
        click(d, "btn_main_stage");
    };
    int crisis_gap = -1;
    drive.answers["crisis"] = [&](QDialog& d) {
        // The title and the balance under it read together, with no hole between.
        auto* title = d.findChild<QLabel*>("crisis_title");
        auto* text = d.findChild<QLabel*>("crisis_text");
        ASSERT_TRUE(title && text);
        // The gap runs from the title's bottom edge to the text's top edge.
        crisis_gap = text->y() - (title->y() + title->height());
        click(d, "crisis_loan");
    };
    drive.answers["burnout"] = [](QDialog& d) { click(d, "burnout_ok"); };
    // Takes QWidget&, to which a QDialog& binds, so it fits the Answer type. It clicks the first
    // option card with the mouse.
    drive.answers["dilemma"] = [](QWidget& d) { QTest::mouseClick(d.findChild<QWidget*>("option_0"), Qt::LeftButton); };
    drive.answers["gig_result"] = [](QDialog& d) { click(d, "continue"); };
    drive.answers["week_summary"] = [](QDialog& d) { click(d, "week_continue"); };
    // The comma operator runs both clicks in order: the first offer's toggle, then Let's go.
    drive.answers["new_week"] = [](QDialog& d) { click(d, "accept_toggle"), click(d, "week_lets_go"); };

    StageUp s;
    s.old_stage = 0;
    s.new_stage = 1;
    s.name = "LOCAL SCENE";
    show_stage_up(*win.w, s, p);
    // Stage 0 shows as BEDROOM DJ beside the new stage's name.
    EXPECT_EQ(arrow, "BEDROOM DJ   →   LOCAL SCENE");
    // Taking the loan must make show_crisis return the choice finanzen.
    EXPECT_EQ(show_crisis(*win.w, p), std::optional<std::string>("finanzen"));
    EXPECT_GE(crisis_gap, 0);
    // The title and text may stand at most 24 pixels apart.
    EXPECT_LE(crisis_gap, 24);
    show_burnout(*win.w, p);

    WeeklyDecision d;
    d.text = "Ein Journalist will ein Interview.";
    d.options = {DilemmaOption{"Zusagen", Json{{"rep_delta", 5}, {"fans_social", 200}}}, DilemmaOption{"Absagen", Json::object()}};
    // Starting at 99 with rep_delta 5 ends at 100, so reputation is held at 100.
    p.reputation = 99;
    const long long fans = p.fans_social;
    show_dilemma(*win.w, d, p);
    EXPECT_DOUBLE_EQ(p.reputation, 100);
    EXPECT_EQ(p.fans_social, fans + 200);

    GigResult r;
    r.result = "GREAT";
    r.venue = "Tresor";
    r.fee = 0;
    show_gig_result(*win.w, r);

    WeekResult wr;
    wr.finance.gig_income = 800;
    wr.finance.event_income = -300;
    show_week_summary(*win.w, p, wr, 5, 5, 1);

    BookingOffer o;
    o.venue_name = "Berghain";
    o.fee = 900;
    o.week = win.w->gs()->current_week + 1;
    p.booking_offers = {o};
    // The dialog's toggle books as the booking page does: a booking lock
    // holds here too.
    p.booking_lock = true;
    // One locked week is enough: the toggle clicked in the answer must leave the offer untaken,
    // though it is marked seen.
    p.booking_lock_weeks = 1;
    show_new_week(*win.w, p, 6, 1);
    EXPECT_TRUE(p.booking_offers[0].seen);
    EXPECT_FALSE(p.booking_offers[0].accepted);
    // Each show call above opens its own dialog, in exactly this order.
    const std::vector<QString> expected{"stage_up", "crisis", "burnout", "dilemma", "gig_result", "week_summary", "new_week"};
    EXPECT_EQ(drive.seen, expected);
}

namespace {

// A theme that changes every colour the dialogs could take from it.
struct OtherTheme {
    // Every string value starting with '#' gets a colour from the running count n: (0x20+n,
    // 0x60+n, 0x90−n). The theme is then saved and loaded back, the palette snapshot retaken and
    // the application's style sheet rebuilt.
    OtherTheme() {
        Json theme = theme_defaults();
        int n = 0;
        for (auto& [key, value] : theme.items())
            if (value.is_string() && value.get<std::string>().rfind('#', 0) == 0) {
                value = QColor(0x20 + n, 0x60 + n, 0x90 - n).name().toStdString();
                ++n;
            }
        save_theme(theme);
        load_theme();
        retake_palette_snapshot();
        qApp->setStyleSheet(global_qss());
    }
    // Declared after Window in its test, so this runs first and the theme is reset while the
    // window still exists.
    ~OtherTheme() {
        reset_theme();
        tvtest::fresh_look();
    }
};

// Looks at root first, then at every descendant (findChildren searches recursively by default). It
// returns the first widget whose kind property matches, or null.
QWidget* widget_of_kind(QWidget& root, const QString& kind) {
    if (root.property("kind").toString() == kind) return &root;
    for (QWidget* w : root.findChildren<QWidget*>())
        if (w->property("kind").toString() == kind) return w;
    return nullptr;
}

}  // namespace

// The window's own dialogs keep their fixed colours whatever the theme says:
// each kind met in them resolves to the fixed palette's colour.
// The summary shows what the week did: the gig's fans in green beside its
// fee in yellow, and the social fans the turn really added; an idle week's
// social hours are said to have brought none.
TEST(WeekDialogs, SummaryShowsTheWeeksOwnFans) {
    Window win;
    Player& p = win.human();
    // Twelve social hours in the locked plan. The summary's plan effect line speaks about these
    // hours.
    p._locked_week_plan = Json{{"djing", 10}, {"production", 0}, {"networking", 0}, {"social", 12},
                               {"business", 0}, {"rest", 38}};
    GigResult gig;
    gig.venue = "Tresor";
    gig.result = "GREAT";
    gig.fee = 300;
    gig.fans_gain = 120;
    p._last_gig_results = {gig};
    // With no social fans the summary must use the idle line; with 85 it must name the 85.
    for (const long long social : {0LL, 85LL}) {
        SCOPED_TRACE(social);
        QStringList effects;
        QString fans_style, fee_style, fans_text;
        Driver drive;
        drive.answers["week_summary"] = [&](QDialog& d) {
            for (QLabel* l : d.findChildren<QLabel*>("plan_effect")) effects << l->text();
            auto* fans = d.findChild<QLabel*>("gig_fans");
            auto* fee = d.findChild<QLabel*>("gig_fee");
            ASSERT_TRUE(fans && fee);
            fans_text = fans->text();
            fans_style = fans->styleSheet();
            fee_style = fee->styleSheet();
            click(d, "week_continue");
        };
        WeekResult wr;
        wr.social_fans = social;
        show_week_summary(*win.w, p, wr, 5, 5, 1);
        EXPECT_EQ(fans_text, "+120 Fans");
        EXPECT_TRUE(fans_style.contains(fixed_palette().GREEN)) << fans_style.toStdString();
        EXPECT_TRUE(fee_style.contains(fixed_palette().YELLOW)) << fee_style.toStdString();
        // The expected line is built from the same translation keys the dialog uses.
        const QString want = social > 0 ? q(t("wsum_social_effect", {{"fans", social}, {"viral", "18"}}))
                                         : q(t("wsum_social_idle"));
        EXPECT_TRUE(effects.contains(want)) << effects.join(" | ").toStdString();
    }
}

TEST(WeekDialogs, DialogsKeepTheFixedPaletteUnderAnotherTheme) {
    Window win;
    OtherTheme other;
    // If the other theme left these colours equal to the fixed ones, a dialog taking its colours
    // from the theme would go unnoticed.
    ASSERT_NE(pal().PANEL, fixed_palette().PANEL);
    ASSERT_NE(pal().WHITE, fixed_palette().WHITE);
    Player& p = win.human();
    const ThemePalette& f = fixed_palette();
    const struct {
        const char* dialog;
        const char* kind;
        QPalette::ColorRole role;
        QString expected;
    } cases[] = {
        {"finance_preview", "primary", QPalette::ButtonText, f.WHITE},
        {"finance_preview", "primary", QPalette::Button, f.ORANGE2},
        {"finance_preview", "secondary", QPalette::ButtonText, f.WHITE},
        {"finance_preview", "card", QPalette::Window, f.PANEL},
        {"finance_preview", "week_footer", QPalette::Window, f.BG2},
        {"gig_mini_phase1", "week_dialog", QPalette::Window, f.BG2},
        {"gig_mini_phase1", "week_button", QPalette::Button, f.PANEL},
        {"gig_tap_round", "week_button", QPalette::ButtonText, f.ORANGE},
        {"negotiation", "deal_button", QPalette::ButtonText, f.RED},
        {"negotiation", "argument", QPalette::ButtonText, f.WHITE},
        {"negotiation", "argument", QPalette::Button, f.PANEL},
        {"gig_result", "week_button", QPalette::ButtonText, f.GREEN},
        {"week_summary", "edge_card", QPalette::Window, f.PANEL},
        {"week_summary", "week_body", QPalette::Window, f.BG2},
        {"crisis", "crisis_choice", QPalette::ButtonText, f.YELLOW},
        {"crisis", "crisis_ok", QPalette::ButtonText, f.GRAY3},
        {"dilemma", "option_card", QPalette::Window, f.PANEL},
        {"stats_dialog", "tile", QPalette::Window, f.PANEL},
        {"stats_dialog", "chart_area", QPalette::WindowText, f.GRAY3},
        {"highscores_dialog", "header_bar", QPalette::Window, f.PANEL2},
        {"consent_dialog", "data_box", QPalette::Window, f.PANEL2},
    };
    // Colours read, per dialog. Their total is checked at the end so that every case's dialog has
    // actually opened.
    std::map<QString, std::vector<QString>> found;
    auto check = [&](QDialog& d) {
        for (const auto& c : cases) {
            if (d.objectName() != c.dialog) continue;
            QWidget* w = widget_of_kind(d, c.kind);
            if (!w) {
                // A missing widget is reported and its case is not counted, which also fails the
                // final count.
                ADD_FAILURE() << "no " << c.kind << " in " << c.dialog;
                continue;
            }
            // Polished first so that style sheet rules are applied to the palette before it is
            // read.
            w->ensurePolished();
            // Colour names are upper-cased on both sides, so the case of hex digits does not
            // matter.
            const QString got = w->palette().color(c.role).name().toUpper();
            found[c.dialog].push_back(got);
            EXPECT_EQ(got.toStdString(), c.expected.toUpper().toStdString()) << c.dialog << " " << c.kind;
        }
    };
    Driver drive;
    // Builds an answer that checks a dialog and then clicks a button. button is captured by value
    // because the parameter ends when then returns; check lives for the whole test.
    auto then = [&](const char* button) {
        return [&check, button](QDialog& d) {
            check(d);
            click(d, button);
        };
    };
    drive.answers["finance_preview"] = then("btn_back");
    drive.answers["gig_mini_phase1"] = then("gig_mini_hype");
    drive.answers["gig_tap_round"] = [&](QDialog& d) {
        check(d);
        // The tap round is left with Escape after its check.
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    drive.answers["negotiation"] = then("btn_cancel");
    drive.answers["gig_result"] = then("continue");
    drive.answers["week_summary"] = then("week_continue");
    drive.answers["crisis"] = then("crisis_ok");
    drive.answers["dilemma"] = [&](QDialog& d) {
        check(d);
        QTest::mouseClick(d.findChild<QWidget*>("option_1"), Qt::LeftButton);
    };
    drive.answers["stats_dialog"] = then("stats_close");
    drive.answers["highscores_dialog"] = then("hs_close");
    drive.answers["consent_dialog"] = [&](QDialog& d) {
        check(d);
        d.reject();
    };

    show_finance_preview(*win.w, p);
    show_gig_minigame(*win.w, p, gig_with_a_set(p, "palette"));
    show_negotiation(*win.w, Json{{"club_name", "Tresor"}, {"base_fee", 150}, {"max_fee", 320}}, p);
    GigResult r;
    r.result = "GREAT";
    r.venue = "Tresor";
    show_gig_result(*win.w, r);
    p._last_gig_results = {r};
    show_week_summary(*win.w, p, WeekResult{}, 5, 5, 1);
    show_crisis(*win.w, p);
    WeeklyDecision dilemma;
    dilemma.text = "?";
    dilemma.options = {DilemmaOption{"A", Json::object()}, DilemmaOption{"B", Json::object()}};
    show_dilemma(*win.w, dilemma, p);
    show_stats_dialog(*win.w);
    show_highscores_dialog(*win.w);
    _consent_dialog(*win.w);
    std::size_t checked = 0;
    for (const auto& [dialog, colours] : found) checked += colours.size();
    // The colours read must add up to the number of cases.
    EXPECT_EQ(checked, std::size(cases));
}

namespace {

namespace fs = std::filesystem;

// The music the minigame asks for, recorded in order: fades, the rounds'
// tracks with their volume, the jumps and the stops.
class StandInMusic : public MusicService {
public:
    // Calls are recorded as text: fade_out, fade_in, background, "play <stem> <volume %>", "seek
    // <ms>" and stop.
    std::vector<std::string> calls;
    std::vector<fs::path> library;
    long long length = 180000;
    // When false, play_round_track returns an error text instead of recording a play.
    bool device = true;
    // Counts calls to round_track_duration. The test waits on it to know a round has asked for its
    // track's length.
    int length_asked = 0;

    void fade_out() override { calls.push_back("fade_out"); }
    void fade_in() override { calls.push_back("fade_in"); }
    void play_track(const fs::path&, double, long long) override { calls.push_back("background"); }
    double volume() const override { return 0.35; }
    void set_volume(double) override {}
    bool muted() const override { return false; }
    void toggle_mute() override {}
    std::vector<fs::path> library_tracks() const override { return library; }
    std::optional<std::string> play_round_track(const fs::path& file, double volume) override {
        if (!device) return std::string("kein Audioausgang vorhanden");
        // The volume is recorded as a whole percent, cut down by the int conversion.
        calls.push_back("play " + file.stem().string() + " " + std::to_string(int(volume * 100)));
        return std::nullopt;
    }
    long long round_track_duration() const override {
        // The const_cast lets the const method count its calls.
        ++const_cast<StandInMusic*>(this)->length_asked;
        return length;
    }
    void seek_round_track(long long ms) override { calls.push_back("seek " + std::to_string(ms)); }
    void stop_round_track() override { calls.push_back("stop"); }
    std::string track_name(const fs::path& file) const override {
        // The stem untagged gives an empty name, and the test then expects the file name "♫
        // untagged" in its place.
        return file.stem() == "untagged" ? "" : "Title " + file.stem().string() + " – Artist";
    }
};

// The calls with the file names taken out: the shape of the sequence.
std::vector<std::string> shape(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    // "play a 72" becomes "play 72": only the word after the last space is kept, so sequences from
    // different libraries compare equal.
    for (const std::string& c : calls) out.push_back(c.rfind("play ", 0) == 0 ? "play " + c.substr(c.rfind(' ') + 1) : c);
    return out;
}

}  // namespace

TEST(WeekDialogs, MinigameRoundsPlayTheirTracksThroughTheMusic) {
    Window win;
    Player& p = win.human();
    double now = 0;
    set_tap_clock([&] { return now; });
    const std::vector<double> taps{0, 0.5, 1.0, 1.5};
    // With a length of 180000 ms each round seeks to 90000; with 800 ms no seek is expected.
    const std::vector<std::string> round_long{"play 72", "seek 90000", "stop"};
    const std::vector<std::string> round_short{"play 72", "stop"};
    const struct {
        const char* name;
        std::vector<fs::path> library;
        long long length;
        bool device;
        int escape_in_round;  // 0: all three rounds finish
        std::vector<std::string> expected;
        std::size_t distinct_tracks;
    } cases[] = {
        {"three library tracks", {"/m/a.flac", "/m/b.mp3", "/m/c.wav"}, 180000, true, 0,
         {"fade_out", "play 72", "seek 90000", "stop", "play 72", "seek 90000", "stop", "play 72", "seek 90000", "stop",
          "fade_in"},
         3},
        {"one short track repeated", {"/m/untagged.mp3"}, 800, true, 0,
         {"fade_out", "play 72", "stop", "play 72", "stop", "play 72", "stop", "fade_in"}, 1},
        {"escape in round two", {"/m/a.flac", "/m/b.mp3", "/m/c.wav"}, 180000, true, 2,
         {"fade_out", "play 72", "seek 90000", "stop", "play 72", "seek 90000", "stop", "fade_in"}, 2},
        {"no output device", {"/m/a.flac", "/m/b.mp3", "/m/c.wav"}, 180000, false, 0, {"fade_out", "fade_in"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInMusic music;
        music.library = c.library;
        music.length = c.length;
        music.device = c.device;
        // The window plays through this recorder for one case.
        win.w->set_music_service(&music);
        int round = 0;
        std::vector<QString> names;
        Driver drive;
        drive.answers["gig_mini_phase1"] = [](QDialog& d) { click(d, "gig_mini_vibe"); };
        drive.answers["gig_tap_round"] = [&](QDialog& d) {
            ++round;
            for (QLabel* l : d.findChildren<QLabel*>())
                if (l->text().startsWith("♫")) names.push_back(l->text());
            // The jump comes 400 ms into the round, when the track has a length.
            if (c.device) {
                // Waits up to 5000 ms until the length has been asked once per round so far, so a
                // seek, if any, is recorded before the round ends.
                EXPECT_TRUE(QTest::qWaitFor([&] { return music.length_asked >= round; }, 5000));
            }
            if (round == c.escape_in_round) {
                // Escape leaves this round unfinished and ends the tap phase; no later round
                // opens.
                QTest::keyClick(&d, Qt::Key_Escape);
                return;
            }
            for (double at : taps) {
                now = at;
                click(d, "tap");
            }
            click(d, "done");
        };
        // Standard output is captured to count the audio failure lines.
        testing::internal::CaptureStdout();
        const double bonus = show_gig_minigame(*win.w, p, gig_with_a_set(p, "sound"));
        const std::string console = testing::internal::GetCapturedStdout();
        // Detached before music, a loop local, is destroyed at the end of the iteration.
        win.w->set_music_service(nullptr);
        EXPECT_EQ(shape(music.calls), c.expected);
        std::set<std::string> played;
        for (const std::string& call : music.calls)
            if (call.rfind("play ", 0) == 0) played.insert(call);
        EXPECT_EQ(played.size(), c.distinct_tracks);
        // The sound changes nothing of the score.
        const std::size_t finished = c.escape_in_round ? std::size_t(c.escape_in_round - 1) : 3u;
        EXPECT_NEAR(bonus, minigame_bonus_with_set(0.10, std::vector<double>(finished, tap_consistency(taps))), 1e-9);
        // Names come from the tags, the file name only where there is none.
        for (const QString& n : names)
            EXPECT_TRUE(n == "♫  untagged" || (n.startsWith("♫  Title ") && n.endsWith(" – Artist"))) << n.toStdString();
        // Without a device: one line for the whole minigame.
        std::size_t audio_lines = 0;
        // Counts each occurrence of the prefix, searching on from one character past the last
        // match.
        for (std::size_t at = 0; (at = console.find("[GigMini audio] ", at)) != std::string::npos; ++at) ++audio_lines;
        EXPECT_EQ(audio_lines, c.device ? 0u : 1u);
    }
    // Clears the clock once all cases have run, as the other tap tests do.
    set_tap_clock({});
}
