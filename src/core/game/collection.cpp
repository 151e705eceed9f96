/*
 * Prices the player's record collection, lists it and carries out its two sales. Records are read
 * through lenient helpers that fall back to defaults, so a missing or mistyped key never fails.
 * CollectionIndex reads each record once into a Row and interns its style strings, and the listing
 * and totals then work on those rows; listed_records and collection_sums build a one-off index per
 * call. Sales find records by value equality, price them with the week's hot style and book each
 * one as a "Library" transaction.
 */
#include "core/game/collection.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/utf8.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// A key's number, or the default when it is missing or of another kind.
double number_of(const LibraryTrack& r, const char* key, double fallback) {
    // A non-object entry, such as a null, yields the fallback instead of being searched.
    if (!r.is_object()) return fallback;
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : fallback;
}

// Empty for a missing key, a non-string value or a non-object record.
std::string text_of(const LibraryTrack& r, const char* key) {
    if (!r.is_object()) return {};
    auto it = r.find(key);
    return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The transaction text for one sold record: its title cut by utf8::truncate to `chars` (20 for a
// single sale, 15 inside a bulk sale).
TxText sale_line(const LibraryTrack& r, size_t chars) {
    return tx_text("tx_record_sold", {{"title", utf8::truncate(text_of(r, "title"), chars)}});
}

}  // namespace

const std::vector<std::string>& hot_style_candidates() {
    static const std::vector<std::string> styles = {"Techno",     "Minimal Techno", "Industrial",  "Melodic Techno",
                                                    "House",      "Acid Techno",    "Dark Techno", "Detroit Techno"};
    return styles;
}

HotStyle hot_style(int week) {
    // Its own generator: the shop's hot style must not move the game's draws.
    SystemRandom rng(uint64_t(7LL * week));
    HotStyle hot;
    hot.style = rng.choice(hot_style_candidates());
    // The style is drawn before the bonus, so the order of the two draws fixes both values.
    hot.bonus = int(rng.randint(15, 30));
    return hot;
}

std::string record_style(const LibraryTrack& r) {
    // A string `style` wins; otherwise `genre`, and empty when that is missing too.
    if (r.is_object() && r.contains("style") && r["style"].is_string()) return r["style"].get<std::string>();
    return text_of(r, "genre");
}

double record_hype(const LibraryTrack& r) { return number_of(r, "hype", 0.5); }
double record_price(const LibraryTrack& r) { return number_of(r, "price", 1.99); }
// Missing hype counts as 1.0 here but 0.5 in record_hype, so a record without hype shows 0.5 yet
// is never faded.
bool is_faded(const LibraryTrack& r) { return number_of(r, "hype", 1.0) < 0.3; }

bool is_hot(const LibraryTrack& r, const HotStyle& hot) {
    // Case-insensitive substring test: with hot style "Techno", a record styled "Detroit Techno"
    // is hot.
    return utf8::to_lower(record_style(r)).find(utf8::to_lower(hot.style)) != std::string::npos;
}

namespace {

// What a record of this hype and price fetches, hot or not.
double sale_value(double hype, double price, bool hot, int bonus) {
    // Hype tiers: 0.7 and up keeps 60% of the price, 0.4 up 35%, 0.2 up 15%, anything lower 5%.
    const double factor = hype >= 0.7 ? 0.6 : hype >= 0.4 ? 0.35 : hype >= 0.2 ? 0.15 : 0.05;
    price = price * factor;
    if (hot) price = price * (1 + bonus / 100.0);
    // Example: hype 0.8, price 2.00, hot with a 20% bonus gives 2.00 × 0.6 × 1.2 = 1.44; hype 0.1,
    // price 0.50 gives 0.025, raised to the 0.05 floor.
    return round_half_even(std::max(price, 0.05), 2);
}

}  // namespace

double sell_price(const LibraryTrack& r, const HotStyle& hot) {
    return sale_value(record_hype(r), record_price(r), is_hot(r, hot), hot.bonus);
}

std::string record_age(const LibraryTrack& r, int current_week) {
    // A missing week_bought defaults to the current week and so gives age 0.
    const long long age = current_week - trunc_toward_zero(number_of(r, "week_bought", current_week));
    // A record bought this week or in a later week shows no age.
    if (age <= 0) return {};
    // Example: bought in week 10, now week 73, so the age is 63 weeks, shown as 1 year and 11
    // weeks.
    if (age >= 52) return t("lib_age_years_weeks", {{"years", age / 52}, {"weeks", age % 52}});
    return t("lib_age_weeks", {{"weeks", age}});
}

CollectionIndex::CollectionIndex(const std::vector<LibraryTrack>& library) : library_(library) {
    rows_.resize(library.size());
    std::unordered_map<std::string, uint32_t> ids;
    // Interns a string: the first sighting gets the next index into styles_, and later ones reuse
    // it. record_style and the bare style text share this one table.
    auto id_of = [&](std::string text) {
        auto [it, added] = ids.try_emplace(std::move(text), static_cast<uint32_t>(styles_.size()));
        if (added) styles_.push_back(it->first);
        return it->second;
    };
    for (size_t i = 0; i < library.size(); ++i) {
        const LibraryTrack& r = library[i];
        Row& row = rows_[i];
        // Non-object entries keep a default Row with record false, so indices still match library
        // positions while listed and sums skip them.
        row.record = r.is_object();
        if (!row.record) continue;
        row.faded = is_faded(r);
        row.hype = record_hype(r);
        row.price = record_price(r);
        // The sort keys take 0 for a missing value, so a record without hype sorts as hype 0 while
        // it shows 0.5.
        row.hype_key = number_of(r, "hype", 0);
        row.bpm_key = number_of(r, "bpm", 0);
        row.week_key = number_of(r, "week_bought", 0);
        row.price_key = number_of(r, "price", 0);
        row.style = id_of(record_style(r));
        // The `style` key alone, with no genre fallback: a record with only a genre sorts under
        // the empty style, first in ascending order.
        row.sort_style = id_of(text_of(r, "style"));
    }
}

std::vector<size_t> CollectionIndex::listed(const std::string& search, bool faded_only, CollectionSort sort) const {
    const std::string needle = utf8::to_lower(search);
    // Built once, on the first non-empty search, with three slots per row; the slots of
    // non-records stay empty and are never read.
    if (!needle.empty() && search_texts_.empty()) {
        search_texts_.resize(3 * rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (!rows_[i].record) continue;
            const LibraryTrack& r = library_[i];
            search_texts_[3 * i] = utf8::to_lower(text_of(r, "title"));
            search_texts_[3 * i + 1] = utf8::to_lower(text_of(r, "artist"));
            search_texts_[3 * i + 2] = utf8::to_lower(text_of(r, "style"));
        }
    }
    std::vector<size_t> out;
    out.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].record) continue;  // not a record: never listed
        if (!needle.empty() && search_texts_[3 * i].find(needle) == std::string::npos &&
            search_texts_[3 * i + 1].find(needle) == std::string::npos &&
            search_texts_[3 * i + 2].find(needle) == std::string::npos)
            continue;
        if (faded_only && !rows_[i].faded) continue;
        out.push_back(i);
    }
    // Descending swaps the operands, which keeps the ordering strict; with stable_sort, equal keys
    // keep their collection order.
    auto by = [&](auto key, bool descending) {
        std::stable_sort(out.begin(), out.end(), [&](size_t a, size_t b) {
            return descending ? key(rows_[b]) < key(rows_[a]) : key(rows_[a]) < key(rows_[b]);
        });
    };
    switch (sort) {
        case CollectionSort::hype_desc: by([](const Row& r) { return r.hype_key; }, true); break;
        case CollectionSort::hype_asc: by([](const Row& r) { return r.hype_key; }, false); break;
        case CollectionSort::bpm: by([](const Row& r) { return r.bpm_key; }, false); break;
        case CollectionSort::date: by([](const Row& r) { return r.week_key; }, true); break;
        case CollectionSort::style:
            by([this](const Row& r) -> const std::string& { return styles_[r.sort_style]; }, false);
            break;
        case CollectionSort::price: by([](const Row& r) { return r.price_key; }, true); break;
    }
    return out;
}

