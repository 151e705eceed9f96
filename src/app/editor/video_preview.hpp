#pragma once
// A venue video played in a window of its own, looping and without sound
// (safe on a machine with no sound device), until the window closes.

#include <QDialog>
#include <QString>

class QAudioOutput;
class QMediaPlayer;
class QPushButton;

namespace tv::editor {

class VideoPreview : public QDialog {
public:
    VideoPreview(const QString& path, QWidget* parent = nullptr);
    ~VideoPreview() override;
    QMediaPlayer* player() const { return player_; }
    QAudioOutput* audio() const { return audio_; }

private:
    void toggle();
    void stop();
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QPushButton* play_ = nullptr;
    bool wants_play_ = true;
    bool restarted_ = false;
};

// Shows the preview of `path` and returns when it is closed.
void open_video_preview(const QString& path, QWidget* parent = nullptr);

}  // namespace tv::editor
