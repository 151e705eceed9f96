// The highscores and consent dialogs and the online client, against a local
// HTTPS server with a throwaway CA: what is sent (and that nothing is sent
// without consent), how every kind of failure ends, and the dialogs as a
// player clicks through them. Pictures of both dialogs go to the build folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/frame/footer_bar.hpp"
#include "app/week/highscore_client.hpp"
#include "app/week/highscores_dialog.hpp"
#include "core/base/config_files.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/utf8.hpp"
#include "core/base/version.hpp"
#include "core/game/highscores.hpp"
#include "frame/frame_support.hpp"
#include "media/scan/cover_loader.hpp"
#include "support/local_https.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// Runs the highscore client and both dialogs against a local HTTPS server. Each test reprograms
// the server with route(), then checks the replies, the widgets found by object name and the
// requests the server recorded. SetUp saves the client and cover loader settings, then points them
// at that server with the fixture's CA file and short time-outs. TearDown puts the saved settings
// back, so each test starts from the same settings whatever the one before changed. The upload and
// scores helpers each build their own HighscoreClient, spin the event loop until its callback
// fires and return what it delivered. Modal dialogs are driven through tvtest::on_modal, whose
// handler runs while the dialog's own loop is up; ROUTE is the path the client both posts to and
// reads the list from.
const std::string ROUTE = HIGHSCORE_ROUTE;

// Translates through t() in whatever language load_language last set, so expected texts follow the
// current language instead of being spelled out.
QString tq(const std::string& key, const TParams& params = {}) { return QString::fromStdString(t(key, params)); }

// Fixture built on tvtest::HttpsTest, whose pki_ gives the CA file that both the local server and
// the client under test use.
class Highscores : public tvtest::HttpsTest {
protected:
    void SetUp() override {
        tvtest::fresh_look();  // the application before anything of the TLS backend
        skip_without_https();
        // A skipped test returns before anything is saved and leaves server_ null, which TearDown
        // uses to know there is nothing to restore.
        if (IsSkipped()) return;
        // Several tests compare against German literals such as "Keine Verbindung: ", so German is
        // loaded before every test.
        load_language("de");
        // Both settings are copied before any change, so TearDown can restore them even after a
        // test rewrote ca_file or publisher_site.
        saved_cover_ = media::cover_loader_settings();
        saved_client_ = highscore_client_settings();
        server_ = std::make_unique<tvtest::LocalHttps>(*pki_);
        ASSERT_TRUE(server_->isListening());
        // The client takes its CA file and site from the cover loader settings, as the failure
        // cases show by swapping them, so every request goes to the local server.
        media::cover_loader_settings().ca_file = pki_->ca_file();
        media::cover_loader_settings().publisher_site = server_->base();
        // Short enough that a time-out does not hold the test up.
        highscore_client_settings().list_timeout_ms = 400;
        highscore_client_settings().upload_timeout_ms = 400;
        highscore_client_settings().consent_upload_timeout_ms = 400;
        // The dialog's own wait for the global list is kept above the 400 ms request time-out
        // here, so by default the request ends before the dialog gives up on it.
        highscore_client_settings().dialog_list_wait_ms = 1500;
    }
    void TearDown() override {
        // Pollers stop, the window goes and deferred deletions run before the settings are
        // restored, so nothing built by this test outlives it into the next one.
        tvtest::stop_pollers();
        w_.reset();
        tvtest::flush_deletes();
        if (server_) {
            media::cover_loader_settings() = saved_cover_;
            highscore_client_settings() = saved_client_;
        }
        server_.reset();
        // German again because Screenshots switches to English partway through.
        load_language("de");
    }

    // Built on first use only; since creating a window stops the pollers, tests that need a fixed
    // order call it early on purpose.
    TonvelarApp& window() {
        if (!w_) w_ = tvtest::make_window();
        return *w_;
    }

    // Waits in the event loop for up to five seconds; without an answer the test fails and the
    // result is success false, "never answered" and rank -1, which no real failure in these tests
    // gives, since those carry rank 0.
    UploadResult upload(UploadKind kind, const HighscoreSubmission& s) {
        HighscoreClient client;
        std::optional<UploadResult> got;
        client.submit(s, kind, [&](UploadResult r) { got = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 5000));
        return got.value_or(UploadResult{false, "never answered", -1});
    }

