// The start-up benchmark's yardstick: an empty Qt Widgets window, placed and
// shown as the game's window is, that prints the same line as the game's
// menu when its first frame is on screen. The game's first paint is measured
// against it in the same run.
#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Painted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(6, 6, 14));
        if (said_) return;
        said_ = true;
        // As the game says it: once the paint is over and the window system
        // has taken the frame.
        QTimer::singleShot(0, this, [] {
            QGuiApplication::sync();
            std::printf("[Start] Menu painted\n");
            std::fflush(stdout);
        });
    }

private:
    bool said_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new Painted);
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(std::min(a.width(), std::max(1024, std::min(a.width() * 9 / 10, 1800))),
                     std::min(a.height(), std::max(700, std::min(a.height() * 88 / 100, 1200))));
    window.setGeometry(QRect(a.topLeft() + QPoint((a.width() - size.width()) / 2, (a.height() - size.height()) / 2), size));
    window.show();
    return app.exec();
}
