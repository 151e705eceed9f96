#pragma once
// The credits, built once for both places that show them: the start menu's
// dialog and the in-game page. Each brings its own look (colours, sizes and
// the few things it words differently); names, links, the technologies, the
// shipped tracks and the change list are the same for both.

#include <QString>

#include <string>
#include <vector>

class QTabWidget;

namespace tv::ui {

struct CreditsLook {
    QString heading, sub, text, dim, prose, body, accent, green, violet, link, link_hover, divider;
    int heading_size = 14;  // scaled
    int heading_above = 14, heading_below = 2;
    bool heading_spaced = false;  // letter spacing 1 px
    int link_size = 12;           // scaled
    bool link_underlined = true;
    QString link_arrow = "→  ";
    int para_pad = 2;  // above and below a paragraph
    int name_size = 14;
    int tracks_label_size = 13;
    int row_size = 12;  // the track rows; scaled when `rows_scaled`
    bool rows_scaled = false;
    int tech_width = 220;
    bool tech_all = true;  // every library with its licence, or only the main six
    QString first_tab_key = "credits_tab_credits";
    QString oss_key = "credits_oss_source";
    bool source_link = true;
    int margin_x = 32, margin_top = 20, margin_bottom = 32;
    int spacing = 6;  // between blocks; the dialog's credits and version tabs sit closer
    // Change list: sections shown, how a bullet begins, each line's size.
    int change_sections = 10;
    std::string bullet = "- ";
    int change_sizes[4] = {15, 14, 13, 12};  // "## ", "### ", bullet, other
    bool blank_lines = true;                 // an empty line shows as one blank
    // The dialog's version tab: bigger and bold, an old label when it is
    // missing, blank change lines left out and a note when the list fails.
    bool dialog = false;
    // The tab widget's kind; empty where the window around it styles it.
    QString tabs_kind;
};

// The page's fixed colours and sizes, and the start dialog's.
const CreditsLook& credits_page_look();
const CreditsLook& credits_dialog_look();

// The rules of the credits' texts, headings' lines and links in both looks
// for the global style sheet; `red` is the palette's, for a failed read.
QString credits_qss(const QString& font_family, const QString& red);

// How a change-list line shows in a look: its colour and pixel size.
struct ChangeLine {
    QString colour;
    int size = 12;
    const char* role = "dim";  // the colour's name in the look
};
ChangeLine change_line(const std::string& line, const CreditsLook& look);
// The start dialog's colour of a change-list line by how it begins.
QString change_line_color(const std::string& line);

// The titles of the shipped background music (a file's name where it has
// no title tag), in file order.
std::vector<std::string> shipped_titles();

// Fills the four tabs (credits, legal notes, version and changes, thanks)
// in the look; `lazily`, a tab other than the first is filled when it is
// first chosen. The version tab's label `credits_version` and the change
// lines `change_line` carry object names.
void fill_credits_tabs(QTabWidget* tabs, const CreditsLook& look, bool lazily = false);

}  // namespace tv::ui
