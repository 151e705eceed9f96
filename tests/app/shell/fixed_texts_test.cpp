// The game's own English names and captions read the same in German, where
// a player meets them: the event formats, achievements, loans, the studio's
// flow incident, the residency that lapses without a probe gig, the
// dashboard, the tap round, the gig's grade, the shop's status bar, the
// negotiation's fans argument and the clubs form. Beside them, texts that
// are German names or translation keys keep a wording of each language, and
// numbers take the language's marks. German texts the game writes as they
// were set down (a support act's draw, a key's character on its badge, a
// label contract's penalty in the books) have an English text of their own.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include "app/editor/editor_pages.hpp"
#include "app/frame/kit.hpp"
#include "app/studio/production_session.hpp"
#include "app/week/week_dialogs.hpp"
#include "core/base/lang.hpp"
#include "core/career/event_planner.hpp"
#include "core/game/achievements.hpp"
#include "core/game/label_actions.hpp"
#include "core/game/production.hpp"
#include "core/growth/loans.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/turn/turn_steps.hpp"
#include "every_screen.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// Finds the row whose id matches by a linear search and throws a runtime_error naming the id when
// none does. The returned reference points into `table`, so achievement and loan copy the text out
// before their local vector goes.
template <class T, class Table>
const T& by_id(const Table& table, const std::string& id) {
    const auto it = std::find_if(table.begin(), table.end(), [&](const T& row) { return row.id == id; });
    if (it == table.end()) throw std::runtime_error("no row " + id);
    return *it;
}

QString event_format(const std::string& id) { return QString::fromStdString(by_id<EventFormat>(EVENT_FORMATS(), id).name()); }

// With `desc` set, this returns the achievement's description line instead of its name, as the
// "its line" row reads it.
QString achievement(const std::string& id, bool desc = false) {
    const std::vector<Achievement> all = get_achievements();
    const Achievement& a = by_id<Achievement>(all, id);
    return QString::fromStdString(desc ? a.desc : a.name);
}

QString loan(const std::string& id) {
    const std::vector<LoanOption> all = get_loan_options();
    return QString::fromStdString(by_id<LoanOption>(all, id).name);
}

// The incident keeps only a translation key, so its title comes out in whatever language is loaded
// when the row runs.
QString incident(const std::string& id) {
    return QString::fromStdString(t(by_id<StudioIncident>(STUDIO_INCIDENTS(), id).title_key));
}

// What the turn adds to the refusal of a residency whose probe gig never
// came within four weeks.
QString lapsed_residency() {
    // The application was invited in week 10 and the game stands at week 14, so four weeks have
    // passed with no probe gig, and _probe_gigs refuses the residency.
    GameState gs;
    gs.players.emplace_back("Anna", "#FA4C29", true);
    gs.current_week = 14;
    ResidentApplication app;
    app.club_id = "kater_blau";
    app.club_name = "Kater Blau";
    app.status = "invited";
    app.invite_week = 10;
    gs.players[0].resident_applications = {app};
    WeekResult result;
    PlayerTurn turn(gs, gs.players[0], result);
    _probe_gigs(turn);
    // The event opens with the translated rejection line for the same club. Cutting that line's
    // length off leaves only what the turn appended, " (no probe gig played)" in both languages.
    if (result.events.empty()) return "no event";
    const std::string rejected = t("ev_resident_rejected", {{"club", "Kater Blau"}});
    return QString::fromStdString(result.events.front().text.substr(rejected.size()));
}

// Opens a modal dialog with `open` and reads `read` from the one named
// `name` as it shows; every other dialog on the way is closed.
QString from_dialog(const QString& name, const std::function<void()>& open, const std::function<QString(QDialog&)>& read) {
    // Stays "dialog not shown" when no dialog with that object name opens, so the row fails with a
    // readable value. Rejecting the dialog inside the answer lets `open` return.
    QString got = "dialog not shown";
    tvstart::DialogWatch watch([](QWidget*, const QString&) {});
    watch.answers[name] = [&](QDialog& d) {
        got = read(d);
        d.reject();
    };
    open();
    return got;
}