    // nullopt means only that the callback never ran; an empty vector is how the client reports
    // every failure of the list request.
    std::optional<std::vector<GlobalScoreRow>> scores(int limit) {
        HighscoreClient client;
        std::optional<std::vector<GlobalScoreRow>> got;
        client.get_scores(limit, [&](std::vector<GlobalScoreRow> rows) { got = std::move(rows); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 5000));
        return got;
    }

    // A fixed record, so the POST body can be compared exactly with submission_body() of the same
    // value.
    static HighscoreSubmission sample() {
        HighscoreSubmission s;
        s.player_name = "Kim";
        s.stage = 1;
        s.fans = 700;
        s.reputation = 22;
        s.money = 450;
        s.weeks = 9;
        s.version = VERSION;
        return s;
    }

    // Scores fall by 1000 per entry, so entry 0 ranks first: i = 2 gives 1232567 and 20 fans. Fans
    // are 1500 and 999 for the first two so the short form is tested on both sides of a thousand.
    static void write_entries(int n) {
        Json list = Json::array();
        for (int i = 0; i < n; ++i) {
            const double fans = i == 0 ? 1500 : i == 1 ? 999 : 10 * i;
            list.push_back(Json{{"name", "DJ " + std::to_string(i + 1)}, {"score", 1234567 - 1000 * i}, {"fans", fans},
                                {"money", 100.5}, {"rep", 67.9}, {"gigs", 12}, {"streams", 0}, {"years", 1},
                                {"condition", "laufend"}, {"date", "07.03.2026"}});
        }
        // Overwrites the local list that the dialog loads from highscore_path().
        write_json_file(highscore_path(), Json{{"entries", list}}, 2, true);
    }

    // Only direct QLabel children count, in child order, so i is the column of a row; past the
    // last label it returns null instead of failing.
    static QLabel* cell(QWidget* row, int i) {
        const auto cells = row->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        return i < cells.size() ? cells[i] : nullptr;
    }

    // The window's footer message, where the dialogs also report upload results.
    QString footer() { return window().footer()->msg_lbl->text(); }

    media::CoverLoaderSettings saved_cover_;
    HighscoreClientSettings saved_client_;
    // Null when the test was skipped; TearDown checks it before restoring settings.
    std::unique_ptr<tvtest::LocalHttps> server_;
    // Built lazily by window() and destroyed in TearDown before the deferred deletes are flushed.
    std::unique_ptr<TonvelarApp> w_;
};

}  // namespace

// --- The client --------------------------------------------------------------

TEST_F(Highscores, ClientSendsTheRecordAndFetchesTheListWithItsHeaders) {
    // Consent comes first: without it the client sends nothing at all, as
    // NothingIsSentWithoutConsent shows.
    save_highscore_consent(true);
    // Each route() call replaces the reply for that path, while the server keeps recording every
    // request it receives.
    server_->route(ROUTE, 200, R"({"message": "Danke!", "rank": 3})");
    const HighscoreSubmission s = sample();
    const UploadResult r = upload(UploadKind::dialog, s);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.message, "Danke!");
    EXPECT_EQ(r.rank, 3);

    // An empty object gives the defaults: the consent upload falls back to "Score gespeichert!",
    // the dialog upload to "OK", both with rank 0.
    server_->route(ROUTE, 200, "{}");
    const UploadResult consent = upload(UploadKind::consent, s);
    EXPECT_TRUE(consent.success);
    EXPECT_EQ(consent.message, "Score gespeichert!");
    EXPECT_EQ(consent.rank, 0);
    EXPECT_EQ(upload(UploadKind::dialog, s).message, "OK");

    // One row with player_name, which global_row_name() reads back.
    server_->route(ROUTE, 200, R"({"scores": [{"player_name": "Ana", "fans": 10, "stage": 1, "reputation": 5}]})");
    const auto rows = scores(10);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(global_row_name(rows->front()), "Ana");

    const auto seen = server_->requests();
    // Four requests in the order made: three POSTs (dialog, consent, dialog) and the GET for the
    // list.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, ROUTE);
    EXPECT_EQ(seen[0].body, submission_body(s));
    EXPECT_EQ(seen[0].headers.at("content-type"), "application/json");
    // The dialog upload and the consent upload send different user agents; the list request sends
    // the same one as the consent upload.
    EXPECT_EQ(seen[0].headers.at("user-agent"), std::string("TonvelarWerkhof/") + VERSION);
    EXPECT_EQ(seen[1].headers.at("user-agent"), std::string("TonvelarWerkhof-DJ-Simulator/") + VERSION);
    EXPECT_EQ(seen[3].method, "GET");
    // The limit passed to get_scores goes into the query string.
    EXPECT_EQ(seen[3].path, ROUTE + "?limit=10");
    EXPECT_EQ(seen[3].headers.at("user-agent"), std::string("TonvelarWerkhof-DJ-Simulator/") + VERSION);
}

