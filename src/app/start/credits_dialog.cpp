#include "app/start/credits_dialog.hpp"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/start/publisher.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/base/version.hpp"
#include "media/scan/tag_reader.hpp"

namespace tv::ui {

namespace fs = std::filesystem;

namespace {

constexpr const char* kText = "#F0F0FF";
constexpr const char* kDim = "#9090B0";
constexpr const char* kBody = "#CCCCDD";
constexpr const char* kOrange = "#FA4C29";
constexpr const char* kCyan = "#00DCC8";
constexpr const char* kGreen = "#3CDC64";
constexpr const char* kYellow = "#FFDC3C";
constexpr const char* kPurple = "#A050DC";

// The libraries the game is built on, with what they do here.
struct Technology {
    const char* name;
    const char* purpose_key;
    const char* licence;
};
constexpr Technology kTechnologies[] = {
    {"Qt 6", "credits_tech_qt", "LGPL-3.0"},
    {"GStreamer", "credits_tech_gstreamer", "LGPL-2.1"},
    {"TagLib", "credits_tech_taglib", "LGPL-2.1 / MPL-1.1"},
    {"libsndfile", "credits_tech_sndfile", "LGPL-2.1"},
    {"FFmpeg", "credits_tech_ffmpeg", "LGPL-2.1+"},
    {"qm-dsp", "credits_tech_qmdsp", "GPL-2.0+"},
    {"nlohmann/json", "credits_tech_json", "MIT"},
    {"simdjson", "credits_tech_simdjson", "Apache-2.0"},
    {"{fmt}", "credits_tech_fmt", "MIT"},
    {"OpenSSL", "credits_tech_openssl", "Apache-2.0"},
    {"ICU", "credits_tech_icu", "Unicode-3.0"},
};

class Column {
public:
    explicit Column(QVBoxLayout* col) : col_(col) {}

    void heading(const QString& title, const char* color = kCyan, const char* sep = "#1A1A2A") {
        col_->addSpacing(14);
        auto* l = new QLabel(title);
        l->setStyleSheet(QString("color: %1; font-size: %2px; font-weight: bold; font-family: \"%3\";")
                             .arg(color)
                             .arg(sc(14))
                             .arg(pal().FONT_FAMILY));
        col_->addWidget(l);
        col_->addSpacing(2);
        auto* line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(QString("background: %1; border: none;").arg(sep));
        col_->addWidget(line);
    }
    QLabel* para(const QString& text, const char* color = kBody, int px = 12) {
        auto* l = new QLabel(text);
        l->setWordWrap(true);
        l->setStyleSheet(QString("color: %1; font-size: %2px; font-family: \"%3\"; padding: 2px 0;")
                             .arg(color)
                             .arg(px)
                             .arg(pal().FONT_FAMILY));
        col_->addWidget(l);
        return l;
    }
    void link(const QString& url) {
        auto* b = new QPushButton(QString::fromUtf8("→ ") + url);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QString("QPushButton { color: %1; text-decoration: underline; font-family: \"%2\";"
                                 " font-size: %3px; text-align: left; padding: 2px 0; border: none; background: transparent; }\n"
                                 "QPushButton:hover { color: %4; }")
                             .arg(kCyan, pal().FONT_FAMILY)
                             .arg(sc(12))
                             .arg(kOrange));
        QObject::connect(b, &QPushButton::clicked, b,
                         guarded("Credits.link", [url] { QDesktopServices::openUrl(QUrl(url)); }));
        col_->addWidget(b, 0, Qt::AlignLeft);
    }
    void row(QWidget* left, QWidget* right, int left_width = 0) {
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
};

QLabel* cell(const QString& text, const char* color, int px) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QString("color: %1; font-size: %2px; font-family: \"%3\";").arg(color).arg(px).arg(pal().FONT_FAMILY));
    return l;
}

// A tab's column inside a scroll area that resizes it.
QVBoxLayout* add_tab(QTabWidget* tabs, const QString& title, int spacing) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(24, 16, 24, 24);
    col->setSpacing(spacing);
    scroll->setWidget(inner);
    tabs->addTab(scroll, title);
    return col;
}

// The shipped music: title tag (file name without one) of each track.
std::vector<std::string> shipped_titles() {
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
}

}  // namespace

