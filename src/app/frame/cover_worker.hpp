#pragma once
// One cover download off the GUI thread. A worker belongs to no page: it
// deletes itself when its thread ends, so leaving the shop mid-download is
// harmless, and only a few run at once; the rest wait their turn.

#include <QByteArray>
#include <QThread>

#include <string>

class QLabel;

namespace tv::ui {

class CoverWorker : public QThread {
    Q_OBJECT
public:
    explicit CoverWorker(std::string url, std::string token = {});

    // Starts the worker when fewer than max_running() run, else queues it.
    void enqueue();

    static int max_running() { return 3; }
    static int running_count();
    static int queued_count();
    // Waits up to `ms` for the running workers and drops the queued ones
    // (at quit, so no thread is cut off inside the network code).
    static void drain(int ms);

Q_SIGNALS:
    // The cover as PNG bytes at 80 × 80 px; not emitted on a failure.
    void done(QByteArray png);

protected:
    void run() override;

private:
    std::string url_;
    std::string token_;
};

// Fetches a cover for a label through a worker and a receiver; the receiver
// goes when the worker's thread ends.
void fetch_cover(const std::string& url, QLabel* label, const std::string& token = {});

}  // namespace tv::ui
