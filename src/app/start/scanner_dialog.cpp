/*
 * Runs a music scan on a worker QThread and shows its state in the dialog. start_scan asks the
 * folder picker for a folder, then starts a _ScanThread that calls the scan function with a
 * progress callback and a cancel check that reads the dialog's atomic flag. The thread reports
 * through signals, which Qt queues to the dialog on the GUI thread. on_done saves the catalogue
 * unless the scan was cancelled, while on_error shows the message; both first reap the worker
 * through finish_worker. The folder picker and the scan function are process-wide statics that the
 * two static setters replace for every later dialog.
 */
#include "app/start/scanner_dialog.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/base/utf8.hpp"

namespace tv::ui {

namespace {

// A function-local static, so a replacement set through set_folder_picker holds for every later
// dialog. The default picker starts in the home folder's "Music" and returns an empty string when
// cancelled.
std::function<QString(QWidget*)>& folder_picker() {
    static std::function<QString(QWidget*)> p = [](QWidget* parent) {
        return QFileDialog::getExistingDirectory(parent, q(t("scan_pick_title")),
                                                 QString::fromStdString((home_dir() / "Music").string()),
                                                 QFileDialog::ShowDirsOnly);
    };
    return p;
}

MusicCatalog scan_the_folder(const std::string& folder, const media::ProgressCallback& progress,
                             const media::CancelCheck& cancel) {
    return media::scan_directory(folder, progress, cancel);
}

ScanFunction& scan_function() {
    static ScanFunction f = scan_the_folder;
    return f;
}

// Registering the type lets sig_done's shared_ptr cross from the worker thread through a queued
// connection.
const int kShowMeta = qRegisterMetaType<std::shared_ptr<tv::MusicCatalog>>("std::shared_ptr<tv::MusicCatalog>");

}  // namespace

_ScanThread::_ScanThread(std::string folder, ScanFunction scan, const std::atomic<bool>& cancel, QObject* parent)
    : QThread(parent), folder_(std::move(folder)), scan_(std::move(scan)), cancel_(cancel) {}

void _ScanThread::run() {
    (void)kShowMeta;
    try {
        // The catalogue travels as a shared_ptr, so the queued signal passes a pointer rather than
        // the catalogue itself.
        auto result = std::make_shared<MusicCatalog>(scan_(
            folder_,
            [this](int done, int total, const std::string& name) {
                Q_EMIT sig_progress(done, total, QString::fromStdString(name));
            },
            [this] { return cancel_.load(); }));
        Q_EMIT sig_done(std::move(result));
    } catch (const media::TagReaderMissing&) {
        Q_EMIT sig_error(QString::fromStdString(t("scan_no_tag_reader")));
    } catch (const std::exception& e) {
        // C++ keeps no trace of the throw; the error's type stands in for it.
        int status = 0;
        // Demangling succeeded only when status is 0 and a string came back. Otherwise the raw
        // type name is shown. free accepts the null that a failed demangle returns.
        char* type = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        const std::string type_name = status == 0 && type ? type : typeid(e).name();
        std::free(type);
        Q_EMIT sig_error(QString::fromStdString(std::string(e.what()) + "\n" + type_name));
    } catch (...) {
        Q_EMIT sig_error(QString::fromStdString(t("unknown_error")));
    }
}

void ScannerDialog::set_folder_picker(std::function<QString(QWidget*)> picker) { folder_picker() = std::move(picker); }
void ScannerDialog::set_scan_function(ScanFunction scan) {
    // Passing an empty function restores the default folder scan.
    scan_function() = scan ? std::move(scan) : ScanFunction(scan_the_folder);
}

ScannerDialog::ScannerDialog(QWidget* parent) : QDialog(parent) {
    const ThemePalette& c = pal();
    setWindowTitle(q(t("scan_window_title")));
    setFixedSize(560, 400);
    set_kind(this, "scanner");
    use_shell_looks(this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(12);

    auto* heading = new QLabel(QString::fromUtf8("🎵  ") + q(t("scan_heading")));
    QFont hf(c.FONT_FAMILY);
    hf.setPointSize(14);
    hf.setBold(true);
    heading->setFont(hf);
    set_kind(heading, "scan_heading");
    col->addWidget(heading);
    col->addWidget(make_sep(c.ORANGE2));

    info_box = card("scan_info", "scan_info");
    info_col_ = new QVBoxLayout(info_box);
    info_col_->setContentsMargins(12, 8, 12, 8);
    col->addWidget(info_box);

    progress_box = card("scan_progress");
    auto* pcol = new QVBoxLayout(progress_box);
    pcol->setContentsMargins(12, 10, 12, 10);
    pcol->setSpacing(6);
    status_lbl = new QLabel(q(t("scan_scanning")));
    set_kind(status_lbl, "scan_status");
    pcol->addWidget(status_lbl);
    bar = new QProgressBar;
    // The range is in tenths of a percent, and "%p%" shows whole percent. For example, 37 of 120
    // files gives 308, shown as 30%.
    bar->setRange(0, 1000);
    bar->setValue(0);
    bar->setFormat("%p%");
    bar->setFixedHeight(20);
    bar->setAlignment(Qt::AlignCenter);
    set_kind(bar, "scan_bar");
    pcol->addWidget(bar);
    file_lbl = new QLabel;
    file_lbl->setWordWrap(true);
    set_kind(file_lbl, "scan_file");
    pcol->addWidget(file_lbl);
    // The progress box is hidden until a scan starts, and Cancel stays disabled until then.
    progress_box->hide();
    col->addWidget(progress_box);

    auto* row = new QHBoxLayout;
    scan_btn = new QPushButton(btn_text(QString::fromUtf8("📂  ") + q(t("scan_choose_btn"))));
    scan_btn->setFixedHeight(44);
    scan_btn->setCursor(Qt::PointingHandCursor);
    set_kind(scan_btn, "scan_go");
    cancel_btn = new QPushButton(btn_text(q(t("btn_cancel"))));
    close_btn = new QPushButton(btn_text(q(t("btn_close"))));
    for (QPushButton* b : {cancel_btn, close_btn}) {
        b->setFixedHeight(44);
        b->setCursor(Qt::PointingHandCursor);
        set_kind(b, "scan_side");
    }
    cancel_btn->setEnabled(false);
    row->addWidget(scan_btn, 2);
    row->addWidget(cancel_btn, 1);
    row->addWidget(close_btn, 1);
    col->addLayout(row);
    col->addStretch();

    connect(scan_btn, &QPushButton::clicked, this, guarded("Scanner.scan", [this] { start_scan(); }));
    connect(cancel_btn, &QPushButton::clicked, this, guarded("Scanner.cancel", [this] { cancel_scan(); }));
    connect(close_btn, &QPushButton::clicked, this, guarded("Scanner.close", [this] { reject(); }));

    // On opening, the box shows the stored catalogue, with no cancel note.
    fill_catalog_info(false);
}

ScannerDialog::~ScannerDialog() { stop_and_wait(); }

void ScannerDialog::clear_info(const char* variant) {
    // Takes every item out of the layout and deletes its widget. The variant restyles the box for
    // the new state.
    while (QLayoutItem* item = info_col_->takeAt(0)) {
        if (QWidget* w = item->widget()) delete w;
        delete item;
    }
    set_variant(info_box, variant);
}

void ScannerDialog::add_info(const QString& text, const QString& color, int size, bool bold) {
    info_col_->addWidget(make_label(text, color, size, bold));
}

// Only label texts are collected, in layout order.
QStringList ScannerDialog::info_lines() const {
    QStringList out;
    for (int i = 0; i < info_col_->count(); ++i)
        if (auto* l = qobject_cast<QLabel*>(info_col_->itemAt(i)->widget())) out << l->text();
    return out;
}

void ScannerDialog::fill_catalog_info(bool cancelled) {
    const ThemePalette& c = pal();
    if (catalog_exists()) {
        const CatalogInfo info = catalog_info();
        clear_info("present");
        add_info(q(t("scan_catalog_present", {{"total", fmt_number(static_cast<double>(info.total), 0)}})), c.GREEN,
                 11, true);
        // When info.present is false, the date and the folder are shown as "?".
        add_info(q(t("scan_catalog_meta", {{"date", info.present ? fmt_date(info.scanned_at) : std::string("?")},
                                            {"tags", info.bpm_tags},
                                            {"est", info.bpm_est}})),
                 c.GRAY3, 10);
        add_info(q(t("scan_catalog_folder",
                     {{"folder", utf8::truncate(info.present ? info.scan_dir : std::string("?"), 55)}})),
                 c.GRAY3, 9);
        add_info(q(t("scan_overwrite_warning")), c.YELLOW, 10);
    } else {
        clear_info("missing");
        add_info(q(t("scan_no_catalog")), c.YELLOW, 11, true);
        add_info(q(t("scan_formats")), c.GRAY3, 10);
    }
    if (cancelled) add_info(q(t("scan_cancelled")), c.YELLOW, 10, true);
}

void ScannerDialog::start_scan() {
    // A click while a worker exists is ignored, so only one scan runs at a time.
    if (worker_) return;
    const QString folder = folder_picker()(this);
    // If the folder picker is cancelled, nothing changes.
    if (folder.isEmpty()) return;
    // The flag is cleared before the thread starts reading it, so the cancel of an earlier scan
    // cannot stop this one.
    cancel_ = false;
    bar->setValue(0);
    bar->setFormat("%p%");
    status_lbl->setText(q(t("scan_searching")));
    file_lbl->clear();
    progress_box->show();
    scan_btn->setEnabled(false);
    cancel_btn->setEnabled(true);
    setFixedSize(560, 440);
    // scan_function() is copied here, so a later set_scan_function does not affect a scan that is
    // already running.
    worker_ = new _ScanThread(folder.toStdString(), scan_function(), cancel_, this);
    connect(worker_, &_ScanThread::sig_progress, this,
            guarded("Scanner.progress", [this](int d, int n, const QString& name) { on_progress(d, n, name); }));
    connect(worker_, &_ScanThread::sig_done, this,
            guarded("Scanner.done", [this](const std::shared_ptr<MusicCatalog>& r) { on_done(r); }));
    connect(worker_, &_ScanThread::sig_error, this,
            guarded("Scanner.error", [this](const QString& text) { on_error(text); }));
    worker_->start();
}

void ScannerDialog::cancel_scan() {
    if (!worker_) return;
    // This only raises the flag, and the scan stops at its next check. The worker still ends
    // through sig_done or sig_error, and those handlers reap it. Disabling Cancel prevents
    // repeated presses.
    cancel_ = true;
    cancel_btn->setEnabled(false);
    status_lbl->setText(q(t("scan_aborting")));
}

void ScannerDialog::on_progress(int done, int total, const QString& name) {
    // With a total of 0, the bar and the count stay as they are, and only the file name changes.
    if (total > 0) {
        bar->setValue(static_cast<int>(static_cast<double>(done) / total * 1000));
        status_lbl->setText(q(t("scan_progress", {{"done", fmt_number(done, 0)}, {"total", fmt_number(total, 0)}})));
    }
    file_lbl->setText(q(utf8::truncate(name.toStdString(), 80)));
}

void ScannerDialog::finish_worker() {
    if (worker_) {
        // The signal arrives before run() has necessarily returned, so the code waits for the
        // thread to finish before scheduling its deletion.
        worker_->wait();
        worker_->deleteLater();
        worker_ = nullptr;
    }
    progress_box->hide();
    scan_btn->setEnabled(true);
    cancel_btn->setEnabled(false);
}

void ScannerDialog::on_done(const std::shared_ptr<MusicCatalog>& result) {
    finish_worker();
    // A cancelled scan is a partial one: it must not replace the catalogue.
    if (cancel_ || !result) {
        fill_catalog_info(true);
        return;
    }
    try {
        save_catalog(*result);
    } catch (const std::exception& e) {
        // on_error calls finish_worker again, which then only resets the buttons, because worker_
        // is already null.
        on_error(q(t("scan_save_failed", {{"error", std::string(e.what())}})));
        return;
    }
    const ThemePalette& c = pal();
    clear_info("done");
    add_info(q(t("scan_done_found", {{"n", fmt_number(static_cast<double>(result->total_found), 0)}})), c.GREEN, 12,
             true);
    add_info(q(t("scan_done_meta", {{"tag", fmt_number(static_cast<double>(result->bpm_from_tag), 0)},
                                    {"est", fmt_number(static_cast<double>(result->bpm_estimated), 0)},
                                    {"skipped", fmt_number(static_cast<double>(result->skipped), 0)}})),
             c.CYAN, 10);
    add_info(q(t("scan_done_shop")), c.YELLOW, 10);
}

void ScannerDialog::on_error(const QString& text) {
    finish_worker();
    const ThemePalette& c = pal();
    clear_info("error");
    add_info(q(t("scan_error_title")), c.RED, 11, true);
    add_info(q(utf8::truncate(text.toStdString(), 200)), c.GRAY3, 9);
}

void ScannerDialog::stop_and_wait() {
    if (!worker_) return;
    // Its last reports would reach a dialog that has been closed.
    worker_->disconnect(this);
    cancel_ = true;
    worker_->wait();
    // Deleted at once: wait() has returned, so run() is over.
    delete worker_;
    worker_ = nullptr;
}

// accept, reject, the Close button and Escape all end here. A running scan is stopped and the
// buttons are reset before the dialog closes.
void ScannerDialog::done(int r) {
    if (worker_) {
        stop_and_wait();
        progress_box->hide();
        scan_btn->setEnabled(true);
        cancel_btn->setEnabled(false);
    }
    QDialog::done(r);
}

void open_music_scanner(QWidget* parent) {
    // exec blocks until the dialog closes. The dialog's destructor then waits for any worker still
    // running.
    ScannerDialog dlg(parent);
    dlg.exec();
}

}  // namespace tv::ui
