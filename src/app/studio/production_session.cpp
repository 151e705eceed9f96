/*
 * Runs the studio session dialog through its phases. The constructor shows either a crash screen
 * or a start button. Each phase then builds new content in the fixed-height frame, rewires the
 * single action button through set_action, and hands the player's input to the core scoring calls
 * (finish_beat, finish_melody, finish_mix), which update s_. Phase changes go through
 * between_phases, which may show an incident popup and then schedules the next start method. Every
 * delayed step checks closed_, which done sets, so nothing runs on the session after the dialog
 * closes.
 */
#include "app/studio/production_session.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/numbers.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// A kind's accent changed after the widget was shown: the style sheet only
// sees the new property once the widget is polished again.
void recolour(QWidget* w, const std::string& accent) {
    // Comparing first skips the unpolish/polish round trip on every call where the accent is
    // already set, which matters because move_bar calls this on each timer tick.
    if (w->property("accent").toString() == q(accent)) return;
    set_accent(w, accent);
    w->style()->unpolish(w);
    w->style()->polish(w);
}

// Label text and colour key for one mix band row.
struct Band {
    const char* name;
    const char* colour;
};
// Indexed by band position in start_mix, so s_.bands must hold at most these five entries.
constexpr Band kBands[] = {{"SUB", "CYAN"}, {"BASS", "GREEN"}, {"MID", "YELLOW"}, {"HIGH", "ORANGE"}, {"AIR", "PURPLE"}};

}  // namespace

StudioSessionDialog::StudioSessionDialog(Player& p, GameState& gs, PageContext& app, QWidget* parent)
    : QDialog(parent), p_(p), gs_(gs), app_(app), s_(open_studio_session(p, gs)) {
    setObjectName("studio_session");
    const ThemePalette& c = pal();
    // The window title drops the piano emoji prefix that the heading label below keeps.
    setWindowTitle(tq("studio_session_title").remove(QString::fromUtf8("🎹  ")));
    setFixedSize(600, 660);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    set_kind(this, "studio_session");

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 16);
    lay->setSpacing(10);
    lay->addWidget(make_label(tq("studio_session_title"), c.PURPLE, 16, true));
    const QString sw = s_.software.unlicensed ? tq("studio_pirated_daw") : q(s_.software.name);
    lay->addWidget(make_label(
        tq("studio_session_header", {{"genre", s_.genre}, {"sw", sw.toStdString()}, {"eq", s_.gear_items}}), c.GRAY3,
        12));
    lay->addWidget(make_sep(c.PURPLE));
    quality_label_ = make_label(tq("shop_quality"), c.WHITE, 13, true);
    quality_label_->setObjectName("session_quality");
    lay->addWidget(quality_label_);
    quality_bar_ = meter(0, "PURPLE", 14);
    quality_bar_->setObjectName("session_quality_bar");
    lay->addWidget(quality_bar_);
    lay->addWidget(make_sep());
    status_ = make_label({}, c.WHITE, 13, true);
    status_->setObjectName("session_status");
    lay->addWidget(status_);
    frame_ = new KindFrame;
    frame_->setObjectName("session_frame");
    frame_->setFixedHeight(240);
    set_kind(frame_, "session_frame");
    auto* frame_lay = new QVBoxLayout(frame_);
    frame_lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(frame_);
    action_ = orange_btn(tq("studio_start_btn"));
    action_->setObjectName("session_action");
    action_->setFixedHeight(48);
    lay->addWidget(action_);
    result_ = make_label({}, c.GRAY3, 12);
    result_->setObjectName("session_result");
    lay->addWidget(result_);
    lay->addStretch();

    // A crashed session offers only a close button, and the constructor returns before set_action,
    // so no phase can ever start.
    if (s_.crashed) {
        restyle_label(status_, c.RED, 13, true);
        status_->setText(tq("studio_crash_start"));
        QVBoxLayout* col = fresh_frame();
        col->addWidget(make_label(tq("studio_crash_no_session"), c.RED, 13, true));
        col->addWidget(make_label(tq("studio_crash_hint"), c.YELLOW, 12));
        col->addStretch();
        action_->setText(btn_text(tq("btn_close")));
        connect(action_, &QPushButton::clicked, this, guarded("StudioSession.close", [this] { reject(); }));
        return;
    }
    // start_beat runs only once this button is clicked; until then s_.phase keeps the value
    // open_studio_session gave it.
    set_action(tq("studio_start_btn"), &StudioSessionDialog::start_beat);
}

