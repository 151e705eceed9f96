/*
 * Builds the three dialogs around saved games: the load list, the name prompt for saving and the
 * recap shown after a load. clean_typed_save_name decides the name a save is filed under, and both
 * SaveDialog::update_warning and SaveDialog::do_save call it, so the notes under the field
 * describe exactly the name that do_save writes. LoadDialog::fill rebuilds every card from
 * list_saves on each call, including after a delete, and keeps the header count equal to the
 * number of rows. SaveDialog reads the existing save names once, when it is built, to flag a taken
 * name, and caps the field at kMaxNameLength characters as utf8::length counts them.
 */
#include "app/start/save_dialogs.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>

#include "app/frame/crash_guard.hpp"
#include "app/frame/exit_dialog.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/scroll_widget.hpp"
#include "app/frame/theme.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/utf8.hpp"
#include "core/content/palette.hpp"
#include "core/save/savegame.hpp"

namespace tv::ui {

namespace fs = std::filesystem;

// Keeps only the allowed characters, then trims. For example, "  ../My Save!! " keeps "  ..My Save
// ": the slash and the "!" go, the leading blanks and dots are cut at the 'M', and the trailing
// blank is cut after the 'e', giving "My Save".
std::string clean_typed_save_name(const std::string& typed, const std::string& default_name) {
    std::u32string kept;
    for (char32_t ch : utf8::decode(typed))
        if (utf8::is_alnum(ch) || ch == U'_' || ch == U'-' || ch == U'.' || ch == U' ') kept.push_back(ch);
    // Leading dots too: a name like "../x" would be a hidden file.
    const size_t first = kept.find_first_not_of(U" .");
    // Nothing kept, or only blanks and dots kept, gives the default name. Otherwise the character
    // at `first` is not a blank, so `last` is found and is never before `first`.
    if (first == std::u32string::npos) return default_name;
    // Only blanks are cut at the end, so a trailing dot stays ("a." is filed as "a.").
    const size_t last = kept.find_last_not_of(U' ');
    return utf8::encode(kept.substr(first, last - first + 1));
}

// The week suffix is ASCII, so its byte size equals its character count. In week 123 the suffix is
// "_W123" (5 characters), so the name part is given 35 of the 40 characters.
std::string default_save_name(const GameState& gs) {
    const Player* p = gs.current_player();
    const std::string week = "_W" + std::to_string(gs.current_week);
    // Within what the field takes: a long name gives way at a word's end,
    // the week stays.
    return utf8::truncate_words(p ? p->name : t("save_default_name"), SaveDialog::kMaxNameLength - week.size()) + week;
}

// ---------------------------------------------------------------------------

LoadDialog::LoadDialog(int save_count, std::function<void(const QString&, const QString&)> on_message, QWidget* parent)
    : QDialog(parent), on_message_(std::move(on_message)) {
    setWindowTitle(q(t("load_game")));
    setFixedSize(sc(700), sc(480));  // its texts grow with the scale, so does it
    set_kind(this, "start_dialog");
    use_shell_looks(this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->addWidget(make_label(q(t("load_game")), q_colour(palette::ORANGE), 14, true, false));
    head->addStretch();
    // The label must exist before set_count, which writes to it.
    count_lbl = make_label(QString(), q_colour(palette::GRAY3), 11, false, false);
    // A placeholder count. fill() below replaces it with the number of saves it actually finds.
    set_count(save_count);
    head->addWidget(count_lbl);
    col->addLayout(head);
    col->addWidget(make_sep(q_colour(palette::ORANGE)));
    list = new ScrollWidget;
    col->addWidget(list, 1);
    cancel_btn = new QPushButton(btn_text(q(t("btn_cancel"))));
    set_kind(cancel_btn, "plain");
    cancel_btn->setCursor(Qt::PointingHandCursor);
    col->addWidget(cancel_btn);
    connect(cancel_btn, &QPushButton::clicked, this, guarded("LoadDialog.cancel", [this] { reject(); }));
    fill();
}

// Stores the count that save_count() returns and rewrites the header label from it.
void LoadDialog::set_count(int n) {
    count_ = n;
    count_lbl->setText(q(t("load_count", {{"n", n}})));
}

// Rereads the saves from scratch on every call, so it serves both the first build and the refresh
// after a delete.
void LoadDialog::fill() {
    const std::vector<SaveSummary> rows = list_saves();
    set_count(static_cast<int>(rows.size()));
    list->clear();
    // The button vectors are emptied together with the list, so entry i of load_buttons and entry
    // i of delete_buttons belong to the card of row i.
    load_buttons.clear();
    delete_buttons.clear();
    // With no saves, the list holds one label named "no_saves", the count is 0 and both button
    // vectors stay empty.
    if (rows.empty()) {
        QLabel* none = make_label(q(t("no_saves")), q_colour(palette::GRAY3), 13);
        none->setObjectName("no_saves");
        list->add(none);
        return;
    }
    for (const SaveSummary& row : rows) {
        // A name beginning with "AUTOSAVE" gives its card the "autosave" variant, so it can be
        // styled apart from other saves.
        const bool autosave = row.name.starts_with("AUTOSAVE");
        QFrame* card = tv::ui::card("save_card", "save_card", autosave ? "autosave" : "");
        auto* r = new QHBoxLayout(card);
        r->setContentsMargins(12, 7, 8, 7);
        r->setSpacing(8);
        auto* name = new QLabel(q(row.name));
        name->setObjectName("save_name");
        // A name of 40 characters is wider than the 240 px of the design: it
        // takes the row's free width, and a second line where it needs one.
        name->setMinimumWidth(sc(240));
        name->setWordWrap(true);
        set_kind(name, "save_name");
        // Whose save it is: the slots of two careers read alike by name.
        QStringList names;
        for (const std::string& who : row.players) names << q(who);
        const QString all = names.join(", ");
        QLabel* players = make_label(all, q_colour(palette::GRAY3), 10, false, false);
        players->setToolTip(all);
        players->setObjectName("save_players");
        players->setMinimumWidth(sc(240));
        players->setWordWrap(true);
        auto* who_col = new QVBoxLayout;
        who_col->setSpacing(0);
        who_col->addWidget(name);
        who_col->addWidget(players);
        r->addLayout(who_col, 1);
        QLabel* when = make_label(QString::fromStdString(t("save_year_week", {{"year", row.year}, {"week", row.week}})), q_colour(palette::CYAN), 11, false, false);
        when->setObjectName("save_when");
        r->addWidget(when);
        r->addWidget(make_label(q(fmt_date(row.date)), q_colour(palette::GRAY3), 11, false, false));
        auto* load = new QPushButton(btn_text(q(t("menu_load_game"))));
        // At least the 70 px of the design, wider where the text needs it.
        load->setMinimumWidth(sc(70));
        load->setFixedHeight(sc(28));
        load->setCursor(Qt::PointingHandCursor);
        set_kind(load, "save_row_button", "load");
        auto* del = new QPushButton(QString::fromUtf8("✕"));
        del->setFixedSize(sc(28), sc(28));
        del->setCursor(Qt::PointingHandCursor);
        set_kind(del, "save_row_button", "delete");
        r->addWidget(load);
        r->addWidget(del);
        load_buttons.push_back(load);
        delete_buttons.push_back(del);
        list->add(card);
        // Copied by value into the handlers below: `row` refers into the local vector `rows`,
        // which no longer exists when a click arrives.
        const std::string path = row.path;
        const std::string save_name = row.name;
        // The caller reads chosen_path after exec() returns Accepted. A cancel leaves it empty.
        connect(load, &QPushButton::clicked, this, guarded("LoadDialog.load", [this, path] {
                    chosen_path = path;
                    accept();
                }));
        // Asked first: a save is gone for good.
        del->setAutoDefault(false);
        connect(del, &QPushButton::clicked, this, guarded("LoadDialog.delete", [this, path, save_name] {
                    // If the player declines, neither the file nor the list is touched.
                    if (!ask_before_deleting(this, q(t("save_delete_title")), q(t("save_delete_text", {{"name", save_name}}))))
                        return;
                    std::error_code ec;
                    // Success needs both a true return and no error code. A path that no longer
                    // exists makes remove return false, so it takes the error branch.
                    if (fs::remove(path, ec) && !ec) {
                        on_message_(q(t("save_deleted", {{"name", save_name}})), q_colour(palette::GRAY3));
                    } else {
                        const std::string err = system_error_text(ec);
                        on_message_(q(t("error_msg", {{"msg", err}})), q_colour(palette::RED));
                    }
                    // Rebuilds from disk after either outcome, so the cards and the count show
                    // what actually remains.
                    fill();
                }));
    }
}

// ---------------------------------------------------------------------------

SaveDialog::SaveDialog(WindowContext& app, QWidget* parent) : QDialog(parent), app_(app) {
    setWindowTitle(q(t("save_window_title")));
    // 420 × 220, wider where the font asks it, higher while the notes under
    // the name need it.
    setFixedSize(420, 220);
    set_kind(this, "save_dialog");
    use_shell_looks(this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(10);
    // Kept so that update_warning can work out the height the notes need.
    col_ = col;
    auto* label = new QLabel(q(t("save_name_label")));
    set_kind(label, "save_label");
    col->addWidget(label);

    // Computed once, when the dialog opens. It is the fallback for clean_typed_save_name in both
    // update_warning and do_save, so an emptied field saves under this name.
    default_name_ = default_save_name(app.game());
    name_edit = new QLineEdit(q(default_name_));
    set_kind(name_edit, "save_field");
    col->addWidget(name_edit);
    {
        // Wide enough for the longest name the field takes, in the look's font.
        const int field = field_width_for(name_edit, QString(static_cast<int>(kMaxNameLength), QLatin1Char('W')));
        const QMargins m = col->contentsMargins();
        // The width only ever grows: 420 stays the floor when the 40-'W' field is narrower.
        setFixedWidth(std::max(width(), field + m.left() + m.right()));
    }
    warning_lbl = new QLabel;
    warning_lbl->setWordWrap(true);
    set_kind(warning_lbl, "save_warning");
    col->addWidget(warning_lbl);
    col->addStretch();

    auto* row = new QHBoxLayout;
    cancel_btn = new QPushButton(btn_text(q(t("btn_cancel"))));
    set_kind(cancel_btn, "save_choice", "cancel");
    // Neither button may become the default, so Return in the field reaches do_save only once,
    // through returnPressed.
    cancel_btn->setAutoDefault(false);
    save_btn = new QPushButton(btn_text(q(t("btn_save_short"))));
    set_kind(save_btn, "save_choice", "save");
    save_btn->setAutoDefault(false);
    row->addWidget(cancel_btn);
    row->addStretch();
    row->addWidget(save_btn);
    col->addLayout(row);

    // A snapshot taken at opening. Saves written elsewhere while the dialog is open are not seen.
    for (const SaveSummary& s : list_saves()) taken_.push_back(s.name);
    // Runs before the field is connected, so a default name that is already taken is flagged as
    // soon as the dialog opens.
    update_warning();
    connect(name_edit, &QLineEdit::textChanged, this, guarded("SaveDialog.name", [this] {
                // At most 40 characters, counted as the player sees them
                // (a Qt length counts an emoji twice).
                const std::string typed = name_edit->text().toStdString();
                const size_t length = utf8::length(typed);
                if (length > kMaxNameLength) {
                    // Said under the field: a pasted name loses its end here.
                    cut_ = true;
                    const int cursor = name_edit->cursorPosition();
                    // setText fires textChanged again. In that nested call the length is exactly
                    // 40, so cut_ stays true and update_warning runs there. That is why this call
                    // returns without running it.
                    name_edit->setText(q(utf8::truncate(typed, kMaxNameLength)));
                    // The old cursor position is in Qt units and may lie past the shortened text,
                    // so it is clamped to the new length.
                    name_edit->setCursorPosition(std::min(cursor, static_cast<int>(name_edit->text().size())));
                    return;
                }
                // At exactly 40 characters cut_ keeps its value, so the cut note stays until the
                // player deletes a character.
                if (length < kMaxNameLength) cut_ = false;
                update_warning();
            }));
    connect(name_edit, &QLineEdit::returnPressed, this, guarded("SaveDialog.return", [this] { do_save(); }));
    connect(save_btn, &QPushButton::clicked, this, guarded("SaveDialog.save", [this] { do_save(); }));
    connect(cancel_btn, &QPushButton::clicked, this, guarded("SaveDialog.cancel", [this] { reject(); }));
}

void SaveDialog::update_warning() {
    const std::string typed = name_edit->text().toStdString();
    const std::string name = clean_typed_save_name(typed, default_name_);
    QStringList notes;
    // What the field holds is not always what is filed: the player is told
    // before the save, never after.
    if (cut_) notes << q(t("save_name_cut", {{"n", static_cast<int>(kMaxNameLength)}}));
    const QString shown = name_edit->text().trimmed();
    // The field is compared trimmed, so blanks at its ends alone raise no note. An empty field
    // raises none either, although the default name is then used. For example, "My Save!" is
    // cleaned to "My Save", which differs, so the note shows.
    if (!shown.isEmpty() && q(name) != shown) notes << q(t("save_name_cleaned", {{"name", name}}));
    // A taken name never replaces the older save: both stay, filed apart.
    if (std::find(taken_.begin(), taken_.end(), name) != taken_.end()) notes << q(t("save_name_taken", {{"name", name}}));
    warning_lbl->setText(notes.join('\n'));
    // The height follows the notes at the fixed width and never drops below 220.
    setFixedHeight(std::max(220, col_->totalHeightForWidth(width())));
}

// Files the save under the same cleaned name the notes showed. If saving throws, the dialog stays
// open with a red message so the name can be changed. Only a successful save accepts.
void SaveDialog::do_save() {
    const std::string name = clean_typed_save_name(name_edit->text().toStdString(), default_name_);
    try {
        save_game(app_.game(), app_.calendar(), name);
    } catch (const std::exception& e) {
        app_.set_msg(q(t("error_msg", {{"msg", std::string(e.what())}})), q_colour(palette::RED));
        return;
    }
    app_.set_msg(q(t("msg_saved_as", {{"name", name}})), q_colour(palette::GREEN));
    accept();
}

// ---------------------------------------------------------------------------

RecapDialog::RecapDialog(const GameState& gs, QWidget* parent) : QDialog(parent) {
    // The game must have a current player at this point, because the pointer is dereferenced
    // directly.
    const Player& p = *gs.current_player();
    setWindowTitle(q(t("welcome_back")));
    setFixedSize(420, 380);
    set_kind(this, "start_dialog");
    use_shell_looks(this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(8);
    col->addWidget(make_label(q(t("welcome_back")), q_colour(palette::ORANGE), 18, true));
    // An empty player colour falls back to white.
    col->addWidget(make_label(q(p.name), q(p.color.empty() ? std::string(palette::WHITE) : p.color), 14, true));
    col->addWidget(make_sep(q_colour(palette::ORANGE)));
    const Stage& stage = p.get_stage_data();
    // These six lines appear in this order, and `lines` keeps them in the same order.
    const std::pair<std::string, QString> items[] = {
        {t("recap_year_week", {{"year", gs.current_year()}, {"week", gs.current_week_in_year()}}), q_colour(palette::GRAY3)},
        {t("recap_stage", {{"stage", std::string(stage.name)}}), q_colour(stage.color)},
        {t("recap_fans", {{"fans", fmt_number(static_cast<double>(p.total_fans()), 0)}}), q_colour(palette::ORANGE)},
        {t("recap_rep", {{"rep", fmt_number(p.reputation, 1)}}), q_colour(palette::CYAN)},
        {t("recap_money", {{"money", fmt_money(p.money)}}), q_colour(palette::YELLOW)},
        {t("recap_gigs", {{"gigs", p.gigs_played}}), q_colour(palette::GREEN)},
    };
    for (const auto& [text, colour] : items) {
        QLabel* l = make_label(q(text), colour, 13);
        lines.push_back(l);
        col->addWidget(l);
    }
    col->addStretch();
    auto* ok = new QPushButton(btn_text(q(t("btn_continue_play"))));
    set_kind(ok, "primary_wide");
    ok->setCursor(Qt::PointingHandCursor);
    col->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, guarded("Recap.ok", [this] { accept(); }));
}

}  // namespace tv::ui
