#pragma once
// The home page of a running game: the room (the venue while a gig is
// booked, else the studio), key figures, progress to the next stage, skills
// and burnout, and a column of statistics. It changes nothing in the game.

#include <QPixmap>

#include "app/frame/bg_widget.hpp"

class QFrame;
class QLabel;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;
class VenueVideo;

class DashboardTab : public BgWidget {
    Q_OBJECT
public:
    DashboardTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);
    ~DashboardTab() override;

    static int _studio_level(const Player& p);
    static QPixmap _placeholder_studio(const Player& p, int W, int H);
    static QPixmap _placeholder_venue(const Player& p, int W, int H);

    QLabel* room_label() const { return room_; }
    // The venue video while the room shows it, else null.
    VenueVideo* video() const { return video_; }
    // What the room shows: "video", "picture" or "placeholder".
    QString room_kind() const { return room_kind_; }

private:
    QFrame* room_box(const Player& p);
    void _fill_visual(const Player& p);
    void _play_video(const QString& path);
    void _show_image(const QPixmap& pix);

    QLabel* room_ = nullptr;
    VenueVideo* video_ = nullptr;
    QString room_kind_;
    const Player* p_;
};

}  // namespace tv::ui
