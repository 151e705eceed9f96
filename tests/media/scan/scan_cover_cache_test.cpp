/*
 * Tests the cover download cache against a local HTTPS server. A picture is fetched once, scaled
 * to the size asked for, and kept in two places: in a memory cache at that size, and on disk as
 * the full picture in JPEG. Later requests are answered from those two places without reaching the
 * server. The CoverCache fixture creates the Qt application first, points the loader's CA file at
 * the test PKI and restores the loader settings in TearDown, so each test starts from the same
 * settings. Further tests cover damaged and failing disks, body size limits, which failures print
 * a console line, where the token may go and which config file supplies it, and downloads from
 * several threads at once.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <fstream>
#include <map>
#include <thread>

#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "media/scan/cover_loader.hpp"
#include "media/scan/cover_thumb.hpp"
#include "media/scan/scan_fixtures.hpp"
#include "support/file_faults.hpp"
#include "support/local_https.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
using namespace tv::media;
namespace fs = std::filesystem;

namespace {

// Creates the application object only when none exists yet and returns the existing one otherwise.
// argc and argv are static because QCoreApplication keeps referring to them for as long as it
// lives.
QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "test_media_scan";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)instance;
    return *QCoreApplication::instance();
}

// Gradient PNG bytes from the scan fixtures. The 120x90 one is the server's standard cover, larger
// than the 80x80 most tests ask for, so those requests exercise scaling.
std::string png_of(int w, int h) { return scanfx::picture_bytes(w, h, "PNG"); }

class CoverCache : public tvtest::HttpsTest {
protected:
    void SetUp() override {
        app();  // before anything of the TLS backend, which hooks into the application
        skip_without_https();
        // The helper may only mark the test as skipped; returning here keeps SetUp from starting a
        // server the test will not use.
        if (IsSkipped()) return;
        // Without this, an entry left by an earlier test would answer from memory, and the request
        // counts checked below would be off by one.
        clear_cover_memory_cache_for_testing();
        // TearDown writes this copy back, so tests may change ca_file or discogs_site freely.
        saved_ = cover_loader_settings();
        cover_loader_settings().ca_file = pki_->ca_file();
        server_ = std::make_unique<tvtest::LocalHttps>(*pki_);
        ASSERT_TRUE(server_->isListening());
        server_->route("/cover.png", 200, png_of(120, 90));
    }
    void TearDown() override {
        cover_loader_settings() = saved_;
        server_.reset();
    }

    // The host parameter reaches the same server under another name, such as localhost, so that it
    // counts as a different host for the token rules.
    std::string url(const std::string& path, const char* host = "127.0.0.1") { return server_->base(host) + path; }

    CoverLoaderSettings saved_;
    std::unique_ptr<tvtest::LocalHttps> server_;
};

}  // namespace

TEST_F(CoverCache, DownloadsOnceThenServesFromMemoryAndDisk) {
    const std::string u = url("/cover.png");
    auto img = _download_pil(u, QSize(80, 80));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), QSize(80, 80));
    EXPECT_EQ(img->format(), QImage::Format_RGB888);
    // The one request is the baseline: the memory and disk hits below must leave this count at 1.
    EXPECT_EQ(server_->requests().size(), 1u);

    // The disk file holds the full picture as JPEG.
    QImage disk;
    ASSERT_TRUE(disk.load(QString::fromStdString(_disk_path(u).string()), "JPEG"));
    EXPECT_EQ(disk.size(), QSize(120, 90));
    // The disk copy lives under the home folder's covers directory, so it outlasts the memory
    // cache and the process.
    EXPECT_EQ(_disk_path(u).parent_path(), home_dir() / ".tonvelarwerkhof" / "covers");

    EXPECT_TRUE(_download_pil(u, QSize(80, 80)));  // memory
    clear_cover_memory_cache_for_testing();
    // With memory cleared, this is served by scaling the disk copy to 30x20; the request count
    // below proves the server was not asked again.
    auto other = _download_pil(u, QSize(30, 20));  // disk, another size
    ASSERT_TRUE(other);
    EXPECT_EQ(other->size(), QSize(30, 20));
    EXPECT_EQ(server_->requests().size(), 1u);
    // Keys differ by size, so one URL can hold several scaled entries in memory at once.
    EXPECT_NE(_cache_key(u, QSize(80, 80)), _cache_key(u, QSize(30, 20)));
}

TEST_F(CoverCache, DamagedDiskFileIsDeletedAndFetchedAgain) {
    const std::string u = url("/cover.png");
    fs::create_directories(cover_cache_dir());
    // A file at the cache path that is not a picture: the loader must drop it, fetch again (one
    // request) and write a readable JPEG in its place.
    std::ofstream(_disk_path(u)) << "garbage, not a picture";
    auto img = _download_pil(u, QSize(80, 80));
    ASSERT_TRUE(img);
    EXPECT_EQ(server_->requests().size(), 1u);
    QImage disk;
    EXPECT_TRUE(disk.load(QString::fromStdString(_disk_path(u).string()), "JPEG"));
}

// A disk that gives out: the cover is shown all the same, the console says why it was not
// kept, and nothing of it is left in the cache; with the disk back it is kept.
TEST_F(CoverCache, AFailingDiskShowsTheCoverAndKeepsNothing) {
    using tvtest::DiskFault;
    const std::string u = url("/cover.png");
    // Each fault is paired with the byte count after which it strikes. Disk full at once, disk
    // full after 100 bytes, a failed flush and a failed rename each run against a cleared memory
    // cache.
    const std::pair<DiskFault, std::size_t> faults[] = {
        {DiskFault::full, 0}, {DiskFault::full, 100}, {DiskFault::failed_flush, 0}, {DiskFault::failed_rename, 0}};
    for (const auto& [fault, after] : faults) {
        SCOPED_TRACE(tvtest::fault_name(fault));
        clear_cover_memory_cache_for_testing();
        testing::internal::CaptureStdout();
        {
            tvtest::FailingDisk disk(fault, after);
            EXPECT_TRUE(_download_pil(u, QSize(80, 80)));
            EXPECT_GE(disk.failures(), 1);
        }
        const std::string out = testing::internal::GetCapturedStdout();
        // rfind with position 0 only matches at the start, so this checks that the captured output
        // begins with the prefix.
        EXPECT_EQ(out.rfind("[Cover] not stored: ", 0), 0u) << out;
        EXPECT_FALSE(fs::exists(_disk_path(u)));
        // Not even a half-written temporary may remain next to the cache path.
        EXPECT_TRUE(tvtest::temporaries_of(_disk_path(u)).empty());
    }
    clear_cover_memory_cache_for_testing();
    EXPECT_TRUE(_download_pil(u, QSize(80, 80)));
    QImage disk;
    EXPECT_TRUE(disk.load(QString::fromStdString(_disk_path(u).string()), "JPEG"));
}

TEST_F(CoverCache, BodySizeLimits) {
    std::string png = png_of(1, 1);
    ASSERT_LT(png.size(), 100u);
    // Pads the PNG with zero bytes to exactly 100 bytes. The 99-byte cut below is then the
    // smallest body just short of the limit, and the 100-byte one the smallest that passes.
    std::string hundred = png + std::string(100 - png.size(), '\0');  // a picture with trailing padding
    server_->route("/99", 200, hundred.substr(0, 99));
    server_->route("/100", 200, hundred);
    server_->route("/huge", 200, std::string(11 * 1024 * 1024, 'x'));

    testing::internal::CaptureStdout();
    // A 99-byte body gives nothing and prints nothing; the 100-byte one still decodes, because the
    // PNG ends before the padding.
    EXPECT_FALSE(_download_pil(url("/99"), QSize(80, 80)));
    const std::string quiet = testing::internal::GetCapturedStdout();
    EXPECT_EQ(quiet, "");
    EXPECT_FALSE(fs::exists(_disk_path(url("/99"))));
    auto img = _download_pil(url("/100"), QSize(8, 8));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), QSize(8, 8));
    // An 11 MiB body is refused and nothing of it is stored.
    EXPECT_FALSE(_download_pil(url("/huge"), QSize(80, 80)));
    EXPECT_FALSE(fs::exists(_disk_path(url("/huge"))));
}

TEST_F(CoverCache, FailuresGiveNothingAndOnlySomeLeaveAConsoleLine) {
    server_->route("/forbidden", 403, std::string(200, 'x'));
    server_->route("/garbage", 200, std::string(500, 'g'));
    struct Case {
        std::string url;
        bool line;
    };
    // Each case says whether a single console line is expected. A 403 and an empty address stay
    // silent. An unknown path (404), an undecodable body and a plain http address each print
    // exactly one line starting with the prefix.
    const Case cases[] = {
        {url("/forbidden"), false},
        {url("/missing"), true},
        {url("/garbage"), true},
        {"http://127.0.0.1:9/cover.png", true},  // never fetched without TLS
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(_download_pil(c.url, QSize(80, 80)));
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.line) {
            EXPECT_EQ(out.rfind("[Cover] ", 0), 0u) << out;
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        } else {
            EXPECT_EQ(out, "");
        }
    }
    // A server whose certificate the program does not trust: nothing, silently.
    cover_loader_settings().ca_file = "/nonexistent/ca.pem";  // falls back to the system store
    testing::internal::CaptureStdout();
    EXPECT_FALSE(_download_pil(url("/cover.png"), QSize(80, 80)));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(_disk_path(url("/cover.png"))));
}

TEST(CoverToken, GoesOnlyToDiscogsOverHttps) {
    // Only https to discogs.com or one of its subdomains, in any letter case. A look-alike suffix,
    // a prefix glued onto the name, user info before an @, a bare IP, plain http and other schemes
    // are all refused.
    const std::pair<const char*, bool> cases[] = {
        {"https://www.discogs.com/image.jpg", true},   {"https://discogs.com/x", true},
        {"https://i.discogs.com/a/b.jpeg", true},      {"https://API.Discogs.com/x", true},
        {"http://www.discogs.com/image.jpg", false},   {"https://discogs.com.evil.net/x", false},
        {"https://evildiscogs.com/x", false},          {"https://www.discogs.com@evil.net/x", false},
        {"https://127.0.0.1/x", false},                {"ftp://discogs.com/x", false},
        {"not an address", false},
    };
    for (const auto& [u, allowed] : cases) {
        SCOPED_TRACE(u);
        EXPECT_EQ(token_allowed_for(u), allowed);
    }
}

TEST_F(CoverCache, TokenIsSentOnlyToTheDiscogsHostAndDroppedOnRedirect) {
    // Make the test server the "Discogs site" so that it may see the token.
    cover_loader_settings().discogs_site = server_->base() + "/";
    // A redirect to the same server under the name localhost, which counts as another host; /same
    // redirects with a relative Location and so stays on the host.
    server_->route("/redirect", 302, "", "Location: " + url("/cover.png", "localhost") + "\r\n");
    server_->route("/same", 302, "", "Location: /cover.png?same=1\r\n");

    ASSERT_TRUE(_download_pil(url("/cover.png"), QSize(10, 10), std::string("SECRET")));
    ASSERT_TRUE(_download_pil(url("/redirect"), QSize(10, 10), std::string("SECRET")));
    ASSERT_TRUE(_download_pil(url("/same"), QSize(10, 10), std::string("SECRET")));
    ASSERT_TRUE(_download_pil(url("/cover.png?other", "localhost"), QSize(10, 10), std::string("SECRET")));
    auto seen = server_->requests();
    // Six requests: the direct fetch, /redirect plus its target, /same plus its target, and the
    // direct fetch on localhost.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].headers["authorization"], "Discogs token=SECRET");
    // Besides the token, the first request carries the fixed Accept list, the configured site as
    // Referer and a User-Agent beginning with the program's name.
    EXPECT_EQ(seen[0].headers["accept"], "image/webp,image/jpeg,image/*,*/*");
    EXPECT_EQ(seen[0].headers["referer"], server_->base() + "/");
    EXPECT_EQ(seen[0].headers["user-agent"].rfind("TonvelarDJSim/2.0 +", 0), 0u);
    EXPECT_EQ(seen[1].headers["authorization"], "Discogs token=SECRET");  // /redirect itself
    EXPECT_EQ(seen[2].headers.count("authorization"), 0u);                // on localhost after the hop
    EXPECT_EQ(seen[3].headers["authorization"], "Discogs token=SECRET");  // /same
    EXPECT_EQ(seen[4].headers["authorization"], "Discogs token=SECRET");  // same host after the hop
    EXPECT_EQ(seen[5].headers.count("authorization"), 0u);                // never to another host
}

