// The finance preview: this week's due gigs and the turn's own bills, in a
// fixed order, each line what the week then books; what the week booked
// already is shown apart and never counted again. It books nothing.

#include <gtest/gtest.h>

#include <map>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/venues.hpp"
#include "core/economy/balance.hpp"
#include "core/game/agenda.hpp"
#include "core/game/finance_view.hpp"
#include "core/turn/end_week.hpp"
#include "core/week/finance_preview.hpp"

using namespace tv;

namespace {

GameState preview_game_in_week(int week) {
    apply_difficulty_profile("normal");
    load_language("de");
    GameState gs;
    gs.players.emplace_back("Anna", "#FA4C29", true);
    gs.current_week = week;
    gs.phase = "playing";
    gs.random_events.clear();
    return gs;
}

ActiveLoan loan(double weekly, double remaining = 1000) {
    ActiveLoan l;
    l.id = "l" + std::to_string(weekly);
    l.weekly_payment = weekly;
    l.remaining = remaining;
    l.weeks_left = 10;
    return l;
}

BookingOffer offer(const std::string& name, long long fee, int week, bool accepted = true) {
    BookingOffer o;
    o.venue_id = name;
    o.venue_name = name;
    o.city_id = "berlin";
    o.fee = fee;
    o.week = week;
    o.accepted = accepted;
    return o;
}

TravelPlanEntry journey(const std::string& to, int arrive, int cost) {
    TravelPlanEntry j;
    j.destination = to;
    j.arrive_week = arrive;
    j.total_cost = cost;
    j.status = "planned";
    return j;
}

std::vector<std::string> money_texts(const std::vector<PreviewItem>& items) {
    std::vector<std::string> out;
    for (const PreviewItem& e : items) out.push_back(e.description + " " + fmt_money(e.amount));
    return out;
}

}  // namespace

TEST(FinancePreview, MonthEndOfYearThreeListsEveryBillAndCountsNoPaidItemAgain) {
    GameState gs = preview_game_in_week(108);  // week 4 of year 3
    Player& p = gs.players[0];
    p.money = 1000;
    p.monthly_costs = 350;  // 350 x 1.08 in year 3
    p.software = {"serato", "splice"};
    p.distributor = "distrokid";
    p.loans = {loan(62.50), loan(30)};
    p.booking_offers.push_back(offer("KIEZ-BAR", 400, 112));  // a later week's gig
    p._week_transactions.push_back({-99, "Software", "Ableton Upgrade"});  // paid already

    const FinancePreview fp = build_finance_preview(gs, p);
    EXPECT_TRUE(fp.incomes.empty());
    EXPECT_EQ(money_texts(fp.expenses),
              (std::vector<std::string>{"Monatsmiete & Fixkosten -378,00€", "Software-Abos (monatlich) -17,98€",
                                        "Kredit-Raten (2 Kredite) -92,50€", "SwiftDist Abo -19,99€"}));
    EXPECT_EQ(fp.expenses[1].category, "Software");
    EXPECT_EQ(fp.expenses[3].category, "Musik");
    EXPECT_EQ(fmt_money(fp.total_out), "508,47€");
    EXPECT_EQ(fmt_money(p.money + fp.balance()), "491,53€");
    EXPECT_EQ(fp.booked_count, 1u);
    EXPECT_DOUBLE_EQ(fp.booked, -99);
}

TEST(FinancePreview, OnlyDueGigsAtTheFeeTheyPayAMissedOneAtItsPenaltyAndTheLastInstalment) {
    GameState gs = preview_game_in_week(106);
    Player& p = gs.players[0];
    p.has_agent = true;  // 15 % off every fee
    p.loans = {loan(90, 30)};
    BookingOffer abroad = offer("Blitz", 400, 106);
    abroad.city_id = "muenchen";
    abroad.needs_travel = true;
    p.booking_offers = {offer("Kiez", 400, 106), offer("Spaeti", 200, 105), offer("Tresor", 500, 107),
                        offer("Offen", 300, 106, false), abroad};
    p.travel_plan = {journey("hamburg", 106, 80), journey("koeln", 107, 50)};

    const FinancePreview fp = build_finance_preview(gs, p);
    // A player without standing anywhere gets 65 % of a fee, then the agent's cut.
    EXPECT_EQ(money_texts(fp.incomes), (std::vector<std::string>{"Gig: Kiez 221,00€", "Gig: Spaeti 110,00€"}));
    // This week's arrival is charged, and the hotel is where it leaves the player.
    EXPECT_EQ(money_texts(fp.expenses),
              (std::vector<std::string>{"Nicht erschienen: Blitz -120,00€", "Kredit-Rate (1 Kredit) -30,00€",
                                        "Hotel HAMBURG -120,00€", "Reise nach HAMBURG -80,00€"}));
    const Player before = p;
    build_finance_preview(gs, p);
    EXPECT_EQ(p.money, before.money);
    EXPECT_TRUE(p._week_transactions.empty());
}

TEST(FinancePreview, AnEmptyWeekHasNoItemsAndABalanceOfZero) {
    GameState gs = preview_game_in_week(5);
    Player& p = gs.players[0];
    p.loans.clear();
    const FinancePreview fp = build_finance_preview(gs, p);
    EXPECT_TRUE(fp.incomes.empty());
    EXPECT_TRUE(fp.expenses.empty());
    EXPECT_EQ(fp.balance(), 0);
    EXPECT_EQ(fp.booked_count, 0u);
}

