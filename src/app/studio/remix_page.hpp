#pragma once
// The remix page: the commissions offered, accepted or declined, and for
// the one accepted the player's choices, the wave cut and the delivery. It
// is a page of its own and the studio's third inner tab; after every action
// it continues as the page of its own.

#include <string>
#include <utility>
#include <vector>

#include "app/frame/bg_widget.hpp"
#include "core/career/remix.hpp"

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;
class WaveCutPanel;

class RemixTab : public BgWidget {
    Q_OBJECT
public:
    RemixTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    // What the delivery hands over: the choices and the last run's score.
    const RemixDecisions& decisions() const { return decisions_; }
    // The minigame; nullptr without an active remix.
    WaveCutPanel* wave_panel() const { return panel_; }

    void deliver();

private:
    void fill_offers(QWidget* left);
    void add_offer_card(QVBoxLayout* list, const RemixOffer& o);
    void add_delivered_row(QVBoxLayout* list, const RemixOffer& o);
    void fill_active(QWidget* right);
    void add_choice_row(QHBoxLayout* line, const char* key, const QString& label,
                        const std::vector<std::pair<std::string, QString>>& values);
    std::string& choice_field(const std::string& key);
    void choose(const char* key, const std::string& value);
    void lock_effort(bool locked);

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    RemixDecisions decisions_;
    WaveCutPanel* panel_ = nullptr;
    QPushButton* submit_ = nullptr;
};

BgWidget* make_remix_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
