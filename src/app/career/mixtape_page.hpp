#pragma once
// The mixtape page: a tracklist compiled from the collection, scored for a
// residency club; mixtapes kept and handed in with the open applications.
// The studio shows it as an inner tab, the tab id `mixtape` on its own.

#include <optional>
#include <string>
#include <vector>

#include "app/frame/bg_widget.hpp"
#include "core/base/json_io.hpp"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class LazyList;
class PageContext;
class ScrollWidget;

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
    // The records the collection list shows, in its order.
    const std::vector<Json>& shown_records() const { return shown_; }

private:
    void build_panels();
    void add_library_card(size_t i);
    void after_tracklist_change();
    void hand_in(size_t app_index, size_t mixtape_index, bool from_saved_card);
    void confirm_delete(size_t mixtape_index);
    std::optional<std::string> chosen_club_id() const;
    const Json* chosen_club() const;

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    std::vector<Json> tracklist_;
    std::vector<Json> shown_;
    std::vector<Json> clubs_;
    QComboBox* style_ = nullptr;
    LazyList* library_ = nullptr;
    QLabel* track_title_ = nullptr;
    ScrollWidget* track_list_ = nullptr;
    QLabel* score_ = nullptr;
    QLabel* grade_ = nullptr;
    QLabel* detail_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* club_ = nullptr;
    QLabel* club_line_ = nullptr;
    QLabel* chance_ = nullptr;
    ScrollWidget* saved_ = nullptr;
    ScrollWidget* apps_ = nullptr;
};

BgWidget* make_mixtape_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
