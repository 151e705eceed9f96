/*
 * Builds the list of win conditions once. Each condition's name is looked up by its key in the
 * current language on every call, so a change of language shows at once.
 */
#include "core/content/win_conditions.hpp"

#include "core/base/lang.hpp"

namespace tv {

const std::vector<WinCondition>& WIN_CONDITIONS() {
    static const std::vector<WinCondition> table = {
        {"sandbox", "setup_win_sandbox"},    {"headliner", "setup_win_headliner"},
        {"money", "setup_win_economic"},     {"reputation", "setup_win_fame"},
        {"producer", "setup_win_producer"},  {"time", "setup_win_timelimit"},
    };
    return table;
}

std::string WinCondition::name() const { return t(name_key); }

}  // namespace tv
