#pragma once
// The settings: the background music's volume, mute and the player's own
// files, the language, the catalogue's state and a few facts of the game.

#include "app/frame/bg_widget.hpp"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;
class MusicService;

// The slider's place for a volume 0..1: the whole percent, half to even
// (29 % stays 29, where cutting the fraction gave 28).
int volume_percent(double volume);

class SettingsTab : public BgWidget {
    Q_OBJECT
public:
    SettingsTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    void volume_moved(int value);
    void mute_pressed();
    void own_music_pressed();
    void language_chosen(int index);

private:
    void show_mute(bool muted);
    void show_own_music();
    QWidget* music_section();
    QWidget* catalogue_box();
    QWidget* info_section(const Player& p, const GameState& gs);

    PageContext& app_;
    MusicService* music_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* value_ = nullptr;
    QPushButton* mute_ = nullptr;
    QPushButton* own_ = nullptr;
    QLabel* own_hint_ = nullptr;
    QComboBox* language_ = nullptr;
    bool moving_ = false;
};

BgWidget* make_settings_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
