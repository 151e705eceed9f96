/*
 * Builds the version labels from the constants and reads the opening lines of the change log kept
 * beside the program.
 */
#include "core/base/version.hpp"

#include <fstream>

#include "core/base/paths.hpp"

namespace tv {

std::string version_label() { return std::string("v") + VERSION; }

std::string get_version_full() { return version_label() + " (" + VERSION_DATE + ")"; }

std::vector<std::string> get_latest_changes(int n) {
    std::vector<std::string> lines;
    std::ifstream in(program_dir() / "CHANGELOG.md", std::ios::binary);
    // A missing or unreadable change log gives an empty list.
    if (!in) return lines;
    int headings = 0;
    std::string line;
    while (std::getline(in, line)) {
        // Trailing white space is trimmed, including the carriage return that CRLF lines keep when
        // read in binary mode.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' ||
                                 line.back() == '\n' || line.back() == '\f' || line.back() == '\v'))
            line.pop_back();
        if (line.rfind("## ", 0) == 0) {
            // Reading stops at the heading after the first n, so the lines before the first
            // heading and n whole sections are kept; n = 0 keeps only those opening lines.
            if (headings >= n) break;
            ++headings;
        }
        lines.push_back(line);
    }
    if (lines.size() > 40) lines.resize(40);
    return lines;
}

}  // namespace tv
