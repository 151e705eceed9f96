/*
 * Builds the footer bar of a running game: a stretching plain-text message label followed by exit,
 * statistics, save and end-week buttons, each click re-emitted as a signal for the owner. set_msg
 * sets the colour and text, restyles the label, and asks one_shot for a 5000 ms timer named
 * "msg_clear" on the label that blanks the text. retranslate fills in the button texts; the
 * constructor calls it, because the buttons are created empty. keyPressEvent switches full screen
 * on F11 and leaves it on Escape, and stores the state in the settings.
 */
#include "app/frame/footer_bar.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/one_shot.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/config_files.hpp"
#include "core/base/lang.hpp"
#include "core/content/palette.hpp"

namespace tv::ui {

namespace {
}  // namespace

FooterBar::FooterBar(QWidget* parent) : QWidget(parent) {
    setObjectName("footer");
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(sc(50));  // room for its buttons at any scale
    set_kind(this, "footer");
    use_shell_looks(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);

    msg_lbl = new QLabel;
    // Messages carry names players typed (a label called "<b>X</b>").
    msg_lbl->setTextFormat(Qt::PlainText);
    // Set before paint_msg, because the style sheet is built from `msg_color_`.
    msg_color_ = q_colour(palette::GREEN);
    paint_msg();
    row->addWidget(msg_lbl, 1);

    exit_btn = new QPushButton;
    set_kind(exit_btn, "footer_exit");
    stats_btn = new QPushButton;
    set_kind(stats_btn, "small_plain");
    save_btn = new QPushButton;
    set_kind(save_btn, "small_plain");
    week_btn = new QPushButton;
    set_kind(week_btn, "footer_week");
    // The loop order is the on-screen order to the right of the message, which takes the stretch.
    for (QPushButton* b : {exit_btn, stats_btn, save_btn, week_btn}) {
        b->setCursor(Qt::PointingHandCursor);
        row->addWidget(b);
    }
    connect(exit_btn, &QPushButton::clicked, this, guarded("Footer.exit", [this](bool) { Q_EMIT sig_exit(); }));
    connect(stats_btn, &QPushButton::clicked, this, guarded("Footer.stats", [this](bool) { Q_EMIT sig_stats(); }));
    connect(save_btn, &QPushButton::clicked, this, guarded("Footer.save", [this](bool) { Q_EMIT sig_save(); }));
    connect(week_btn, &QPushButton::clicked, this, guarded("Footer.week", [this](bool) { Q_EMIT sig_end_week(); }));
    // Called last, so every button already exists when its text is set.
    retranslate();
}

void FooterBar::retranslate() {
    exit_btn->setText(btn_text(q(t("exit_confirm"))));
    stats_btn->setText(btn_text(q(t("footer_stats_btn"))));
    save_btn->setText(btn_text(q(t("footer_save_btn"))));
    week_btn->setText(btn_text(q(t("footer_week_btn"))));
}

// Must run again after every change of `msg_color_`; set_msg does so.
void FooterBar::paint_msg() {
    // The one sheet of its own in the bars: a message comes in whatever
    // colour its sender gives, and the global sheet's text colour would
    // outrank a palette set on the label.
    msg_lbl->setStyleSheet(QString("color: %1; font-family: \"%2\"; font-size: 11px; background: transparent;")
                               .arg(msg_color_, pal().FONT_FAMILY));
}

void FooterBar::set_msg(const QString& text, const QString& color) {
    msg_color_ = color;
    msg_lbl->setText(text);
    paint_msg();
    // The timer blanks only the text; the colour stays as last set until the next set_msg.
    one_shot(msg_lbl, "msg_clear", 5000, Qt::PreciseTimer, guarded("Footer.clear_msg", [this] { msg_lbl->setText(QString()); }));
}

// `handled` is set only on the two consumed paths. Every other key goes to QWidget::keyPressEvent,
// so it still propagates to the parent.
void FooterBar::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    guard("Footer.keyPressEvent", [&] {
        QWidget* win = window();
        if (event->key() == Qt::Key_F11) {
            // Toggles the current state: from a normal window, `full` is true, the window goes
            // full screen, and `fullscreen: true` is stored.
            const bool full = !win->isFullScreen();
            if (full)
                win->showFullScreen();
            else
                win->showNormal();
            update_settings(Json{{"fullscreen", full}});
            handled = true;
        } else if (event->key() == Qt::Key_Escape && win->isFullScreen()) {
            win->showNormal();
            update_settings(Json{{"fullscreen", false}});
            handled = true;
        }
    });
    if (!handled) QWidget::keyPressEvent(event);
}

}  // namespace tv::ui
