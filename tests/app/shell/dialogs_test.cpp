// New game, load and save: the setup dialog's record, a set-up installed
// only when it succeeds, the load list with delete, a load that fails
// leaving the running state, the recap, and the save dialog's names.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "app/frame/footer_bar.hpp"
#include "app/frame/menu_screen.hpp"
#include "app/frame/scroll_widget.hpp"
#include "app/frame/theme.hpp"
#include "app/start/progress_popup.hpp"
#include "app/start/save_dialogs.hpp"
#include "app/start/setup_dialog.hpp"
#include "app/start/start_menu.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/save/savegame.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;
namespace fs = std::filesystem;

namespace {

// Routes GameWindow's error boxes into a list for the test to read. The destructor clears the
// hook, because the lambda holds this, and a later box would otherwise write into a vector that no
// longer exists.
struct ErrorBoxes {
    std::vector<std::pair<QString, QString>> shown;
    ErrorBoxes() {
        GameWindow::set_error_box([this](QWidget*, const QString& title, const QString& text) {
            shown.emplace_back(title, text);
        });
    }
    ~ErrorBoxes() { GameWindow::set_error_box(nullptr); }
};

// Puts a running game into the window with the tutorial switched off. It then waits up to 2000 ms
// for the dashboard tab, and flushes deferred deletes so that widgets replaced during the start
// are gone before the test goes on.
void start_a_game(GameWindow& w, const std::string& name = "TESTER") {
    w.set_game(std::make_unique<GameState>());
    w.gs()->setup_players({name}, 1, "normal");
    w.gs()->phase = "playing";
    w.set_calendar(std::make_unique<GameCalendar>(w.gs()->current_year()));
    w.tutorial().active = false;
    w._start_game();
    (void)QTest::qWaitFor([&] { return w.active_tab() == std::optional<std::string>("dashboard"); }, 2000);
    tvstart::flush_deletes();
}

// The menu is up when the window's stack is showing a MenuScreen.
bool on_menu(GameWindow& w) { return qobject_cast<MenuScreen*>(w.stack()->currentWidget()) != nullptr; }

}  // namespace

// Checks the dialog's defaults, then maps each choice in the combos to the fields of the
// NewGameSetup record it returns.
TEST(SetupDialog, RecordFromTheChoices) {
    tvstart::fresh_start();
    SetupDialog d;
    EXPECT_EQ(d.size(), QSize(560, 520));
    EXPECT_EQ(d.name_edit->text(), "BEDROOM DJ");
    EXPECT_EQ(d.diff_combo->currentIndex(), 1);
    // The description shown on opening uses setup_normal_desc; once the combo changes, the texts
    // come from the setup_desc_* keys.
    EXPECT_EQ(d.diff_desc->text(), q(t("setup_normal_desc"))) << "the opening text has its own key";
    d.diff_combo->setCurrentIndex(0);
    EXPECT_EQ(d.diff_desc->text(), q(t("setup_desc_easy")));
    d.diff_combo->setCurrentIndex(1);
    EXPECT_EQ(d.diff_desc->text(), q(t("setup_desc_normal")));
    EXPECT_FALSE(d.result_data);

    struct Case {
        const char* typed;
        int diff, win, ai;
        NewGameSetup expected;
    };
    // Names are trimmed, and a blank or empty name becomes "DJ". Difficulty indexes 0 to 2 give
    // easy, normal and hardcore. Win indexes 0 to 5 give sandbox, headliner, money, reputation,
    // producer and time. The AI index is the number of rivals.
    const Case cases[] = {
        {"  Nova  ", 0, 0, 0, {"Nova", "easy", "sandbox", 0}},
        {"   ", 1, 1, 1, {"DJ", "normal", "headliner", 1}},
        {"", 2, 2, 2, {"DJ", "hardcore", "money", 2}},
        {"\u00C9lise", 2, 3, 3, {"\u00C9lise", "hardcore", "reputation", 3}},
        {"X", 0, 4, 0, {"X", "easy", "producer", 0}},
        {"Y", 0, 5, 0, {"Y", "easy", "time", 0}},
    };
    for (const Case& c : cases) {
        SetupDialog dlg;
        dlg.name_edit->setText(QString::fromUtf8(c.typed));
        dlg.diff_combo->setCurrentIndex(c.diff);
        dlg.win_combo->setCurrentIndex(c.win);
        dlg.ai_combo->setCurrentIndex(c.ai);
        // Clicking Start fills result_data and accepts the dialog.
        QTest::mouseClick(dlg.start_btn, Qt::LeftButton);
        ASSERT_TRUE(dlg.result_data) << c.typed;
        EXPECT_EQ(dlg.result() , QDialog::Accepted);
        EXPECT_EQ(dlg.result_data->name, c.expected.name);
        EXPECT_EQ(dlg.result_data->difficulty, c.expected.difficulty);
        EXPECT_EQ(dlg.result_data->win_condition, c.expected.win_condition);
        EXPECT_EQ(dlg.result_data->num_ai, c.expected.num_ai);
    }
    SetupDialog cancelled;
    // Cancel leaves result_data empty, so the caller has no set-up to use.
    QTest::mouseClick(cancelled.cancel_btn, Qt::LeftButton);
    EXPECT_FALSE(cancelled.result_data);
}

