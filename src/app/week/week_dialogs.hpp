#pragma once
// The dialogs of the end of the week, each a modal call that returns when it
// has closed. Every object name a test looks for is set on the widget.

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game/dilemmas.hpp"
#include "core/game/gig.hpp"
#include "core/game/week_result.hpp"
#include "core/week/finance_preview.hpp"

class QLabel;
class QPushButton;

namespace tv::ui {

class WindowContext;

// A theme colour by its name ("RED", "GREEN" ...); YELLOW for others: the
// window's footer and toasts.
QString week_colour(const std::string& name);
// The same in the fixed palette the dialogs keep.
QString dialog_colour(const std::string& name);
// A modal dialog in the game's look: BG2, WHITE, the theme's font, in the
// fixed palette.
QDialog* week_dialog(QWidget* parent, const QString& title);
// A frameless dialog with a frame in the named colour around a panel of its
// own; the variant ("negotiation", "stage_up", ...) gives ground and frame.
QDialog* framed_week_dialog(QWidget* parent, int w, int h, const char* variant, const std::string& frame,
                            QWidget** body);
void centre_on(QDialog& d, QWidget* over);
// A button with PANEL background and text and frame in the named colour.
QPushButton* week_button(const QString& text, const std::string& colour, int height = 38);
// A kit button (orange_btn, dark_btn) in the dialogs' fixed colours.
QPushButton* dialog_btn(QPushButton* kit_button, bool primary);

// "-" and the amount without the euro sign: how the preview writes costs.
std::string preview_expense_text(double amount);

bool show_finance_preview(WindowContext& app, Player& player);
void show_day_night(WindowContext& app);

// Seconds of a steady clock; tests replace it to time the taps.
using TapClock = std::function<double()>;
void set_tap_clock(TapClock clock);
double show_gig_minigame(WindowContext& app, Player& player, const BookingOffer& offer);

void show_gig_result(WindowContext& app, const GigResult& result);
void show_week_summary(WindowContext& app, Player& player, const WeekResult& result, int week, int week_in_year, int year);
void show_new_week(WindowContext& app, Player& player, int week_in_year, int year);

void show_dilemma(WindowContext& app, const WeeklyDecision& decision, Player& player);
void show_stage_up(WindowContext& app, const StageUp& stage_up, Player& player);
std::optional<std::string> show_crisis(WindowContext& app, Player& player);
void show_burnout(WindowContext& app, Player& player);
void show_game_over(WindowContext& app);

void show_negotiation(WindowContext& app, const Json& club_data, Player& player);

}  // namespace tv::ui
