/*
 * Collects the settings for a new game: the player name, the difficulty, the win condition and the
 * number of AI players. Each combo box's index maps by position onto a fixed key array or a count
 * in on_start. result_data is filled only when Start is pressed, just before accept, so the caller
 * reads it only after an accepted exec().
 */
#include "app/start/setup_dialog.hpp"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"
#include "core/base/utf8.hpp"
#include "core/content/palette.hpp"

namespace tv::ui {

namespace {


// The order must match the combo entries: index 0 gives "easy", and the third entry,
// "setup_diff_hard", gives "hardcore".
const char* const kDifficulties[] = {"easy", "normal", "hardcore"};
const char* const kWinConditions[] = {"sandbox", "headliner", "money", "reputation", "producer", "time"};

// The popup list gets the same kind as the box, so the opened list is styled as well.
QComboBox* choice(const std::initializer_list<const char*>& keys, int selected) {
    auto* box = new QComboBox;
    for (const char* key : keys) box->addItem(q(t(key)));
    box->setCurrentIndex(selected);
    box->setFixedHeight(40);
    set_kind(box, "setup_field");
    set_kind(box->view(), "setup_field");
    return box;
}

}  // namespace

SetupDialog::SetupDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(q(t("menu_new_game")));
    setFixedSize(560, 520);
    set_kind(this, "start_dialog");
    use_shell_looks(this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(32, 28, 32, 28);
    col->setSpacing(16);

    col->addWidget(make_label(q(t("setup_title")), q_colour(palette::ORANGE), 18, true));
    col->addWidget(make_sep(q_colour(palette::ORANGE)));

    col->addWidget(make_label(q(t("setup_player_name")), q_colour(palette::GRAY2), 13));
    name_edit = new QLineEdit("BEDROOM DJ");
    name_edit->setFixedHeight(40);
    set_kind(name_edit, "setup_field");
    col->addWidget(name_edit);

    col->addWidget(make_label(q(t("setup_difficulty")), q_colour(palette::GRAY2), 13));
    diff_combo = choice({"setup_diff_easy", "setup_diff_normal", "setup_diff_hard"}, 1);
    col->addWidget(diff_combo);
    // The opening text has a key of its own; a change shows the entry's.
    diff_desc = make_label(q(t("setup_normal_desc")), q_colour(palette::GRAY3), 10);
    col->addWidget(diff_desc);
    // keys follows the same order as the combo entries. An index outside 0..2, such as -1 when the
    // box has no selection, leaves the text as it is.
    connect(diff_combo, &QComboBox::currentIndexChanged, this, guarded("SetupDialog.difficulty", [this](int i) {
                static const char* const keys[] = {"setup_desc_easy", "setup_desc_normal", "setup_desc_hard"};
                if (i >= 0 && i < 3) diff_desc->setText(q(t(keys[i])));
            }));

    col->addWidget(make_label(q(t("setup_win_condition")), q_colour(palette::GRAY2), 13));
    win_combo = choice({"setup_win_sandbox", "setup_win_headliner", "setup_win_economic", "setup_win_fame",
                        "setup_win_producer", "setup_win_timelimit"},
                       0);
    col->addWidget(win_combo);

    col->addWidget(make_label(q(t("setup_ai_count")), q_colour(palette::GRAY2), 13));
    // The index is the AI count: "setup_ai_2" sits at index 2 and gives num_ai 2.
    ai_combo = choice({"setup_ai_0", "setup_ai_1", "setup_ai_2", "setup_ai_3"}, 0);
    col->addWidget(ai_combo);

    col->addStretch();
    auto* row = new QHBoxLayout;
    cancel_btn = new QPushButton(btn_text(q(t("btn_cancel"))));
    cancel_btn->setFixedHeight(46);
    cancel_btn->setCursor(Qt::PointingHandCursor);
    set_kind(cancel_btn, "setup_cancel");
    start_btn = new QPushButton(btn_text(q(t("setup_start_btn"))));
    start_btn->setFixedHeight(46);
    start_btn->setCursor(Qt::PointingHandCursor);
    start_btn->setDefault(true);
    set_kind(start_btn, "setup_start");
    row->addWidget(cancel_btn);
    row->addStretch();
    row->addWidget(start_btn);
    col->addLayout(row);

    connect(cancel_btn, &QPushButton::clicked, this, guarded("SetupDialog.cancel", [this] { reject(); }));
    connect(start_btn, &QPushButton::clicked, this, guarded("SetupDialog.start", [this] { on_start(); }));
}

void SetupDialog::on_start() {
    NewGameSetup r;
    // A name made only of blanks strips to empty and becomes "DJ".
    r.name = utf8::strip(name_edit->text().toStdString());
    if (r.name.empty()) r.name = "DJ";
    // Clamping keeps every index inside its array. An index of -1 from an empty selection gives
    // "easy", and for the win condition it gives "sandbox".
    r.difficulty = kDifficulties[std::clamp(diff_combo->currentIndex(), 0, 2)];
    r.win_condition = kWinConditions[std::clamp(win_combo->currentIndex(), 0, 5)];
    r.num_ai = std::clamp(ai_combo->currentIndex(), 0, 3);
    // This is set only here, so a cancel leaves result_data as it was.
    result_data = r;
    accept();
}

}  // namespace tv::ui
