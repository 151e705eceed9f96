#include "app/start/start_menu.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <utility>

#include "app/frame/crash_guard.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/nav_bar.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/frame/top_bar.hpp"
#include "app/start/credits_dialog.hpp"
#include "app/start/progress_popup.hpp"
#include "app/frame/publisher.hpp"
#include "app/start/scanner_dialog.hpp"
#include "core/base/config_files.hpp"
#include "core/base/console.hpp"
#include "core/base/deferred_write.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/base/version.hpp"
#include "core/music/catalog_index.hpp"
#include "core/music/music_catalog.hpp"

namespace tv::ui {

namespace fs = std::filesystem;

namespace {

bool desktop_open(const fs::path& path, std::string& reason) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())))) return true;
    reason = "kein Programm zum Öffnen von " + path.filename().string();
    return false;
}

StartMenu::Opener& opener() {
    static StartMenu::Opener o = desktop_open;
    return o;
}

std::function<void(QWidget*)>& scanner_action() {
    static std::function<void(QWidget*)> a = [](QWidget* parent) { open_music_scanner(parent); };
    return a;
}

std::function<void(QWidget*)>& credits_action() {
    static std::function<void(QWidget*)> a = [](QWidget* parent) { show_credits(parent); };
    return a;
}

std::function<void(QWidget*)>& editor_action() {
    // The content editor registers itself here; until then the button says so.
    static std::function<void(QWidget*)> a = [](QWidget* parent) {
        QMessageBox::information(parent, q(t("menu_editor")), q(t("menu_editor_missing")));
    };
    return a;
}

QLabel* plain(const QString& text, const char* variant) {
    auto* l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    set_kind(l, "menu_text", variant);
    return l;
}

// The footer: the publisher, its town and a link to its page.
QString footer_html() {
    return QString("%1, %2 · <a href=\"%3\" style=\"color: %4; text-decoration: underline;\">%5</a>")
        .arg(kPublisherName, kPublisherTown, publisher_url(), pal().ORANGE, QString(publisher_url()).remove("https://"));
}

std::string saves_text(int n) { return t("menu_saves_count", {{"n", n}}); }

// The logo file: the picture, else the small logo; empty for none.
fs::path logo_file() {
    std::error_code ec;
    fs::path logo = asset_path("startscreen_logo.png");
    if (!fs::is_regular_file(logo, ec)) logo = asset_path("tw_logo.png");
    if (!fs::is_regular_file(logo, ec)) return {};
    return logo;
}

// The logo as the menu shows it: 640 pixels wide, in the pixel format a
// pixmap takes without converting.
QImage decode_logo(const fs::path& file) {
    QImage pic(QString::fromStdString(file.string()));
    if (pic.isNull()) return pic;
    return pic.scaledToWidth(640, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::vector<fs::path> frame_files() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(assets_dir() / "bg_frames", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().ends_with(".jpg")) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

// How dark the background is drawn under the menu: the frames, or the still
// picture when there are none.
constexpr int kFrameShade = 130;
constexpr int kStillShade = 140;

// The picture with the menu's shade laid over it once, at its own size: the
// shade then costs a quarter of a pass over the window on every frame the
// menu shows, and the first paint draws the picture alone.
QImage shaded(QImage picture, int alpha) {
    if (picture.isNull()) return picture;
    if (picture.format() != QImage::Format_RGB32) picture = picture.convertToFormat(QImage::Format_RGB32);
    QPainter(&picture).fillRect(picture.rect(), QColor(0, 0, 0, alpha));
    return picture;
}

// The picture drawn to cover `area`, centred and cut to it: the menu's
// background, in its paint and in the first frame made ahead.
void paint_cover(QPainter& p, const QRect& area, const QImage& picture) {
    const QSize cover = picture.size().scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(centred_in(area, cover), cover), picture);
}

// Runs `work` on the toolkit's thread pool, its result handed over as a
// future. Picture work done there stays on that one thread: started from
// any other thread, Qt spreads the scaling and converting of a large picture
// over the pool, and starting its threads for the logo cost the first paint
// more processor time than the work itself.
template <class Work>
auto on_pool(Work work) -> std::future<decltype(work())> {
    auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
    auto result = task->get_future();
    QThreadPool::globalInstance()->start([task] { (*task)(); });
    return result;
}

// The menu's logo and first frame as it shows them, kept in the screen's
// pixel format after a start that had to decode them: the next start reads
// them as they stand, with no image reader (the JPEG one is a plugin to
// load), decoding, scaling or shading ahead of its first frame. A copy
// names the file it was made from, with its size and time, and is taken
// only while they still match.
constexpr char kCopyMagic[8] = {'T', 'V', 'S', 'C', 'R', 'P', 'X', '1'};

struct CopyHead {
    char magic[8];
    quint32 width, height, format, bytes_per_line;
    quint64 source_size;
    qint64 source_time;
    quint32 path_bytes, reserved;
};

struct SourceStamp {
    std::uintmax_t size;
    std::int64_t time;
};

std::optional<SourceStamp> stamp_of(const fs::path& source) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(source, ec);
    if (ec) return std::nullopt;
    const auto time = fs::last_write_time(source, ec);
    if (ec) return std::nullopt;
    return SourceStamp{size, static_cast<std::int64_t>(time.time_since_epoch().count())};
}

