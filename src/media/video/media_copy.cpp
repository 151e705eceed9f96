#include "media/video/media_copy.hpp"

#include <stdexcept>
#include <system_error>

namespace tv::media {
namespace fs = std::filesystem;

void copy_over(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    if (fs::equivalent(source, target, ec)) throw std::runtime_error("'" + source.string() + "' is the target itself");
    fs::create_directories(target.parent_path());
    const fs::path temp = target.string() + ".importing";
    try {
        fs::copy_file(source, temp, fs::copy_options::overwrite_existing);
        fs::last_write_time(temp, fs::last_write_time(source));
        fs::rename(temp, target);
    } catch (...) {
        fs::remove(temp, ec);
        throw;
    }
}

}  // namespace tv::media
