// The road to a residency clicked through as a player would: apply at a
// club, record a mixtape and hand it in, end weeks until the club invites,
// accept and play the probe set, agree the fee.

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/career/career_pages.hpp"
#include "app/career/mixtape_page.hpp"
#include "app/frame/card_list.hpp"
#include "app/frame/choice_box.hpp"
#include "app/frame/main_window.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/career/mixtape.hpp"
#include "core/career/residency.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"
#include "frame/frame_support.hpp"
#include "week/week_driver.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// The game's draws from a seeded generator, but every percentage roll comes
// out lowest (the club says yes) and a reply takes the shortest time.
class KindRolls : public Random {
public:
    double random() override { return inner_.random(); }
    long long randbelow(long long n) override { return inner_.randbelow(n); }
    long long randint(long long a, long long b) override {
        if (a == 1 && b == 100) return 1;
        if (a == 2 && b == 4) return 2;
        return inner_.randint(a, b);
    }

private:
    SystemRandom inner_{7};
};

struct Game {
    std::unique_ptr<TonvelarApp> w = tvtest::make_window();
    Game() {
        load_language("de");
        register_career_pages();
        tvtest::start_game(*w);
    }
    ~Game() { tvtest::stop_pollers(); }
    Player& p() { return *w->gs()->current_player(); }
    GameState& gs() { return *w->gs(); }
    void show(const std::string& id) {
        w->switch_tab(id);
        tvtest::flush_deletes();
    }
    template <class T>
    T* find(const QString& name) {
        return w->findChild<T*>(name);
    }
    void click(const QString& name) {
        auto* b = find<QPushButton>(name);
        ASSERT_TRUE(b) << name.toStdString();
        b->click();
        tvtest::flush_deletes();
    }
    // The button of a painted row, clicked `times` over (a picked record
    // leaves the collection list, so the next one moves up into its row).
    void click_row(CardList* list, size_t row, int times = 1) {
        for (int i = 0; i < times; ++i) {
            ASSERT_LT(row, list->count());
            list->scroll_to(row);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->button_rect(row).center());
        }
    }
};

// Eight Techno records from 130 to 137 BPM, their energy rising, and two
// House records at the slow end.
void stock_collection(Player& p) {
    const double energies[] = {0.5, 0.5, 0.7, 0.7, 0.7, 0.75, 0.75, 0.75};
    for (int i = 0; i < 8; ++i)
        p.music_library.push_back(Json{{"title", "Schicht " + std::to_string(i + 1)}, {"artist", "Kollektiv"},
                                       {"style", "Techno"}, {"bpm", 130 + i}, {"energy", energies[i]}, {"hype", 0.5}});
    for (int i = 0; i < 2; ++i)
        p.music_library.push_back(Json{{"title", "Flur " + std::to_string(i + 1)}, {"artist", "Haus"},
                                       {"style", "House"}, {"bpm", 122 + i}, {"energy", 0.6}, {"hype", 0.4}});
}

}  // namespace

