/*
 * Builds the credits content shared by a page and a dialog: four tabs, each a scroll area whose
 * column a Column helper fills. put_look gives every text, rule and link properties, and
 * credits_qss turns both looks into style rules keyed on those properties. Colours and sizes
 * therefore come from the sheet, not from each widget. The two CreditsLook values are built once
 * on first use and hold the colours, sizes and switches that set the variants apart. When lazily
 * is set, only the first tab is built at once; the others are built when first chosen.
 */
#include "app/frame/credits_content.hpp"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/frame/crash_guard.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/publisher.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/base/version.hpp"
#include "media/scan/cover_loader.hpp"
#include "media/scan/tag_reader.hpp"

namespace tv::ui {

namespace fs = std::filesystem;

// The credits' texts and lines go by types of their own in the sheet: the
// many rules of their looks are then tried on them only, not on every
// label of every page.
class CreditsText final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

class CreditsRule final : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
};

// The links likewise: every button would otherwise be tried against the
// rules of both looks at every text size.
class CreditsLink final : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// The author and source addresses hang off the publisher site taken from the cover loader's
// settings, so that one setting moves all three links.
QString publisher_url() { return q(media::cover_loader_settings().publisher_site); }
QString author_url() { return publisher_url() + "/team"; }
QString source_url() { return publisher_url() + "/source"; }

namespace {

// The libraries the game is built on, with what they do here; the page
// names only the main six.
struct Technology {
    const char* name;
    // Language key looked up through t() for the entry's purpose text.
    const char* purpose_key;
    const char* licence;
    // Marks the entries listed when the look does not list every technology.
    bool main;
};
// There are eleven entries, six of them marked main; a look with tech_all lists all eleven with
// their licences.
constexpr Technology kTechnologies[] = {
    {"Qt 6", "credits_tech_qt", "LGPL-3.0", true},
    {"GStreamer", "credits_tech_gstreamer", "LGPL-2.1", false},
    {"TagLib", "credits_tech_taglib", "LGPL-2.1 / MPL-1.1", true},
    {"libsndfile", "credits_tech_sndfile", "LGPL-2.1", true},
    {"FFmpeg", "credits_tech_ffmpeg", "LGPL-2.1+", true},
    {"qm-dsp", "credits_tech_qmdsp", "GPL-2.0+", true},
    {"nlohmann/json", "credits_tech_json", "MIT", true},
    {"simdjson", "credits_tech_simdjson", "Apache-2.0", false},
    {"{fmt}", "credits_tech_fmt", "MIT", false},
    {"OpenSSL", "credits_tech_openssl", "Apache-2.0", false},
    {"ICU", "credits_tech_icu", "Unicode-3.0", false},
};

// The look's name in the sheet, where every text of the credits takes its
// colour by its role, its size by its pixels and the look's own spacing.
const char* look_name(const CreditsLook& look) { return look.dialog ? "dialog" : "page"; }

// Sets the dynamic properties that credits_qss matches: kind and variant pick the rule, look picks
// page or dialog, and accent picks the colour role. px and bold are set only when given, so a px
// of 0 leaves the widget without a font-size rule.
void put_look(QWidget* w, const char* kind, const char* variant, const CreditsLook& look, const char* role, int px,
              bool bold = false) {
    w->setProperty("kind", kind);
    w->setProperty("variant", variant);
    w->setProperty("look", look_name(look));
    w->setProperty("accent", role);
    if (px) w->setProperty("px", px);
    if (bold) w->setProperty("bold", true);
}

// Appends credits widgets, in call order, to one tab's column. It keeps a reference to the look,
// so the look must outlive it.
class Column {
public:
    Column(QVBoxLayout* col, const CreditsLook& look) : col_(col), look_(look) {}

