#pragma once
// A venue video played in a window of its own, looping and without sound
// (safe on a machine with no sound device), until the window closes.

#include <QDialog>
#include <QString>

#include <memory>

class QPushButton;

namespace tv::media {
class MediaPlayer;
}

namespace tv::editor {

class VideoPreview : public QDialog {
public:
    VideoPreview(const QString& path, QWidget* parent = nullptr);
    ~VideoPreview() override;
    // Qt's player underneath; nullptr without the players' module.
    QObject* player() const;

private:
    void toggle();
    void stop();
    std::unique_ptr<media::MediaPlayer> player_;
    QPushButton* play_ = nullptr;
    bool wants_play_ = true;
    bool restarted_ = false;
};

// Shows the preview of `path` and returns when it is closed.
void open_video_preview(const QString& path, QWidget* parent = nullptr);

}  // namespace tv::editor