// on_modal runs its lambda once the SetupDialog opens modally and sets the returned flag. Here the
// player names the game and picks AI index 2 and win index 2.
TEST(NewGame, AcceptedSetupStartsTheGameWithProgress) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    std::vector<int> seen;
    auto ran = tvstart::on_modal<SetupDialog>([](SetupDialog& d) {
        d.name_edit->setText("NOVA");
        d.ai_combo->setCurrentIndex(2);
        d.win_combo->setCurrentIndex(2);
        QTest::mouseClick(d.start_btn, Qt::LeftButton);
    });
    // A tutorial step is marked done beforehand, so the empty set afterwards shows that a new game
    // resets the tutorial.
    w->tutorial().completed.insert("old");
    w->_new_game();
    ASSERT_TRUE(*ran);
    ASSERT_TRUE(w->gs());
    // Two rivals from AI index 2, plus the player, makes three players; win index 2 is the money
    // goal.
    EXPECT_EQ(w->gs()->players.size(), 3u);
    EXPECT_EQ(w->gs()->players[0].name, "NOVA");
    EXPECT_EQ(w->gs()->win_condition, "money");
    EXPECT_EQ(w->gs()->phase, "playing");
    ASSERT_TRUE(w->calendar());
    EXPECT_EQ(w->calendar()->game_year, w->gs()->current_year());
    EXPECT_TRUE(w->tutorial().completed.empty()) << "a fresh tutorial";
    EXPECT_FALSE(ProgressPopup::busy()) << "the progress popup is gone";
    EXPECT_TRUE(w->footer()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->active_tab() == std::optional<std::string>("dashboard"); }));
}

// Runs a cancelled set-up and then one that throws. Each must leave the same GameState object,
// with the menu shown, no calendar and no progress popup.
TEST(NewGame, CancelledOrFailedSetupLeavesTheRunningState) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    ErrorBoxes boxes;
    GameState* before = w->gs();
    auto ran = tvstart::on_modal<SetupDialog>([](SetupDialog& d) { d.reject(); });
    w->_new_game();
    ASSERT_TRUE(*ran);
    EXPECT_EQ(w->gs(), before);
    EXPECT_TRUE(on_menu(*w));

    // A set-up that throws: more rivals than there are names for.
    ran = tvstart::on_modal<SetupDialog>([](SetupDialog& d) {
        // Setting result_data directly and accepting skips the Start button, so the window gets a
        // record the dialog's own choices could not produce.
        d.result_data = NewGameSetup{"X", "normal", "sandbox", 9};
        d.accept();
    });
    w->_new_game();
    ASSERT_TRUE(*ran);
    EXPECT_EQ(w->gs(), before);
    EXPECT_EQ(w->gs()->phase, "menu");
    EXPECT_FALSE(w->calendar());
    EXPECT_TRUE(on_menu(*w));
    EXPECT_FALSE(ProgressPopup::busy());
    // Only the throwing set-up shows an error box; the cancel before it shows none.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first.toStdString(), "Fehler");
    EXPECT_TRUE(boxes.shown[0].second.startsWith("Neues Spiel fehlgeschlagen:\n"));
    EXPECT_FALSE(w->footer()->isVisible());
}

