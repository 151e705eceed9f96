// The collection's prices, hot style, listing and the two sales.

#include "core/game/collection.hpp"

#include <gtest/gtest.h>

#include "core/base/lang.hpp"
#include "core/player/player.hpp"
#include "support/player_snapshot.hpp"

using namespace tv;

namespace {

// Builds a record with a title, artist A, a style, a price and the purchase week. A null hype
// leaves the key out, which is how a record without hype is written.
Json record(const std::string& title, const std::string& style, Json hype, double price, int week = 1) {
    Json r = {{"title", title}, {"artist", "A"}, {"style", style}, {"price", price}, {"week_bought", week}};
    if (!hype.is_null()) r["hype"] = hype;
    return r;
}

}  // namespace

TEST(Collection, SellPrices) {
    // Two hot styles are used: Industrial at +20% and Minimal Techno at +19%.
    const HotStyle cold{"Industrial", 20};
    const HotStyle minimal{"Minimal Techno", 19};
    struct Case {
        Json r;
        HotStyle hot;
        double price;
    };
    // Hype 0.8 at 9.99 € sells for 60%, 5.99 €. A hot Minimal Techno record adds 19% (≈7.13 €),
    // and a hot Industrial one adds 20% (7.19 €). Hype 0.45 at 12.99 € sells for 35% (≈4.55 €), or
    // 5.41 € when hot. Hype 0.7, 0.4 and 0.2 at 10 € give 6, 3.5 and 1.5. House stays at 5.99 €
    // under a Minimal Techno week.
    const Case cases[] = {
        {record("a", "House", 0.8, 9.99), cold, 5.99},
        {record("a", "Minimal Techno", 0.8, 9.99), minimal, 7.13},
        {record("a", "Minimal Techno", 0.45, 12.99), minimal, 5.41},
        {record("a", "House", 0.8, 9.99), minimal, 5.99},
        {record("a", "Industrial", 0.8, 9.99), cold, 7.19},
        {record("a", "House", 0.1, 1.99), cold, 0.10},
        {record("a", "House", 0.1, 0.50), cold, 0.05},
        {record("a", "House", 0.7, 10), cold, 6},
        {record("a", "House", 0.4, 10), cold, 3.5},
        {record("a", "House", 0.2, 10), cold, 1.5},
        {record("a", "House", nullptr, 10), cold, 3.5},        // no hype: 0.5
        {Json{{"title", "x"}, {"hype", "high"}}, cold, 0.70},  // wrong kinds: defaults
    };
    // EXPECT_DOUBLE_EQ needs the cent value itself, so sell_price rounds; 5.99 × 1.19 alone would
    // be 7.1281, not 7.13.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(sell_price(c.r, c.hot), c.price) << c.r.dump();
}

TEST(Collection, HotStyleIsTheWeeksAlone) {
    // Two calls for one week agree, so the hot style depends on the week alone.
    const HotStyle a = hot_style(1);
    const HotStyle b = hot_style(1);
    EXPECT_EQ(a.style, b.style);
    EXPECT_EQ(a.bonus, b.bonus);
    // For weeks 1 to 59 the bonus stays within 15 to 30 and the style is always one of the
    // candidates.
    for (int w = 1; w < 60; ++w) {
        const HotStyle h = hot_style(w);
        EXPECT_GE(h.bonus, 15);
        EXPECT_LE(h.bonus, 30);
        const auto& all = hot_style_candidates();
        EXPECT_NE(std::find(all.begin(), all.end(), h.style), all.end());
    }
    // A record is hot when its style contains the hot style: Detroit Techno matches Techno and
    // Deep House matches House, but House does not match Techno.
    EXPECT_TRUE(is_hot(record("a", "Detroit Techno", 1, 1), {"Techno", 15}));
    EXPECT_FALSE(is_hot(record("a", "House", 1, 1), {"Techno", 15}));
    EXPECT_TRUE(is_hot(record("a", "Deep House", 1, 1), {"House", 15}));
    // The record was bought in week 40. At week 95 that is 55 weeks, one 52-week year and 3 weeks.
    // At 92 it is exactly 52 weeks, "1J 0W", and at 47 it is seven weeks. In the week of purchase
    // the age is empty.
    EXPECT_EQ(record_age(record("a", "x", 1, 1, 40), 95), "1J 3W");
    EXPECT_EQ(record_age(record("a", "x", 1, 1, 40), 92), "1J 0W");
    EXPECT_EQ(record_age(record("a", "x", 1, 1, 40), 47), "7W");
    EXPECT_EQ(record_age(record("a", "x", 1, 1, 40), 40), "");
}