    // Adds spacing above, the bold heading, spacing below, then a one-pixel rule coloured by the
    // divider's role.
    void heading(const QString& title, const char* role, const char* divider = "divider") {
        col_->addSpacing(look_.heading_above);
        auto* l = new CreditsText(title);
        put_look(l, "credits_line", "heading", look_, role, sc(look_.heading_size), true);
        col_->addWidget(l);
        col_->addSpacing(look_.heading_below);
        auto* line = new CreditsRule;
        line->setFixedHeight(1);
        put_look(line, "credits_rule", "", look_, divider, 0);
        col_->addWidget(line);
    }
    // A heading in the heading colour over a line in that colour too.
    void lead(const QString& title) { heading(title, "heading", "heading"); }
    // A px of 0 means the look's default, which is 12 for the dialog and 14 for the page,
    // unscaled; callers that want scaling pass sc() themselves.
    QLabel* para(const QString& text, const char* role, int px = 0) {
        auto* l = new CreditsText(text);
        l->setWordWrap(true);
        put_look(l, "credits_line", "para", look_, role, px ? px : look_.dialog ? 12 : 14);
        col_->addWidget(l);
        return l;
    }
    QLabel* prose(const QString& text) { return para(text, "prose"); }
    // The button text is the look's arrow prefix followed by the raw URL. The URL is captured by
    // value, so the slot does not depend on the caller's string.
    void link(const QString& url) {
        auto* b = new CreditsLink(look_.link_arrow + url);
        b->setObjectName("credits_link");
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        put_look(b, "credits_link", "", look_, "link", sc(look_.link_size));
        QObject::connect(b, &QPushButton::clicked, b,
                         guarded("Credits.link", [url] { QDesktopServices::openUrl(QUrl(url)); }));
        col_->addWidget(b, 0, Qt::AlignLeft);
    }
    // left_width fixes the left cell's width so names line up across rows, and the right cell
    // takes the stretch.
    void row(QLabel* left, QLabel* right, int left_width = 0) {
        auto* r = new QHBoxLayout;
        r->setSpacing(8);
        if (left_width) left->setFixedWidth(left_width);
        r->addWidget(left);
        r->addWidget(right, 1);
        col_->addLayout(r);
    }
    QVBoxLayout* layout() { return col_; }

private:
    QVBoxLayout* col_;
    const CreditsLook& look_;
};

// Creates a word-wrapped text not yet in any layout, for use with Column::row.
QLabel* cell(const CreditsLook& look, const QString& text, const char* role, int px, bool bold = false) {
    auto* l = new CreditsText(text);
    l->setWordWrap(true);
    put_look(l, "credits_line", "cell", look, role, px, bold);
    return l;
}

// What a tab shows: its title, its spacing and what fills its column.
struct TabDef {
    std::string title_key;
    int spacing;
    void (*fill)(Column&, const CreditsLook&);
};

// A tab's column inside a borderless scroll area that resizes it. The area
// goes into its place (`place`) and the column into the area before the
// column is filled: a widget is styled again, with all it holds, each time
// it or a box around it moves into another parent, and a column filled
// first and placed after styled its every text several times.
void tab_page(const CreditsLook& look, const TabDef& def, const std::function<void(QScrollArea*)>& place) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    // Kinds are set only when the look names a tab kind, so only that look's scroll areas, scroll
    // bars and columns get the credits-specific rules.
    if (!look.tabs_kind.isEmpty()) {
        scroll->setProperty("kind", "credits_scroll");
        scroll->verticalScrollBar()->setProperty("kind", "credits_scroll");
        inner->setProperty("kind", "credits_column");
    }
    place(scroll);
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(look.margin_x, look.margin_top, look.margin_x, look.margin_bottom);
    col->setSpacing(def.spacing);
    scroll->setWidget(inner);
    Column c(col, look);
    def.fill(c, look);
    // The stretch keeps the items packed at the top when the tab is taller than its content.
    col->addStretch();
}