TEST_F(Highscores, EveryFailureEndsInATextOrAnEmptyList) {
    save_highscore_consent(true);
    // A redirect to the same server under the name localhost, a different origin from the base;
    // the host check in the loop shows it is never followed.
    const std::string other_origin = "Location: " + server_->base("localhost") + ROUTE + "\r\n";
    // A delay of -1 keeps the server silent so the 400 ms time-out fires; upload_text is checked
    // exactly unless prefix is set, because the rest of those texts comes from the network layer.
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string headers;
        int delay;
        std::string ca;  // empty: the throwaway CA
        QString upload_text;  // exact, or a prefix when `prefix`
        bool prefix;
    };
    const Case cases[] = {
        {"refused with a message", 400, R"({"message": "Name vergeben"})", "", 0, "", "Name vergeben", false},
        {"error status without JSON", 500, "<html>oops</html>", "", 0, "", "HTTP Error 500: Internal Server Error",
         false},
        {"success that is not JSON", 200, "<html>hi</html>", "", 0, "", "Fehler: ", true},
        {"success that is a list", 200, "[1, 2]", "", 0, "", "Fehler: ", true},
        {"redirect to another origin", 302, "", other_origin, 0, "", "Keine Verbindung: ", true},
        {"untrusted certificate", 200, "{}", "", 0, "/nonexistent/ca.pem", "Keine Verbindung: ", true},
        {"no answer in time", 200, "{}", "", -1, "", "Keine Verbindung: " + tq("hs_timed_out"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_->route(ROUTE, c.status, c.body, c.headers, c.delay);
        // Reset on every case; a CA path that does not exist makes the server's certificate fail
        // verification.
        media::cover_loader_settings().ca_file = c.ca.empty() ? pki_->ca_file() : std::filesystem::path(c.ca);
        // Index of this case's first request, so the host check below looks only at what this case
        // sent.
        const size_t before = server_->requests().size();
        const UploadResult r = upload(UploadKind::dialog, sample());
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.rank, 0);
        if (c.prefix) EXPECT_TRUE(r.message.startsWith(c.upload_text)) << r.message.toStdString();
        else EXPECT_EQ(r.message, c.upload_text);
        // The same reply is served to the list request, and every kind of failure must give an
        // empty list, never nullopt.
        const auto rows = scores(10);
        ASSERT_TRUE(rows);
        EXPECT_TRUE(rows->empty());
        // Nothing ever reaches the other origin.
        for (size_t i = before; i < server_->requests().size(); ++i)
            EXPECT_NE(server_->requests()[i].headers.at("host").rfind("localhost", 0), 0u);
    }

    // Wrong kinds in a success reply: the defaults, not a failure.
    media::cover_loader_settings().ca_file = pki_->ca_file();
    // Each field has the wrong type (message a number, rank a string, scores a number), and the
    // client keeps its defaults instead of failing.
    server_->route(ROUTE, 200, R"({"message": 5, "rank": "first", "scores": 7})");
    const UploadResult odd = upload(UploadKind::dialog, sample());
    EXPECT_TRUE(odd.success);
    EXPECT_EQ(odd.message, "OK");
    EXPECT_EQ(odd.rank, 0);
    EXPECT_TRUE(scores(10)->empty());

    // A hop within the same site is followed.
    server_->route(ROUTE, 302, "", "Location: /moved\r\n");
    // The target on the same origin serves one row, so a size of 1 proves the hop was followed.
    server_->route("/moved", 200, R"({"scores": [{"player_name": "Mo"}]})");
    EXPECT_EQ(scores(5)->size(), 1u);

    // No server at all, and a site that is not https: no connection, and
    // the second not even tried.
    media::cover_loader_settings().publisher_site = "https://127.0.0.1:9";
    EXPECT_TRUE(upload(UploadKind::dialog, sample()).message.startsWith("Keine Verbindung: "));
    media::cover_loader_settings().publisher_site = "http://" + server_->base().substr(8);
    const size_t before = server_->requests().size();
    EXPECT_TRUE(upload(UploadKind::dialog, sample()).message.startsWith("Keine Verbindung: "));
    EXPECT_TRUE(scores(10)->empty());
    EXPECT_EQ(server_->requests().size(), before);
}

