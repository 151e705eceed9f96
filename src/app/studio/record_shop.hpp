#pragma once
// The record shop: the scanned music catalogue as records to buy, searched
// by text and style, fifty cards a page. Embedded covers are decoded and
// scaled on the thread pool, covers known only by address come through the
// frame's cover workers; the GUI thread only puts finished pictures up.

#include <QImage>
#include <QWidget>

#include <map>
#include <memory>
#include <string>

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
class ScrollWidget;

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

    ScrollWidget* results() const { return list_; }
    // Embedded covers still being decoded (tests and the benchmark wait for 0).
    int covers_pending() const;

private:
    void build_search_bar(QVBoxLayout* col);
    void show_page(const RecordShopPage& page);
    QFrame* record_card(std::shared_ptr<const CatalogTrack> track);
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
    ScrollWidget* list_ = nullptr;
    int cards_ = 0;  // cards made since the last search, for their names
    // Decoded once per record for as long as the shop is open.
    std::map<std::string, DecodedCover> covers_;
};

}  // namespace tv::ui
