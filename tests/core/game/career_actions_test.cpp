// The career pages' rules: merch purchases, meeting and looking after
// contacts, the venue standing of the profile and the press page's articles.

#include <gtest/gtest.h>

#include "core/base/lang.hpp"
#include "core/base/random.hpp"
#include "core/game/contacts.hpp"
#include "core/game/game_state.hpp"
#include "core/game/merch.hpp"
#include "core/game/press.hpp"
#include "core/game/venue_standing.hpp"
#include "core/growth/network.hpp"
#include "core/player/player.hpp"
#include "support/player_snapshot.hpp"

using namespace tv;

namespace {

// Only local fans and money vary between tests; the name and colour are fixed, so a refusal here
// turns on those two values or on what a test sets afterwards.
Player fan_base(long long fans, double money) {
    Player p("Anna", "#FA4C29");
    p.fans_local = fans;
    p.money = money;
    return p;
}

// An empty name leaves venue and venue_name at the entry's defaults, which the standing tests use
// for no-shows and nameless entries; the id and the result are always set.
GigHistoryEntry gig(const std::string& id, const std::string& name, const std::string& result) {
    GigHistoryEntry g;
    g.venue_id = id;
    if (!name.empty()) g.venue = g.venue_name = name;
    g.result = result;
    return g;
}

}  // namespace

// Each case misses one condition. 99 fans is one below the poster's 100. 299 € is one below its
// 300 € price, the price its booking shows further down. The third case owns the poster already,
// and the fourth uses an id the shop does not have. The first and third read YELLOW, the other two
// RED.
TEST(Merch, RefusesOwnedTooFewFansOrTooLittleMoney) {
    struct Case { const char* id; long long fans; double money; bool owned; const char* key; const char* colour; };
    for (const Case& k : {Case{"poster", 99, 1000, false, "min_fans_needed", "YELLOW"},
                          Case{"poster", 100, 299, false, "shop_no_money", "RED"},
                          Case{"poster", 100, 300, true, "merch_owned", "YELLOW"},
                          Case{"socks", 100000, 1e6, false, "msg_not_possible", "RED"}}) {
        SCOPED_TRACE(k.key);
        Player p = fan_base(k.fans, k.money);
        // Ownership is marked only through merch_items, before the check runs.
        if (k.owned) p.merch_items.insert(k.id);
        tvtest::expect_refused(p, [&] { return check_buy_merch(p, k.id); }, [&] { return buy_merch(p, k.id); },
                               k.key, k.colour);
    }
}

TEST(Merch, AllSixAddUpTo580AWeekAndAreBooked) {
    // 10600 € is exactly the six prices together, since the money ends at 0 after buying all of
    // them.
    Player p = fan_base(10000, 10600);
    for (const MerchItem& m : MERCH_ITEMS()) {
        const Outcome out = buy_merch(p, m.id);
        ASSERT_TRUE(out.done) << m.id;
        EXPECT_EQ(out.key, "merch_unlocked_msg");
    }
    EXPECT_DOUBLE_EQ(p.money, 0);
    // The weekly income is both accumulated on the player and recomputed from the owned items by
    // owned_merch_income; the two must agree at 580.
    EXPECT_DOUBLE_EQ(p.merch_income_weekly, 580);
    EXPECT_EQ(owned_merch_income(p), 580);
    EXPECT_TRUE(p.merch_unlocked);
    // There is one booking per purchase, in shop order, so the front one is the poster at -300 €.
    ASSERT_EQ(p._all_transactions.size(), 6u);
    EXPECT_DOUBLE_EQ(p._all_transactions.front().amount, -300);
    EXPECT_EQ(p._all_transactions.front().category, t("fin_col_merch"));
    EXPECT_EQ(p._all_transactions.front().description, t("merch_poster"));
}

