// The media page: the player's own studio pictures and venue videos in place
// of the shipped ones. Everything goes into the user-data folder's override
// place, which the dashboard reads first; the shipped assets are never
// written, and only an own copy can be deleted.
#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>
#include <thread>

#include "app/editor/editor_kit.hpp"
#include "app/editor/editor_pages.hpp"
#include "app/editor/video_preview.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/exit_dialog.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "core/base/child_process.hpp"
#include "core/base/paths.hpp"
#include "media/video/media_copy.hpp"
#include "media/video/video_convert.hpp"

namespace tv::editor {
namespace fs = std::filesystem;

// The page's helpers sit apart from those of the other editor pages they are compiled with.
namespace media_page {
namespace {

constexpr std::uintmax_t kAskAboveBytes = 15u * 1048576u;
// Larger pictures are refused: the dashboard scales every one to its room, and decoding a huge
// one would stall the window for nothing.
constexpr int kMaxPictureSide = 8192;
// The height a picture's preview is scaled to.
constexpr int kPreviewHeight = 76;

// The installer runs only through the system's package manager, never a download.
const std::vector<std::string> kInstallCommand = {"pkcon", "install", "--noninteractive", "ffmpeg"};

QString qstr(const std::string& s) { return QString::fromStdString(s); }
QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }
std::string file_name(const QString& path) { return fs::path(path.toStdString()).filename().string(); }

bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::uintmax_t size_of(const fs::path& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

QString verdict_text(std::uintmax_t bytes) {
    switch (media::size_verdict(bytes)) {
        case media::SizeVerdict::too_big: return ui::tq("asset_too_big");
        case media::SizeVerdict::convert_recommended: return ui::tq("asset_convert_recommended");
        case media::SizeVerdict::optimized: break;
    }
    return ui::tq("asset_optimized");
}

QString video_info(const fs::path& p) {
    const auto bytes = size_of(p);
    return ui::tq("asset_available") + "\n" + ui::tq("asset_size", {{"mb", media::size_mb_text(bytes)}}) + "\n" +
           verdict_text(bytes);
}

bool too_large(const QSize& size) { return size.width() > kMaxPictureSide || size.height() > kMaxPictureSide; }

// A picture read by its content, whatever its name says; none when it cannot
// be read or is too large, and then `oversize` (when asked) holds the size of
// a picture too large, or stays empty for one that cannot be read.
QImage read_picture(const fs::path& p, QSize* oversize = nullptr) {
    QImageReader reader(qpath(p));
    reader.setDecideFormatFromContent(true);
    QSize size = reader.size();
    QImage img = size.isValid() && too_large(size) ? QImage() : reader.read();
    // A format that tells its size only once decoded.
    if (!img.isNull() && too_large(img.size())) {
        size = img.size();
        img = QImage();
    }
    if (oversize) *oversize = img.isNull() && size.isValid() && too_large(size) ? size : QSize();
    return img;
}

QString choose_file(QWidget* parent, const std::string& title_key, const std::string& filter_key) {
    QFileDialog dlg(parent, ui::tq(title_key), QString(), ui::tq(filter_key));
    dlg.setObjectName("asset_file_dialog");
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

// Runs `tick` on the GUI thread every `ms` until it returns false. The timer belongs to the
// application, not to a card: a job goes on when its card or the editor is closed.
void every(int ms, std::function<bool()> tick) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, timer, ui::guarded("AssetsPage.poll", [timer, tick] {
                         if (!tick()) {
                             timer->stop();
                             timer->deleteLater();
                         }
                     }));
    timer->start();
}

class AssetCard : public QFrame {
public:
    AssetCard(QWidget* parent, const std::string& file, const QString& title, const QString& desc, bool video,
              bool converter);

protected:
    // The card's picture or thumbnail is read once the card is first painted
    // on screen: a card scrolled out of sight, or a page built out of sight,
    // starts no reader and no converter.
    void paintEvent(QPaintEvent* event) override;

private:
    fs::path target() const { return asset_override_path(file_); }
    void start_picture_load();
    fs::path shown() const { return asset_path(file_); }
    void picture_area(QVBoxLayout* lay);
    void video_area(QVBoxLayout* lay);
    void set_border(const char* colour);
    void set_status(const QString& text, const char* colour = C::CYAN);
    void show_picture(const QImage& img);
    // A picture already at the preview's height.
    void put_preview(const QImage& small);
    // Mark, border, preview and delete button as the files stand now: after
    // an import or a delete the card shows what the dashboard will. A video
    // copied in as it came keeps its border: green promises a file the
    // dashboard plays well, which only a conversion (or a picture) gives.
    void refresh(bool keep_border = false);
    void show_file_picture();

