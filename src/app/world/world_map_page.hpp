#pragma once
// The world map page: the map with its zoom, the city last clicked in the
// panel beside it (reputation, the route from here and a trip to book, the
// city's clubs) and the legend. Zoom, selection and scroll live as long as
// the page; a booked trip builds it anew.
#include <optional>
#include <string>

#include "app/frame/bg_widget.hpp"
#include "core/player/travel_plan.hpp"

class QLabel;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;

namespace tv {
struct Player;
class GameState;
struct WorldCity;
}  // namespace tv

namespace tv::ui {

class PageContext;
class WorldMapView;

class WorldMapTab : public BgWidget {
    Q_OBJECT
public:
    WorldMapTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    WorldMapView* view() const { return view_; }
    // Zooms by a step, keeping the scroll position's share; from the wheel
    // the point under the pointer stays where it is.
    void do_zoom(double delta, std::optional<QPoint> pointer = std::nullopt);
    void show_city_detail(const WorldCity& city);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void select_city(const std::string& city_id);
    void book_trip(const std::string& city_id, int week);
    void rent_offer(QVBoxLayout* col, const WorldCity& city);

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    QScrollArea* scroll_ = nullptr;
    WorldMapView* view_ = nullptr;
    QLabel* zoom_text_ = nullptr;
    QWidget* panel_ = nullptr;
    QVBoxLayout* panel_column_ = nullptr;
    QWidget* detail_ = nullptr;
    bool centred_ = false;
};

BgWidget* make_world_map_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
