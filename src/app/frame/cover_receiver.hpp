#pragma once
// Puts a downloaded cover on its label, on the GUI thread. The label is held
// weakly: a page deleted before the bytes arrive is skipped.

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QLabel;

namespace tv::ui {

class CoverReceiver : public QObject {
    Q_OBJECT
public:
    explicit CoverReceiver(QLabel* label);

public Q_SLOTS:
    void on_data(const QByteArray& data);

private:
    QPointer<QLabel> label_;
};

}  // namespace tv::ui
