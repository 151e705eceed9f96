/*
 * Holds the UI scale and the screen factor as atomics and turns pixel sizes into scaled whole
 * pixels.
 */
#include "app/frame/scale.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/base/numbers.hpp"

namespace tv::ui {

namespace {
std::atomic<double> g_scale{1.0};
std::atomic<double> g_screen{1.0};
}

void set_scale(double factor) {
    // std::clamp would pass NaN through unchanged, so NaN falls back to 1.0. Infinities clamp to
    // 0.8 or 2.0.
    if (std::isnan(factor)) factor = 1.0;
    g_scale = std::clamp(factor, 0.8, 2.0);
}

double ui_scale() { return g_scale; }

void set_screen_factor(double factor) { g_screen = std::isfinite(factor) && factor > 0 ? factor : 1.0; }

double screen_factor() { return g_screen; }

int sc(double px) {
    // At scale 1.25, sc(10) gives 12 (12.5 truncated). At scale 1.0, sc(0.5) gives 0, which is
    // raised to 1.
    const double v = std::trunc(px * g_scale.load());
    return v < 1.0 ? 1 : static_cast<int>(v);
}

QPoint centred_in(const QRect& area, const QSize& size) {
    return QPoint(area.x() + static_cast<int>(floor_div(area.width() - size.width(), 2)),
                  area.y() + static_cast<int>(floor_div(area.height() - size.height(), 2)));
}

}  // namespace tv::ui
