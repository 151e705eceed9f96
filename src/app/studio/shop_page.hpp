#pragma once
// The shop page: DJ gear, production gear and software, with the record
// shop as its fourth section. A purchase rebuilds only the section it was
// made in, so the record shop keeps its search meanwhile, and the status bar
// above them, which shows the gear the purchase may have changed.

#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "app/frame/bg_widget.hpp"

class QFrame;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace tv {
struct Player;
class GameState;
struct Outcome;
}  // namespace tv

namespace tv::ui {

class PageContext;
class ScrollWidget;

class ShopTab : public BgWidget {
    Q_OBJECT
public:
    ShopTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    // One article: name over description, quality, price (a number through
    // fmt_money, a text as it stands) and the buy button or the owned mark.
    // The card goes into `list` before it is filled.
    QFrame* _item_row(ScrollWidget* list, const QString& id, const QString& name, const QString& desc, const QString& price,
                      std::optional<double> quality, bool owned, bool can_buy, std::function<void()> on_buy);
    // Builds one section again in its place: "dj", "prod" or "software".
    void _rebuild_subtab(const std::string& tab_id);

    QTabWidget* sections() const { return tabs_; }

private:
    QFrame* status_bar();
    // The status bar made again from the player as the purchase left it.
    void refresh_status();
    ScrollWidget* new_subtab(int at);
    // Fills the section shown now unless it is filled already.
    void fill_current();
    void gear_list(const std::string& cat, ScrollWidget* list);
    void software_list(ScrollWidget* list);
    void answer_purchase(const std::string& tab_id, const Outcome& out);

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    QTabWidget* tabs_ = nullptr;
    QFrame* status_ = nullptr;
    ScrollWidget* lists_[3] = {};  // sections not filled yet
};

BgWidget* make_shop_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
