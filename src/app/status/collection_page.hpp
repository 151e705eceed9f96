#pragma once
// The record collection: the week's hot style, the records searched,
// filtered and sorted in one painted list, each with its sell button, and
// the button that sells every faded record at once.

#include <optional>
#include <vector>

#include "app/frame/bg_widget.hpp"
#include "app/frame/card_list.hpp"
#include "core/game/collection.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;

class CollectionTab : public BgWidget {
    Q_OBJECT
public:
    CollectionTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    // Lists the records again from the search, the filter and the sort.
    void refresh();
    // The records listed, as positions in the collection.
    const std::vector<size_t>& listed() const { return listed_; }
    CardList* list() const { return list_; }
    const CoverCache& covers() const { return covers_; }

private:
    void paint_row(QPainter& painter, const QRect& box, size_t row);
    void sell(size_t row);
    void sell_all();
    void update_sums();

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    HotStyle hot_;
    bool harmonic_ = false;
    // The collection as listed and summed, made again when it changes.
    std::optional<CollectionIndex> index_;
    std::vector<size_t> listed_;
    CoverCache covers_{48};
    QComboBox* sort_ = nullptr;
    QLineEdit* search_ = nullptr;
    QCheckBox* faded_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* sums_ = nullptr;
    QLabel* empty_ = nullptr;
    CardList* list_ = nullptr;
};

BgWidget* make_collection_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
