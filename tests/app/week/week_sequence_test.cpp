// The end of the week with its dialogs answered by script: the order of the
// steps, one weekly turn per ended week whatever fails, and the timers of
// the dialogs that open on top of the summary.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <stdexcept>

#include "app/frame/footer_bar.hpp"
#include "app/frame/top_bar.hpp"
#include "app/week/week_sequence.hpp"
#include "core/base/deferred_write.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/content/venues.hpp"
#include "core/game/highscores.hpp"
#include "core/base/record_fields.hpp"
#include "core/turn/end_week.hpp"
#include "frame/frame_support.hpp"
#include "week_script.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// A started German game in a test window, with a WeekSequence driven by ScriptedWeek. The turn is
// the real finish_week, wrapped to count its calls in turns.
struct Fixture {
    std::unique_ptr<TonvelarApp> w;
    ScriptedWeek* script = nullptr;
    WeekSequence* seq = nullptr;
    int turns = 0;

    Fixture() {
        tvtest::qapp();
        load_language("de");
        w = tvtest::make_window();
        tvtest::start_game(*w);
        auto s = std::make_unique<ScriptedWeek>();
        script = s.get();
        // The raw pointer is taken before ownership of the script moves into the sequence.
        seq = new WeekSequence(*w, std::move(s));
        seq->set_turn([this](GameState& gs) {
            ++turns;
            return finish_week(gs);
        });
        human().week_plan = Json{{"djing", 10}, {"production", 10}, {"rest", 10}};
    }
    // The destructor body runs before w is destroyed, so the pollers stop while the window still
    // exists.
    ~Fixture() { tvtest::stop_pollers(); }
    Player& human() { return *w->gs()->current_player(); }
};

// An accepted, seen offer at the first venue, named "Club <id>" as the minigame log shows it.
// Probe gigs pay 0, others 200.
BookingOffer due_offer(const std::string& id, bool probe, int week) {
    const Json venue = get_venues().front();
    BookingOffer o;
    o.id = id;
    o.venue_id = rec::text(venue, "id");
    o.venue_name = "Club " + id;
    o.fee = probe ? 0 : 200;
    o.week = week;
    o.accepted = true;
    o.is_probe_gig = probe;
    o.seen = true;
    return o;
}

}  // namespace

TEST(WeekSequence, StepsRunInOrderWithOneTurnAndProbeGigsLast) {
    Fixture f;
    const int week = f.w->gs()->current_week;
    Player& p = f.human();
    // probe and a are due this week, b is one week overdue, and later is two weeks ahead, so it is
    // not yet played.
    p.booking_offers = {due_offer("probe", true, week), due_offer("a", false, week), due_offer("b", false, week - 1),
                        due_offer("later", false, week + 2)};
    f.seq->_end_week();
    EXPECT_EQ(f.turns, 1);
    EXPECT_EQ(f.w->gs()->current_week, week + 1);
    // The minigames follow the offer order, while the results list the normal gigs first and the
    // probe last.
    const std::vector<std::string> expected_start{"preview", "day_night", "minigame Club probe", "minigame Club a",
                                                  "minigame Club b", "results N,N,P"};
    ASSERT_GE(f.script->log.size(), expected_start.size());
    // Only the first six entries are compared; the later steps are checked by position below.
    EXPECT_EQ(std::vector<std::string>(f.script->log.begin(), f.script->log.begin() + 6), expected_start);
    // Gives the index of a step in the log; a missing step yields the log size and so counts as
    // last.
    auto at = [&](const std::string& step) {
        return std::find(f.script->log.begin(), f.script->log.end(), step) - f.script->log.begin();
    };
    EXPECT_LT(at("results N,N,P"), at("summary"));
    EXPECT_LT(at("summary"), at("new_week"));
    // The later gig stays; the turn may have added new offers.
    EXPECT_EQ(std::count_if(p.booking_offers.begin(), p.booking_offers.end(),
                            [](const BookingOffer& o) { return o.id == std::optional<std::string>("later"); }),
              1);
    // Every played offer is gone: apart from later, none stays accepted.
    EXPECT_EQ(std::count_if(p.booking_offers.begin(), p.booking_offers.end(),
                            [](const BookingOffer& o) { return o.accepted && o.id != std::optional<std::string>("later"); }),
              0);
    // Three played gigs give three results; later is not among them.
    EXPECT_EQ(p._last_gig_results.size(), 3u);
    EXPECT_TRUE(f.w->footer()->week_btn->isEnabled());
    EXPECT_EQ(f.w->active_tab(), "dashboard");
    EXPECT_FALSE(f.w->last_week_results().empty());
}

