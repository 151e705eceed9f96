#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <set>
#include <string>

#include "core/base/file_cache.hpp"
#include "core/base/json_io.hpp"
#include "support/file_faults.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

TEST(JsonFiles, KeepKeyOrderUtf8AndNumberKinds) {
    tvtest::TempDir dir;
    Json j = Json::object();
    j["zeta"] = 1;
    j["alpha"] = 2.0;
    j["name"] = "Köln";
    j["list"] = Json::array();
    const fs::path p = dir.path() / "sub" / "x.json";
    write_json_file(p, j);
    const std::string text = read_file(p);
    EXPECT_EQ(text, "{\n  \"zeta\": 1,\n  \"alpha\": 2.0,\n  \"name\": \"Köln\",\n  \"list\": []\n}");
    Json back = read_json_file(p);
    EXPECT_EQ(back.begin().key(), "zeta");
    EXPECT_TRUE(back["zeta"].is_number_integer());
    EXPECT_TRUE(back["alpha"].is_number_float());
    // no temporary files are left beside it
    int files = 0;
    for (auto& e : fs::directory_iterator(p.parent_path())) { (void)e; ++files; }
    EXPECT_EQ(files, 1);
}

TEST(JsonFiles, MissingOrBrokenGivesTheDefault) {
    tvtest::TempDir dir;
    EXPECT_EQ(read_json_file(dir.path() / "nope.json", Json::array()), Json::array());
    std::ofstream(dir.path() / "bad.json") << "{ broken";
    EXPECT_EQ(read_json_file(dir.path() / "bad.json", Json::object()), Json::object());
    EXPECT_EQ(read_json_file(dir.path(), Json::object()), Json::object());  // a folder
}

TEST(JsonFiles, FailedWriteThrowsAndLeavesNoLeftovers) {
    tvtest::TempDir dir;
    // A folder in the way of the final rename: the write must fail loudly
    // and clean up its temporary file.
    const fs::path p = dir.path() / "save.json";
    fs::create_directories(p / "inner");
    EXPECT_THROW(write_json_file(p, Json{{"week", 4}}), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(p / "inner"));
    int files = 0;
    for (auto& e : fs::directory_iterator(dir.path())) { (void)e; ++files; }
    EXPECT_EQ(files, 1);
    // A parent that is a file cannot hold the new file either.
    std::ofstream(dir.path() / "plain") << "x";
    EXPECT_THROW(write_json_file(dir.path() / "plain" / "x.json", Json::object()), std::runtime_error);
}

TEST(JsonFiles, InvalidUtf8IsReplacedNotThrown) {
    Json j = {{"title", std::string("Caf\xE9")}};
    EXPECT_NO_THROW(dump_json(j));
}

