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

QString publisher_url() { return q(media::cover_loader_settings().publisher_site); }
QString author_url() { return publisher_url() + "/team"; }
QString source_url() { return publisher_url() + "/source"; }

namespace {

// The libraries the game is built on, with what they do here; the page
// names only the main six.
struct Technology {
    const char* name;
    const char* purpose_key;
    const char* licence;
    bool main;
};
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

class Column {
public:
    Column(QVBoxLayout* col, const CreditsLook& look) : col_(col), look_(look) {}

    void heading(const QString& title, const QString& colour, const QString& divider = {}) {
        col_->addSpacing(look_.heading_above);
        auto* l = new QLabel(title);
        l->setStyleSheet(QString("color: %1; font-size: %2px; font-weight: bold; font-family: \"%3\";%4")
                             .arg(colour)
                             .arg(sc(look_.heading_size))
                             .arg(pal().FONT_FAMILY)
                             .arg(look_.heading_spaced ? " letter-spacing: 1px; background: transparent;" : ""));
        col_->addWidget(l);
        col_->addSpacing(look_.heading_below);
        auto* line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(QString("background: %1; border: none;").arg(divider.isEmpty() ? look_.divider : divider));
        col_->addWidget(line);
    }
    // A heading in the heading colour over a line in that colour too.
    void lead(const QString& title) { heading(title, look_.heading, look_.heading); }
    QLabel* para(const QString& text, const QString& colour, int px = 0) {
        auto* l = new QLabel(text);
        l->setWordWrap(true);
        l->setStyleSheet(QString("color: %1; font-size: %2px; font-family: \"%3\"; padding: %4px 0;")
                             .arg(colour)
                             .arg(px ? px : look_.dialog ? 12 : 14)
                             .arg(pal().FONT_FAMILY)
                             .arg(look_.para_pad));
        col_->addWidget(l);
        return l;
    }
    QLabel* prose(const QString& text) { return para(text, look_.prose); }
    void link(const QString& url) {
        auto* b = new QPushButton(look_.link_arrow + url);
        b->setObjectName("credits_link");
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QString("QPushButton { color: %1;%5 font-family: \"%2\";"
                                 " font-size: %3px; text-align: left; padding: %6px 0; border: none; background: transparent; }\n"
                                 "QPushButton:hover { color: %4; }")
                             .arg(look_.link, pal().FONT_FAMILY)
                             .arg(sc(look_.link_size))
                             .arg(look_.link_hover)
                             .arg(look_.link_underlined ? " text-decoration: underline;" : "")
                             .arg(look_.para_pad));
        QObject::connect(b, &QPushButton::clicked, b,
                         guarded("Credits.link", [url] { QDesktopServices::openUrl(QUrl(url)); }));
        col_->addWidget(b, 0, Qt::AlignLeft);
    }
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

QLabel* cell(const QString& text, const QString& colour, int px, bool bold = false) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QString("color: %1; font-size: %2px; font-family: \"%3\";%4")
                         .arg(colour)
                         .arg(px)
                         .arg(pal().FONT_FAMILY)
                         .arg(bold ? " font-weight: bold;" : ""));
    return l;
}

// What a tab shows: its title, its spacing and what fills its column.
struct TabDef {
    std::string title_key;
    int spacing;
    void (*fill)(Column&, const CreditsLook&);
};

// A tab's column inside a borderless scroll area that resizes it.
QScrollArea* tab_page(const CreditsLook& look, const TabDef& def) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    if (!look.tabs_kind.isEmpty()) {
        scroll->setProperty("kind", "credits_scroll");
        scroll->verticalScrollBar()->setProperty("kind", "credits_scroll");
        inner->setProperty("kind", "credits_column");
    }
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(look.margin_x, look.margin_top, look.margin_x, look.margin_bottom);
    col->setSpacing(def.spacing);
    Column c(col, look);
    def.fill(c, look);
    col->addStretch();
    scroll->setWidget(inner);
    return scroll;
}

void credits_tab(Column& c, const CreditsLook& look) {
    c.lead(q(t("credits_dev")));
    c.para(q(t("credits_dev_text")), look.dim);
    c.para(kAuthorName, look.text, look.name_size);
    c.link(author_url());
    c.para(QString("%1, %2").arg(kPublisherName, kPublisherTown), look.dim);
    c.link(publisher_url());

    c.heading(q(t("credits_tech")), look.sub);
    for (const Technology& tech : kTechnologies) {
        if (look.tech_all)
            c.row(cell(tech.name, look.accent, sc(12)),
                  cell(q(t(tech.purpose_key)) + " · " + tech.licence, look.dim, sc(12)), look.tech_width);
        else if (tech.main)
            c.row(cell(tech.name, look.accent, sc(14), true), cell(q(t(tech.purpose_key)), look.text, sc(14)),
                  look.tech_width);
    }

    c.heading(q(t("credits_music")), look.green);
    c.prose(q(t("credits_music_full")));
    c.para(q(t("credits_rights")), look.accent);
    c.link(author_url());
    c.para(q(t("credits_tracks_label")), look.body, look.tracks_label_size);
    const int row_px = look.rows_scaled ? sc(look.row_size) : look.row_size;
    for (const std::string& track : shipped_titles()) {
        QLabel* title = cell(QString::fromUtf8("  ·  ") + q(track), look.text, row_px);
        // At the page's larger size a title would break beside the artist.
        if (look.rows_scaled) title->setWordWrap(false);
        c.row(title, cell(kAuthorName, look.dim, row_px));
    }

    c.heading(q(t("credits_video")), look.sub);
    c.prose(q(t("credits_video_text")));
    c.para(q(t("credits_rights")), look.accent);

    c.heading(q(t("credits_fonts")), look.violet);
    c.prose(q(t("credits_font_text")));

    c.lead(q(t("credits_tool_title")));
    c.prose(q(t("credits_tool_text")));
    c.link("https://cmake.org");
    c.link("https://www.kitware.com");
}

