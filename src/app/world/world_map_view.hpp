#pragma once
// The world map drawn as vectors at the page's zoom: the coastline, the
// planned trips and the route preview, the city markers with their
// reputation rings, numbers and names. It sits in a scroll area, which it
// drags by the mouse and zooms by the wheel; a click without a drag picks a
// city. Drawing and picking share the map rules of the core.
#include <QPolygonF>
#include <QRectF>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/growth/world_map.hpp"
#include "core/player/travel_plan.hpp"

class QScrollArea;

namespace tv {
struct Player;
}

namespace tv::ui {

class WorldMapView : public QWidget {
    Q_OBJECT
public:
    WorldMapView(const Player& player, QScrollArea* scroll, QWidget* parent = nullptr);

    double zoom() const { return zoom_; }
    // Sets the zoom (already stepped and held in range) and resizes to it.
    void set_zoom(double zoom);
    const std::string& selected() const { return selected_; }
    void set_selected(const std::string& city_id) { selected_ = city_id; update(); }
    void set_route_preview(std::optional<Route> route) { preview_ = std::move(route); update(); }
    // How many times the map has been painted (tests wait on it).
    int paints() const { return paints_; }

    // A click on the map that picked a city; a wheel step up (+1) or down (-1)
    // at a point of the viewport.
    std::function<void(const std::string& city_id)> on_city_clicked;
    std::function<void(int step, QPoint viewport_pos)> on_wheel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void paint_route(QPainter& painter, const Route& route, world_map::Rgb colour, int width, bool dashed) const;
    void click(QPoint pos);

    const Player& player_;
    QScrollArea* scroll_;
    double zoom_ = world_map::ZOOM_START;
    std::string selected_;
    std::optional<Route> preview_;
    // The coastline at the current zoom, made once per zoom: one polygon per
    // ring with its bounds, so a paint draws only the rings it exposes.
    struct Ring {
        QPolygonF points;
        QRectF bounds;
    };
    std::vector<Ring> coast_;
    double coast_zoom_ = -1;
    struct Drag {
        bool active = false;
        bool moved = false;
        QPoint press;
        int h = 0, v = 0;
    } drag_;
    int paints_ = 0;
};

}  // namespace tv::ui