void credits_tab(Column& c, const CreditsLook& look) {
    c.lead(q(t("credits_dev")));
    c.para(q(t("credits_dev_text")), "dim");
    c.para(kAuthorName, "text", look.name_size);
    c.link(author_url());
    c.para(QString("%1, %2").arg(kPublisherName, kPublisherTown), "dim");
    c.link(publisher_url());

    c.heading(q(t("credits_tech")), "sub");
    // With tech_all, each row shows the name and then the purpose and licence, both at 12 px.
    // Otherwise only main entries appear, with a bold name and the purpose at 14 px.
    for (const Technology& tech : kTechnologies) {
        if (look.tech_all)
            c.row(cell(look, tech.name, "accent", sc(12)),
                  cell(look, q(t(tech.purpose_key)) + " · " + tech.licence, "dim", sc(12)), look.tech_width);
        else if (tech.main)
            c.row(cell(look, tech.name, "accent", sc(14), true), cell(look, q(t(tech.purpose_key)), "text", sc(14)),
                  look.tech_width);
    }

    c.heading(q(t("credits_music")), "green");
    c.prose(q(t("credits_music_full")));
    c.para(q(t("credits_rights")), "accent");
    c.link(author_url());
    c.para(q(t("credits_tracks_label")), "body", look.tracks_label_size);
    // The page scales row sizes; the dialog uses them as given.
    const int row_px = look.rows_scaled ? sc(look.row_size) : look.row_size;
    // The titles come from the shipped music files' tags, read once per run by shipped_titles.
    for (const std::string& track : shipped_titles()) {
        QLabel* title = cell(look, QString::fromUtf8("  ·  ") + q(track), "text", row_px);
        // At the page's larger size a title would break beside the artist.
        if (look.rows_scaled) title->setWordWrap(false);
        c.row(title, cell(look, kAuthorName, "dim", row_px));
    }

    c.heading(q(t("credits_video")), "sub");
    c.prose(q(t("credits_video_text")));
    c.para(q(t("credits_rights")), "accent");

    c.heading(q(t("credits_fonts")), "violet");
    c.prose(q(t("credits_font_text")));

    c.lead(q(t("credits_tool_title")));
    c.prose(q(t("credits_tool_text")));
    c.link("https://cmake.org");
    c.link("https://www.kitware.com");
}

void legal_tab(Column& c, const CreditsLook& look) {
    c.heading(q(t("credits_disclaimer_title")), "sub");
    c.prose(q(t("credits_disclaimer_p1")));
    c.prose(q(t("credits_disclaimer_p2")));
    c.heading(q(t("credits_brands_title")), "green");
    c.prose(q(t("credits_brands_p1")));
    c.prose(q(t("credits_brands_p2")));
    c.heading(q(t("credits_privacy_title")), "accent");
    c.prose(q(t("credits_privacy_p1")));
    c.heading(q(t("credits_opensource_title")), "violet");
    // The open-source paragraph's key comes from the look, so page and dialog can show different
    // texts; the source link appears only where the look allows it.
    c.prose(q(t(look.oss_key.toStdString())));
    if (look.source_link) c.link(source_url());
}

