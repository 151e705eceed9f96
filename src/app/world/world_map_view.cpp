/*
 * Paints the world map at a size set by its zoom: sea, coastline polygons, planned journeys and a
 * dashed route preview, then one marker per city with its reputation ring, selection ring,
 * reputation number and name shield. Geometry, colours and thresholds come from the tv::world_map
 * helpers; this widget only paints them and handles input. A left drag scrolls the owning scroll
 * area, and a press released without moving more than 3 pixels counts as a click that picks a city
 * through on_city_clicked. Wheel turns go out through on_wheel as single steps. Zoom arrives
 * through set_zoom, and the selection and preview come from the owning page.
 */
#include "app/world/world_map_view.hpp"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "app/frame/crash_guard.hpp"
#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/base/utf8.hpp"
#include "core/content/world_venues.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace wm = tv::world_map;

namespace {

// Converts a world_map colour to a QColor.
QColor colour(wm::Rgb c) { return QColor(c.r, c.g, c.b); }

// The map's lettering: the Orbitron file when the player supplies it in the
// assets, else the theme's font; bold either way.
QFont map_font(int px) {
    // Resolved once, on the first call, and reused for every later size; the font file is added
    // only when it exists.
    static const QString family = [] {
        const auto file = asset_path("Orbitron-Bold.ttf");
        const int id = std::filesystem::exists(file)
                           ? QFontDatabase::addApplicationFont(QString::fromStdString(file.string()))
                           : -1;
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? pal().FONT_FAMILY : families.front();
    }();
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(true);
    return f;
}

// Looks up the translation key "cityname_" plus the id. A result equal to the key, or empty,
// counts as missing, and the upper-cased city name is used instead.
QString city_label(const WorldCity& c) {
    const std::string key = "cityname_" + c.id;
    const std::string text = t(key);
    return QString::fromStdString(text != key && !text.empty() ? text : utf8::to_upper(c.name));
}

}  // namespace

// The widget gets a fixed size from the initial zoom. It is opaque because paintEvent fills every
// exposed rectangle with sea.
WorldMapView::WorldMapView(const Player& player, QScrollArea* scroll, QWidget* parent)
    : QWidget(parent), player_(player), scroll_(scroll) {
    setObjectName("map_view");
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const wm::MapSize size = wm::map_size(zoom_);
    setFixedSize(size.w, size.h);
}

// Resizes and repaints; the coastline cache is rebuilt at the next paint because coast_zoom_ no
// longer matches.
void WorldMapView::set_zoom(double zoom) {
    zoom_ = zoom;
    const wm::MapSize size = wm::map_size(zoom_);
    setFixedSize(size.w, size.h);
    update();
}

// Each leg is drawn as the pieces leg_pieces gives (split into dashes when dashed) plus a dot at
// its end. Legs with an end missing from the city table are skipped. save and restore keep the
// line pen for the next leg.
void WorldMapView::paint_route(QPainter& painter, const Route& route, wm::Rgb c, int width, bool dashed) const {
    const wm::MapSize size = wm::map_size(zoom_);
    painter.setPen(QPen(colour(c), width, Qt::SolidLine, Qt::FlatCap));
    for (const TravelLeg& leg : route) {
        const WorldCity* from = world_city(leg.from);
        const WorldCity* to = world_city(leg.to);
        if (!from || !to) continue;  // a hub outside the city table
        const wm::Point a = wm::marker_centre(*from, size);
        const wm::Point b = wm::marker_centre(*to, size);
        for (const wm::Piece& piece : wm::leg_pieces(a, b, dashed))
            painter.drawLine(QPointF(piece.from.x, piece.from.y), QPointF(piece.to.x, piece.to.y));
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour(c));
        painter.drawEllipse(QPointF(b.x, b.y), wm::ROUTE_DOT_RADIUS, wm::ROUTE_DOT_RADIUS);
        painter.restore();
    }
}

