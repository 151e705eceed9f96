#pragma once
// Every page of a running game is built anew each time it is shown, by the
// builder registered for its tab id. An id without a builder (a page whose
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
class TonvelarApp;

// Builds a new page; keeps no state between two calls.
using TabBuilder = std::function<QWidget*(Player& p, GameState& gs, TonvelarApp& app)>;

// The 31 tab ids in the order make_tab compares them.
const std::vector<std::string>& tab_ids();

// Registers the builder of a page; an empty builder removes it. Returns
// false, registering nothing, for an id that is not a tab id.
bool register_tab_builder(const std::string& tab_id, TabBuilder builder);

// The page of a tab id; ids are compared exactly ("Kalender" is no id).
// A builder's exception reaches the caller.
QWidget* make_tab(const std::string& tab_id, Player& p, GameState& gs, TonvelarApp& app);

// "── TITLE ──" in the colour (ORANGE when empty), a line, the hint.
BgWidget* _stub_tab(const QString& title, const QString& color = {}, const QString& hint = {});

}  // namespace tv::ui