TEST(Contacts, ANewPlayerMeetsOneOfTheThreeOpenContacts) {
    // Seed 7 fixes which contacts the network draws. A fresh player knows none and can meet only
    // those whose role unlocks at reputation 0, three of them here.
    ScopedRng seeded(std::make_shared<SystemRandom>(7));
    Player p = fan_base(50, 800);
    init_network_for_player(p);
    EXPECT_TRUE(known_contacts(p).empty());
    const auto open = available_new_contacts(p);
    ASSERT_EQ(open.size(), 3u);
    for (size_t i : open) EXPECT_EQ(npc_role(p.network->npcs[i].role).unlock_rep, 0);
    // Two contacts of one name: the card's own one is met, not the first.
    p.network->npcs[open[1]].name = p.network->npcs[open[0]].name;
    // This is read after the copy, so it is the name both contacts now share; the booking text and
    // the unlocked flags show which of the two was met.
    const std::string name = p.network->npcs[open[1]].name;
    const Outcome out = meet_contact(p, open[1]);
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.key, "nw_met_msg");
    // Meeting costs 100 € (800 → 700), starts the relationship at 10 and uses up the week's
    // network action.
    EXPECT_DOUBLE_EQ(p.money, 700);
    EXPECT_TRUE(p.network->npcs[open[1]].unlocked);
    EXPECT_FALSE(p.network->npcs[open[0]].unlocked);
    EXPECT_EQ(p.network->npcs[open[1]].relationship, 10);
    EXPECT_TRUE(p._network_done_this_week);
    ASSERT_EQ(p._all_transactions.size(), 1u);
    EXPECT_EQ(p._all_transactions.back().category, "Netzwerk");
    EXPECT_EQ(p._all_transactions.back().description, "Kennengelernt: " + name);
    // known_contacts now holds just the met contact's index, not the other one of the same name.
    EXPECT_EQ(known_contacts(p), std::vector<size_t>{open[1]});

    // Looking after: 200 € and +10, never past 100.
    p.network->npcs[open[1]].relationship = 95;
    // From 95 the +10 gives 105, which is capped to 100; 700 € less the 200 € fee leaves 500 €.
    ASSERT_TRUE(care_contact(p, open[1]).done);
    EXPECT_EQ(p.network->npcs[open[1]].relationship, 100);
    EXPECT_DOUBLE_EQ(p.money, 500);
    EXPECT_EQ(p._all_transactions.back().description, "Kontakt gepflegt: " + name);
}

TEST(Contacts, RefusesWithoutMoneyOrForTheWrongContact) {
    ScopedRng seeded(std::make_shared<SystemRandom>(7));
    // 99 € is one short of the 100 € meeting fee, which the first case below checks.
    Player p = fan_base(50, 99);
    init_network_for_player(p);
    const size_t open = available_new_contacts(p).front();
    size_t locked = 0;
    while (npc_can_unlock(p.network->npcs[locked], p.reputation)) ++locked;
    struct Case { const char* what; bool meet; size_t index; double money; const char* key; };
    // All cases share one player, so each one sets its own money. Index 50 stands for a contact
    // that does not exist, and caring needs a contact that has already been met.
    for (const Case& k : {Case{"meet, 99 €", true, open, 99, "shop_no_money_short"},
                          Case{"meet, out of reach", true, locked, 1000, "msg_not_possible"},
                          Case{"meet, no such contact", true, 50, 1000, "msg_not_possible"},
                          Case{"care, not known", false, open, 1000, "msg_not_possible"}}) {
        SCOPED_TRACE(k.what);
        p.money = k.money;
        if (k.meet)
            tvtest::expect_refused(p, [&] { return check_meet_contact(p, k.index); },
                                   [&] { return meet_contact(p, k.index); }, k.key);
        else
            tvtest::expect_refused(p, [&] { return check_care_contact(p, k.index); },
                                   [&] { return care_contact(p, k.index); }, k.key);
    }
    // The contact is marked as met by hand, so only money is missing for care: 199 € is one short
    // of the 200 € fee.
    p.network->npcs[open].unlocked = true;
    p.money = 199;
    tvtest::expect_refused(p, [&] { return check_care_contact(p, open); }, [&] { return care_contact(p, open); },
                           "shop_no_money_short");
}

