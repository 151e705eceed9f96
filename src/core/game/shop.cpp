/*
 * Builds the shop's offer lists and carries out purchases of gear, software and records. Each list
 * entry pairs a catalogue row with its price, whether the player owns it and whether it can be
 * bought now. Each buy_* function runs its check_* twin first and returns that refusal; otherwise
 * it changes money, holdings and the transaction log. RecordShopBrowser keeps the query, style,
 * count and keys shown between calls, so search starts a browse that more continues, both through
 * page.
 */
#include "core/game/shop.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/styles.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

bool has_id(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::optional<Json> row_by_id(const std::vector<Json>& rows, const std::string& id) {
    for (const Json& row : rows)
        if (rec::text(row, "id") == id) return row;
    return std::nullopt;
}

// A software row's cost and whether the row can be sold at all.
std::optional<double> software_cost(const Json& row) {
    // If catalog_price yields nothing for either field the row is unsellable; otherwise a nonzero
    // one-time price wins over the monthly one, so onetime 0 with monthly 9.99 gives 9.99.
    const std::optional<double> monthly = catalog_price(row, "monthly", 0.0);
    const std::optional<double> onetime = catalog_price(row, "onetime", 0.0);
    if (!monthly || !onetime) return std::nullopt;
    return *onetime != 0 ? *onetime : *monthly;
}

std::vector<ShopArticle> gear_articles(const Player& p, const std::string& cat) {
    const std::vector<Json> catalog = get_equipment_catalog();
    // The quality of the DJ gear in use is the floor for DJ offers; when that id is not in the
    // catalogue the floor stays 0 and nothing is filtered.
    double in_use_quality = 0.0;
    if (const auto in_use = row_by_id(catalog, p.dj_equipment))
        in_use_quality = rec::num(*in_use, "quality", 0.0);

    std::vector<ShopArticle> out;
    for (const Json& row : catalog) {
        if (rec::text(row, "cat") != cat) continue;
        const std::optional<double> price = catalog_price(row, "price");
        if (!price) continue;
        ShopArticle a{row, *price, owns_gear(p, row), false};
        // Nobody is offered a step down from the DJ gear in use.
        if (cat == "dj" && !a.owned && rec::num(row, "quality", 0.0) < in_use_quality) continue;
        // Unlike software, gear needs its full price in hand even when that price is 0.
        a.can_buy = !a.owned && p.money >= a.price;
        out.push_back(std::move(a));
    }
    return out;
}

std::string collection_key(const std::string& title, const std::string& artist) {
    // Lowercasing both parts lets records differing only in case match; the newline keeps title
    // "ab" with artist "c" apart from title "a" with artist "bc".
    return utf8::to_lower(title) + '\n' + utf8::to_lower(artist);
}

std::string collection_key(const CatalogTrack& track) { return collection_key(track.title, track.artist); }

std::set<std::string> collection_keys(const Player& p) {
    std::set<std::string> keys;
    for (const LibraryTrack& e : p.music_library) keys.insert(collection_key(rec::text(e, "title"), rec::text(e, "artist")));
    return keys;
}

// A tempo or energy that a record does not really have.
bool missing_value(const Json& entry, const char* key) {
    const double v = rec::num(entry, key, 0.0);
    // Zero, negative and non-finite values all count as missing and get an estimate.
    return !std::isfinite(v) || v <= 0;
}

}  // namespace

bool owns_gear(const Player& p, const Json& row) {
    const std::string id = rec::text(row, "id");
    // Production gear is owned by being listed; other gear counts only as the one DJ gear in use,
    // or the turntables through their own flag.
    if (rec::text(row, "cat") == "prod") return has_id(p.prod_equipment, id);
    return id == p.dj_equipment || (id == "technics" && p.has_technics);
}

std::vector<ShopArticle> shop_dj_gear(const Player& p) { return gear_articles(p, "dj"); }

std::vector<ShopArticle> shop_prod_gear(const Player& p) { return gear_articles(p, "prod"); }

std::vector<ShopArticle> shop_software(const Player& p) {
    std::vector<ShopArticle> out;
    for (const Json& row : get_software_catalog()) {
        const std::optional<double> cost = software_cost(row);
        if (!cost) continue;
        ShopArticle a{row, *cost, has_id(p.software, rec::text(row, "id")), false};
        a.can_buy = !a.owned && (p.money >= a.price || a.price == 0);
        out.push_back(std::move(a));
    }
    return out;
}

Refusal check_buy_gear(const Player& p, const std::string& eq_id) {
    const std::optional<Json> row = row_by_id(get_equipment_catalog(), eq_id);
    // Ownership is refused first, in gray; an id missing from the catalogue or a row with no
    // usable price gets the same no-money refusal as an unaffordable one.
    if (row && owns_gear(p, *row)) return Outcome::refused("shop_already_owned", {}, "GRAY2");
    const std::optional<double> price = row ? catalog_price(*row, "price") : std::nullopt;
    if (!price || p.money < *price) return Outcome::refused("shop_no_money_short");
    return std::nullopt;
}

Outcome buy_gear(Player& p, const std::string& eq_id) {
    if (Refusal no = check_buy_gear(p, eq_id)) return *no;
    const Json row = *row_by_id(get_equipment_catalog(), eq_id);
    // The logged amount is the money difference around buy_equipment, so the log holds whatever
    // change that call made; a refusal from it returns before any logging.
    const double before = p.money;
    if (Outcome bought = p.buy_equipment(eq_id); !bought) return bought;
    const std::string name = rec::text(row, "name");
    log_transaction(p, p.money - before, "Ausrüstung", name);
    return Outcome::ok("msg_gear_bought", {{"name", row_text(row)}});
}