fs::path copy_path(const char* kind) { return screen_picture_dir() / (std::string(kind) + ".pixels"); }

// The copy of `kind` made from `source`; a null image when there is none,
// or it was made from another file or another state of it, or is damaged.
QImage read_copy(const char* kind, const fs::path& source) {
    const auto stamp = stamp_of(source);
    if (!stamp) return {};
    QFile file(QString::fromStdString(copy_path(kind).string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    CopyHead head{};
    if (file.read(reinterpret_cast<char*>(&head), sizeof head) != static_cast<qint64>(sizeof head)) return {};
    const std::string path = source.string();
    const auto format = static_cast<QImage::Format>(head.format);
    if (std::memcmp(head.magic, kCopyMagic, sizeof kCopyMagic) != 0 || head.source_size != stamp->size ||
        head.source_time != stamp->time || head.path_bytes != path.size() || head.width == 0 ||
        head.height == 0 || head.width > 8192 || head.height > 8192 ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        head.bytes_per_line != head.width * 4)
        return {};
    const qint64 pixels = static_cast<qint64>(head.bytes_per_line) * head.height;
    if (file.size() != static_cast<qint64>(sizeof head + path.size()) + pixels) return {};
    if (file.read(static_cast<qint64>(path.size())).toStdString() != path) return {};
    QImage image(static_cast<int>(head.width), static_cast<int>(head.height), format);
    if (image.isNull() || image.bytesPerLine() != static_cast<qsizetype>(head.bytes_per_line)) return {};
    if (file.read(reinterpret_cast<char*>(image.bits()), pixels) != pixels) return {};
    return image;
}

struct Copy {
    const char* kind;
    fs::path source;
    SourceStamp stamp;  // the source's as it was decoded
    QImage image;
};

// Copies to make once the first frame is on screen.
std::vector<Copy>& copies_to_keep() {
    static std::vector<Copy> c;
    return c;
}

void keep_copies() {
    for (Copy& c : std::exchange(copies_to_keep(), {})) {
        if (c.image.isNull()) continue;
        const QImage image = c.image.format() == QImage::Format_RGB32 ||
                                     c.image.format() == QImage::Format_ARGB32_Premultiplied
                                 ? c.image
                                 : c.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const std::string path = c.source.string();
        CopyHead head{};
        std::memcpy(head.magic, kCopyMagic, sizeof kCopyMagic);
        head.width = static_cast<quint32>(image.width());
        head.height = static_cast<quint32>(image.height());
        head.format = static_cast<quint32>(image.format());
        head.bytes_per_line = head.width * 4;
        head.source_size = c.stamp.size;
        head.source_time = c.stamp.time;
        head.path_bytes = static_cast<quint32>(path.size());
        std::string bytes(reinterpret_cast<const char*>(&head), sizeof head);
        bytes += path;
        for (int y = 0; y < image.height(); ++y)
            bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), head.bytes_per_line);
        std::error_code ec;
        fs::create_directories(screen_picture_dir(), ec);
        write_file_later(
            copy_path(c.kind), std::move(bytes), {},
            [](const std::string& why) { log_tagged("Start", "picture not kept: " + why); }, {}, WriteLane::lists);
    }
}

