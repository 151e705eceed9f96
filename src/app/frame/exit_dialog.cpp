/*
 * Provides two kinds of frameless modal confirmation. ExitDialog is a fixed-size dialog with a
 * title, a red warning and cancel and confirm buttons that reject or accept it. ask_first builds a
 * similar dialog on the stack from a Question: it adds an optional yellow warning line, fits the
 * height to the wrapped texts, centres on the parent's top-level window, and returns true only
 * when the yes button was clicked. ask_before_deleting is ask_first with the translated delete
 * label on the yes button.
 */
#include "app/frame/exit_dialog.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"
#include "core/content/palette.hpp"

namespace tv::ui {

// Without a frame there is no title-bar close button, so the dialog closes only through its
// buttons or Escape.
ExitDialog::ExitDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
    setObjectName("exit_dialog");
    // The margins are 28 px on each side, which leaves 520 − 56 = 464 px of content. That is room
    // for the 460 px minimum widths given to the two labels below.
    setFixedSize(520, 170);
    set_kind(this, "exit_dialog");
    use_shell_looks(this);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(28, 22, 28, 22);
    col->setSpacing(12);
    // The last argument turns wrapping off, so the title stays on one line; its minimum width
    // keeps the layout from squeezing it.
    QLabel* title = make_label(q(t("exit_dialog_title")), q_colour(palette::WHITE), 14, true, false);
    title->setMinimumWidth(460);
    col->addWidget(title);
    QLabel* warning = make_label(q(t("exit_dialog_warning")), q_colour(palette::RED), 11, false, false);
    warning->setMinimumWidth(460);
    col->addWidget(warning);

    auto* row = new QHBoxLayout;
    cancel_btn = new QPushButton(btn_text(q(t("btn_cancel"))));
    set_kind(cancel_btn, "exit_cancel");
    confirm_btn = new QPushButton(btn_text(q(t("exit_confirm"))));
    set_kind(confirm_btn, "exit_confirm");
    // Return leaves the game running: only a click on the confirm button goes.
    cancel_btn->setDefault(true);
    row->addWidget(cancel_btn);
    row->addStretch();
    row->addWidget(confirm_btn);
    col->addLayout(row);

    connect(cancel_btn, &QPushButton::clicked, this, guarded("ExitDialog.cancel", [this](bool) { reject(); }));
    connect(confirm_btn, &QPushButton::clicked, this, guarded("ExitDialog.confirm", [this](bool) { accept(); }));

    // Without a parent, Qt's default placement stands.
    if (parent) move(centred_in(parent->geometry(), size()));
}

bool ask_before_deleting(QWidget* parent, const QString& heading, const QString& text) {
    // The warning field is left at its empty default, so no yellow line is added.
    return ask_first(parent, {heading, text, q(t("btn_delete"))});
}

bool ask_first(QWidget* parent, const Question& question) {
    QDialog d(parent, Qt::Dialog | Qt::FramelessWindowHint);
    d.setObjectName("delete_dialog");
    set_kind(&d, "delete_dialog");
    d.setFixedWidth(sc(420));  // its texts grow with the scale, so does it
    auto* v = new QVBoxLayout(&d);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(10);
    v->addWidget(make_label(question.heading, pal().RED, 13, true));
    v->addWidget(make_label(question.text, pal().WHITE, 12));
    if (!question.warning.isEmpty()) {
        QLabel* warning = make_label(question.warning, pal().YELLOW, 11, true);
        warning->setObjectName("delete_warning");
        v->addWidget(warning);
    }
    auto* buttons = new QHBoxLayout;
    auto* no = new QPushButton(btn_text(q(t("btn_cancel"))));
    no->setObjectName("delete_no");
    set_kind(no, "dialog_cancel");
    // Return activates cancel, so pressing it by accident loses nothing.
    no->setDefault(true);
    auto* yes = new QPushButton(btn_text(question.yes));
    yes->setObjectName("delete_yes");
    set_kind(yes, "dialog_delete");
    buttons->addWidget(no);
    buttons->addStretch();
    buttons->addWidget(yes);
    v->addLayout(buttons);
    // These connect straight to the dialog's slots, with no guarded wrapper; they only close the
    // dialog.
    QObject::connect(no, &QPushButton::clicked, &d, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, &d, &QDialog::accept);
    // As tall as the wrapped texts need at this font size, never cut.
    fit_to_content(d);
    // window() centres the dialog over the whole top-level window even when `parent` is a nested
    // widget.
    if (parent) d.move(centred_in(parent->window()->geometry(), d.size()));
    // The dialog is on the stack, so it and its child widgets are destroyed when this returns.
    return d.exec() == QDialog::Accepted;
}

}  // namespace tv::ui
