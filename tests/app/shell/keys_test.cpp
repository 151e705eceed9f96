// The keys a player expects, across every dialog the window opens: Return
// presses a dialog's default button and never a toggle (by default or with
// the toggle focused), and where the dialog gives no default for a choice
// (a gig's approach, a negotiation's move, consent) Return makes none.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include <map>
#include <set>

#include "app/week/week_dialogs.hpp"
#include "core/base/lang.hpp"
#include "every_screen.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;

TEST(Keys, ReturnPressesTheDefaultAndNeverAChoiceOrAToggle) {
    tvstart::fresh_start();
    load_language("en");
    auto w = tvstart::game_some_weeks_in();
    std::vector<std::string> found;
    int dialogs = 0;
    // The one button Return may press, where the dialog's choices have none.
    const std::map<QString, QString> only = {
        {"new_week", "week_lets_go"},    {"finance_preview", "btn_end_week"}, {"crisis", "crisis_ok"},
        {"highscores_dialog", "hs_close"}, {"stats_dialog", "stats_close"},   {"gig_mini_phase1", ""},
        {"negotiation", ""},             {"consent_dialog", ""},
    };
    std::set<QString> checked;
    const tvstart::ScreenVisit check = [&](QWidget* screen, const QString& place) {
        auto* d = qobject_cast<QDialog*>(screen);
        if (!d) return;
        ++dialogs;
        const auto rule = only.find(d->objectName());
        if (rule != only.end()) checked.insert(rule->first);
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            // A focused button with autoDefault takes Return for itself.
            const bool takes_return = b->autoDefault() || b->isDefault();
            const bool wrong = b->isCheckable() || (rule != only.end() && b->objectName() != rule->second);
            if (takes_return && wrong)
                found.push_back((place + ": " + b->objectName() + " \"" + b->text() + "\"").toStdString());
        }
    };
    tvstart::visit_every_screen(*w, check);
    // The new week with offers to toggle (the pages above have seen the others).
    Player& p = *w->gs()->current_player();
    for (int i = 0; i < 3; ++i) {
        BookingOffer o;
        o.id = "keys_" + std::to_string(i);
        o.venue_name = "Club";
        o.week = w->gs()->current_week + 1;
        p.booking_offers.push_back(o);
    }
    {
        tvstart::DialogWatch watch(check);
        show_new_week(*w, p, w->gs()->current_week_in_year(), w->gs()->current_year());
    }
    EXPECT_GT(dialogs, 15);
    EXPECT_EQ(checked.size(), only.size());
    std::string all;
    for (const std::string& f : found) all += "  " + f + "\n";
    EXPECT_TRUE(found.empty()) << "buttons that take Return and should not:\n" << all;
}
