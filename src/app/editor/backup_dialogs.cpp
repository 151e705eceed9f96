// The header's backup buttons. Packing a catalogue with its covers takes
// seconds, so both run on a worker thread behind a busy dialog; the window
// stays painted and takes no click meanwhile.
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>

#include <exception>
#include <functional>
#include <optional>

#include "app/editor/editor_kit.hpp"
#include "app/editor/editor_window.hpp"
#include "app/frame/page_kit.hpp"
#include "core/content/backup.hpp"

namespace tv::editor {

namespace {

// Runs `work` on a thread of its own while a busy dialog shows; rethrows
// what it threw.
template <class R>
R run_busy(QWidget* parent, const QString& text, const std::function<R()>& work) {
    QProgressDialog busy(text, QString(), 0, 0, parent);
    busy.setObjectName("ed_busy");
    busy.setWindowModality(Qt::WindowModal);
    busy.setCancelButton(nullptr);
    busy.setMinimumDuration(0);
    std::optional<R> result;
    std::exception_ptr error;
    QEventLoop loop;
    QThread* thread = QThread::create([&] {
        try {
            result = work();
        } catch (...) {
            error = std::current_exception();
        }
    });
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    busy.show();
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

// The path the player picks, or nothing when the dialog is cancelled.
std::optional<QString> pick_archive(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode,
                                    const QString& proposed) {
    QFileDialog dlg(parent, title, QDir::currentPath(), ui::tq("ed_zip_filter"));
    dlg.setObjectName("ed_backup_file");
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(mode);
    dlg.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!proposed.isEmpty()) dlg.selectFile(proposed);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

// "<head>:" and one line "  · item" per item.
QString item_lines(const QString& head, const std::vector<std::string>& items) {
    QString text = head + ":\n";
    for (const auto& item : items) text += "  · " + QString::fromStdString(item) + "\n";
    return text;
}

void show_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setObjectName("ed_backup_box");
    box.exec();
}

}  // namespace

void export_backup(QWidget* window) {
    const auto path = pick_archive(window, ui::tq("ed_export_title"), QFileDialog::AcceptSave,
                                   QString::fromStdString(backup_file_name_today()));
    if (!path) return;
    std::vector<std::string> items;
    try {
        const auto target = std::filesystem::path(path->toStdString());
        items = run_busy<std::vector<std::string>>(window, ui::tq("ed_export_title"), [target] {
            return write_backup(target, default_backup_places());
        });
    } catch (const std::exception& e) {
        show_box(window, QMessageBox::Critical, ui::tq("ed_dlg_error"),
                 ui::tq("ed_export_failed") + ":\n" + QString::fromStdString(e.what()));
        return;
    }
    if (items.empty()) {
        show_box(window, QMessageBox::Warning, ui::tq("ed_dlg_backup_none"),
                 ui::tq("ed_assets_no_data") + "\n" + ui::tq("ed_dlg_backup_hint"));
        return;
    }
    const QString head = ui::tq("ed_export_done", {{"n", static_cast<long long>(items.size())}});
    show_box(window, QMessageBox::Information, ui::tq("ed_dlg_backup_ok"), item_lines(head, items) + "\n" + *path);
}

void import_backup(QWidget* window, TabHost& tabs) {
    const auto path = pick_archive(window, ui::tq("ed_import_title"), QFileDialog::AcceptOpen, {});
    if (!path) return;
    const auto archive = std::filesystem::path(path->toStdString());
    const BackupRestore r = run_busy<BackupRestore>(window, ui::tq("ed_import_title"), [archive] {
        return restore_backup(archive, default_backup_places());
    });
    // Whatever reached the disk is what the pages show from now on.
    if (!r.items.empty()) {
        const int index = tabs.current_index();
        tabs.clear();
        tabs.select(index);
    }
    switch (r.result) {
        case BackupRestore::Result::refused:
            show_box(window, QMessageBox::Critical, ui::tq("ed_dlg_error"),
                     ui::tq("ed_import_failed") + ":\n" + QString::fromStdString(r.reason));
            return;
        case BackupRestore::Result::nothing_known:
            show_box(window, QMessageBox::Warning, ui::tq("ed_dlg_import_none"), ui::tq("ed_import_none_text"));
            return;
        case BackupRestore::Result::restored: break;
    }
    const QString head = ui::tq("ed_import_done", {{"n", static_cast<long long>(r.items.size())}});
    show_box(window, QMessageBox::Information, ui::tq("ed_dlg_import_ok"),
             item_lines(head, r.items) + "\n" + ui::tq("ed_import_reloaded"));
}

}  // namespace tv::editor
