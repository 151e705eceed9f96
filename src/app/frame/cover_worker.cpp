/*
 * Runs cover downloads on threads of their own, while the GUI thread keeps a queue of waiting
 * workers and a list of running ones, capped at max_running(). enqueue adds a worker and calls
 * start_next. Each finished thread removes itself from the running list, schedules its own
 * deletion and starts the next worker. A worker's run downloads and scales the image, encodes it
 * as PNG and emits done, which fetch_cover wires to a CoverReceiver on the label. At quit, drain
 * drops the queue and waits a bounded time for the running threads.
 */
#include "app/frame/cover_worker.hpp"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>

#include <deque>
#include <exception>
#include <vector>

#include "app/frame/cover_receiver.hpp"
#include "app/frame/crash_guard.hpp"
#include "core/base/console.hpp"
#include "core/base/utf8.hpp"
#include "media/scan/cover_loader.hpp"

namespace tv::ui {

namespace {
// GUI-thread bookkeeping only.
std::deque<QPointer<CoverWorker>> g_queue;
std::vector<QPointer<CoverWorker>> g_running;
bool g_quit_hooked = false;

void start_next() {
    // Finished or deleted workers are pruned first so they do not hold a slot. For example, with
    // two running and three queued, exactly one more starts.
    std::erase_if(g_running, [](const QPointer<CoverWorker>& w) { return w.isNull() || w->isFinished(); });
    while (static_cast<int>(g_running.size()) < CoverWorker::max_running() && !g_queue.empty()) {
        QPointer<CoverWorker> w = g_queue.front();
        g_queue.pop_front();
        // A queued worker deleted before its turn leaves a null pointer and is skipped.
        if (!w) continue;
        g_running.push_back(w);
        w->start();
    }
}
}  // namespace

CoverWorker::CoverWorker(std::string url, std::string token) : url_(std::move(url)), token_(std::move(token)) {
    // finished is delivered on the GUI thread, where the worker object lives, so the shared lists
    // are only ever touched there.
    connect(this, &QThread::finished, this, guarded("CoverWorker.finished", [this] {
                std::erase_if(g_running, [this](const QPointer<CoverWorker>& w) { return w == this; });
                deleteLater();
                start_next();
            }));
    // The quit hook is installed once per process, by the first worker constructed after the
    // application object exists.
    if (!g_quit_hooked && QCoreApplication::instance()) {
        g_quit_hooked = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         guarded("CoverWorker.quit", [] { drain(2000); }));
    }
}

int CoverWorker::running_count() {
    std::erase_if(g_running, [](const QPointer<CoverWorker>& w) { return w.isNull() || w->isFinished(); });
    return static_cast<int>(g_running.size());
}

int CoverWorker::queued_count() { return static_cast<int>(g_queue.size()); }

void CoverWorker::enqueue() {
    g_queue.push_back(this);
    start_next();
}

void CoverWorker::drain(int ms) {
    for (auto& w : g_queue)
        if (w) w->deleteLater();
    g_queue.clear();
    // One deadline covers every wait, so the total stays near ms however many threads are running.
    QDeadlineTimer deadline(ms);
    for (auto& w : g_running)
        if (w) w->wait(deadline);
}

void CoverWorker::run() {
    try {
        console_line("[Cover] Lade | Token: " + std::string(token_.empty() ? "NEIN" : "JA") + " | " +
                     utf8::truncate(url_, 50));
        std::optional<std::string> token;
        if (!token_.empty()) token = token_;
        // A token is passed only when one was given; an empty string means no token.
        const std::optional<QImage> img = media::_download_pil(url_, QSize(80, 80), token);
        if (!img) {
            console_line("[Cover] Kein Bild für " + utf8::truncate(url_, 40));
            return;
        }
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img->save(&buf, "PNG");
        // done is emitted from the worker thread, so a receiver living on the GUI thread gets it
        // as a queued call.
        Q_EMIT done(bytes);
        console_line("[Cover] Signal gesendet (" + std::to_string(bytes.size()) + " bytes)");
    } catch (const std::exception& e) {
        console_line(std::string("[Cover Worker Fehler] ") + e.what());
    } catch (...) {
        console_line("[Cover Worker Fehler] unknown error");
    }
}

void fetch_cover(const std::string& url, QLabel* label, const std::string& token) {
    auto* worker = new CoverWorker(url, token);
    // The receiver lives on the GUI thread like the worker object, and goes
    // with it; its queued data arrives before the worker's own deletion.
    auto* receiver = new CoverReceiver(label);
    // Because the receiver is parented to the worker, it is deleted together with the worker.
    receiver->setParent(worker);
    QObject::connect(worker, &CoverWorker::done, receiver, &CoverReceiver::on_data);
    worker->enqueue();
}

}  // namespace tv::ui