CollectionSums CollectionIndex::sums(const HotStyle& hot) const {
    // Each distinct style is tested once.
    const std::string hot_lower = utf8::to_lower(hot.style);
    // Runs the same test as is_hot once for each distinct style instead of once for each record.
    std::vector<char> style_hot(styles_.size());
    for (size_t k = 0; k < styles_.size(); ++k)
        style_hot[k] = utf8::to_lower(styles_[k]).find(hot_lower) != std::string::npos;
    CollectionSums s;
    for (const Row& r : rows_) {
        if (!r.record) continue;
        // The Row's cached hype and price are the same inputs sell_price reads, so the total
        // matches summing sell_price over the records.
        s.sell_value += sale_value(r.hype, r.price, style_hot[r.style] != 0, hot.bonus);
        s.purchase_value += r.price;
    }
    return s;
}

std::vector<size_t> listed_records(const std::vector<LibraryTrack>& library, const std::string& search,
                                   bool faded_only, CollectionSort sort) {
    return CollectionIndex(library).listed(search, faded_only, sort);
}

CollectionSums collection_sums(const std::vector<LibraryTrack>& library, const HotStyle& hot) {
    return CollectionIndex(library).sums(hot);
}

Refusal check_sell_record(const Player& player, const LibraryTrack& record) {
    const auto& lib = player.music_library;
    // Compared by value, so any equal record counts as present.
    if (std::find(lib.begin(), lib.end(), record) == lib.end()) return Outcome::refused("library_track_gone", {}, "GRAY3");
    return std::nullopt;
}

