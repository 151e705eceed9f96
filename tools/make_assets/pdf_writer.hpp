#pragma once
// A small PDF writer for the manuals: A4 pages of wrapped text in the two
// standard Helvetica faces, no pictures, no dates, so the same text always
// gives the same bytes.

#include <string>
#include <vector>

namespace tools {

struct ManualLine {
    enum Kind { title, heading, text, bullet, blank } kind;
    std::string utf8;
};

// Reads the manual's plain text: "# " a title, "## " a heading, "- " a
// bullet, an empty line a gap, anything else a paragraph line.
std::vector<ManualLine> parse_manual(const std::string& text);

// The whole PDF file.
std::string render_pdf(const std::vector<ManualLine>& lines, const std::string& footer_utf8);

}  // namespace tools