TEST(VenueStanding, SumsTheLastTwentyGigsPerVenue) {
    // With an empty history there are no rows. A GREAT counts +3, so four of them give 12, shown
    // as three of five stars in YELLOW.
    Player p = fan_base(50, 0);
    EXPECT_TRUE(venue_standings(p).empty());
    for (int i = 0; i < 4; ++i) p.gig_history.push_back(gig("tresor", "Tresor", "GREAT"));
    auto rows = venue_standings(p);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 12);
    EXPECT_EQ(star_bar(rows[0].stars), "★★★☆☆");
    EXPECT_EQ(rows[0].colour, "YELLOW");

    // A no-show has no name but counts under its venue's id; the table's
    // name stands in for an id without a played gig.
    p.gig_history = {gig("bar_klein", "", "NO_SHOW"), gig("ufo", "UFO Bar", "GREAT"),
                     gig("ufo", "", "NO_SHOW"), gig("x", "Ort X", "BAD"), gig("x", "Ort X", "BAD"),
                     gig("", "Zelt", "OK"), gig("", "", "OK")};
    // ufo has a GREAT (+3) and a NO_SHOW, giving -2, so a no-show counts -5. Two BADs give x -10,
    // shown as zero stars in RED. A row's key is the id, else the name (Zelt), else "?". The rows
    // fall in descending score, and ties keep history order.
    rows = venue_standings(p);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].key, "Zelt");
    EXPECT_EQ(rows[1].key, "?");
    EXPECT_EQ(rows[2].key, "ufo");
    EXPECT_EQ(rows[2].name, "UFO Bar");
    EXPECT_EQ(rows[2].score, -2);
    EXPECT_EQ(rows[3].key, "bar_klein");
    EXPECT_EQ(rows[3].name, "KIEZ-BAR");
    EXPECT_EQ(rows[4].score, -10);
    EXPECT_EQ(star_bar(rows[4].stars), "☆☆☆☆☆");
    EXPECT_EQ(rows[4].colour, "RED");

    // Only the last 20 count; at most eight rows.
    p.gig_history.clear();
    // Thirty venues get one gig each. v0 to v9 drop out as older than the last twenty. With equal
    // scores, history order puts v10 first, and only eight rows are kept.
    for (int i = 0; i < 30; ++i) p.gig_history.push_back(gig("v" + std::to_string(i), "V", "OK"));
    rows = venue_standings(p);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].key, "v10");
}

TEST(PressArticles, FollowTheCareerAndKeepTheirOutlets) {
    GameState gs;
    gs.current_week = 30;
    Player p = fan_base(1234, 0);
    p.name = "Anna";
    p.gigs_played = 10;
    p.reputation = 20.5;
    // At stage 0 only the gigs article is written. Reputation 20.5 appears as 20, and the week
    // comes from the game state.
    auto arts = _generate_press_articles(p, gs);
    ASSERT_EQ(arts.size(), 1u);  // stage 0: only the gigs article
    EXPECT_EQ(arts[0].headline, t("press_art_gigs_headline", {{"name", "Anna"}}));
    EXPECT_EQ(arts[0].text, t("press_art_gigs_text", {{"name", "Anna"}, {"gigs", 10}, {"rep", 20}}));
    EXPECT_EQ(arts[0].week, 30);

    p.stage = 3;
    Track tr;
    tr.title = "Nacht";
    tr.quality = 0.835;
    tr.released = true;
    p.tracks = {tr};
    // Stage 3 with one released track gives three articles; 1234 fans reads "1.234" and quality
    // 0.835 reads "84%".
    arts = _generate_press_articles(p, gs);
    ASSERT_EQ(arts.size(), 3u);
    EXPECT_EQ(arts[0].text, t("press_art_local_text", {{"name", "Anna"}, {"fans", "1.234"}}));
    EXPECT_EQ(arts[2].text, t("press_art_release_text", {{"name", "Anna"}, {"quality", "84%"}}));
    // A second run over the same state picks the same outlets, so the source is not redrawn on
    // each call, and every source comes from PRESS_OUTLETS.
    const auto again = _generate_press_articles(p, gs);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(again[i].source, arts[i].source);
    for (const auto& a : arts)
        EXPECT_NE(std::find(PRESS_OUTLETS().begin(), PRESS_OUTLETS().end(), a.source), PRESS_OUTLETS().end());
}
