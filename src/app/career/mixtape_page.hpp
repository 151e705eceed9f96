#pragma once
// The mixtape page: a tracklist compiled from the collection, scored for a
// residency club; mixtapes kept and handed in with the open applications.
// The studio shows it as an inner tab, the tab id `mixtape` on its own.

#include <optional>
#include <string>
#include <vector>

#include "app/frame/bg_widget.hpp"
#include "core/base/json_io.hpp"

class QFrame;
class QPushButton;
class QLabel;
class QLineEdit;
class QPainter;
class QRect;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class CardList;
class ChoiceBox;
class LazyList;
class PageContext;

class MixtapeTab : public BgWidget {
public:
    MixtapeTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    // The page's parts, each rebuilt from the player and the working tracklist.
    void rebuild_library();
    void rebuild_tracklist();
    void update_analyse();
    void update_chance();
    void update_club_info();
    void rebuild_saved();
    void rebuild_apps();
    void _save_mixtape();

    // Adds a collection record to the tracklist, or takes it out again.
    void toggle_track(const Json& record);
    const std::vector<Json>& tracklist() const { return tracklist_; }
    // How many records the collection list offers (those not in the tracklist).
    size_t visible_records() const;
    // The painted collection and tracklist, for clicking a row's button.
    CardList* library_list() const { return library_; }
    CardList* track_list() const { return track_list_; }

private:
    void build_panels();
    void list_library();
    void paint_library_row(QPainter& painter, const QRect& box, size_t row) const;
    void paint_track_row(QPainter& painter, const QRect& box, size_t row) const;
    void add_saved_card(size_t i);
    void add_app_row(size_t r);
    void hand_in(size_t app_index, size_t mixtape_index, bool from_saved_card);
    void confirm_delete(size_t mixtape_index);
    std::optional<std::string> chosen_club_id() const;
    const Json* chosen_club() const;

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    std::vector<Json> tracklist_;
    std::vector<Json> shown_;      // the collection as filtered and sorted
    std::vector<size_t> listed_;  // rows of the collection list: shown_ less the tracklist
    std::vector<Json> clubs_;
    ChoiceBox* style_ = nullptr;
    CardList* library_ = nullptr;
    QLabel* track_title_ = nullptr;
    CardList* track_list_ = nullptr;
    bool harmonic_ = false;
    QLabel* score_ = nullptr;
    QLabel* grade_ = nullptr;
    QLabel* detail_ = nullptr;
    QLineEdit* name_ = nullptr;
    ChoiceBox* club_ = nullptr;
    QLabel* club_line_ = nullptr;
    QLabel* chance_ = nullptr;
    LazyList* saved_ = nullptr;
    LazyList* apps_ = nullptr;
    std::vector<size_t> waiting_;  // the applications the saved cards offer
    struct AppRow {
        enum Kind { waiting_heading, waiting, submitted_heading, submitted } kind;
        size_t app;
    };
    std::vector<AppRow> app_rows_;
};

BgWidget* make_mixtape_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
