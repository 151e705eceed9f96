#include "media/video/media_copy.hpp"

#include <stdexcept>
#include <system_error>

#include "core/base/json_io.hpp"

namespace tv::media {
namespace fs = std::filesystem;

void copy_over(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    if (fs::equivalent(source, target, ec)) throw std::runtime_error("'" + source.string() + "' is the target itself");
    // Through the game's writer: beside the target, flushed, one rename.
    copy_file_atomic(source, target);
}

}  // namespace tv::media
