#pragma once
// The record shop: the scanned music catalogue as records to buy, searched
// by text and style, fifty cards a page. Embedded covers are decoded and
// scaled on the thread pool, covers known only by address come through the
// frame's cover workers; the GUI thread only puts finished pictures up.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game/shop.hpp"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;
class LazyList;

// What the pool made of a record's embedded cover.
struct DecodedCover {
    bool decoded = false;  // false: no picture in it (a download may stand in)
    QImage picture;        // 80 × 80, when it could be scaled
    std::string error;     // why a decoded picture could not be scaled
};

// Base64 text, then the picture in it, scaled to 80 × 80 (Lanczos).
DecodedCover decode_cover_b64(const std::string& b64);

// Whether a card or line was taken out of the list (a bought record's card);
// one merely not shown yet, in a section out of view, still counts.
bool put_away(const QWidget* w);

class RecordShop : public QWidget {
    Q_OBJECT
public:
    RecordShop(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    // A new search with the text and style the bar shows now.
    void search();
    // The page after what is shown.
    void load_more();
    // Searches again when fewer than five entries are left to see.
    void refill_check();

    LazyList* results() const { return list_; }
    // Records of the list not bought since the search (made or still to be).
    std::size_t shown() const { return rows_.size() - bought_; }
    // Embedded covers still being decoded (tests and the benchmark wait for 0).
    int covers_pending() const;

private:
    void build_search_bar(QVBoxLayout* col);
    void add_rows(const RecordShopPage& page);
    void add_more(std::size_t left);
    void record_card(std::size_t n);
    void show_cover(QLabel* label, const CatalogTrack& track);
    void put_cover(QLabel* label, const DecodedCover& cover, const std::string& thumb);
    void buy(const CatalogTrack& track, QFrame* card);
    QLabel* list_line(const QString& text, const char* name);

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    RecordShopBrowser browser_;
    QLineEdit* query_ = nullptr;
    QComboBox* style_ = nullptr;
    LazyList* list_ = nullptr;
    // The records of the search's pages so far, in list order; a card's
    // name is its place here.
    std::vector<std::shared_ptr<const CatalogTrack>> rows_;
    std::size_t bought_ = 0;
    QPointer<QWidget> tail_;  // the button for more, or the closing line
    // Decoded once per record for as long as the shop is open.
    std::map<std::string, DecodedCover> covers_;
};

}  // namespace tv::ui
