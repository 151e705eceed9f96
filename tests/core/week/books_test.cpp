// One set of books: every movement of the human's money is one transaction,
// so a week's transactions, the week summary's net and the history row all
// equal the week's change in money, and the finance preview's due lines are
// what the week then books. The log goes through a save and shows in the
// language of the moment.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/base/lang.hpp"
#include "core/base/random.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/game/booking_actions.hpp"
#include "core/game/collection.hpp"
#include "core/game/contacts.hpp"
#include "core/game/dilemmas.hpp"
#include "core/game/finance_view.hpp"
#include "core/game/label_actions.hpp"
#include "core/game/shop.hpp"
#include "core/game/social_posts.hpp"
#include "core/growth/travel.hpp"
#include "core/save/savegame.hpp"
#include "core/turn/end_week.hpp"
#include "core/week/finance_preview.hpp"
#include "core/week/week_notes.hpp"
#include "support/temp_dir.hpp"

using namespace tv;

namespace {

constexpr double kCent = 0.005;

// The categories of the lines the preview promises for the week: the due
// gigs and the turn's bills. Streaming and merch are estimates of draws.
const std::set<std::string> kDue = {"Gig",   "Strafe",   "Miete",       "Software", "Musik",
                                    "Reise", "Wohnsitz", "Kredit-Rate", "Resident", "Brand"};

double sum(const std::vector<TransactionEntry>& entries, std::size_t from = 0) {
    double s = 0;
    for (std::size_t i = from; i < entries.size(); ++i) s += entries[i].amount;
    return s;
}

std::map<std::string, double> due_lines(const FinancePreview& fp) {
    std::map<std::string, double> out;
    for (const auto* list : {&fp.incomes, &fp.expenses})
        for (const PreviewItem& i : *list)
            if (kDue.count(i.category)) out[i.category] += i.amount;
    return out;
}

std::map<std::string, double> due_booked(const std::vector<TransactionEntry>& books, std::size_t from) {
    std::map<std::string, double> out;
    for (std::size_t i = from; i < books.size(); ++i)
        if (kDue.count(books[i].category)) out[books[i].category] += books[i].amount;
    return out;
}

void expect_same_lines(const std::map<std::string, double>& promised, const std::map<std::string, double>& booked) {
    std::set<std::string> categories;
    for (const auto& [c, v] : promised) categories.insert(c);
    for (const auto& [c, v] : booked) categories.insert(c);
    for (const std::string& c : categories) {
        const double a = promised.count(c) ? promised.at(c) : 0;
        const double b = booked.count(c) ? booked.at(c) : 0;
        EXPECT_NEAR(a, b, kCent) << "category " << c;
    }
}

// A new Normal career of one human and one rival, played in German.
GameState normal_career() {
    load_language("de");
    GameState gs;
    gs.setup_players({"Anna"}, 1, "normal");
    gs.phase = "playing";
    return gs;
}

CatalogTrack record(const std::string& title, double price) {
    CatalogTrack t;
    t.title = title;
    t.artist = "Mira Voss";
    t.style = "Techno";
    t.price = price;
    t.bpm = 128;
    t.energy = 0.7;
    t.hype = 0.6;
    t.id = title;
    return t;
}

// What a simple player does on the pages in a week, always through the
// actions the pages call.
struct PagePlayer {
    int trips = 0, gigs_accepted = 0;

    void week(GameState& gs, Player& p) {
        const int w = gs.current_week;
        mark_offers_seen(p);
        accept_offers(gs, p);
        // A collection to play from and a plan for the decks: the crowds
        // that make a gig pay.
        p.week_plan = Json{{"djing", 25}, {"production", 5}, {"networking", 8}, {"social", 7}, {"business", 0},
                           {"rest", 15}};
        if (w == 1)
            for (int i = 0; i < 24; ++i) buy_record(p, record("Platte " + std::to_string(i), 4.99), w);
        if (w == 3) take_loan(p, "klein");
        // The bank when the money runs out, as a player short of rent would.
        if (p.money < -300 && !check_take_loan(p, "mittel")) take_loan(p, "mittel");
        if (w == 5) buy_software(p, "splice");
        if (w == 6) subscribe_distributor(p, "tunecore_basic");
        if (w == 9 && !available_new_contacts(p).empty()) meet_contact(p, available_new_contacts(p).front());
        if (w == 11 && !p.music_library.empty()) sell_record(p, p.music_library.back(), w);
        if (w % 7 == 4) post_social(p, gs, "story");
        if (w == 30 && !p.loans.empty()) repay_loan(p, p.loans.front().id);
        if (w == 20 && p.money > 2500) buy_gear(p, "ctrl_mid");
        travel_home(gs, p);
    }

