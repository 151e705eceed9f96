#pragma once
// What the label page and the own-label page share: their answer to an
// action, which builds the label page again on the section it was taken in,
// the tier colours, and names shown as the player typed them.

#include <QString>

#include <functional>

#include "app/frame/exit_dialog.hpp"
#include "core/base/action.hpp"

class QLabel;
class QPushButton;

namespace tv::ui {

class PageContext;

namespace label_kit {

inline constexpr const char* TAB = "label";

// Shows the outcome, refreshes the top bar and builds the label page again
// on the section shown last.
void answer_here(PageContext& app, const Outcome& outcome);
// A kit button (orange, or dark when not primary) that runs the action and
// answers as above.
QPushButton* button(const QString& text, PageContext& app, std::function<Outcome()> action, bool primary = true);
// The same for an action that loses something: it asks first once `check`
// lets it go ahead, and only the question's yes runs it.
QPushButton* button(const QString& text, PageContext& app, std::function<Refusal()> check,
                    std::function<Question()> question, std::function<Outcome()> action, bool primary = false);
// A label that never reads its text as markup: names come from players.
QLabel* plain(QLabel* label);
// A tier's palette colour name: 1 GREEN … 5 RED; any other tier `other`.
const char* tier_colour(int tier, const char* other);

}  // namespace label_kit

}  // namespace tv::ui