TEST_F(Highscores, NothingIsSentWithoutConsent) {
    // The server would accept, so each failure below comes from the consent check, not from the
    // reply.
    server_->route(ROUTE, 200, "{}");
    EXPECT_FALSE(upload(UploadKind::dialog, sample()).success);
    EXPECT_TRUE(scores(10)->empty());
    // An explicit refusal also blocks the consent kind of upload.
    save_highscore_consent(false);
    EXPECT_FALSE(upload(UploadKind::consent, sample()).success);

    // Nor does the dialog ask for the list: it offers the consent instead.
    write_entries(3);
    // Local entries exist, so the offline state cannot come from an empty list.
    HighscoresDialog d(window(), &window());
    d.show();
    EXPECT_NE(d.findChild<QLabel*>("hs_global_offline"), nullptr);
    EXPECT_NE(d.findChild<QPushButton*>("hs_join"), nullptr);
    EXPECT_EQ(d.findChild<QPushButton*>("hs_upload"), nullptr);
    // Not even under way: the dialog holds no request that could go out later.
    EXPECT_TRUE(d.findChildren<QNetworkReply*>().isEmpty());
    EXPECT_EQ(d.findChild<QLabel*>("hs_global_wait"), nullptr);
    // Neither the client calls above nor the dialog reached the server.
    EXPECT_TRUE(server_->requests().empty());
}

// --- The highscores dialog ----------------------------------------------------

TEST_F(Highscores, LocalListShowsTheFirstTwentyAndShortensFans) {
    // 25 entries but only 20 rows; rows are numbered from 1, so row 20 exists and row 21 does not.
    write_entries(25);
    HighscoresDialog d(window(), &window());
    d.show();
    EXPECT_EQ(d.size(), QSize(680, 560));
    EXPECT_NE(d.findChild<QWidget*>("hs_local_row_20"), nullptr);
    EXPECT_EQ(d.findChild<QWidget*>("hs_local_row_21"), nullptr);
    QWidget* first = d.findChild<QWidget*>("hs_local_row_1");
    QWidget* second = d.findChild<QWidget*>("hs_local_row_2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(cell(first, 0)->text(), "#1");
    EXPECT_EQ(cell(first, 1)->text(), "DJ 1");
    // The score is grouped in threes with dots.
    EXPECT_EQ(cell(first, 2)->text(), "1.234.567");
    // 1500 fans becomes "1k", with the hundreds cut rather than rounded, while 999 stays in full.
    EXPECT_EQ(cell(first, 3)->text(), "1k");
    EXPECT_EQ(cell(second, 3)->text(), "999");
    // Reputation 67.9 shows as 67: cut, not rounded.
    EXPECT_EQ(cell(first, 4)->text(), "67");
    EXPECT_EQ(cell(first, 6)->text(), "07.03.2026");
}

TEST_F(Highscores, EmptyOrBrokenLocalListAndAnUploadWithNothingToSend) {
    save_highscore_consent(true);
    // Not JSON: the dialog must show an empty list instead of failing to open.
    write_file_atomic(highscore_path(), "{ not json");
    HighscoresDialog d(window(), &window());
    d.show();
    auto* empty = d.findChild<QLabel*>("hs_local_empty");
    ASSERT_NE(empty, nullptr);
    // The text for an empty list runs over exactly two lines.
    EXPECT_EQ(empty->text().count('\n'), 1);
    auto* up = d.findChild<QPushButton*>("hs_upload");
    ASSERT_NE(up, nullptr);
    // With consent but no entry, the click only sets the status text, and the button stays usable.
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(d.findChild<QLabel*>("hs_status")->text(), tq("no_scores_yet"));
    EXPECT_TRUE(up->isEnabled());
    // No POST reached the server; a GET for the global list may have.
    for (const auto& seen : server_->requests()) EXPECT_NE(seen.method, "POST");
}

TEST_F(Highscores, GlobalRowsFillInWhenTheListComesInTime) {
    save_highscore_consent(true);
    // "In time" is the dialog's own wait; a loaded machine must not make the
    // local server late.
    highscore_client_settings().list_timeout_ms = 30000;
    highscore_client_settings().dialog_list_wait_ms = 30000;
    // Kim has stage 7 and a reputation; Lu has no reputation key, to check the placeholder.
    server_->route(ROUTE, 200, R"({"scores": [
        {"player_name": "Kim", "fans": 1500, "stage": 7, "reputation": 67.9},
        {"player_name": "Lu", "fans": 999, "stage": 1}]})");
    HighscoresDialog d(window(), &window());
    d.show();
    // Rows appear only once the reply is in, so the test waits for them instead of checking right
    // after show().
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.findChild<QWidget*>("hs_global_row_1") != nullptr; }, 30000));
    QWidget* kim = d.findChild<QWidget*>("hs_global_row_1");
    QWidget* lu = d.findChild<QWidget*>("hs_global_row_2");
    ASSERT_TRUE(kim && lu);
    EXPECT_EQ(kim->findChild<QLabel*>("fans")->text(), "1k");
    // Stage 7 is shown by its name, not its number.
    EXPECT_EQ(kim->findChild<QLabel*>("stage")->text(), "INTERNATIONAL");
    EXPECT_EQ(kim->findChild<QLabel*>("rep")->text(), "Ruf 67");
    EXPECT_EQ(lu->findChild<QLabel*>("fans")->text(), "999");
    // A missing reputation shows a question mark after the prefix.
    EXPECT_EQ(lu->findChild<QLabel*>("rep")->text(), "Ruf ?");
    // The heading names the host of the configured site.
    EXPECT_TRUE(d.findChild<QLabel*>("hs_global_heading")->text().contains("127.0.0.1"));
    EXPECT_EQ(d.findChild<QLabel*>("hs_global_offline"), nullptr);
}