    void import_image();
    void import_video();
    void show_preview();
    void convert_existing();
    void remove_own();
    void convert(const fs::path& source);
    void update_video_card(const fs::path& path);
    void load_thumbnail(const fs::path& video);

    std::string file_;
    bool video_ = false;
    bool converter_ = false;
    QString border_;
    QLabel* mark_ = nullptr;
    QPushButton* delete_ = nullptr;
    QLabel* picture_ = nullptr;
    int picture_gen_ = 0;  // counts the pictures asked for and put up
    bool load_when_seen_ = false;
    QLabel* thumb_ = nullptr;
    QLabel* info_ = nullptr;
    QPushButton* preview_ = nullptr;
    QLabel* status_ = nullptr;
};

AssetCard::AssetCard(QWidget* parent, const std::string& file, const QString& title, const QString& desc, bool video,
                     bool converter)
    : QFrame(parent), file_(file), video_(video), converter_(converter) {
    // A style sheet's name selector stops at a dot: "studio_0.png" is named "studio_0_png".
    setObjectName(qstr("asset_card_" + file).replace('.', '_'));
    const bool exists = is_file(shown());
    set_look(this, "ed_asset_card");
    border_ = exists ? C::GREEN : C::GRAY2;
    setProperty("accent", border_);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(6);

    auto* head = new QHBoxLayout;
    mark_ = lbl(exists ? "✓" : "○", exists ? C::GREEN : C::GRAY3, 11, true);
    mark_->setObjectName("asset_mark");
    head->addWidget(mark_);
    head->addWidget(lbl("  " + title, C::WHITE, 11, true));
    head->addStretch();
    head->addWidget(lbl(qstr(file), C::BORDER, 10));
    lay->addLayout(head);

    if (video)
        video_area(lay);
    else
        picture_area(lay);

    auto* text = lbl(desc, C::GRAY2, ui::sc(10));
    text->setWordWrap(true);
    lay->addWidget(text);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    auto* import = btn(ui::tq(video ? "ed_btn_vid_import" : "ed_btn_img_import"), C::CYAN, 160);
    import->setObjectName("asset_import");
    connect(import, &QPushButton::clicked, this, ui::guarded("AssetsPage.import", [this] {
                if (video_)
                    import_video();
                else
                    import_image();
            }));
    buttons->addWidget(import);
    if (video) {
        preview_ = btn(ui::tq("ed_btn_preview"), C::GRAY3, 110);
        preview_->setObjectName("asset_preview");
        preview_->setEnabled(exists);
        connect(preview_, &QPushButton::clicked, this, ui::guarded("AssetsPage.preview", [this] { show_preview(); }));
        buttons->addWidget(preview_);
        if (converter) {
            auto* conv = btn(ui::tq("ed_btn_convert"), C::ORANGE, 140);
            conv->setObjectName("asset_convert");
            connect(conv, &QPushButton::clicked, this, ui::guarded("AssetsPage.convert", [this] { convert_existing(); }));
            buttons->addWidget(conv);
        }
    }
    // Only the player's own copy can go; a shipped file is never touched.
    delete_ = btn("🗑", C::RED, 36);
    delete_->setObjectName("asset_delete");
    delete_->setVisible(is_file(target()));
    connect(delete_, &QPushButton::clicked, this, ui::guarded("AssetsPage.delete", [this] { remove_own(); }));
    buttons->addWidget(delete_);
    buttons->addStretch();
    lay->addLayout(buttons);

    status_ = lbl("", C::CYAN, ui::sc(10));
    status_->setObjectName("asset_status");
    status_->setWordWrap(true);
    lay->addWidget(status_);
}

void AssetCard::picture_area(QVBoxLayout* lay) {
    picture_ = new QLabel(this);
    lay->addWidget(picture_);
    picture_->setObjectName("asset_picture");
    picture_->setFixedHeight(80);
    picture_->setAlignment(Qt::AlignCenter);
    set_look(picture_, "ed_preview");
    if (!is_file(shown())) {
        picture_->setText(ui::tq("asset_no_image"));
        return;
    }
    load_when_seen_ = true;
}

void AssetCard::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!load_when_seen_ || !isVisible()) return;
    load_when_seen_ = false;
    // After this paint: the page's first showing waits for neither.
    QTimer::singleShot(0, this, ui::guarded("AssetsPage.seen", [this] {
                           if (video_)
                               load_thumbnail(shown());
                           else
                               start_picture_load();
                       }));
}

