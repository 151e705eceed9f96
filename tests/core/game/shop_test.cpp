/*
 * Exercises the shop layer: gear, software and record purchases made against a Player. Each test
 * checks both the listed articles and what a purchase changes. Every purchase path is driven
 * through its check function, which returns a refusal or nothing, and its buy function, which
 * returns an Outcome with done, key and colour. A refusal must leave the snapshot of money, gear,
 * software, library and week transactions equal to what it was. Some tests write custom equipment,
 * software or music catalogue files into the user data directory before the shop reads them, and
 * record browsing and buying run under a ScriptedRandom so that every draw is accounted for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "core/content/catalogs.hpp"
#include "core/game/shop.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/player.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using tvtest::ScriptedRandom;
using tvtest::Script;
using tvtest::U;

namespace {

// Collects each article's id in listing order, so a test can compare a whole shop list in one
// assertion.
std::vector<std::string> ids(const std::vector<ShopArticle>& list) {
    std::vector<std::string> out;
    for (const ShopArticle& a : list) out.push_back(rec::text(a.row, "id"));
    return out;
}

// Linear search by id; an absent id throws std::out_of_range, which fails the calling test instead
// of handing back a reference to nothing.
const ShopArticle& article(const std::vector<ShopArticle>& list, const std::string& id) {
    for (const ShopArticle& a : list)
        if (rec::text(a.row, "id") == id) return a;
    throw std::out_of_range(id);
}

// The fields a refused action must leave alone.
Json snapshot(const Player& p) {
    Json s;
    s["money"] = p.money;
    s["dj"] = p.dj_equipment;
    s["technics"] = p.has_technics;
    s["prod"] = p.prod_equipment;
    s["software"] = p.software;
    s["library"] = p.music_library;
    // Only the count of week transactions is kept, which is enough to see whether a refusal booked
    // anything.
    s["tx"] = p._week_transactions.size();
    return s;
}

// A refusal is identified by its message key and colour, not by its rendered text.
void expect_refused(const Outcome& o, const std::string& key, const std::string& colour) {
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.key, key);
    EXPECT_EQ(o.colour, colour);
}

}  // namespace

TEST(ShopGear, ProControllerWithFiveThousandBuysTheDualDeck) {
    Player p("Anna", "#FA4C29");
    p.dj_equipment = "ctrl_pro";
    p.money = 5000;

    // With ctrl_pro owned, the list starts at ctrl_pro; full_booth is listed but cannot be
    // afforded with 5000.
    const auto before = shop_dj_gear(p);
    EXPECT_EQ(ids(before), (std::vector<std::string>{"ctrl_pro", "cdj_setup", "full_booth", "technics"}));
    EXPECT_TRUE(article(before, "ctrl_pro").owned);
    EXPECT_TRUE(article(before, "cdj_setup").can_buy);
    EXPECT_FALSE(article(before, "full_booth").can_buy);
    // A falsy check result means there is no refusal, so the buy below is expected to go through.
    EXPECT_FALSE(check_buy_gear(p, "cdj_setup"));

    const Outcome o = buy_gear(p, "cdj_setup");
    EXPECT_TRUE(o.done);
    EXPECT_EQ(o.colour, "GREEN");
    EXPECT_EQ(o.text(), "DUAL-DECK + MIXER PRO gekauft!");
    // 5000 minus the 4800 price of cdj_setup leaves 200, and the same 4800 is booked as a negative
    // amount under the equipment category.
    EXPECT_DOUBLE_EQ(p.money, 200.0);
    EXPECT_EQ(p.dj_equipment, "cdj_setup");
    ASSERT_EQ(p._week_transactions.size(), 1u);
    EXPECT_DOUBLE_EQ(p._week_transactions[0].amount, -4800.0);
    EXPECT_EQ(p._week_transactions[0].category, "Ausrüstung");
    EXPECT_EQ(p._week_transactions[0].description, "DUAL-DECK + MIXER PRO");
    // After the upgrade, the older ctrl_pro and the technics turntables drop out of the DJ list.
    EXPECT_EQ(ids(shop_dj_gear(p)), (std::vector<std::string>{"cdj_setup", "full_booth"}));
}

TEST(ShopGear, TurntablesAndProductionGearBookAsEquipment) {
    Player p("Anna", "#FA4C29");
    p.money = 4000;
    // Turntables are a separate flag rather than the current controller, so has_technics changes
    // while dj_equipment stays at the default ctrl_cheap.
    EXPECT_TRUE(buy_gear(p, "technics").done);
    EXPECT_TRUE(p.has_technics);
    EXPECT_EQ(p.dj_equipment, "ctrl_cheap");  // the turntables stand beside it
    EXPECT_TRUE(article(shop_dj_gear(p), "technics").owned);

    EXPECT_TRUE(buy_gear(p, "synth").done);
    EXPECT_EQ(p.prod_equipment, (std::vector<std::string>{"synth"}));
    EXPECT_TRUE(article(shop_prod_gear(p), "synth").owned);
    ASSERT_EQ(p._week_transactions.size(), 2u);
    EXPECT_EQ(p._week_transactions[1].category, "Ausrüstung");
    EXPECT_DOUBLE_EQ(p._week_transactions[1].amount, -450.0);
    // Both prices come off the 4000, 3200 for technics and 450 for synth, leaving 350.
    EXPECT_DOUBLE_EQ(p.money, 4000 - 3200 - 450);
}

TEST(ShopGear, RefusalsChangeNothing) {
    struct Case {
        const char* id;
        double money;
        const char* key;
        const char* colour;
    };
    // ctrl_cheap is the default controller and synth is put into prod_equipment before each case,
    // so both count as owned. 4799.99 is one cent below the cdj_setup price. An unknown id reports
    // the money-short key rather than a key of its own.
    const Case cases[] = {
        {"ctrl_cheap", 10000, "shop_already_owned", "GRAY2"},
        {"synth", 10000, "shop_already_owned", "GRAY2"},  // owned below
        {"cdj_setup", 4799.99, "shop_no_money_short", "RED"},
        {"no_such_gear", 10000, "shop_no_money_short", "RED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Player p("Anna", "#FA4C29");
        p.prod_equipment = {"synth"};
        p.money = c.money;
        const Json before = snapshot(p);
        // The check must return a refusal, and the buy must then report the same key and colour.
        ASSERT_TRUE(check_buy_gear(p, c.id));
        expect_refused(*check_buy_gear(p, c.id), c.key, c.colour);
        expect_refused(buy_gear(p, c.id), c.key, c.colour);
        EXPECT_EQ(snapshot(p), before);
    }
}

TEST(ShopGear, HostilePricesAreNeitherListedNorSold) {
    // Writes a custom equipment file into the user data directory. The rows with a negative or a
    // string price must not be listed, while the valid row priced at 10 is listed.
    write_file_atomic(userdata_path("custom_equipment.json"), R"([
      {"id": "neg", "name": "NEG", "cat": "prod", "price": -100, "quality": 0.9},
      {"id": "text", "name": "TEXT", "cat": "prod", "price": "12", "quality": 0.5},
      {"id": "ok", "name": "OK", "cat": "prod", "price": 10, "quality": 0.5}
    ])");
    Player p("Anna", "#FA4C29");
    p.money = 1000;
    const auto prod = ids(shop_prod_gear(p));
    EXPECT_EQ(std::count(prod.begin(), prod.end(), "ok"), 1);
    EXPECT_EQ(std::count(prod.begin(), prod.end(), "neg"), 0);
    EXPECT_EQ(std::count(prod.begin(), prod.end(), "text"), 0);

    const Json before = snapshot(p);
    for (const char* id : {"neg", "text"}) {
        EXPECT_FALSE(buy_gear(p, id).done) << id;
        // Both the shop function and the Player's own buy_equipment must refuse these rows.
        EXPECT_FALSE(p.buy_equipment(id).done) << id;
    }
    EXPECT_EQ(snapshot(p), before);
}

TEST(ShopGear, UsablePricesAreFiniteAndNotNegative) {
    const double inf = std::numeric_limits<double>::infinity();
    // catalog_price accepts zero and positive finite numbers; a negative, infinite, string, null
    // or missing value yields an empty result.
    const Json row{{"p0", 0}, {"p1", 12.5}, {"neg", -0.01}, {"inf", inf}, {"text", "9"}, {"null", nullptr}};
    EXPECT_EQ(catalog_price(row, "p0"), 0.0);
    EXPECT_EQ(catalog_price(row, "p1"), 12.5);
    for (const char* key : {"neg", "inf", "text", "null", "missing"}) EXPECT_FALSE(catalog_price(row, key)) << key;
    // The fallback value applies only to a missing key; a row that is not an object stays empty
    // even when a fallback is given.
    EXPECT_EQ(catalog_price(row, "missing", 0.0), 0.0);
    EXPECT_FALSE(catalog_price(Json::array(), "p0", 0.0));
}

TEST(ShopSoftware, LicensedDawReplacesTheUnlicensedOne) {
    Player p("Anna", "#FA4C29");
    p.money = 120;
    // A fresh player already owns pirated_daw and cannot afford ableton_suite with 120.
    EXPECT_FALSE(article(shop_software(p), "ableton_suite").can_buy);
    EXPECT_TRUE(article(shop_software(p), "pirated_daw").owned);

    const Outcome o = buy_software(p, "ableton_intro");
    EXPECT_TRUE(o.done);
    EXPECT_EQ(o.key, "msg_activated");
    // 120 minus the 99 licence leaves 21, and the licensed DAW replaces pirated_daw in the
    // software list rather than being appended to it.
    EXPECT_DOUBLE_EQ(p.money, 21.0);
    EXPECT_EQ(p.software, (std::vector<std::string>{"ableton_intro"}));
    ASSERT_EQ(p._week_transactions.size(), 1u);
    EXPECT_EQ(p._week_transactions[0].category, "Software");
    EXPECT_DOUBLE_EQ(p._week_transactions[0].amount, -99.0);

    // A subscription without production quality leaves the software list alone.
    Player q("Ben", "#00FF00");
    q.money = 20;
    // serato costs 9.99 here, taking 20 down to 10.01, and is appended beside pirated_daw; the
    // near comparison absorbs floating-point rounding in the subtraction.
    EXPECT_TRUE(buy_software(q, "serato").done);
    EXPECT_EQ(q.software, (std::vector<std::string>{"pirated_daw", "serato"}));
    EXPECT_NEAR(q.money, 10.01, 1e-9);
}

TEST(ShopSoftware, FreeSoftwareNeedsNoMoneyAndBooksNothing) {
    // A row with zero fees is offered as buyable, and the row with a negative monthly fee is
    // dropped from the listing.
    write_file_atomic(userdata_path("custom_software.json"), R"([
      {"id": "free_synth", "name": "FREE SYNTH", "monthly": 0, "onetime": 0},
      {"id": "bad_fee", "name": "BAD", "monthly": -5, "onetime": 0}
    ])");
    Player p("Anna", "#FA4C29");
    // Negative money does not block free software; the free install books no transaction and
    // leaves money at -50.
    p.money = -50;
    EXPECT_TRUE(article(shop_software(p), "free_synth").can_buy);
    const auto listed = ids(shop_software(p));
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "bad_fee"), 0);
    EXPECT_TRUE(buy_software(p, "free_synth").done);
    EXPECT_TRUE(p._week_transactions.empty());
    EXPECT_DOUBLE_EQ(p.money, -50);

    const Json before = snapshot(p);
    expect_refused(buy_software(p, "free_synth"), "shop_already_installed", "GRAY2");
    // A negative fee is refused as short of money, the same way an unaffordable licence is refused
    // at -50.
    expect_refused(buy_software(p, "bad_fee"), "shop_no_money_short", "RED");
    expect_refused(buy_software(p, "ableton_intro"), "shop_no_money_short", "RED");
    EXPECT_EQ(snapshot(p), before);
}

namespace {

// Saves n distinct tracks priced at 2.49 as the music catalogue that the record shop browser
// reads.
void save_catalog_of(int n) {
    MusicCatalog c;
    for (int i = 0; i < n; ++i) {
        CatalogTrack tr;
        tr.title = "Song " + std::to_string(i);
        tr.artist = "Artist " + std::to_string(i);
        tr.style = "Techno";
        tr.bpm = 130;
        tr.energy = 0.7;
        tr.price = 2.49;
        c.entries.push_back(tr);
    }
    save_catalog(c);
}

}  // namespace

TEST(RecordShop, TwoHundredThirtyTracksPageByPage) {
    save_catalog_of(230);
    Player p("Anna", "#FA4C29");
    // Browsing never draws from the game's generator.
    auto game = std::make_shared<ScriptedRandom>(Script{});
    ScopedRng scope(game);

    // Pages are fetched until one comes back empty; page.left is the number of matching tracks
    // still unshown after that page.
    RecordShopBrowser shop(7);
    std::vector<std::string> seen;
    std::vector<std::size_t> left;
    RecordShopPage page = shop.search(p, "", "");
    while (!page.tracks.empty()) {
        for (const CatalogTrack& t : page.tracks) seen.push_back(t.title);
        left.push_back(page.left);
        page = shop.more(p);
    }
    // With 230 tracks, 150, 130, 80, 30 and then 0 are left behind, so the pages hold 80, 20, 50,
    // 50 and 30 tracks, which sum to 230.
    EXPECT_EQ(left, (std::vector<std::size_t>{150, 130, 80, 30, 0}));  // the last page offers no more
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.size(), 230u);
    // Sorting and then std::unique checks that no title appears on more than one page.
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());  // never shown twice
    // The empty script together with a used count of zero shows that browsing takes no value from
    // the game's generator.
    EXPECT_EQ(game->used(), 0u);
}

TEST(RecordShop, CollectedRecordsAreNotOfferedInAnyCase) {
    save_catalog_of(3);
    Player p("Anna", "#FA4C29");
    // The library entry differs from Song 1 only in letter case, yet that track is still excluded;
    // the search term song also matches the capitalised titles.
    p.music_library.push_back(Json{{"title", "SONG 1"}, {"artist", "artist 1"}});
    RecordShopBrowser shop(1);
    const RecordShopPage page = shop.search(p, "song", "");
    ASSERT_EQ(page.tracks.size(), 2u);
    EXPECT_EQ(page.tracks[0].title, "Song 0");
    EXPECT_EQ(page.tracks[1].title, "Song 2");
    // The remaining tracks keep their catalogue order, and nothing is left for a further page.
    EXPECT_EQ(page.left, 0u);
}

TEST(RecordShop, PurchaseCompletesTheRecordAndBooksMusic) {
    Player p("Anna", "#FA4C29");
    p.money = 1.99;
    CatalogTrack tr;
    tr.title = "A Very Long Title Of Twenty-Something";
    tr.artist = "Ünal & The Long Names";
    tr.style = "House";
    tr.price = std::numeric_limits<double>::quiet_NaN();  // sells at 1.99

    // Tempo first, then energy, each only where missing.
    auto game = std::make_shared<ScriptedRandom>(Script{U(124.0), U(0.0)});
    ScopedRng scope(game);
    // Week 17 is stored as week_bought. The scripted tempo fills in the missing bpm, and the
    // energy draw of 0.0 still ends up as a positive energy.
    const Outcome o = buy_record(p, tr, 17);
    EXPECT_TRUE(o.done);
    EXPECT_EQ(o.key, "msg_track_bought");
    // finished() confirms that both scripted values were consumed.
    EXPECT_TRUE(game->finished());
    EXPECT_DOUBLE_EQ(p.money, 0.0);
    ASSERT_EQ(p.music_library.size(), 1u);
    const Json& e = p.music_library[0];
    EXPECT_EQ(e["genre"], "House");
    EXPECT_EQ(e["week_bought"], 17);
    EXPECT_DOUBLE_EQ(e["price"].get<double>(), 1.99);
    EXPECT_DOUBLE_EQ(e["bpm"].get<double>(), 124.0);
    EXPECT_GT(e["energy"].get<double>(), 0);
    ASSERT_EQ(p._week_transactions.size(), 1u);
    EXPECT_EQ(p._week_transactions[0].category, "Musik");
    // The booking description shortens both parts, the artist to its first 15 characters and the
    // title to its first 20, joined by a dash.
    EXPECT_EQ(p._week_transactions[0].description, "Ünal & The Long – A Very Long Title Of");

    // Bought by now: the re-check refuses and changes nothing.
    p.money = 100;
    const Json before = snapshot(p);
    // A lowercased title still matches the owned record, so the ownership check ignores letter
    // case.
    tr.title = "a very long title of twenty-something";
    expect_refused(buy_record(p, tr, 18), "shop_already_owned", "GRAY2");
    EXPECT_EQ(snapshot(p), before);
}

// The shop's tracks carry no cover text, only where it is; a purchase puts
// the cover itself into the collection, at its key's place.
TEST(RecordShop, BoughtRecordTakesItsCoverFromTheCatalogueFile) {
    MusicCatalog c;
    for (int i = 0; i < 3; ++i) {
        CatalogTrack tr;
        tr.title = "Song " + std::to_string(i);
        tr.artist = "Artist";
        tr.bpm = 130;
        tr.energy = 0.7;
        // Tracks 0 and 2 carry 3000 characters of cover text, and track 1 has none.
        tr.cover_b64 = i == 1 ? "" : std::string(3000, static_cast<char>('A' + i));
        c.entries.push_back(tr);
    }
    save_catalog(c);
    Player p("Anna", "#FA4C29");
    p.money = 100;
    RecordShopBrowser shop(1);
    const RecordShopPage page = shop.search(p, "", "");
    ASSERT_EQ(page.tracks.size(), 3u);
    for (const CatalogTrack& t : page.tracks) {
        // Listed tracks come without cover text, yet buying one still stores the catalogue's cover
        // in the collection.
        EXPECT_TRUE(t.cover_b64.empty()) << t.title;
        ASSERT_TRUE(buy_record(p, t, 5).done);
    }
    ASSERT_EQ(p.music_library.size(), 3u);
    for (const Json& e : p.music_library) {
        // The last character of the title is the digit that indexes the saved catalogue entry.
        const int i = e["title"].get<std::string>().back() - '0';
        EXPECT_EQ(e["cover_b64"], i == 1 ? "" : std::string(3000, static_cast<char>('A' + i)));
        EXPECT_EQ(e, record_library_entry(c.entries[static_cast<size_t>(i)], 5));  // as bought with the text
    }
}

TEST(RecordShop, PricesAndKeptValues) {
    CatalogTrack tr;
    // Zero, negative and infinite prices all fall back to 1.99, unlike catalog_price, where zero
    // counts as a valid price.
    for (double price : {0.0, -3.0, std::numeric_limits<double>::infinity()}) {
        tr.price = price;
        EXPECT_DOUBLE_EQ(record_price(tr), 1.99) << price;
    }
    tr.price = 4.5;
    EXPECT_DOUBLE_EQ(record_price(tr), 4.5);

    // A scanned record keeps its own values and draws nothing.
    tr.bpm = 128;
    tr.energy = 0.8;
    tr.genre = "Tech House";
    auto game = std::make_shared<ScriptedRandom>(Script{});
    ScopedRng scope(game);
    const Json e = record_library_entry(tr, 3);
    // With bpm, energy and genre already set, the entry keeps those values, and the empty script
    // confirms that nothing was drawn.
    EXPECT_EQ(e["bpm"], 128.0);
    EXPECT_EQ(e["energy"], 0.8);
    EXPECT_EQ(e["genre"], "Tech House");

    Player p("Anna", "#FA4C29");
    // 4.49 is below the 4.5 price, so the purchase is refused and the snapshot stays equal.
    p.money = 4.49;
    const Json before = snapshot(p);
    expect_refused(buy_record(p, tr, 3), "shop_no_money_short", "RED");
    EXPECT_EQ(snapshot(p), before);
}