template <class W>
QString text_of(QWidget& root, const char* name) {
    // A missing child yields "no <name>" instead of a null dereference. For a line edit, its
    // placeholder is what the player reads.
    auto* w = root.findChild<W*>(name);
    if (!w) return QString("no ") + name;
    if constexpr (std::is_same_v<W, QLineEdit>) return w->placeholderText();
    else return w->text();
}

QString on_page(GameWindow& w, const std::string& tab, const char* label) {
    w.switch_tab(tab, true);
    tvtest::flush_deletes();
    return text_of<QLabel>(w, label);
}

// The tap button, then the count after one tap and after two.
QString tap_round(GameWindow& w, Player& p) {
    // The gig has a one-track set under the same id as the offer. Phase one is passed by clicking
    // the vibe button, which leads to the tap round.
    const std::string id = "fixed_texts_gig";
    BookingOffer o;
    o.id = id;
    o.venue_name = "Tresor";
    p.booking_sets[id] = {Json{{"title", "A"}, {"bpm", 128}}};
    QString got = "no round";
    tvstart::DialogWatch watch([](QWidget*, const QString&) {});
    watch.answers["gig_mini_phase1"] = [](QDialog& d) { d.findChild<QAbstractButton*>("gig_mini_vibe")->click(); };
    watch.answers["gig_tap_round"] = [&](QDialog& d) {
        auto* tap = d.findChild<QAbstractButton*>("tap");
        got = tap->text();
        // Each click appends the count label, so the whole value reads "TAP  [SPACE] | 1 TAP | 2
        // TAPS".
        for (int i = 0; i < 2; ++i) {
            tap->click();
            got += " | " + d.findChild<QLabel*>("tap_count")->text();
        }
        d.reject();
    };
    (void)show_gig_minigame(w, p, o);
    return got;
}

// The experimental key's option of the studio's last phase, from "Hype:" on.
QString experimental_key_option(GameWindow& w, Player& p) {
    p._prod_done_week = -1;
    p.skill_production = 70;
    tvstart::DialogWatch watch([](QWidget*, const QString&) {});  // closes an incident's popup
    StudioSessionDialog d(p, *w.gs(), w, &w);
    d.show();
    auto* action = d.findChild<QPushButton*>("session_action");
    // Each wait gives the session up to eight seconds to reach phase `n`. A failed wait makes the
    // function return a string naming where it stopped.
    auto phase_is = [&](int n) { return QTest::qWaitFor([&] { return d.session().phase == n; }, 8000); };
    QTest::mouseClick(action, Qt::LeftButton);
    // The beat phase takes three more clicks. Each one waits up to three seconds for the click
    // lock to clear, or the click would be ignored.
    for (int i = 0; i < 3; ++i) {
        (void)QTest::qWaitFor([&] { return !d.click_locked(); }, 3000);
        QTest::mouseClick(action, Qt::LeftButton);
    }
    if (!phase_is(2)) return "no melody phase";
    QTest::mouseClick(action, Qt::LeftButton);
    const std::vector<std::string> notes = d.session().sequence;
    // The melody is replayed in the session's own note order, after the first note button becomes
    // enabled.
    if (auto* first = notes.empty() ? nullptr : d.findChild<QPushButton*>(QString::fromStdString("note_" + notes.front())))
        (void)QTest::qWaitFor([&] { return first->isEnabled(); }, 8000);
    for (const std::string& note : notes)
        if (auto* b = d.findChild<QPushButton*>(QString::fromStdString("note_" + note))) QTest::mouseClick(b, Qt::LeftButton);
    if (!phase_is(3)) return "no mix phase";
    QTest::mouseClick(action, Qt::LeftButton);
    if (!phase_is(4)) return "no decisions";
    for (QRadioButton* r : d.findChildren<QRadioButton*>())
        if (r->text().contains(QString::fromUtf8("±"))) return r->text().mid(r->text().indexOf("Hype:"));
    return "no experimental key";
}

// Rows share one window and its current player and change that player (tracks, gig results, fans,
// label contract), so they run in table order and each sees the changes of the rows before it.
struct Seen {
    GameWindow& w;
    Player& p;
};

