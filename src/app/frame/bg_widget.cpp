#include "app/frame/bg_widget.hpp"

#include <QPainter>
#include <QPixmap>

#include <optional>

#include "app/frame/crash_guard.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/paths.hpp"

namespace tv::ui {

namespace {
// Decoded once and held for the run; while the file is missing, every paint
// looks for it again.
std::optional<QPixmap> g_picture;
// The picture scaled to cover the last page size painted: every page has the
// same size, and a page repaints a part of itself at every hover, while
// scaling the whole picture takes milliseconds at any size but the file's.
std::optional<QPixmap> g_scaled;

const QPixmap* picture() {
    if (!g_picture) {
        QPixmap p(q(asset_path("game_bg.png").string()));
        if (p.isNull()) return nullptr;
        g_picture = p;
    }
    return &*g_picture;
}
}  // namespace

// Everything on a page lets the picture through: the global style sheet
// says so (see build_qss), below the kit's named looks. A sheet of the page's
// own would outrank every look of the global one.
BgWidget::BgWidget(QWidget* parent) : QWidget(parent) {}

void BgWidget::forget_picture() {
    g_picture.reset();
    g_scaled.reset();
}

void BgWidget::paintEvent(QPaintEvent*) {
    guard("BgWidget.paintEvent", [&] {
        QPainter painter(this);
        const QPixmap* pic = picture();
        if (!pic) {
            painter.fillRect(rect(), QColor(pal().BG));
            return;
        }
        const QSize cover = pic->size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        if (!g_scaled || g_scaled->size() != cover)
            g_scaled = pic->scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawPixmap(centred_in(rect(), g_scaled->size()), *g_scaled);
        painter.fillRect(rect(), QColor(6, 6, 14, 60));
    });
}

}  // namespace tv::ui