TEST_F(Highscores, ALateListIsDroppedAndAClosedDialogIsLeftAlone) {
    save_highscore_consent(true);
    // The request itself may run five seconds, but the dialog waits only 200 ms and the server
    // answers after 700 ms, so the dialog gives up first.
    highscore_client_settings().list_timeout_ms = 5000;
    highscore_client_settings().dialog_list_wait_ms = 200;
    server_->route(ROUTE, 200, R"({"scores": [{"player_name": "Late"}]})", "", 700);
    {
        HighscoresDialog d(window(), &window());
        d.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.findChild<QLabel*>("hs_global_offline") != nullptr; }, 2000));
        // The list is dropped, not merely left unread: no request of the
        // dialog's is still under way to fill the rows later.
        tvtest::flush_deletes();
        EXPECT_TRUE(d.findChildren<QNetworkReply*>().isEmpty());
        EXPECT_EQ(d.findChild<QWidget*>("hs_global_row_1"), nullptr);
        EXPECT_NE(d.findChild<QLabel*>("hs_global_offline"), nullptr);
    }
    // Closed while the list is still under way, modal as the start menu
    // runs it: the request goes with the dialog, so no answer can reach it.
    highscore_client_settings().dialog_list_wait_ms = 3000;
    server_->route(ROUTE, 200, R"({"scores": [{"player_name": "Late"}]})", "", -1);
    // QPointer turns null once the reply object is deleted, which the check after flush_deletes
    // relies on.
    QPointer<QNetworkReply> under_way;
    auto ran = tvtest::on_modal<HighscoresDialog>([&](HighscoresDialog& d) {
        under_way = d.findChild<QNetworkReply*>();
        EXPECT_TRUE(under_way) << "the list is asked for";
        QTest::mouseClick(d.findChild<QPushButton*>("hs_close"), Qt::LeftButton);
    });
    // Runs the dialog modally; the on_modal handler clicks close from inside its loop.
    show_highscores_dialog(window());
    EXPECT_TRUE(*ran);
    tvtest::flush_deletes();
    EXPECT_TRUE(under_way.isNull());
    // No crash was recorded while the reply was torn down with the dialog.
    EXPECT_EQ(tvtest::crash_entries(), 0);
}