void version_tab(Column& c, const CreditsLook& look) {
    c.lead(q(t("credits_version_title")));
    std::string version;
    std::vector<std::string> changes;
    std::string error;
    // Reading the version or the changelog may throw. The message is kept and the tab is still
    // built.
    try {
        version = get_version_full();
        changes = get_latest_changes(look.change_sections);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "?";
    }
    const bool usable = error.empty();
    if (look.dialog) {
        // The dialog always shows a version line, using a fixed text when reading failed or
        // returned nothing.
        auto* v = new CreditsText(q(usable && !version.empty() ? version : "v2.5.0"));
        v->setObjectName("credits_version");
        put_look(v, "credits_line", "version", look, "text", sc(22), true);
        c.layout()->addWidget(v);
        c.heading(q(t("credits_changes_title")), "sub");
        if (!usable) c.para(q(t("credits_changelog_na")), "dim");
    } else if (!version.empty()) {
        c.para(q(version), "text", 18)->setObjectName("credits_version");
        c.layout()->addSpacing(12);
        c.heading(q(t("credits_changes_title")), "sub");
    }
    // From where reading failed the page says why, in red.
    if (!usable && !look.dialog) c.para(q(t("credits_version_na")) + q(error), "red");
    for (const std::string& line : changes) {
        // A line made only of spaces, tabs or carriage returns counts as blank. It is skipped
        // unless the look keeps blank lines, and then it is shown as a single space rather than an
        // empty text.
        const bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
        if (blank && !look.blank_lines) continue;
        const ChangeLine shown = change_line(line, look);
        c.para(blank ? " " : q(line), shown.role, shown.size)->setObjectName("change_line");
    }
}

void thanks_tab(Column& c, const CreditsLook&) {
    c.lead(q(t("credits_thanks_title")));
    c.para(q(t("credits_thanks_text")), "dim");
    c.heading(q(t("credits_friends_title")), "sub");
    c.prose(q(t("credits_friends_text")));
    c.heading(q(t("credits_scene_title")), "green");
    c.prose(q(t("credits_scene_text")));
    c.heading(q(t("credits_oss_title")), "violet");
    c.prose(q(t("credits_oss_p1")));
    c.lead(q(t("credits_home_title")));
    c.prose(q(t("credits_home_text")));
    c.link(publisher_url());
}

// Fields not set here keep CreditsLook's defaults. text, prose and body share one colour, and a
// hovered link takes the heading colour.
CreditsLook make_page_look() {
    CreditsLook l;
    const CreditsPageLooks& k = credits_page_looks();
    l.heading = k.HEADING;
    l.sub = k.SUB;
    l.text = l.prose = l.body = k.TEXT;
    l.dim = k.DIM;
    l.accent = k.ACCENT;
    l.green = k.GREEN;
    l.violet = k.VIOLET;
    l.link = k.LINK;
    l.link_hover = l.heading;
    l.divider = k.DIVIDER;
    l.heading_size = 17;
    l.heading_above = 20;
    l.heading_below = 6;
    l.heading_spaced = true;
    l.link_size = 14;
    l.link_underlined = false;
    l.para_pad = 3;
    l.name_size = 16;
    l.tracks_label_size = 15;
    l.row_size = 14;
    l.rows_scaled = true;
    l.tech_width = 200;
    l.tech_all = false;
    l.tabs_kind = "credits_tabs";
    return l;
}

// The dialog uses the fixed credits colours: prose shares the dim colour, links take the sub
// colour, and every changelog line is 12 px.
CreditsLook make_dialog_look() {
    CreditsLook l;
    const FixedLooks& k = looks();
    l.heading = k.CREDITS_ACCENT;
    l.sub = k.CREDITS_SUB;
    l.text = k.CREDITS_TEXT;
    l.dim = l.prose = k.CREDITS_DIM;
    l.body = k.CREDITS_BODY;
    l.accent = k.CREDITS_YELLOW;
    l.green = k.CREDITS_GREEN;
    l.violet = k.CREDITS_VIOLET;
    l.link = l.sub;
    l.link_hover = l.heading;
    l.divider = k.CREDITS_EDGE;
    l.first_tab_key = "menu_credits";
    l.oss_key = "credits_oss_text";
    l.source_link = false;
    l.margin_x = 24;
    l.margin_top = 16;
    l.margin_bottom = 24;
    l.link_arrow = "→ ";
    l.change_sections = 20;
    l.bullet = "-";
    l.change_sizes[0] = l.change_sizes[1] = l.change_sizes[2] = l.change_sizes[3] = 12;
    l.blank_lines = false;
    l.dialog = true;
    return l;
}

}  // namespace

