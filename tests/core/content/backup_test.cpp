// Backups written and restored headless, and hostile archives made here that
// must be refused or ignored without a byte changing outside the allowed
// targets; a failing disk and a process killed at every step of an import
// or export leave every file old or every file new, and nothing behind.

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <map>
#include <memory>

#include "core/base/json_io.hpp"
#include "core/content/backup.hpp"
#include "support/file_faults.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;
using tvtest::DiskFault;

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

// A member laid down byte by byte, for what no archive library writes: a
// name with a NUL, a FIFO, a local header that names another file, a wrong
// checksum, a deflate stream made in advance.
struct Raw {
    std::string name;
    std::string data;  // as it stands in the archive
    std::uint32_t size = 0;
    std::uint32_t crc = 0;
    int method = 0;  // 0 stored, 8 deflated
    std::uint32_t mode = 0100644;
    std::string local_name;  // empty: the same as the name
    std::uint32_t local_size = 0;  // the size the entry's own header states; 0: `size`
};

Raw stored(std::string name, const std::string& bytes, std::uint32_t mode = 0100644) {
    Raw r{std::move(name), bytes, static_cast<std::uint32_t>(bytes.size()), 0, 0, mode, "", 0};
    r.crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    return r;
}

void le(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string raw_zip(const std::vector<Raw>& members) {
    std::string out, central;
    for (const Raw& m : members) {
        const std::string& local = m.local_name.empty() ? m.name : m.local_name;
        const std::size_t offset = out.size();
        out += "PK\x03\x04";
        le(out, 20, 2), le(out, 0, 2), le(out, m.method, 2), le(out, 0, 4);
        le(out, m.crc, 4), le(out, m.data.size(), 4), le(out, m.local_size ? m.local_size : m.size, 4);
        le(out, local.size(), 2), le(out, 0, 2);
        out += local + m.data;
        central += "PK\x01\x02";
        le(central, (3 << 8) | 20, 2), le(central, 20, 2), le(central, 0, 2), le(central, m.method, 2);
        le(central, 0, 4), le(central, m.crc, 4), le(central, m.data.size(), 4), le(central, m.size, 4);
        le(central, m.name.size(), 2), le(central, 0, 2), le(central, 0, 2), le(central, 0, 2), le(central, 0, 2);
        le(central, static_cast<std::uint64_t>(m.mode) << 16, 4), le(central, offset, 4);
        central += m.name;
    }
    const std::size_t at = out.size();
    out += central + "PK\x05\x06";
    le(out, 0, 4), le(out, members.size(), 2), le(out, members.size(), 2), le(out, central.size(), 4);
    le(out, at, 4), le(out, 0, 2);
    return out;
}

// A deflated member of `mib` MiB of zeros, about a thousandth of that in
// the archive: each MiB deflated on its own, so one piece serves for all.
Raw zeros_bomb(std::string name, std::uint32_t mib) {
    const auto deflated = [](const std::string& in, int flush) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        std::string out(in.size() + 1024, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        out.resize(out.size() - z.avail_out);
        deflateEnd(&z);
        return out;
    };
    const std::string piece = deflated(std::string(1 << 20, '\0'), Z_FULL_FLUSH);
    Raw r{std::move(name), "", mib << 20, 0, 8, 0100644, "", 0};
    r.data.reserve(piece.size() * mib + 8);
    for (std::uint32_t i = 0; i < mib; ++i) r.data += piece;
    r.data += deflated("", Z_FINISH);
    return r;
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

// Media as the game shows them: the first bytes of a PNG and of an MP4.
std::string picture(const std::string& tag) { return "\x89PNG\r\n\x1A\n" + tag; }
std::string video(const std::string& tag) { return std::string("\0\0\0\x18" "ftypisom", 12) + tag; }

// Every path below `root` with its bytes (folders as "<dir>").
using Listing = std::map<std::string, std::string>;
Listing listing(const fs::path& root) {
    Listing out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const auto rel = fs::relative(e.path(), root).string();
        out[rel] = e.is_directory() ? "<dir>" : read_file(e.path());
    }
    return out;
}

// Makes `root` hold exactly what `want` lists.
void lay_down(const fs::path& root, const Listing& want) {
    for (const auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
    for (const auto& [rel, bytes] : want) {
        if (bytes == "<dir>")
            fs::create_directories(root / rel);
        else
            put(root / rel, bytes);
    }
}

// Counts what reaches the disk through the game's writer.
class CountingDisk : public WriterFileSystem {
public:
    long write(int fd, const char* data, std::size_t size) override {
        written += size;
        return WriterFileSystem::write(fd, data, size);
    }
    int rename(const fs::path& from, const fs::path& to) override {
        ++renames;
        return WriterFileSystem::rename(from, to);
    }
    std::uint64_t written = 0;
    int renames = 0;
};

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

    // A home with every kind of member, and an archive of other contents.
    void full_backup() {
        for (const char* name : BACKUP_FILES) put(places.userdata / name, name == std::string("ui_theme.json") ? "{}" : "[]");
        put(places.catalog, R"({"entries": [{"title": "new"}]})");
        put(places.media / "venue_2.mp4", video("new"));
        put(places.media / "studio_1.png", picture("new"));
        write_backup(zip("full.zip"), places);
        for (const char* name : {"custom_clubs.json", "custom_events.json", "ui_theme.json"}) fs::remove(places.userdata / name);
        for (const char* name : {"custom_equipment.json", "custom_software.json", "custom_distributors.json", "custom_venues.json"})
            put(places.userdata / name, R"([{"id": "old"}])");
        put(places.userdata / "custom_styles.json", R"([{"name": "Old"}])");
        put(places.catalog, R"({"entries": [{"title": "old"}]})");
        put(places.media / "venue_2.mp4", video("old"));
        fs::remove(places.media / "studio_1.png");
    }

    // The renames a whole import of the full archive makes, counted on a
    // copy of the old home that is then laid down again.
    int renames_of_a_full_restore() {
        const Listing old = listing(root.path());
        int renames = 0;
        {
            tvtest::FailingDisk counting(DiskFault::nth_rename, 0);
            EXPECT_EQ(restore_backup(zip("full.zip"), places).result, BackupRestore::Result::restored);
            renames = counting.renames();
        }
        EXPECT_NE(listing(root.path()), old);
        lay_down(root.path(), old);
        return renames;
    }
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
    put(places.media / "venue_1.mp4", video("vid"));
    put(places.media / "studio_3.png", picture("pic"));
    put(places.media / "notes.txt", "x");
    put(places.userdata / "ui_theme.json", "{}");
    const auto more = write_backup(zip("c.zip"), places);
    EXPECT_EQ(more, (std::vector<std::string>{"ui_theme.json", "custom_styles.json", "tonvelar_catalog.json",
                                              "assets/studio_3.png", "assets/venue_1.mp4"}));
    EXPECT_EQ(member_names(zip("c.zip")).back(), "assets/ingame/venue_1.mp4");
    for (const auto& e : fs::directory_iterator(other.path()))
        EXPECT_EQ(e.path().extension(), ".zip") << "temporary left: " << e.path();
    for (const auto& e : fs::directory_iterator(places.userdata))
        EXPECT_FALSE(e.path().filename().string().starts_with(".tonvelar-backup")) << e.path();
}

TEST_F(Backup, ExportFailureNamesTheArchiveAndKeepsTheOldOne) {
    put(zip("keep.zip"), "old archive");
    fs::create_directories(zip("dir.zip"));
    try {
        write_backup(zip("dir.zip"), places);
        ADD_FAILURE() << "a folder was written over";
    } catch (const BackupExportError& e) {
        EXPECT_EQ(e.why.key, "ed_export_write_failed");
        EXPECT_NE(e.why.text().find(zip("dir.zip").string()), std::string::npos) << e.why.text();
    }
    EXPECT_EQ(read_file(zip("keep.zip")), "old archive");
    EXPECT_THROW(write_backup(other.path() / "missing" / "x.zip", places), BackupExportError);
}

TEST_F(Backup, RoundTripRestoresEveryFileByteForByte) {
    put(places.media / "venue_0.mp4", video("video bytes"));
    put(places.userdata / "ui_theme.json", R"({"BG": "#101010", "font_family": "Mono", "font_size": 14})");
    const Listing exported = listing(root.path());
    write_backup(zip("b.zip"), places);
    put(places.userdata / "custom_clubs.json", "[{\"id\": \"new\"}]");
    put(places.catalog, "[]");
    fs::remove_all(places.media);

    const auto r = restore_backup(zip("b.zip"), places);
    ASSERT_EQ(r.result, BackupRestore::Result::restored) << r.reason();
    EXPECT_EQ(r.items, (std::vector<std::string>{"custom_clubs.json", "ui_theme.json", "custom_styles.json",
                                                 "tonvelar_catalog.json", "asset: venue_0.mp4"}));
    // Nothing staged, journaled or kept aside is left either.
    EXPECT_EQ(listing(root.path()), exported);
}

// Without a user-data folder, whatever order the members come in: refused,
// no folder is left made; restored, every file is in its place.
TEST_F(Backup, RestoresIntoAHomeWithoutItsFolders) {
    fs::remove_all(places.userdata);
    const auto before = listing(root.path());
    put(zip("bad.zip"), raw_zip({stored("tonvelar_catalog.json", "[]"), stored("assets/ingame/venue_0.mp4", video("v")),
                                 stored("custom_clubs.json", "[1]")}));
    EXPECT_EQ(restore_backup(zip("bad.zip"), places).why.key, "ed_backup_not_record");
    EXPECT_EQ(listing(root.path()), before);
    put(zip("good.zip"), raw_zip({stored("tonvelar_catalog.json", "[]"), stored("assets/ingame/venue_0.mp4", video("v")),
                                  stored("custom_clubs.json", "[]")}));
    const auto r = restore_backup(zip("good.zip"), places);
    ASSERT_EQ(r.result, BackupRestore::Result::restored) << r.reason();
    EXPECT_EQ(read_file(places.catalog), "[]");
    EXPECT_EQ(read_file(places.userdata / "custom_clubs.json"), "[]");
    EXPECT_EQ(read_file(places.media / "venue_0.mp4"), video("v"));
}

TEST_F(Backup, IgnoresEverythingOutsideTheAllowList) {
    const auto before = listing(root.path());
    // Media alone restore nothing; names off the list never count.
    make_zip(zip("media.zip"), {{"assets/ingame/venue_0.mp4", video("v")},
                                {"assets/ingame/sub/studio_0.png", picture("p")},
                                {"../custom_clubs.json", "[]"},
                                {"/custom_clubs.json", "[]"},
                                {"CUSTOM_CLUBS.json", "[]"},
                                {"userdata/custom_clubs.json", "[]"},
                                {"evil.sh", "rm -rf"}});
    EXPECT_EQ(restore_backup(zip("media.zip"), places).result, BackupRestore::Result::nothing_known);
    EXPECT_EQ(listing(root.path()), before);

    // With one known member, only it and the allowed medium are written.
    make_zip(zip("mixed.zip"), {{"../custom_clubs.json", "[1]"},
                                {"assets/ingame/sub/studio_0.png", picture("p")},
                                {"assets/ingame/venue_2.mp4", video("v")},
                                {"custom_events.json", "[]"}});
    const auto r = restore_backup(zip("mixed.zip"), places);
    ASSERT_EQ(r.result, BackupRestore::Result::restored) << r.reason();
    auto expected = before;
    expected["home/userdata/custom_events.json"] = "[]";
    expected["home/userdata/assets"] = "<dir>";
    expected["home/userdata/assets/venue_2.mp4"] = video("v");
    EXPECT_EQ(listing(root.path()), expected);
}

TEST_F(Backup, RefusesHostileArchivesChangingNothing) {
    const std::string big(5000, ' ');
    BackupCaps small;
    small.catalog_bytes = 1000;  // the catalogue reader's limit, as small as the test needs
    small.content_bytes = 1000;
    small.media_bytes = 1000;
    small.entries = 5;
    Raw bad_crc = stored("custom_clubs.json", "[{\"id\": \"x\"}]");
    bad_crc.crc ^= 1;
    Raw garbled = stored("custom_software.json", "[]");
    garbled.local_name = "custom_softwarX.json";
    struct Case {
        const char* what;
        std::vector<Member> members;
        std::string raw;  // an archive laid down by hand instead
        const char* key;
    };
    const std::vector<Case> cases = {
        {"symlink", {{"custom_styles.json", "[]"}, {"custom_clubs.json", "", AE_IFLNK, "/etc/passwd"}}, "", "ed_backup_not_file"},
        {"hard link", {{"custom_styles.json", "[]"}, {"custom_clubs.json", "", AE_IFREG, "custom_styles.json"}}, "", "ed_backup_not_json"},
        {"folder", {{"custom_styles.json", "[]"}, {"custom_clubs.json/", "", AE_IFDIR}}, "", "ed_backup_not_file"},
        {"catalogue over the reader's limit", {{"custom_styles.json", "[]"}, {"tonvelar_catalog.json", "[" + big + "]"}}, "", "ed_backup_too_large"},
        {"catalogue 42", {{"custom_styles.json", "[]"}, {"tonvelar_catalog.json", "42"}}, "", "ed_backup_not_catalog"},
        {"catalogue broken", {{"custom_styles.json", "[]"}, {"tonvelar_catalog.json", "{\"entries\": ["}}, "", "ed_backup_not_json"},
        {"style tempo 1e300", {{"custom_styles.json", R"([{"name": "Huge", "bpm_lo": 1e300, "bpm_hi": 140}])"}}, "", "ed_backup_number"},
        {"style name no text", {{"custom_styles.json", R"([{"name": 5}])"}}, "", "ed_backup_value"},
        {"club city no text", {{"custom_clubs.json", R"([{"id": "c", "city_id": 7}])"}}, "", "ed_backup_value"},
        {"record no object", {{"custom_events.json", "[1]"}}, "", "ed_backup_not_record"},
        {"no list", {{"custom_styles.json", "[]"}, {"custom_clubs.json", "{\"id\": 1}"}}, "", "ed_backup_not_list"},
        {"too deep", {{"custom_clubs.json", std::string(100, '[') + std::string(100, ']')}}, "", "ed_backup_not_json"},
        {"theme no object", {{"ui_theme.json", "[]"}}, "", "ed_backup_not_object"},
        {"theme colour", {{"ui_theme.json", R"({"BG": "red"})"}}, "", "ed_backup_theme_value"},
        {"medium no medium", {{"custom_styles.json", "[]"}, {"assets/ingame/venue_0.mp4", "#!/bin/sh"}}, "", "ed_backup_media"},
        {"medium over its limit", {{"custom_styles.json", "[]"}, {"assets/ingame/venue_1.mp4", video(std::string(1000, 'b'))}}, "", "ed_backup_too_large"},
        {"entries", {{"custom_styles.json", "[]"}, {"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}}, "", "ed_backup_too_many"},
        {"twice", {{"custom_clubs.json", "[]"}, {"custom_clubs.json", "[{}]"}}, "", "ed_backup_twice"},
        {"backslash name", {}, raw_zip({stored("custom_styles.json", "[]"), stored("assets\\ingame\\venue_1.mp4", video("v"))}), "ed_backup_bad_name"},
        {"NUL in a name", {}, raw_zip({stored(std::string("custom_clubs.json\0.txt", 22), "[]")}), "ed_backup_bad_name"},
        {"FIFO", {}, raw_zip({stored("custom_styles.json", "[]"), stored("custom_clubs.json", "[]", 010644)}), "ed_backup_not_file"},
        {"garbled local name", {}, raw_zip({stored("custom_styles.json", "[]"), garbled}), "ed_backup_names_differ"},
        {"checksum", {}, raw_zip({stored("custom_styles.json", "[]"), bad_crc}), "ed_backup_damaged"},
    };
    const auto before = listing(root.path());
    for (const auto& c : cases) {
        if (c.raw.empty())
            make_zip(zip("h.zip"), c.members);
        else
            put(zip("h.zip"), c.raw);
        const auto r = restore_backup(zip("h.zip"), places, small);
        EXPECT_EQ(r.result, BackupRestore::Result::refused) << c.what;
        EXPECT_EQ(r.why.key, c.key) << c.what << ": " << r.reason();
        EXPECT_TRUE(r.items.empty()) << c.what;
        EXPECT_EQ(listing(root.path()), before) << c.what;
    }
}

// Bombs under the game's own limits. One whose headers state what it
// inflates to is refused before a byte of it is inflated (it used to run to
// 200 times its packed size first); one that states a harmless size is
// stopped where it passes it.
TEST_F(Backup, RefusesInflationBombsBeforeInflatingThemOrWhereTheyPassTheirStatedSize) {
    Raw states_small = zeros_bomb("assets/ingame/venue_0.mp4", 2048);
    states_small.size = 1u << 20;
    Raw local_states_large = zeros_bomb("assets/ingame/venue_0.mp4", 1);
    local_states_large.local_size = 0xFFFFFFF0u;
    struct Case {
        const char* what;
        Raw member;
        const char* key;
    };
    const Case cases[] = {
        {"500 MiB stated in half a MB", zeros_bomb("assets/ingame/venue_0.mp4", 500), "ed_backup_ratio"},
        {"2 GiB stated in 2 MB, past the medium's limit", zeros_bomb("assets/ingame/venue_0.mp4", 2048), "ed_backup_too_large"},
        {"4 GiB stated by the entry's own header only", local_states_large, "ed_backup_too_large"},
        {"1 MiB stated, 2 GiB inflating", states_small, "ed_backup_damaged"},
    };
    const auto before = listing(root.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(zip("bomb.zip"), raw_zip({stored("custom_styles.json", "[]"), c.member}));
        EXPECT_LT(fs::file_size(zip("bomb.zip")), 2200000u);
        CountingDisk disk;
        WriterFileSystem* was = set_writer_file_system(&disk);
        const auto r = restore_backup(zip("bomb.zip"), places);
        set_writer_file_system(was);
        EXPECT_EQ(r.why.key, c.key) << r.reason();
        EXPECT_LT(disk.written, 8u << 20);
        EXPECT_EQ(listing(root.path()), before);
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
    EXPECT_EQ(empty.result, BackupRestore::Result::nothing_known) << empty.reason();
    make_zip(zip("locked.zip"), {{"custom_clubs.json", "[]"}}, "secret");
    EXPECT_EQ(restore_backup(zip("locked.zip"), places).why.key, "ed_backup_encrypted");
    EXPECT_EQ(listing(root.path()), before);
    put(zip("text.zip"), "this is no archive");
    EXPECT_EQ(restore_backup(zip("text.zip"), places).why.key, "ed_backup_not_zip");
    EXPECT_EQ(restore_backup(zip("absent.zip"), places).why.key, "ed_backup_not_zip");

    // A folder where one target belongs refuses before any file is replaced.
    fs::create_directories(places.userdata / "custom_events.json");
    const auto blocked = listing(root.path());
    make_zip(zip("b.zip"), {{"custom_clubs.json", "[]"}, {"custom_events.json", "[]"}});
    EXPECT_EQ(restore_backup(zip("b.zip"), places).why.key, "ed_backup_target_folder");
    EXPECT_EQ(listing(root.path()), blocked);
}

TEST_F(Backup, AFailedRenameAtAnyStepLeavesEveryFileOld) {
    full_backup();
    const Listing old = listing(root.path());
    const int renames = renames_of_a_full_restore();
    // The journal, then one or two renames a file.
    EXPECT_GE(renames, 13);
    for (int k = 1; k <= renames; ++k) {
        lay_down(root.path(), old);
        BackupRestore r;
        {
            tvtest::FailingDisk disk(DiskFault::nth_rename, static_cast<std::size_t>(k));
            r = restore_backup(zip("full.zip"), places);
            EXPECT_EQ(disk.failures(), 1) << k;
        }
        EXPECT_EQ(r.result, BackupRestore::Result::refused) << k;
        EXPECT_EQ(r.why.key, k == 1 ? "ed_backup_write_failed" : "ed_backup_replace_failed") << k;
        EXPECT_FALSE(r.reason().empty());
        EXPECT_EQ(listing(root.path()), old) << k;
    }
}

// Renames failing from the k-th on, for every k: the roll-back's own
// renames fail as well. The player is told that every file is as before
// only where it is; else the refusal names exactly the files that are not,
// and the next start puts them back, byte for byte.
TEST_F(Backup, AFailedRollBackNamesTheFilesNotBackAndTheNextStartPutsThemBack) {
    full_backup();
    const Listing old = listing(root.path());
    const int renames = renames_of_a_full_restore();
    std::vector<fs::path> targets;
    for (const char* name : BACKUP_FILES) targets.push_back(places.userdata / name);
    targets.push_back(places.catalog);
    for (const auto& name : backup_media_names()) targets.push_back(places.media / name);
    const auto as_before = [&](const fs::path& target) {
        const auto was = old.find(fs::relative(target, root.path()).string());
        if (was == old.end()) return !fs::exists(fs::symlink_status(target));
        return fs::is_regular_file(target) && read_file(target) == was->second;
    };
    int plain = 0, mixed = 0;
    for (int k = 1; k <= renames; ++k) {
        SCOPED_TRACE("renames fail from the " + std::to_string(k) + "th on");
        lay_down(root.path(), old);
        BackupRestore r;
        {
            tvtest::FailingDisk disk(DiskFault::renames_from, static_cast<std::size_t>(k));
            r = restore_backup(zip("full.zip"), places);
        }
        EXPECT_EQ(r.result, BackupRestore::Result::refused);
        std::string not_back;
        for (const fs::path& target : targets)
            if (!as_before(target)) not_back += (not_back.empty() ? "" : ", ") + target.string();
        if (k == 1) {
            // The journal is not written: nothing is moved.
            EXPECT_EQ(r.why.key, "ed_backup_write_failed");
            EXPECT_EQ(not_back, "");
        } else if (not_back.empty()) {
            EXPECT_EQ(r.why.key, "ed_backup_replace_failed") << r.reason();
            ++plain;
        } else {
            EXPECT_EQ(r.why.key, "ed_backup_not_rolled_back") << r.reason();
            EXPECT_NE(r.reason().find(": " + not_back + "."), std::string::npos) << r.reason() << "\nnot back: " << not_back;
            ++mixed;
        }
        tidy_backup_leftovers(places);  // the next start
        EXPECT_EQ(listing(root.path()), old);
    }
    EXPECT_GT(plain, 0);
    EXPECT_GT(mixed, 0);
}

TEST_F(Backup, AFailingDiskChangesNothingAndSaysWhere) {
    full_backup();
    put(zip("old.zip"), "old archive");
    const Listing old = listing(root.path());
    const std::pair<DiskFault, std::size_t> faults[] = {
        {DiskFault::full, 0}, {DiskFault::full, 7}, {DiskFault::failed_flush, 0}, {DiskFault::failed_rename, 0}};
    for (const auto& [fault, after] : faults) {
        SCOPED_TRACE(std::string(tvtest::fault_name(fault)) + " after " + std::to_string(after));
        tvtest::FailingDisk disk(fault, after);
        try {
            write_backup(zip("old.zip"), places);
            ADD_FAILURE() << "exported";
        } catch (const BackupExportError& e) {
            EXPECT_NE(e.why.text().find(zip("old.zip").string()), std::string::npos) << e.why.text();
        }
        EXPECT_EQ(read_file(zip("old.zip")), "old archive");
        EXPECT_EQ(tvtest::temporaries_of(zip("old.zip")), std::vector<fs::path>{});
        const auto r = restore_backup(zip("full.zip"), places);
        EXPECT_EQ(r.result, BackupRestore::Result::refused);
        EXPECT_EQ(r.why.key, "ed_backup_write_failed") << r.reason();
        EXPECT_EQ(listing(root.path()), old);
        EXPECT_GE(disk.failures(), 1);
    }
}

// Every kind of member up to its limit, the limits scaled down together:
// the catalogue alone takes most of what a whole backup may hold (more than
// the quarter an earlier limit on the whole left it), and what the export
// writes restores byte for byte. A file past its kind's limit refuses the
// export before anything is written.
TEST_F(Backup, WhatTheExportWritesRestoresAndAFilePastItsLimitRefusesItUpFront) {
    BackupCaps caps;
    caps.catalog_bytes = 256 << 10;
    caps.content_bytes = 4 << 10;
    caps.theme_bytes = 2 << 10;
    caps.media_bytes = 16 << 10;
    const auto padded = [](std::string text, std::uint64_t size) { return text + std::string(size - text.size(), ' '); };
    std::string catalogue = R"({"entries": [)";
    for (int i = 0; catalogue.size() < caps.catalog_bytes - 200; ++i)
        catalogue += std::string(i ? ", " : "") + R"({"title": "Track )" + std::to_string(i) + R"(", "bpm": 128.0})";
    put(places.catalog, padded(catalogue + "]}", caps.catalog_bytes));
    for (const char* name : BACKUP_FILES)
        put(places.userdata / name, name == std::string("ui_theme.json") ? padded("{}", caps.theme_bytes)
                                                                          : padded("[]", caps.content_bytes));
    for (const auto& name : backup_media_names())
        put(places.media / name, padded(name.ends_with(".png") ? picture(name) : video(name), caps.media_bytes));
    const Listing exported = listing(root.path());

    ASSERT_EQ(write_backup(zip("b.zip"), places, caps).size(), 19u);
    put(places.catalog, "[]");
    fs::remove_all(places.media);
    put(places.userdata / "custom_clubs.json", "[{\"id\": \"new\"}]");
    const auto r = restore_backup(zip("b.zip"), places, caps);
    ASSERT_EQ(r.result, BackupRestore::Result::restored) << r.reason();
    EXPECT_EQ(listing(root.path()), exported);

    put(zip("old.zip"), "old archive");
    for (const fs::path& grown : {places.catalog, places.media / "venue_3.mp4", places.userdata / "ui_theme.json"}) {
        SCOPED_TRACE(grown.filename().string());
        lay_down(root.path(), exported);
        std::ofstream(grown, std::ios::app) << ' ';
        const Listing home = listing(root.path());
        CountingDisk disk;
        WriterFileSystem* was = set_writer_file_system(&disk);
        Outcome why;
        try {
            write_backup(zip("old.zip"), places, caps);
        } catch (const BackupExportError& e) {
            why = e.why;
        }
        set_writer_file_system(was);
        EXPECT_EQ(disk.written, 0u);
        EXPECT_EQ(disk.renames, 0);
        EXPECT_EQ(why.key, "ed_export_too_large");
        EXPECT_NE(why.text().find(grown.string()), std::string::npos) << why.text();
        EXPECT_EQ(read_file(zip("old.zip")), "old archive");
        EXPECT_EQ(listing(root.path()), home);
    }
}

// A file that deflates far tighter than a bomb's ratio (a picture of one
// colour, a catalogue of one record many times over) is still a file the
// player made: the export stores it as it is, and the import takes it.
TEST_F(Backup, AFilePackingPastTheRatioIsStoredAndRestores) {
    BackupCaps caps;
    caps.ratio_from = 64 << 10;
    caps.media_bytes = 1 << 20;
    const auto padded = [](std::string text, std::uint64_t size) { return text + std::string(size - text.size(), ' '); };
    put(places.media / "studio_0.png", padded(picture("studio_0.png"), caps.media_bytes));
    put(places.media / "venue_1.mp4", video("venue_1.mp4"));
    put(places.catalog, padded(R"({"entries": []})", 512 << 10));
    const Listing exported = listing(root.path());

    write_backup(zip("b.zip"), places, caps);
    EXPECT_GT(fs::file_size(zip("b.zip")), std::uintmax_t{1} << 20);
    fs::remove_all(places.media);
    put(places.catalog, "[]");
    const auto r = restore_backup(zip("b.zip"), places, caps);
    ASSERT_EQ(r.result, BackupRestore::Result::restored) << r.reason();
    EXPECT_EQ(listing(root.path()), exported);
}

// A process killed at every rename and every write of an import and of an
// export, reaped or not yet: after the next start's tidying the home is all
// old or all new, byte for byte, and nothing staged or temporary is left.
TEST_F(Backup, AKillAtAnyStepLeavesAllOldOrAllNew) {
    class KillingDisk : public WriterFileSystem {
    public:
        long write(int fd, const char* data, std::size_t size) override {
            if (++writes == kill_at_write) ::_exit(0);
            return WriterFileSystem::write(fd, data, size);
        }
        int rename(const fs::path& from, const fs::path& to) override {
            if (++renames == kill_at_rename) ::_exit(0);
            return WriterFileSystem::rename(from, to);
        }
        int writes = 0, renames = 0, kill_at_write = -1, kill_at_rename = -1;
    };
    full_backup();
    put(zip("out.zip"), "old archive");
    const Listing old = listing(root.path());
    KillingDisk count;
    set_writer_file_system(&count);
    ASSERT_EQ(restore_backup(zip("full.zip"), places).result, BackupRestore::Result::restored);
    set_writer_file_system(nullptr);
    const Listing fresh = listing(root.path());
    const KillingDisk import_steps = count;
    count = KillingDisk();
    set_writer_file_system(&count);
    write_backup(zip("out.zip"), places);
    set_writer_file_system(nullptr);
    const std::string new_archive = read_file(zip("out.zip"));
    const KillingDisk export_steps = count;

    auto killed = [&](bool import, bool at_write, int k) {
        lay_down(root.path(), old);
        put(zip("out.zip"), "old archive");
        const pid_t child = ::fork();
        if (child == 0) {
            KillingDisk disk;
            (at_write ? disk.kill_at_write : disk.kill_at_rename) = k;
            set_writer_file_system(&disk);
            if (import)
                restore_backup(zip("full.zip"), places);
            else
                write_backup(zip("out.zip"), places);
            ::_exit(1);
        }
        // Every other one is still a zombie when the start tidies, as a
        // game killed a moment ago is until its parent reaps it.
        siginfo_t info{};
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
        ASSERT_TRUE(info.si_code == CLD_EXITED && info.si_status == 0) << "not killed at step " << k;
        const bool zombie = k % 2 == 1;
        if (!zombie) ::waitpid(child, nullptr, 0);
        tidy_backup_leftovers(places);
        if (zombie) ::waitpid(child, nullptr, 0);
        const Listing now = listing(root.path());
        EXPECT_TRUE(now == old || now == fresh) << (import ? "import" : "export") << (at_write ? " write " : " rename ") << k;
        const std::string archive = read_file(zip("out.zip"));
        EXPECT_TRUE(archive == "old archive" || archive == new_archive) << k;
        for (const auto& e : fs::directory_iterator(other.path()))
            EXPECT_EQ(e.path().extension(), ".zip") << "left: " << e.path();
    };
    for (int k = 1; k <= import_steps.renames; ++k) killed(true, false, k);
    for (int k = 1; k <= import_steps.writes; ++k) killed(true, true, k);
    for (int k = 1; k <= export_steps.renames; ++k) killed(false, false, k);
    for (int k = 1; k <= export_steps.writes; k += std::max(1, export_steps.writes / 8)) killed(false, true, k);
}

TEST_F(Backup, TidyingRemovesWhatOlderAndKilledRunsLeft) {
    // A process id that is surely gone.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const auto before = listing(root.path());
    const std::string pid = std::to_string(gone);
    put(places.userdata / ".custom_clubs.json.tmp-a1B2c3", "half");
    put(places.catalog.parent_path() / "..tonvelar_catalog.json.tmp-XyZ123", "half");
    put(places.userdata / (".tonvelar-backup-staging-" + pid) / "new-2", "[]");
    put(places.catalog.parent_path() / (".tonvelar-backup-staging-" + pid) / "new-8", "[]");
    put(places.userdata / ("custom_styles.json.tmp" + pid + "_3"), "half");
    put(places.userdata / (".tonvelar-backup-export-" + pid + ".json"), R"({"target": ")" + zip("x.zip").string() + "\"}");
    put(zip("x.zip.tmp" + pid + "_0"), "half an archive");
    put(zip("keep.zip.tmp1_0"), "init's: never its");
    // A journal that names a file outside the backup's is no journal of ours.
    put(places.userdata / (".tonvelar-backup-journal-" + pid + ".json"),
        R"({"state": 5, "staging": [], "made": [], "moves": [{"target": "/etc/passwd", "new": "/x", "old": "/y", "had_old": true}]})");
    tidy_backup_leftovers(places);
    EXPECT_EQ(listing(root.path()), before);
    EXPECT_FALSE(fs::exists(zip("x.zip.tmp" + pid + "_0")));
    EXPECT_TRUE(fs::exists(zip("keep.zip.tmp1_0")));
}