TEST(ResidencyRoad, ApplyRecordHandInProbeSetAndAgreeAFee) {
    Game g;
    Player& p = g.p();
    stock_collection(p);
    auto rolls = std::make_shared<KindRolls>();
    ScopedRng scope(rolls);

    // Apply at the first club on offer: the card goes, the application waits for a mixtape.
    g.show("resident");
    ASSERT_TRUE(g.find<QWidget>("resident_tab"));
    EXPECT_EQ(g.find<QLabel>("resident_rotation")->text(), tq("resident_rotation_soon"));
    EXPECT_EQ(g.find<QLabel>("resident_locked")->text(), tq("resident_locked_count", {{"n", 8}}));
    const Json club = get_available_resident_clubs(p).front();
    const std::string club_id = club["club_id"];
    const QString apply = "apply_" + QString::fromStdString(club_id);
    g.click(apply);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.resident_applications.size() == 1; }, 2000));
    EXPECT_FALSE(g.find<QWidget>("club_" + QString::fromStdString(club_id))->isVisible());

    // The mixtape page scores for that club; pick the eight Techno records by their "+".
    g.show("mixtape");
    auto* clubs = g.find<ChoiceBox>("mix_club");
    ASSERT_TRUE(clubs);
    EXPECT_EQ(clubs->currentText().toStdString(), rec::text(club, "club_name"));
    EXPECT_EQ(g.find<QLabel>("mix_tracklist_title")->text(), tq("set_tracklist"));
    // Sorted by tempo: the two House records first, then the climb.
    auto* page = dynamic_cast<MixtapeTab*>(g.find<QWidget>("mixtape_tab"));
    ASSERT_TRUE(page);
    g.click_row(page->library_list(), 2, 8);
    EXPECT_EQ(page->library_list()->count(), 2u);
    ASSERT_EQ(page->tracklist().size(), 8u);
    EXPECT_EQ(page->tracklist().front()["bpm"], 130);
    EXPECT_EQ(g.find<QLabel>("mix_tracklist_title")->text(), tq("mix_tracklist_count", {{"n", 8}}));
    const MixtapeQuality quality = calc_mixtape_quality(page->tracklist(), club_id);
    EXPECT_EQ(g.find<QLabel>("mix_score")->text(), QString("Score: %1/100").arg(quality.score));
    EXPECT_EQ(g.find<QLabel>("mix_detail")->text(), "Ø BPM: 133.5  Ø Energie: 67%  Style: Techno");
    EXPECT_EQ(g.find<QLabel>("mix_chance")->text(),
              tq("chance_pct", {{"chance", calc_resident_chance(p, club, quality)}}));

    // Save it under a name, then hand it in with the waiting application.
    QTest::keyClicks(g.find<QLineEdit>("mix_name"), "Nachtfahrt");
    g.click("mix_save");
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.mixtapes.size() == 1; }, 2000));
    EXPECT_EQ(p.mixtapes[0].name, "Nachtfahrt");
    const int sent = g.gs().current_week;
    g.click("mix_submit_0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.resident_applications[0].status == "pending"; }, 2000));
    EXPECT_EQ(p.resident_applications[0].response_week, sent + 2);
    // Both lists were built again: no entry offers the application any more.
    EXPECT_FALSE(g.find<QPushButton>("mix_submit_0"));
    EXPECT_FALSE(g.find<ChoiceBox>("mix_saved_apps_0"));
    EXPECT_EQ(g.find<QLabel>("mix_status_0")->text(), tq("mix_status_pending"));

    // End weeks until the club answers.
    tvtest::WeekDriver week(*g.w, 1.0);  // the probe set goes down well
    auto status = [&] { return p.resident_applications[0].status; };
    for (int i = 0; i < 4 && status() == "pending"; ++i) week.end_week();
    ASSERT_EQ(status(), "probeset");

    // Accept the probe set: the booking page opens with the gig booked for next week.
    g.show("resident");
    EXPECT_EQ(g.find<QLabel>("application_state_0")->text(), tq("resident_state_probeset"));
    const int accepted_in = g.gs().current_week;
    g.click("probeset_0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.w->active_tab() == std::optional<std::string>("booking"); }, 2000));
    EXPECT_EQ(status(), "invited");
    const auto probe = std::find_if(p.booking_offers.begin(), p.booking_offers.end(),
                                    [](const BookingOffer& o) { return o.is_probeset; });
    ASSERT_NE(probe, p.booking_offers.end());
    EXPECT_EQ(probe->week, accepted_in + 1);

    // Play it and agree the fee in the negotiation that follows.
    for (int i = 0; i < 3 && p.resident_contracts.empty(); ++i) week.end_week();
    ASSERT_EQ(p.resident_contracts.size(), 1u);
    EXPECT_EQ(p.resident_contracts[0].club_id, club_id);
    EXPECT_EQ(status(), "accepted");
    EXPECT_NE(std::find(week.log().begin(), week.log().end(), "negotiation"), week.log().end());

    // The contract shows on the page, and ending it keeps the application.
    // Asked first, naming the club and the fee that ends: no keeps it.
    g.show("resident");
    const ResidentContract held = p.resident_contracts[0];
    const QString asked = tvtest::answer_question(g.find<QPushButton>("quit_0"), tvtest::Answer::no);
    EXPECT_TRUE(asked.contains(QString::fromStdString(held.club_name))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QString::fromStdString(fmt_money(held.fee)))) << asked.toStdString();
    ASSERT_EQ(p.resident_contracts.size(), 1u);
    EXPECT_EQ(p.resident_contracts[0].club_id, held.club_id);
    tvtest::answer_question(g.find<QPushButton>("quit_0"), tvtest::Answer::yes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.resident_contracts.empty(); }, 2000));
    EXPECT_EQ(status(), "accepted");
}