TEST(JsonFiles, NestingDeeperThanTheLimitIsRefusedWithATagLine) {
    tvtest::TempDir dir;
    const auto nested = [](int levels, const std::string& inner = "") {
        return std::string(static_cast<size_t>(levels), '[') + inner + std::string(static_cast<size_t>(levels), ']');
    };
    struct Case { std::string text; bool read; } cases[] = {
        {nested(kMaxJsonDepth), true},
        {nested(kMaxJsonDepth + 1), false},
        {std::string(100000, '['), false},  // unclosed, as a hostile file has it
        {"{\"a\": " + nested(kMaxJsonDepth - 1) + "}", true},
        {"{\"a\": " + nested(kMaxJsonDepth) + "}", false},
        // Brackets inside texts, escaped quotes included, are no nesting.
        {"[\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"]", true},
        // Nothing may follow a NUL byte: no JSON holds one.
        {std::string("[1]\0[", 5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        const fs::path p = dir.path() / "custom_events.json";
        std::ofstream(p, std::ios::binary) << c.text;
        testing::internal::CaptureStdout();
        const Json unread("unread");
        const Json got = read_json_file(p, unread);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(got != unread, c.read);
        EXPECT_EQ(parse_json(c.text, unread) != unread, c.read);
        if (c.read) {
            EXPECT_NO_THROW(read_json_file_strict(p));
        } else {
            EXPECT_THROW(read_json_file_strict(p), std::exception);
        }
        const bool too_deep = !c.read && c.text.find('\0') == std::string::npos;
        EXPECT_EQ(printed, too_deep ? "[JSON] custom_events.json: nested deeper than 64 levels, not read\n" : "");
        EXPECT_EQ(read_file(p), c.text);  // never rewritten
    }
}

TEST(JsonFiles, AWriteRemovesTheTemporaryFilesOfDeadWritersOnly) {
    tvtest::TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // its pid now belongs to no one
    const std::string dead = std::to_string(child);
    const std::string own = std::to_string(::getpid());
    const std::string alive = std::to_string(::getppid());
    const std::set<std::string> stays = {
        "save.json.tmp" + own + "_7",     // a write of this process still running
        "save.json.tmp" + alive + "_0",   // another program's write still running
        "other.json.tmp" + dead + "_0",   // another target's
        "save.json.tmp" + dead,           // not the writer's pattern
        "save.json.tmpx_0",
        "save.json.tmp" + dead + "_0x",
    };
    for (const std::string& name : stays) std::ofstream(dir.path() / name) << "x";
    std::ofstream(dir.path() / ("save.json.tmp" + dead + "_0")) << std::string(4096, 'x');
    std::ofstream(dir.path() / ("save.json.tmp" + dead + "_12")) << "{";

    write_json_file(dir.path() / "save.json", Json{{"week", 5}});
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.insert(e.path().filename().string());
    std::set<std::string> want = stays;
    want.insert("save.json");
    EXPECT_EQ(left, want);
    EXPECT_EQ(read_json_file(dir.path() / "save.json"), (Json{{"week", 5}}));
}

// A process killed a moment ago is a zombie until its parent reaps it: it
// runs nothing any more, so what it left is a leftover. Its name stands in
// parentheses in /proc and may hold blanks and parentheses itself, which
// must not be read for the state.
TEST(Processes, AZombieCountsAsGoneALiveOneNotWhateverItsName) {
    for (const char* name : {"plain", "a) R (b", "x) Z (y"}) {
        SCOPED_TRACE(name);
        int hold[2], named[2];
        ASSERT_EQ(::pipe(hold), 0);
        ASSERT_EQ(::pipe(named), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(hold[1]);
            ::close(named[0]);
            ::prctl(PR_SET_NAME, name);
            char c = 'n';
            if (::write(named[1], &c, 1) != 1) ::_exit(1);
            while (::read(hold[0], &c, 1) < 0) {
            }
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        ::close(named[1]);
        ::close(hold[0]);
        char c = 0;
        ASSERT_EQ(::read(named[0], &c, 1), 1);  // named, and waiting
        EXPECT_FALSE(process_gone(child));

        ::close(hold[1]);  // it ends now; waited for, not reaped
        siginfo_t info{};
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
        EXPECT_TRUE(process_gone(child)) << "a zombie";
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        EXPECT_TRUE(process_gone(child)) << "reaped";
        ::close(named[0]);
    }
    EXPECT_FALSE(process_gone(::getpid()));
    EXPECT_FALSE(process_gone(1));
    EXPECT_FALSE(process_gone(0));
}

TEST(JsonFiles, OnlyRegularFilesWithinTheLimitAreRead) {
    tvtest::TempDir dir;
    const fs::path fifo = dir.path() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = dir.path() / "big.json";
    std::ofstream(big) << "[" << std::string(2000, ' ') << "]";
    std::string text;
    // None of these waits or reads without end.
    EXPECT_EQ(read_regular_file(fifo, 1 << 20, text), FileRead::not_regular);
    EXPECT_EQ(read_regular_file("/dev/zero", 1 << 20, text), FileRead::not_regular);
    EXPECT_EQ(read_regular_file(dir.path(), 1 << 20, text), FileRead::not_regular);
    EXPECT_EQ(read_regular_file(dir.path() / "none", 1 << 20, text), FileRead::missing);
    EXPECT_EQ(read_regular_file(big, 1000, text), FileRead::too_large);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(read_regular_file(big, 2002, text), FileRead::ok);
    EXPECT_EQ(text.size(), 2002u);
    EXPECT_EQ(read_json_file(big, Json("unread"), 1000), Json("unread"));
    EXPECT_EQ(read_json_file(fifo, Json("unread")), Json("unread"));
    EXPECT_THROW(read_json_file_strict(big, 1000), std::runtime_error);
    try {
        read_json_file_strict(big, 1000);
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), too_large_message(big, 1000));
    }
    EXPECT_EQ(too_large_message(big, 64ull << 20), "big.json: larger than 64 MB, not read");
}

TEST(JsonFiles, UnreadableFilesAreKeptBesideByteForByte) {
    tvtest::TempDir dir;
    const fs::path p = dir.path() / "list.json";
    struct Case {
        std::string content;  // empty: no file
        bool kept;
    };
    const Case cases[] = {
        {"", false},
        {R"({"a": 1})", false},
        {R"({"a": 1,})", true},
        {"[1]", true},  // readable JSON, but not the object wanted
        {std::string(70, '[') + std::string(70, ']'), true},
        {std::string("{}\0x", 4), true},
    };
    std::set<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        if (!c.content.empty()) write_file_atomic(p, c.content);
        else fs::remove(p);
        const size_t before = tvtest::kept_beside(p).size();
        ASSERT_TRUE(keep_unreadable_beside(p, is_json_object, "Test"));
        const auto kept = tvtest::kept_beside(p);
        ASSERT_EQ(kept.size(), before + (c.kept ? 1 : 0));
        for (const auto& k : kept) names.insert(k.filename().string());
        if (c.kept) {
            EXPECT_FALSE(fs::exists(p));
            bool found = false;
            for (const auto& k : kept) found = found || read_file(k) == c.content;
            EXPECT_TRUE(found);
        } else {
            EXPECT_EQ(fs::exists(p), !c.content.empty());
        }
    }
    // Several within one second each get their own name.
    EXPECT_EQ(names.size(), 4u);
    for (const auto& n : names) EXPECT_EQ(n.rfind("list.json.unreadable-", 0), 0u) << n;

    // The object writer keeps one or skips, as asked.
    write_file_atomic(p, "{ broken");
    EXPECT_FALSE(update_json_object_file(p, Json{{"k", 1}}, 2, UnreadableFile::keep, "Test"));
    EXPECT_EQ(read_file(p), "{ broken");
    EXPECT_TRUE(update_json_object_file(p, Json{{"k", 1}}, 2, UnreadableFile::keep_beside, "Test"));
    EXPECT_EQ(read_json_file(p), (Json{{"k", 1}}));
    EXPECT_EQ(tvtest::kept_beside(p).size(), 5u);
}

