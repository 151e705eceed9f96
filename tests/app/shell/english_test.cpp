// An English game shows no German. Every page of a game some weeks in and
// every dialog of the window is opened in English; each text a player can
// see there (labels, buttons, lists, tabs, tool tips, window titles) must
// not be the German text of a key whose English text differs, nor hold a
// letter only German has. A failure names the place and the widget.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>

#include <map>
#include <set>

#include "app/frame/page_table.hpp"
#include "app/start/save_dialogs.hpp"
#include "app/week/highscores_dialog.hpp"
#include "app/week/statistics_dialog.hpp"
#include "app/week/week_dialogs.hpp"
#include "app/week/week_sequence.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/game/gig.hpp"
#include "core/save/savegame.hpp"
#include "start_support.hpp"
#include "week/week_script.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// The German texts that an English game must not show: the German text of
// a key whose English differs, unless some key says it in English too
// ("Social Media" is the English of one key and the German of another).
std::set<QString> german_only_texts() {
    const Json de = read_json_file(assets_dir() / "lang" / "de.json", Json::object());
    const Json en = read_json_file(assets_dir() / "lang" / "en.json", Json::object());
    auto text = [](const Json& v) { return v.is_string() ? QString::fromStdString(v.get<std::string>()).trimmed() : QString(); };
    std::set<QString> english;
    for (const Json& v : en) english.insert(text(v));
    std::set<QString> out;
    for (auto it = de.begin(); it != de.end(); ++it) {
        const QString german = text(it.value());
        if (!german.isEmpty() && !english.count(german)) out.insert(german);
    }
    return out;
}

QString widget_name(const QWidget* w) {
    QStringList chain;
    for (const QWidget* at = w; at && chain.size() < 3; at = at->parentWidget())
        chain.prepend(at->objectName().isEmpty() ? QString(at->metaObject()->className()) : at->objectName());
    return chain.join("/");
}

class GermanFinder {
public:
    GermanFinder() : german_(german_only_texts()) {}

    // Every visible text of `root` and what it holds.
    void check(QWidget* root, const QString& place) {
        QList<QWidget*> all = root->findChildren<QWidget*>();
        all.prepend(root);
        for (QWidget* w : all) {
            if (w != root && !w->isVisibleTo(root)) continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                look(w, place, l->textFormat() == Qt::PlainText ? l->text() : QTextDocumentFragment::fromHtml(l->text()).toPlainText());
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                look(w, place, b->text());
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                look(w, place, g->title());
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                look(w, place, e->placeholderText());
            else if (auto* c = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i) look(w, place, c->itemText(i));
            else if (auto* t = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < t->count(); ++i) look(w, place, t->tabText(i));
            else if (auto* list = qobject_cast<QListWidget*>(w))
                for (int i = 0; i < list->count(); ++i) look(w, place, list->item(i)->text());
            look(w, place, w->toolTip());
            if (w->isWindow()) look(w, place, w->windowTitle());
        }
        ++places_;
    }

    std::vector<std::string> found;
    int places() const { return places_; }

private:
    void look(QWidget* w, const QString& place, const QString& text) {
        static const QRegularExpression letters("[äöüßÄÖÜ]");
        if (text.trimmed().isEmpty()) return;
        bool german = text.contains(letters) || german_.count(text.trimmed()) > 0;
        for (const QString& line : text.split('\n')) german = german || german_.count(line.trimmed()) > 0;
        if (!german) return;
        const std::string entry = (place + ": " + widget_name(w) + ": \"" + text + "\"").toStdString();
        if (seen_.insert(entry).second) found.push_back(entry);
    }
    std::set<QString> german_;
    std::set<std::string> seen_;
    int places_ = 0;
};

// Checks every modal dialog as it opens, then answers it.
class DialogWatch {
public:
    using Answer = std::function<void(QDialog&)>;
    std::map<QString, Answer> answers;

