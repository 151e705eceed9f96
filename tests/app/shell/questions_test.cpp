// Every question the game and the editor ask before something is lost:
// Return and Escape, pressed as the question opens, keep everything as it was.

#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/editor/editor_pages.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/theme.hpp"
#include "app/start/save_dialogs.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/catalogs.hpp"
#include "core/game/event_booking.hpp"
#include "core/growth/tour.hpp"
#include "core/growth/travel.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/label_contract.hpp"
#include "core/player/residency.hpp"
#include "core/save/savegame.hpp"
#include "start_support.hpp"
#include "support/player_snapshot.hpp"

using namespace tv;
using namespace tv::ui;
namespace fs = std::filesystem;

namespace {

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return "<none>";
    return {std::istreambuf_iterator<char>(in), {}};
}

// A running game in its window, and the editor page or dialog a row opens.
struct Env {
    std::unique_ptr<GameWindow> w = tvstart::make_window();
    // Owns the widget that in_page or a row builds; reset destroys the one from the previous row.
    std::unique_ptr<QWidget> page;  // an editor page or the load dialog

    // The game is started once and shared by every row and both keys.
    Env() { tvtest::start_game(*w); }
    Player& p() { return *w->gs()->current_player(); }
    GameState& gs() { return *w->gs(); }

    // The page of the tab, once it shows the button.
    QPushButton* on_page(const char* tab, const QString& button, std::optional<std::string> section = std::nullopt) {
        // Deferred deletes are flushed before searching, so findChild cannot meet a button of a
        // page already scheduled for deletion; after 5000 ms without the button it returns
        // nullptr, which the test's ASSERT reports.
        w->switch_tab(tab, false, std::move(section));
        tvtest::flush_deletes();
        QPushButton* b = nullptr;
        (void)QTest::qWaitFor([&] { return (b = w->findChild<QPushButton*>(button)) != nullptr; }, 5000);
        return b;
    }
    QPushButton* in_page(QWidget* built, const QString& button) {
        page.reset(built);
        // Shown at a set size so the test's isVisible check on the button can pass.
        page->resize(1200, 700);
        page->show();
        QPushButton* b = nullptr;
        (void)QTest::qWaitFor([&] { return (b = page->findChild<QPushButton*>(button)) != nullptr; }, 5000);
        return b;
    }

    // What any of the game's questions could take: the player's records and
    // whether the game still runs.
    std::string game_state() {
        // A game that ended reads "no game", so a question that leaves for the menu on Return or
        // Escape changes the compared text.
        if (!w->gs()) return "no game";
        Json s = tvtest::player_snapshot(p());
        // The counts of mixtapes and library records and whether a tour runs are added to the
        // player snapshot.
        s["mixtapes"] = p().mixtapes.size();
        s["music_library"] = p().music_library.size();
        s["active_tour"] = p().active_tour.has_value();
        return dump_json(s);
    }
};

struct Row {
    const char* what;
    // Sets up what the question is about; returns the button that asks it.
    std::function<QPushButton*(Env&)> open;
    // What the question would lose.
    std::function<std::string(Env&)> state;
};

// State function shared by every row whose question touches the game.
std::string game(Env& e) { return e.game_state(); }