// With no saves on disk, _load_dialog shows only an information box, titled "Laden", and no list.
TEST(LoadDialog, NoSavesGivesOnlyTheInformationBox) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    QString text, title;
    auto ran = tvstart::on_modal<QMessageBox>([&](QMessageBox& b) {
        text = b.text();
        title = b.windowTitle();
        b.accept();
    });
    w->_load_dialog();
    ASSERT_TRUE(*ran);
    EXPECT_EQ(text, q(t("no_saves")));
    EXPECT_EQ(title.toStdString(), "Laden");
}

// One named save and one autosave from the same game, written at week 60. Each card shows "J2
// W60", the total week count, which the recap below turns into a week within the year.
TEST(LoadDialog, CardsAndDelete) {
    tvstart::fresh_start();
    GameState gs;
    gs.setup_players({"A"}, 1, "normal");
    gs.current_week = 60;
    save_game(gs, nullptr, "Mine");
    save_game(gs, nullptr, "", SaveKind::autosave);
    std::vector<std::pair<QString, QString>> messages;
    LoadDialog d(2, [&](const QString& m, const QString& c) { messages.emplace_back(m, c); }, nullptr);
    EXPECT_EQ(d.size(), QSize(700, 480));
    EXPECT_EQ(d.count_lbl->text().toStdString(), "2 Spielstände");
    auto cards = d.list->findChildren<QFrame*>("save_card");
    ASSERT_EQ(cards.size(), 2);
    int autosaves = 0;
    for (QFrame* card : cards) {
        const QString name = card->findChild<QLabel*>("save_name")->text();
        EXPECT_EQ(card->findChild<QLabel*>("save_when")->text().toStdString(), "J2 W60");
        // The card's "variant" property marks the autosave, which drives its styling; it must
        // agree with the card's name beginning "AUTOSAVE".
        const bool orange = card->property("variant").toString() == "autosave";
        EXPECT_EQ(orange, name.startsWith("AUTOSAVE")) << name.toStdString();
        autosaves += orange;
        // Whose save it is: the slots of two careers read alike by name.
        EXPECT_EQ(card->findChild<QLabel*>("save_players")->toolTip(), q("A, " + gs.players[1].name));
    }
    EXPECT_EQ(autosaves, 1);

    // Asked first: the cancel button, Return and Escape all keep the save.
    const std::function<void(QDialog&)> keeps[] = {
        [](QDialog& q) { q.findChild<QPushButton*>("delete_no")->click(); },
        [](QDialog& q) { QTest::keyClick(&q, Qt::Key_Return); },
        [](QDialog& q) { QTest::keyClick(&q, Qt::Key_Escape); },
    };
    // Each of the three answers is registered before the delete click, so it runs when the
    // confirmation opens; all of them keep both saves on disk.
    for (const auto& answer : keeps) {
        auto asked = tvstart::on_modal<QDialog>(answer);
        QTest::mouseClick(d.delete_buttons[0], Qt::LeftButton);
        EXPECT_TRUE(*asked);
        EXPECT_EQ(list_saves().size(), 2u);
    }
    // No message is reported while nothing has been deleted.
    EXPECT_TRUE(messages.empty());
    auto yes = [](QDialog& q) { q.findChild<QPushButton*>("delete_yes")->click(); };
    tvstart::on_modal<QDialog>(yes);
    QTest::mouseClick(d.delete_buttons[0], Qt::LeftButton);
    // The list is rebuilt after a delete, so deferred deletes are flushed before the cards and the
    // count are read.
    tvstart::flush_deletes();
    EXPECT_EQ(list_saves().size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].first.startsWith("Spielstand '"));
    EXPECT_EQ(d.save_count(), 1);
    // After the delete the count label is rebuilt through load_count, with n of 1 and an empty s
    // suffix, not left at two.
    EXPECT_EQ(d.count_lbl->text(), q(t("load_count", {{"n", 1}, {"s", ""}}))) << "the header counts anew";
    tvstart::on_modal<QDialog>(yes);
    QTest::mouseClick(d.delete_buttons[0], Qt::LeftButton);
    tvstart::flush_deletes();
    EXPECT_TRUE(list_saves().empty());
    // After the last delete, a no_saves label takes the cards' place inside the list, and the
    // dialog itself stays open.
    EXPECT_NE(d.list->findChild<QLabel*>("no_saves"), nullptr) << "the list says so, the dialog stays";
    EXPECT_EQ(d.save_count(), 0);
    EXPECT_EQ(d.list->findChildren<QFrame*>("save_card").size(), 0);
}