void AssetCard::start_picture_load() {
    if (!is_file(shown())) return;
    // Decoded and scaled on the pool: five full-size pictures would hold up the page's first
    // showing. The label's height is fixed, so the picture arriving moves nothing; one put up in
    // the meantime (an import) is not replaced by it.
    const int asked = ++picture_gen_;
    QPointer<AssetCard> self(this);
    QThreadPool::globalInstance()->start([self, asked, file = shown()] {
        const QImage img = read_picture(file);
        const QImage small = img.isNull() ? img : img.scaledToHeight(kPreviewHeight, Qt::SmoothTransformation);
        QMetaObject::invokeMethod(qApp, ui::guarded("AssetsPage.picture", [self, asked, small] {
                                      if (!self || self->picture_gen_ != asked) return;
                                      if (!small.isNull())
                                          self->put_preview(small);
                                      else
                                          self->picture_->setText(ui::tq("preview_unavailable"));
                                  }),
                                  Qt::QueuedConnection);
    });
}

void AssetCard::show_file_picture() {
    ++picture_gen_;  // what the pool may still bring is older than this
    load_when_seen_ = false;
    picture_->setPixmap(QPixmap());
    if (!is_file(shown())) {
        picture_->setText(ui::tq("asset_no_image"));
        return;
    }
    if (const QImage img = read_picture(shown()); !img.isNull())
        show_picture(img);
    else
        picture_->setText(ui::tq("preview_unavailable"));
}

void AssetCard::refresh(bool keep_border) {
    const bool exists = is_file(shown());
    mark_->setText(exists ? "✓" : "○");
    restyle_accent(mark_, exists ? C::GREEN : C::GRAY3);
    if (!keep_border) set_border(exists ? C::GREEN : C::GRAY2);
    delete_->setVisible(is_file(target()));
    if (!video_) {
        show_file_picture();
        return;
    }
    preview_->setEnabled(exists);
    if (exists) {
        restyle_variant(thumb_, QString());
        update_video_card(shown());
        return;
    }
    restyle_accent(preview_, C::GRAY3);
    info_->setText(ui::tq("asset_no_video"));
    thumb_->setPixmap(QPixmap());
    thumb_->setText("○");
    restyle_variant(thumb_, "empty");
}

void AssetCard::video_area(QVBoxLayout* lay) {
    auto* row = new QHBoxLayout;
    lay->addLayout(row);
    row->setSpacing(8);
    thumb_ = new QLabel(this);
    thumb_->setObjectName("asset_thumb");
    thumb_->setFixedSize(120, 68);
    thumb_->setAlignment(Qt::AlignCenter);
    thumb_->setScaledContents(false);
    set_look(thumb_, "ed_preview");
    info_ = new QLabel(this);
    info_->setObjectName("asset_info");
    info_->setMinimumHeight(68);  // three lines of a larger font take more
    info_->setWordWrap(true);
    info_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    set_look(info_, "ed_preview", "info");
    row->addWidget(thumb_);
    row->addWidget(info_, 1);
    if (is_file(shown())) {
        info_->setText(video_info(shown()));
        load_when_seen_ = true;
    } else {
        info_->setText(ui::tq("asset_no_video"));
        thumb_->setText("○");
        set_look(thumb_, "ed_preview", "empty");
    }
}

