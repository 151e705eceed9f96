#pragma once
// The set planner: up to twelve records from the collection for each booked
// gig or residency, marked by how they fit the venue and scored as a set.
// The page edits a working copy; only Save and Clear store it.

#include <optional>
#include <string>
#include <vector>

#include "app/frame/bg_widget.hpp"
#include "core/base/json_io.hpp"
#include "core/game/set_planning.hpp"

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;
class LazyList;
class ScrollWidget;

class SetPlanerTab : public BgWidget {
    Q_OBJECT
public:
    SetPlanerTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    const std::vector<Json>& current_set() const { return set_; }
    const std::vector<Json>& shown_collection() const { return shown_; }
    void add_track(const Json& track);
    void remove_track(size_t index);
    void save();
    void clear();
    void choose_booking(int index);
    void toggle_style(const QString& word);
    QLineEdit* search_field() const { return search_; }

private:
    void _refresh_set();
    void _refresh_library(const QString& q);
    QHBoxLayout* booking_chooser();
    void fill_set_panel(QFrame* left);
    void fill_library_panel(QFrame* right);
    // The collection is built a screenful at a time as it is scrolled.
    void add_library_card(size_t i);
    static constexpr size_t LIBRARY_CHUNK = 12;

    Player& p_;
    PageContext& app_;
    std::vector<SetBooking> bookings_;
    int chosen_ = 0;
    std::vector<Json> set_;
    std::vector<Json> shown_;
    std::optional<std::string> style_;
    VenueGenreProfile profile_;

    QLabel* set_head_ = nullptr;
    QLabel* expected_ = nullptr;
    QLabel* score_ = nullptr;
    QLabel* warnings_ = nullptr;
    QLabel* count_ = nullptr;
    QLineEdit* search_ = nullptr;
    ScrollWidget* set_list_ = nullptr;
    LazyList* lib_list_ = nullptr;
};

}  // namespace tv::ui
