// The year report, the local highscore list and the achievements.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "core/base/deferred_write.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/game/achievements.hpp"
#include "core/game/game_state.hpp"
#include "core/game/highscores.hpp"
#include "core/game/stats.hpp"
#include "core/game/year_report.hpp"
#include "support/file_faults.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

// Builds a track marked released in week `week` with `streams` plays; the year report counts it
// only if that week falls in the report's year, while stream totals count it regardless.
Track released(const std::string& title, long long streams, int week) {
    Track tr(title, "Techno", 0.5, "Ana", 1);
    tr.released = true;
    tr.release_week = week;
    tr.streams = streams;
    return tr;
}

// Appends one snapshot holding a single player's figures to `stat_history`; the year report picks
// its start and end from these by week and by player name, so the order and names given here
// decide its numbers.
void snapshot(GameState& gs, int week, const std::string& name, long long fans, double earned, double rep,
              double money = 0) {
    StatSnapshot s;
    s.week = week;
    StatFigures f;
    f.fans = fans;
    f.earned = earned;
    f.rep = rep;
    f.money = money;
    s.players.emplace_back(name, f);
    gs.stat_history.push_back(s);
}

// Runs `step` with the highscores' folder read-only. Root writes anywhere:
// it plays the part of an ordinary user meanwhile.
template <class F>
void in_a_read_only_folder(F step) {
    // The highscore file's parent folder is the one made read-only below; `step` must touch the
    // list only through this folder.
    const fs::path dir = highscore_path().parent_path();
    // Group and others lose write on the test home, so after the euid switch below no write bit
    // there lets the other user create files.
    fs::permissions(tvtest::test_home(), fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root ignores mode bits, so without the switch below the write in `step` would succeed and
    // the test would prove nothing.
    const bool as_root = ::geteuid() == 0;
    if (as_root) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    // `step` runs under the reduced permissions; exceptions it lets through skip the restore
    // below, so callers catch inside it.
    step();
    if (as_root) {
        // The effective user goes back to root before the mode change, since only the owner or
        // root may change the folder's permissions.
        ASSERT_EQ(::seteuid(0), 0);
    }
    // Owner rights are added back so later tests can write, replace and remove the list in this
    // folder.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
}

}  // namespace

// ---- year report -----------------------------------------------------------

TEST(YearReport, SpansTheYearsSnapshotsAndReleases) {
    GameState gs;
    Player p("Ana", "#fff");
    p.gigs_played = 17;
    p.tracks = {released("Alt", 9000, 40), released("A", 500, 60), released("B", 700, 70),
                released("C", 700, 80), Track("Demo", "Techno", 0.5, "Ana", 1)};
    p.tracks.back().streams = 3;
    snapshot(gs, 52, "Ana", 10, 1, 1);
    snapshot(gs, 53, "Ana", 100, 50.5, 10.04, 20);
    snapshot(gs, 60, "Rex", 1, 1, 1);
    snapshot(gs, 103, "Ana", 900, 1050.75, 20.06, 333.33);
    snapshot(gs, 105, "Ana", 5000, 9999, 50);

    // Year 2 is expected to cover weeks 53 to 104: the week-52 and week-105 snapshots fall outside
    // it, and Rex's week-60 snapshot is skipped by name.
    const auto r = generate_year_report(p, gs, 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->year, 2);
    EXPECT_EQ(r->player, "Ana");
    // Fans come from the first and last in-year snapshots of Ana: 100 at week 53 and 900 at week
    // 103, so the gain is 800.
    EXPECT_EQ(r->fan_start, 100);
    EXPECT_EQ(r->fan_end, 900);
    EXPECT_EQ(r->fan_gain, 800);
    // Money earned is the difference of the cumulative `earned` figures, 1050.75 - 50.5 = 1000.25,
    // while `money_end` is the last snapshot's money as it stands.
    EXPECT_DOUBLE_EQ(r->money_earned, 1000.25);
    EXPECT_DOUBLE_EQ(r->money_end, 333.33);
    // Reputation is rounded to one decimal: 10.04 gives 10.0 and 20.06 gives 20.1.
    EXPECT_DOUBLE_EQ(r->rep_start, 10.0);
    EXPECT_DOUBLE_EQ(r->rep_end, 20.1);
    EXPECT_EQ(r->gigs_total, 17);
    // A, B and C were released in weeks 60, 70 and 80; Alt (week 40) is in year 1 and Demo was
    // never released.
    EXPECT_EQ(r->tracks_year, 3);
    EXPECT_EQ(r->best_track, "B");  // the first of equals
    EXPECT_EQ(r->best_streams, 700);
    EXPECT_EQ(r->stage_end, "BEDROOM DJ");
    // The total spans every track of the player, unreleased and other years included: 9000 + 500 +
    // 700 + 700 + 3 = 10903.
    EXPECT_EQ(r->total_streams, 10903);

    std::vector<std::string> keys;
    const Json d = r->to_dict();
    // Collecting the keys in iteration order checks that `to_dict` emits its fields in exactly
    // this order, not merely this set.
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"year", "player", "fan_start", "fan_end", "fan_gain", "money_earned",
                                              "money_end", "rep_start", "rep_end", "gigs_total", "tracks_year",
                                              "best_track", "best_streams", "stage_end", "total_streams"}));
}