// The turn writes the highscore list on a worker; a disk that refuses it
// reaches the player as a toast on the window, and the week goes on.
TEST(WeekSequence, AHighscoreListTheDiskRefusesIsShownAsAToast) {
    Fixture f;
    const int week = f.w->gs()->current_week;
    // A list written: a failure is news to the player again.
    save_highscore(f.human(), *f.w->gs(), "laufend");
    // Only the rename onto the highscore file fails, with ENOSPC as errno; every other rename
    // passes through.
    class RefusesHighscores : public WriterFileSystem {
    public:
        int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
            if (to == highscore_path()) {
                errno = ENOSPC;
                return -1;
            }
            return WriterFileSystem::rename(from, to);
        }
    } disk;
    // The previous file system is kept and put back only after the queued writes have finished,
    // while disk is still alive.
    WriterFileSystem* was = set_writer_file_system(&disk);
    f.human().reputation += 5;  // the week's entry changes the list
    f.seq->_end_week();
    // Translating with "|" as the error and keeping the text before it gives the head of the
    // message, whatever the error text is.
    const QString head = QString::fromStdString(t("toast_highscore_failed", {{"error", "|"}})).section('|', 0, 0);
    const bool shown = QTest::qWaitFor([&] {
        for (const auto& toast : f.w->active_toasts())
            if (toast && toast->isVisible() && toast->text().contains(head) && toast->text().contains("highscores.json"))
                return true;
        return false;
    }, 10000);
    wait_for_file_writes();
    set_writer_file_system(was);
    EXPECT_TRUE(shown);
    EXPECT_EQ(f.turns, 1);
    EXPECT_EQ(f.w->gs()->current_week, week + 1);
}

// The player is in berlin and both gigs need travel to hamburg, so they become no-shows: no
// minigame, no results dialog, and NO_SHOW in the history.
TEST(WeekSequence, NoShowsOpenNoMinigameNoResultAndReportInTheFooter) {
    Fixture f;
    const int week = f.w->gs()->current_week;
    Player& p = f.human();
    p.current_city = "berlin";
    BookingOffer far = due_offer("far", false, week);
    far.needs_travel = true;
    far.city_id = "hamburg";
    BookingOffer far2 = far;
    far2.id = "far2";
    far2.venue_name = "Club far2";
    p.booking_offers = {far, far2};
    f.seq->_end_week();
    EXPECT_EQ(f.turns, 1);
    for (const std::string& step : f.script->log) {
        // rfind from 0 only tests whether the entry starts with the prefix.
        EXPECT_EQ(step.rfind("minigame", 0), std::string::npos) << step;
        EXPECT_EQ(step.rfind("results", 0), std::string::npos) << step;
    }
    EXPECT_TRUE(p._gig_played_this_week || p.gig_history.size() >= 2);
    ASSERT_GE(p.gig_history.size(), 2u);
    EXPECT_EQ(p.gig_history.back().result, "NO_SHOW");
}

