// Backups written and restored headless, and hostile archives made here that
// must be refused or ignored without a byte changing outside the allowed
// targets.

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

#include "core/base/json_io.hpp"
#include "core/content/backup.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

struct Member {
    Member(std::string n, std::string b = "", unsigned t = AE_IFREG, std::string l = "")
        : name(std::move(n)), bytes(std::move(b)), type(t), link(std::move(l)) {}
    std::string name;
    std::string bytes;
    unsigned type;
    std::string link;  // symlink target, or hard link source
};

// Writes a ZIP archive member by member, as a hostile tool could; with a
// passphrase every member is encrypted.
void make_zip(const fs::path& path, const std::vector<Member>& members, const char* passphrase = nullptr) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_zip_set_compression_deflate(a);
    if (passphrase) {
        ASSERT_EQ(archive_write_set_format_option(a, "zip", "encryption", "zipcrypt"), ARCHIVE_OK);
        archive_write_set_passphrase(a, passphrase);
    }
    archive_write_set_bytes_in_last_block(a, 1);
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    for (const auto& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.name.c_str());
        archive_entry_set_filetype(e, m.type);
        archive_entry_set_perm(e, 0644);
        if (m.type == AE_IFLNK) archive_entry_set_symlink(e, m.link.c_str());
        if (m.type == AE_IFREG && !m.link.empty()) archive_entry_set_hardlink(e, m.link.c_str());
        archive_entry_set_size(e, m.type == AE_IFREG ? static_cast<la_int64_t>(m.bytes.size()) : 0);
        archive_write_header(a, e);
        if (!m.bytes.empty()) archive_write_data(a, m.bytes.data(), m.bytes.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

std::vector<std::string> member_names(const fs::path& path) {
    std::vector<std::string> names;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, path.c_str(), 1 << 16) == ARCHIVE_OK) {
        archive_entry* e = nullptr;
        while (archive_read_next_header(a, &e) == ARCHIVE_OK) names.emplace_back(archive_entry_pathname(e));
    }
    archive_read_free(a);
    return names;
}

void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Every path below `root` with its bytes (folders as "<dir>").
std::map<std::string, std::string> listing(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const auto rel = fs::relative(e.path(), root).string();
        out[rel] = e.is_directory() ? "<dir>" : read_file(e.path());
    }
    return out;
}

struct Backup : ::testing::Test {
    tvtest::TempDir root;   // holds the home; listed whole
    tvtest::TempDir other;  // where the archives lie
    BackupPlaces places;
    void SetUp() override {
        const fs::path home = root.path() / "home";
        places = {home / "userdata", home / ".tonvelar_catalog.json", home / "userdata" / "assets"};
        put(places.userdata / "custom_clubs.json", "[{\"id\": \"old\"}]");
        put(places.userdata / "custom_styles.json", "[]");
        put(places.catalog, "{\"entries\": []}");
    }
    fs::path zip(const std::string& name) const { return other.path() / name; }
};

}  // namespace

TEST(BackupName, OffersTheDayInIsoForm) {
    EXPECT_EQ(backup_file_name(2026, 12, 13), "tonvelar_backup_2026-12-13.zip");
    EXPECT_EQ(backup_file_name(2027, 1, 5), "tonvelar_backup_2027-01-05.zip");
}

TEST_F(Backup, ExportCarriesWhatExistsInListOrder) {
    fs::remove(places.userdata / "custom_clubs.json");
    const auto items = write_backup(zip("b.zip"), places);
    EXPECT_EQ(items, (std::vector<std::string>{"custom_styles.json", "tonvelar_catalog.json"}));
    EXPECT_EQ(member_names(zip("b.zip")), (std::vector<std::string>{"custom_styles.json", "tonvelar_catalog.json"}));

    // Media come after, in their fixed order, told as "assets/" + name; a
    // file of another name in the media folder stays out.
    put(places.media / "venue_1.mp4", "vid");
    put(places.media / "studio_3.png", "pic");
    put(places.media / "notes.txt", "x");
    put(places.userdata / "ui_theme.json", "{}");
    const auto more = write_backup(zip("c.zip"), places);
    EXPECT_EQ(more, (std::vector<std::string>{"ui_theme.json", "custom_styles.json", "tonvelar_catalog.json",
                                              "assets/studio_3.png", "assets/venue_1.mp4"}));
    EXPECT_EQ(member_names(zip("c.zip")).back(), "assets/ingame/venue_1.mp4");
    for (const auto& e : fs::directory_iterator(other.path()))
        EXPECT_EQ(e.path().extension(), ".zip") << "temporary left: " << e.path();
}