struct Row {
    // `what` names the row in a failure message; `de` and `en` are the expected texts for each
    // language.
    const char* what;
    const char* de;
    const char* en;
    std::function<QString(Seen&)> read;
};

const std::vector<Row>& rows() {
    // The table is built once; its lambdas take the game through Seen at call time.
    static const std::vector<Row> table = {
        {"event format house party", "HOUSE PARTY", "HOUSE PARTY", [](Seen&) { return event_format("house_party"); }},
        {"event format open air", "OPEN AIR FESTIVAL", "OPEN AIR FESTIVAL", [](Seen&) { return event_format("open_air"); }},
        {"event format with a German name", "EIGENE CLUB NIGHT", "YOUR OWN CLUB NIGHT",
         [](Seen&) { return event_format("club_night"); }},
        {"achievement first gig", "FIRST GIG", "FIRST GIG", [](Seen&) { return achievement("first_gig"); }},
        {"achievement first track", "PRODUCER", "PRODUCER", [](Seen&) { return achievement("first_track"); }},
        {"achievement million streams", "MILLION STREAMS", "MILLION STREAMS", [](Seen&) { return achievement("streams_1m"); }},
        {"achievement million streams, its line", "1M streams reached", "1M streams reached",
         [](Seen&) { return achievement("streams_1m", true); }},
        {"achievement ten gigs", "TOURING", "TOURING", [](Seen&) { return achievement("gigs_10"); }},
        {"achievement named by a key", "LOKALHELD", "LOCAL HERO", [](Seen&) { return achievement("fans_500"); }},
        {"loan of a label", "LABEL ADVANCE", "LABEL ADVANCE", [](Seen&) { return loan("label"); }},
        {"loan of an investor", "INVESTOR", "INVESTOR", [](Seen&) { return loan("investor"); }},
        {"loan named by a key", "KLEINKREDIT", "SMALL LOAN", [](Seen&) { return loan("klein"); }},
        {"studio incident flow", "✨ FLOW STATE!", "✨ FLOW STATE!", [](Seen&) { return incident("flow"); }},
        {"studio incident with a German name", "⚡ EQUIPMENT-FEHLER!", "⚡ EQUIPMENT FAILURE!",
         [](Seen&) { return incident("gear"); }},
        {"residency lapsed without a probe gig", " (no probe gig played)", " (no probe gig played)",
         [](Seen&) { return lapsed_residency(); }},
        {"dashboard virality", "🔥 VIRALITY:", "🔥 VIRALITY:",
         [](Seen& s) {
             Track released;
             released.title = "NACHT";
             released.quality = 0.6;
             released.released = true;
             s.p.tracks.push_back(released);
             return on_page(s.w, "dashboard", "virality_caption");
         }},
        {"tap round", "TIPPEN  [SPACE] | 1 TAP | 2 TAPS", "TAP  [SPACE] | 1 TAP | 2 TAPS",
         [](Seen& s) { return tap_round(s.w, s.p); }},
        {"gig result's grade", "Ergebnis: GREAT", "Result: GREAT",
         [](Seen& s) {
             GigResult r;
             r.venue = "Tresor";
             r.result = "GREAT";
             // section keeps the text before the first "  |", for example "Result: GREAT" from a
             // longer summary line.
             return from_dialog("gig_result", [&] { show_gig_result(s.w, r); },
                                [](QDialog& d) { return text_of<QLabel>(d, "gig_result_summary").section("  |", 0, 0); });
         }},
        {"week summary's grade", "BAD", "BAD",
         [](Seen& s) {
             GigResult r;
             r.venue = "Tresor";
             r.result = "BAD";
             // The week summary shows the grade of the last gig result set here.
             s.p._last_gig_results = {r};
             return from_dialog("week_summary", [&] { show_week_summary(s.w, s.p, WeekResult{}, 5, 5, 1); },
                                [](QDialog& d) { return text_of<QLabel>(d, "gig_grade"); });
         }},
        {"shop status quality", " (Q:", " (Q:",
         [](Seen& s) {
             const QString status = on_page(s.w, "shop", "status_dj");
             // Four characters from " (" on, so only the quality marker " (Q:" is compared and not
             // its value.
             return status.mid(status.indexOf(" ("), 4);
         }},
        {"shop production sub-tab", "🎛 PRODUKTION", "🎛 PRODUCTION",
         [](Seen& s) {
             s.w.switch_tab("shop", true);
             tvtest::flush_deletes();
             auto* tabs = s.w.findChild<QTabWidget*>("shop_sections");
             // Index 1 is the second sub-tab of the shop, the production one.
             return tabs ? tabs->tabText(1) : QString("no sections");
         }},
        {"negotiation's fans", "12k Fans", "12k Fans",
         [](Seen& s) {
             // 12999 fans is expected as "12k Fans", so the count is cut down to whole thousands,
             // not rounded to 13k.
             s.p.fans_social = 12999;
             const Json club{{"club_name", "Tresor"}, {"base_fee", 150}, {"max_fee", 320}, {"start_offer", 150}};
             return from_dialog("negotiation", [&] { show_negotiation(s.w, club, s.p); },
                                [](QDialog& d) { return text_of<QPushButton>(d, "arg_fans"); });
         }},
        {"studio's experimental key", "Hype:±0,10)", "Hype:±0.10)",
         [](Seen& s) { return experimental_key_option(s.w, s.p); }},
        {"clubs form's name", "Club Name", "Club Name",
         [](Seen&) {
             // The page has no parent, so the unique_ptr deletes it after its placeholder is read.
             std::unique_ptr<QWidget> page(editor::build_clubs_page());
             return text_of<QLineEdit>(*page, "ed_club_name");
         }},
        {"support act's draw", "(+50 Draw)", "(+50 draw)",
         [](Seen& s) {
             s.w.switch_tab("events", true);
             tvtest::flush_deletes();
             auto* acts = s.w.findChild<QComboBox*>("support_combo");
             // Item 0 is skipped and item 1 is the first act. Its draw is taken from the last
             // "(+", for example "(+50 Draw)".
             if (!acts || acts->count() < 2) return QString("no support acts");
             const QString first = acts->itemText(1);
             return first.mid(first.lastIndexOf("(+"));
         }},
        {"key badge at full skill", "8A – A min (energetisch / treibend)", "8A – A min (energetic / driving)",
         [](Seen&) {
             // The same 8A key is read at skill 60 here and 1B at skill 45 below. They show the
             // full line and the shorter middle form.
             const auto look = key_badge_look(Json{{"title", "A"}, {"key", "8A"}}, 60, true);
             return look ? look->text : QString("no badge");
         }},
        {"key badge at middle skill", "hell / euphorisch (B maj)", "bright / euphoric (B maj)",
         [](Seen&) {
             const auto look = key_badge_look(Json{{"title", "A"}, {"key", "1B"}}, 45, true);
             return look ? look->text : QString("no badge");
         }},
        {"label contract's penalty", "Kündigungsstrafe", "Cancellation penalty",
         [](Seen& s) {
             LabelContract c;
             c.label_name = "SCHATTEN RECORDS";
             c.advance = 4000;
             s.p.label_contract = c;
             s.p.money = 100000;
             // Clearing the ledger first makes back() the entry written by the cancellation. A
             // failed cancel or an empty ledger returns "not cancelled".
             s.p._all_transactions.clear();
             if (!cancel_label_contract(s.p).done || s.p._all_transactions.empty()) return QString("not cancelled");
             return QString::fromStdString(transaction_text(s.p._all_transactions.back()));
         }},
    };
    return table;
}

}  // namespace

TEST(FixedTexts, ReadAsTheGameNamesThemInEachLanguage) {
    // Each language gets a fresh window and game, loaded before the game starts, and every row is
    // compared in that language. A mismatch names the language and the row.
    for (const char* code : {"de", "en"}) {
        auto w = tvstart::make_window();
        load_language(code);
        tvtest::start_game(*w);
        Seen seen{*w, *w->gs()->current_player()};
        for (const Row& row : rows())
            EXPECT_EQ(row.read(seen).toStdString(), std::string(code == std::string("de") ? row.de : row.en))
                << code << ": " << row.what;
        tvtest::stop_pollers();
    }
    // Leaves German loaded after both passes.
    load_language("de");
}
