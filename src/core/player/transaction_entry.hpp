#pragma once
// One movement of money with the category the finance row sorts it by.

#include <string>

#include "core/base/field_list.hpp"

namespace tv {

struct TransactionEntry {
    double amount = 0;  // positive: money in
    std::string category;
    std::string description;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("amount", s.amount);
        v("category", s.category);
        v("description", s.description);
    }
    TV_SAVED_RECORD(TransactionEntry)
};

}  // namespace tv
