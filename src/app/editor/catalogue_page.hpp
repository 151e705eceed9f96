#pragma once
// The catalogue page's own generator for new and random tracks: the game's
// draws stay untouched by browsing the editor, and tests put a scripted one
// in its place.

#include <memory>

namespace tv {
class Random;
}

namespace tv::editor {

tv::Random& catalogue_draws();
// Null restores a fresh system-seeded generator.
void set_catalogue_draws(std::shared_ptr<tv::Random> draws);

}  // namespace tv::editor