TEST(YearReport, NothingWithoutTheYearOrThePlayerAndADashWithoutReleases) {
    GameState gs;
    Player p("Ana", "#fff");
    snapshot(gs, 10, "Rex", 1, 1, 1);
    // Only Rex has a snapshot, so year 1 yields no report; year 3 has no snapshot at all.
    EXPECT_FALSE(generate_year_report(p, gs, 1));
    EXPECT_FALSE(generate_year_report(p, gs, 3));

    snapshot(gs, 11, "Ana", 50, 0, 5);
    // One in-year snapshot of Ana is enough for a report; with no releases the best track is an en
    // dash and its streams zero.
    const auto r = generate_year_report(p, gs, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tracks_year, 0);
    EXPECT_EQ(r->best_track, "\u2013");
    EXPECT_EQ(r->best_streams, 0);
}

// ---- highscores ------------------------------------------------------------

TEST(Highscores, ScoreWeighsReputationMost) {
    Player p("Ana", "#fff");
    // A fresh player with reputation 5 scores 5025; with the other figures fixed each reputation
    // point adds 1000, as the career test's 9025 at reputation 9 shows.
    EXPECT_EQ(_calc_score(p), 5025);  // a new player
    p.fans_local = 1234;
    p.total_earned = 5678.90;
    p.reputation = 42.5;
    p.gigs_played = 17;
    p.tracks = {released("A", 12000, 1), released("B", 345, 1)};
    EXPECT_EQ(_calc_score(p), 44036);
}

TEST(Highscores, UnusableFilesReadAsEmptyAndBadEntriesAreDropped) {
    struct Case {
        const char* content;  // nullptr: no file
        // Number of entries `load_highscores` keeps from this content.
        size_t kept;
        bool kept_beside;  // unreadable: moved aside whole before the new list is written
    };
    // Arrays nested 65 deep; the case expects such a file to be read as unusable and moved aside.
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    const std::string twenty = [] {
        std::string s = R"({"entries": [)";
        for (int i = 0; i < 20; ++i) s += R"({"score": 100, "name": "x"},)";
        // The trailing comma makes the whole file invalid JSON, so all twenty entries are lost and
        // the file is moved aside.
        return s + "]}";  // one trailing comma from a hand edit
    }();
    const Case cases[] = {
        {nullptr, 0, false},
        {"{ broken", 0, true},
        {"[1, 2]", 0, true},
        {"{}", 0, false},
        {R"({"entries": 5})", 0, true},
        {R"({"entries": [{"score": "x"}, {"name": "a"}, 3, {"score": 100, "name": "b"}, {"score": 7.5}]})", 2, false},
        {twenty.c_str(), 0, true},
        {deep.c_str(), 0, true},
    };
    GameState gs;
    Player p("Ana", "#fff");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content ? std::string(c.content).substr(0, 40) : "(missing)");
        std::error_code ec;
        // The list and any copies moved aside by the previous case are removed, so each case
        // starts with only its own file.
        fs::remove(highscore_path(), ec);
        for (const fs::path& old : tvtest::kept_beside(highscore_path())) fs::remove(old, ec);
        if (c.content) write_file_atomic(highscore_path(), c.content);
        const Json list = load_highscores();
        // Loading creates the highscore folder even when there is no file to read.
        EXPECT_TRUE(fs::is_directory(highscore_path().parent_path()));
        ASSERT_TRUE(list["entries"].is_array());
        EXPECT_EQ(list["entries"].size(), c.kept);

        // The next entry is written; a list that could not be read stays
        // beside it byte for byte.
        save_highscore(p, gs, "laufend");
        // Saving always adds the new entry to whatever was kept, so the count is one more than
        // `kept`.
        EXPECT_EQ(read_json_file(highscore_path())["entries"].size(), c.kept + 1);
        const auto kept = tvtest::kept_beside(highscore_path());
        ASSERT_EQ(kept.size(), c.kept_beside ? 1u : 0u);
        if (c.kept_beside) {
            EXPECT_EQ(read_file(kept[0]), c.content);
        }
        // No temporary file of the atomic write may remain once the save returns.
        EXPECT_TRUE(tvtest::temporaries_of(highscore_path()).empty());
    }
}

