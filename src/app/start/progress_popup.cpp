/*
 * Shows a frameless, non-modal dialog with a title, an optional subtitle, a 0–100 bar and a status
 * line, centred on a screen, shown and painted already in its constructor. A file-wide counter
 * rises in each constructor and falls in each destructor, so busy() tells whether any popup is
 * alive. set_progress updates the bar and the status text and repaints at once.
 */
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
// The number of popups alive: raised in the constructor, lowered in the destructor.
int g_live = 0;
}  // namespace

bool ProgressPopup::busy() { return g_live > 0; }

ProgressPopup::~ProgressPopup() { --g_live; }

ProgressPopup::ProgressPopup(const QString& title, const QString& accent, const QString& subtitle, QWidget* window)
    : QDialog(window, Qt::FramelessWindowHint | Qt::Dialog) {
    ++g_live;
    setObjectName("progress_popup");
    setModal(false);
    // A subtitle adds its own label, so the dialog is 200 high with one and 180 without.
    setFixedSize(480, subtitle.isEmpty() ? 180 : 200);
    // The accent is one of the content palette's two, each with its look.
    const QString accent_name = accent == q_colour(palette::CYAN) ? "CYAN" : "ORANGE";
    auto accented = [&accent_name](QWidget* w, const char* kind) {
        set_kind(w, kind);
        w->setProperty("accent", accent_name);
    };
    accented(this, "progress_popup");
    use_shell_looks(this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(32, 24, 32, 24);
    col->setSpacing(12);
    title_lbl = new QLabel(title);
    title_lbl->setAlignment(Qt::AlignCenter);
    accented(title_lbl, "progress_title");
    col->addWidget(title_lbl);
    if (!subtitle.isEmpty()) {
        subtitle_lbl = new QLabel(subtitle);
        subtitle_lbl->setAlignment(Qt::AlignCenter);
        set_kind(subtitle_lbl, "progress_subtitle");
        col->addWidget(subtitle_lbl);
    }
    bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(14);
    accented(bar, "progress_bar");
    col->addWidget(bar);
    status_lbl = new QLabel;
    status_lbl->setAlignment(Qt::AlignCenter);
    set_kind(status_lbl, "progress_status");
    col->addWidget(status_lbl);

    // Falls back to the primary screen when there is no window or the window has no screen; with
    // no screen at all the popup stays where Qt puts it.
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(centred_in(area, size()));
    }
    show();
    repaint_without_input();
}

void ProgressPopup::set_progress(int percent, const QString& text) {
    // Values outside 0–100 are clamped before the bar sees them: 130 shows as 100, -5 as 0.
    bar->setValue(std::clamp(percent, 0, 100));
    status_lbl->setText(text);
    repaint_without_input();
}

}  // namespace tv::ui