void AssetCard::set_border(const char* colour) {
    border_ = colour;
    restyle_accent(this, colour);
}

void AssetCard::set_status(const QString& text, const char* colour) {
    if (status_->property("accent").toString() != colour) restyle_accent(status_, colour);
    status_->setText(text);
}

void AssetCard::show_picture(const QImage& img) { put_preview(img.scaledToHeight(kPreviewHeight, Qt::SmoothTransformation)); }

void AssetCard::put_preview(const QImage& small) {
    ++picture_gen_;
    picture_->setText("");
    picture_->setPixmap(QPixmap::fromImage(small));
}

void AssetCard::import_image() {
    const QString chosen = choose_file(this, "asset_pick_image", "asset_image_filter");
    if (chosen.isEmpty()) return;
    const fs::path source = chosen.toStdString();
    try {
        QSize oversize;
        const QImage img = read_picture(source, &oversize);
        if (img.isNull()) {
            const QString why = oversize.isEmpty()
                                    ? ui::tq("asset_not_picture", {{"file", file_name(chosen)}})
                                    : ui::tq("asset_picture_too_large", {{"file", file_name(chosen)},
                                                                         {"w", oversize.width()},
                                                                         {"h", oversize.height()},
                                                                         {"max", kMaxPictureSide}});
            QMessageBox::warning(this, ui::tq("ed_dlg_error"), why);
            return;
        }
        media::copy_over(source, target());
        refresh();
        QMessageBox::information(this, ui::tq("asset_imported_title"),
                                 ui::tq("asset_image_replaced", {{"file", file_}}));
    } catch (const std::exception& e) {
        QMessageBox::warning(this, ui::tq("ed_dlg_error"), qstr(e.what()));
    }
}

void AssetCard::import_video() {
    const QString chosen = choose_file(this, "asset_pick_video", "asset_video_filter");
    if (chosen.isEmpty()) return;
    const fs::path source = chosen.toStdString();
    if (media::VideoJobs::instance().busy(target())) {
        set_status(ui::tq("asset_busy"), C::RED);
        return;
    }
    const auto bytes = size_of(source);
    if (converter_ && bytes > kAskAboveBytes) {
        const auto answer = QMessageBox::question(this, ui::tq("asset_convert_title"),
                                                  ui::tq("asset_convert_question", {{"mb", media::size_mb_text(bytes)}}),
                                                  QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            convert(source);
            return;
        }
    }
    try {
        media::copy_over(source, target());
        refresh(true);
        set_status(ui::tq("asset_video_imported", {{"file", file_name(chosen)}, {"mb", media::size_mb_text(bytes)}}));
    } catch (const std::exception& e) {
        set_status(ui::tq("asset_error", {{"reason", std::string(e.what())}}));
    }
}

void AssetCard::show_preview() {
    if (is_file(shown())) open_video_preview(qpath(shown()), this);
}

void AssetCard::convert_existing() {
    if (!is_file(shown())) {
        set_status(ui::tq("asset_no_video_err"));
        return;
    }
    const QString chosen = choose_file(this, "asset_pick_original", "asset_video_filter");
    if (!chosen.isEmpty()) convert(chosen.toStdString());
}

void AssetCard::remove_own() {
    if (media::VideoJobs::instance().busy(target())) {
        set_status(ui::tq("asset_busy"), C::RED);
        return;
    }
    if (!ui::ask_before_deleting(this, ui::tq("asset_delete_title"), ui::tq("asset_delete_text", {{"file", file_}})))
        return;
    std::error_code ec;
    const bool removed = fs::remove(target(), ec);
    if (!removed) {
        const std::string reason = system_error_text(ec);
        set_status(ui::tq("asset_fail", {{"reason", reason + ": " + target().string()}}));
        refresh();
        return;
    }
    // With the own copy gone the shipped one shows again, where there is one.
    const bool shipped = is_file(shown());
    set_status(ui::tq(shipped ? "asset_deleted_shipped" : "asset_deleted"));
    refresh();
}