namespace {

Json resident_club(const std::string& id) {
    for (const Json& c : RESIDENT_CLUBS())
        if (c["club_id"] == id) return c;
    return Json::object();
}

// Puts the clubs on show for the current cycle, as the rotation would.
void on_show(Player& p, std::vector<Json> clubs) {
    p._resident_club_cache = ResidentClubRotation{p.weeks_played / 4, std::move(clubs)};
}

QString label_texts(QWidget* w) {
    QStringList all;
    for (QLabel* l : w->findChildren<QLabel*>()) all << l->text();
    return all.join("|");
}

}  // namespace

TEST(ResidencyPage, ClubCardsShowFeesSoundProfileAndWhereThePlayerStands) {
    Game g;
    Player& p = g.p();
    Json urgent = resident_club("kiezkeller");
    urgent["urgent"] = true;
    urgent["base_fee"] = 50;
    urgent["max_fee"] = 120;
    struct Case {
        Json club;
        const char* fees;
        bool badge;
    };
    for (const Case& k : {Case{resident_club("kiezkeller"), "40,00€–100,00€", false}, Case{urgent, "50,00€–120,00€", true}}) {
        on_show(p, {k.club});
        g.show("resident");
        QWidget* card = g.find<QWidget>("club_kiezkeller");
        ASSERT_TRUE(card);
        EXPECT_EQ(g.find<QLabel>("club_fee_kiezkeller")->text(), tq("resident_fee_abend", {{"amount", k.fees}}));
        EXPECT_EQ(g.find<QProgressBar>("club_tempo_kiezkeller")->value(), 128);
        EXPECT_EQ(g.find<QProgressBar>("club_energy_kiezkeller")->value(), 40);
        EXPECT_EQ(g.find<QProgressBar>("club_energy_kiezkeller")->property("accent").toString(), "GRAY3");
        const QString texts = label_texts(card);
        EXPECT_TRUE(texts.contains("118-138")) << texts.toStdString();
        EXPECT_TRUE(texts.contains("40% min"));
        EXPECT_EQ(texts.contains(tq("resident_urgent_badge")), k.badge);
        EXPECT_EQ(card->property("accent").toString(), k.badge ? "ORANGE" : "CYAN");
        EXPECT_EQ(g.find<QLabel>("resident_locked")->text(), tq("resident_locked_count", {{"n", 9}}));
    }

    // A week after the rotation the hint counts down; a club applied for or
    // under contract shows grey without its button.
    p.weeks_played = 5;
    on_show(p, {resident_club("kiezkeller"), resident_club("rote_sonne")});
    p.resident_applications.push_back(
        ResidentApplication::from_dict(Json{{"club_id", "rote_sonne"}, {"club_name", "Rote Sonne München"}, {"status", "pending"}}));
    p.resident_contracts.push_back(ResidentContract{"kiezkeller", "Kiezkeller Berlin", 80, 3});
    // The rotation hides both now; the page is shown the rows as they were offered.
    g.show("resident");
    EXPECT_EQ(g.find<QLabel>("resident_rotation")->text(), tq("resident_rotation", {{"weeks", 3}}));
    EXPECT_TRUE(g.find<QWidget>("contract_0"));
    EXPECT_EQ(g.find<QLabel>("application_state_0")->text(), "Ausstehend");
    EXPECT_TRUE(g.find<QLabel>("resident_no_clubs"));
    EXPECT_FALSE(g.find<QPushButton>("apply_kiezkeller"));
}

