#include "core/player/label_contract.hpp"

#include <algorithm>

namespace tv {

int LabelContract::weeks_remaining() const {
    return std::max(0, end_week - (signed_week + weeks_active));
}

bool LabelContract::has_clause(const std::string& clause_id) const {
    return std::any_of(clauses.begin(), clauses.end(),
                       [&](const ContractClause& c) { return c.id == clause_id; });
}

TV_SAVED_RECORD_DEFINE(ContractClause)
TV_SAVED_RECORD_DEFINE(LabelContract)

}  // namespace tv
