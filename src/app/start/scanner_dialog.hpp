#pragma once
// The music scanner: shows what the catalogue holds, scans a folder on a
// worker thread with progress and cancel, and saves the result as the
// catalogue. A cancelled scan saves nothing; closing the dialog while a
// scan runs cancels it and waits for the worker, so no thread outlives the
// dialog.

#include <QDialog>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "core/music/music_catalog.hpp"
#include "media/scan/music_scanner.hpp"

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QFrame;

namespace tv::ui {

// The scan the worker runs (the folder scan; tests hand in their own).
using ScanFunction = std::function<MusicCatalog(const std::string& folder, const media::ProgressCallback& progress,
                                                const media::CancelCheck& cancel)>;

class _ScanThread : public QThread {
    Q_OBJECT
public:
    _ScanThread(std::string folder, ScanFunction scan, const std::atomic<bool>& cancel, QObject* parent);

Q_SIGNALS:
    void sig_progress(int done, int total, const QString& name);
    void sig_done(std::shared_ptr<tv::MusicCatalog> result);
    void sig_error(const QString& text);

protected:
    void run() override;

private:
    std::string folder_;
    ScanFunction scan_;
    const std::atomic<bool>& cancel_;
};

class ScannerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScannerDialog(QWidget* parent = nullptr);
    ~ScannerDialog() override;

    // The folder picker and the scan (tests replace both).
    static void set_folder_picker(std::function<QString(QWidget*)> picker);
    static void set_scan_function(ScanFunction scan);

    void start_scan();
    void cancel_scan();
    bool scanning() const { return worker_ != nullptr; }

    QFrame* info_box;
    QFrame* progress_box;
    QLabel* status_lbl;
    QProgressBar* bar;
    QLabel* file_lbl;
    QPushButton* scan_btn;
    QPushButton* cancel_btn;
    QPushButton* close_btn;

    // The info box's lines as shown (tests read them).
    QStringList info_lines() const;

public Q_SLOTS:
    void done(int r) override;

private:
    void fill_catalog_info(bool cancelled);
    void on_progress(int done, int total, const QString& name);
    void on_done(const std::shared_ptr<MusicCatalog>& result);
    void on_error(const QString& text);
    void finish_worker();
    void clear_info(const char* variant);
    void add_info(const QString& text, const QString& color, int size, bool bold = false);
    void stop_and_wait();

    QVBoxLayout* info_col_;
    _ScanThread* worker_ = nullptr;
    std::atomic<bool> cancel_{false};
};

// Shows the scanner modally; returns when it is closed.
void open_music_scanner(QWidget* parent);

}  // namespace tv::ui