TEST(Collection, SearchFilterAndStableSorts) {
    // Records 0 and 2 share hype 0.9 and differ only in the case of their style; 1 has hype 0.2
    // and 3 has none. Only 0 and 1 get a bpm, and 3 alone gets a genre.
    std::vector<LibraryTrack> lib = {record("Zeta", "acid Techno", 0.9, 5, 3), record("alpha", "House", 0.2, 9, 7),
                                     record("Beta", "Acid Techno", 0.9, 7, 5), record("Gamma", "Ambient", nullptr, 1, 1)};
    lib[3]["genre"] = "Acid";
    lib[1]["bpm"] = 120;
    lib[0]["bpm"] = 130;
    using S = CollectionSort;
    EXPECT_EQ(listed_records(lib, "ACID", false, S::hype_desc), (std::vector<size_t>{0, 2}));  // not by genre
    EXPECT_EQ(listed_records(lib, "", true, S::hype_desc), (std::vector<size_t>{1}));          // no hype: not faded
    // Ties keep index order, so 0 comes before 2 at 0.9 either way. A missing hype sorts last when
    // falling and first when rising. Records without bpm come before 120 and 130. Date and price
    // put the newest and the dearest first. Style sorts by byte, so capital Acid and Ambient
    // precede House and lowercase acid.
    EXPECT_EQ(listed_records(lib, "", false, S::hype_desc), (std::vector<size_t>{0, 2, 1, 3}));
    EXPECT_EQ(listed_records(lib, "", false, S::hype_asc), (std::vector<size_t>{3, 1, 0, 2}));
    EXPECT_EQ(listed_records(lib, "", false, S::bpm), (std::vector<size_t>{2, 3, 1, 0}));
    EXPECT_EQ(listed_records(lib, "", false, S::date), (std::vector<size_t>{1, 2, 0, 3}));
    EXPECT_EQ(listed_records(lib, "", false, S::style), (std::vector<size_t>{2, 3, 1, 0}));
    EXPECT_EQ(listed_records(lib, "", false, S::price), (std::vector<size_t>{1, 2, 0, 3}));
}

TEST(Collection, SellOneAndAllFaded) {
    // German texts are loaded because the booking descriptions are compared word for word.
    load_language("de");
    Player p("Ada", "#FFFFFF");
    p.money = 0;
    p.music_library = {record("Faded Groove Number One", "House", 0.1, 1.99), record("Fresh", "House", 0.9, 10),
                       record("Old", "House", 0.25, 4), record("Unknown", "House", nullptr, 2)};
    const int week = 1;
    const HotStyle hot = hot_style(week);
    // The record is copied before the sale, and the copy is then used to try selling the same
    // record again.
    const LibraryTrack fresh = p.music_library[1];
    const double fresh_price = sell_price(fresh, hot);
    const Outcome sold = sell_record(p, fresh, week);
    ASSERT_TRUE(sold);
    EXPECT_DOUBLE_EQ(p.money, fresh_price);
    EXPECT_EQ(p._all_transactions.back().description, "Verkauft: Fresh");
    EXPECT_EQ(p._all_transactions.back().category, "Library");
    tvtest::expect_refused(p, [&] { return check_sell_record(p, fresh); }, [&] { return sell_record(p, fresh, week); },
                           "library_track_gone", "GRAY3");

    const Outcome all = sell_faded(p, week);
    ASSERT_TRUE(all);
    EXPECT_EQ(p.music_library.size(), 1u);  // the record without hype stays
    // Three bookings exist: Fresh, then one for each of the two faded records, Faded Groove and
    // Old.
    EXPECT_EQ(p._all_transactions.size(), 3u);
    // The description cuts the title to its first fifteen characters, and the message's total is
    // 0.10 € + 0.60 € = 0.70 €.
    EXPECT_EQ(p._all_transactions[1].description, "Verkauft: Faded Groove Nu");
    EXPECT_EQ(all.text(), t("lib_sold_old", {{"n", 2}, {"price", 0.10 + 0.15 * 4}}));
    tvtest::expect_refused(p, [&] { return check_sell_faded(p); }, [&] { return sell_faded(p, week); },
                           "library_no_old_tracks", "GRAY3");
}

// The bottom line is read from the collection's index, each style tested
// once for the hot one: it must be every record's own sell price and price.
TEST(Collection, SumsAreEachRecordsOwnPrices) {
    // The list mixes a lowercase style, a record without hype, a non-object entry and an entry
    // with a genre but no style or price.
    std::vector<LibraryTrack> lib = {record("a", "Minimal Techno", 0.8, 9.99), record("b", "minimal techno", 0.45, 12.99),
                                     record("c", "House", 0.1, 0.5),           record("d", "Minimal Techno", nullptr, 3),
                                     Json("not a record"),                     Json{{"title", "e"}, {"genre", "MINIMAL TECHNO x"}}};
    // Each hot style changes which records gain the bonus; the sums must follow the per-record
    // prices in every case.
    for (const HotStyle& hot : {HotStyle{"Minimal Techno", 19}, HotStyle{"House", 30}, HotStyle{"Gabber", 15}}) {
        double sell = 0, paid = 0;
        for (const LibraryTrack& r : lib) {
            // Non-object entries are skipped, so the totals only agree if collection_sums skips
            // them as well.
            if (!r.is_object()) continue;
            sell += sell_price(r, hot);
            paid += record_price(r);
        }
        const CollectionSums sums = collection_sums(lib, hot);
        EXPECT_DOUBLE_EQ(sums.sell_value, sell) << hot.style;
        EXPECT_DOUBLE_EQ(sums.purchase_value, paid) << hot.style;
    }
}