void AssetCard::convert(const fs::path& source) {
    const auto program = media::find_ffmpeg();
    if (!program) {
        set_status(ui::tq("asset_ffmpeg_not_found"));
        return;
    }
    const fs::path dest = target();
    auto result = media::VideoJobs::instance().start_conversion(*program, source, dest);
    if (!result) {
        set_status(ui::tq("asset_busy"), C::RED);
        return;
    }
    set_status(ui::tq("asset_converting") + "...");
    QPointer<AssetCard> card(this);
    auto frame = std::make_shared<int>(0);
    every(500, [card, result, frame] {
        if (result->done.load(std::memory_order_acquire)) return false;
        *frame = (*frame + 1) % 4;
        if (card) card->status_->setText(ui::tq("asset_converting") + QString(*frame, '.').leftJustified(3, ' '));
        return true;
    });
    every(300, [card, result, dest] {
        if (!result->done.load(std::memory_order_acquire)) return true;
        if (!card) return false;  // the card is gone; the job's outcome is on disk all the same
        if (result->success) {
            card->refresh();
            card->set_status(ui::tq("asset_convert_done", {{"mb", media::size_mb_text(result->size_bytes)}}), C::GREEN);
        } else {
            const std::string error = result->timed_out ? ui::tq("asset_convert_timeout").toStdString() : result->error;
            card->set_status(ui::tq("asset_convert_failed", {{"error", error}}), C::RED);
        }
        return false;
    });
}

void AssetCard::update_video_card(const fs::path& path) {
    if (!is_file(path)) return;
    load_when_seen_ = false;
    info_->setText(video_info(path));
    load_thumbnail(path);
    preview_->setEnabled(true);
    restyle_accent(preview_, C::CYAN);
}

void AssetCard::load_thumbnail(const fs::path& video) {
    const auto program = media::find_ffmpeg();
    if (!program) {
        thumb_->setText(ui::tq("ffmpeg_needed"));
        return;
    }
    auto result = media::VideoJobs::instance().start_thumbnail(*program, video);
    QPointer<QLabel> label(thumb_);
    every(300, [label, result] {
        if (!result->done.load(std::memory_order_acquire)) return true;
        QImage img;
        if (result->jpeg) img = QImage::fromData(QByteArray::fromStdString(*result->jpeg), "JPG");
        if (!label) return false;
        if (!img.isNull()) {
            label->setText("");
            label->setPixmap(QPixmap::fromImage(img));
        } else {
            label->setPixmap(QPixmap());
            restyle_variant(label, "no_frame");
            label->setText("▶");
        }
        return false;
    });
}

// The converter's banner: where ffmpeg was found, or how to get it.
QFrame* converter_banner(const std::optional<fs::path>& ffmpeg) {
    auto* banner = new QFrame;
    banner->setObjectName("asset_banner");
    set_look(banner, "ed_banner", ffmpeg ? "" : "missing");
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 8, 12, 8);
    if (ffmpeg) {
        auto* text = lbl(ui::tq("asset_ffmpeg_found", {{"source", t("asset_ffmpeg_system")}, {"path", ffmpeg->string()}}), C::GREEN, 11);
        text->setObjectName("asset_banner_text");
        row->addWidget(text);
        return banner;
    }
    const auto pkcon = find_executable(kInstallCommand.front());
    QString command;
    for (const auto& part : kInstallCommand) command += (command.isEmpty() ? "" : " ") + qstr(part);
    const QString how = pkcon ? command : ui::tq("asset_ffmpeg_package");
    auto* text = lbl(ui::tq("asset_ffmpeg_missing", {{"how", how.toStdString()}}), C::MISSING_TEXT, 11);
    text->setObjectName("asset_banner_text");
    text->setWordWrap(true);
    row->addWidget(text, 1);
    if (!pkcon) return banner;

    auto* install = btn(command, C::CYAN, 220);
    install->setObjectName("asset_install");
    QObject::connect(install, &QPushButton::clicked, install, ui::guarded("AssetsPage.install", [install, text, pkcon] {
        install->setText(ui::tq("asset_installing"));
        install->setEnabled(false);
        struct Run {
            std::atomic<bool> done{false};
            ChildResult result;
        };
        auto run = std::make_shared<Run>();
        std::vector<std::string> argv = kInstallCommand;
        argv.front() = pkcon->string();
        // The installer may ask the system for a long while; the window only polls its outcome.
        std::thread([run, argv] {
            ChildOptions options;
            options.tail_bytes = 4096;
            run->result = run_child(argv, options);
            run->done.store(true, std::memory_order_release);
        }).detach();
        QPointer<QPushButton> button(install);
        QPointer<QLabel> label(text);
        auto* timer = new QTimer(install);
        timer->setInterval(300);
        QObject::connect(timer, &QTimer::timeout, timer, ui::guarded("AssetsPage.install_poll", [timer, run, button, label] {
            if (!run->done.load(std::memory_order_acquire)) return;
            timer->stop();
            const ChildResult& r = run->result;
            if (r.ok()) {
                if (button) button->setText(ui::tq("restart_needed"));
                return;
            }
            // The last line that says something, from the error output first.
            std::string last = r.started ? "" : r.start_error;
            for (const std::string* tail : {&r.output_tail, &r.error_tail}) {
                const auto lines = QString::fromUtf8(*tail).split('\n', Qt::SkipEmptyParts);
                for (const QString& l : lines)
                    if (!l.trimmed().isEmpty()) last = l.trimmed().toStdString();
            }
            if (button) button->setText(ui::tq("asset_install_failed", {{"code", r.exit_code}}));
            if (label) label->setText(label->text() + "\n" + ui::tq("asset_install_error", {{"code", r.exit_code}, {"line", last}}));
        }));
        timer->start();
    }));
    row->addWidget(install);
    return banner;
}