    explicit DialogWatch(GermanFinder& finder) : finder_(finder) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

private:
    void poll() {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || d->property("checked").toBool()) return;
        d->setProperty("checked", true);
        finder_.check(d, "dialog " + (d->objectName().isEmpty() ? QString(d->metaObject()->className()) : d->objectName()));
        auto it = answers.find(d->objectName());
        if (it != answers.end()) it->second(*d);
        else if (d->objectName() != "day_night") d->reject();
    }
    GermanFinder& finder_;
    QTimer timer_;
};

void click(QDialog& d, const char* name) {
    if (auto* b = d.findChild<QAbstractButton*>(name)) b->click();
    else d.reject();
}

}  // namespace

TEST(English, NoPageOrDialogShowsGerman) {
    tvstart::fresh_start();
    load_language("en");
    auto w = tvstart::make_window();
    tvtest::start_game(*w);
    {
        // Some weeks in: offers, history, a plan and a balance to show.
        WeekSequence weeks(*w, std::make_unique<ScriptedWeek>());
        for (int i = 0; i < 6; ++i) weeks._end_week();
    }
    Player& p = *w->gs->current_player();
    GermanFinder finder;

    for (const PageRow& row : page_rows()) {
        w->switch_tab(row.id, true);
        tvtest::flush_deletes();
        finder.check(w.get(), QString::fromStdString("page " + row.id));
    }

    DialogWatch watch(finder);
    watch.answers["gig_mini_phase1"] = [](QDialog& d) { click(d, "gig_mini_hype"); };
    watch.answers["gig_tap_round"] = [](QDialog& d) {
        for (int i = 0; i < 4; ++i) click(d, "tap");
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    watch.answers["dilemma"] = [](QDialog& d) { QTest::mouseClick(d.findChild<QWidget*>("option_1"), Qt::LeftButton); };
    show_finance_preview(*w, p);
    BookingOffer gig;
    gig.id = "english";
    gig.venue_name = "Tresor";
    p.booking_sets["english"] = {Json{{"title", "A"}, {"bpm", 128}}};
    show_gig_minigame(*w, p, gig);
    gig.id = "no_set";
    show_gig_minigame(*w, p, gig);
    GigResult r;
    r.result = "OK";
    r.venue = "Tresor";
    r.fee = 300;
    r.fee_breakdown.factors = {{"venue_rep", 10}, {"city_rep", -5}, {"skill", 10}, {"agent", -10}, {"label_360", -20}};
    show_gig_result(*w, r);
    show_week_summary(*w, p, WeekResult{}, w->gs->current_week, w->gs->current_week_in_year(), w->gs->current_year());
    show_new_week(*w, p, w->gs->current_week_in_year(), w->gs->current_year());
    WeeklyDecision dilemma;
    dilemma.text = "Interview?";
    dilemma.options = {DilemmaOption{"Yes", Json{{"money", 120}, {"rep_delta", 2}}}, DilemmaOption{"No", Json::object()}};
    show_dilemma(*w, dilemma, p);
    StageUp up;
    up.old_stage = 0;
    up.new_stage = 1;
    up.name = "LOCAL SCENE";
    show_stage_up(*w, up, p);
    show_crisis(*w, p);
    show_burnout(*w, p);
    show_negotiation(*w, Json{{"club_name", "Tresor"}, {"base_fee", 150}, {"max_fee", 320}}, p);
    show_stats_dialog(*w);
    show_highscores_dialog(*w);
    _consent_dialog(*w);
    SaveDialog save(*w, w.get());
    save.show();
    finder.check(&save, "dialog save");
    save.close();
    save_game(*w->gs, w->calendar.get(), "english");
    LoadDialog load(1, [](const QString&, const QString&) {}, w.get());
    load.show();
    finder.check(&load, "dialog load");
    load.close();
    show_game_over(*w);

    EXPECT_GT(finder.places(), int(page_rows().size()) + 15);
    std::string all;
    for (const std::string& f : finder.found) all += "  " + f + "\n";
    EXPECT_TRUE(finder.found.empty()) << finder.found.size() << " German texts in the English game:\n" << all;
    tvstart::stop_pollers();
}
