#include "core/base/json_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tv {

namespace fs = std::filesystem;

std::string dump_json(const Json& value, int indent, bool ensure_ascii) {
    return value.dump(indent, ' ', ensure_ascii, Json::error_handler_t::replace);
}

Json parse_json(const std::string& text, Json fallback) {
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return fallback;
    return parsed;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Json read_json_file(const fs::path& path, Json fallback) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return fallback;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fallback;
    Json parsed = Json::parse(in, nullptr, false);
    if (parsed.is_discarded()) return fallback;
    return parsed;
}

Json read_json_file_strict(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    return Json::parse(in);
}

namespace {
std::atomic<unsigned> g_tmp_counter{0};

void write_all(int fd, const std::string& bytes, const fs::path& tmp) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("write failed for " + tmp.string() + ": " + std::strerror(errno));
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}
}  // namespace

void write_file_atomic(const fs::path& path, const std::string& bytes) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path tmp = dir / (path.filename().string() + ".tmp" + std::to_string(::getpid()) + "_" +
                                std::to_string(g_tmp_counter.fetch_add(1)));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + tmp.string() + ": " + std::strerror(errno));
    try {
        write_all(fd, bytes, tmp);
        if (::fsync(fd) != 0)
            throw std::runtime_error("flush failed for " + tmp.string() + ": " + std::strerror(errno));
    } catch (...) {
        ::close(fd);
        fs::remove(tmp, ec);
        throw;
    }
    if (::close(fd) != 0) {
        fs::remove(tmp, ec);
        throw std::runtime_error("close failed for " + tmp.string());
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string err = std::strerror(errno);
        fs::remove(tmp, ec);
        throw std::runtime_error("cannot replace " + path.string() + ": " + err);
    }
}

void write_json_file(const fs::path& path, const Json& value, int indent, bool ensure_ascii) {
    write_file_atomic(path, dump_json(value, indent, ensure_ascii));
}

}  // namespace tv
