#include "core/content/win_conditions.hpp"

#include "core/base/lang.hpp"

namespace tv {

const std::vector<WinCondition>& WIN_CONDITIONS() {
    static const std::vector<WinCondition> table = [] {
        std::vector<WinCondition> rows = {
            {"sandbox", "setup_win_sandbox", ""},
            {"headliner", "setup_win_headliner", ""},
            {"money", "setup_win_economic", ""},
            {"reputation", "setup_win_fame", ""},
            {"producer", "setup_win_producer", ""},
            {"time", "setup_win_timelimit", ""},
        };
        for (auto& row : rows) row.name = t(row.name_key);
        return rows;
    }();
    return table;
}

}  // namespace tv
