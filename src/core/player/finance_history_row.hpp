#pragma once
// One week of the human's money as the finance page and the statistics
// dialog chart it, summed from the week's transactions: the totals hold
// every movement, so the net is the week's change in money; the columns in
// between are the sums of their categories. Costs are kept as positive
// numbers.

#include "core/base/field_list.hpp"

namespace tv {

struct FinanceHistoryRow {
    int week = 0;  // absolute
    int year = 0;
    int week_in_year = 0;
    double gig_income = 0;
    double remix_income = 0;
    double streaming = 0;
    double track_income = 0;
    double resident = 0;
    double merch = 0;
    double rent = 0;
    double sw_costs = 0;
    double loan_costs = 0;
    double equip_costs = 0;
    double total_in = 0;
    double total_out = 0;
    double net = 0;
    double balance = 0;  // the money at the end of that week

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("week", s.week);
        v("year", s.year);
        v("week_in_year", s.week_in_year);
        v("gig_income", s.gig_income);
        v("remix_income", s.remix_income);
        v("streaming", s.streaming);
        v("track_income", s.track_income);
        v("resident", s.resident);
        v("merch", s.merch);
        v("rent", s.rent);
        v("sw_costs", s.sw_costs);
        v("loan_costs", s.loan_costs);
        v("equip_costs", s.equip_costs);
        v("total_in", s.total_in);
        v("total_out", s.total_out);
        // An older row without it nets its own totals.
        v("net", s.net, [&s] { return s.total_in - s.total_out; });
        v("balance", s.balance);
    }
    TV_SAVED_RECORD(FinanceHistoryRow)
};

}  // namespace tv
