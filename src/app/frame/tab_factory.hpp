#pragma once
// Every page of a running game is built anew each time it is shown, by the
// builder of its row in the page table. An id without a builder (a page whose
// library is not linked yet, or an id no page has) gets the stub page.

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class BgWidget;
class PageContext;

// Builds a new page; keeps no state between two calls.
using TabBuilder = std::function<QWidget*(Player& p, GameState& gs, PageContext& app)>;

// The ids of the page table's rows, in its order.
std::vector<std::string> tab_ids();

// The page of a tab id, by its row in the page table; ids are compared
// exactly ("Kalender" is no id).
// A builder's exception reaches the caller.
QWidget* make_tab(const std::string& tab_id, Player& p, GameState& gs, PageContext& app);

// "── TITLE ──" in the colour (ORANGE when empty), a line, the hint.
BgWidget* _stub_tab(const QString& title, const QString& color = {}, const QString& hint = {});

}  // namespace tv::ui
