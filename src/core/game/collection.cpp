#include "core/game/collection.hpp"

#include <algorithm>

#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/utf8.hpp"
#include "core/game/transactions.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// A key's number, or the default when it is missing or of another kind.
double number_of(const LibraryTrack& r, const char* key, double fallback) {
    if (!r.is_object()) return fallback;
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string text_of(const LibraryTrack& r, const char* key) {
    if (!r.is_object()) return {};
    auto it = r.find(key);
    return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string sale_line(const LibraryTrack& r, size_t chars) {
    return t("Verkauft: ") + utf8::truncate(text_of(r, "title"), chars);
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
    hot.bonus = int(rng.randint(15, 30));
    return hot;
}

std::string record_style(const LibraryTrack& r) {
    if (r.is_object() && r.contains("style") && r["style"].is_string()) return r["style"].get<std::string>();
    return text_of(r, "genre");
}

double record_hype(const LibraryTrack& r) { return number_of(r, "hype", 0.5); }
double record_price(const LibraryTrack& r) { return number_of(r, "price", 1.99); }
bool is_faded(const LibraryTrack& r) { return number_of(r, "hype", 1.0) < 0.3; }

bool is_hot(const LibraryTrack& r, const HotStyle& hot) {
    return utf8::to_lower(record_style(r)).find(utf8::to_lower(hot.style)) != std::string::npos;
}

double sell_price(const LibraryTrack& r, const HotStyle& hot) {
    const double hype = record_hype(r);
    const double factor = hype >= 0.7 ? 0.6 : hype >= 0.4 ? 0.35 : hype >= 0.2 ? 0.15 : 0.05;
    double price = record_price(r) * factor;
    if (is_hot(r, hot)) price = price * (1 + hot.bonus / 100.0);
    return round_half_even(std::max(price, 0.05), 2);
}

std::string record_age(const LibraryTrack& r, int current_week) {
    const long long age = current_week - trunc_toward_zero(number_of(r, "week_bought", current_week));
    if (age <= 0) return {};
    if (age >= 52) return t("lib_age_years_weeks", {{"years", age / 52}, {"weeks", age % 52}});
    return t("lib_age_weeks", {{"weeks", age}});
}

std::vector<size_t> listed_records(const std::vector<LibraryTrack>& library, const std::string& search,
                                   bool faded_only, CollectionSort sort) {
    const std::string needle = utf8::to_lower(search);
    std::vector<size_t> out;
    out.reserve(library.size());
    for (size_t i = 0; i < library.size(); ++i) {
        const LibraryTrack& r = library[i];
        if (!r.is_object()) continue;  // not a record: never listed
        if (!needle.empty()) {
            bool found = false;
            for (const char* key : {"title", "artist", "style"})
                if (!found && utf8::to_lower(text_of(r, key)).find(needle) != std::string::npos) found = true;
            if (!found) continue;
        }
        if (faded_only && !is_faded(r)) continue;
        out.push_back(i);
    }
    auto by = [&](auto key, bool descending) {
        std::stable_sort(out.begin(), out.end(), [&](size_t a, size_t b) {
            return descending ? key(library[b]) < key(library[a]) : key(library[a]) < key(library[b]);
        });
    };
    switch (sort) {
        case CollectionSort::hype_desc: by([](const LibraryTrack& r) { return number_of(r, "hype", 0); }, true); break;
        case CollectionSort::hype_asc: by([](const LibraryTrack& r) { return number_of(r, "hype", 0); }, false); break;
        case CollectionSort::bpm: by([](const LibraryTrack& r) { return number_of(r, "bpm", 0); }, false); break;
        case CollectionSort::date: by([](const LibraryTrack& r) { return number_of(r, "week_bought", 0); }, true); break;
        case CollectionSort::style: by([](const LibraryTrack& r) { return text_of(r, "style"); }, false); break;
        case CollectionSort::price: by([](const LibraryTrack& r) { return number_of(r, "price", 0); }, true); break;
    }
    return out;
}

CollectionSums collection_sums(const std::vector<LibraryTrack>& library, const HotStyle& hot) {
    CollectionSums s;
    for (const LibraryTrack& r : library) {
        if (!r.is_object()) continue;
        s.sell_value += sell_price(r, hot);
        s.purchase_value += record_price(r);
    }
    return s;
}

Refusal check_sell_record(const Player& player, const LibraryTrack& record) {
    const auto& lib = player.music_library;
    if (std::find(lib.begin(), lib.end(), record) == lib.end()) return Outcome::refused("library_track_gone", {}, "GRAY3");
    return std::nullopt;
}

Outcome sell_record(Player& player, const LibraryTrack& record, int current_week) {
    if (auto no = check_sell_record(player, record)) return *no;
    auto& lib = player.music_library;
    auto it = std::find(lib.begin(), lib.end(), record);
    const LibraryTrack sold = std::move(*it);
    lib.erase(it);
    const double price = sell_price(sold, hot_style(current_week));
    player.money += price;
    log_transaction(player, price, "Library", sale_line(sold, 20));
    return Outcome::ok("track_sold", {{"title", utf8::truncate(text_of(sold, "title"), 25)},
                                      {"price", price}});
}

Refusal check_sell_faded(const Player& player) {
    const auto& lib = player.music_library;
    if (std::none_of(lib.begin(), lib.end(), is_faded)) return Outcome::refused("library_no_old_tracks", {}, "GRAY3");
    return std::nullopt;
}

Outcome sell_faded(Player& player, int current_week) {
    if (auto no = check_sell_faded(player)) return *no;
    const HotStyle hot = hot_style(current_week);
    auto& lib = player.music_library;
    std::vector<LibraryTrack> kept;
    kept.reserve(lib.size());
    double total = 0;
    long long n = 0;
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
    lib = std::move(kept);
    player.money += total;
    return Outcome::ok("lib_sold_old", {{"n", n}, {"price", total}});
}

}  // namespace tv
