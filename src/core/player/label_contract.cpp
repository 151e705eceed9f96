#include "core/player/label_contract.hpp"

#include <algorithm>
#include <limits>

namespace tv {

int LabelContract::weeks_remaining() const {
    // In long long: three fields, each as large as a save may hold them.
    const long long left = static_cast<long long>(end_week) - signed_week - weeks_active;
    return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

bool LabelContract::has_clause(const std::string& clause_id) const {
    return std::any_of(clauses.begin(), clauses.end(),
                       [&](const ContractClause& c) { return c.id == clause_id; });
}

TV_SAVED_RECORD_DEFINE(ContractClause)
TV_SAVED_RECORD_DEFINE(LabelContract)

}  // namespace tv
