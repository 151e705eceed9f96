// What leaves the computer for the online highscore list, byte for byte,
// and how the list's rows read when the service sends odd values.
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/config_files.hpp"
#include "core/game/highscore_submission.hpp"
#include "core/player/player.hpp"

using namespace tv;

TEST(HighscoreSubmission, PlayerBodyIsExactAsciiJsonWithTheNameCutToFortyCodePoints) {
    // 50 code points: "Jürgen", a blank, a headphone sign beyond the BMP, 32
    // x and 10 y; the cut keeps the x and drops every y.
    const std::string name = "J\xC3\xBCrgen \xF0\x9F\x8E\xA7" + std::string(32, 'x') + std::string(10, 'y');
    Player p(name, "#FF0000");
    p.stage = 2;
    p.fans_local = 12000;
    p.fans_social = 345;
    p.reputation = 67.9;
    p.money = -1234.56;
    p.weeks_played = 30;

    // The second argument is the version written into the body; an optional third argument
    // overrides the name, as shown at the end of the test.
    const HighscoreSubmission s = submission_from_player(p, "6.7.42");
    EXPECT_EQ(s.player_name, "J\xC3\xBCrgen \xF0\x9F\x8E\xA7" + std::string(32, 'x'));
    EXPECT_EQ(submission_body(s),
              "{\"player_name\":\"J\\u00fcrgen \\ud83c\\udfa7" + std::string(32, 'x') +
                  "\",\"stage\":2,\"fans\":12345,\"reputation\":67,\"money\":-1234,\"weeks\":30,"
                  "\"version\":\"6.7.42\",\"consent\":true}");
    // Building the submission reads the player without changing it; only the submission's copy of
    // the name is cut.
    EXPECT_EQ(p.name, name);  // the player keeps the full name

    // The typed name of the consent dialog replaces the player's own.
    EXPECT_EQ(submission_from_player(p, "v", std::string("DJ Neu")).player_name, "DJ Neu");
}

// Reputation is capped at 100 before the fraction is dropped, so 150.7 gives 100 while 99.99 gives
// 99. Money has no cap. Both are cut toward zero, so -0.99 gives 0 and -3.5 gives -3 rather than
// -4, and a negative reputation is kept.
TEST(HighscoreSubmission, ReputationIsCappedAndWholeNumbersCutTowardZero) {
    struct Case {
        double rep, money;
        long long want_rep, want_money;
    };
    const Case cases[] = {
        {100.0, 0.99, 100, 0}, {150.7, -0.99, 100, 0}, {99.99, 1e6 + 0.5, 99, 1000000}, {-3.5, -7.9, -3, -7},
    };
    for (const Case& c : cases) {
        // Tags every failure with the reputation of its case, since the loop runs all four cases
        // in one test.
        SCOPED_TRACE(c.rep);
        Player p("A", "#FFFFFF");
        p.reputation = c.rep;
        p.money = c.money;
        const HighscoreSubmission s = submission_from_player(p, "x");
        EXPECT_EQ(s.reputation, c.want_rep);
        EXPECT_EQ(s.money, c.want_money);
    }
}

// A locally saved entry has no stage or week count, so both go out as 0. Its "score", "gigs" and
// "years" keys do not appear in the body, and its fractional fans, rep and money are truncated
// like a player's.
TEST(HighscoreSubmission, LocalEntrySendsNoStageAndNoWeeks) {
    const Json entry = {{"name", "Ana"}, {"score", 9000}, {"fans", 1500.7}, {"rep", 42.9},
                        {"money", -20.5}, {"gigs", 17}, {"years", 3}};
    const HighscoreSubmission s = submission_from_entry(entry, "6.7.42", "Spieler");
    EXPECT_EQ(submission_body(s),
              "{\"player_name\":\"Ana\",\"stage\":0,\"fans\":1500,\"reputation\":42,\"money\":-20,\"weeks\":0,"
              "\"version\":\"6.7.42\",\"consent\":true}");

    // Missing or wrongly typed fields: the fallback name and zeros, never a throw.
    const HighscoreSubmission odd =
        submission_from_entry(Json{{"name", 7}, {"fans", "many"}, {"rep", nullptr}}, "v", "Spieler");
    // The name falls back to the third argument whenever "name" is not a string, here the number
    // 7.
    EXPECT_EQ(odd.player_name, "Spieler");
    EXPECT_EQ(odd.fans, 0);
    EXPECT_EQ(odd.reputation, 0);
    // An array in place of an object also yields the fallback name rather than an exception.
    EXPECT_EQ(submission_from_entry(Json::array(), "v", "Spieler").player_name, "Spieler");
}

