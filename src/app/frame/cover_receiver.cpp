/*
 * Turns PNG bytes from a cover download into a pixmap on a label that may already be gone.
 */
#include "app/frame/cover_receiver.hpp"

#include <QLabel>
#include <QPixmap>

#include "app/frame/crash_guard.hpp"
#include "core/base/console.hpp"

namespace tv::ui {

CoverReceiver::CoverReceiver(QLabel* label) : label_(label) {}

void CoverReceiver::on_data(const QByteArray& data) {
    guard("CoverReceiver.on_data", [&] {
        // The QPointer reads null once the label is deleted, so data that arrives late is logged
        // and dropped.
        if (!label_) {
            log_tagged("CoverReceiver", "label no longer exists");
            return;
        }
        QPixmap pix;
        if (!pix.loadFromData(data, "PNG")) {
            log_tagged("CoverReceiver", "unreadable image data (" + std::to_string(data.size()) + " bytes)");
            return;
        }
        label_->setPixmap(pix);
        // repaint paints at once instead of waiting for the next update pass.
        label_->repaint();
    });
}

}  // namespace tv::ui
