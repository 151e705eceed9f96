#include "app/week/venue_video.hpp"

#include <QPainter>
#include <QTimer>

#include "app/frame/crash_guard.hpp"
#include "media/player/video_port.hpp"

namespace tv::ui {

namespace {
// How soon to look again while the first frame is still being decoded.
constexpr int kWaitMs = 10;
}  // namespace

VenueVideo::VenueVideo(std::filesystem::path file, QSize size, QWidget* parent)
    : QWidget(parent), file_(std::move(file)), timer_(new QTimer(this)) {
    setObjectName("venue_video");
    setFixedSize(size);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, guarded("DashboardTab.video_frame", [this] { tick(); }));
}

VenueVideo::~VenueVideo() = default;

long VenueVideo::decoded() const { return loop_ ? loop_->decoded() : 0; }

bool VenueVideo::playing() const { return timer_->isActive(); }

void VenueVideo::showEvent(QShowEvent*) {
    // The thread starts with the first showing: a page built and never shown
    // decodes nothing.
    if (!loop_) loop_ = std::make_unique<media::VideoLoop>(file_, size());
    if (!timer_->isActive()) timer_->start(0);
}

void VenueVideo::hideEvent(QHideEvent*) {
    // Nothing more is taken, so the thread decodes nothing more.
    timer_->stop();
}

void VenueVideo::tick() {
    if (!loop_) return;
    if (auto got = loop_->take()) {
        frame_ = std::move(got->image);
        // Every pixel is the frame's: nothing behind it is painted again.
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        update();
        timer_->start(got->duration_ms);
        return;
    }
    if (const std::string why = loop_->error(); !why.empty()) {
        loop_.reset();
        if (on_error) on_error(QString::fromStdString(why));
        return;
    }
    timer_->start(kWaitMs);
}

void VenueVideo::paintEvent(QPaintEvent*) {
    // Dark (the room's frame shows through) until the first frame is there.
    if (frame_.isNull()) return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), frame_);
}

}  // namespace tv::ui