TEST(Highscores, KeepsTheBestTwentyInAsciiWithFloatsKept) {
    GameState gs;
    gs.current_week = 60;
    Player p("J\u00f6rg", "#fff");
    const HighscoreEntry first = save_highscore(p, gs, "laufend");
    EXPECT_EQ(first.score, 5025);
    // Week 60 lies in the second year, so the entry records 2 years.
    EXPECT_EQ(first.years, 2);

    const std::string text = read_file(highscore_path());
    for (unsigned char ch : text) EXPECT_LT(ch, 0x80);
    EXPECT_NE(text.find("J\\u00f6rg"), std::string::npos);
    // Whole-number money and reputation keep their decimal point, so they read back as floats
    // rather than integers.
    EXPECT_NE(text.find("\"money\": 800.0"), std::string::npos);
    EXPECT_NE(text.find("\"rep\": 5.0"), std::string::npos);
    const Json e = read_json_file(highscore_path())["entries"][0];
    std::vector<std::string> keys;
    for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "score", "fans", "money", "rep", "gigs", "streams", "years",
                                              "condition", "date"}));
    // The date is stored as a ten-character string.
    EXPECT_EQ(e["date"].get<std::string>().size(), 10u);

    // Nineteen better ones, then an equal one that stays behind the older.
    for (int i = 1; i <= 19; ++i) {
        Player q("P" + std::to_string(i), "#fff");
        // Reputations 6 to 24 all beat the first entry's 5, so P19 ends up first.
        q.reputation = 5 + i;
        save_highscore(q, gs, "laufend");
    }
    Player same("Same", "#fff");
    save_highscore(same, gs, "laufend");
    Json list = read_json_file(highscore_path())["entries"];
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0]["name"], "P19");
    EXPECT_EQ(list[19]["name"], "J\u00f6rg");

    // A lower one is written and cut away again.
    Player low("Low", "#fff");
    low.reputation = 0;
    save_highscore(low, gs, "laufend");
    // An entry below all twenty is cut, leaving the list exactly as it was.
    EXPECT_EQ(read_json_file(highscore_path())["entries"], list);
}