// Each row is opened twice on the same Env, once per key, so setups that add something either
// guard with an emptiness check (event, tour, second home, save) or assign the whole list;
// otherwise the Escape run would start from a doubled state.
const Row kRows[] = {
    {"leave for the menu", [](Env& e) { return e.w->footer()->exit_btn; }, game},
    {"clear a set",
     [](Env& e) {
         BookingOffer o;
         o.id = "q_set";
         o.venue_id = "bar_klein";
         o.venue_name = "KIEZ-BAR";
         o.week = e.gs().current_week + 2;
         o.accepted = true;
         e.p().booking_offers = {o};
         // The set is stored under the offer's id, so it belongs to the one accepted offer.
         e.p().booking_sets["q_set"] = {Json{{"title", "A"}, {"artist", "X"}}, Json{{"title", "B"}, {"artist", "Y"}}};
         return e.on_page("set", "set_clear");
     },
     game},
    {"cancel an event",
     [](Env& e) {
         e.p().money = 1e6;
         if (e.p().planned_events.empty()) book_event(e.p(), "house_party", std::nullopt, e.gs().current_week);
         return e.on_page("events", "event_cancel_0");
     },
     game},
    {"end the distributor",
     [](Env& e) {
         e.p().distributor = rec::text(get_distributor_catalog().front(), "id");
         return e.on_page("label", "label_distributor_cancel", "distributor");
     },
     game},
    {"end the label contract",
     [](Env& e) {
         e.p().money = 1e6;
         LabelContract c;
         c.label_id = "indie_small";
         c.label_name = "SCHATTEN RECORDS";
         c.player_name = e.p().name;
         c.signed_week = e.gs().current_week;
         // A contract that runs a year from the current week, so it is in force when the question
         // asks to end it.
         c.end_week = e.gs().current_week + 52;
         e.p().label_contract = c;
         return e.on_page("label", "label_contract_cancel", "contract");
     },
     game},
    {"abort the tour",
     [](Env& e) {
         e.p().reputation = 20;
         e.p().money = 1e6;
         if (!e.p().active_tour) book_tour(e.p(), "weekend", e.gs().current_week);
         return e.on_page("tour", "tour_abort");
     },
     game},
    {"give up a second home",
     [](Env& e) {
         e.p().stage = 2;
         e.p().money = 1e6;
         if (e.p().second_homes.empty()) rent_second_home(e.p(), "london", e.gs().current_week);
         return e.on_page("reise", "reise_terminate_london");
     },
     game},
    {"end a residency",
     [](Env& e) {
         ResidentContract c;
         c.club_id = "kiezkeller";
         c.club_name = "Kiezkeller";
         c.fee = 300;
         e.p().resident_contracts = {c};
         return e.on_page("resident", "quit_0");
     },
     game},
    {"sell every faded record",
     [](Env& e) {
         e.p().music_library = {Json{{"title", "Old"}, {"artist", "X"}, {"style", "Techno"}, {"hype", 0.1}},
                                Json{{"title", "Older"}, {"artist", "Y"}, {"style", "House"}, {"hype", 0.05}}};
         return e.on_page("library", "sell_all_faded");
     },
     game},
    {"delete a mixtape",
     [](Env& e) {
         Mixtape m;
         m.name = "Nachtfahrt";
         m.week = e.gs().current_week;
         e.p().mixtapes = {m};
         return e.on_page("mixtape", "mix_saved_delete_0");
     },
     game},
    {"delete a save",
     [](Env& e) {
         if (list_saves().empty()) save_game(e.gs(), nullptr, "Kept");
         // The dialog gets the number of saves and a callback that does nothing; without a delete
         // button the row returns nullptr and the ASSERT fails.
         auto* d = new LoadDialog(int(list_saves().size()), [](const QString&, const QString&) {}, nullptr);
         e.page.reset(d);
         d->show();
         return d->delete_buttons.empty() ? nullptr : d->delete_buttons[0];
     },
     [](Env&) { return std::to_string(list_saves().size()); }},
    {"delete every catalogue track",
     [](Env& e) {
         Json entries = Json::array({Json{{"title", "A"}, {"artist", "X"}}, Json{{"title", "B"}, {"artist", "Y"}}});
         write_file_atomic(catalog_path(), dump_json(Json{{"entries", entries}}, 2));
         QPushButton* b = e.in_page(editor::build_catalogue_page({}), "ed_music_del_all");
         (void)QTest::qWaitFor([&] { return e.page->findChild<QTableView*>("ed_music_table")->model()->rowCount() == 2; });
         return b;
     },
     [](Env& e) {
         // Row count and file text together, so a loss in either the view or the file shows.
         return std::to_string(e.page->findChild<QTableView*>("ed_music_table")->model()->rowCount()) +
                file_text(catalog_path());
     }},
    {"reset the theme",
     [](Env& e) {
         Json theme = theme_defaults();
         // A background that differs from the defaults, so a reset would change the saved file.
         theme["BG"] = "#101010";
         save_theme(theme);
         return e.in_page(editor::build_theme_page(), "ed_theme_reset_all");
     },
     [](Env&) { return file_text(userdata_path("ui_theme.json")); }},
    {"replace an unreadable file",
     [](Env& e) {
         // Content that cannot be parsed; saving the page would replace it.
         write_file_atomic(userdata_path("custom_styles.json"), "[[[");
         return e.in_page(editor::build_styles_page(), "ed_styles_save");
     },
     [](Env&) { return file_text(userdata_path("custom_styles.json")); }},
    {"delete an own studio picture",
     [](Env& e) {
         fs::create_directories(asset_override_path("studio_0.png").parent_path());
         std::ofstream(asset_override_path("studio_0.png"), std::ios::binary) << "own";
         e.in_page(editor::build_assets_page(), "asset_delete");
         // The button is taken from this picture's card, not the first asset_delete on the page
         // that in_page found.
         QWidget* card = e.page->findChild<QWidget*>("asset_card_studio_0_png");
         return card ? card->findChild<QPushButton*>("asset_delete") : nullptr;
     },
     [](Env&) { return file_text(asset_override_path("studio_0.png")); }},
};

}  // namespace

TEST(Questions, ReturnAndEscapeOnEveryQuestionBeforeALossKeepEverything) {
    tvstart::own_program_dir();
    Env e;
    for (const Row& row : kRows) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            const std::string what = std::string(row.what) + (key == Qt::Key_Return ? ", Return" : ", Escape");
            QPushButton* ask = row.open(e);
            ASSERT_TRUE(ask && ask->isVisible()) << what;
            const std::string before = row.state(e);
            // Shared so the value set inside the modal handler reaches the checks after it.
            auto stayed = std::make_shared<bool>(false);
            // The handler is armed before the click, since the click opens a modal question that
            // runs until the handler answers it.
            auto asked = tvtest::on_modal<QDialog>(
                [key, stayed](QDialog& d) {
                    QWidget* focus = d.focusWidget();
                    // The key goes where a user's key would: to the focused widget, else to the
                    // dialog itself.
                    QTest::keyClick(focus ? focus : &d, key);
                    // A key that leaves the question open changes nothing either; close it.
                    if (d.isVisible()) {
                        *stayed = true;
                        d.reject();
                    }
                },
                5000);
            QTest::mouseClick(ask, Qt::LeftButton);
            EXPECT_TRUE(*asked) << what << ": no question";
            EXPECT_FALSE(*stayed) << what << ": the key left the question open";
            // Deferred deletes run before comparing, so a change made as the question closes is
            // counted.
            tvtest::flush_deletes();
            EXPECT_EQ(row.state(e), before) << what;
        }
    }
    // Puts the default theme back after the theme row saved its own.
    reset_theme();
}