Refusal check_buy_software(const Player& p, const std::string& sw_id) {
    // Installed software is refused before the catalogue is consulted.
    if (has_id(p.software, sw_id)) return Outcome::refused("shop_already_installed", {}, "GRAY2");
    const std::optional<Json> row = row_by_id(get_software_catalog(), sw_id);
    const std::optional<double> cost = row ? software_cost(*row) : std::nullopt;
    // A cost of 0 passes with any amount of money.
    if (!cost || (*cost > 0 && p.money < *cost)) return Outcome::refused("shop_no_money_short");
    return std::nullopt;
}

Outcome buy_software(Player& p, const std::string& sw_id) {
    if (Refusal no = check_buy_software(p, sw_id)) return *no;
    const Json row = *row_by_id(get_software_catalog(), sw_id);
    const double cost = *software_cost(row);
    const std::string name = rec::text(row, "name");
    // A subscription's first month is paid here; the weekly turn books the rest.
    p.money -= cost;
    p.software.push_back(sw_id);
    // Any software whose row has a prod_quality above 0 removes "pirated_daw" from the list after
    // the new id is added.
    if (rec::num(row, "prod_quality", 0.0) > 0) std::erase(p.software, std::string("pirated_daw"));
    if (cost > 0) log_transaction(p, -cost, "Software", name);
    return Outcome::ok("msg_activated", {{"name", row_text(row)}});
}

// ---- Records ----------------------------------------------------------------

double record_price(const CatalogTrack& track) {
    return std::isfinite(track.price) && track.price > 0 ? track.price : RECORD_DEFAULT_PRICE;
}

bool in_collection(const Player& p, const CatalogTrack& track) {
    const std::string key = collection_key(track);
    return std::any_of(p.music_library.begin(), p.music_library.end(), [&key](const LibraryTrack& e) {
        return collection_key(rec::text(e, "title"), rec::text(e, "artist")) == key;
    });
}

RecordShopBrowser::RecordShopBrowser() = default;

RecordShopBrowser::RecordShopBrowser(uint64_t seed) : sampler_(seed) {}

RecordShopPage RecordShopBrowser::search(const Player& p, const std::string& query, const std::string& style) {
    // A new search resets the count and the keys, so records seen in an earlier search can appear
    // again.
    query_ = query;
    style_ = style;
    shown_ = 0;
    shown_keys_.clear();
    return page(p);
}

RecordShopPage RecordShopBrowser::more(const Player& p) { return page(p); }

RecordShopPage RecordShopBrowser::page(const Player& p) {
    const std::set<std::string> collected = collection_keys(p);
    std::vector<CatalogTrack> fetched =
        get_catalog_tracks(shown_ + RECORD_SHOP_FETCH, query_, style_, Covers::when_shown, &sampler_);
    std::erase_if(fetched, [&](const CatalogTrack& t) {
        const std::string key = collection_key(t);
        return collected.count(key) > 0 || shown_keys_.count(key) > 0;
    });

    RecordShopPage out;
    // Example: a first page fetches 200, 30 of them collected, leaving 170; it takes 50, left is
    // 120 and shown_ becomes 50, so the next page asks for 250.
    const std::size_t take = std::min(RECORD_SHOP_PAGE, fetched.size());
    out.tracks.assign(fetched.begin(), fetched.begin() + static_cast<std::ptrdiff_t>(take));
    out.left = fetched.size() - take;
    // These keys are what keep shown records off later pages of this search.
    for (const CatalogTrack& t : out.tracks) shown_keys_.insert(collection_key(t));
    shown_ += take;
    return out;
}

Json record_library_entry(const CatalogTrack& track, int current_week) {
    // bpm is filled before energy because the energy estimate reads the entry's bpm; a track
    // without a style counts as Techno for bpm, energy and genre.
    Json entry = track.to_dict();
    // A cover is fetched only when the track has none inline but the catalogue has one.
    if (track.cover_b64.empty() && has_cover(track)) entry["cover_b64"] = catalog_cover(track);
    entry["price"] = record_price(track);
    const std::string style = track.style.empty() ? std::string("Techno") : track.style;
    if (missing_value(entry, "bpm")) entry["bpm"] = estimate_bpm(style);
    if (missing_value(entry, "energy")) entry["energy"] = estimate_energy(style, rec::num(entry, "bpm", 130.0));
    if (track.genre.empty()) entry["genre"] = style;
    entry["week_bought"] = current_week;
    return entry;
}

Refusal check_buy_record(const Player& p, const CatalogTrack& track) {
    if (in_collection(p, track)) return Outcome::refused("shop_already_owned", {}, "GRAY2");
    if (p.money < record_price(track)) return Outcome::refused("shop_no_money_short");
    return std::nullopt;
}

Outcome buy_record(Player& p, const CatalogTrack& track, int current_week) {
    if (Refusal no = check_buy_record(p, track)) return *no;
    const double price = record_price(track);
    p.money -= price;
    p.music_library.push_back(record_library_entry(track, current_week));
    // The description clips the artist to 15 and the title to 20 characters.
    log_transaction(p, -price, "Musik", utf8::truncate(track.artist, 15) + " – " + utf8::truncate(track.title, 20));
    return Outcome::ok("msg_track_bought", {{"title", track.title}});
}

}  // namespace tv