struct DecodedLogo {
    fs::path file;
    QImage image;
    // The file's size and time when it was decoded, not read from its copy.
    std::optional<SourceStamp> decoded_from;
};

struct DecodedFrame {
    fs::path file;
    QByteArray bytes;
    QImage image;
    std::optional<SourceStamp> decoded_from;
};

// The pictures decoded ahead by prefetch_pictures, each taken once.
std::future<DecodedLogo>& prefetched_logo() {
    static std::future<DecodedLogo> f;
    return f;
}

std::future<DecodedFrame>& prefetched_frame() {
    static std::future<DecodedFrame> f;
    return f;
}

// The first text document of a process sets up the rich-text machinery
// (15 to 25 ms); the footer's is the menu's only one. Laid out once on a
// worker ahead of it, it costs the menu 2 ms.
std::future<void>& rich_text_ready() {
    static std::future<void> f;
    return f;
}

// The prefetched result, when there is one for this file; a worker that
// failed counts as none, and the caller decodes the picture itself.
template <class T>
std::optional<T> take_prefetched(std::future<T>& f, const fs::path& file) {
    if (!f.valid()) return std::nullopt;
    try {
        T got = f.get();
        if (got.file == file) return got;
    } catch (...) {
    }
    return std::nullopt;
}

const char* const kButtons[] = {"menu_btn_new_game", "menu_btn_load",  "menu_btn_manual", "menu_btn_highscores",
                                "menu_btn_scan_music", "menu_btn_editor", "menu_btn_credits", "menu_quit"};

}  // namespace

QImage flag_image(const std::string& code) {
    QImage img(48, 32, QImage::Format_RGB32);
    if (code == "de") {
        for (int y = 0; y < 32; ++y) {
            const QRgb colour = y < 11 ? qRgb(0, 0, 0) : y < 22 ? qRgb(0xDD, 0, 0) : qRgb(0xFF, 0xCE, 0);
            for (int x = 0; x < 48; ++x) img.setPixel(x, y, colour);
        }
        return img;
    }
    if (code == "en") {
        // An upright red cross, 4 px wide, edged by 2 px of white, on blue.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) {
                const bool red = (x >= 22 && x < 26) || (y >= 14 && y < 18);
                const bool white = (x >= 20 && x < 28) || (y >= 12 && y < 20);
                img.setPixel(x, y, red ? qRgb(0xCC, 0, 0) : white ? qRgb(0xFF, 0xFF, 0xFF) : qRgb(0, 0x24, 0x7D));
            }
        return img;
    }
    return QImage();
}

std::optional<fs::path> manual_for_language(const std::string& lang) {
    const fs::path en = assets_dir() / "Game_Manual_EN.pdf";
    const fs::path de = assets_dir() / "Spielanleitung.pdf";
    std::error_code ec;
    const fs::path& first = lang == "en" ? en : de;
    const fs::path& second = lang == "en" ? de : en;
    if (fs::is_regular_file(first, ec)) return first;
    if (fs::is_regular_file(second, ec)) return second;
    return std::nullopt;
}

fs::path screen_picture_dir() { return home_dir() / ".tonvelarwerkhof" / "start_pictures"; }

bool catalog_hint_due() {
    if (home_config_flag("hide_catalog_hint")) return false;
    // Counted on the shared index: the catalogue may hold thousands of
    // tracks, and a copy would cost more than the whole menu.
    const auto index = catalog_index();
    return !(index && index->has_list() && index->size() > 0);
}

void StartMenu::set_opener(Opener o) { opener() = o ? std::move(o) : Opener(desktop_open); }
void StartMenu::set_scanner_action(std::function<void(QWidget*)> a) { scanner_action() = std::move(a); }
void StartMenu::set_editor_action(std::function<void(QWidget*)> a) { editor_action() = std::move(a); }
void StartMenu::set_credits_action(std::function<void(QWidget*)> a) { credits_action() = std::move(a); }