TEST(Highscores, AHandEditCountsFromTheNextEntryAndAnUnchangedListIsNotWrittenAgain) {
    GameState gs;
    Player p("Ana", "#fff");
    save_highscore(p, gs, "laufend");

    // Edited by hand in place, its time put back: still read again.
    const auto time = fs::last_write_time(highscore_path());
    {
        std::ofstream out(highscore_path(), std::ios::binary | std::ios::trunc);
        out << R"({"entries": [{"name": "Hand", "score": 1000000000}]})";
    }
    // The modification time is restored, yet the hand edit is still read, so loading does not rely
    // on the file's time to notice changes.
    fs::last_write_time(highscore_path(), time);
    EXPECT_EQ(load_highscores()["entries"][0]["name"], "Hand");
    save_highscore(p, gs, "laufend");
    Json list = read_json_file(highscore_path())["entries"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "Hand");

    // Twenty better ones; a lower entry then leaves the very file in place.
    for (int i = 1; i <= 20; ++i) {
        Player q("P" + std::to_string(i), "#fff");
        q.reputation = 50 + i;
        save_highscore(q, gs, "laufend");
    }
    struct stat before{};
    ASSERT_EQ(::stat(highscore_path().c_str(), &before), 0);
    save_highscore(p, gs, "laufend");
    struct stat after{};
    ASSERT_EQ(::stat(highscore_path().c_str(), &after), 0);
    // The same inode shows the file was not replaced: a save that leaves the list unchanged writes
    // nothing.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(load_highscores()["entries"].size(), 20u);

    // Removed by hand: the next entry starts a new list.
    fs::remove(highscore_path());
    // A removed file reads as an empty list, and the next save starts a new one.
    EXPECT_TRUE(load_highscores()["entries"].empty());
    save_highscore(p, gs, "laufend");
    EXPECT_EQ(read_json_file(highscore_path())["entries"].size(), 1u);
}

// A career holds one entry, its best week: a better week takes its place, a
// worse one leaves it. Another career of the same name is an entry of its
// own, and the entries of an older list, which name no career, stay.
TEST(Highscores, OneEntryPerCareerHoldingItsBest) {
    fs::create_directories(highscore_path().parent_path());
    {
        std::ofstream out(highscore_path(), std::ios::binary | std::ios::trunc);
        // Entries without a `career` field, as an older list holds them; both must survive
        // untouched.
        out << R"({"entries": [{"name": "Ana", "score": 8000}, {"name": "Ana", "score": 6000}]})";
    }
    GameState gs;
    gs.career_id = "aaa111";
    Player p("Ana", "#fff");
    for (double rep : {5.0, 9.0, 7.0}) {
        p.reputation = rep;
        // Reputations 5, 9 and 7 give 5025, 9025 and 7025; only the best, 9025, stays as career
        // aaa111's entry.
        save_highscore_later(p, gs, "laufend");
    }
    GameState other;
    other.career_id = "bbb222";
    // A synchronous save reads the list that the deferred saves above already changed, so its file
    // holds them too.
    save_highscore(Player("Ana", "#fff"), other, "laufend");

    const Json list = read_json_file(highscore_path())["entries"];
    std::vector<std::pair<long long, std::string>> rows;
    // Entries without a career read as "-" so old and new entries can be compared in one table.
    for (const Json& e : list) rows.emplace_back(e["score"].get<long long>(), e.value("career", std::string("-")));
    EXPECT_EQ(rows, (std::vector<std::pair<long long, std::string>>{
                        {9025, "aaa111"}, {8000, "-"}, {6000, "-"}, {5025, "bbb222"}}));
}

