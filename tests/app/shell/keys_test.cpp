// The keys a player expects, across every dialog the window opens: Return
// presses a dialog's default button and never a toggle (by default or with
// the toggle focused), and the new-week dialog's default is "Let's go".
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "app/week/week_dialogs.hpp"
#include "core/base/lang.hpp"
#include "every_screen.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;

TEST(Keys, NoDialogGivesReturnToAToggle) {
    tvstart::fresh_start();
    load_language("en");
    auto w = tvstart::game_some_weeks_in();
    std::vector<std::string> found;
    int dialogs = 0;
    QString new_week_default;
    const tvstart::ScreenVisit check = [&](QWidget* screen, const QString& place) {
        auto* d = qobject_cast<QDialog*>(screen);
        if (!d) return;
        ++dialogs;
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (d->objectName() == "new_week" && b->isDefault()) new_week_default = b->objectName();
            // A focused button with autoDefault takes Return for itself.
            if (b->isCheckable() && (b->autoDefault() || b->isDefault()))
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
    EXPECT_EQ(new_week_default, "week_lets_go");
    std::string all;
    for (const std::string& f : found) all += "  " + f + "\n";
    EXPECT_TRUE(found.empty()) << "toggles that take Return:\n" << all;
}