TEST_F(Backup, ExportFailureKeepsTheOldArchive) {
    put(zip("keep.zip"), "old archive");
    fs::create_directories(zip("dir.zip"));
    EXPECT_THROW(write_backup(zip("dir.zip"), places), std::runtime_error);
    EXPECT_EQ(read_file(zip("keep.zip")), "old archive");
    EXPECT_THROW(write_backup(other.path() / "missing" / "x.zip", places), std::runtime_error);
}

TEST_F(Backup, RoundTripReplacesFilesAndMedia) {
    put(places.media / "venue_0.mp4", "video bytes");
    write_backup(zip("b.zip"), places);
    put(places.userdata / "custom_clubs.json", "[{\"id\": \"new\"}]");
    fs::remove_all(places.media);

    const auto r = restore_backup(zip("b.zip"), places);
    ASSERT_EQ(r.result, BackupRestore::Result::restored) << r.reason;
    EXPECT_EQ(r.items, (std::vector<std::string>{"custom_clubs.json", "custom_styles.json", "tonvelar_catalog.json",
                                                 "asset: venue_0.mp4"}));
    EXPECT_EQ(read_file(places.userdata / "custom_clubs.json"), "[{\"id\": \"old\"}]");
    EXPECT_EQ(read_file(places.media / "venue_0.mp4"), "video bytes");
}

TEST_F(Backup, IgnoresEverythingOutsideTheAllowList) {
    const auto before = listing(root.path());
    // Media alone restore nothing; names off the list never count.
    make_zip(zip("media.zip"), {{"assets/ingame/venue_0.mp4", "v"},
                                {"assets/ingame/sub/studio_0.png", "p"},
                                {"../custom_clubs.json", "[]"},
                                {"/custom_clubs.json", "[]"},
                                {"CUSTOM_CLUBS.json", "[]"},
                                {"userdata/custom_clubs.json", "[]"},
                                {"evil.sh", "rm -rf"}});
    EXPECT_EQ(restore_backup(zip("media.zip"), places).result, BackupRestore::Result::nothing_known);
    EXPECT_EQ(listing(root.path()), before);

    // With one known member, only it and the allowed medium are written.
    make_zip(zip("mixed.zip"), {{"../custom_clubs.json", "[1]"},
                                {"assets/ingame/sub/studio_0.png", "p"},
                                {"assets/ingame/venue_2.mp4", "v"},
                                {"custom_events.json", "[]"}});
    const auto r = restore_backup(zip("mixed.zip"), places);
    ASSERT_EQ(r.result, BackupRestore::Result::restored) << r.reason;
    auto expected = before;
    expected["home/userdata/custom_events.json"] = "[]";
    expected["home/userdata/assets"] = "<dir>";
    expected["home/userdata/assets/venue_2.mp4"] = "v";
    EXPECT_EQ(listing(root.path()), expected);
}

