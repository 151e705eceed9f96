#include "app/frame/footer_bar.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/one_shot.hpp"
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
    setFixedHeight(50);
    setStyleSheet(QString("QWidget#footer { background: %1; border-top: 1px solid %2; }")
                      .arg(q_colour(palette::BG2), q_colour(palette::BORDER)));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);

    msg_lbl = new QLabel;
    // Messages carry names players typed (a label called "<b>X</b>").
    msg_lbl->setTextFormat(Qt::PlainText);
    msg_color_ = q_colour(palette::GREEN);
    msg_lbl->setStyleSheet(QString("color: %1; font-family: \"%2\"; font-size: 11px; background: transparent;")
                               .arg(msg_color_, pal().FONT_FAMILY));
    row->addWidget(msg_lbl, 1);

    exit_btn = new QPushButton;
    exit_btn->setStyleSheet(QString("QPushButton { background: %1; color: %2; border: 1px solid #2A2A3A;"
                                    " border-radius: 4px; padding: 5px 12px; font-size: 12px; }\n"
                                    "QPushButton:hover { background: #1A0808; color: %3; border-color: %3; }")
                                .arg(q_colour(palette::BG2), q_colour(palette::GRAY3), q_colour(palette::RED)));
    stats_btn = new QPushButton;
    stats_btn->setStyleSheet(btn_style("#18182A", "#F0F0FF", "#10101E", "#2A2A3C", false, "5px 10px"));
    save_btn = new QPushButton;
    save_btn->setStyleSheet(btn_style("#18182A", "#F0F0FF", "#10101E", "#2A2A3C", false, "5px 10px"));
    week_btn = new QPushButton;
    week_btn->setStyleSheet(QString("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                    " border-radius: 4px; padding: 6px 16px; font-size: 13px; font-weight: bold; }\n"
                                    "QPushButton:hover { background: %3; }")
                                .arg(live().ORANGE2, q_colour(palette::WHITE), q_colour(palette::ORANGE)));
    for (QPushButton* b : {exit_btn, stats_btn, save_btn, week_btn}) {
        b->setCursor(Qt::PointingHandCursor);
        row->addWidget(b);
    }
    connect(exit_btn, &QPushButton::clicked, this, guarded("Footer.exit", [this](bool) { Q_EMIT sig_exit(); }));
    connect(stats_btn, &QPushButton::clicked, this, guarded("Footer.stats", [this](bool) { Q_EMIT sig_stats(); }));
    connect(save_btn, &QPushButton::clicked, this, guarded("Footer.save", [this](bool) { Q_EMIT sig_save(); }));
    connect(week_btn, &QPushButton::clicked, this, guarded("Footer.week", [this](bool) { Q_EMIT sig_end_week(); }));
    retranslate();
}

void FooterBar::retranslate() {
    exit_btn->setText(btn_text(q(t("exit_confirm"))));
    stats_btn->setText(btn_text(q(t("footer_stats_btn"))));
    save_btn->setText(btn_text(q(t("footer_save_btn"))));
    week_btn->setText(btn_text(q(t("footer_week_btn"))));
}

void FooterBar::set_msg(const QString& text, const QString& color) {
    msg_color_ = color;
    msg_lbl->setText(text);
    msg_lbl->setStyleSheet(QString("color: %1; font-family: \"%2\"; font-size: 11px; background: transparent;")
                               .arg(color, pal().FONT_FAMILY));
    one_shot(msg_lbl, "msg_clear", 5000, Qt::PreciseTimer, guarded("Footer.clear_msg", [this] { msg_lbl->setText(QString()); }));
}

void FooterBar::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    guard("Footer.keyPressEvent", [&] {
        QWidget* win = window();
        if (event->key() == Qt::Key_F11) {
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