TEST(MixtapePage, TracklistLimitsShortListsAndTheDeleteDialog) {
    Game g;
    Player& p = g.p();
    g.show("mixtape");
    EXPECT_TRUE(g.find<QLabel>("mix_no_collection"));
    EXPECT_FALSE(g.find<ChoiceBox>("mix_club"));

    stock_collection(p);
    for (int i = 0; i < 12; ++i)
        p.music_library.push_back(Json{{"title", "Loop " + std::to_string(i)}, {"style", "Minimal"}, {"bpm", 140 + i}});
    on_show(p, {});
    g.show("mixtape");
    auto* page = dynamic_cast<MixtapeTab*>(g.find<QWidget>("mixtape_tab"));
    ASSERT_TRUE(page);
    EXPECT_EQ(g.find<ChoiceBox>("mix_club")->currentText(), "Kein Club verfügbar");
    EXPECT_TRUE(g.find<QLabel>("mix_club_line")->text().isEmpty());

    // Three tracks: score 0, grade F; the averages of the last full result stay.
    g.click_row(page->library_list(), 0, 4);
    const QString detail = g.find<QLabel>("mix_detail")->text();
    EXPECT_FALSE(detail.isEmpty());
    g.click_row(page->track_list(), 3);
    EXPECT_EQ(g.find<QLabel>("mix_score")->text(), "Score: 0/100");
    EXPECT_EQ(g.find<QLabel>("mix_grade")->text(), tq("grade_var", {{"grade", "F"}}));
    EXPECT_EQ(g.find<QLabel>("mix_detail")->text(), detail);
    g.click("mix_save");
    EXPECT_TRUE(p.mixtapes.empty());

    // Twenty is the most; the 21st stays in the collection. A picked record leaves its list.
    g.click_row(page->library_list(), 0, 17);
    EXPECT_EQ(page->tracklist().size(), 20u);
    EXPECT_EQ(page->library_list()->count(), 2u);
    g.click_row(page->library_list(), 0);
    EXPECT_EQ(page->tracklist().size(), 20u);
    EXPECT_EQ(page->visible_records(), 2u);
    EXPECT_EQ(page->track_list()->count(), 20u);
    // Taking one out moves the rest up and gives the record its row back.
    const Json first = page->tracklist()[0];
    const Json second = page->tracklist()[1];
    g.click_row(page->track_list(), 0);
    EXPECT_EQ(page->tracklist().front(), second);
    EXPECT_EQ(page->track_list()->count(), 19u);
    EXPECT_EQ(page->visible_records(), 3u);
    g.click_row(page->library_list(), 0);
    EXPECT_EQ(page->tracklist().back(), first);

    // A mixtape handed in from its own card, then deleted: the warning shows
    // while the application carries it, and the application keeps its copy.
    g.click("mix_save");
    ASSERT_EQ(p.mixtapes.size(), 1u);
    EXPECT_EQ(p.mixtapes[0].name, "Mixtape #1");
    p.resident_applications.push_back(ResidentApplication::from_dict(
        Json{{"club_id", "ohm"}, {"club_name", "OHM Berlin"}, {"club_data", resident_club("ohm")}, {"status", "open"}}));
    g.show("mixtape");
    g.click("mix_saved_apply_0");
    ASSERT_EQ(p.resident_applications[0].status, "pending");
    bool warned = false;
    tvtest::on_modal<QDialog>([&](QDialog& d) {
        warned = d.findChild<QLabel*>("delete_warning") != nullptr;
        d.findChild<QPushButton*>("delete_yes")->click();
    });
    g.click("mix_saved_delete_0");
    EXPECT_TRUE(warned);
    EXPECT_TRUE(p.mixtapes.empty());
    ASSERT_TRUE(p.resident_applications[0].mixtape);
    EXPECT_EQ(p.resident_applications[0].mixtape->name, "Mixtape #1");
    EXPECT_TRUE(g.find<QLabel>("mix_status_0"));
}