void legal_tab(Column& c, const CreditsLook& look) {
    c.heading(q(t("credits_disclaimer_title")), look.sub);
    c.prose(q(t("credits_disclaimer_p1")));
    c.prose(q(t("credits_disclaimer_p2")));
    c.heading(q(t("credits_brands_title")), look.green);
    c.prose(q(t("credits_brands_p1")));
    c.prose(q(t("credits_brands_p2")));
    c.heading(q(t("credits_privacy_title")), look.accent);
    c.prose(q(t("credits_privacy_p1")));
    c.heading(q(t("credits_opensource_title")), look.violet);
    c.prose(q(t(look.oss_key.toStdString())));
    if (look.source_link) c.link(source_url());
}

void version_tab(Column& c, const CreditsLook& look) {
    c.lead(q(t("credits_version_title")));
    std::string version;
    std::vector<std::string> changes;
    std::string error;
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
        auto* v = new QLabel(q(usable && !version.empty() ? version : "v2.5.0"));
        v->setObjectName("credits_version");
        v->setStyleSheet(QString("color: %1; font-size: %2px; font-weight: bold; font-family: \"%3\"; padding: 10px 0;")
                             .arg(look.text)
                             .arg(sc(22))
                             .arg(pal().FONT_FAMILY));
        c.layout()->addWidget(v);
        c.heading(q(t("credits_changes_title")), look.sub);
        if (!usable) c.para(q(t("credits_changelog_na")), look.dim);
    } else if (!version.empty()) {
        c.para(q(version), look.text, 18)->setObjectName("credits_version");
        c.layout()->addSpacing(12);
        c.heading(q(t("credits_changes_title")), look.sub);
    }
    // From where reading failed the page says why, in red.
    if (!usable && !look.dialog) c.para(q(t("credits_version_na")) + q(error), pal().RED);
    for (const std::string& line : changes) {
        const bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
        if (blank && !look.blank_lines) continue;
        const ChangeLine shown = change_line(line, look);
        c.para(blank ? " " : q(line), shown.colour, shown.size)->setObjectName("change_line");
    }
}

void thanks_tab(Column& c, const CreditsLook& look) {
    c.lead(q(t("credits_thanks_title")));
    c.para(q(t("credits_thanks_text")), look.dim);
    c.heading(q(t("credits_friends_title")), look.sub);
    c.prose(q(t("credits_friends_text")));
    c.heading(q(t("credits_scene_title")), look.green);
    c.prose(q(t("credits_scene_text")));
    c.heading(q(t("credits_oss_title")), look.violet);
    c.prose(q(t("credits_oss_p1")));
    c.lead(q(t("credits_home_title")));
    c.prose(q(t("credits_home_text")));
    c.link(publisher_url());
}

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

CreditsLook make_dialog_look() {
    CreditsLook l;
    l.heading = "#FA4C29";
    l.sub = "#00DCC8";
    l.text = "#F0F0FF";
    l.dim = l.prose = "#9090B0";
    l.body = "#CCCCDD";
    l.accent = "#FFDC3C";
    l.green = "#3CDC64";
    l.violet = "#A050DC";
    l.link = l.sub;
    l.link_hover = l.heading;
    l.divider = "#1A1A2A";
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

const CreditsLook& credits_page_look() {
    static const CreditsLook look = make_page_look();
    return look;
}

const CreditsLook& credits_dialog_look() {
    static const CreditsLook look = make_dialog_look();
    return look;
}

ChangeLine change_line(const std::string& line, const CreditsLook& look) {
    if (line.starts_with("## ")) return {look.heading, look.change_sizes[0]};
    if (line.starts_with("### ")) return {look.sub, look.change_sizes[1]};
    // The dialog shows bullets dim and the rest in its body colour; the page
    // the other way round.
    if (line.starts_with(look.bullet)) return {look.dialog ? look.dim : look.text, look.change_sizes[2]};
    return {look.dialog ? look.body : look.dim, look.change_sizes[3]};
}

QString change_line_color(const std::string& line) { return change_line(line, credits_dialog_look()).colour; }

std::vector<std::string> shipped_titles() {
    // The shipped files do not change while the game runs: their tags are
    // read once.
    static const std::vector<std::string> titles = [] {
        std::vector<fs::path> files;
        std::error_code ec;
        for (fs::directory_iterator it(assets_dir() / "music", ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".mp3") files.push_back(it->path());
        std::sort(files.begin(), files.end());
        std::vector<std::string> titles;
        for (const fs::path& f : files) {
            auto tags = media::read_raw_tags(f);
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
        if (!lazily || i == 0) {
            tabs->addTab(tab_page(look, d), q(t(d.title_key)));
            continue;
        }
        // A tab not shown yet holds an empty frame until it is first chosen:
        // a page built anew on each visit mostly shows one tab.
        auto* holder = new QWidget;
        holder->setProperty("unfilled", true);
        auto* col = new QVBoxLayout(holder);
        col->setContentsMargins(0, 0, 0, 0);
        tabs->addTab(holder, q(t(d.title_key)));
    }
    if (!lazily) return;
    std::vector<TabDef> later(std::begin(defs), std::end(defs));
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                     guarded("Credits.tab", [tabs, look, later](int i) {
                         QWidget* holder = tabs->widget(i);
                         if (!holder || !holder->property("unfilled").toBool()) return;
                         holder->setProperty("unfilled", false);
                         holder->layout()->addWidget(tab_page(look, later[size_t(i)]));
                     }));
}

}  // namespace tv::ui