TEST_F(Backup, RefusesHostileArchivesChangingNothing) {
    const std::string big(5000, ' ');
    BackupCaps small;
    small.catalog_bytes = 1000;
    small.json_bytes = 1000;
    small.media_bytes = 1000;
    small.total_bytes = 1500;
    small.entries = 5;
    struct Case {
        const char* what;
        std::vector<Member> members;
    };
    const std::vector<Case> cases = {
        {"symlink", {{"custom_styles.json", "[]"}, {"custom_clubs.json", "", AE_IFLNK, "/etc/passwd"}}},
        {"hard link", {{"custom_styles.json", "[]"}, {"custom_clubs.json", "", AE_IFREG, "custom_styles.json"}}},
        {"folder", {{"custom_styles.json", "[]"}, {"custom_clubs.json/", "", AE_IFDIR}}},
        {"bomb", {{"custom_styles.json", "[]"}, {"tonvelar_catalog.json", big}}},
        {"total", {{"custom_styles.json", "[]"}, {"assets/ingame/venue_0.mp4", std::string(900, 'a')},
                   {"assets/ingame/venue_1.mp4", std::string(900, 'b')}}},
        {"entries", {{"custom_styles.json", "[]"}, {"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}}},
        {"twice", {{"custom_clubs.json", "[]"}, {"custom_clubs.json", "[{}]"}}},
        {"no list", {{"custom_styles.json", "[]"}, {"custom_clubs.json", "{\"id\": 1}"}}},
        {"too deep", {{"custom_clubs.json", std::string(100, '[') + std::string(100, ']')}}},
        {"theme no object", {{"ui_theme.json", "[]"}}},
        {"catalogue broken", {{"custom_styles.json", "[]"}, {"tonvelar_catalog.json", "{\"entries\": ["}}},
    };
    const auto before = listing(root.path());
    for (const auto& c : cases) {
        make_zip(zip("h.zip"), c.members);
        const auto r = restore_backup(zip("h.zip"), places, small);
        EXPECT_EQ(r.result, BackupRestore::Result::refused) << c.what;
        EXPECT_FALSE(r.reason.empty()) << c.what;
        EXPECT_TRUE(r.items.empty()) << c.what;
        EXPECT_EQ(listing(root.path()), before) << c.what;
    }
}

TEST_F(Backup, RefusesTruncatedAndForeignFilesAndBlockedTargets) {
    const auto before = listing(root.path());
    make_zip(zip("full.zip"), {{"custom_clubs.json", "[" + std::string(20000, ' ') + "]"},
                               {"custom_styles.json", "[{\"name\": \"X\"}]"}});
    const std::string bytes = read_file(zip("full.zip"));
    for (std::size_t keep : {bytes.size() / 2, bytes.size() - 30, std::size_t{10}}) {
        put(zip("cut.zip"), bytes.substr(0, keep));
        EXPECT_EQ(restore_backup(zip("cut.zip"), places).result, BackupRestore::Result::refused) << keep;
        EXPECT_EQ(listing(root.path()), before) << keep;
    }
    // The empty archive an export with nothing to carry leaves.
    const BackupPlaces nothing{other.path() / "none", other.path() / "none.json", other.path() / "none"};
    EXPECT_TRUE(write_backup(zip("empty.zip"), nothing).empty());
    const auto empty = restore_backup(zip("empty.zip"), places);
    EXPECT_EQ(empty.result, BackupRestore::Result::nothing_known) << empty.reason;
    make_zip(zip("locked.zip"), {{"custom_clubs.json", "[]"}}, "secret");
    EXPECT_EQ(restore_backup(zip("locked.zip"), places).result, BackupRestore::Result::refused);
    EXPECT_EQ(listing(root.path()), before);
    put(zip("text.zip"), "this is no archive");
    EXPECT_EQ(restore_backup(zip("text.zip"), places).result, BackupRestore::Result::refused);
    EXPECT_EQ(restore_backup(zip("absent.zip"), places).result, BackupRestore::Result::refused);

    // A folder where one target belongs refuses before any file is replaced.
    fs::create_directories(places.userdata / "custom_events.json");
    const auto blocked = listing(root.path());
    make_zip(zip("b.zip"), {{"custom_clubs.json", "[]"}, {"custom_events.json", "[]"}});
    EXPECT_EQ(restore_backup(zip("b.zip"), places).result, BackupRestore::Result::refused);
    EXPECT_EQ(listing(root.path()), blocked);
}