namespace {

// A text of `pieces` full pieces and a tail, handed over at every piece, with
// an empty hand-over and one in mid-piece among them; the whole text it made.
std::string make_in_pieces(std::string& text, TextSpill& spill, int pieces) {
    std::string whole;
    const auto add = [&](std::size_t n, char c) {
        text.append(n, c);
        whole.append(n, c);
    };
    spill.spill(text);
    for (int i = 0; i < pieces; ++i) {
        add(kTextPiece / 3, static_cast<char>('a' + i % 26));
        spill.spill(text);
        add(kTextPiece - kTextPiece / 3, static_cast<char>('A' + i % 26));
        spill.spill(text);
    }
    add(17, '!');
    return whole;
}

}  // namespace

TEST(JsonFiles, AStreamedWriteLandsWholeAndInOrder) {
    tvtest::TempDir dir;
    const fs::path p = dir.path() / "sub" / "streamed.json";
    for (int pieces : {0, 1, 20}) {
        SCOPED_TRACE(pieces);
        std::string made;
        write_file_atomic_streamed(p, [&](std::string& text, TextSpill& spill) {
            made = make_in_pieces(text, spill, pieces);
        });
        EXPECT_EQ(read_file(p), made);
        EXPECT_TRUE(tvtest::temporaries_of(p).empty());
    }
}

