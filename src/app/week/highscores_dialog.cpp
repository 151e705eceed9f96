/*
 * Holds two dialogs and the functions that open them. HighscoresDialog lists local entries from
 * load_highscores and asks the service for the global top 10, waiting only a limited time. With
 * consent it uploads the running career or the best local entry; without it, a join button closes
 * the dialog and marks consent as requested. show_highscores_dialog first saves a running game as
 * an entry, then runs the dialog, and on request opens ConsentDialog 100 ms later. ConsentDialog
 * takes a name and a ticked box and stores consent, then starts a first upload owned by the main
 * window, because the dialog closes before the reply arrives.
 */
#include "app/week/highscores_dialog.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/scroll_widget.hpp"
#include "app/frame/theme.hpp"
#include "app/week/highscore_client.hpp"
#include "core/base/console.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"
#include "core/base/version.hpp"
#include "core/game/game_state.hpp"
#include "core/game/highscores.hpp"

namespace tv::ui {

namespace {

// Medal colours, copied once during static initialisation.
const QString GOLD = score_looks().GOLD;
const QString SILVER = score_looks().SILVER;
const QString BRONZE = score_looks().BRONZE;

QString tx(const std::string& key) { return q(t(key)); }
QString tx(const std::string& key, const TParams& params) { return q(t(key, params)); }

// A label's text and colour changed in place, keeping the make_label look.
void recolour(QLabel* l, const QString& text, const QString& color, int size, bool bold = false) {
    l->setText(text);
    restyle_label(l, color, size, bold, true);
}

// A column as wide as its text grows with the scale; a name too long for
// it goes on over two lines.
QLabel* cell(const QString& text, const QString& color, int size, bool bold, int width, bool wrap = false) {
    QLabel* l = make_label(text, color, size, bold, wrap);
    l->setFixedWidth(sc(width));
    return l;
}

// nullptr when no game exists or it has no players; otherwise the first player.
const Player* first_player(WindowContext& app) {
    if (!app.has_game() || app.game().players.empty()) return nullptr;
    return &app.game().players.front();
}

// Running means a first player exists and the game's phase is "playing".
bool game_running(WindowContext& app) { return first_player(app) && app.game().phase == "playing"; }

// A missing key, or a value that is not a number (such as "12" as a string), gives the fallback.
double number_or(const Json& e, const char* key, double fallback) {
    auto it = e.find(key);
    return it != e.end() && it->is_number() ? it->get<double>() : fallback;
}

// A missing or non-string value shows "?".
QString text_or_ask(const Json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? q(it->get<std::string>()) : QStringLiteral("?");
}

// Empties a layout of the area that is filled anew.
void clear_layout(QLayout* lay) {
    while (QLayoutItem* item = lay->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

// The check box's text, wrapped, and ticking the box when clicked like the
// box's own text would.
class BoxText : public QLabel {
public:
    BoxText(const QString& text, QCheckBox* box) : QLabel(text), box_(box) {
        setWordWrap(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        guard("ConsentDialog.box_text", [this] {
            if (box_) box_->toggle();
        });
    }

private:
    QPointer<QCheckBox> box_;
};

// Column widths of the local list; the header and the rows share them so
// the captions stand over their values.
constexpr int W_RANK = 30, W_NAME = 160, W_SCORE = 80, W_FANS = 80, W_REP = 50, W_GIGS = 50, W_DATE = 110;

}  // namespace

// ---------------------------------------------------------------------------

HighscoresDialog::HighscoresDialog(WindowContext& app, QWidget* parent) : QDialog(parent), app_(app) {
    // The layout is a header, the local list, then (inside the try) the global area and the row of
    // upload or join button plus Close.
    const ThemePalette& c = fixed_palette();
    setObjectName("highscores_dialog");
    use_fixed_palette(this);
    setWindowTitle(tx("hs_window_title"));
    setMinimumSize(680, 560);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 16);
    lay->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->addWidget(make_label(tx("hs_heading"), c.YELLOW, 16, true, false));
    head->addStretch(1);
    head->addWidget(make_label(tx("top20_all_time"), c.GRAY3, 12, false, false));
    lay->addLayout(head);
    lay->addWidget(make_sep(c.YELLOW));

    // Kept for _upload, which treats the first entry as the best local score.
    entries_ = load_highscores()["entries"];
    build_local(lay, entries_);

    // Close is made before the try, so the catch can still place it alone.
    auto* close = new QPushButton(btn_text(tx("stats_close")));
    close->setObjectName("hs_close");
    set_kind(close, "plain");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Any std::exception while building the online part is logged, and the dialog shows only the
    // local list and Close.
    try {
        client_ = new HighscoreClient(this);
        lay->addWidget(make_sep(fixed_palette().BORDER));
        build_global_area(lay);
        lay->addWidget(make_sep(fixed_palette().BORDER));

        auto* row = new QHBoxLayout;
        if (has_consent()) {
            upload_btn_ = new QPushButton(btn_text(tx("score_upload_now")));
            upload_btn_->setObjectName("hs_upload");
            set_kind(upload_btn_, "upload");
            // Wide enough for each of its texts, so none is cut as it changes.
            QFont bold(c.FONT_FAMILY);
            bold.setPixelSize(sc(13));
            bold.setBold(true);
            const QFontMetrics fm(bold);
            int widest = 0;
            for (const QString& text : {tx("score_upload_now"), tx("btn_retry"), tx("hs_uploading"), tx("hs_uploaded")})
                widest = std::max(widest, fm.horizontalAdvance(text));
            upload_btn_->setMinimumWidth(widest + 2 * 14 + 16);
            connect(upload_btn_, &QPushButton::clicked, this, guarded("HighscoresDialog.upload", [this] { _upload(); }));
            row->addWidget(upload_btn_);
            auto* lines = new QVBoxLayout;
            lines->setSpacing(2);
            lines->addWidget(make_label(tx("consent_given"), c.GREEN, 10));
            status_ = make_label(tx("click_upload"), c.GREEN, 10, false, true);
            status_->setObjectName("hs_status");
            lines->addWidget(status_);
            row->addLayout(lines, 1);
        } else {
            auto* join = new QPushButton(btn_text(tx("highscore_global")));
            join->setObjectName("hs_join");
            set_kind(join, "join");
            join->setAutoDefault(false);
            // Only sets the flag and accepts; show_highscores_dialog reads it once exec returns.
            connect(join, &QPushButton::clicked, this, guarded("HighscoresDialog.join", [this] {
                        consent_requested_ = true;
                        accept();
                    }));
            row->addWidget(join);
            row->addStretch(1);
        }
        row->addWidget(close);
        lay->addLayout(row);
    } catch (const std::exception& e) {
        log_tagged("Highscore", e.what());
        lay->addWidget(close, 0, Qt::AlignRight);
    }
}

// client_ is also a Qt child of this dialog; deleting it here removes it from the children, so
// ~QObject does not delete it again.
HighscoresDialog::~HighscoresDialog() {
    // The client's callbacks reach into this dialog; it goes first.
    delete client_;
}

// An empty list shows a message with stretch 3, the same share the list would take.
void HighscoresDialog::build_local(QVBoxLayout* lay, const Json& entries) {
    const ThemePalette& c = fixed_palette();
    if (entries.empty()) {
        QLabel* none = make_label(tx("hs_no_entries"),
                                  c.GRAY3, 13);
        none->setObjectName("hs_local_empty");
        lay->addWidget(none);
        lay->addStretch(3);
        return;
    }
    QFrame* bar = card("hs_local_header", "header_bar");
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(8, 4, 8, 4);
    bl->setSpacing(6);
    const std::pair<const char*, int> captions[] = {{"#", W_RANK},
                                                    {"hs_col_name", W_NAME},
                                                    {"hs_col_score", W_SCORE},
                                                    {"hs_col_fans", W_FANS},
                                                    {"hs_col_rep", W_REP},
                                                    {"hs_col_gigs", W_GIGS},
                                                    {"hs_col_date", W_DATE}};
    for (const auto& [key, width] : captions)
        bl->addWidget(cell(std::string_view(key) == "#" ? QStringLiteral("#") : tx(key), c.GRAY2, 11, true, width));
    bl->addStretch(1);
    lay->addWidget(bar);

    auto* list = new ScrollWidget;
    list->setObjectName("hs_local_list");
    list->column()->setSpacing(3);
    // At most HIGHSCORE_ENTRIES rows, however many entries the file holds.
    const std::size_t n = std::min(entries.size(), HIGHSCORE_ENTRIES);
    for (std::size_t i = 0; i < n; ++i) {
        const Json& e = entries[i];
        const bool podium = i < 3;
        // Ranks 1–3 get gold, silver and bronze; the rest are gray.
        const QString rank_colour = i == 0 ? GOLD : i == 1 ? SILVER : i == 2 ? BRONZE : c.GRAY3;
        static const char* const medals[] = {"gold", "silver", "bronze"};
        // Row cards of the first three carry a medal style name; the others get an empty one.
        QFrame* row = card(QString("hs_local_row_%1").arg(i + 1), "score_row", podium ? medals[i] : QString());
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(8, 3, 8, 3);
        rl->setSpacing(6);
        rl->addWidget(cell("#" + QString::number(i + 1), rank_colour, 12, true, W_RANK));
        rl->addWidget(cell(text_or_ask(e, "name"), c.WHITE, 12, podium, W_NAME, true));
        // The score is truncated toward zero, then formatted with no decimals: 4231.9 shows as
        // 4231 in fmt_number's format.
        rl->addWidget(cell(q(fmt_number(static_cast<double>(trunc_toward_zero(number_or(e, "score", 0))), 0)),
                           c.YELLOW, 12, true, W_SCORE));
        rl->addWidget(cell(q(fans_short(number_or(e, "fans", 0))), c.ORANGE, 11, false, W_FANS));
        rl->addWidget(cell(QString::number(trunc_toward_zero(number_or(e, "rep", 0))), c.CYAN, 11, false, W_REP));
        rl->addWidget(cell(QString::number(trunc_toward_zero(number_or(e, "gigs", 0))), c.GREEN, 11, false, W_GIGS));
        // A missing date reaches fmt_date as "?".
        rl->addWidget(cell(q(fmt_date(text_or_ask(e, "date").toStdString())), c.GRAY3, 11, false, W_DATE));
        rl->addStretch(1);
        list->add(row);
    }
    lay->addWidget(list, 3);
}

// The global area takes stretch 2 against the local list's 3. It starts as a wait label, then
// becomes either the list or the offline text.
void HighscoresDialog::build_global_area(QVBoxLayout* lay) {
    auto* area = new QWidget;
    area->setObjectName("hs_global");
    global_lay_ = new QVBoxLayout(area);
    global_lay_->setContentsMargins(0, 0, 0, 0);
    global_lay_->setSpacing(4);
    lay->addWidget(area, 2);

    // Consent first: without it not even the list is asked for.
    if (!has_consent() || !highscore_api_url()) {
        show_offline();
        return;
    }
    QLabel* wait = make_label(tx("connecting"), fixed_palette().GRAY3, 11);
    wait->setObjectName("hs_global_wait");
    global_lay_->addWidget(wait);
    global_lay_->addStretch(1);
    // The timer and the reply race. Whichever comes first sets global_settled_, and the other then
    // does nothing.
    wait_ = new QTimer(this);
    wait_->setSingleShot(true);
    connect(wait_, &QTimer::timeout, this, guarded("HighscoresDialog.list_wait", [this] {
                // Too slow: the list is dropped, whatever it brings later.
                client_->cancel_scores();
                show_offline();
            }));
    wait_->start(highscore_client_settings().dialog_list_wait_ms);
    // A late reply after the time-out is ignored. Empty rows, which mean any failure, show the
    // offline text.
    client_->get_scores(10, [this](std::vector<GlobalScoreRow> rows) {
        if (global_settled_) return;
        wait_->stop();
        if (rows.empty()) show_offline();
        else fill_global(rows);
    });
}

// Runs at most once: global_settled_ blocks both a second offline view and a later fill_global.
void HighscoresDialog::show_offline() {
    if (global_settled_) return;
    global_settled_ = true;
    clear_layout(global_lay_);
    QLabel* off = make_label(tx("hs_global_offline"), fixed_palette().GRAY3, 11);
    off->setObjectName("hs_global_offline");
    global_lay_->addWidget(off);
    global_lay_->addStretch(1);
}

void HighscoresDialog::fill_global(const std::vector<GlobalScoreRow>& rows) {
    if (global_settled_) return;
    global_settled_ = true;
    const ThemePalette& c = fixed_palette();
    clear_layout(global_lay_);
    QLabel* heading = make_label(tx("hs_global_heading_prefix") + highscore_service_host() + ")", c.CYAN, 12, true);
    heading->setObjectName("hs_global_heading");
    global_lay_->addWidget(heading);
    auto* list = new ScrollWidget;
    list->setObjectName("hs_global_list");
    list->column()->setSpacing(2);
    // At most 10 rows, even if the service sends more.
    for (std::size_t i = 0; i < std::min<std::size_t>(rows.size(), 10); ++i) {
        const GlobalScoreRow& r = rows[i];
        const bool podium = i < 3;
        QFrame* row = card(QString("hs_global_row_%1").arg(i + 1), "stripe", podium ? "score_podium" : "score");
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(8, 2, 8, 2);
        rl->setSpacing(10);
        // All three podium ranks use gold here, unlike the local list.
        rl->addWidget(make_label("#" + QString::number(i + 1), podium ? GOLD : c.GRAY3, 11, true, false));
        QLabel* name = make_label(q(global_row_name(r)), c.WHITE, 11, podium, false);
        name->setObjectName("name");
        rl->addWidget(name, 1);
        // Missing fans show "?".
        QLabel* fans = make_label(r.fans ? q(fans_short(*r.fans)) : QStringLiteral("?"), c.GREEN, 11, false, false);
        fans->setObjectName("fans");
        rl->addWidget(fans);
        QLabel* rep = make_label(tx("hs_rep_prefix") + q(reputation_text(r.reputation)), c.CYAN, 10, false, false);
        rep->setObjectName("rep");
        rl->addWidget(rep);
        QLabel* stage = make_label(q(stage_name_clamped(r.stage)), c.GRAY3, 10, false, false);
        stage->setObjectName("stage");
        rl->addWidget(stage);
        list->add(row);
    }
    global_lay_->addWidget(list, 1);
}

void HighscoresDialog::_upload() {
    // Without consent the constructor makes neither the button nor the status, so nothing happens.
    if (!upload_btn_ || !status_) return;
    const ThemePalette& c = fixed_palette();
    // The running career when it beats the best local entry, else that entry.
    std::optional<HighscoreSubmission> s;
    const Player* p = app_ ? first_player(*app_) : nullptr;
    const double best = entries_.empty() ? 0 : number_or(entries_[0], "score", 0);
    // The running career is sent when it has at least one week played and either no local entry
    // exists or it scores above the first entry. A career at 5000 against a best of 4200 is sent;
    // at 4000 the entry is sent instead.
    if (p && p->weeks_played > 0 && (entries_.empty() || static_cast<double>(_calc_score(*p)) > best))
        s = submission_from_player(*p, VERSION);
    else if (!entries_.empty())
        s = submission_from_entry(entries_[0], VERSION, t("hs_default_player"));
    if (!s) {
        recolour(status_, tx("no_scores_yet"), c.RED, 10);
        return;
    }
    // The button is disabled while uploading; repaint shows the new state before submit starts.
    upload_btn_->setEnabled(false);
    upload_btn_->setText(btn_text(tx("hs_uploading")));
    recolour(status_, tx("connecting"), c.YELLOW, 10);
    repaint();
    log_tagged("Highscore", "Starte Upload: " + submission_body(*s));
    client_->submit(*s, UploadKind::dialog, [this](UploadResult r) { upload_finished(r); });
}

void HighscoresDialog::upload_finished(const UploadResult& r) {
    const ThemePalette& c = fixed_palette();
    // r.rank is 0 when the reply had none; the rank text is only used on success.
    const QString rank = tx("msg_rank_worldwide", {{"rank", r.rank}});
    if (r.success) {
        // After a success the button stays disabled, so the same score is not sent twice from this
        // dialog.
        upload_btn_->setText(btn_text(tx("hs_uploaded")));
        upload_btn_->setEnabled(false);
        recolour(status_, rank + tx("hs_see_on_prefix") + highscore_service_host() + tx("hs_see_on_suffix"), c.GREEN, 10);
        if (app_) app_->set_msg(rank, c.GREEN);
    } else {
        // After a failure the button turns into Retry and is enabled again.
        upload_btn_->setText(btn_text(tx("btn_retry")));
        upload_btn_->setEnabled(true);
        recolour(status_, tx("error_msg", {{"msg", r.message.toStdString()}}), c.RED, 10);
        if (app_) app_->set_msg(tx("upload_failed", {{"msg", r.message.toStdString()}}), c.RED);
    }
}

// ---------------------------------------------------------------------------

ConsentDialog::ConsentDialog(WindowContext& app, QWidget* parent) : QDialog(parent), app_(app) {
    // The layout runs heading, intro naming the host, the list of data sent, notes, the name
    // field, the consent box, a feedback line, then Decline and Upload.
    const ThemePalette& c = fixed_palette();
    const QString host = highscore_service_host();
    setObjectName("consent_dialog");
    use_fixed_palette(this);
    setWindowTitle(tx("consent_window_title"));
    setMinimumSize(560, 520);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 20);
    lay->setSpacing(10);

    lay->addWidget(make_label(tx("consent_heading"), c.ORANGE, 15, true));
    lay->addWidget(make_sep(c.ORANGE));
    lay->addWidget(make_label(tx("consent_intro_prefix") + host +
                                  tx("consent_intro_suffix"),
                              c.GRAY3, 11));

    QFrame* box = card("consent_data_box", "data_box");
    auto* bl = new QVBoxLayout(box);
    bl->setContentsMargins(10, 8, 10, 8);
    bl->setSpacing(2);
    bl->addWidget(make_label(tx("setup_data_transfer"), c.CYAN, 11, true));
    for (const char* line : {"consent_data_name", "consent_data_stage", "consent_data_fans", "consent_data_rep",
                             "consent_data_money", "consent_data_weeks", "consent_data_version"})
        bl->addWidget(make_label("  *  " + tx(line), c.WHITE, 11));
    lay->addWidget(box);

    lay->addWidget(make_label(tx("consent_not_sent"),
                              c.GRAY3, 10));
    lay->addWidget(make_label(tx("consent_public_prefix") + host + tx("consent_public_suffix"), c.GRAY3, 10));
    lay->addWidget(make_sep(fixed_palette().BORDER));
    lay->addWidget(make_label(tx("setup_name_label"), c.ORANGE, 12, true));

    name_ = new QLineEdit;
    name_->setObjectName("consent_name");
    name_->setPlaceholderText(tx("consent_name_placeholder"));
    set_kind(name_, "name_field");
    // A name longer than the list takes gives way at a word's end.
    if (game_running(app)) name_->setText(q(utf8::truncate_words(first_player(app)->name, HIGHSCORE_NAME_MAX)));
    // Qt's own limit counts UTF-16 units, so a name of emoji would be cut
    // short; the service counts code points.
    connect(name_, &QLineEdit::textEdited, this, guarded("ConsentDialog.name", [this](const QString& text) {
                const std::string cut = utf8::truncate(text.toStdString(), HIGHSCORE_NAME_MAX);
                // The text is reset only when truncate shortened it. The cursor is clamped to the
                // new length, so typing past the limit keeps it at the end.
                if (cut.size() != static_cast<std::size_t>(text.toUtf8().size())) {
                    const int pos = name_->cursorPosition();
                    name_->setText(q(cut));
                    name_->setCursorPosition(std::min(pos, static_cast<int>(name_->text().size())));
                }
            }));
    lay->addWidget(name_);

    box_ = new QCheckBox;
    box_->setObjectName("consent_box");
    set_kind(box_, "consent_check");
    // A check box does not wrap its text: the label beside it does.
    auto* box_row = new QHBoxLayout;
    box_row->addWidget(box_, 0, Qt::AlignTop);
    // Clicking the wrapped text toggles the box, as the box's own text would.
    auto* box_text = new BoxText(tx("consent_agree"),
                                 box_);
    box_text->setObjectName("consent_box_text");
    restyle_label(box_text, c.WHITE, 11, false, true);
    box_row->addWidget(box_text, 1);
    lay->addLayout(box_row);

    lay->addStretch(1);
    feedback_ = make_label({}, c.RED, 11);
    feedback_->setObjectName("consent_feedback");
    lay->addWidget(feedback_);

    auto* buttons = new QHBoxLayout;
    auto* decline = new QPushButton(btn_text(tx("btn_decline_short")));
    decline->setObjectName("consent_decline");
    set_kind(decline, "plain");
    connect(decline, &QPushButton::clicked, this, guarded("ConsentDialog.decline", [this] { _decline(); }));
    auto* agree = new QPushButton(btn_text(tx("consent_upload")));
    agree->setObjectName("consent_submit");
    set_kind(agree, "join");
    connect(agree, &QPushButton::clicked, this, guarded("ConsentDialog.submit", [this] { _submit(); }));
    // Consent is given or refused by a click: Return in the name field does neither.
    for (QPushButton* b : {decline, agree}) b->setAutoDefault(false);
    buttons->addWidget(decline);
    buttons->addStretch(1);
    buttons->addWidget(agree);
    lay->addLayout(buttons);
}

void ConsentDialog::refuse(const QString& text) {
    // The footer is hidden behind the start menu, so the dialog says it too.
    recolour(feedback_, text, fixed_palette().RED, 11);
    // The same text also goes to the main window's message line.
    if (app_) app_->set_msg(text, pal().RED);
}

void ConsentDialog::_submit() {
    // Checks in order: the box is ticked, the stripped name has at least 2 code points, and the
    // consent was stored. The first failure is shown and the dialog stays open.
    if (!box_->isChecked()) return refuse(tx("setup_consent_error"));
    const std::string name = utf8::strip(name_->text().toStdString());
    if (utf8::length(name) < 2) return refuse(tx("name_too_short"));
    // Without the stored consent the upload would be refused for a reason
    // the player just answered; say what went wrong instead.
    if (!save_highscore_consent(true)) return refuse(tx("consent_not_saved"));
    // The dialog closes before the upload; it is only sent when a game is running.
    accept();
    if (!app_) return;
    const ThemePalette& c = pal();
    if (!game_running(*app_)) {
        app_->set_msg(tx("no_active_game"), c.GRAY3);
        return;
    }
    // Built now, from the game as it stands; the player keeps its own name.
    const HighscoreSubmission s = submission_from_player(*first_player(*app_), VERSION, name);
    // The window keeps the upload: this dialog is gone before it answers.
    auto* client = new HighscoreClient(app_.alive.data());
    // A copy for the callback: if the window is gone by the reply, the test fails and nothing is
    // shown.
    LiveContext app = app_;
    const QString shown = q(s.player_name);
    client->submit(s, UploadKind::consent, [client, app, shown](UploadResult r) {
        client->deleteLater();
        if (!app) return;
        const ThemePalette& c = pal();
        if (r.success)
            app->set_msg(tx("hs_uploaded_as_prefix") + shown + "'! " + tx("msg_rank_worldwide", {{"rank", r.rank}}),
                         c.GREEN);
        else
            app->set_msg(tx("upload_failed", {{"msg", r.message.toStdString()}}), c.RED);
    });
}

void ConsentDialog::_decline() {
    // A refusal is stored too; a failure to save it is not checked.
    save_highscore_consent(false);
    reject();
}

// ---------------------------------------------------------------------------

void show_highscores_dialog(WindowContext& app) {
    // A running game is saved as an entry first, so the list includes the current career. A
    // failure is logged and the dialog still opens.
    if (game_running(app)) {
        try {
            save_highscore(*first_player(app), app.game(), "laufend");
        } catch (const std::exception& e) {
            log_tagged("Highscore", e.what());
        }
    }
    bool wants_consent = false;
    {
        HighscoresDialog d(app, app.dialog_parent());
        fit_to_content(d);
        app.bring_to_front();
        d.raise();
        d.activateWindow();
        d.exec();
        wants_consent = d.consent_requested();
    }
    if (!wants_consent) return;
    LiveContext alive(app);
    // The consent dialog opens 100 ms later from the event loop, and only if the window still
    // exists.
    QTimer::singleShot(100, app.dialog_parent(), guarded("TonvelarApp._consent_dialog", [alive] {
                           if (alive) _consent_dialog(*alive);
                       }));
}

// True only when the player agreed and consent was saved. Without a given parent, the window's
// dialog parent is used.
bool _consent_dialog(WindowContext& app, QWidget* parent_dlg) {
    ConsentDialog d(app, parent_dlg ? parent_dlg : app.dialog_parent());
    fit_to_content(d);
    app.bring_to_front();
    d.raise();
    d.activateWindow();
    return d.exec() == QDialog::Accepted;
}

}  // namespace tv::ui