TEST(Highscores, UnwritableFolderThrowsAndKeepsTheOldFile) {
    GameState gs;
    Player p("Ana", "#fff");
    save_highscore(p, gs, "laufend");
    const std::string before = read_file(highscore_path());
    std::string error;
    in_a_read_only_folder([&] {
        try {
            save_highscore(p, gs, "laufend");
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    });

    // The thrown message names the file, and the old file is left byte for byte.
    EXPECT_NE(error.find("highscores.json"), std::string::npos) << error;
    EXPECT_EQ(read_file(highscore_path()), before);
}

// The weekly turn's way: the list counts at once, the file follows from the
// background writer, and a write that fails there is told and costs nothing
// but that entry, the old file and the list read from it standing.
TEST(Highscores, WrittenLaterTheListCountsAtOnceAndAFailedWriteKeepsTheOldFile) {
    GameState gs;
    Player p("Ana", "#fff");
    save_highscore_later(p, gs, "laufend");
    // The list counts the deferred entry before any write has finished.
    EXPECT_EQ(load_highscores()["entries"].size(), 1u);
    wait_for_file_writes();
    EXPECT_EQ(read_json_file(highscore_path())["entries"].size(), 1u);
    EXPECT_TRUE(tvtest::temporaries_of(highscore_path()).empty());
    const std::string before = read_file(highscore_path());

    testing::internal::CaptureStdout();
    in_a_read_only_folder([&] {
        save_highscore_later(p, gs, "laufend");
        wait_for_file_writes();
    });
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_NE(out.find("[Highscore] highscores not saved to"), std::string::npos) << out;
    EXPECT_EQ(read_file(highscore_path()), before);
    // After the failed background write the list is read again from the untouched file, so the
    // refused entry is gone.
    EXPECT_EQ(load_highscores()["entries"].size(), 1u) << "read again from the file";
}

// The turn writes the list every week on a worker: a failure there, or a
// list that cannot be kept aside before it is written, reaches the window,
// once until a list is written again, naming the file.
TEST(Highscores, AFailedWriteOfTheTurnIsToldOnceUntilAListIsWrittenAgain) {
    std::vector<std::pair<FileNotice, std::string>> told;
    // The hook records each notice; it is cleared at the end so later tests run without it.
    set_file_notice([&told](FileNotice kind, const std::string& detail) { told.emplace_back(kind, detail); });
    GameState gs;
    Player p("Ana", "#fff");
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "an unreadable list that cannot be kept aside" : "the new list refused");
        // A successful synchronous write resets the notice, so this round's first failure is
        // reported again.
        save_highscore(p, gs, "laufend");  // written: a failure is news again
        told.clear();
        testing::internal::CaptureStdout();
        for (int week = 0; week < 2; ++week) {
            // Each week the list is made unreadable again, so the save must move it aside first.
            if (unreadable) std::ofstream(highscore_path(), std::ios::trunc) << "{\"entries\": [";
            // With renames failing, neither the atomic replace nor moving the unreadable list
            // aside can complete.
            tvtest::FailingDisk disk(tvtest::DiskFault::failed_rename);
            p.reputation += 1;  // a better week: the list changes
            // Moving aside fails within the call itself, so it throws at once instead of failing
            // on the worker.
            if (unreadable)
                EXPECT_THROW(save_highscore_later(p, gs, "laufend"), std::runtime_error);
            else
                save_highscore_later(p, gs, "laufend");
            wait_for_file_writes();
        }
        testing::internal::GetCapturedStdout();
        // Two failing weeks produce one notice, which names the file.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, FileNotice::highscore_failed);
        EXPECT_NE(told[0].second.find("highscores.json"), std::string::npos) << told[0].second;
    }
    fs::remove(highscore_path());
    // A list written in the background also resets the notice, so the following failure is the
    // second one reported overall.
    save_highscore_later(p, gs, "laufend");
    wait_for_file_writes();
    tvtest::FailingDisk disk(tvtest::DiskFault::failed_rename);
    p.reputation += 1;
    save_highscore_later(p, gs, "laufend");
    wait_for_file_writes();
    EXPECT_EQ(told.size(), 2u) << "told again after a list written in the background";
    set_file_notice({});
}

// ---- achievements ----------------------------------------------------------

TEST(Achievements, FortyThreeWithExactIcons) {
    const auto all = get_achievements();
    // 43 achievements with 43 distinct ids, so no id repeats.
    ASSERT_EQ(all.size(), 43u);
    std::set<std::string> ids;
    for (const auto& a : all) {
        ids.insert(a.id);
        EXPECT_FALSE(a.name.empty());
        // A name or description still starting with the key prefix would mean the translation
        // lookup fell back to the raw key.
        EXPECT_EQ(a.name.rfind("ach_", 0), std::string::npos) << a.id << " untranslated";
        EXPECT_EQ(a.desc.rfind("ach", 0), std::string::npos) << a.id << " untranslated";
    }
    EXPECT_EQ(ids.size(), 43u);
    EXPECT_EQ(all.front().id, "first_gig");
    EXPECT_EQ(all.front().name, t("ach_name_first_gig"));
    EXPECT_EQ(all.back().id, "abroad");
    EXPECT_EQ(all.back().icon, "\u2708\uFE0F");
    const auto hardcore = std::find_if(all.begin(), all.end(), [](const Achievement& a) { return a.id == "hardcore_5k"; });
    EXPECT_EQ(hardcore->icon, "\u2764\uFE0F\u200D\U0001F525");
    // Index 11 is streams_1m, so this also pins the list's order.
    EXPECT_EQ(all[11].desc, t("ach_streams_1m_desc"));
}