// Saves deleted from the load list leave the menu's count right.
TEST(LoadDialog, DeletingFromTheMenuRecountsTheMenu) {
    // Two saves exist before the menu is built, so its saves label first shows a count of two.
    tvstart::own_program_dir();
    GameState gs;
    gs.setup_players({"A"}, 0, "normal");
    save_game(gs, nullptr, "One");
    save_game(gs, nullptr, "Two");
    auto w = tvstart::make_window();
    w->_show_menu();
    auto* menu = qobject_cast<StartMenu*>(w->stack()->currentWidget());
    ASSERT_TRUE(menu && menu->saves_lbl);
    const QString two = menu->saves_lbl->text();
    auto listed = tvstart::on_modal<LoadDialog>([](LoadDialog& d) {
        // The confirmation handler is registered inside the load dialog's handler, so it is in
        // place when the delete click opens its box.
        tvstart::on_modal<QDialog>([](QDialog& q) { q.findChild<QPushButton*>("delete_yes")->click(); });
        QTest::mouseClick(d.delete_buttons[0], Qt::LeftButton);
        d.reject();
    });
    w->_load_dialog();
    ASSERT_TRUE(*listed);
    EXPECT_EQ(list_saves().size(), 1u);
    // Closing the load dialog must refresh the menu's label to the new count of one.
    EXPECT_NE(menu->saves_lbl->text(), two);
    EXPECT_TRUE(menu->saves_lbl->text().contains("1")) << menu->saves_lbl->text().toStdString();
}

// Saves a game with known values, loads it through the list as a player would, and reads the recap
// lines and footer state that follow.
TEST(Load, SuccessReplacesTheGameAndShowsTheRecap) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    {
        GameState gs;
        gs.setup_players({"LOADED"}, 1, "normal");
        gs.current_week = 60;
        Player& p = gs.players[0];
        p.money = 1234567.891;
        p.reputation = 0.35;  // 0.34999…: one decimal on the exact value
        p.gigs_played = 7;
        save_game(gs, nullptr, "Keep");
    }
    const std::string path = list_saves().at(0).path;
    // The tutorial is switched on before the load, so the check below shows that loading turns it
    // off.
    w->tutorial().active = true;
    w->tutorial().completed.clear();
    std::vector<QString> recap;
    auto ran = tvstart::on_modal<RecapDialog>([&](RecapDialog& d) {
        for (QLabel* l : d.lines) recap.push_back(l->text());
        d.accept();
    });
    // Through the list, as the player does it.
    auto picked = tvstart::on_modal<LoadDialog>([](LoadDialog& d) { QTest::mouseClick(d.load_buttons[0], Qt::LeftButton); });
    w->_load_dialog();
    ASSERT_TRUE(*picked);
    ASSERT_TRUE(w->gs());
    EXPECT_EQ(w->gs()->players[0].name, "LOADED");
    EXPECT_FALSE(w->tutorial().active) << "no tutorial step after a load";
    EXPECT_EQ(w->footer()->msg_lbl->text(), q(t("save_loaded")));
    EXPECT_TRUE(w->footer()->week_btn->isEnabled());
    ASSERT_TRUE(tvstart::wait_for([&] { return *ran; }, 3000));
    ASSERT_EQ(recap.size(), 6u);
    EXPECT_EQ(recap[0].toStdString(), "Jahr 2, Woche 8");
    EXPECT_EQ(recap[3].toStdString(), "Ruf: 0,3");
    // 1234567.891 is shown in German form: dots group the thousands, a comma comes before two
    // decimals, and the euro sign follows.
    EXPECT_EQ(recap[4].toStdString(), "Geld: 1.234.567,89\u20AC");
    EXPECT_EQ(recap[5].toStdString(), "Gespielte Gigs: 7");
    // The fans line needs a thousands separator only when the count reaches 1000.
    EXPECT_TRUE(recap[2].contains(",") || w->gs()->players[0].total_fans() < 1000);
    EXPECT_FALSE(ProgressPopup::busy());
    (void)path;
}