// Built on the first call and kept for the rest of the run, so references to it held by Column
// stay valid.
const CreditsLook& credits_page_look() {
    static const CreditsLook look = make_page_look();
    return look;
}

const CreditsLook& credits_dialog_look() {
    static const CreditsLook look = make_dialog_look();
    return look;
}

QString credits_qss(const QString& font_family, const QString& red) {
    QString s;
    // Both looks' rules go into one sheet, each qualified by [look=...], so a widget picks up only
    // its own look's colours and spacing.
    for (const CreditsLook* look : {&credits_page_look(), &credits_dialog_look()}) {
        const QString on = QString("[look=\"%1\"]").arg(look_name(*look));
        const std::pair<const char*, QString> roles[] = {
            {"heading", look->heading}, {"sub", look->sub},       {"text", look->text},     {"dim", look->dim},
            {"prose", look->prose},     {"body", look->body},     {"accent", look->accent}, {"green", look->green},
            {"violet", look->violet},   {"divider", look->divider}, {"red", red}};
        // In a style-sheet selector, Qt writes a namespaced class with -- in place of ::, as in
        // tv--ui--CreditsText.
        s += QString("tv--ui--CreditsText[kind=\"credits_line\"]%1, tv--ui--CreditsLink[kind=\"credits_link\"]%1 { font-family: \"%2\"; }\n")
                 .arg(on, font_family);
        // Each role yields a text colour and a rule background. For example, role green under the
        // page look colours CreditsText and CreditsRule widgets whose accent is green with the
        // page's green.
        for (const auto& [role, colour] : roles)
            s += QString("tv--ui--CreditsText[kind=\"credits_line\"]%1[accent=\"%2\"] { color: %3; }\n"
                         "tv--ui--CreditsRule[kind=\"credits_rule\"]%1[accent=\"%2\"] { background: %3; border: none; }\n")
                     .arg(on, role, colour);
        s += QString("tv--ui--CreditsText[kind=\"credits_line\"]%1[variant=\"para\"] { padding: %2px 0; }\n").arg(on).arg(look->para_pad);
        if (look->heading_spaced)
            s += QString("tv--ui--CreditsText[kind=\"credits_line\"]%1[variant=\"heading\"] { letter-spacing: 1px; background: transparent; }\n")
                     .arg(on);
        s += QString("tv--ui--CreditsLink[kind=\"credits_link\"]%1 { color: %2;%3 text-align: left; padding: %4px 0; border: none;"
                     " background: transparent; }\n"
                     "tv--ui--CreditsLink[kind=\"credits_link\"]%1:hover { color: %5; }\n")
                 .arg(on, look->link, look->link_underlined ? " text-decoration: underline;" : "")
                 .arg(look->para_pad)
                 .arg(look->link_hover);
    }
    // These rules apply to both looks. Font sizes follow for 8 to 40 px only, so a px property
    // outside that range gets no size from the sheet.
    s += "tv--ui--CreditsText[kind=\"credits_line\"][variant=\"version\"] { padding: 10px 0; }\n"
         "tv--ui--CreditsText[kind=\"credits_line\"][bold=\"true\"] { font-weight: bold; }\n";
    // The sizes are the pixels each text was given, scaled or not.
    for (int px = 8; px <= 40; ++px)
        s += QString("tv--ui--CreditsText[kind=\"credits_line\"][px=\"%1\"], tv--ui--CreditsLink[kind=\"credits_link\"][px=\"%1\"] {"
                     " font-size: %1px; }\n")
                 .arg(px);
    return s;
}

