// The header's backup buttons. Packing a catalogue with its covers takes
// seconds, so both run on a worker thread behind a busy dialog; the window
// stays painted and takes no click meanwhile.
#include <QDir>
#include <QEventLoop>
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
    // An indeterminate bar with no cancel button: the range 0..0 keeps it animating without
    // progress, and a null cancel text plus setCancelButton(nullptr) leave the user no abort,
    // since the worker offers no way to be stopped once packing starts.
    QProgressDialog busy(text, QString(), 0, 0, parent);
    busy.setObjectName("ed_busy");
    busy.setWindowModality(Qt::WindowModal);
    busy.setCancelButton(nullptr);
    // Zero makes the dialog appear at once instead of after the progress dialog's default delay,
    // so even a short job shows the busy state.
    busy.setMinimumDuration(0);
    // Written by the worker and read only after thread->wait() below, which orders those writes
    // before the reads; when work returns, result is filled, and when it throws, error is.
    std::optional<R> result;
    std::exception_ptr error;
    QEventLoop loop;
    // The lambda captures these locals by reference, which is why the thread is waited for and
    // deleted before the function returns and they go out of scope.
    QThread* thread = QThread::create([&] {
        try {
            result = work();
        } catch (...) {
            error = std::current_exception();
        }
    });
    // Connected before start() so a job that ends at once still quits the loop; finished is raised
    // on the worker, so quit reaches the loop through this thread's event queue.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    busy.show();
    thread->start();
    // The local loop keeps the window painting while the window-modal dialog takes its clicks; it
    // returns once finished has been delivered.
    loop.exec();
    // finished can be raised just before the thread has fully ended, so wait() makes sure run has
    // returned before the object is deleted.
    thread->wait();
    delete thread;
    if (error) std::rethrow_exception(error);
    // Reached only without an error, so work returned and result holds its value.
    return std::move(*result);
}

// "<head>:" and one line "  · item" per item.
QString item_lines(const QString& head, const std::vector<std::string>& items) {
    QString text = head + ":\n";
    for (const auto& item : items) text += "  · " + QString::fromStdString(item) + "\n";
    return text;
}

}  // namespace

void export_backup(QWidget* window) {
    // The suggested file name comes from backup_file_name_today; a cancelled pick gives an empty
    // optional and ends the export.
    const auto path = pick_file(window, ui::tq("ed_export_title"), ui::tq("ed_zip_filter"), true, QDir::currentPath(),
                                QString::fromStdString(backup_file_name_today()));
    if (!path) return;
    std::vector<std::string> items;
    try {
        const auto target = std::filesystem::path(path->toStdString());
        const BackupPlaces places = default_backup_places();  // found here: the worker only packs
        items = run_busy<std::vector<std::string>>(window, ui::tq("ed_export_title"), [target, places] {
            return write_backup(target, places);
        });
    } catch (const BackupExportError& e) {
        QMessageBox::critical(window, ui::tq("ed_dlg_error"),
                 ui::tq("ed_export_failed") + ":\n" + QString::fromStdString(e.why.text()));
        return;
    } catch (const std::exception& e) {
        QMessageBox::critical(window, ui::tq("ed_dlg_error"),
                 ui::tq("ed_export_failed") + ":\n" + QString::fromStdString(e.what()));
        return;
    }
    // No packed items means there was nothing to back up, so a hint replaces the success message.
    if (items.empty()) {
        QMessageBox::warning(window, ui::tq("ed_dlg_backup_none"),
                 ui::tq("ed_assets_no_data") + "\n" + ui::tq("ed_dlg_backup_hint"));
        return;
    }
    // n is the number of packed items; the list is followed by the archive's path.
    const QString head = ui::tq("ed_export_done", {{"n", static_cast<long long>(items.size())}});
    QMessageBox::information(window, ui::tq("ed_dlg_backup_ok"), item_lines(head, items) + "\n" + *path);
}

void import_backup(QWidget* window, TabHost& tabs) {
    const auto path = pick_file(window, ui::tq("ed_import_title"), ui::tq("ed_zip_filter"), false, QDir::currentPath());
    if (!path) return;
    const auto archive = std::filesystem::path(path->toStdString());
    const BackupPlaces places = default_backup_places();
    // No try here: whatever restore_backup throws is rethrown by run_busy and leaves
    // import_backup.
    const BackupRestore r = run_busy<BackupRestore>(window, ui::tq("ed_import_title"), [archive, places] {
        return restore_backup(archive, places);
    });
    // Whatever reached the disk is what the pages show from now on.
    if (!r.items.empty()) {
        // Runs whenever items reached the disk, even when the result below is refused; the current
        // index is read before clear() so the same tab can be selected again.
        const int index = tabs.current_index();
        tabs.clear();
        tabs.select(index);
    }
    // Only restored goes on to the summary; refused and nothing_known each show their own box and
    // return.
    switch (r.result) {
        case BackupRestore::Result::refused:
            QMessageBox::critical(window, ui::tq("ed_dlg_error"),
                     ui::tq("ed_import_failed") + ":\n" + QString::fromStdString(r.reason()));
            return;
        case BackupRestore::Result::nothing_known:
            QMessageBox::warning(window, ui::tq("ed_dlg_import_none"), ui::tq("ed_import_none_text"));
            return;
        case BackupRestore::Result::restored: break;
    }
    const QString head = ui::tq("ed_import_done", {{"n", static_cast<long long>(r.items.size())}});
    QMessageBox::information(window, ui::tq("ed_dlg_import_ok"),
             item_lines(head, r.items) + "\n" + ui::tq("ed_import_reloaded"));
}

}  // namespace tv::editor