TEST(ResidencyPages, Screenshots) {
    Game g;
    Player& p = g.p();
    stock_collection(p);
    p.reputation = 30;
    Json urgent = resident_club("rote_sonne");
    urgent["urgent"] = true;
    on_show(p, {resident_club("kiezkeller"), urgent});
    apply_residency(p, resident_club("hafenklang"));
    save_mixtape(p, 1, std::vector<Json>(p.music_library.begin(), p.music_library.begin() + 8), "Nachtfahrt",
                 std::string("hafenklang"));
    p.resident_applications.push_back(ResidentApplication::from_dict(
        Json{{"club_id", "ohm"}, {"club_name", "OHM Berlin"}, {"status", "probeset"}, {"mixtape", p.mixtapes[0].to_dict()}}));
    p.resident_contracts.push_back(ResidentContract{"club_bahnhof", "Club Bahnhof Ehrenfeld", 110, 2});
    const QString dir = TONVELAR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        g.w->retranslate();  // the bars were labelled when the game began
        g.show("resident");
        EXPECT_TRUE(g.w->grab().save(dir + "/" + lang + "_resident.png"));
        g.show("mixtape");
        auto* page = dynamic_cast<MixtapeTab*>(g.find<QWidget>("mixtape_tab"));
        ASSERT_TRUE(page);
        g.click_row(page->library_list(), 1, 6);
        EXPECT_TRUE(g.w->grab().save(dir + "/" + lang + "_mixtape.png"));
    }
}

TEST(ResidencyPages, RecordsOfTheWrongKindTakeDefaults) {
    Game g;
    Player& p = g.p();
    stock_collection(p);
    // Read as a load reads them: what is no record drops out, a field of the
    // wrong kind keeps its default.
    ASSERT_TRUE(rec::Codec<std::vector<Mixtape>>::read(
        Json::array({"not a mixtape", Json{{"name", 7}, {"tracklist", "none"}, {"quality", "high"}}}), p.mixtapes));
    ASSERT_TRUE(rec::Codec<std::vector<ResidentApplication>>::read(
        Json::array({3, Json{{"club_name", "Ohne Daten"}, {"status", "open"}},
                     Json{{"club_id", "ohm"}, {"status", "probeset"}, {"mixtape", "tape"}},
                     Json{{"club_id", "uebel"}, {"club_name", "Übel"}, {"status", 5}}}),
        p.resident_applications));
    ASSERT_EQ(p.mixtapes.size(), 1u);
    EXPECT_EQ(p.mixtapes[0].name, "?");
    EXPECT_TRUE(p.mixtapes[0].tracklist.empty());
    ASSERT_EQ(p.resident_applications.size(), 3u);
    EXPECT_EQ(p.resident_applications[1].club_name, "?");
    EXPECT_FALSE(p.resident_applications[1].mixtape);
    EXPECT_EQ(p.resident_applications[2].status, "");
    p.resident_contracts.push_back(ResidentContract{"x", "", 0, 0});
    for (const char* id : {"mixtape", "resident"}) {
        g.show(id);
        EXPECT_TRUE(g.find<QWidget>(QString(id) == "mixtape" ? "mixtape_tab" : "resident_tab")) << id;
    }
    // A contract without `club_name` shows an older record's `name`, else "?";
    // never the club's id.
    p.resident_contracts = {ResidentContract::from_dict(Json{{"club_id", "kiez"}, {"name", "Kiezkeller Alt"}}),
                            ResidentContract::from_dict(Json{{"club_id", "kiez2"}})};
    g.show("resident");
    EXPECT_EQ(g.find<QLabel>("contract_name_0")->text(), "Kiezkeller Alt");
    EXPECT_EQ(g.find<QLabel>("contract_name_1")->text(), "?");
    EXPECT_EQ(tvtest::crash_entries(), 0);
}