TEST_F(Highscores, UploadFailureOffersARetryAndSuccessShowsTheRank) {
    save_highscore_consent(true);
    write_entries(2);
    // Status 400 with a message, served to both the upload and the list request.
    server_->route(ROUTE, 400, R"({"message": "Name ungueltig"})");
    HighscoresDialog d(window(), &window());
    d.show();
    auto* up = d.findChild<QPushButton*>("hs_upload");
    auto* status = d.findChild<QLabel*>("hs_status");
    ASSERT_TRUE(up && status);
    QTest::mouseClick(up, Qt::LeftButton);
    // While the request is under way the button is disabled and relabelled, and the status shows
    // the connecting text.
    EXPECT_FALSE(up->isEnabled());
    EXPECT_EQ(up->text(), tq("hs_uploading"));
    EXPECT_EQ(status->text(), tq("connecting"));
    // The button comes back only once the reply has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return up->isEnabled(); }, 3000));
    EXPECT_EQ(up->text(), tq("btn_retry"));
    EXPECT_EQ(status->text(), tq("error_msg", {{"msg", "Name ungueltig"}}));
    EXPECT_EQ(footer(), tq("upload_failed", {{"msg", "Name ungueltig"}}));
    // The list was refused too: the offline line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.findChild<QLabel*>("hs_global_offline") != nullptr; }, 3000));
    tvtest::settle_layout(&d);
    // Creates the picture folder under the build directory if it is missing.
    QDir().mkpath(TONVELAR_SCREENSHOT_DIR);
    d.grab().save(QString(TONVELAR_SCREENSHOT_DIR) + "/highscores_upload_failed_de.png");

    // The best local entry went out: it keeps no stage and no weeks.
    Json body;
    // The last POST wins, in case more than one went out.
    for (const auto& seen : server_->requests())
        if (seen.method == "POST") body = parse_json(seen.body);
    ASSERT_TRUE(body.is_object());
    EXPECT_EQ(body["player_name"], "DJ 1");
    // Local entries have no stage or weeks, so zero is sent for both; the 1500 fans come from
    // entry 0, the highest score.
    EXPECT_EQ(body["stage"], 0);
    EXPECT_EQ(body["weeks"], 0);
    EXPECT_EQ(body["fans"], 1500);

    // Now the server accepts with rank 4 and no message.
    server_->route(ROUTE, 200, R"({"rank": 4})");
    QTest::mouseClick(up, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return up->text() == tq("hs_uploaded"); }, 3000));
    // After success the button stays disabled, so the same entry cannot be sent a second time.
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(status->text().startsWith(tq("msg_rank_worldwide", {{"rank", 4}})));
    // The status also names the site's highscore page on the local host.
    EXPECT_TRUE(status->text().contains("127.0.0.1/highscore"));
    EXPECT_EQ(footer(), tq("msg_rank_worldwide", {{"rank", 4}}));
}

TEST_F(Highscores, RunningGameAddsItsStandingAndUploadsItWhenItLeads) {
    save_highscore_consent(true);
    server_->route(ROUTE, 200, R"({"rank": 1})");
    // start_game puts a running game in the window whose first player is named TESTER, as the body
    // check below confirms.
    tvtest::start_game(window());
    Player& p = window().gs()->players.front();
    // Weeks and stage are set so the body can show they come from the running game, not from the
    // local list.
    p.weeks_played = 12;
    p.stage = 2;
    auto ran = tvtest::on_modal<HighscoresDialog>([&](HighscoresDialog& d) {
        // The running game's standing is already in the local list when the dialog opens.
        EXPECT_NE(d.findChild<QWidget*>("hs_local_row_1"), nullptr);
        // The standing just entered ties the career; a better one leads.
        p.reputation += 1;
        QTest::mouseClick(d.findChild<QPushButton*>("hs_upload"), Qt::LeftButton);
        // First the request must reach the server, then the button must show it was sent.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !server_->requests().empty(); }, 3000));
        auto* up = d.findChild<QPushButton*>("hs_upload");
        EXPECT_TRUE(QTest::qWaitFor([&] { return up->text() == tq("hs_uploaded"); }, 3000));
        d.accept();
    });
    show_highscores_dialog(window());
    EXPECT_TRUE(*ran);
    // Only one entry although the dialog added the standing, and it is marked as still running.
    const Json entries = load_highscores()["entries"];
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["condition"], "laufend");
    Json body;
    for (const auto& seen : server_->requests())
        if (seen.method == "POST") body = parse_json(seen.body);
    // The body carries the live player's name, stage and weeks.
    EXPECT_EQ(body["player_name"], "TESTER");
    EXPECT_EQ(body["stage"], 2);
    EXPECT_EQ(body["weeks"], 12);

    // Back in the menu the game no longer runs: no further entry.
    window().gs()->phase = "menu";
    auto again = tvtest::on_modal<HighscoresDialog>([](HighscoresDialog& d) { d.accept(); });
    show_highscores_dialog(window());
    EXPECT_TRUE(*again);
    EXPECT_EQ(load_highscores()["entries"].size(), 1u);
}

// --- The consent dialog -------------------------------------------------------

