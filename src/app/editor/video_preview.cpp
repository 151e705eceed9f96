#include "app/editor/video_preview.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/editor/editor_kit.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "media/player/player_port.hpp"
#include "media/video/video_convert.hpp"

namespace tv::editor {

namespace {

QPushButton* preview_button(const QString& text, const QString& name) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    set_look(b, "ed_preview_button");
    return b;
}

}  // namespace

VideoPreview::VideoPreview(const QString& path, QWidget* parent) : QDialog(parent) {
    const QFileInfo fi(path);
    setObjectName("ed_video_preview");
    setWindowTitle(ui::tq("ed_video_preview_title", {{"file", fi.fileName().toStdString()}}));
    setFixedSize(720, 340);
    set_look(this, "ed_video_preview");
    use_editor_looks(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(8);

    media::MediaPort* port = media::media_port();
    QWidget* video = port ? port->make_video_widget(nullptr) : new QWidget;
    video->setObjectName("ed_preview_video");
    video->setFixedSize(700, 230);
    set_look(video, "ed_video");
    lay->addWidget(video);

    if (port) {
        player_ = port->make_player(video, this);
        player_->set_volume(0.0);
        player_->set_muted(true);
        // Told to play while it still loads, the GStreamer player now and then
        // stays paused on its first picture, or fails with a stream error, and
        // says it plays all the same; a second play() is then lost on it. So the
        // preview starts once the video has loaded, and a failed start is
        // restarted once by a pause and a play.
        player_->on_status = ui::guarded("VideoPreview.loop", [this](media::PlayStatus st) {
            if (st == media::PlayStatus::end_of_media) {
                player_->set_position(0);
                player_->play();
            } else if (st == media::PlayStatus::loaded && wants_play_ && player_->state() != media::PlayState::playing) {
                player_->play();
            }
        });
        player_->on_error = ui::guarded("VideoPreview.restart", [this] {
            if (restarted_ || !wants_play_) return;
            restarted_ = true;
            player_->pause();
            player_->play();
        });
    }

    auto* row = new QHBoxLayout;
    play_ = preview_button(ui::tq("ed_pause_btn"), "ed_preview_play");
    connect(play_, &QPushButton::clicked, this, ui::guarded("VideoPreview.toggle", [this] { toggle(); }));
    row->addWidget(play_);
    const std::string mb = media::size_mb_text(static_cast<std::uintmax_t>(std::max<qint64>(0, fi.size())));
    auto* info = lbl(ui::tq("ed_preview_info", {{"file", fi.fileName().toStdString()}, {"mb", mb}}), C::GRAY3,
                     ui::sc(10));
    info->setObjectName("ed_preview_info");
    row->addWidget(info, 1);
    auto* close = preview_button(ui::tq("ed_close_btn"), "ed_preview_close");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    lay->addLayout(row);
    // However the window ends, the player stops with it.
    connect(this, &QDialog::finished, this, [this] { stop(); });

    if (player_) player_->set_source(path);
}

VideoPreview::~VideoPreview() { stop(); }

QObject* VideoPreview::player() const { return player_ ? player_->qt_player() : nullptr; }

void VideoPreview::stop() {
    // A stopped player reports its video loaded again, which must not start it.
    wants_play_ = false;
    if (player_) player_->stop();
}

void VideoPreview::toggle() {
    wants_play_ = !wants_play_;
    if (!player_) return;
    if (!wants_play_) {
        player_->pause();
        play_->setText(ui::tq("ed_play_btn"));
        return;
    }
    play_->setText(ui::tq("ed_pause_btn"));
    // Still loading, it starts once loaded.
    if (player_->status() != media::PlayStatus::loading) player_->play();
}

void open_video_preview(const QString& path, QWidget* parent) {
    VideoPreview dlg(path, parent);
    dlg.exec();
}

}  // namespace tv::editor
