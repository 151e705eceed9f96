// The finance page clicked as a player would: take the bank loan, see it on
// the card, pay it back at once; refusals leave everything as it was.

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/frame/card_list.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/page_kit.hpp"
#include "app/status/finance_page.hpp"
#include "core/base/format.hpp"
#include "status_support.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

template <class W>
W* wait_for(tv::ui::TonvelarApp& w, const QString& name) {
    W* found = nullptr;
    const bool ok = QTest::qWaitFor([&] {
        tvtest::flush_deletes();
        found = w.findChild<W*>(name);
        return found && found->isVisible();
    }, 3000);
    return ok ? found : nullptr;
}

}  // namespace

TEST(FinancePage, TakeAndRepayTheBankLoan) {
    tvtest::StatusGame g;
    Player& p = g.p();
    p.money = 600;
    p.reputation = 10;
    p.loans.clear();
    ASSERT_TRUE(g.open("finanzen", "finance_tab"));
    auto* take = wait_for<QPushButton>(*g.w, "take_mittel");
    ASSERT_TRUE(take);
    QTest::mouseClick(take, Qt::LeftButton);
    EXPECT_EQ(g.w->footer()->msg_lbl->text(), "BANKKREDIT: 5.000€ erhalten! Rate: 233€/Woche");
    // The page comes back with the loan's card and the offer closed.
    auto* repay = wait_for<QPushButton>(*g.w, "repay_mittel");
    ASSERT_TRUE(repay);
    EXPECT_DOUBLE_EQ(p.money, 5600);
    ASSERT_TRUE(wait_for<QLabel>(*g.w, "closed_mittel"));
    EXPECT_EQ(g.w->findChild<QLabel*>("closed_mittel")->text(), tq("finance_active_loan"));
    EXPECT_EQ(g.w->findChild<QLabel*>("loan_weekly")->text(), QString::fromStdString(fmt_money(5600.0 / 24)));
    EXPECT_EQ(QString::fromStdString(fmt_money(5600.0 / 24)), "233,33€");

    // Short of a cent: refused, nothing changes.
    p.money = 5599.99;
    QTest::mouseClick(repay, Qt::LeftButton);
    EXPECT_EQ(g.w->footer()->msg_lbl->text(), tq("shop_no_money_repay"));
    EXPECT_EQ(p.loans.size(), 1u);
    EXPECT_DOUBLE_EQ(p.money, 5599.99);

    p.money = 5600;
    repay = wait_for<QPushButton>(*g.w, "repay_mittel");
    ASSERT_TRUE(repay);
    QTest::mouseClick(repay, Qt::LeftButton);
    ASSERT_TRUE(wait_for<QLabel>(*g.w, "no_loans"));
    EXPECT_DOUBLE_EQ(p.money, 0);
    EXPECT_EQ(p._all_transactions.back().description, "Vollrückzahlung BANKKREDIT");
    EXPECT_EQ(g.w->findChild<QLabel*>("balance")->text(), "0,00€");
    auto* recent = wait_for<RecentList>(*g.w, "recent_list");
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->count(), 2u);
}

