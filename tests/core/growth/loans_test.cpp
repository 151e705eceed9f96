/*
 * Tests loan offers, loan applications and the weekly processing of running loans.
 * get_loan_options supplies the four offers, check_apply_for_loan returns a refusal or nothing,
 * and apply_for_loan returns an Outcome. A granted loan pays out its amount and adds an
 * ActiveLoan, whose remaining sum and weekly payment process_loans then works down. process_loans
 * also returns week events for repaid loans and for deep debt.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/lang.hpp"
#include "core/growth/loans.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"

using namespace tv;

TEST(Loans, FourOffersWithTheirInstalments) {
    const auto options = get_loan_options();
    ASSERT_EQ(options.size(), 4u);
    struct Row {
        const char* id;
        double amount, instalment;
        int weeks, stage;
        double rep;
    };
    // Each instalment is the total to repay divided by the number of weeks, rounded half-even to
    // cents: klein repays 1080 over 12 weeks, giving 90.00, and mittel repays 5600 over 24 weeks,
    // giving 233.33.
    const std::vector<Row> rows = {{"klein", 1000, 90.00, 12, 0, 0},
                                   {"mittel", 5000, 233.33, 24, 0, 10},
                                   {"label", 15000, 346.15, 52, 2, 30},
                                   {"investor", 50000, 552.88, 104, 3, 50}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(options[i].id, rows[i].id);
        EXPECT_EQ(options[i].amount, rows[i].amount);
        EXPECT_EQ(options[i].weeks, rows[i].weeks);
        EXPECT_EQ(options[i].min_stage, rows[i].stage);
        EXPECT_EQ(options[i].min_rep, rows[i].rep);
        EXPECT_EQ(round_half_even(options[i].weekly_instalment(), 2), rows[i].instalment) << rows[i].id;
    }
    EXPECT_EQ(options[0].name, t("loan_name_klein"));
    EXPECT_EQ(options[2].name, t("loan_name_label"));
    EXPECT_EQ(options[3].desc, t("investor_deal"));
}

TEST(Loans, RefusalsComeInTheirFixedOrder) {
    struct Case {
        const char* label;
        std::vector<std::string> running;
        int stage;
        double rep;
        const char* loan;
        std::string expected;
    };
    // Checks run in a fixed order: unknown id, three loans running, same kind running, stage,
    // reputation. So with klein among three running loans, the max-reached message wins over the
    // same-kind message.
    const std::vector<Case> cases = {
        {"unknown", {}, 4, 100, "kredithai", t("loan_unknown")},
        {"three running, checked before id, stage and reputation", {"klein", "mittel", "x"}, 0, 0,
         "klein", t("loan_max_reached")},
        {"same kind running", {"mittel"}, 0, 0, "mittel",
         t("loan_already_active", {{"name", t("loan_name_mittel")}})},
        {"stage", {}, 1, 100, "label", t("loan_stage_needed", {{"stage", 2}, {"name", t("loan_name_label")}})},
        {"reputation", {}, 3, 49.9, "investor",
         t("loan_rep_needed", {{"rep", 50}, {"name", t("loan_name_investor")}})},
    };
    for (const auto& c : cases) {
        Player p("Anna", "#FA4C29");
        p.stage = c.stage;
        p.reputation = c.rep;
        // Adds one running loan for each listed id before the application is checked.
        for (const auto& id : c.running) p.loans.push_back(ActiveLoan{id, id, 100, 10, 10, 100});
        const Refusal why = check_apply_for_loan(p, c.loan);
        ASSERT_TRUE(why) << c.label;
        EXPECT_EQ(why->text(), c.expected) << c.label;
        const Outcome out = apply_for_loan(p, c.loan);
        EXPECT_FALSE(out.done) << c.label;
        EXPECT_EQ(out.text(), c.expected) << c.label;
        EXPECT_EQ(out.colour, "RED") << c.label;
        // A fresh player holds 800, and a refusal leaves both the money and the loan list
        // unchanged.
        EXPECT_DOUBLE_EQ(p.money, 800) << c.label;
        EXPECT_EQ(p.loans.size(), c.running.size()) << c.label;
    }
}

TEST(Loans, TakingALoanPaysOutAndRecordsIt) {
    Player p("Anna", "#FA4C29");
    p.reputation = 10;
    EXPECT_FALSE(check_apply_for_loan(p, "mittel"));
    const Outcome out = apply_for_loan(p, "mittel");
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.colour, "GREEN");
    // The success message shows the weekly payment rounded to 233.
    EXPECT_EQ(out.text(), t("loan_success", {{"name", t("loan_name_mittel")}, {"amount", 5000}, {"weekly", 233}}));
    // 800 plus the 5000 payout gives 5800; the loan then owes 5600, which is 24 payments of
    // 233.33.
    EXPECT_DOUBLE_EQ(p.money, 5800);
    ASSERT_EQ(p.loans.size(), 1u);
    const ActiveLoan& l = p.loans[0];
    EXPECT_EQ(l.id, "mittel");
    EXPECT_NEAR(l.remaining, 5600, 1e-9);
    EXPECT_NEAR(l.weekly_payment, 233.3333333, 1e-6);
    EXPECT_EQ(l.weeks_left, 24);
    EXPECT_EQ(l.original, 5000);
    // One list under two names.
    EXPECT_EQ(&p.active_loans(), &p.loans);
    EXPECT_NEAR(get_total_debt(p), 5600, 1e-9);

    // to_dict and from_dict round-trip exactly, and the serialised object starts with the id key.
    const ActiveLoan back = ActiveLoan::from_dict(l.to_dict());
    EXPECT_EQ(back.to_dict(), l.to_dict());
    EXPECT_EQ(l.to_dict().begin().key(), "id");
}

TEST(Loans, InstalmentsUntilRepaid) {
    struct Case {
        const char* id;
        int turns;
    };
    for (auto c : {Case{"klein", 12}, Case{"mittel", 24}}) {
        Player p("Anna", "#FA4C29");
        p.reputation = 10;
        p.money = 100000;
        ASSERT_TRUE(apply_for_loan(p, c.id).done);
        const double paid_out = p.money;
        // Every week except the last returns no event and counts weeks_left down by one.
        for (int turn = 1; turn < c.turns; ++turn) {
            EXPECT_TRUE(process_loans(p).empty()) << c.id << " turn " << turn;
            ASSERT_EQ(p.loans.size(), 1u) << c.id << " turn " << turn;
            EXPECT_EQ(p.loans[0].weeks_left, c.turns - turn);
        }
        const auto events = process_loans(p);
        ASSERT_EQ(events.size(), 1u) << c.id;
        EXPECT_EQ(events[0], WeekEvent(t("loan_repaid_msg", {{"name", t(std::string("loan_name_") + c.id)}}),
                                       "good"));
        EXPECT_TRUE(p.loans.empty());
        EXPECT_EQ(get_total_debt(p), 0.0);
        // The total paid is the money right after the payout minus the money at the end: 1080 for
        // klein and 5600 for mittel.
        const double repaid = paid_out - p.money;
        EXPECT_NEAR(repaid, c.id == std::string("klein") ? 1080 : 5600, 1e-6) << c.id;
    }
}

TEST(Loans, ASmallRemainderIsForgivenAndTheLastPaymentIsCapped) {
    Player p("Anna", "#FA4C29");
    p.money = 0;
    p.loans = {ActiveLoan{"klein", "K", 90.005, 90, 5, 1000}, ActiveLoan{"mittel", "M", 40, 90, 5, 5000}};
    const auto events = process_loans(p);
    // 90 paid, 0.005 left and forgiven; then only the 40 still owed.
    EXPECT_NEAR(p.money, -130, 1e-9);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(p.loans.empty());
}

TEST(Loans, DeepDebtCostsReputationEveryWeek) {
    Player p("Anna", "#FA4C29");
    p.money = -1990;
    p.reputation = 2;
    p.loans = {ActiveLoan{"klein", "K", 900, 90, 10, 1000}};
    auto events = process_loans(p);
    // The 90 instalment takes money from -1990 to -2080, which triggers the money crisis, and
    // reputation falls from 2 to 0.
    EXPECT_DOUBLE_EQ(p.money, -2080);
    EXPECT_DOUBLE_EQ(p.reputation, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], WeekEvent(t("money_crisis"), "bad"));

    // Also without any loan, and for rivals.
    Player r("Rival", "#00DCC8", false, std::string("grinder"));
    r.money = -2000.01;
    // A rival with no loans gets the crisis event at -2000.01 but not at exactly -2000, so the
    // threshold is strictly below -2000.
    EXPECT_EQ(process_loans(r).size(), 1u);
    EXPECT_DOUBLE_EQ(r.reputation, 2);
    r.money = -2000;
    EXPECT_TRUE(process_loans(r).empty());
}