    // The booking page: every offer it lets the player take; abroad only
    // with the money for the journey and time to arrive before the gig,
    // with PLAN TRAVEL.
    void accept_offers(GameState& gs, Player& p) {
        const int w = gs.current_week;
        for (std::size_t i = 0; i < p.booking_offers.size(); ++i) {
            const BookingOffer o = p.booking_offers[i];
            const int gig_week = o.week.value_or(w);
            if (o.accepted || gig_week < w) continue;
            const bool abroad = o.needs_travel && o.city_id != p.current_city;
            if (abroad) {
                if (gig_week < w + 2 || planned(p) || p.money < 1500 || check_quick_travel(p, i, w)) continue;
                if (!accept_offer(p, gs, i).done) continue;
                if (quick_travel(p, gs, i).done) ++trips;
            } else if (!accept_offer(p, gs, i).done) {
                continue;
            }
            // A set for it from the collection, as the set planner makes one.
            const std::size_t n = std::min<std::size_t>(10, p.music_library.size());
            save_set_for_booking(p, o.set_key(), std::vector<Json>(p.music_library.begin(), p.music_library.begin() + n));
            ++gigs_accepted;
        }
    }

    static bool planned(const Player& p) {
        return std::any_of(p.travel_plan.begin(), p.travel_plan.end(),
                           [](const TravelPlanEntry& e) { return e.status == "planned"; });
    }

    // Home again once the gigs abroad are played.
    static void travel_home(GameState& gs, Player& p) {
        if (p.current_city == p.home_city || planned(p)) return;
        for (const BookingOffer& o : p.booking_offers)
            if (o.accepted && o.city_id == p.current_city) return;
        book_journey(p, p.home_city, gs.current_week + 1, gs.current_week, JourneyPage::travel);
    }
};

}  // namespace

TEST(Books, AYearOfANormalCareerBooksEveryMovementOfMoney) {
    ScopedRng seeded(std::make_shared<SystemRandom>(3907));
    GameState gs = normal_career();
    PagePlayer pages;
    int gig_weeks = 0, exact_gig_weeks = 0, travel_weeks = 0, loan_weeks = 0, month_ends = 0;
    double money_before = gs.players[0].money;
    for (int week = 1; week <= 52; ++week) {
        SCOPED_TRACE("week " + std::to_string(week));
        ASSERT_EQ(gs.phase, "playing");
        Player& p = gs.players[0];
        pages.week(gs, p);

        const FinancePreview preview = build_finance_preview(gs, p);
        std::map<std::string, int> due_in_city;
        for (const BookingOffer& o : p.booking_offers)
            if (o.accepted && o.week.value_or(week) <= week) ++due_in_city[o.city_id];
        const bool one_gig_per_city =
            std::all_of(due_in_city.begin(), due_in_city.end(), [](const auto& c) { return c.second == 1; });
        const std::size_t booked_before = p._week_transactions.size();
        EXPECT_NEAR(preview.booked, p.money - money_before, kCent);
        const EndedWeek ended = end_week_core(
            gs, [](Player&, const BookingOffer&) { return 0.2; },
            [](GameState& g, Player& h, const PlayedWeek&) {
                if (auto d = get_random_dilemma(h, g)) answer_dilemma(h, *d, d->options.size() - 1);
            });
        const WeekResult* res = find_result(ended.results, "Anna");
        ASSERT_TRUE(res);
        const WeekFinance& f = res->finance;
        const double change = p.money - money_before;

        EXPECT_NEAR(sum(f.books), change, kCent);
        EXPECT_NEAR(summary_net(f), change, kCent);
        EXPECT_NEAR(f.total_in - f.total_out, change, kCent);
        ASSERT_FALSE(p.finance_history.empty());
        EXPECT_NEAR(p.finance_history.back().net, change, kCent);
        EXPECT_DOUBLE_EQ(p.finance_history.back().balance, p.money);
        EXPECT_TRUE(p._week_transactions.empty());
        auto promised = due_lines(preview);
        auto booked = due_booked(f.books, booked_before);
        // A second gig in a city plays at the standing the first one left,
        // which the week draws: such a week's fees are an estimate.
        if (one_gig_per_city) {
            ++exact_gig_weeks;
        } else {
            promised.erase("Gig");
            booked.erase("Gig");
        }
        expect_same_lines(promised, booked);

        const auto lines = due_lines(preview);
        gig_weeks += lines.count("Gig");
        travel_weeks += lines.count("Reise");
        loan_weeks += lines.count("Kredit-Rate");
        month_ends += lines.count("Miete");
        money_before = p.money;
        if (::testing::Test::HasFailure()) return;
    }
    // A year in which the books had the movements to keep.
    EXPECT_GT(gig_weeks, 15);
    EXPECT_GT(exact_gig_weeks, 10);
    EXPECT_GT(pages.trips, 0);
    EXPECT_GT(travel_weeks, 1);
    EXPECT_GE(loan_weeks, 12);
    EXPECT_EQ(month_ends, 13);
    EXPECT_EQ(gs.players[0].finance_history.size(), 52u);
}