void WorldMapView::paintEvent(QPaintEvent* event) {
    // Counts the paints.
    ++paints_;
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.fillRect(event->rect(), colour(wm::SEA_COLOUR));
    painter.setRenderHint(QPainter::Antialiasing);
    const wm::MapSize size = wm::map_size(zoom_);

    // Rebuilds the coastline only after a zoom change. Example: a map 2000 pixels wide gives fx
    // 0.2, so x 5000 lands at 1000. Rings are flat x,y pairs; an odd trailing value is dropped by
    // the loop bound.
    if (coast_zoom_ != zoom_) {
        // Points are tenths of the 1000 × 500 frame.
        const double fx = size.w / 10000.0, fy = size.h / 5000.0;
        coast_.clear();
        for (const auto& ring : wm::world_outline().rings) {
            Ring r;
            r.points.reserve(int(ring.size() / 2));
            for (std::size_t i = 0; i + 1 < ring.size(); i += 2) r.points.append(QPointF(ring[i] * fx, ring[i + 1] * fy));
            // The bounds grow by one pixel on each side to cover the pen.
            r.bounds = r.points.boundingRect().adjusted(-1, -1, 1, 1);
            coast_.push_back(std::move(r));
        }
        coast_zoom_ = zoom_;
    }
    painter.setPen(QPen(colour(wm::COAST_COLOUR), 1));
    painter.setBrush(colour(wm::LAND_COLOUR));
    const QRectF exposed(event->rect());
    // Rings whose bounds miss the exposed rectangle are not drawn.
    for (const Ring& r : coast_)
        if (r.bounds.intersects(exposed)) painter.drawPolygon(r.points);
    painter.setBrush(Qt::NoBrush);

    // Planned journeys are drawn solid, then the dashed preview on top of them.
    for (const TravelPlanEntry& e : player_.travel_plan)
        if (e.status == "planned") paint_route(painter, e.route, wm::TRIP_COLOUR, wm::TRIP_ROUTE_WIDTH, false);
    if (preview_) paint_route(painter, *preview_, wm::ROUTE_PREVIEW_COLOUR, wm::PREVIEW_ROUTE_WIDTH, true);

    for (const WorldCity& c : WORLD_CITIES()) {
        const wm::Point m = wm::marker_centre(c, size);
        wm::MarkerState state;
        // A locked city gets only its square, with no ring, number or name.
        state.locked = c.stage_min > player_.stage;
        state.current = c.id == player_.current_city;
        // A trip mark needs a planned journey ending here; a gig mark needs an accepted offer in
        // this city.
        state.trip = std::any_of(player_.travel_plan.begin(), player_.travel_plan.end(), [&](const TravelPlanEntry& e) {
            return e.status == "planned" && e.destination == c.id;
        });
        state.gig = std::any_of(player_.booking_offers.begin(), player_.booking_offers.end(),
                                [&](const BookingOffer& o) { return o.accepted && o.city_id == c.id; });
        state.selected = c.id == selected_;
        const wm::MarkerLook look = wm::marker_look(c.region, state, zoom_);
        const int s = look.half;
        const QRect square(m.x - s, m.y - s, 2 * s, 2 * s);
        if (state.locked) {
            painter.setPen(QPen(colour(look.outline), 1));
            painter.setBrush(colour(look.fill));
            painter.drawRect(square);
            continue;
        }
        const int rep = player_.city_rep ? player_.city_rep->get(c.id) : 0;
        painter.setBrush(Qt::NoBrush);
        if (rep > 0) {
            const int w = wm::reputation_ring_width(rep);
            // The ring sits outside the square. Example: half-size 5 and width 2 give radius 10.
            const int radius = s + 3 + w;
            painter.setPen(QPen(colour(wm::reputation_colour(rep)), w));
            painter.drawEllipse(QPoint(m.x, m.y), radius, radius);
        }
        if (state.selected) {
            painter.setPen(QPen(colour(wm::region_colour(c.region)), 1));
            painter.drawEllipse(QPoint(m.x, m.y), s + 6, s + 6);
        }
        painter.setPen(QPen(colour(look.outline), look.outline_width));
        painter.setBrush(colour(look.fill));
        painter.drawRect(square);
        if (look.cross) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawLine(m.x - s + 2, m.y - s + 2, m.x + s - 2, m.y + s - 2);
            painter.drawLine(m.x - s + 2, m.y + s - 2, m.x + s - 2, m.y - s + 2);
        }
        // The number is centred under the marker, in a box two pixels wider than the text.
        if (rep > 0 && wm::shows_reputation_number(zoom_, state.selected)) {
            painter.setFont(map_font(wm::reputation_font_px(zoom_)));
            painter.setPen(colour(wm::reputation_colour(rep)));
            const QString text = QString::number(rep);
            const QFontMetrics fm(painter.font());
            const int w = fm.horizontalAdvance(text);
            painter.drawText(QRect(m.x - w / 2 - 1, m.y + s + 4, w + 2, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                             text);
        }
        // The shield is centred on the label offset with 10 pixels of padding. The leader line
        // runs from the marker side facing the shield down to the shield's bottom and across to
        // its near edge, right-hand labels starting from the right side of the marker.
        if (wm::shows_names(zoom_)) {
            painter.setFont(map_font(wm::name_font_px(zoom_)));
            const QString name = city_label(c);
            const QFontMetrics fm(painter.font());
            const int w = fm.horizontalAdvance(name) + 10, h = fm.height() + 10;
            const wm::Point off = wm::label_offset(c.id);
            const QRect shield(m.x + off.x - w / 2, m.y + off.y - h / 2, w, h);
            const int bottom = shield.y() + h;
            painter.setPen(QPen(colour(look.outline), wm::leader_width(zoom_)));
            painter.setBrush(Qt::NoBrush);
            if (off.x > 0) {
                const QPoint path[] = {{m.x + s, m.y}, {m.x + s, bottom}, {shield.x(), bottom}};
                painter.drawPolyline(path, 3);
            } else {
                const QPoint path[] = {{m.x - s, m.y}, {m.x - s, bottom}, {shield.x() + w, bottom}};
                painter.drawPolyline(path, 3);
            }
            painter.setPen(QPen(colour(look.outline), look.outline_width));
            painter.setBrush(colour(look.shield));
            painter.drawRect(shield);
            painter.setPen(colour(wm::NAME_TEXT_COLOUR));
            painter.drawText(shield, Qt::AlignCenter, name);
        }
    }
}

void WorldMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    drag_.active = true;
    drag_.moved = false;
    // Keeps the global press point and both scroll values, so each move measures from the press
    // and not from the last move.
    drag_.press = event->globalPosition().toPoint();
    drag_.h = scroll_ ? scroll_->horizontalScrollBar()->value() : 0;
    drag_.v = scroll_ ? scroll_->verticalScrollBar()->value() : 0;
    setCursor(Qt::ClosedHandCursor);
}

// Scrolling by the opposite of the pointer's movement makes the map follow the pointer. Once the
// pointer has gone more than 3 pixels on either axis, moved stays set until the next press.
void WorldMapView::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.active) return;
    const QPoint d = event->globalPosition().toPoint() - drag_.press;
    if (std::abs(d.x()) > 3 || std::abs(d.y()) > 3) drag_.moved = true;
    if (scroll_) {
        scroll_->horizontalScrollBar()->setValue(drag_.h - d.x());
        scroll_->verticalScrollBar()->setValue(drag_.v - d.y());
    }
}

void WorldMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !drag_.active) return;
    drag_.active = false;
    setCursor(Qt::PointingHandCursor);
    // Only a press that never moved counts as a click; a drag ends without selecting.
    if (!drag_.moved) guarded("WorldMapTab._map_click", [this, pos = event->position().toPoint()] { click(pos); })();
}

// Always accepted, so the scroll area never scrolls from the wheel. The point is mapped into
// viewport coordinates, the frame the page uses to keep that point fixed while zooming.
void WorldMapView::wheelEvent(QWheelEvent* event) {
    event->accept();
    const int dy = event->angleDelta().y();
    if (dy == 0 || !on_wheel) return;
    const QPoint at = scroll_ ? scroll_->viewport()->mapFromGlobal(event->globalPosition().toPoint())
                              : event->position().toPoint();
    on_wheel(dy > 0 ? 1 : -1, at);
}

// Picks among cities using the player's stage and the zoom; a miss does nothing.
void WorldMapView::click(QPoint pos) {
    const WorldCity* c = wm::pick_city(WORLD_CITIES(), player_.stage, zoom_, {pos.x(), pos.y()});
    if (c && on_city_clicked) on_city_clicked(c->id);
}

}  // namespace tv::ui