// Leaving the preview runs no turn and opens nothing else. A turn that throws is counted once and
// keeps the week, and the sequence stops on the dashboard with the button enabled.
TEST(WeekSequence, LeavingThePreviewOrAFailingTurnKeepsTheWeek) {
    {
        Fixture f;
        const int week = f.w->gs()->current_week;
        f.script->end_week = false;
        f.seq->_end_week();
        EXPECT_EQ(f.turns, 0);
        EXPECT_EQ(f.w->gs()->current_week, week);
        EXPECT_TRUE(f.w->footer()->week_btn->isEnabled());
        EXPECT_EQ(f.script->log, std::vector<std::string>{"preview"});
    }
    {
        Fixture f;
        const int week = f.w->gs()->current_week;
        f.w->switch_tab("booking");
        f.seq->set_turn([&](GameState&) -> WeekResults {
            ++f.turns;
            throw std::runtime_error("turn broke");
        });
        f.seq->_end_week();
        EXPECT_EQ(f.turns, 1);
        EXPECT_EQ(f.w->gs()->current_week, week);
        EXPECT_TRUE(f.w->footer()->week_btn->isEnabled());
        EXPECT_EQ(f.w->active_tab(), "dashboard");
        EXPECT_FALSE(f.seq->running());
    }
}

TEST(WeekSequence, FailingDialogsStillPlayTheGigsAndRunTheTurnOnce) {
    Fixture f;
    const int week = f.w->gs()->current_week;
    f.human().booking_offers = {due_offer("a", false, week)};
    // The minigame, results, summary and new-week dialogs all throw, yet the gig is still played
    // in the ended week and the turn runs exactly once.
    f.script->throw_in = {"minigame", "results", "summary", "new_week"};
    f.seq->_end_week();
    EXPECT_EQ(f.turns, 1);
    EXPECT_EQ(f.w->gs()->current_week, week + 1);
    ASSERT_FALSE(f.human().gig_history.empty());
    EXPECT_EQ(f.human().gig_history.back().week, week);
    EXPECT_EQ(f.human()._last_gig_results.size(), 1u);
    EXPECT_TRUE(f.w->footer()->week_btn->isEnabled());
}

TEST(WeekSequence, TimersOpenCrisisBurnoutAndGameOverAfterTheSequence) {
    Fixture f;
    f.script->crisis_page = "booking";
    // The turn ends the week normally, then leaves the player at -900 money, burned out with a
    // burnout-start event, and the game over.
    f.seq->set_turn([&](GameState& gs) {
        ++f.turns;
        WeekResults r = finish_week(gs);
        Player& p = *gs.current_player();
        p.money = -900;
        p.is_burned_out = true;
        if (WeekResult* mine = find_result(r, p.name)) {
            WeekEvent e;
            e.text = "Burnout! Drei Wochen Pause.";
            mine->events.push_back(e);
            mine->burnout_started = true;  // the turn's own start of a burnout
        }
        gs.phase = "gameover";
        return r;
    });
    QString money_under_summary;
    // Reads the top bar at the moment the summary opens.
    f.script->on_summary = [&] { money_under_summary = f.w->topbar()->money_lbl->text(); };
    f.seq->_end_week();
    const int ended = f.w->gs()->current_week;
    // The crisis is marked shown for the week that is current after the turn.
    EXPECT_EQ(f.human()._krise_shown_week, ended);
    // The crisis dialog opens over the summary: the top bar already shows the
    // money it speaks of.
    EXPECT_EQ(money_under_summary, TopBar::money_text(-900));
    auto count = [&](const std::string& s) { return std::count(f.script->log.begin(), f.script->log.end(), s); };
    // The later dialogs come from timers: wait until the last has shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("game_over") >= 1; }, 5000));
    EXPECT_EQ(count("burnout"), 1);
    EXPECT_EQ(count("crisis"), 1);
    EXPECT_EQ(count("game_over"), 1);
    // The crisis answer "booking" is the tab left open.
    EXPECT_EQ(f.w->active_tab(), "booking");
    // A game that is over ends no further week.
    f.seq->_end_week();
    EXPECT_EQ(f.turns, 1);
}