TEST(Books, TheLogGoesThroughASaveAndAnOlderSaveWithoutItLoadsAsBefore) {
    ScopedRng seeded(std::make_shared<SystemRandom>(77));
    GameState gs = normal_career();
    for (int w = 0; w < 4; ++w) end_week_core(gs);
    Player& p = gs.players[0];
    take_loan(p, "klein");  // this week's, with a key that names the loan
    buy_record(p, record("Nachtbus", 7.5), gs.current_week);
    ASSERT_FALSE(p._week_transactions.empty());
    ASSERT_GT(p._all_transactions.size(), p._week_transactions.size());

    const auto path = save_game(gs, nullptr, "books");
    LoadedGame loaded = load_game(path);
    const Player& q = loaded.game.players[0];
    auto dump = [](const std::vector<TransactionEntry>& list) {
        Json a = Json::array();
        for (const TransactionEntry& e : list) a.push_back(e.to_dict());
        return a.dump();
    };
    EXPECT_EQ(dump(q._week_transactions), dump(p._week_transactions));
    EXPECT_EQ(dump(q._all_transactions), dump(p._all_transactions));
    EXPECT_EQ(q._week_transactions.front().text_key, "finance_loan_taken_news");
    // A rival's log stays out of the file.
    Json saved = read_json_file(path);
    EXPECT_FALSE(saved["players"][1].contains("_all_transactions"));

    // The same save as an older version wrote it: no log at all.
    saved["players"][0].erase("_week_transactions");
    saved["players"][0].erase("_all_transactions");
    const auto older = path.parent_path() / "older.json";
    write_json_file(older, saved);
    LoadedGame old = load_game(older);
    EXPECT_TRUE(old.game.players[0]._week_transactions.empty());
    EXPECT_TRUE(old.game.players[0]._all_transactions.empty());
    EXPECT_DOUBLE_EQ(old.game.players[0].money, p.money);
    Json again = read_json_file(save_game(old.game, nullptr, "books"));
    again.erase("save_date");
    saved.erase("save_date");
    EXPECT_EQ(again.dump(), saved.dump());
}

TEST(Books, EntriesAndCategoriesShowInTheLanguageOfTheMoment) {
    Player p("Anna", "#FA4C29");
    load_language("de");
    log_transaction(p, 0, "Release", tx_text("tx_release", {{"title", "CHAOS 238"}}));
    TxText loan{"tx_loan_repaid"};
    loan.params["name"] = Json{{"key", "loan_name_mittel"}};
    log_transaction(p, -1000, "Kredit", loan);
    log_transaction(p, -20, "Netzwerk", "Kontakt gepflegt: Mia");  // as an older entry stands
    log_transaction(p, 5, "Kredite", "Schnellkredit");                // a category the game no longer books

    const struct {
        const char* lang;
        std::vector<std::string> texts, categories;
    } cases[] = {
        {"de",
         {"Schnellkredit", "Kontakt gepflegt: Mia", "Vollrückzahlung BANKKREDIT", "CHAOS 238 veröffentlicht"},
         {"Kredite", "Netzwerk", "Kredit", "Release"}},
        {"en",
         {"Schnellkredit", "Kontakt gepflegt: Mia", "Full repayment BANK LOAN", "CHAOS 238 released"},
         {"Kredite", "Network", "Loan", "Release"}},
    };
    for (const auto& c : cases) {
        load_language(c.lang);
        std::vector<std::string> texts, categories;
        for (const RecentLine& l : recent_lines(p)) {
            texts.push_back(l.text);
            categories.push_back(l.category);
        }
        EXPECT_EQ(texts, c.texts) << c.lang;
        EXPECT_EQ(categories, c.categories) << c.lang;
    }
    EXPECT_EQ(p._all_transactions[0].description, "CHAOS 238 veröffentlicht");  // kept as booked
    load_language("de");
}

TEST(Books, AHistoryRowWithoutItsNetNetsItsTotals) {
    const struct {
        Json saved;
        double net;
    } cases[] = {
        {Json{{"total_in", 640.55}, {"total_out", 400}}, 240.55},
        {Json{{"total_in", 100}, {"total_out", 350}}, -250},
        {Json{{"total_in", 640.55}, {"total_out", 400}, {"net", 12}}, 12},
        {Json{{"net", "x"}, {"total_in", 10}}, 10},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FinanceHistoryRow::from_dict(c.saved).net, c.net) << c.saved.dump();
}