// A column of five cards. Each widget is made inside its final parent, top down: a finished
// subtree put into a styled parent would have all its style sheets worked out again.
void card_column(QSplitter* split, const QString& header, const char* header_colour, const std::string& hint_key,
                 const char* kind, bool video, bool converter, QMargins margins) {
    auto* col = new QWidget(split);
    split->addWidget(col);
    set_look(col, "ed_clear");
    auto* lay = new QVBoxLayout(col);
    lay->setContentsMargins(margins);
    lay->setSpacing(8);
    lay->addWidget(lbl(header, header_colour, 14, true));
    lay->addWidget(lbl(ui::tq(hint_key), C::GRAY2, 10));
    // A scroll area polishes its bars as it is made: its kind comes first, or the bars would miss
    // the rules that select on it.
    auto* scroll = new QScrollArea;
    set_look(scroll, "ed_clear");
    lay->addWidget(scroll, 1);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    scroll->setWidget(inner);
    set_look(inner, "ed_clear");
    auto* cards = new QVBoxLayout(inner);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(8);
    for (int i = 0; i < 5; ++i) {
        const std::string stem = std::string(kind) + "_" + std::to_string(i);
        cards->addWidget(new AssetCard(inner, stem + (video ? ".mp4" : ".png"), ui::tq("asset_" + stem + "_title"),
                                       ui::tq("asset_" + stem + "_desc"), video, converter));
    }
    cards->addStretch();
}

}  // namespace
}  // namespace media_page

QWidget* build_assets_page(QWidget* parent) {
    using namespace media_page;
    auto* page = new QWidget(parent);
    page->setObjectName("ed_assets_page");
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(16, 12, 16, 12);
    lay->setSpacing(10);
    const auto ffmpeg = media::find_ffmpeg();
    lay->addWidget(converter_banner(ffmpeg));

    auto* split = new QSplitter(Qt::Horizontal, page);
    lay->addWidget(split, 1);
    split->setHandleWidth(2);
    set_look(split, "ed_columns");
    card_column(split, ui::tq("asset_studio_header"), C::ORANGE, "asset_header_studio", "studio", false,
                ffmpeg.has_value(), QMargins(0, 0, 8, 0));
    card_column(split, ui::tq("asset_venue_header"), C::CYAN, "asset_header_venue", "venue", true, ffmpeg.has_value(),
                QMargins(8, 0, 0, 0));
    // Even halves. A size below a column's least width counts as that width,
    // and the columns are not styled yet here, so both weights lie well above.
    split->setSizes({10000, 10000});
    return page;
}

}  // namespace tv::editor