StartMenu::StartMenu(int save_count, QWidget* parent) : MenuScreen(Bare{}, parent), save_count_(save_count) {
    setObjectName("menu_screen");
    // Every pixel is the menu's own (the frame drawn to cover, or the plain
    // ground), so nothing behind it is filled first: a fill of the whole
    // window before the first frame and before every one after it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addStretch(2);

    // The logo: the picture, the small logo, else the name as text.
    const fs::path logo = logo_file();
    logo_lbl = new QLabel;
    logo_lbl->setAlignment(Qt::AlignCenter);
    set_kind(logo_lbl, "menu_logo");
    if (!logo.empty()) {
        const auto ahead = take_prefetched(prefetched_logo(), logo);
        const QImage pic = ahead ? ahead->image : decode_logo(logo);
        if (ahead && ahead->decoded_from) copies_to_keep().push_back({"menu_logo", logo, *ahead->decoded_from, pic});
        if (!pic.isNull()) logo_lbl->setPixmap(QPixmap::fromImage(pic));
    } else {
        logo_is_text_ = true;
        logo_lbl->setText(q(t("app_name")));
        set_kind(logo_lbl, "menu_logo", "text");
    }
    col->addWidget(logo_lbl);

    col->addSpacing(6);
    tagline_lbl = plain(q(t("menu_tagline")), "tagline");
    col->addWidget(tagline_lbl);

    col->addSpacing(6);
    auto* flags = new QHBoxLayout;
    flags->setSpacing(8);
    flags->addStretch();
    auto make_flag = [&](const std::string& code, const char* label, const char* emoji) {
        auto* b = new QPushButton;
        const QImage img = flag_image(code);
        if (!img.isNull()) {
            b->setIcon(QIcon(QPixmap::fromImage(img.scaled(40, 26, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
            b->setIconSize(QSize(40, 26));
            b->setText(QString("  ") + label);
        } else {
            b->setText(QString::fromUtf8(emoji) + "  " + label);
        }
        b->setFixedHeight(42);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, guarded("MenuScreen.language", [this, code] { switch_language(code); }));
        flags->addWidget(b);
        return b;
    };
    flag_de = make_flag("de", "DE", "🇩🇪");
    flag_en = make_flag("en", "EN", "🇬🇧");
    flags->addStretch();
    col->addLayout(flags);
    style_flags(true);

    col->addSpacing(6);
    auto* line = new KindFrame;
    line->setFixedSize(400, 2);
    set_kind(line, "accent_line");
    col->addWidget(line, 0, Qt::AlignHCenter);

    col->addSpacing(14);
    auto* column = new QWidget;
    column->setObjectName("menu_buttons");
    column->setFixedWidth(380);
    set_kind(column, "menu_buttons");
    auto* bcol = new QVBoxLayout(column);
    bcol->setContentsMargins(0, 0, 0, 0);
    bcol->setSpacing(8);
    for (const char* key : kButtons) {
        auto* b = new QPushButton(btn_text(q(t(key))));
        b->setObjectName(key);
        b->setCursor(Qt::PointingHandCursor);
        set_kind(b, "menu_button", std::string(key) == "menu_btn_new_game" ? "primary" : "normal");
        bcol->addWidget(b);
        buttons.emplace_back(b, key);
        const std::string k = key;
        connect(b, &QPushButton::clicked, this, guarded("MenuScreen.button", [this, k] {
                    complete_looks();
                    if (k == "menu_btn_new_game") Q_EMIT sig_new_game();
                    else if (k == "menu_btn_load") Q_EMIT sig_load_game();
                    else if (k == "menu_btn_manual") open_manual();
                    else if (k == "menu_btn_highscores") Q_EMIT sig_highscores();
                    else if (k == "menu_btn_scan_music") scanner_action()(this);
                    else if (k == "menu_btn_editor") editor_action()(this);
                    else if (k == "menu_btn_credits") credits_action()(this);
                    else if (k == "menu_quit") Q_EMIT sig_quit();
                }));
    }
    if (save_count_ > 0) {
        saves_lbl = plain(q(saves_text(save_count_)), "saves");
        bcol->addWidget(saves_lbl);
    }
    col->addWidget(column, 0, Qt::AlignHCenter);

    col->addSpacing(10);
    fullscreen_box = new QCheckBox(q(t("menu_fullscreen")));
    fullscreen_box->setCursor(Qt::PointingHandCursor);
    set_kind(fullscreen_box, "menu_check");
    fullscreen_box->setChecked(fullscreen_setting());
    connect(fullscreen_box, &QCheckBox::toggled, this,
            guarded("MenuScreen.fullscreen", [this](bool on) { on_fullscreen(on); }));
    col->addWidget(fullscreen_box, 0, Qt::AlignHCenter);

    col->addStretch(3);
    // Not beside the worker setting the rich-text machinery up: after it.
    if (rich_text_ready().valid()) rich_text_ready().wait();
    footer_lbl = new QLabel(footer_html());
    footer_lbl->setTextFormat(Qt::RichText);
    footer_lbl->setOpenExternalLinks(true);
    footer_lbl->setAlignment(Qt::AlignCenter);
    set_kind(footer_lbl, "menu_footer");
    col->addWidget(footer_lbl);

    std::string version;
    try {
        version = get_version_full();
    } catch (...) {
    }
    version_lbl = plain(q(version.empty() ? "v?.?.?" : version), "version");
    col->addWidget(version_lbl);

    frame_timer = new QTimer(this);
    frame_timer->setInterval(67);
    connect(frame_timer, &QTimer::timeout, this, guarded("MenuScreen.frame", [this] {
                if (frames.empty()) return;
                show_frame(frame_index + 1);
                update();
            }));
    QTimer::singleShot(0, this, guarded("MenuScreen.load_frames", [this] { load_frames(); }));
}

void StartMenu::complete_looks() {
    if (looks_complete_) return;
    looks_complete_ = true;
    use_shell_looks(this);
}

void StartMenu::style_flags(bool first_build) {
    const std::string lang = get_current_language();
    for (auto [b, code] : {std::pair{flag_de, "de"}, std::pair{flag_en, "en"}}) {
        // The first build's flags are a little taller and rounder.
        const QString variant = QString(lang == code ? "current" : "other") + (first_build ? "_first" : "");
        if (first_build)
            set_kind(b, "menu_flag", variant);
        else
            set_variant(b, variant);
    }
}

void StartMenu::switch_language(const std::string& code) {
    save_language(code);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* w = qobject_cast<TonvelarApp*>(top)) w->retranslate();
    }
    retranslate();
}

void StartMenu::set_save_count(int n) {
    save_count_ = n;
    if (!saves_lbl) return;
    saves_lbl->setText(q(saves_text(n)));
    saves_lbl->setVisible(n > 0);
}

void StartMenu::retranslate() {
    auto each = [](auto&& step) {
        try {
            step();
        } catch (...) {
        }
    };
    each([&] { style_flags(false); });
    for (auto& [b, key] : buttons) each([&, b = b, &key = key] { b->setText(btn_text(q(t(key)))); });
    each([&] { tagline_lbl->setText(q(t("menu_tagline"))); });
    each([&] {
        if (saves_lbl) saves_lbl->setText(q(saves_text(save_count_)));
    });
    each([&] { fullscreen_box->setText(q(t("menu_fullscreen"))); });
    each([&] {
        if (logo_is_text_) logo_lbl->setText(q(t("app_name")));
    });
}

void StartMenu::open_manual() {
    const auto file = manual_for_language(get_current_language());
    if (!file) return;
    std::string reason;
    if (opener()(*file, reason)) return;
    console_line("[Manual] " + reason);
    // Not blocking: the menu stays usable, and the player learns where the file is.
    auto* box = new QMessageBox(QMessageBox::Information, q(t("menu_btn_manual")),
                                q(t("manual_no_viewer", {{"path", file->string()}})), QMessageBox::Ok, this);
    box->setObjectName("manual_no_viewer");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void StartMenu::on_fullscreen(bool on) {
    update_settings(Json{{"fullscreen", on}});
    try {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<TonvelarApp*>(top);
            if (!w || top == this) continue;
            if (on)
                w->showFullScreen();
            else
                w->showNormal();
            w->update();
            break;
        }
    } catch (...) {
    }
}

void StartMenu::prefetch_pictures() {
    // A worker still laying out text or decoding when the application goes
    // would touch a toolkit torn down under it.
    static const bool waited_at_exit = [] {
        qAddPostRoutine([] {
            if (rich_text_ready().valid()) rich_text_ready().wait();
            if (prefetched_logo().valid()) prefetched_logo().wait();
            if (prefetched_frame().valid()) prefetched_frame().wait();
        });
        return true;
    }();
    (void)waited_at_exit;
    // A text like the footer's (the theme may still be loading: no colours of it).
    rich_text_ready() = on_pool([] {
        QTextDocument doc;
        doc.setHtml("A, B · <a href=\"https://a.b\" style=\"color: #000000; text-decoration: underline;\">a.b</a>");
        (void)doc.size();
    });
    if (const fs::path logo = logo_file(); !logo.empty())
        prefetched_logo() = on_pool([logo] {
            if (QImage copy = read_copy("menu_logo", logo); !copy.isNull()) return DecodedLogo{logo, std::move(copy), {}};
            const auto stamp = stamp_of(logo);
            return DecodedLogo{logo, decode_logo(logo), stamp};
        });
    prefetched_frame() = on_pool([] {
        DecodedFrame got;
        const std::vector<fs::path> files = frame_files();
        if (files.empty()) return got;
        got.file = files.front();
        const auto stamp = stamp_of(got.file);
        QFile file(QString::fromStdString(got.file.string()));
        if (file.open(QIODevice::ReadOnly)) got.bytes = file.readAll();
        got.image = read_copy("menu_frame", got.file);
        if (!got.image.isNull()) return got;
        got.decoded_from = stamp;
        got.image = shaded(QImage::fromData(got.bytes), kFrameShade);
        return got;
    });
}

void StartMenu::load_frames() {
    const std::vector<fs::path> files = frame_files();
    std::error_code ec;
    frames.clear();
    frames.reserve(files.size());
    pending_frames_.clear();
    // Only as far as the first frame that decodes: the first paint waits for
    // nothing else, and the rest follow once it is on screen.
    std::size_t next = 0;
    bool shown = false;
    if (files.empty()) prefetched_frame() = {};
    else if (auto ahead = take_prefetched(prefetched_frame(), files.front()); ahead && !ahead->image.isNull()) {
        frames.push_back(std::move(ahead->bytes));
        if (ahead->decoded_from)
            copies_to_keep().push_back({"menu_frame", files.front(), *ahead->decoded_from, ahead->image});
        frame = std::move(ahead->image);
        frame_index = 0;
        shown = true;
        next = 1;
    }
    while (!shown && next < files.size()) {
        QFile file(QString::fromStdString(files[next++].string()));
        if (file.open(QIODevice::ReadOnly)) frames.push_back(file.readAll());
        shown = show_frame(0);
    }
    background_loaded_ = true;
    if (shown) {
        pending_frames_.assign(files.begin() + static_cast<std::ptrdiff_t>(next), files.end());
        // The frames play from the first paint on: before it, on a busy
        // machine, each tick decoded a frame nobody saw.
        if (painted_) {
            read_pending_frames();
            frame_timer->start();
        }
        update();
        return;
    }
    const fs::path bg = asset_path("startscreen_bg.jpg");
    if (fs::is_regular_file(bg, ec)) {
        QImage img(QString::fromStdString(bg.string()));
        if (!img.isNull()) still = shaded(std::move(img), kStillShade);
    }
    update();
}

void StartMenu::read_pending_frames() {
    for (const fs::path& f : pending_frames_) {
        QFile file(QString::fromStdString(f.string()));
        if (file.open(QIODevice::ReadOnly)) frames.push_back(file.readAll());
    }
    pending_frames_.clear();
}

bool StartMenu::show_frame(int index) {
    while (!frames.empty()) {
        index %= static_cast<int>(frames.size());
        QImage img = QImage::fromData(frames[static_cast<size_t>(index)]);
        if (!img.isNull()) {
            frame = shaded(std::move(img), kFrameShade);
            frame_index = index;
            return true;
        }
        frames.erase(frames.begin() + index);
    }
    frame = QImage();
    frame_index = 0;
    return false;
}

void StartMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (background_loaded_ && !painted_) {
        painted_ = true;
        // The frame reaches the screen once this paint is over and the window
        // system has taken the picture: only then is it said (the start-up
        // benchmark waits for the line).
        QTimer::singleShot(0, this, guarded("MenuScreen.first_painted", [this] {
                               // The wait for the window system lets other
                               // events run, which may close this menu.
                               const QPointer<StartMenu> self(this);
                               QGuiApplication::sync();
                               console_line("[Start] Menu painted");
                               if (!self) return;
                               if (!pending_frames_.empty()) read_pending_frames();
                               // Not urgent, and a copy of megabytes to hand over.
                               QTimer::singleShot(1000, this, guarded("MenuScreen.keep_pictures", [] { keep_copies(); }));
                               if (!frames.empty()) frame_timer->start();
                               complete_looks();
                               // Counted from the first frame on screen: on a
                               // busy machine a count from the menu's building
                               // ran out before it, and the hint read the whole
                               // catalogue's index ahead of the first paint.
                               QTimer::singleShot(1200, this, guarded("MenuScreen.catalog_hint", [this] {
                                                      show_catalog_hint();
                                                  }));
                               Q_EMIT first_painted();
                           }));
    }
    const QImage* pic = !frames.empty() ? &frame : !still.isNull() ? &still : nullptr;
    if (!pic) {
        p.fillRect(rect(), QColor(pal().BG));
        return;
    }
    // Scaled to cover while it is drawn, the first frame too: a picture of
    // the window's size made ahead of it was a second pass over as much
    // fresh memory as the window's own, and that, not the scaling, was what
    // it cost.
    paint_cover(p, rect(), *pic);
}