void StudioSessionDialog::done(int result) {
    // Setting closed_ first makes every pending later(), incident or hide-sequence callback return
    // without touching the session.
    closed_ = true;
    if (bar_timer_) bar_timer_->stop();
    // Rejecting the incident popup ends its nested exec, so show_incident can return before the
    // dialog itself finishes.
    if (popup_) popup_->reject();
    QDialog::done(result);
}

void StudioSessionDialog::keyPressEvent(QKeyEvent* event) {
    // Space counts as a beat click only during phase 1; in every other phase the key falls through
    // to the normal dialog handling.
    if (event->key() == Qt::Key_Space && s_.phase == 1) {
        guard("StudioSession.space", [this] { beat_click(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void StudioSessionDialog::later(int ms, void (StudioSessionDialog::*step)()) {
    // The timer is parented to the dialog and the callback is wrapped by guarded; closed_ is
    // tested when the timer fires, not when it is scheduled.
    QTimer::singleShot(ms, this, guarded("StudioSession.step", [this, step] {
                           if (!closed_) (this->*step)();
                       }));
}

void StudioSessionDialog::show_quality() {
    // Example: a quality of 0.734 gives 73, which shows as green. A value above 100 leaves the bar
    // at its last value while the label still prints the full percentage.
    const long long value = trunc_toward_zero(s_.quality * 100);
    if (value <= 100) quality_bar_->setValue(static_cast<int>(value));
    recolour(quality_bar_, value > 70 ? "GREEN" : value > 40 ? "YELLOW" : "PURPLE");
    quality_label_->setText(tq("studio_quality_line", {{"pct", value}}));
}

QVBoxLayout* StudioSessionDialog::fresh_frame() {
    // The old content is hidden at once, and deleteLater leaves the actual deletion to the event
    // loop rather than doing it in the middle of this call.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget;
    content_->setObjectName("session_content");
    set_kind(content_, "transparent");
    frame_->layout()->addWidget(content_);
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(8);
    return col;
}

void StudioSessionDialog::set_action(const QString& text, void (StudioSessionDialog::*handler)()) {
    // Removing all of the button's connections to this dialog ensures that only the new handler
    // runs, so one click can never fire both the old phase's step and the new one.
    action_->disconnect(this);
    action_->setText(btn_text(text));
    action_->setEnabled(true);
    connect(action_, &QPushButton::clicked, this, guarded("StudioSession.action", [this, handler] {
                if (!closed_) (this->*handler)();
            }));
}

void StudioSessionDialog::set_status(int phase, const QString& title, const QString& colour) {
    // Indexed by phase number; slot 0 is empty, so phases count from 1.
    static const char* icons[] = {"", "🥁", "🎹", "🎛", "🎛"};
    restyle_label(status_, colour, 13, true);
    status_->setText(QString::fromUtf8(icons[phase]) + "  " + tq("studio_phase_line", {{"n", phase}, {"title", title.toStdString()}}));
}

// ---- Phase 1: the timing bar ------------------------------------------------

void StudioSessionDialog::start_beat() {
    const ThemePalette& c = pal();
    s_.phase = 1;
    show_quality();
    set_status(1, tq("studio_beat_title"), c.CYAN);
    QVBoxLayout* col = fresh_frame();
    col->addWidget(make_label(tq("studio_phase_beat"), c.WHITE, 12));
    col->addWidget(make_label(tq("studio_click_hint"), c.GRAY3, 11));
    beat_bar_ = meter(0, "CYAN", 22);
    beat_bar_->setObjectName("beat_bar");
    col->addWidget(beat_bar_);
    auto* zone = make_label(QString::fromUtf8("◄── ZONE: 35%–65% ──►"), c.GREEN, 10);
    zone->setAlignment(Qt::AlignCenter);
    col->addWidget(zone);
    beat_result_ = make_label({}, c.WHITE, 13, true);
    beat_result_->setObjectName("beat_result");
    beat_result_->setAlignment(Qt::AlignCenter);
    col->addWidget(beat_result_);
    col->addStretch();

    // The bar always starts at 0 and moves upward, so each visit to phase 1 begins with the same
    // sweep.
    bar_val_ = 0;
    bar_dir_ = 1;
    bar_timer_ = new QTimer(this);
    // At 4 points per 28 ms tick, one sweep from 0 to 100 takes 25 ticks, which is 700 ms.
    bar_timer_->setInterval(28);
    connect(bar_timer_, &QTimer::timeout, this, guarded("StudioSession.bar", [this] { move_bar(); }));
    bar_timer_->start();
    set_action(tq("studio_click_btn"), &StudioSessionDialog::beat_click);
}

void StudioSessionDialog::move_bar() {
    // bar_val_ starts at 0, moves in steps of 4 and is clamped at 0 and 100, so it only ever holds
    // multiples of 4. Inside the 35–65 zone that means 36 to 64, eight values in all.
    bar_val_ += 4 * bar_dir_;
    if (bar_val_ >= 100) {
        bar_val_ = 100;
        bar_dir_ = -1;
    } else if (bar_val_ <= 0) {
        bar_val_ = 0;
        bar_dir_ = 1;
    }
    beat_bar_->setValue(bar_val_);
    const bool zone = bar_val_ >= 35 && bar_val_ <= 65;
    const bool near = bar_val_ >= 20 && bar_val_ <= 80;
    recolour(beat_bar_, zone ? "GREEN" : near ? "YELLOW" : "CYAN");
}

void StudioSessionDialog::beat_click() {
    // Clicks are ignored outside phase 1, during the 80 ms lock, and after the third click.
    if (s_.phase != 1 || click_lock_ || points_.size() >= 3) return;
    const ThemePalette& c = pal();
    const double points = beat_points(bar_val_);
    points_.push_back(points);
    // The grade text and colour depend on exact matches with the point values 1.0 and 0.6; any
    // other value counts as a miss.
    const QString grade = tq(points == 1.0 ? "studio_beat_perfect" : points == 0.6 ? "studio_beat_good" : "studio_beat_miss");
    restyle_label(beat_result_, points == 1.0 ? c.GREEN : points == 0.6 ? c.YELLOW : c.RED, 13, true);
    beat_result_->setText(grade + "  (" + QString::number(points_.size()) + "/3)");
    if (points_.size() < 3) {
        // The lock keeps one press, or a key held down, from being counted twice in a row.
        click_lock_ = true;
        QTimer::singleShot(80, this, [this] { click_lock_ = false; });
        return;
    }
    // On the third click the bar stops, the button is disabled, and the three scores go to
    // finish_beat before the next phase is scheduled 600 ms later.
    bar_timer_->stop();
    action_->setEnabled(false);
    finish_beat(s_, points_);
    show_quality();
    later(600, &StudioSessionDialog::start_melody_step);
}

// ---- Phase 2: the melody ------------------------------------------------------

void StudioSessionDialog::start_melody() {
    const ThemePalette& c = pal();
    s_.phase = 2;
    set_status(2, tq("studio_melody_title"), c.PURPLE);
    // The sequence depends on the production skill and is drawn before the frame is built, so the
    // hint below can show its length.
    draw_melody(s_, p_.skill_production);
    QVBoxLayout* col = fresh_frame();
    col->addWidget(make_label(tq("studio_phase_melodie"), c.WHITE, 12));
    col->addWidget(make_label(tq("studio_seq_hint", {{"n", static_cast<long long>(s_.sequence.size())}}), c.GRAY3, 11));
    sequence_label_ = make_label({}, c.PURPLE, 18, true);
    sequence_label_->setObjectName("melody_sequence");
    sequence_label_->setAlignment(Qt::AlignCenter);
    col->addWidget(sequence_label_);
    input_label_ = make_label(tq("input_empty"), c.GRAY3, 13);
    input_label_->setObjectName("melody_input");
    col->addWidget(input_label_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    note_buttons_.clear();
    input_.clear();
    for (const std::string& note : MELODY_NOTES()) {
        auto* b = dark_btn(q(note));
        b->setObjectName(q("note_" + note));
        b->setFixedSize(52, 44);
        // The note buttons stay disabled until show_sequence has shown the sequence and then
        // hidden it again.
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, guarded("StudioSession.note", [this, note] { note_clicked(note); }));
        note_buttons_.push_back(b);
        row->addWidget(b);
    }
    row->addStretch();
    col->addLayout(row);
    col->addStretch();
    set_action(tq("studio_show_sequence"), &StudioSessionDialog::show_sequence);
}

void StudioSessionDialog::show_sequence() {
    action_->setEnabled(false);
    QStringList notes;
    for (const std::string& n : s_.sequence) notes << q(n);
    sequence_label_->setText(notes.join("   "));
    const int n = static_cast<int>(s_.sequence.size());
    // The sequence stays visible for 800 ms per note plus 500 ms; four notes give 3700 ms. After
    // that it is replaced by one "? " per note and the note buttons are enabled.
    QTimer::singleShot(n * 800 + 500, this, guarded("StudioSession.hide_sequence", [this, n] {
                           if (closed_) return;
                           sequence_label_->setText(QString("? ").repeated(n));
                           for (QPushButton* b : note_buttons_) b->setEnabled(true);
                       }));
}

void StudioSessionDialog::note_clicked(const std::string& note) {
    // Input stops once it is as long as the sequence, so extra clicks after the last note do
    // nothing.
    if (s_.phase != 2 || input_.size() >= s_.sequence.size()) return;
    const ThemePalette& c = pal();
    input_.push_back(note);
    QStringList so_far;
    for (const std::string& n : input_) so_far << q(n);
    input_label_->setText(tq("input_value", {{"val", so_far.join("  ").toStdString()}}));
    if (input_.size() < s_.sequence.size()) return;
    // The melody is scored only when the input has reached full length.
    const int correct = finish_melody(s_, input_);
    const int length = static_cast<int>(s_.sequence.size());
    const double ratio = double(correct) / double(length);
    show_quality();
    if (ratio >= 1.0)
        sequence_label_->setText(tq("set_score_perfekt"));
    else if (ratio > 0.5)
        sequence_label_->setText(QString::fromUtf8("✓ ") + QString::number(correct) + "/" + QString::number(length) +
                                 tq("studio_notes_right"));
    else
        sequence_label_->setText(tq("wavecut_hit_bad"));
    // Text and colour use different thresholds. For example, 3 of 4 correct gives a ratio of 0.75,
    // which shows "✓ 3/4" but in yellow, because green needs more than 0.75.
    restyle_label(sequence_label_, ratio > 0.75 ? c.GREEN : ratio > 0.5 ? c.YELLOW : c.RED, 18, true);
    for (QPushButton* b : note_buttons_) b->setEnabled(false);
    later(700, &StudioSessionDialog::melody_done);
}

// ---- Phase 3: the mix -----------------------------------------------------------

void StudioSessionDialog::start_mix() {
    const ThemePalette& c = pal();
    s_.phase = 3;
    set_status(3, tq("studio_mix_title"), c.ORANGE);
    draw_mix_bands(s_);
    QVBoxLayout* col = fresh_frame();
    col->setSpacing(4);
    col->addWidget(make_label(tq("studio_phase_mixing"), c.WHITE, 12));
    sliders_.clear();
    for (size_t i = 0; i < s_.bands.size(); ++i) {
        // band is copied so that the tick lambda below keeps its own copy after the loop moves on.
        const MixBand band = s_.bands[i];
        const Band& look = kBands[i];
        auto* row = new QHBoxLayout;
        auto* name = make_label(look.name, colour_named(look.colour), 11, true, false);
        name->setFixedWidth(38);
        row->addWidget(name);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QString("band_%1").arg(i));
        slider->setRange(0, 100);
        slider->setValue(band.start);
        set_kind(slider, "hours");
        set_accent(slider, look.colour);
        row->addWidget(slider, 1);
        // The hint shows the target plus or minus 8; a target of 50 reads "42–58".
        row->addWidget(make_label(QString::number(band.target - 8) + QString::fromUtf8("–") +
                                      QString::number(band.target + 8),
                                  c.GREEN, 10, false, false));
        auto* tick = make_label({}, c.GREEN, 13, true, false);
        tick->setObjectName(QString("band_tick_%1").arg(i));
        tick->setFixedWidth(18);
        row->addWidget(tick);
        // The tick is only a hint while the slider moves; the score is taken from all slider
        // values together in finish_mix_phase.
        connect(slider, &QSlider::valueChanged, this, guarded("StudioSession.band", [tick, band](int v) {
                    tick->setText(band_in_zone(band, v) ? QString::fromUtf8("✓") : QString());
                }));
        sliders_.push_back(slider);
        col->addLayout(row);
    }
    col->addStretch();
    set_action(tq("studio_finish_mix"), &StudioSessionDialog::finish_mix_phase);
}

void StudioSessionDialog::finish_mix_phase() {
    std::vector<int> values;
    // Values are collected in slider order, which is the order of s_.bands.
    for (QSlider* s : sliders_) values.push_back(s->value());
    finish_mix(s_, values);
    show_quality();
    action_->setEnabled(false);
    later(300, &StudioSessionDialog::mix_done);
}

// ---- Between the phases ---------------------------------------------------------

void StudioSessionDialog::start_melody_step() { between_phases(&StudioSessionDialog::start_melody); }
void StudioSessionDialog::melody_done() { between_phases(&StudioSessionDialog::start_mix); }
void StudioSessionDialog::mix_done() { between_phases(&StudioSessionDialog::start_decisions); }

void StudioSessionDialog::between_phases(void (StudioSessionDialog::*next)()) {
    // An incident, if one is rolled, shows after 300 ms, while the next phase is due at 800 ms;
    // both timers run independently.
    if (const std::optional<StudioIncident> incident = roll_studio_incident(s_)) {
        const StudioIncident shown = *incident;
        QTimer::singleShot(300, this, guarded("StudioSession.incident", [this, shown] {
                               if (!closed_) show_incident(shown);
                           }));
    }
    later(800, next);
}

void StudioSessionDialog::show_incident(const StudioIncident& incident) {
    const ThemePalette& c = pal();
    const QString colour = colour_named(incident.colour);
    // The popup lives on this stack frame for the length of its nested exec; popup_ exposes it
    // only during that time, so done can close it.
    QDialog popup(this);
    popup.setObjectName("studio_incident");
    popup.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    popup.setFixedSize(440, 200);
    set_kind(&popup, "incident_popup");
    set_accent(&popup, incident.colour);
    auto* lay = new QVBoxLayout(&popup);
    lay->setContentsMargins(18, 14, 18, 14);
    lay->setSpacing(8);
    const QString title = tq(incident.title_key);
    lay->addWidget(make_label(title, colour, 15, true));
    lay->addWidget(make_label(tq(incident.text_key), c.GRAY3, 12));
    // The sign is added only for gains, because a negative number already carries its minus: an
    // effect of 0.1 shows "+10", and -0.05 shows "-5".
    const long long pct = round_half_even_int(incident.effect * 100);
    lay->addWidget(make_label(
        tq("studio_quality_effect", {{"sign", std::string(incident.effect > 0 ? "+" : "")}, {"pct", pct}}), c.WHITE,
        12, true));
    lay->addStretch();
    auto* ok = new QPushButton("OK");
    ok->setObjectName("incident_ok");
    set_kind(ok, "incident_ok");
    set_accent(ok, incident.colour);
    connect(ok, &QPushButton::clicked, &popup, &QDialog::accept);
    lay->addWidget(ok, 0, Qt::AlignRight);
    popup.move(centred_in(geometry(), popup.size()));
    popup_ = &popup;
    popup.exec();
    popup_ = nullptr;
    // However the popup was closed, its effect lands once.
    apply_studio_incident(s_, incident);
    show_quality();
    if (incident.effect < 0) {
        // The event name is the title up to its first '!', or the whole title if it has none.
        const QString event = title.left(title.indexOf('!') < 0 ? title.size() : title.indexOf('!'));
        restyle_label(result_, c.RED, 12, false);
        result_->setText(tq("studio_session_influenced", {{"event", event.toStdString()}}));
    }
}

void run_production_session(Player& p, GameState& gs, PageContext& app) {
    bool crashed = false;
    {
        StudioSessionDialog d(p, gs, app, app.dialog_parent());
        crashed = d.session().crashed;
        d.exec();
    }
    if (crashed) spend_crashed_session(p, gs.current_week);
    app.switch_tab("produktion");
}

}  // namespace tv::ui