QString change_line_color(const std::string& line) {
    if (line.starts_with("## ")) return kOrange;
    if (line.starts_with("### ")) return kCyan;
    if (line.starts_with("-")) return kDim;
    return kBody;
}

CreditsDialog::CreditsDialog(QWidget* parent) : QDialog(parent) {
    const QString font = pal().FONT_FAMILY;
    setWindowTitle(q(t("credits_window_title")));
    setMinimumSize(720, 650);
    resize(760, 680);
    setStyleSheet(
        QString("QDialog, QDialog QWidget { background: #06060E; color: #F0F0FF; font-family: \"%1\"; font-size: 12px; }\n"
                "QTabWidget::pane { border: 1px solid #1A1A2A; background: #06060E; }\n"
                "QTabBar { background: #0A0A18; }\n"
                "QTabBar::tab { background: #0A0A18; color: #9090B0; padding: 10px 0; border: 1px solid #1A1A2A;"
                " font-family: \"%1\"; font-size: 12px; }\n"
                "QTabBar::tab:selected { background: #1A1A2E; color: #FA4C29; border-bottom: 2px solid #FA4C29; }\n"
                "QScrollArea { border: none; background: transparent; }\n"
                "QScrollBar:vertical { background: #0C0C1E; width: 8px; border-radius: 4px; }\n"
                "QScrollBar::handle:vertical { background: #FA4C29; border-radius: 4px; min-height: 20px; }\n"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }")
            .arg(font));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* header = new QFrame;
    header->setObjectName("credits_header");
    header->setFixedHeight(80);
    header->setStyleSheet("QFrame#credits_header { background: #0A0A18; border-bottom: 2px solid #FA4C29; }");
    auto* hcol = new QVBoxLayout(header);
    hcol->setContentsMargins(24, 14, 24, 14);
    auto* title = new QLabel(q(t("app_title")));
    title->setObjectName("credits_title");
    title->setStyleSheet(QString("color: #FA4C29; font-size: %1px; font-weight: bold; font-family: \"%2\"; background: transparent;")
                             .arg(sc(20))
                             .arg(font));
    auto* subtitle = new QLabel(q(t("app_subtitle")));
    subtitle->setStyleSheet(
        QString("color: #9090B0; font-size: %1px; font-family: \"%2\"; background: transparent;").arg(sc(12)).arg(font));
    hcol->addWidget(title);
    hcol->addWidget(subtitle);
    col->addWidget(header);

    tabs = new QTabWidget;
    tabs->setDocumentMode(true);
    tabs->tabBar()->setExpanding(true);
    col->addWidget(tabs, 1);

    // Credits.
    {
        Column c(add_tab(tabs, q(t("menu_credits")), 4));
        c.heading(q(t("credits_dev")), kOrange, kOrange);
        c.para(q(t("credits_dev_text")), kDim);
        c.para(kAuthorName, kText, 14);
        c.link(author_url());
        c.para(QString("%1, %2").arg(kPublisherName, kPublisherTown), kDim);
        c.link(publisher_url());

        c.heading(q(t("credits_tech")), kCyan);
        for (const Technology& tech : kTechnologies)
            c.row(cell(tech.name, kYellow, sc(12)), cell(q(t(tech.purpose_key)) + " · " + tech.licence, kDim, sc(12)), 220);

        c.heading(q(t("credits_music")), kGreen);
        c.para(q(t("credits_music_full")), kDim);
        c.para(q(t("credits_rights")), kYellow, 12);
        c.link(author_url());
        c.para(q(t("credits_tracks_label")), kBody, 13);
        for (const std::string& track : shipped_titles())
            c.row(cell(QString::fromUtf8("  ·  ") + q(track), kText, 12), cell(kAuthorName, kDim, 12));

        c.heading(q(t("credits_video")), kCyan);
        c.para(q(t("credits_video_text")), kDim);
        c.para(q(t("credits_rights")), kYellow);

        c.heading(q(t("credits_fonts")), kPurple);
        c.para(q(t("credits_font_text")), kDim);

        c.heading(q(t("credits_tool_title")), kOrange, kOrange);
        c.para(q(t("credits_tool_text")), kDim);
        c.link("https://cmake.org");
        c.link("https://www.kitware.com");
        c.layout()->addStretch();
    }
    // Legal notes.
    {
        Column c(add_tab(tabs, q(t("credits_tab_disclaimer")), 6));
        c.heading(q(t("credits_disclaimer_title")), kCyan);
        c.para(q(t("credits_disclaimer_p1")), kDim);
        c.para(q(t("credits_disclaimer_p2")), kDim);
        c.heading(q(t("credits_brands_title")), kGreen);
        c.para(q(t("credits_brands_p1")), kDim);
        c.para(q(t("credits_brands_p2")), kDim);
        c.heading(q(t("credits_privacy_title")), kYellow);
        c.para(q(t("credits_privacy_p1")), kDim);
        c.heading(q(t("credits_opensource_title")), kPurple);
        c.para(q(t("credits_oss_text")), kDim);
        c.layout()->addStretch();
    }
    // Version and changes.
    {
        Column c(add_tab(tabs, q(t("credits_tab_version")), 4));
        c.heading(q(t("credits_version_title")), kOrange, kOrange);
        std::string version;
        std::vector<std::string> changes;
        bool usable = true;
        try {
            version = get_version_full();
            changes = get_latest_changes(20);
        } catch (...) {
            usable = false;
        }
        auto* v = new QLabel(q(usable && !version.empty() ? version : "v2.5.0"));
        v->setObjectName("credits_version");
        v->setStyleSheet(QString("color: #F0F0FF; font-size: %1px; font-weight: bold; font-family: \"%2\"; padding: 10px 0;")
                             .arg(sc(22))
                             .arg(font));
        c.layout()->addWidget(v);
        c.heading(q(t("credits_changes_title")), kCyan);
        if (!usable) {
            c.para(q(t("credits_changelog_na")), kDim);
        } else {
            for (const std::string& line : changes) {
                if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
                c.para(q(line), change_line_color(line).toLatin1().constData(), 12)->setObjectName("change_line");
            }
        }
        c.layout()->addStretch();
    }
    // Thanks.
    {
        Column c(add_tab(tabs, q(t("credits_tab_thanks")), 6));
        c.heading(q(t("credits_thanks_title")), kOrange, kOrange);
        c.para(q(t("credits_thanks_text")), kDim);
        c.heading(q(t("credits_friends_title")), kCyan);
        c.para(q(t("credits_friends_text")), kDim);
        c.heading(q(t("credits_scene_title")), kGreen);
        c.para(q(t("credits_scene_text")), kDim);
        c.heading(q(t("credits_oss_title")), kPurple);
        c.para(q(t("credits_oss_p1")), kDim);
        c.heading(q(t("credits_home_title")), kOrange, kOrange);
        c.para(q(t("credits_home_text")), kDim);
        c.link(publisher_url());
        c.layout()->addStretch();
    }

    auto* footer = new QFrame;
    footer->setObjectName("credits_footer");
    footer->setFixedHeight(55);
    footer->setStyleSheet("QFrame#credits_footer { background: #0A0A18; border-top: 1px solid #1A1A2A; }");
    auto* frow = new QHBoxLayout(footer);
    frow->setContentsMargins(20, 10, 20, 10);
    auto* rights = new QLabel(q(t("credits_footer_rights", {{"author", kAuthorName}, {"publisher", kPublisherName}})));
    rights->setStyleSheet(
        QString("color: #9090B0; font-size: %1px; font-family: \"%2\"; background: transparent;").arg(sc(11)).arg(font));
    auto* close = new QPushButton(btn_text(q(t("btn_close"))));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QString("QPushButton { background: #10101E; color: #FA4C29; border: 1px solid #FA4C29; border-radius: 3px;"
                                 " padding: 8px 20px; font-family: \"%1\"; font-size: %2px; }\n"
                                 "QPushButton:hover { background: #FA4C29; color: #000000; }")
                             .arg(font)
                             .arg(sc(12)));
    frow->addWidget(rights, 1);
    frow->addWidget(close);
    col->addWidget(footer);
    connect(close, &QPushButton::clicked, this, guarded("Credits.close", [this] { accept(); }));
}

void show_credits(QWidget* parent) {
    CreditsDialog dlg(parent);
    dlg.exec();
}

}  // namespace tv::ui
