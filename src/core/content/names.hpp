#pragma once
// Names the game draws from: the rival DJs and the words of default track
// titles.
#include <string>
#include <vector>

namespace tv {

// The eight rival names, in drawing order.
const std::vector<std::string>& AI_NAMES();

// The 115 words of default track titles; "SUSTAIN" stands twice on purpose,
// so it comes up twice as often.
const std::vector<std::string>& TRACK_TITLES();

}  // namespace tv
