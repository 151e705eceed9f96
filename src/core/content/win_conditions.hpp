#pragma once
// The ways a game can be won, as offered when a new game is set up. What
// each one asks of a player is decided by the end-of-turn win check; this
// table only names them.
#include <string>
#include <vector>

namespace tv {

struct WinCondition {
    std::string id;        // "sandbox", "headliner", "money", "reputation", "producer", "time"
    std::string name_key;  // translation key of the name

    // The name in the current language.
    std::string name() const;
};

// In set-up order, sandbox first.
const std::vector<WinCondition>& WIN_CONDITIONS();

}  // namespace tv