ChangeLine change_line(const std::string& line, const CreditsLook& look) {
    // "## " is tested before "### ". A line such as "### Fixes" fails the first test, because its
    // third character is '#', so it reaches the sub case.
    if (line.starts_with("## ")) return {look.heading, look.change_sizes[0], "heading"};
    if (line.starts_with("### ")) return {look.sub, look.change_sizes[1], "sub"};
    // The dialog shows bullets dim and the rest in its body colour; the page
    // the other way round.
    if (line.starts_with(look.bullet))
        return look.dialog ? ChangeLine{look.dim, look.change_sizes[2], "dim"}
                           : ChangeLine{look.text, look.change_sizes[2], "text"};
    // Any other line, including a blank one, gets the fourth size.
    return look.dialog ? ChangeLine{look.body, look.change_sizes[3], "body"}
                       : ChangeLine{look.dim, look.change_sizes[3], "dim"};
}

// The colour is always judged by the dialog look.
QString change_line_color(const std::string& line) { return change_line(line, credits_dialog_look()).colour; }

std::vector<std::string> shipped_titles() {
    // The shipped files do not change while the game runs: their tags are
    // read once.
    static const std::vector<std::string> titles = [] {
        // Only .mp3 files directly in the music folder are taken. An error opening or stepping
        // through the folder ends the list where it stands, without throwing.
        std::vector<fs::path> files;
        std::error_code ec;
        for (fs::directory_iterator it(assets_dir() / "music", ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".mp3") files.push_back(it->path());
        // Sorting by path keeps the track order fixed, whatever order the directory listing gives.
        std::sort(files.begin(), files.end());
        std::vector<std::string> titles;
        for (const fs::path& f : files) {
            auto tags = media::read_raw_tags(f);
            // A file with no readable tags or an empty title is listed by its file name without
            // the extension.
            titles.push_back(tags && !tags->title.empty() ? tags->title : f.stem().string());
        }
        return titles;
    }();
    return titles;
}

void fill_credits_tabs(QTabWidget* tabs, const CreditsLook& look, bool lazily) {
    if (!look.tabs_kind.isEmpty()) tabs->setProperty("kind", look.tabs_kind);
    const bool close = look.dialog;  // the dialog's credits and version tabs sit closer
    const TabDef defs[] = {
        {look.first_tab_key.toStdString(), close ? 4 : look.spacing, credits_tab},
        {"credits_tab_disclaimer", look.spacing, legal_tab},
        {"credits_tab_version", close ? 4 : look.spacing, version_tab},
        {"credits_tab_thanks", look.spacing, thanks_tab},
    };
    for (int i = 0; i < 4; ++i) {
        const TabDef& d = defs[i];
        // The first tab is always built at once, and every tab is when not lazy.
        if (!lazily || i == 0) {
            tab_page(look, d, [tabs, &d](QScrollArea* scroll) { tabs->addTab(scroll, q(t(d.title_key))); });
            continue;
        }
        // A tab not shown yet holds an empty frame until it is first chosen:
        // a page built anew on each visit mostly shows one tab.
        auto* holder = new QWidget;
        // The unfilled flag marks a holder still waiting for its page. The slot clears the flag
        // before building, so each tab is filled only once.
        holder->setProperty("unfilled", true);
        auto* col = new QVBoxLayout(holder);
        col->setContentsMargins(0, 0, 0, 0);
        tabs->addTab(holder, q(t(d.title_key)));
    }
    if (!lazily) return;
    // The definitions are copied into the slot, along with the look, because the defs array ends
    // with this call.
    std::vector<TabDef> later(std::begin(defs), std::end(defs));
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                     guarded("Credits.tab", [tabs, look, later](int i) {
                         // Tab i maps to later[i] because the tabs were added in defs order. The
                         // eagerly built first tab has no unfilled flag, so selecting it does
                         // nothing here.
                         QWidget* holder = tabs->widget(i);
                         if (!holder || !holder->property("unfilled").toBool()) return;
                         holder->setProperty("unfilled", false);
                         tab_page(look, later[size_t(i)],
                                  [holder](QScrollArea* scroll) { holder->layout()->addWidget(scroll); });
                     }));
}

}  // namespace tv::ui

#include "credits_content.moc"