// A month's end with something of every kind the preview promises: each of
// its lines is what ending the week then books, to the cent.
TEST(FinancePreview, EveryDueLineIsWhatTheWeekThenBooks) {
    ScopedRng seeded(std::make_shared<SystemRandom>(8));
    GameState gs = preview_game_in_week(8);
    Player& p = gs.players[0];
    p.money = 3000;
    p.monthly_costs = 350;
    p.software = {"splice"};
    p.distributor = "tunecore_basic";
    p.loans = {loan(90), loan(233.33, 100)};
    p.city_rep.emplace();
    p.city_rep->add("berlin", 45);
    BookingOffer abroad = offer("Blitz", 300, 8);
    abroad.city_id = "muenchen";
    abroad.needs_travel = true;
    p.booking_offers = {offer("Kiez", 420, 8), abroad, offer("Tresor", 500, 9)};
    p.travel_plan = {journey("hamburg", 8, 80)};
    p.second_homes = {SecondHome{"koeln", 350, 800, 2}};
    p.resident_contracts = {ResidentContract{"watergate", "Watergate", 180, 3}};
    p.weekly_income_bonus = 50;

    const FinancePreview fp = build_finance_preview(gs, p);
    std::map<std::string, double> promised;
    for (const auto* list : {&fp.incomes, &fp.expenses})
        for (const PreviewItem& i : *list)
            if (i.category != "Streaming" && i.category != "Merch") promised[i.category] += i.amount;
    ASSERT_EQ(promised.size(), 10u);

    const EndedWeek ended = end_week_core(gs);
    const WeekResult* res = find_result(ended.results, "Anna");
    ASSERT_TRUE(res);
    std::map<std::string, double> booked;
    for (const TransactionEntry& e : res->finance.books)
        if (promised.count(e.category)) booked[e.category] += e.amount;
    for (const auto& [category, amount] : promised) EXPECT_NEAR(booked[category], amount, 0.005) << category;
}

// The tracks' line is what the turn pays on average: the same hype, cut and
// label share, the listeners' draw at its mean.
TEST(FinancePreview, TheStreamingLineIsTheTurnsOwnEstimate) {
    GameState gs = preview_game_in_week(30);
    Player& p = gs.players[0];
    for (int i = 0; i < 3; ++i) {
        Track t("Track " + std::to_string(i), "Techno", 0.5 + 0.2 * i, "Anna", 2);
        t.released = true;
        t.release_week = 29 - 8 * i;
        t.hype = 0.9 - 0.2 * i;
        p.tracks.push_back(t);
    }
    p.reputation = 60;  // no label drops a player of this standing
    p.stream_cut = 0.3;
    p.stream_cut_weeks = 3;
    LabelContract c;
    c.royalty_cut = 0.6;
    c.advance = 0;
    c.clauses = {ContractClause{"exclusivity", "", "", true}};
    p.label_contract = c;

    double line = 0;
    for (const PreviewItem& i : build_finance_preview(gs, p).incomes)
        if (i.description == t("preview_streaming")) line = i.amount;
    ASSERT_GT(line, 0);
    double paid = 0;
    const int runs = 1000;
    for (int seed = 1; seed <= runs; ++seed) {
        ScopedRng seeded(std::make_shared<SystemRandom>(seed));
        GameState copy = gs;
        for (const auto& [name, r] : process_week_end(copy))
            for (const TransactionEntry& e : r.finance.books)
                if (e.text_key == "tx_streaming_tracks") paid += e.amount;
    }
    EXPECT_NEAR(paid / runs, line, line * 0.03);
}

// An offer keeps the venue's name in the language it was made in; the
// preview, the calendar and the books name the venue in today's language.
TEST(FinancePreview, AGigIsNamedInTodaysLanguageAsTheCalendarAndTheBooksNameIt) {
    GameState gs = preview_game_in_week(10);
    Player& p = gs.players[0];
    std::string offered;  // the name a German game's offer carries
    for (const Json& v : get_venues())
        if (rec::text(v, "id") == "living_room") offered = rec::text(v, "name");
    const std::string english = t_in("en", "venue_wohnzimmer");
    ASSERT_FALSE(offered.empty());
    ASSERT_NE(offered, english);
    BookingOffer o = offer("living_room", 50, 10);
    o.venue_name = offered;
    p.booking_offers = {o};

    load_language("en");
    std::vector<std::string> preview_gigs;
    for (const PreviewItem& e : finance_preview_items(gs, p))
        if (e.category == "Gig") preview_gigs.push_back(e.description);
    EXPECT_EQ(preview_gigs, std::vector<std::string>{"Gig: " + english});
    std::vector<std::string> calendar_gigs;
    for (const AgendaWeek& w : build_agenda(p, gs.current_week))
        for (const AgendaItem& it : w.items)
            if (it.kind == "gig") calendar_gigs.push_back(it.title);
    EXPECT_EQ(calendar_gigs, std::vector<std::string>{english});

    // Booked in German, read in English.
    load_language("de");
    play_due_gigs(gs, [](Player&, const BookingOffer&) { return 0.0; });
    load_language("en");
    const std::vector<RecentLine> books = recent_lines(p);
    ASSERT_FALSE(books.empty());
    EXPECT_EQ(books.front().text, english);
    load_language("de");
}
