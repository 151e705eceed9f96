#pragma once
// The dashboard's venue video, painted frame by frame into the room: decoded
// on a thread of its own while the page is on screen and only then, with no
// video surface of its own. Its frames already have the room's size.

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

class QTimer;

namespace tv::media {
class VideoLoop;
}

namespace tv::ui {

class VenueVideo : public QWidget {
    Q_OBJECT
public:
    VenueVideo(std::filesystem::path file, QSize size, QWidget* parent = nullptr);
    ~VenueVideo() override;

    // Called once, on the GUI thread, when the file cannot be played.
    std::function<void(const QString& why)> on_error;

    // The frame on show; null until the first one is decoded.
    const QImage& frame() const { return frame_; }
    // Frames decoded so far (none before the first showing).
    long decoded() const;
    // Whether frames are being taken (only while shown).
    bool playing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();

    const std::filesystem::path file_;
    std::unique_ptr<media::VideoLoop> loop_;  // from the first showing on
    QImage frame_;
    QTimer* timer_;
};

}  // namespace tv::ui
