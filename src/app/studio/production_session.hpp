#pragma once
// The studio session: a modal minigame in four phases (beat, melody, mix,
// decisions) that turns the week's production time into a named track. The
// rules live in core/game/production; the dialog shows them, times them and
// passes the player's clicks on. Every timer belongs to the dialog and acts
// only while it is open.

#include <QDialog>

#include <vector>

#include "core/game/production.hpp"

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;
class QVBoxLayout;

namespace tv {
class GameState;
struct Player;
}  // namespace tv

namespace tv::ui {

class PageContext;

class StudioSessionDialog : public QDialog {
    Q_OBJECT
public:
    StudioSessionDialog(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    const StudioSession& session() const { return s_; }
    bool click_locked() const { return click_lock_; }
    int clicks() const { return static_cast<int>(points_.size()); }
    // The incident popup while it is open (tests answer it).
    QDialog* incident_popup() const { return popup_; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Phases 1 to 3 and the step between them.
    void show_quality();
    QVBoxLayout* fresh_frame();
    void set_action(const QString& text, void (StudioSessionDialog::*handler)());
    void set_status(int phase, const QString& title, const QString& colour);
    void start_beat();
    void move_bar();
    void beat_click();
    void start_melody();
    void show_sequence();
    void note_clicked(const std::string& note);
    void start_mix();
    void finish_mix_phase();
    // The step after a phase: an incident may come up, the next phase follows.
    void start_melody_step();
    void melody_done();
    void mix_done();
    void between_phases(void (StudioSessionDialog::*next)());
    void show_incident(const StudioIncident& incident);
    // After `ms`, runs `step` unless the session has been closed by then.
    void later(int ms, void (StudioSessionDialog::*step)());

    // Phase 4 and the finish.
    void start_decisions();
    void update_preview();
    ProductionChoice current_choice() const;
    void confirm();
    void show_finished();
    void name_track();

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    StudioSession s_;
    bool closed_ = false;

    QLabel* quality_label_ = nullptr;
    QProgressBar* quality_bar_ = nullptr;
    QLabel* status_ = nullptr;
    QFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    QPushButton* action_ = nullptr;
    QLabel* result_ = nullptr;
    QDialog* popup_ = nullptr;

    // Phase 1.
    QTimer* bar_timer_ = nullptr;
    QProgressBar* beat_bar_ = nullptr;
    QLabel* beat_result_ = nullptr;
    int bar_val_ = 0;
    int bar_dir_ = 1;
    bool click_lock_ = false;
    std::vector<double> points_;
    // Phase 2.
    QLabel* sequence_label_ = nullptr;
    QLabel* input_label_ = nullptr;
    std::vector<QPushButton*> note_buttons_;
    std::vector<std::string> input_;
    // Phase 3.
    std::vector<QSlider*> sliders_;
    // Phase 4 and the naming.
    std::vector<QButtonGroup*> groups_;
    std::vector<std::vector<std::string>> group_ids_;
    QLabel* preview_ = nullptr;
    QLabel* cost_ = nullptr;
    QLineEdit* name_edit_ = nullptr;
};

// Opens the session on the window and, once it is closed, spends the week's
// production when the unlicensed software crashed at the start and builds
// the studio page again.
void run_production_session(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
