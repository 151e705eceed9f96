/*
 * Writes whole lines to standard output under one mutex, so lines from several threads never
 * interleave, and flushes each at once.
 */
#include "core/base/console.hpp"

#include <cstdio>
#include <mutex>
#include <string>

namespace tv {

namespace {
std::mutex g_console_mutex;
}

void console_line(std::string_view text) {
    std::lock_guard lock(g_console_mutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void log_tagged(std::string_view tag, std::string_view message) {
    std::string line;
    // Three extra characters for "[" and "] ".
    line.reserve(tag.size() + message.size() + 3);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    console_line(line);
}

}  // namespace tv