TEST(JsonFiles, AStreamedWriteWhoseTextCannotBeMadeKeepsTheOldFileAndLeavesNoTemporary) {
    tvtest::TempDir dir;
    const fs::path p = dir.path() / "x.json";
    write_file_atomic(p, "{}");
    EXPECT_THROW(write_file_atomic_streamed(p,
                                            [](std::string& text, TextSpill& spill) {
                                                make_in_pieces(text, spill, 6);
                                                throw std::logic_error("no text");
                                            }),
                 std::logic_error);
    EXPECT_EQ(read_file(p), "{}");
    EXPECT_TRUE(tvtest::temporaries_of(p).empty());
}

TEST(JsonFiles, AFailingDiskKeepsTheOldFileAndLeavesNoTemporary) {
    tvtest::TempDir dir;
    const fs::path p = dir.path() / "x.json";
    const std::string old = R"({"old": true})";
    // Each fault for the whole text written at once and for one written in
    // pieces while it is made (the third piece failing, too).
    for (const bool streamed : {false, true}) {
        for (const auto& [fault, after] : {std::pair{tvtest::DiskFault::full, std::size_t{0}},
                                           std::pair{tvtest::DiskFault::full, std::size_t{100}},
                                           std::pair{tvtest::DiskFault::full, 2 * kTextPiece + 100},
                                           std::pair{tvtest::DiskFault::failed_flush, std::size_t{0}},
                                           std::pair{tvtest::DiskFault::failed_rename, std::size_t{0}}}) {
            SCOPED_TRACE(std::string(tvtest::fault_name(fault)) + " after " + std::to_string(after) +
                         (streamed ? ", in pieces" : ", at once"));
            write_file_atomic(p, old);
            {
                tvtest::FailingDisk disk(fault, after);
                if (streamed)
                    EXPECT_THROW(write_file_atomic_streamed(
                                     p, [](std::string& text, TextSpill& spill) { make_in_pieces(text, spill, 6); }),
                                 std::runtime_error);
                else
                    EXPECT_THROW(write_file_atomic(p, std::string(3 * kTextPiece, ' ') + "{}"), std::runtime_error);
                EXPECT_GE(disk.failures(), 1);
            }
            EXPECT_EQ(read_file(p), old);
            EXPECT_TRUE(tvtest::temporaries_of(p).empty());
        }
    }
    // The real disk is back.
    write_file_atomic(p, "{}");
    EXPECT_EQ(read_file(p), "{}");
}

// A kept read of a file is trusted once no later write could give the file
// the same times: a time in the future never, a whole-second time (a file
// system that keeps no more) after two seconds, a finer one after the
// clock's tick.
TEST(FileStamps, SettledOnceALaterWriteWouldShow) {
    tvtest::TempDir dir;
    const fs::path p = dir.path() / "f.json";
    write_file_atomic(p, "{}");
    struct Case {
        const char* what;
        long long seconds_ago;
        long nanoseconds;
        bool settled;
    } cases[] = {
        {"in the future", -60, 0, false},
        {"a moment in the future", 0, -1, false},
        {"whole seconds, one ago", 1, 0, false},
        {"whole seconds, three ago", 3, 0, true},
        {"fine, a fifth of a second ago", 0, -200000000, true},
        {"fine, an hour ago", 3600, 123, true},
    };
    for (const Case& c : cases) {
        struct timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        struct timespec t{now.tv_sec - c.seconds_ago, 0};
        if (c.nanoseconds > 0) t.tv_nsec = c.nanoseconds;
        if (c.nanoseconds < 0) {
            // Relative to now: -1 is the future, others that long ago.
            const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec +
                                 (c.nanoseconds == -1 ? 5000000000LL : c.nanoseconds);
            t = {static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
            if (t.tv_nsec == 0) t.tv_nsec = 1;
        }
        const struct timespec times[2] = {t, t};
        ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
        const auto stamp = file_stamp(p);
        ASSERT_TRUE(stamp);
        EXPECT_EQ(stamp_settled(*stamp), c.settled) << c.what;
    }
}
