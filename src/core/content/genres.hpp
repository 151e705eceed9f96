#pragma once
// The list of music styles the game offers: the built-in styles, the styles
// found in the user's music catalogue and the user's own styles.
#include <string>
#include <vector>

#include "core/base/json_io.hpp"

namespace tv {

// The built-in styles, sorted by character code (37 names).
const std::vector<std::string>& BUILTIN_GENRES();

// Every style name, sorted by character code, compared exactly ("techno" and
// "Techno" are two styles). Also enters the tempo ranges of the user's
// styles into STYLE_BPM, so a style edited in the content editor gets its
// range at the next call.
std::vector<std::string> get_all_genres();

// A style's tempo bound as the style readers take it: an integer, the whole
// part of a float, or a text holding an integer; one beyond what an int
// holds is kept at the nearest one it can hold. Throws std::invalid_argument
// for anything else, which is a fault of the whole file.
int custom_style_tempo(const Json& v);

// The user's style names from custom_styles.json, registering each style's
// tempo range (and its aliases') in STYLE_BPM on the way. A broken file or a
// tempo that is not a whole number gives no names; ranges entered before the
// fault stay.
std::vector<std::string> _load_custom_genres();

}  // namespace tv
