#pragma once
// The player's own media put in place of a shipped one.

#include <filesystem>

namespace tv::media {

// Copies `source` byte for byte, with its modification time, over `target`
// through the game's writer: first beside it, then one rename, so the target
// is either the old file or the whole new one. Throws std::runtime_error
// (filesystem_error) with the reason; a source that is the target itself is
// refused.
void copy_over(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace tv::media