// A broken file and a missing file both fail to load. The running game and calendar objects stay
// in place, and each failure shows one error box.
TEST(Load, FailureKeepsTheRunningGame) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    ErrorBoxes boxes;
    start_a_game(*w, "RUNNING");
    GameState* before = w->gs();
    GameCalendar* cal = w->calendar();
    // The file is not valid JSON, so parsing fails inside _do_load.
    tvstart::write_bytes(save_dir() / "broken.json", "{ not json");
    w->_do_load(save_dir() / "broken.json");
    EXPECT_EQ(w->gs(), before);
    EXPECT_EQ(w->calendar(), cal);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first.toStdString(), "Fehler");
    EXPECT_TRUE(boxes.shown[0].second.startsWith("Laden fehlgeschlagen:\n")) << boxes.shown[0].second.toStdString();
    EXPECT_FALSE(ProgressPopup::busy());
    // From the menu, the menu stays.
    w->gs()->phase = "menu";
    w->_show_menu();
    w->_do_load(save_dir() / "missing.json");
    EXPECT_TRUE(on_menu(*w));
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST(SaveDialog, NamesAreCleanedAndTakenNamesKeepBothSaves) {
    // Slashes, colons and tabs are removed, and surrounding spaces are trimmed, while non-ASCII
    // letters, dashes, dots and underscores stay. "../x" keeps only "x". A result that is empty,
    // blank or only dots falls back to the given default name.
    const std::pair<const char*, const char*> names[] = {
        {"My/Save:1", "MySave1"},       {"/:", "BEDROOM DJ_W12"},   {"  Ä-b.c_d  ", "Ä-b.c_d"},
        {"", "BEDROOM DJ_W12"},         {"   ", "BEDROOM DJ_W12"},  {"\u65E5\u672C 1", "\u65E5\u672C 1"},
        {"a\tb", "ab"},                 {"AUTOSAVE mine", "AUTOSAVE mine"},
        {"../x", "x"},                  {"...", "BEDROOM DJ_W12"},
    };
    for (auto [typed, cleaned] : names) EXPECT_EQ(clean_typed_save_name(typed, "BEDROOM DJ_W12"), cleaned) << typed;

    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    start_a_game(*w, "BEDROOM DJ");
    w->gs()->current_week = 12;
    {
        SaveDialog d(*w, w.get());
        EXPECT_EQ(d.name_edit->text().toStdString(), "BEDROOM DJ_W12");
        // 38 letters plus three emoji make 41 characters with each emoji counted once; the edit
        // cuts this to 40, dropping the third emoji.
        d.name_edit->setText(QString(38, 'a') + QString::fromUtf8("\U0001F3B5\U0001F3A7\U0001F3B6"));
        EXPECT_EQ(d.name_edit->text(), QString(38, 'a') + QString::fromUtf8("\U0001F3B5\U0001F3A7"))
            << "40 characters, emoji counted once";
        // Told before the save: the end was cut, and the emoji are left out.
        EXPECT_EQ(d.warning_lbl->text(), q(t("save_name_cut", {{"n", 40}})) + "\n" +
                                             q(t("save_name_cleaned", {{"name", std::string(38, 'a')}})));
        d.name_edit->setText("Plain");
        EXPECT_TRUE(d.warning_lbl->text().isEmpty());
        d.name_edit->setText("My/Save:1");
        // The typed name is cleaned to MySave1 before saving, the dialog is accepted, and the
        // footer reports the cleaned name.
        d.do_save();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(w->footer()->msg_lbl->text().toStdString(), "Gespeichert als 'MySave1'");
    ASSERT_EQ(list_saves().size(), 1u);
    EXPECT_EQ(list_saves()[0].name, "MySave1");
    {
        SaveDialog d(*w, w.get());
        // The colon is removed, so this name also cleans to MySave1, which is taken; both notes
        // are shown, and the dialog grows tall enough for them.
        d.name_edit->setText("My:Save1");
        EXPECT_EQ(d.warning_lbl->text(), q(t("save_name_cleaned", {{"name", "MySave1"}})) + "\n" +
                                             q(t("save_name_taken", {{"name", "MySave1"}})));
        EXPECT_GE(d.height(), 220);
        EXPECT_GE(d.height(), d.layout()->totalHeightForWidth(d.width())) << "the notes have their room";
        d.name_edit->setText("Other");
        EXPECT_TRUE(d.warning_lbl->text().isEmpty());
        d.name_edit->setText("MySave1");
        // Return in the name field saves just as do_save does; saving under the taken name adds a
        // second save instead of replacing the first.
        Q_EMIT d.name_edit->returnPressed();
    }
    EXPECT_EQ(list_saves().size(), 2u) << "both saves stay: " << w->footer()->msg_lbl->text().toStdString();
    // A typed AUTOSAVE name is an ordinary save under that name.
    {
        SaveDialog d(*w, w.get());
        d.name_edit->setText("AUTOSAVE mine");
        d.do_save();
    }
    bool found = false;
    for (const auto& s : list_saves()) found |= s.name == "AUTOSAVE mine";
    EXPECT_TRUE(found);
}

// A plain file sits where the save folder should be, so the save must fail. The dialog stays
// visible, the footer shows the error in red, and the file is left as it was.
TEST(SaveDialog, FailureReportsInTheFooterAndStaysOpen) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    start_a_game(*w);
    // The save folder's place is taken by a file.
    fs::remove_all(save_dir());
    tvstart::write_bytes(save_dir(), "in the way");
    SaveDialog d(*w, w.get());
    d.show();
    d.do_save();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(w->footer()->msg_lbl->text().startsWith("Fehler: "));
    EXPECT_EQ(w->footer()->msg_color(), "#DC3C3C");
    EXPECT_EQ(read_file(save_dir()), "in the way");
    d.reject();
}

// Without a game the save dialog never opens; on_modal waits 300 ms and its handler never runs.
TEST(SaveDialog, NothingWithoutAGame) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    w->set_game(nullptr);
    auto ran = tvstart::on_modal<SaveDialog>([](SaveDialog& d) { d.reject(); }, 300);
    w->_save_dialog();
    EXPECT_FALSE(*ran);
}

// busy() is true exactly while a ProgressPopup exists, from its construction to its destruction.
TEST(ProgressPopup, MarksWorkAsRunningWhileItIsUp) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    EXPECT_FALSE(ProgressPopup::busy());
    auto popup = std::make_unique<ProgressPopup>("T", "#FA4C29", "Save", w.get());
    EXPECT_TRUE(ProgressPopup::busy()) << "the catalogue hint waits for it";
    EXPECT_EQ(popup->size(), QSize(480, 200));
    // A progress of 140 is clamped to the bar's maximum of 100, while the status text is still
    // shown.
    popup->set_progress(140, "over");
    EXPECT_EQ(popup->bar->value(), 100);
    EXPECT_EQ(popup->status_lbl->text(), "over");
    popup.reset();
    EXPECT_FALSE(ProgressPopup::busy());
}
