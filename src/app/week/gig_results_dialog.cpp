/*
 * Shows the modal result of a played gig: a header with icon and venue, a summary of grade, crowd
 * percentage and fans gained, then the fee as the offered amount, each fee factor as a signed
 * percentage, and the amount paid. The grade picks the colour and icon: GREAT is green with a
 * flame, OK (also used for an empty result) is cyan with a tick, and any other grade is red with a
 * cross.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "app/week/week_dialogs.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/game/gig.hpp"
#include "core/base/utf8.hpp"
#include "core/content/venues.hpp"

namespace tv::ui {

namespace {

// Known fee-factor keys get their translated label; any other key is shown as it stands.
std::string factor_label(const std::string& key) {
    if (key == "venue_rep") return t("fee_factor_venue_rep");
    if (key == "city_rep") return t("fee_factor_city_rep");
    if (key == "skill") return t("fee_factor_skill");
    if (key == "agent") return t("fee_factor_agent");
    if (key == "label_360") return t("fee_factor_label_deal");
    return key;
}

// The left label takes stretch 1, so the right value sits against the row's right edge.
QWidget* pair_row(QLabel* left, QLabel* right) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(left, 1);
    row->addWidget(right);
    return w;
}

}  // namespace

void show_gig_result(WindowContext& app, const GigResult& r) {
    (void)app;
    // An empty result is treated as OK for the colour, icon and text.
    const std::string grade = r.result.empty() ? std::string("OK") : r.result;
    const std::string colour_name = grade == "GREAT" ? "GREEN" : grade == "OK" ? "CYAN" : "RED";
    const QString colour = fixed_colour_named(colour_name);
    const char* icon = grade == "GREAT" ? "🔥" : grade == "OK" ? "✓" : "✗";
    const std::string venue = r.venue.empty() ? std::string("Club") : name_now(r.venue);

    std::unique_ptr<QDialog> d(week_dialog(nullptr, q(t("gig_result_title_prefix") + venue)));
    d->setObjectName("gig_result");
    d->setMinimumSize(480, 400);
    auto* lay = new QVBoxLayout(d.get());
    lay->setContentsMargins(28, 22, 28, 20);
    lay->setSpacing(8);
    lay->addWidget(make_label(q(std::string(icon) + "  " + utf8::to_upper(venue)), colour, 15, true));
    lay->addWidget(make_sep(colour));
    // crowd_score is a fraction shown truncated toward zero: 0.876 gives "87%".
    auto* summary = make_label(q(t("gig_result_grade_prefix") + grade_text(grade) + "  |  Crowd: " +
                                 std::to_string(trunc_toward_zero(r.crowd_score * 100)) + "%  |  +" +
                                 fmt_number(static_cast<double>(r.fans_gain), 0) + " Fans"),
                               fixed_palette().WHITE, 12);
    summary->setObjectName("gig_result_summary");
    lay->addWidget(summary);
    lay->addWidget(make_sep(fixed_palette().BORDER));
    lay->addWidget(make_label(q(t("gig_result_fee_breakdown")), fixed_palette().GRAY3, 10, true));
    // The first non-zero of the offer fee, the breakdown's base and the paid fee.
    const long long offer_fee = r.offer_fee ? r.offer_fee : r.fee_breakdown.base ? r.fee_breakdown.base : r.fee;
    lay->addWidget(pair_row(make_label(q(t("gig_result_offer")), fixed_palette().GRAY3, 10),
                            make_label(q(fmt_money(static_cast<double>(offer_fee))), fixed_palette().WHITE, 10, true, false)));
    int rows = 0;
    for (const auto& [key, pct] : r.fee_breakdown.factors) {
        // The crowd factor is left out of the factor rows.
        if (key == "crowd") continue;
        ++rows;
        // A positive value gets a "+" and green; a negative value carries its own minus and is
        // red, as is 0, which reads "0%".
        auto* value = make_label(QString("%1%2%").arg(pct > 0 ? "+" : "").arg(pct), pct > 0 ? fixed_palette().GREEN : fixed_palette().RED,
                                 10, false, false);
        value->setObjectName("factor_value");
        lay->addWidget(pair_row(make_label(q("  " + factor_label(key)), fixed_palette().GRAY3, 10), value));
    }
    // "No deductions" shows only when no factor row was added and the offer equals the amount
    // paid.
    if (rows == 0 && offer_fee == r.fee) {
        auto* none = make_label(q(t("gig_result_no_deductions")), fixed_palette().GRAY3, 10);
        none->setObjectName("no_deductions");
        lay->addWidget(none);
    }
    lay->addWidget(make_sep(fixed_palette().BORDER));
    auto* paid = make_label(q(fmt_money(static_cast<double>(r.fee))), fixed_palette().YELLOW, 13, true, false);
    paid->setObjectName("paid");
    lay->addWidget(pair_row(make_label(q(t("gig_result_paid")), fixed_palette().WHITE, 11, true), paid));
    lay->addStretch();
    QDialog* dp = d.get();
    auto* b = week_button(q(t("gig_result_continue")), colour_name);
    b->setObjectName("continue");
    QObject::connect(b, &QPushButton::clicked, dp, guarded("GigResult.close", [dp] { dp->accept(); }));
    lay->addWidget(b);
    centre_on(*d, nullptr);
    d->exec();
}

}  // namespace tv::ui
