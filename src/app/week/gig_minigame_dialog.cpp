/*
 * Runs the gig minigame as a chain of modal dialogs and returns the bonus it earns. First the
 * player picks a crowd approach, which sets a bonus. If the booking has a set, three tap rounds
 * follow. Each round is a TapRound dialog that may play its own track picked by round_tracks, with
 * the background music faded out, and records a tap consistency. Without a set, one notice dialog
 * ends the game through minigame_bonus_without_set. Tap times come from a replaceable clock
 * (set_tap_clock), so scripted play can feed its own times.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/week/week_dialogs.hpp"
#include "core/base/console.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/base/utf8.hpp"
#include "core/content/venues.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/week/gig_minigame_score.hpp"

namespace tv::ui {

namespace fs = std::filesystem;

namespace {

// The default tap clock: seconds since the steady clock's epoch, as a double, on a clock that only
// moves forward.
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The function-local static is built on first use and shared by every TapRound; set_tap_clock
// assigns into this same slot.
TapClock& tap_clock() {
    static TapClock clock = steady_seconds;
    return clock;
}

// The track picks are cosmetic: a generator of their own keeps the game's
// draws the same whether the rounds are played or answered by script.
std::mt19937& track_rng() {
    // Seeded once from random_device on the first call, so the track picks differ from run to run.
    static std::mt19937 gen(std::random_device{}());
    return gen;
}

// The venue name upper-cased for the titles; an empty venue_name shows "Club" without going
// through name_now.
QString venue_upper(const BookingOffer& o) {
    return q(utf8::to_upper(o.venue_name.empty() ? std::string("Club") : name_now(o.venue_name)));
}

// What one round plays and shows: the name appears after the ♫ in the round's dialog.
struct RoundTrack {
    std::optional<fs::path> file;  // none: the round runs silent
    QString name = "?";
};

// The player's own files first, else the shipped tracks: three different
// ones when there are three, else drawn with repeats.
std::vector<RoundTrack> round_tracks(const MusicService* music) {
    std::vector<fs::path> pool;
    if (music) pool = music->library_tracks();
    // With no music service, or an empty library, the pool falls back to the shipped *.mp3 files
    // in the assets' music folder, sorted by name.
    if (pool.empty()) {
        QDir dir(q((assets_dir() / "music").string()));
        for (const QFileInfo& f : dir.entryInfoList({"*.mp3"}, QDir::Files, QDir::Name))
            pool.push_back(fs::path(f.absoluteFilePath().toStdString()));
    }
    // No file anywhere: three default entries, each with no file and the name "?", so all three
    // rounds run silent.
    if (pool.empty()) return std::vector<RoundTrack>(3);
    std::vector<fs::path> picked;
    // With three or more files, shuffling and taking the first three gives distinct tracks; a pool
    // of 5 yields 3 of them in random order.
    if (pool.size() >= 3) {
        std::shuffle(pool.begin(), pool.end(), track_rng());
        picked.assign(pool.begin(), pool.begin() + 3);
    } else {
        // With one or two files, each round draws on its own, so a pool of one file plays that
        // file in all three rounds.
        std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
        for (int i = 0; i < 3; ++i) picked.push_back(pool[pick(track_rng())]);
    }
    std::vector<RoundTrack> out;
    for (const fs::path& file : picked) {
        // The service's tag name wins; without a service or with an empty tag, the file's stem is
        // shown after utf8::repair.
        const std::string tagged = music ? music->track_name(file) : std::string();
        out.push_back({file, q(tagged.empty() ? utf8::repair(file.stem().string()) : tagged)});
    }
    return out;
}

// Without CustomizeWindowHint a window manager draws its whole title bar,
// close button included, whatever hints are left out.
void without_close_button(QWidget* w) {
    // Keeps the title bar with its title but drops the close, system-menu, min/max and help
    // buttons, so the window manager offers no close button.
    Qt::WindowFlags f = w->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    f &= ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
           Qt::WindowContextHelpButtonHint);
    w->setWindowFlags(f);
}

// One tap round. Space and Return tap while the round runs.
class TapRound : public QDialog {
public:
    // Lays out the round top to bottom: progress marks, track name, hint, the dot that flashes on
    // each tap, the tempo line, the tap count, then the Tap and Done buttons. `playing` is
    // non-null only when this round's track actually started.
    TapRound(const QString& title, const QString& progress, const QString& track, MusicService* playing,
             QWidget* parent)
        : QDialog(parent), playing_(playing) {
        setObjectName("gig_tap_round");
        setWindowTitle(title);
        without_close_button(this);
        // Application-modal: no other window of the program takes input while a round runs.
        setWindowModality(Qt::ApplicationModal);
        setMinimumSize(520, 360);
        resize(520, 380);
        use_fixed_palette(this);
        set_kind(this, "week_dialog");
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(28, 20, 28, 18);
        lay->setSpacing(8);
        lay->addWidget(make_label(progress, fixed_palette().ORANGE, 14, true));
        lay->addWidget(make_label("♫  " + track, fixed_palette().CYAN, 12, true));
        lay->addWidget(make_label(q(t("gig_mini_phase3_desc")), fixed_palette().GRAY3, 11));
        lay->addWidget(make_sep(fixed_palette().ORANGE));
        dot_ = make_label("●", fixed_palette().GRAY3, 36, true, false);
        dot_->setAlignment(Qt::AlignCenter);
        lay->addWidget(dot_);
        timing_ = make_label("", fixed_palette().GRAY3, 11, false);
        timing_->setObjectName("timing");
        timing_->setAlignment(Qt::AlignCenter);
        lay->addWidget(timing_);
        count_ = make_label("", fixed_palette().WHITE, 11, true);
        count_->setObjectName("tap_count");
        count_->setAlignment(Qt::AlignCenter);
        lay->addWidget(count_);
        tap_ = week_button(q(t("gig_mini_tap_btn") + t("gig_mini_tap_key")), "ORANGE", 52);
        tap_->setObjectName("tap");
        // With no focus on either button, Space and Return reach keyPressEvent as taps instead of
        // pressing a focused button.
        tap_->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(tap_);
        done_ = week_button(q(t("gig_mini_tap_done")), "CYAN", 36);
        done_->setObjectName("done");
        // Done stays disabled until tap() has counted MIN_TAPS taps.
        done_->setEnabled(false);
        done_->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(done_);
        connect(tap_, &QPushButton::clicked, this, guarded("GigMini.tap", [this] { tap(); }));
        connect(done_, &QPushButton::clicked, this, guarded("GigMini.done", [this] { finish(); }));
        // Into the middle of the track once its length is known; a short
        // track plays from its start.
        if (playing_)
            QTimer::singleShot(400, this, guarded("GigMini.seek", [this] {
                                   // The round may already have finished or stopped its track
                                   // during the 400 ms wait. A length of 1000 or less plays from
                                   // the start; a length of 180000 seeks to 90000.
                                   if (finished_ || !playing_) return;
                                   const long long length = playing_->round_track_duration();
                                   if (length > 1000) playing_->seek_round_track(length / 2);
                               }));
    }

    // The round's track ends with the round (once).
    void stop_track() {
        // Clearing playing_ makes every later call, and the pending seek, do nothing, so
        // stop_round_track runs at most once per round.
        if (playing_) playing_->stop_round_track();
        playing_ = nullptr;
    }

    // Set only by finish, from all the taps. It stays empty when the round is closed before
    // finish, and the caller then stops the rounds.
    std::optional<double> consistency;

    // Records the clock's time, swells the dot to orange 46 for 90 ms, updates the count and, from
    // the second tap, the tempo line.
    void tap() {
        if (finished_) return;
        taps_.push_back(tap_clock()());
        restyle_label(dot_, fixed_palette().ORANGE, 46, true);
        QTimer::singleShot(90, this,
                           guarded("GigMini.dot", [this] { restyle_label(dot_, fixed_palette().GRAY3, 36, true); }));
        const auto n = taps_.size();
        count_->setText(q(t("gig_mini_tap_count", {{"n", static_cast<long long>(n)}})));
        if (n >= 2) {
            // When tap_tempo yields nothing, the tempo line keeps its previous text and colour.
            if (auto bpm = tap_tempo(taps_)) {
                const double c = tap_consistency(taps_);
                // Consistency 0.8 shows green, 0.6 yellow, 0.5 or lower red. The percentage is
                // truncated, so 0.876 reads 87.
                const QString col = c > 0.75 ? fixed_palette().GREEN : c > 0.5 ? fixed_palette().YELLOW : fixed_palette().RED;
                timing_->setText(q(t("gig_mini_tempo_line", {{"bpm", *bpm}, {"pct", static_cast<long long>(c * 100)}})));
                restyle_label(timing_, col, 11, false);
            }
        }
        if (n >= static_cast<std::size_t>(MIN_TAPS)) done_->setEnabled(true);
        // Reaching MAX_TAPS ends the round without a Done click.
        if (n >= static_cast<std::size_t>(MAX_TAPS)) finish();
    }

    // finished_ makes the Done click and the MAX_TAPS path grade only once. Input is disabled and
    // the track stopped before grading; the dialog accepts after 900 ms so the grade stays
    // readable.
    void finish() {
        if (finished_) return;
        finished_ = true;
        tap_->setEnabled(false);
        done_->setEnabled(false);
        stop_track();
        consistency = tap_consistency(taps_);
        const auto [key, col] = round_grade(*consistency);
        timing_->setText(q(t(key)));
        restyle_label(timing_, dialog_colour(col), 11, true);
        QTimer::singleShot(900, this, guarded("GigMini.next", [this] { accept(); }));
    }

protected:
    // Space, Return and Enter tap only while the round runs. After finish, these and all other
    // keys go to QDialog, where Escape rejects the round.
    void keyPressEvent(QKeyEvent* e) override {
        if (!finished_ && (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            guard("GigMini.key", [this] { tap(); });
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // Not owned; nullptr when the round is silent or its track has been stopped.
    MusicService* playing_;  // while the round's track plays
    std::vector<double> taps_;
    bool finished_ = false;
    QLabel* dot_;
    QLabel* timing_;
    QLabel* count_;
    QPushButton* tap_;
    QPushButton* done_;
};

// A parentless week dialog without a close button, for the approach choice and the no-set notice.
QDialog* base(const QString& title) {
    auto* d = week_dialog(nullptr, title);
    without_close_button(d);
    return d;
}

}  // namespace

// An empty clock restores the steady clock instead of leaving the slot empty.
void set_tap_clock(TapClock clock) { tap_clock() = clock ? std::move(clock) : TapClock(steady_seconds); }

double show_gig_minigame(WindowContext& app, Player& player, const BookingOffer& offer) {
    const QString venue = venue_upper(offer);
    // Only an approach button assigns this, so closing the first dialog with Escape leaves the
    // bonus at 0.
    double approach = 0;
    {
        std::unique_ptr<QDialog> d(base("GIG – " + venue));
        d->setObjectName("gig_mini_phase1");
        d->setMinimumWidth(580);
        d->resize(580, 360);
        auto* lay = new QVBoxLayout(d.get());
        lay->setContentsMargins(28, 22, 28, 20);
        lay->setSpacing(12);
        lay->addWidget(make_label("🎧  " + venue, fixed_palette().CYAN, 15, true));
        lay->addWidget(make_label(q(t("gig_mini_phase1_sub", {{"capacity", offer.capacity.value_or(100)},
                                                               {"fee", fmt_money(static_cast<double>(offer.fee))}})),
                                  fixed_palette().GRAY3, 11));
        lay->addWidget(make_sep(fixed_palette().CYAN));
        lay->addWidget(make_label(q(t("gig_mini_phase1_title")), fixed_palette().ORANGE, 13, true));
        lay->addWidget(make_label(q(t("gig_mini_phase1_desc")), fixed_palette().GRAY3, 11));
        lay->addStretch();
        QDialog* dp = d.get();
        for (const CrowdApproach& a : crowd_approaches()) {
            auto* b = week_button(q(t(a.key)), a.color_name, 42);
            b->setObjectName(a.key);
            b->setAutoDefault(false);  // no approach is the default: Return chooses none
            const double bonus = a.bonus;
            // The lambda captures approach by reference; this holds because d->exec() returns, and
            // the dialog dies, inside this scope.
            QObject::connect(b, &QPushButton::clicked, dp, guarded("GigMini.approach", [dp, &approach, bonus] {
                                 approach = bonus;
                                 dp->accept();
                             }));
            lay->addWidget(b);
        }
        centre_on(*d, nullptr);
        d->exec();
    }

    // Sets are looked up by the offer's id, else the venue id, else "unknown".
    std::string key = offer.id ? *offer.id : !offer.venue_id.empty() ? offer.venue_id : std::string("unknown");
    bool has_set = false;
    // Any JSON object among the entries counts as a set; other values are ignored.
    for (const Json& entry : get_set_for_booking(player, key))
        if (entry.is_object()) has_set = true;

    if (!has_set) {
        std::unique_ptr<QDialog> d(base("GIG – " + venue + " – Phase 3/3"));
        d->setObjectName("gig_mini_no_set");
        d->setMinimumSize(500, 240);
        auto* lay = new QVBoxLayout(d.get());
        lay->setContentsMargins(28, 24, 28, 20);
        lay->setSpacing(14);
        lay->addWidget(make_label(q("😬  " + t("gig_mini_no_set_title")), fixed_palette().RED, 14, true));
        lay->addWidget(make_sep(fixed_palette().RED));
        lay->addWidget(make_label(q(t("gig_mini_no_set_desc")), fixed_palette().GRAY3, 11));
        lay->addStretch();
        QDialog* dp = d.get();
        auto* b = week_button(q(t("gig_mini_no_set_btn")), "RED");
        QObject::connect(b, &QPushButton::clicked, dp, guarded("GigMini.noset", [dp] { dp->accept(); }));
        lay->addWidget(b);
        centre_on(*d, nullptr);
        d->exec();
        return minigame_bonus_without_set(approach);
    }

    MusicService* music = app.music();
    const std::vector<RoundTrack> tracks = round_tracks(music);
    std::vector<double> rounds;
    // The rounds play their own tracks over a silent background.
    if (music) music->fade_out();
    bool reported = false;
    for (int i = 0; i < 3; ++i) {
        QStringList marks;
        // Progress marks: in the second round (i = 1) they read "✓  ▶  ○".
        for (int k = 0; k < 3; ++k) marks << (k < i ? "✓" : k == i ? "▶" : "○");
        MusicService* playing = nullptr;
        if (music && tracks[i].file) {
            // A failed start leaves playing as nullptr, and the round runs silent.
            if (auto error = music->play_round_track(*tracks[i].file, 0.72)) {
                // Said once: without a device every round would say the same.
                if (!reported) console_line("[GigMini audio] " + *error);
                reported = true;
            } else {
                playing = music;
            }
        }
        TapRound round(QString("GIG – %1 – Phase 3/3  [%2/3]").arg(venue).arg(i + 1), marks.join("  "),
                       tracks[i].name, playing, nullptr);
        centre_on(round, nullptr);
        // Anything but Accepted means the round was rejected, by Escape for instance.
        const bool closed_by_escape = round.exec() != QDialog::Accepted;
        // Stops the track of a round rejected before it reached finish.
        round.stop_track();
        // A round finished before Escape (in its pause) still counts.
        if (round.consistency) rounds.push_back(*round.consistency);
        // Escape, or a round closed without a grade, ends the game, so rounds holds 0 to 3
        // consistencies.
        if (closed_by_escape || !round.consistency) break;
    }
    if (music) music->fade_in();
    return minigame_bonus_with_set(approach, rounds);
}

}  // namespace tv::ui