TEST(FinancePage, LeavingRightAfterALoanStaysLeft) {
    tvtest::StatusGame g;
    Player& p = g.p();
    p.money = 600;
    p.reputation = 10;
    p.loans.clear();
    QPointer<QWidget> page = g.open("finanzen", "finance_tab");
    ASSERT_TRUE(page);
    auto* take = wait_for<QPushButton>(*g.w, "take_mittel");
    ASSERT_TRUE(take);
    QTest::mouseClick(take, Qt::LeftButton);
    ASSERT_EQ(p.loans.size(), 1u);
    // Off to another page before the finance page comes back.
    ASSERT_TRUE(g.open("score", "score_tab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tvtest::flush_deletes(), !page || !page->isVisible()); }, 5000));
    // A later timer comes after the page's own would have run: by then the
    // player must still be where they went.
    bool later = false;
    QTimer::singleShot(200, g.w.get(), [&later] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
    tvtest::flush_deletes();
    EXPECT_EQ(g.w->active_tab(), std::optional<std::string>("score"));
    EXPECT_FALSE(g.w->findChild<QWidget*>("finance_tab") && g.w->findChild<QWidget*>("finance_tab")->isVisible());
}

TEST(FinancePage, ThreeLoansCloseTheOffersAndAStageLocksOne) {
    tvtest::StatusGame g;
    Player& p = g.p();
    p.stage = 0;
    p.reputation = 0;
    p.loans.clear();
    ASSERT_TRUE(g.open("finanzen", "finance_tab"));
    ASSERT_TRUE(wait_for<QLabel>(*g.w, "closed_label"));
    EXPECT_EQ(g.w->findChild<QLabel*>("closed_label")->text(), tq("finance_locked"));
    EXPECT_TRUE(g.w->findChild<QPushButton*>("take_klein"));

    p.loans = {ActiveLoan{"a", "A", 10, 1, 10, 10}, ActiveLoan{"b", "B", 10, 1, 10, 10},
               ActiveLoan{"c", "C", 10, 1, 10, 10}};
    ASSERT_TRUE(g.open("finanzen", "finance_tab"));
    ASSERT_TRUE(wait_for<QLabel>(*g.w, "max_loans"));
    EXPECT_FALSE(g.w->findChild<QPushButton*>("take_klein"));
}

TEST(FinancePage, HistoryViews) {
    tvtest::StatusGame g;
    Player& p = g.p();
    ASSERT_TRUE(g.open("finanzen", "finance_tab"));
    auto* tabs = g.w->findChild<QTabWidget*>("finance_tabs");
    EXPECT_FALSE(g.w->findChild<QWidget*>("weeks_tab"));  // built when first opened
    tabs->setCurrentIndex(1);
    ASSERT_TRUE(g.w->findChild<QWidget*>("weeks_tab"));
    EXPECT_TRUE(g.w->findChild<QWidget*>("weeks_tab")->findChild<QLabel*>("no_data"));
    for (int w = 1; w <= 30; ++w) {
        FinanceHistoryRow r;
        r.year = 1;
        r.week_in_year = w;
        r.total_in = 100;
        r.total_out = w == 30 ? 300 : 50;
        r.net = r.total_in - r.total_out;
        p.finance_history.push_back(r);
    }
    ASSERT_TRUE(g.open("finanzen", "finance_tab"));
    tabs = g.w->findChild<QTabWidget*>("finance_tabs");
    for (int i = 1; i <= 3; ++i) tabs->setCurrentIndex(i);
    auto* weeks = g.w->findChild<QWidget*>("weeks_tab");
    auto* table = weeks->findChild<QTableWidget*>("period_table");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rowCount(), 12);
    EXPECT_EQ(table->item(11, 0)->text(), "W30");
    EXPECT_EQ(table->item(11, 3)->text(), "-200€");
    EXPECT_EQ(weeks->findChild<BarChart*>("bar_chart")->rows().size(), 12u);
    auto* months = g.w->findChild<QWidget*>("months_tab")->findChild<QTableWidget*>("period_table");
    EXPECT_EQ(months->rowCount(), 8);
    EXPECT_EQ(months->item(7, 0)->text(), "J1 M8");
    EXPECT_EQ(g.w->findChild<QWidget*>("years_tab")->findChild<QLabel*>("period_net")->text(),
              tq("fin_net_line", {{"amount", "+1.250€"}}));
}

// A movement's whole text shows however long it is: the row wraps it, and the
// list is as high as its rows, so nothing is cut at either end.
TEST(FinancePage, ALongMovementWrapsWhole) {
    tvtest::StatusGame g;
    Player& p = g.p();
    const std::string text = "Ein Sturm legt die Lichtanlage im Kesselhaus für eine ganze Nacht lahm, und die Crew "
                             "baut bis zum Morgen alles wieder auf.";
    p._all_transactions.push_back({-250, "Event", text});
    p._all_transactions.push_back({12, "Gig", "Kiez-Bar"});
    ASSERT_TRUE(g.open("finanzen", "finance_tab"));
    auto* recent = wait_for<RecentList>(*g.w, "recent_list");
    ASSERT_TRUE(recent);
    const std::vector<RecentLine> lines = recent_lines(p);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, text);
    // Narrow, the long row takes more lines than the short one; wide, no more
    // than it needs; shown, the list has the height its rows ask.
    const int line = QFontMetrics(painted_font(11)).height();
    EXPECT_GT(recent->heightForWidth(recent->minimumSizeHint().width()),
              recent->heightForWidth(4000) + line);
    EXPECT_LE(recent->minimumSizeHint().width(), g.w->width());
    EXPECT_EQ(recent->height(), recent->heightForWidth(recent->width()));
}
