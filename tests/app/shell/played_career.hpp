#pragma once
// A year of a career as a player would have it after 52 weeks, played
// through the game's own actions: gear, software and a loan bought early,
// gigs every week, tracks produced and released, a tour, a label contract,
// an own label with an artist, a campaign and a pressing, an event, contacts,
// skills and a goal. Beside it the user's own content, with a text of its
// own for each language.

#include <QString>

#include <memory>
#include <vector>

#include "core/game/game_state.hpp"

namespace tvstart {

// The user's own gear, software, event, style and club, written into the
// user-data folder. Returns the texts only one language may show: the
// German ones (`german`) and the English ones (`english`).
struct CustomTexts {
    std::vector<QString> german;
    std::vector<QString> english;
};
CustomTexts write_custom_content();

// The game after 52 ended weeks, seeded, in the language loaded now.
std::unique_ptr<tv::GameState> played_career();

}  // namespace tvstart