TEST_F(Highscores, ConsentRefusesShortNamesAndAnUncheckedBoxAndStoresADecline) {
    window();  // agreed to before the file breaks
    const std::string broken = "{ broken";
    // Broken JSON in the home config: consent reads as absent, and nothing may overwrite the file.
    write_file_atomic(home_config_path(), broken);
    // A broken configuration: no consent, and it stays as it was.
    auto first = tvtest::on_modal<HighscoresDialog>([](HighscoresDialog& d) {
        EXPECT_NE(d.findChild<QPushButton*>("hs_join"), nullptr);
        d.reject();
    });
    show_highscores_dialog(window());
    EXPECT_TRUE(*first);
    // The file is byte for byte the same after the dialog was dismissed.
    EXPECT_EQ(read_file(home_config_path()), broken);
    // Agreeing cannot be stored over it: the dialog says so and stays.
    auto unstored = tvtest::on_modal<ConsentDialog>([&](ConsentDialog& d) {
        QTest::keyClicks(d.findChild<QLineEdit*>("consent_name"), "Kim");
        d.findChild<QCheckBox*>("consent_box")->setChecked(true);
        QTest::mouseClick(d.findChild<QPushButton*>("consent_submit"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.findChild<QLabel*>("consent_feedback")->text(), tq("consent_not_saved"));
        d.reject();
    });
    // _consent_dialog returns false when it ends without a stored consent.
    EXPECT_FALSE(_consent_dialog(window()));
    EXPECT_TRUE(*unstored);
    EXPECT_EQ(read_file(home_config_path()), broken);
    // Removing the file gives the rest of the test a config that can be written.
    std::filesystem::remove(home_config_path());

    auto ran = tvtest::on_modal<ConsentDialog>([&](ConsentDialog& d) {
        // At least its first size; taller where the texts need it.
        EXPECT_EQ(d.width(), 560);
        EXPECT_GE(d.height(), 520);
        auto* name = d.findChild<QLineEdit*>("consent_name");
        auto* box = d.findChild<QCheckBox*>("consent_box");
        auto* submit = d.findChild<QPushButton*>("consent_submit");
        auto* feedback = d.findChild<QLabel*>("consent_feedback");
        EXPECT_EQ(name->text(), "");  // no game running
        QTest::keyClicks(name, "Kim");
        // Name typed but box unchecked: the consent error shows both in the dialog and in the
        // footer.
        QTest::mouseClick(submit, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(feedback->text(), tq("setup_consent_error"));
        EXPECT_EQ(footer(), tq("setup_consent_error"));

        name->clear();
        // " K " is refused as too short even with the box ticked, and no consent is stored.
        QTest::keyClicks(name, " K ");
        QTest::mouseClick(d.findChild<QLabel*>("consent_box_text"), Qt::LeftButton);  // the text ticks the box
        EXPECT_TRUE(box->isChecked());
        QTest::mouseClick(submit, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(feedback->text(), tq("name_too_short"));
        EXPECT_FALSE(has_consent());

        // Declining closes the dialog and stores the refusal.
        QTest::mouseClick(d.findChild<QPushButton*>("consent_decline"), Qt::LeftButton);
    });
    EXPECT_FALSE(_consent_dialog(window()));
    EXPECT_TRUE(*ran);
    const Json cfg = load_config();
    EXPECT_EQ(cfg["highscore_consent"], false);
    // The refusal is stored together with a date string of ten characters.
    EXPECT_EQ(cfg["highscore_consent_date"].get<std::string>().size(), 10u);

    // The next dialog offers the consent again, and its button leads there.
    auto offered = tvtest::on_modal<HighscoresDialog>([](HighscoresDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>("hs_join"), Qt::LeftButton);
    });
    show_highscores_dialog(window());
    EXPECT_TRUE(*offered);
    bool consent_shown = false;
    // The consent dialog opens only after the highscores dialog has returned, so it is caught by a
    // handler armed afterwards and waited for.
    auto follow = tvtest::on_modal<ConsentDialog>([&](ConsentDialog& d) {
        consent_shown = true;
        d.reject();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return consent_shown; }, 2000));
    // Refusing and being offered consent again sent nothing.
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(Highscores, ConsentWithoutAGameStoresItAndWithAGameUploadsUnderTheTypedName) {
    window();  // before the pollers: a new window stops them
    server_->route(ROUTE, 200, R"({"rank": 7})");
    // agree builds a handler that replaces the name, ticks the box with click() and submits.
    auto agree = [](const QString& typed) {
        return [typed](ConsentDialog& d) {
            auto* name = d.findChild<QLineEdit*>("consent_name");
            name->clear();
            QTest::keyClicks(name, typed);
            d.findChild<QCheckBox*>("consent_box")->click();
            QTest::mouseClick(d.findChild<QPushButton*>("consent_submit"), Qt::LeftButton);
        };
    };
    auto ran = tvtest::on_modal<ConsentDialog>(agree("Kim"));
    // Without a running game the consent is stored and nothing is uploaded; the footer says there
    // is no active game.
    EXPECT_TRUE(_consent_dialog(window()));
    EXPECT_TRUE(*ran);
    EXPECT_TRUE(has_consent());
    EXPECT_EQ(footer(), tq("no_active_game"));
    EXPECT_TRUE(server_->requests().empty());

    tvtest::start_game(window());
    std::string prefilled;
    auto second = tvtest::on_modal<ConsentDialog>([&](ConsentDialog& d) {
        prefilled = d.findChild<QLineEdit*>("consent_name")->text().toStdString();
        agree("Neuer Name")(d);
    });
    EXPECT_TRUE(_consent_dialog(window()));
    EXPECT_TRUE(*second);
    // With a game running, the name field starts out with the player's name.
    EXPECT_EQ(prefilled, "TESTER");
    ASSERT_TRUE(QTest::qWaitFor([&] { return footer().startsWith(tq("hs_uploaded_as_prefix")); }, 3000));
    // The footer joins the prefix, the typed name followed by a quote and "! ", and the rank text.
    EXPECT_EQ(footer(), tq("hs_uploaded_as_prefix") + "Neuer Name'! " + tq("msg_rank_worldwide", {{"rank", 7}}));
    const auto seen = server_->requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(parse_json(seen[0].body)["player_name"], "Neuer Name");
    EXPECT_EQ(seen[0].headers.at("user-agent"), std::string("TonvelarWerkhof-DJ-Simulator/") + VERSION);
    // The typed name goes into the upload only; the player keeps TESTER.
    EXPECT_EQ(window().gs()->players.front().name, "TESTER");
}

TEST_F(Highscores, NameFieldHoldsFortyCodePointsWhateverThePlaneOfTheCharacters) {
    ConsentDialog d(window(), &window());
    d.show();
    auto* name = d.findChild<QLineEdit*>("consent_name");
    name->setFocus();
    std::string pasted;
    for (int i = 0; i < 45; ++i) pasted += "\xF0\x9F\x8E\xA7";  // 45 headphones, 90 UTF-16 units
    QApplication::clipboard()->setText(QString::fromStdString(pasted));
    // Ctrl+V pastes 45 characters, but the field keeps 40, counted in code points rather than
    // UTF-16 units.
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(utf8::length(name->text().toStdString()), 40u);
    // At the limit a further typed key is refused.
    QTest::keyClicks(name, "x");
    EXPECT_EQ(utf8::length(name->text().toStdString()), 40u);
}

// --- Pictures ---------------------------------------------------------------

TEST_F(Highscores, Screenshots) {
    const QString dir = QString(TONVELAR_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    write_entries(12);
    server_->route(ROUTE, 200, R"({"scores": [
        {"player_name": "Kim Wagner", "fans": 154000, "stage": 4, "reputation": 97.2},
        {"player_name": "Lu", "fans": 52000, "stage": 4, "reputation": 88},
        {"player_name": "Jürgen", "fans": 12345, "stage": 3, "reputation": 70},
        {"player_name": "Ana", "fans": 999, "stage": 1}]})");
    // Long waits so the rows still appear on a slow machine.
    highscore_client_settings().list_timeout_ms = 30000;
    highscore_client_settings().dialog_list_wait_ms = 30000;
    // For each language, consent is stored for the picture with rows and withdrawn for the offline
    // and consent pictures.
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        save_highscore_consent(true);
        {
            HighscoresDialog d(window(), &window());
            d.show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return d.findChild<QWidget*>("hs_global_row_1") != nullptr; }, 30000));
            tvtest::settle_layout(&d);
            EXPECT_TRUE(d.grab().save(dir + QString("/highscores_rows_%1.png").arg(lang)));
        }
        save_highscore_consent(false);
        {
            HighscoresDialog d(window(), &window());
            d.show();
            tvtest::settle_layout(&d);
            EXPECT_TRUE(d.grab().save(dir + QString("/highscores_offline_%1.png").arg(lang)));
        }
        {
            ConsentDialog d(window(), &window());
            d.show();
            tvtest::settle_layout(&d);
            EXPECT_TRUE(d.grab().save(dir + QString("/consent_%1.png").arg(lang)));
        }
    }
}
