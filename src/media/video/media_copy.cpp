/*
 * Copies a file over another through the game's atomic writer, keeping the source's modification
 * time.
 */
#include "media/video/media_copy.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/base/json_io.hpp"

namespace tv::media {
namespace fs = std::filesystem;

void copy_over(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    // The error code is ignored on purpose: a target that does not exist yet makes equivalent
    // return false, so a new target is allowed.
    if (fs::equivalent(source, target, ec)) throw std::runtime_error("'" + source.string() + "' is the target itself");
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw std::runtime_error(source.string() + ": " + std::strerror(errno));
    // Closes the source descriptor on every way out, the throws below included.
    struct Closed {
        int fd;
        ~Closed() { ::close(fd); }
    } closed{in};
    const auto when = fs::last_write_time(source);
    // Through the game's writer: beside the target, flushed, one rename.
    AtomicFile file(target);
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(source.string() + ": " + std::strerror(errno));
        if (n == 0) break;
        file.write(buf.data(), static_cast<std::size_t>(n));
    }
    // The time is set on the temporary before the commit, so the renamed file already carries it.
    fs::last_write_time(file.temporary(), when);
    file.commit();
}

}  // namespace tv::media