TEST(Achievements, MetOnceInListOrder) {
    GameState gs;
    Player p("Ana", "#fff");
    EXPECT_TRUE(check_achievements(p, gs).empty());
    EXPECT_TRUE(p.achievements.empty());

    p.gigs_played = 1;
    p.fans_local = 500;
    auto met = check_achievements(p, gs);
    // Both are met in one check and returned in list order, first_gig before fans_500.
    ASSERT_EQ(met.size(), 2u);
    EXPECT_EQ(met[0].id, "first_gig");
    EXPECT_EQ(met[1].id, "fans_500");
    EXPECT_EQ(p.achievements, (std::set<std::string>{"first_gig", "fans_500"}));
    // Achievements already held are never returned again.
    EXPECT_TRUE(check_achievements(p, gs).empty());

    // Nothing takes one away.
    p.gigs_played = 0;
    p.fans_local = 0;
    EXPECT_TRUE(check_achievements(p, gs).empty());
    EXPECT_EQ(p.achievements.size(), 2u);
}

TEST(Achievements, Thresholds) {
    struct Case {
        const char* id;
        std::function<void(Player&, GameState&)> setup;
        bool met;
    };
    const Case cases[] = {
        {"no_debt", [](Player& p, GameState&) { p.total_earned = 5000; }, false},
        {"no_debt", [](Player& p, GameState&) { p.total_earned = 5000.01; }, true},
        {"no_debt",
         [](Player& p, GameState&) {
             p.total_earned = 9000;
             p.loans.push_back(ActiveLoan{"l", "Kredit", 100, 10, 10, 100});
         },
         false},
        {"streams_100k", [](Player& p, GameState&) { p.tracks = {released("A", 60000, 1), released("B", 40000, 1)}; }, true},
        {"streams_1m", [](Player& p, GameState&) { p.tracks = {released("A", 600000, 1), released("B", 600000, 1)}; }, false},
        {"streams_1m", [](Player& p, GameState&) { p.tracks = {released("A", 1000000, 1)}; }, true},
        {"survive_1y", [](Player&, GameState& gs) { gs.current_week = 52; }, false},
        {"survive_1y", [](Player&, GameState& gs) { gs.current_week = 53; }, true},
        {"abroad", [](Player& p, GameState&) { p.city_rep.emplace(); p.city_rep->add("berlin", 10); }, false},
        {"abroad", [](Player& p, GameState&) { p.city_rep.emplace(); p.city_rep->add("hamburg", 1); }, true},
        {"abroad",
         [](Player& p, GameState&) {
             p.home_city = "hamburg";
             p.city_rep.emplace();
             p.city_rep->add("hamburg", 10);
         },
         false},
        {"cult_following", [](Player& p, GameState&) { p.set_fans_hardcore(500); }, true},
        {"first_tour",
         [](Player& p, GameState&) {
             p.active_tour.emplace();
             p.active_tour->stops.resize(2);
         },
         false},
        {"first_tour",
         [](Player& p, GameState&) {
             p.active_tour.emplace();
             p.active_tour->stops.resize(2);
             p.active_tour->stops[1].played = true;
         },
         true},
        {"harmonic_mix", [](Player& p, GameState&) { p.skill_tree_unlocked = {"harmonic_mix"}; }, true},
        {"main_stage", [](Player& p, GameState&) { p.best_venue = "festival_main"; }, true},
    };
    for (const auto& c : cases) {
        GameState gs;
        Player p("Ana", "#fff");
        c.setup(p, gs);
        check_achievements(p, gs);
        // Each case starts from a fresh player and state, so only its own setup decides whether
        // the id is met.
        EXPECT_EQ(p.achievements.count(c.id) == 1, c.met) << c.id;
    }
}