TEST_F(CoverCache, TokenComesFromTheFirstConfigFileThatExists) {
    tvtest::TempDir program;
    // The program folder becomes an empty temporary folder, so only config files written by this
    // test are found.
    set_path_layout_for_testing(PathLayout{program.path(), false});
    const fs::path home_cfg = home_dir() / ".tonvelarwerkhof" / "tonvelar_config.json";
    fs::create_directories(home_cfg.parent_path());

    // With neither file present there is no token at all.
    EXPECT_EQ(read_discogs_token(), std::nullopt);
    write_json_file(home_cfg, Json{{"discogs_token", "FROM_HOME"}});
    EXPECT_EQ(read_discogs_token(), "FROM_HOME");
    write_json_file(program.path() / "tonvelar_config.json", Json{{"other", 1}});
    EXPECT_EQ(read_discogs_token(), "");  // the home file is not consulted
    std::ofstream(program.path() / "tonvelar_config.json") << "{ broken";
    // A program-folder file that does not parse gives no token either, and the home file is not
    // read in its place.
    EXPECT_EQ(read_discogs_token(), std::nullopt);

    // End to end: a program-folder file without a token sends no header.
    write_json_file(program.path() / "tonvelar_config.json", Json{{"other", 1}});
    cover_loader_settings().discogs_site = server_->base() + "/";
    // Program-folder file without a token: the request goes out with no authorization header.
    ASSERT_TRUE(_download_pil(url("/cover.png"), QSize(10, 10)));
    fs::remove(program.path() / "tonvelar_config.json");
    clear_cover_memory_cache_for_testing();
    // Removing the disk copy as well as clearing memory forces the second download back to the
    // server, which now sees the home file's token.
    fs::remove(_disk_path(url("/cover.png")));
    ASSERT_TRUE(_download_pil(url("/cover.png"), QSize(10, 10)));
    auto seen = server_->requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].headers.count("authorization"), 0u);
    EXPECT_EQ(seen[1].headers["authorization"], "Discogs token=FROM_HOME");
    // Restores the real layout for later tests.
    set_path_layout_for_testing(std::nullopt);
}

TEST_F(CoverCache, WorkerThreadsShareTheCacheSafely) {
    const std::string u = url("/cover.png");
    std::atomic<int> done{0};
    std::vector<std::optional<QImage>> got(4);
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&, i] {
            got[static_cast<size_t>(i)] = _download_pil(u, QSize(80, 80));
            ++done;
        });
    // The server lives on this thread: serve it until the workers are done.
    QElapsedTimer timer;
    timer.start();
    while (done.load() < 4 && timer.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (auto& w : workers) w.join();
    for (const auto& g : got) {
        ASSERT_TRUE(g);
        EXPECT_EQ(g->size(), QSize(80, 80));
    }
    // At least one request, not exactly one: workers that miss the cache at the same moment may
    // each fetch.
    EXPECT_GE(server_->requests().size(), 1u);
    QImage disk;
    EXPECT_TRUE(disk.load(QString::fromStdString(_disk_path(u).string()), "JPEG"));
}
