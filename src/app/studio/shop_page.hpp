#pragma once
// The shop page: DJ gear, production gear and software, with the record
// shop as its fourth section. A purchase rebuilds only the section it was
// made in, so the record shop keeps its search meanwhile.

#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "app/frame/bg_widget.hpp"

class QFrame;
class QTabWidget;
class QWidget;

namespace tv {
struct Player;
class GameState;
struct Outcome;
}  // namespace tv

namespace tv::ui {

class PageContext;

class ShopTab : public BgWidget {
    Q_OBJECT
public:
    ShopTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    // One article: name over description, quality, price (a number through
    // fmt_money, a text as it stands) and the buy button or the owned mark.
    QFrame* _item_row(const QString& id, const QString& name, const QString& desc, const QString& price,
                      std::optional<double> quality, bool owned, bool can_buy, std::function<void()> on_buy);
    // Builds one section again in its place: "dj", "prod" or "software".
    void _rebuild_subtab(const std::string& tab_id);

    QTabWidget* sections() const { return tabs_; }

private:
    QWidget* status_bar();
    QWidget* build_subtab(const std::string& tab_id);
    QWidget* gear_list(const std::string& cat);
    QWidget* software_list();
    void answer_purchase(const std::string& tab_id, const Outcome& out);

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    QTabWidget* tabs_ = nullptr;
};

BgWidget* make_shop_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