void StartMenu::resizeEvent(QResizeEvent* event) {
    MenuScreen::resizeEvent(event);
    QTimer::singleShot(30, this, guarded("MenuScreen.resize", [this] { update(); }));
}

void StartMenu::show_catalog_hint() {
    // Never inside a set-up or a load: their progress lets timers run.
    if (ProgressPopup::busy()) {
        QTimer::singleShot(500, this, guarded("MenuScreen.catalog_hint", [this] { show_catalog_hint(); }));
        return;
    }
    if (!catalog_hint_due()) return;
    complete_looks();
    CatalogHintDialog dlg(this);
    if (dlg.exec() == QDialog::Accepted && dlg.dont_show->isChecked()) update_home_config(Json{{"hide_catalog_hint", true}});
}

CatalogHintDialog::CatalogHintDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(q(t("catalog_hint_title")));
    setMinimumSize(580, 360);
    set_kind(this, "catalog_hint_dialog");
    use_shell_looks(this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(28, 24, 28, 20);
    col->setSpacing(12);
    auto label = [&](const QString& text, const char* variant, bool wrap = false) {
        auto* l = new QLabel(text);
        l->setWordWrap(wrap);
        set_kind(l, "hint_text", variant);
        return l;
    };
    col->addWidget(label(QString::fromUtf8("🎵  ") + q(t("catalog_hint_title")), "title"));
    auto* line = new KindFrame;
    line->setFixedHeight(1);
    set_kind(line, "accent_line");
    col->addWidget(line);
    col->addWidget(label(q(t("catalog_needed")), "body", true));
    auto card = [&](const char* icon, const char* title_key, const char* desc1, const char* desc2, const char* pointer) {
        QFrame* f = tv::ui::card("hint_card");
        auto* row = new QHBoxLayout(f);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        row->addWidget(label(QString::fromUtf8(icon), "icon"), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(label(q(t(title_key)), "card_title"));
        texts->addWidget(label(q(t(desc1)) + "\n" + q(t(desc2)), "card_text", true));
        texts->addWidget(label(q(t(pointer)), "pointer"));
        row->addLayout(texts, 1);
        col->addWidget(f);
    };
    card("🎧", "menu_scan_music", "catalog_hint_scan_desc", "catalog_hint_scan_desc2", "catalog_hint_scan_where");
    card("✏️", "menu_editor", "catalog_hint_editor_desc", "catalog_hint_editor_desc2", "catalog_hint_editor_where");
    col->addStretch();
    auto* row = new QHBoxLayout;
    dont_show = new QCheckBox(q(t("catalog_hint_dont_show")));
    set_kind(dont_show, "hint_check");
    ok_btn = new QPushButton(btn_text(q(t("btn_understood"))));
    ok_btn->setFixedSize(140, 36);
    ok_btn->setCursor(Qt::PointingHandCursor);
    set_kind(ok_btn, "hint_ok");
    row->addWidget(dont_show);
    row->addStretch();
    row->addWidget(ok_btn);
    col->addLayout(row);
    connect(ok_btn, &QPushButton::clicked, this, guarded("CatalogHint.ok", [this] { accept(); }));
    fit_to_content(*this);
}

}  // namespace tv::ui
