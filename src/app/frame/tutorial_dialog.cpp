/*
 * Shows one tutorial step as a modal dialog and records which of next, back or skip ended it. The
 * three buttons, the arrow keys and Escape all go through choose, which stores the choice and then
 * accepts, so the caller reads choice() once the dialog has closed. Keys reach handle_key both
 * from the dialog's own key events and through a filter on the buttons, so they work whichever
 * button has the focus. The back button and the Left key do nothing on the first step.
 */
#include "app/frame/tutorial_dialog.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"
#include "core/content/palette.hpp"

namespace tv::ui {

namespace {
}  // namespace

TutorialDialog::TutorialDialog(const TutorialStep& step, int position, int total, QWidget* parent)
    : QDialog(parent), first_(position == 0) {
    setModal(true);
    setWindowTitle(q(t("tutorial_window_title")));
    setFixedSize(560, 380);
    set_kind(this, "start_dialog");
    use_shell_looks(this);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(8);

    progress = new QProgressBar;
    progress->setRange(0, total);
    // position counts from 0, so the third of eight steps (position 2) fills 3 of 8.
    progress->setValue(position + 1);
    progress->setTextVisible(false);
    progress->setFixedHeight(4);
    set_kind(progress, "tip_progress");
    col->addWidget(progress);

    auto* head = new QHBoxLayout;
    counter = make_label(q(t("tip_counter", {{"current", position + 1}, {"total", total}})), q_colour(palette::GRAY), 9);
    head->addWidget(counter);
    head->addStretch();
    head->addWidget(make_label(q(t("tutorial_keys_hint")), q_colour(palette::GRAY), 8, false, false));
    col->addLayout(head);

    title = make_label(QString::fromUtf8("💡  ") + q(step.title), q_colour(palette::CYAN), 13, true);
    col->addWidget(title);
    col->addWidget(make_sep(q_colour(palette::BORDER)));
    col->addWidget(make_label(q(step.text), q_colour(palette::GRAY3), 11));
    col->addStretch();
    col->addWidget(make_sep(pal().BORDER));

    auto* row = new QHBoxLayout;
    back_btn = new QPushButton(btn_text(q(t("btn_back_arrow"))));
    set_kind(back_btn, "plain");
    back_btn->setEnabled(!first_);
    // On the last step, such as position 7 of 8, the button reads as done but still chooses next.
    next_btn = new QPushButton(btn_text(q(t(position + 1 >= total ? "done_check" : "btn_continue"))));
    set_kind(next_btn, "primary_wide");
    // As the default button, next is pressed by Enter when no button has taken the key.
    next_btn->setDefault(true);
    skip_btn = new QPushButton(btn_text(q(t("btn_skip_short"))));
    set_kind(skip_btn, "small_plain");
    row->addWidget(back_btn);
    row->addWidget(next_btn);
    row->addStretch();
    row->addWidget(skip_btn);
    col->addLayout(row);

    connect(back_btn, &QPushButton::clicked, this, guarded("Tutorial.back", [this](bool) { choose(Choice::back); }));
    connect(next_btn, &QPushButton::clicked, this, guarded("Tutorial.next", [this](bool) { choose(Choice::next); }));
    connect(skip_btn, &QPushButton::clicked, this, guarded("Tutorial.skip", [this](bool) { choose(Choice::skip); }));
    // Key presses on each button reach eventFilter first; a key handle_key does not take goes on
    // to the button.
    for (QPushButton* b : {back_btn, next_btn, skip_btn}) b->installEventFilter(this);
}

bool TutorialDialog::handle_key(int key) {
    switch (key) {
        case Qt::Key_Right:
            choose(Choice::next);
            return true;
        case Qt::Key_Left:
            // On the first step Left is still reported as handled, so it neither chooses back nor
            // moves the focus.
            if (!first_) choose(Choice::back);
            return true;
        case Qt::Key_Escape:
            // Escape is turned into skip and an accept, instead of QDialog's own reject.
            choose(Choice::skip);
            return true;
        default:
            // Any other key is left to the default handling, Enter included.
            return false;
    }
}

void TutorialDialog::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    // handled starts false, so unless handle_key returns true the key falls through to QDialog's
    // handling.
    guard("Tutorial.keyPressEvent", [&] { handled = handle_key(event->key()); });
    if (!handled) QDialog::keyPressEvent(event);
}

bool TutorialDialog::eventFilter(QObject*, QEvent* event) {
    bool handled = false;
    guard("Tutorial.eventFilter", [&] {
        if (event->type() == QEvent::KeyPress) handled = handle_key(static_cast<QKeyEvent*>(event)->key());
    });
    // Returning true keeps the button from seeing the key at all.
    return handled;
}

void TutorialDialog::choose(Choice c) {
    // The choice is stored before accept so that it is already set when the dialog's result is
    // delivered.
    choice_ = c;
    accept();
}

}  // namespace tv::ui
