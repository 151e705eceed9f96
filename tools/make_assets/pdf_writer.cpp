/*
 * Turns the parsed manual lines into a minimal PDF 1.4 file. parse_manual tags each text line by
 * its prefix. render_pdf converts the text to WinAnsi bytes, wraps it and places it from the top
 * down on A4 pages. It then writes numbered objects, a cross-reference table of their byte offsets
 * and a trailer. Only the built-in Helvetica fonts are named, so no font data is embedded.
 */
#include "pdf_writer.hpp"

#include <cstdio>
#include <sstream>

namespace tools {

namespace {

constexpr double kPageW = 595.0, kPageH = 842.0, kMargin = 56.0;

// UTF-8 to the PDF's standard Latin encoding (WinAnsi); what it lacks
// becomes a close ASCII stand-in.
std::string to_winansi(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        int len = 1;
        if (c >= 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            len = 2;
            cp = c & 0x1F;
        }
        // Each continuation byte adds six bits, so "ä" as C3 A4 gives (0x03 << 6) | 0x24 = 0xE4. A
        // sequence cut off at the end of the string keeps only the bits it has.
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += len;
        // Typographic marks that WinAnsi keeps in 0x80–0x9F get those bytes. Other code points
        // below 0x100 pass through as the same byte, and anything higher becomes '?'.
        switch (cp) {
            case U'\u2013': out += '\x96'; break;
            case U'\u2014': out += '\x97'; break;
            case U'\u2018': out += '\x91'; break;
            case U'\u2019': out += '\x92'; break;
            case U'\u201C': out += '\x93'; break;
            case U'\u201D': out += '\x94'; break;
            case U'\u201E': out += '\x84'; break;
            case U'\u2022': out += '\x95'; break;
            case U'\u2026': out += '\x85'; break;
            case U'\u20AC': out += '\x80'; break;
            case U'\u2192': out += "->"; break;
            default:
                out += cp < 0x100 ? static_cast<char>(cp) : '?';
        }
    }
    return out;
}

std::string escape(const std::string& latin) {
    std::string out;
    for (char c : latin) {
        // Parentheses and backslash are the characters that would end or escape a PDF literal
        // string.
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Wraps at a character count: Helvetica averages about half an em.
std::vector<std::string> wrap(const std::string& latin, size_t width) {
    std::vector<std::string> out;
    std::istringstream words(latin);
    std::string word, line;
    // Splitting on whitespace collapses runs of spaces, and a word longer than width sits alone on
    // its line, unbroken. With width 10, "aaaa bbbb cc" gives "aaaa bbbb" (9 + 1 + 2 = 12 > 10)
    // and then "cc".
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

}  // namespace

std::vector<ManualLine> parse_manual(const std::string& text) {
    std::vector<ManualLine> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Stripping the CR lets files with Windows line ends parse the same way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("## ", 0) == 0)
            out.push_back({ManualLine::heading, line.substr(3)});
        else if (line.rfind("# ", 0) == 0)
            out.push_back({ManualLine::title, line.substr(2)});
        else if (line.rfind("- ", 0) == 0)
            out.push_back({ManualLine::bullet, line.substr(2)});
        else if (line.empty())
            out.push_back({ManualLine::blank, ""});
        else
            out.push_back({ManualLine::text, line});
    }
    return out;
}

std::string render_pdf(const std::vector<ManualLine>& lines, const std::string& footer_utf8) {
    // Lay the lines out on pages: each piece is (font, size, x, text).
    struct Piece {
        const char* font;
        double size, x, y;
        std::string text;
    };
    std::vector<std::vector<Piece>> pages(1);
    double y = kPageH - kMargin;
    // Starts a new page when placing need points would cross the bottom margin plus 20 points left
    // for the footer. At y = 90, need 15 gives 75 < 76, so a new page begins.
    auto room = [&](double need) {
        if (y - need < kMargin + 20) {
            pages.emplace_back();
            y = kPageH - kMargin;
        }
    };
    for (const ManualLine& l : lines) {
        const std::string latin = to_winansi(l.utf8);
        switch (l.kind) {
            case ManualLine::title:
                room(40);
                // PDF y grows upward, so the layout walks y down from the top margin. The gap
                // below a title or heading is spent after placing it.
                y -= 24;
                pages.back().push_back({"F2", 22, kMargin, y, latin});
                y -= 14;
                break;
            case ManualLine::heading:
                room(40);
                y -= 22;
                pages.back().push_back({"F2", 14, kMargin, y, latin});
                y -= 6;
                break;
            case ManualLine::blank:
                y -= 6;
                break;
            case ManualLine::text:
            case ManualLine::bullet: {
                const bool bullet = l.kind == ManualLine::bullet;
                const double x = kMargin + (bullet ? 14 : 0);
                bool first = true;
                for (const std::string& part : wrap(latin, bullet ? 82 : 86)) {
                    room(15);
                    y -= 14.5;
                    // The bullet glyph goes only on a bullet's first wrapped line, and all of its
                    // text lines are indented 14 points.
                    if (bullet && first) pages.back().push_back({"F1", 11, kMargin + 2, y, "\x95"});
                    pages.back().push_back({"F1", 11, x, y, part});
                    first = false;
                }
                break;
            }
        }
    }

    // Object numbers are fixed: 1 is the catalog, 2 the page tree, 3 and 4 the fonts, then page i
    // is 5 + 2i with its content 6 + 2i. With two pages that gives 5 and 7, with contents 6 and 8.
    // The push order below must match.
    std::vector<std::string> objects;  // object n is objects[n - 1]
    const int page_count = static_cast<int>(pages.size());
    std::string kids;
    for (int i = 0; i < page_count; ++i) kids += std::to_string(5 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_count) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    const std::string footer = to_winansi(footer_utf8);
    for (int i = 0; i < page_count; ++i) {
        std::string content = "0.1 0.1 0.12 rg\n";
        for (const Piece& p : pages[i])
            content += "BT /" + std::string(p.font) + " " + num(p.size) + " Tf " + num(p.x) + " " + num(p.y) +
                       " Td (" + escape(p.text) + ") Tj ET\n";
        // The footer sits at y = 30, below the bottom margin, and reads for example "... – 2/3".
        content += "0.45 0.45 0.5 rg BT /F1 9 Tf " + num(kMargin) + " 30.0 Td (" +
                   escape(footer + " \x96 " + std::to_string(i + 1) + "/" + std::to_string(page_count)) + ") Tj ET\n";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> "
                          "/Contents " +
                          std::to_string(6 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }

    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Each object's byte offset is taken before the object is appended, and the xref table
        // lists them in object order.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char b[24];
        // Every xref entry is exactly 20 bytes: a ten-digit offset, a five-digit generation, 'n',
        // a space and a newline.
        std::snprintf(b, sizeof b, "%010zu 00000 n \n", off);
        pdf += b;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace tools
