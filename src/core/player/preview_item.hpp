#pragma once
// One line of the finance preview: what it is, its amount (positive for an
// income) and its category. The streaming estimate's remix rows reach the
// preview through the player's `_week_extra_items`.

#include <string>

#include "core/base/field_list.hpp"

namespace tv {

struct PreviewItem {
    std::string description;
    double amount = 0.0;
    std::string category;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("description", s.description);
        v("amount", s.amount);
        v("category", s.category);
    }
    TV_SAVED_RECORD(PreviewItem)
};

}  // namespace tv
