#include "app/start/progress_popup.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/content/palette.hpp"

namespace tv::ui {

namespace {
int g_live = 0;
}  // namespace

bool ProgressPopup::busy() { return g_live > 0; }

ProgressPopup::~ProgressPopup() { --g_live; }

ProgressPopup::ProgressPopup(const QString& title, const QString& accent, const QString& subtitle, QWidget* window)
    : QDialog(window, Qt::FramelessWindowHint | Qt::Dialog) {
    ++g_live;
    setObjectName("progress_popup");
    setModal(false);
    setFixedSize(480, subtitle.isEmpty() ? 180 : 200);
    setStyleSheet(QString("QDialog#progress_popup { background: #0A0A0F; border: 2px solid %1; border-radius: 8px; }")
                      .arg(accent));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(32, 24, 32, 24);
    col->setSpacing(12);
    const QString font = pal().FONT_FAMILY;
    title_lbl = new QLabel(title);
    title_lbl->setAlignment(Qt::AlignCenter);
    title_lbl->setStyleSheet(QString("color: %1; font-size: %2px; font-weight: bold; font-family: \"%3\";"
                                     " background: transparent;")
                                 .arg(accent)
                                 .arg(sc(17))
                                 .arg(font));
    col->addWidget(title_lbl);
    if (!subtitle.isEmpty()) {
        subtitle_lbl = new QLabel(subtitle);
        subtitle_lbl->setAlignment(Qt::AlignCenter);
        subtitle_lbl->setStyleSheet(QString("color: %1; font-size: %2px; font-weight: bold; font-family: \"%3\";"
                                            " background: transparent;")
                                        .arg(q_colour(palette::ORANGE))
                                        .arg(sc(13))
                                        .arg(font));
        col->addWidget(subtitle_lbl);
    }
    bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(14);
    bar->setStyleSheet(QString("QProgressBar { background: #1A1A1A; border: 1px solid #333; border-radius: 6px; }\n"
                               "QProgressBar::chunk { background: %1; border-radius: 5px; }")
                           .arg(accent));
    col->addWidget(bar);
    status_lbl = new QLabel;
    status_lbl->setAlignment(Qt::AlignCenter);
    status_lbl->setStyleSheet(QString("color: %1; font-size: %2px; font-family: \"%3\"; background: transparent;")
                                  .arg(q_colour(palette::GRAY2))
                                  .arg(sc(12))
                                  .arg(font));
    col->addWidget(status_lbl);

    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(centred_in(area, size()));
    }
    show();
    repaint_without_input();
}

void ProgressPopup::set_progress(int percent, const QString& text) {
    bar->setValue(std::clamp(percent, 0, 100));
    status_lbl->setText(text);
    repaint_without_input();
}

}  // namespace tv::ui
