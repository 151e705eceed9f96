#pragma once
// The shop: DJ gear, production gear and software from the merged
// catalogues, and records from the scanned music catalogue. The lists say
// what the shop offers the player now; the actions buy one article.

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"
#include "core/base/random.hpp"
#include "core/music/music_catalog.hpp"

namespace tv {

struct Player;

// ---- Gear and software ----------------------------------------------------

// One article of a gear or software list: the catalogue row and what the
// player can do with it now.
struct ShopArticle {
    Json row;
    double price = 0.0;  // gear: `price`; software: `onetime`, else `monthly`
    bool owned = false;
    bool can_buy = false;
};

// The DJ gear on offer, in catalogue order: the owned rows, and the rows
// not owned whose quality reaches that of the gear in use.
std::vector<ShopArticle> shop_dj_gear(const Player& p);
// Every production gear row, in catalogue order.
std::vector<ShopArticle> shop_prod_gear(const Player& p);
// Every software row, in catalogue order; free software can always be had.
std::vector<ShopArticle> shop_software(const Player& p);

// Whether the player owns a gear row: the gear in use, the turntables with
// `has_technics`, or production gear in `prod_equipment`.
bool owns_gear(const Player& p, const Json& row);

// Buying gear of either kind: refused when owned by now (GRAY2) or when
// `buy_equipment` refuses; books the price as "Ausrüstung" under its name.
Refusal check_buy_gear(const Player& p, const std::string& eq_id);
Outcome buy_gear(Player& p, const std::string& eq_id);

// Buying software: refused when installed (GRAY2) or when the money does
// not cover a cost above 0. A licensed production software replaces the
// unlicensed DAW; a cost above 0 is booked as "Software".
Refusal check_buy_software(const Player& p, const std::string& sw_id);
Outcome buy_software(Player& p, const std::string& sw_id);

// ---- Records ----------------------------------------------------------------

inline constexpr std::size_t RECORD_SHOP_PAGE = 50;
inline constexpr std::size_t RECORD_SHOP_FETCH = 200;
inline constexpr double RECORD_DEFAULT_PRICE = 1.99;

// What a record sells for: its price when that is a finite number above 0,
// else 1.99.
double record_price(const CatalogTrack& track);

// Whether the collection holds the record (title and artist, either case).
bool in_collection(const Player& p, const CatalogTrack& track);

struct RecordShopPage {
    std::vector<CatalogTrack> tracks;  // at most RECORD_SHOP_PAGE
    std::size_t left = 0;              // fetched, neither collected nor shown
};

// The record shop's results for one search, page by page. Each page is a
// fresh fetch of (already shown + 200) from the catalogue without the
// collected records and the records shown before; sampling uses the shop's
// own generator, so browsing never moves the game's draws.
class RecordShopBrowser {
public:
    RecordShopBrowser();  // seeded from the system
    explicit RecordShopBrowser(uint64_t seed);

    // A new search: forgets what was shown and gives the first page. An
    // empty style is no filter.
    RecordShopPage search(const Player& p, const std::string& query, const std::string& style);
    // The next page of the last search.
    RecordShopPage more(const Player& p);

    std::size_t shown() const { return shown_; }

private:
    RecordShopPage page(const Player& p);

    SystemRandom sampler_;
    std::string query_;
    std::string style_;
    std::size_t shown_ = 0;
    std::set<std::string> shown_keys_;
};

// The collection entry a purchase appends: the record with all its fields,
// the price paid, tempo then energy estimated where missing (drawing only
// there), the genre from the style where missing, and `week_bought`.
Json record_library_entry(const CatalogTrack& track, int current_week);

// Buying one record: refused when it is in the collection by now (GRAY2) or
// when the money does not cover its price; books it as "Musik".
Refusal check_buy_record(const Player& p, const CatalogTrack& track);
Outcome buy_record(Player& p, const CatalogTrack& track, int current_week);

}  // namespace tv
