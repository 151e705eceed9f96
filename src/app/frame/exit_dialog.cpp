#include "app/frame/exit_dialog.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"
#include "core/content/palette.hpp"

namespace tv::ui {

namespace {
}  // namespace

ExitDialog::ExitDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
    setObjectName("exit_dialog");
    setFixedSize(520, 170);
    setStyleSheet(QString("QDialog#exit_dialog { background: %1; border: 2px solid %2; border-radius: 6px; }")
                      .arg(q_colour(palette::BG2), q_colour(palette::RED)));

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(28, 22, 28, 22);
    col->setSpacing(12);
    QLabel* title = make_label(q(t("exit_dialog_title")), q_colour(palette::WHITE), 14, true, false);
    title->setMinimumWidth(460);
    col->addWidget(title);
    QLabel* warning = make_label(q(t("exit_dialog_warning")), q_colour(palette::RED), 11, false, false);
    warning->setMinimumWidth(460);
    col->addWidget(warning);

    auto* row = new QHBoxLayout;
    cancel_btn = new QPushButton(btn_text(q(t("btn_cancel"))));
    cancel_btn->setStyleSheet(btn_style("#18182A", "#F0F0FF", "#10101E", "#2A2A3C", false, "7px 18px"));
    confirm_btn = new QPushButton(btn_text(q(t("exit_confirm"))));
    confirm_btn->setStyleSheet(QString("QPushButton { background: #2A0808; color: %1; border: 1px solid %1;"
                                       " border-radius: 4px; padding: 7px 22px; font-size: 13px; font-weight: bold; }\n"
                                       "QPushButton:hover { background: %1; color: %2; }")
                                   .arg(q_colour(palette::RED), q_colour(palette::WHITE)));
    row->addWidget(cancel_btn);
    row->addStretch();
    row->addWidget(confirm_btn);
    col->addLayout(row);

    connect(cancel_btn, &QPushButton::clicked, this, guarded("ExitDialog.cancel", [this](bool) { reject(); }));
    connect(confirm_btn, &QPushButton::clicked, this, guarded("ExitDialog.confirm", [this](bool) { accept(); }));

    if (parent) move(centred_in(parent->geometry(), size()));
}

}  // namespace tv::ui