Outcome sell_record(Player& player, const LibraryTrack& record, int current_week) {
    if (auto no = check_sell_record(player, record)) return *no;
    auto& lib = player.music_library;
    auto it = std::find(lib.begin(), lib.end(), record);
    // Moved out before the erase invalidates `it`; the price and the texts below read this copy.
    const LibraryTrack sold = std::move(*it);
    lib.erase(it);
    const double price = sell_price(sold, hot_style(current_week));
    player.money += price;
    log_transaction(player, price, "Library", sale_line(sold, 20));
    // The message shows up to 25 characters of the title, while the transaction line shows 20.
    return Outcome::ok("track_sold", {{"title", utf8::truncate(text_of(sold, "title"), 25)},
                                      {"price", price}});
}

Refusal check_sell_faded(const Player& player) {
    const auto& lib = player.music_library;
    // Refused only when no record is faded; records without hype never count.
    if (std::none_of(lib.begin(), lib.end(), is_faded)) return Outcome::refused("library_no_old_tracks", {}, "GRAY3");
    return std::nullopt;
}

// Adds up the prices sell_faded would book, without changing the player, so the question can name
// the count and the total.
FadedSale faded_sale(const Player& player, int current_week) {
    const HotStyle hot = hot_style(current_week);
    FadedSale sale;
    for (const LibraryTrack& r : player.music_library) {
        if (!is_faded(r)) continue;
        sale.total += sell_price(r, hot);
        ++sale.records;
    }
    return sale;
}

Outcome sell_faded(Player& player, int current_week) {
    if (auto no = check_sell_faded(player)) return *no;
    const HotStyle hot = hot_style(current_week);
    auto& lib = player.music_library;
    std::vector<LibraryTrack> kept;
    kept.reserve(lib.size());
    double total = 0;
    long long n = 0;
    // One pass splits the library: records that are not faded move into `kept`, and each faded one
    // is priced and logged as its own transaction.
    for (LibraryTrack& r : lib) {
        if (!is_faded(r)) {
            kept.push_back(std::move(r));
            continue;
        }
        const double price = sell_price(r, hot);
        total += price;
        ++n;
        log_transaction(player, price, "Library", sale_line(r, 15));
    }
    // Replacing the library drops the faded records along with the moved-from entries.
    lib = std::move(kept);
    // Credited once, with the sum of the logged prices.
    player.money += total;
    return Outcome::ok("lib_sold_old", {{"n", n}, {"price", total}});
}

}  // namespace tv
