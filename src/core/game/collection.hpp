#pragma once
// The record collection as the player sells from it: the week's hot style,
// each record's sell price, the list searched, filtered and sorted, and the
// two sales (one record, or every faded one at once).

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/action.hpp"
#include "core/player/track.hpp"

namespace tv {

struct Player;

// The hot style of a week and its bonus in whole percent: the same for the
// same week in every game, drawn from a generator of its own.
struct HotStyle {
    std::string style;
    int bonus = 0;
};
HotStyle hot_style(int week);

// The eight styles the hot one is drawn from, in drawing order.
const std::vector<std::string>& hot_style_candidates();

// A record's values with the defaults its missing keys take.
std::string record_style(const LibraryTrack& r);  // `style`, else `genre`, else empty
double record_hype(const LibraryTrack& r);        // 0.5 when missing (display, average, price)
double record_price(const LibraryTrack& r);       // 1.99 when missing
bool is_faded(const LibraryTrack& r);             // hype below 0.3; no hype: never
bool is_hot(const LibraryTrack& r, const HotStyle& hot);

// What the record fetches today: rounded to cents, at least 0.05.
double sell_price(const LibraryTrack& r, const HotStyle& hot);

// A record's age in the collection: "1J 3W", "7W"; empty for none.
std::string record_age(const LibraryTrack& r, int current_week);

enum class CollectionSort { hype_desc, hype_asc, bpm, date, style, price };

// The bottom line: every record's sell value and what they cost.
struct CollectionSums {
    double sell_value = 0;
    double purchase_value = 0;
};

// What the listing and the bottom line read of each record, read once: a
// collection of tens of thousands is then searched, filtered and sorted on
// these values, never on the records themselves. Made again whenever the
// collection changes; it refers to the collection it was made from.
class CollectionIndex {
public:
    explicit CollectionIndex(const std::vector<LibraryTrack>& library);

    // The positions of the records listed (entries that are no record never
    // are), in order: searched (title, artist, style; lower case), the faded
    // alone when asked, sorted stably.
    std::vector<size_t> listed(const std::string& search, bool faded_only, CollectionSort sort) const;
    CollectionSums sums(const HotStyle& hot) const;
    // Record i's hype as shown (0.5 when missing) and whether it is faded.
    double hype(size_t i) const { return rows_[i].hype; }
    bool faded(size_t i) const { return rows_[i].faded; }

private:
    struct Row {
        bool record = false;
        bool faded = false;
        double hype = 0.5;      // as shown
        double price = 1.99;    // as sold
        double hype_key = 0;    // the sorts' keys: 0 when missing
        double bpm_key = 0;
        double week_key = 0;
        double price_key = 0;
        uint32_t style = 0;     // record_style, an index into styles_
        uint32_t sort_style = 0;  // the `style` text alone, an index into styles_
    };
    const std::vector<LibraryTrack>& library_;
    std::vector<Row> rows_;
    std::vector<std::string> styles_;  // each distinct one once
    // Title, artist and style in lower case, made on the first search.
    mutable std::vector<std::string> search_texts_;
};

std::vector<size_t> listed_records(const std::vector<LibraryTrack>& library, const std::string& search,
                                   bool faded_only, CollectionSort sort);
CollectionSums collection_sums(const std::vector<LibraryTrack>& library, const HotStyle& hot);

// Sells the record equal to `record` (the first such) at today's price.
// Refused when it has left the collection ("library_track_gone").
Refusal check_sell_record(const Player& player, const LibraryTrack& record);
Outcome sell_record(Player& player, const LibraryTrack& record, int current_week);

// Sells every faded record in one pass; refused when there is none
// ("library_no_old_tracks").
Refusal check_sell_faded(const Player& player);
// What selling every faded record would bring this week, as the question
// before it names it.
struct FadedSale {
    long long records = 0;
    double total = 0;
};
FadedSale faded_sale(const Player& player, int current_week);
Outcome sell_faded(Player& player, int current_week);

}  // namespace tv