// One row is kept per list element, even for a bare string, so count and order match the reply.
// Unreadable fields show "?". Reputation 67.9 shows "67" and fans 1500 show "1k". Stage 2.6 reads
// as stage 2, and -2 or a missing stage shows the lowest stage name.
TEST(GlobalScores, RowsReadWhateverTheServiceSendsAndShowTheirTexts) {
    const Json reply = parse_json(R"({"scores": [
        {"player_name": "Kim", "fans": 1500, "stage": 7, "reputation": 67.9},
        {"player_name": 12, "fans": "lots", "stage": -2},
        "not a row",
        {"player_name": "Lu", "fans": 999, "stage": 2.6, "reputation": 100}
    ]})");
    const auto rows = read_global_scores(reply);
    // ASSERT rather than EXPECT, because the loop indexes the four-entry want[] by rows.size().
    ASSERT_EQ(rows.size(), 4u);

    struct Want {
        const char *name, *fans, *rep, *stage;
    };
    const Want want[] = {
        {"Kim", "1k", "67", "INTERNATIONAL"},
        {"?", "?", "?", "BEDROOM DJ"},
        {"?", "?", "?", "BEDROOM DJ"},
        {"Lu", "999", "100", "REGIONAL ACT"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(global_row_name(rows[i]), want[i].name);
        // fans is optional and fans_short takes a number, so the test prints "?" itself when the
        // value is absent.
        EXPECT_EQ(rows[i].fans ? fans_short(*rows[i].fans) : "?", want[i].fans);
        EXPECT_EQ(reputation_text(rows[i].reputation), want[i].rep);
        EXPECT_EQ(stage_name_clamped(rows[i].stage), want[i].stage);
    }

    // Anything but an object with a list gives no rows.
    for (const char* text : {"[]", "{}", R"({"scores": {"a": 1}})", "null", R"({"scores": "x"})"})
        EXPECT_TRUE(read_global_scores(parse_json(text)).empty()) << text;
}

TEST(GlobalScores, FansShortenFromOneThousand) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {999.9, "999"}, {1000, "1k"}, {1500, "1k"}, {123456, "123k"}, {2e6, "2000k"}};
    for (const auto& [fans, text] : cases) EXPECT_EQ(fans_short(fans), text) << fans;
}

// Wrongly typed fields are dropped, not converted: a numeric message or a text rank leaves its
// optional empty, just like a missing key.
TEST(HighscoreSubmission, ReplyKeepsOnlyAMessageTextAndAWholeRank) {
    SubmissionReply r = read_submission_reply(parse_json(R"({"message": "Danke", "rank": 12})"));
    EXPECT_EQ(r.message, "Danke");
    EXPECT_EQ(r.rank, 12);
    r = read_submission_reply(parse_json(R"({"message": 5, "rank": "first"})"));
    EXPECT_FALSE(r.message);
    EXPECT_FALSE(r.rank);
    r = read_submission_reply(parse_json("{}"));
    EXPECT_FALSE(r.message);
    EXPECT_FALSE(r.rank);
}

// Starts from no home config. Saving consent merges into the file written by update_home_config,
// so the unrelated keys survive.
TEST(HighscoreConsent, DecisionIsStoredWithTheDateBesideOtherKeys) {
    EXPECT_FALSE(has_consent());  // no file yet
    ASSERT_TRUE(update_home_config(Json{{"eula_accepted", true}, {"hide_catalog_hint", true}}));

    ASSERT_TRUE(save_highscore_consent(true));
    EXPECT_TRUE(has_consent());
    Json cfg = load_config();
    EXPECT_EQ(cfg["eula_accepted"], true);
    EXPECT_EQ(cfg["hide_catalog_hint"], true);
    // The stored date is the day the test runs, so only its length and dash positions can be
    // checked.
    const std::string date = cfg["highscore_consent_date"].get<std::string>();
    ASSERT_EQ(date.size(), 10u);  // YYYY-MM-DD
    EXPECT_EQ(date[4], '-');
    EXPECT_EQ(date[7], '-');

    // A refusal overwrites the flag and dates the new decision too.
    update_home_config(Json{{"highscore_consent_date", "2000-01-01"}});
    // The old date written just before is replaced, so after the refusal the stored date equals
    // the one read above.
    ASSERT_TRUE(save_highscore_consent(false));
    EXPECT_FALSE(has_consent());
    cfg = load_config();
    EXPECT_EQ(cfg["highscore_consent"], false);
    EXPECT_EQ(cfg["highscore_consent_date"], date);
    EXPECT_EQ(cfg["eula_accepted"], true);

    // Only a real true counts.
    update_home_config(Json{{"highscore_consent", "yes"}});
    // has_consent wants the JSON boolean true; the string "yes" counts as no consent.
    EXPECT_FALSE(has_consent());
}

// An unparsable config reads as an empty object, so the true inside the broken text is never seen.
// Saving then returns false instead of replacing the file, which stays byte for byte as written.
TEST(HighscoreConsent, BrokenConfigFileMeansNoConsentAndIsNeverRewritten) {
    const std::string broken = "{ \"highscore_consent\": true, oops";
    // Written with the raw file helper, so the file holds text that is not valid JSON.
    write_file_atomic(home_config_path(), broken);
    EXPECT_FALSE(has_consent());
    EXPECT_EQ(load_config(), Json::object());
    EXPECT_FALSE(save_highscore_consent(true));
    EXPECT_EQ(read_file(home_config_path()), broken);
    EXPECT_FALSE(has_consent());
}
