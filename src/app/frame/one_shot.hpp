#pragma once
// A delayed step of the window (a toast leaving, a message emptied, the
// next tutorial step) as a named timer owned by the widget it acts on: a
// widget test finds it by name, sees whether it is pending and runs it,
// rather than waiting seconds of real time. It goes with its owner, as a
// single shot with that owner as context would.

#include <QObject>
#include <QTimer>

#include <utility>

namespace tv::ui {

template <class F>
QTimer* one_shot(QObject* owner, const char* name, int ms, Qt::TimerType type, F body) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(name);
    timer->setSingleShot(true);
    timer->setTimerType(type);
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, body = std::move(body)]() mutable {
        timer->deleteLater();
        body();
    });
    timer->start();
    return timer;
}

}  // namespace tv::ui
