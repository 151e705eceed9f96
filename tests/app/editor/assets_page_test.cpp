// The media page clicked as a player would: the ten cards, picture and video imports into the
// user-data override place, deletes, a real conversion by ffmpeg and a failing one, the preview
// and the installer, with stand-in programs on PATH where the test needs them.

#include <QAudioOutput>
#include <QFileDialog>
#include <QLabel>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/editor/editor_pages.hpp"
#include "app/editor/video_preview.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/paths.hpp"
#include "frame/frame_support.hpp"
#include "media/video/video_convert.hpp"
#include "support/file_faults.hpp"
#include "support/run_quiet.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
using namespace tv::editor;
namespace fs = std::filesystem;

namespace {

QMediaPlayer* qt_player(const VideoPreview& d) { return qobject_cast<QMediaPlayer*>(d.player()); }

const char* const kFiles[] = {"studio_0.png", "studio_1.png", "studio_2.png", "studio_3.png", "studio_4.png",
                              "venue_0.mp4",  "venue_1.mp4",  "venue_2.mp4",  "venue_3.mp4",  "venue_4.mp4"};

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void write_script(const fs::path& p, const std::string& body) {
    write_file(p, "#!/bin/sh\n" + body);
    fs::permissions(p, fs::perms::owner_all);
}

// A program folder of its own (the shipped assets are checked to stay as they were), a folder of
// stand-in programs, and PATH as each test sets it.
struct AssetsPageTest : ::testing::Test {
    tvtest::TempDir program;
    tvtest::TempDir work;
    fs::path shipped = program.path() / "assets";
    fs::path bin = work.path() / "bin";
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        tvtest::qapp();
        tvtest::fresh_look();
        fs::create_directories(shipped);
        fs::create_directories(bin);
        fs::create_symlink(tvtest::project_dir() / "assets" / "lang", shipped / "lang");
        fs::create_symlink(tvtest::project_dir() / "userdata", program.path() / "userdata");
        set_path_layout_for_testing(PathLayout{program.path(), false});
    }
    void TearDown() override {
        tvtest::stop_pollers();
        media::VideoJobs::instance().wait_all();
        ::setenv("PATH", old_path.c_str(), 1);
        set_path_layout_for_testing(tvtest::test_layout());
    }
    // Only the stand-ins are found: no ffmpeg, unless one is put there.
    void only_stand_ins() { ::setenv("PATH", bin.string().c_str(), 1); }
    void stand_ins_first() { ::setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1); }

    fs::path make_video(const std::string& name, double seconds) {
        const fs::path out = work.path() / name;
        EXPECT_TRUE(tvtest::run_quiet({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                       "testsrc=duration=" + std::to_string(seconds) + ":size=320x240:rate=25",
                                       "-c:v", "libx264", "-pix_fmt", "yuv420p", out.string()}));
        return out;
    }
    fs::path sized_file(const std::string& name, std::uintmax_t bytes) {
        const fs::path p = work.path() / name;
        write_file(p, "");
        fs::resize_file(p, bytes);
        return p;
    }
};

QFrame* card(QWidget* page, const std::string& file) {
    return page->findChild<QFrame*>(QString::fromStdString("asset_card_" + file).replace('.', '_'));
}
template <class W>
W* part(QWidget* page, const std::string& file, const char* name) {
    QFrame* c = card(page, file);
    return c ? c->findChild<W*>(name) : nullptr;
}
QString status(QWidget* page, const std::string& file) { return part<QLabel>(page, file, "asset_status")->text(); }
// The colour name of a card's border.
QString border(QWidget* page, const std::string& file) { return card(page, file)->property("accent").toString(); }

// Clicks `button` of a card and picks `chosen` in the file dialog that opens.
void click_choosing(QWidget* page, const std::string& file, const char* button, const fs::path& chosen) {
    auto picked = tvtest::on_modal<QFileDialog>([chosen](QFileDialog& d) {
        d.selectFile(QString::fromStdString(chosen.string()));
        static_cast<QDialog&>(d).accept();  // the file dialog's own check of the choice runs
    });
    auto* b = part<QPushButton>(page, file, button);
    ASSERT_TRUE(b) << file << " " << button;
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(*picked);
}

// Whether a card offers its delete button.
bool offers_delete(QWidget* page, const std::string& file) {
    auto* b = part<QPushButton>(page, file, "asset_delete");
    return b && !b->isHidden();
}

// Clicks a card's delete button and answers the question that comes first.
std::shared_ptr<bool> click_delete(QWidget* page, const std::string& file, bool yes) {
    auto asked = tvtest::on_modal<QDialog>([yes](QDialog& d) {
        EXPECT_EQ(d.objectName(), "delete_dialog");
        d.findChild<QPushButton*>(yes ? "delete_yes" : "delete_no")->click();
    });
    QTest::mouseClick(part<QPushButton>(page, file, "asset_delete"), Qt::LeftButton);
    return asked;
}

// Answers the next message box with `button` and keeps its text.
std::shared_ptr<QString> answer_box(QMessageBox::StandardButton button) {
    auto text = std::make_shared<QString>();
    tvtest::on_modal<QMessageBox>([text, button](QMessageBox& box) {
        *text = box.text();
        box.button(button)->click();
    });
    return text;
}

}  // namespace

// Nothing of the player's own and nothing shipped: ten grey cards without delete buttons, whose
// previews say so; with ffmpeg found each video card converts.
TEST_F(AssetsPageTest, EmptyFoldersGiveTenGreyCards) {
    std::unique_ptr<QWidget> page(build_assets_page());
    EXPECT_TRUE(part<QLabel>(page.get(), "venue_0.mp4", "asset_info"));
    EXPECT_TRUE(page->findChild<QLabel*>("asset_banner_text")->text().startsWith("✓  ffmpeg gefunden (System): "));
    for (const char* f : kFiles) {
        const bool video = std::string(f).ends_with(".mp4");
        ASSERT_TRUE(card(page.get(), f)) << f;
        EXPECT_EQ(part<QLabel>(page.get(), f, "asset_mark")->text(), "○") << f;
        EXPECT_FALSE(offers_delete(page.get(), f)) << f;
        if (video) {
            EXPECT_FALSE(part<QPushButton>(page.get(), f, "asset_preview")->isEnabled()) << f;
            EXPECT_TRUE(part<QPushButton>(page.get(), f, "asset_convert")) << f;
            EXPECT_EQ(part<QLabel>(page.get(), f, "asset_info")->text(), ui::tq("asset_no_video")) << f;
        } else {
            EXPECT_EQ(part<QLabel>(page.get(), f, "asset_picture")->text(), ui::tq("asset_no_image")) << f;
        }
    }
}

// A JPEG goes byte for byte under the ".png" name into the override place, which is what the
// dashboard reads; files that are no picture or too large are refused and nothing is replaced.
// A page built out of sight reads no picture and starts no thumbnail; shown, it does both.
TEST_F(AssetsPageTest, CardsReadTheirFilesOnlyOnceSeen) {
    only_stand_ins();
    QImage img(160, 90, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(QString::fromStdString((shipped / "studio_0.png").string()), "PNG"));
    write_file(shipped / "venue_0.mp4", "video");
    std::unique_ptr<QWidget> page(build_assets_page());
    page->resize(1280, 720);
    (void)page->grab();
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(part<QLabel>(page.get(), "studio_0.png", "asset_picture")->pixmap().isNull());
    EXPECT_TRUE(part<QLabel>(page.get(), "venue_0.mp4", "asset_thumb")->text().isEmpty());

    page->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !part<QLabel>(page.get(), "studio_0.png", "asset_picture")->pixmap().isNull(); }));
    EXPECT_TRUE(tvtest::becomes([&] { return part<QLabel>(page.get(), "venue_0.mp4", "asset_thumb")->text(); },
                                ui::tq("ffmpeg_needed")));
}

TEST_F(AssetsPageTest, PictureImportIsCheckedByContent) {
    const fs::path jpeg = work.path() / "photo.jpg";
    QImage img(700, 230, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(QString::fromStdString(jpeg.string()), "JPEG"));
    write_file(shipped / "studio_1.png", "shipped");
    std::unique_ptr<QWidget> page(build_assets_page());

    auto box = answer_box(QMessageBox::Ok);
    click_choosing(page.get(), "studio_1.png", "asset_import", jpeg);
    const fs::path own = asset_override_path("studio_1.png");
    EXPECT_EQ(file_text(own), file_text(jpeg));
    EXPECT_EQ(asset_path("studio_1.png"), own);
    EXPECT_EQ(file_text(shipped / "studio_1.png"), "shipped");
    EXPECT_EQ(*box, "studio_1.png wurde ersetzt.\nBeim nächsten Dashboard-Wechsel sichtbar.");
    EXPECT_FALSE(part<QLabel>(page.get(), "studio_1.png", "asset_picture")->pixmap().isNull());
    EXPECT_TRUE(offers_delete(page.get(), "studio_1.png"));

    QImage huge(8193, 1, QImage::Format_RGB32);
    huge.fill(Qt::red);
    const fs::path wide = work.path() / "wide.png";
    ASSERT_TRUE(huge.save(QString::fromStdString(wide.string()), "PNG"));
    const fs::path text = work.path() / "notes.png";
    write_file(text, "not a picture");
    // A folder in the target's place fails the copy itself.
    fs::create_directories(asset_override_path("studio_3.png") / "x");
    struct Case {
        fs::path chosen;
        std::string file;
        QString says;  // empty: the copy's own failure
    };
    const Case cases[] = {
        {wide, "studio_1.png",
         ui::tq("asset_picture_too_large", {{"file", "wide.png"}, {"w", 8193}, {"h", 1}, {"max", 8192}})},
        {text, "studio_1.png", ui::tq("asset_not_picture", {{"file", "notes.png"}})},
        {jpeg, "studio_3.png", {}},
    };
    for (const Case& c : cases) {
        auto warning = answer_box(QMessageBox::Ok);
        click_choosing(page.get(), c.file, "asset_import", c.chosen);
        EXPECT_FALSE(warning->isEmpty()) << c.chosen;
        if (!c.says.isEmpty()) EXPECT_EQ(*warning, c.says);
    }
    EXPECT_EQ(file_text(own), file_text(jpeg));
    EXPECT_TRUE(fs::is_directory(asset_override_path("studio_3.png") / "x"));

    // A page built afresh shows the own picture once it has been read; deleting the own copy
    // brings the shipped picture back, which stays as it was.
    page.reset(build_assets_page());
    page->show();  // a card reads its picture once it is seen
    ASSERT_TRUE(QTest::qWaitFor([&] { return !part<QLabel>(page.get(), "studio_1.png", "asset_picture")->pixmap().isNull(); }));
    // Asked first: "no" keeps the file.
    EXPECT_TRUE(*click_delete(page.get(), "studio_1.png", false));
    EXPECT_TRUE(fs::exists(own));
    EXPECT_TRUE(*click_delete(page.get(), "studio_1.png", true));
    EXPECT_FALSE(fs::exists(own));
    // The card shows the shipped file at once (here one that is no picture), without its delete.
    QLabel* preview = part<QLabel>(page.get(), "studio_1.png", "asset_picture");
    EXPECT_TRUE(preview->pixmap().isNull());
    EXPECT_EQ(preview->text(), ui::tq("preview_unavailable"));
    EXPECT_FALSE(offers_delete(page.get(), "studio_1.png"));
    EXPECT_EQ(asset_path("studio_1.png"), shipped / "studio_1.png");
    EXPECT_EQ(file_text(shipped / "studio_1.png"), "shipped");
    EXPECT_EQ(status(page.get(), "studio_1.png"), ui::tq("asset_deleted_shipped"));
}

// Sizes and their verdicts as a direct copy shows them; only above 15 MB does a found converter
// bring the question.
TEST_F(AssetsPageTest, VideoSizesAndTheConversionQuestion) {
    std::unique_ptr<QWidget> page(build_assets_page());
    struct Case {
        std::uintmax_t bytes;
        bool asks;
        QString mb, verdict;
    };
    const Case cases[] = {
        {15728640, false, "15,0", ui::tq("asset_optimized")},
        {15728641, true, "15,0", "⚠ Konvertierung empfohlen"},
        {52428800, true, "50,0", "⚠ Konvertierung empfohlen"},
        {52428801, true, "50,0", "⚠ Zu groß – konvertieren!"},
    };
    for (const Case& c : cases) {
        const fs::path source = sized_file("clip.mp4", c.bytes);
        auto question = answer_box(QMessageBox::No);
        click_choosing(page.get(), "venue_1.mp4", "asset_import", source);
        tvtest::stop_pollers();
        EXPECT_EQ(!question->isEmpty(), c.asks) << c.bytes;
        EXPECT_EQ(status(page.get(), "venue_1.mp4"), "✓ clip.mp4 importiert (" + c.mb + " MB)");
        const QString info = part<QLabel>(page.get(), "venue_1.mp4", "asset_info")->text();
        EXPECT_EQ(info, ui::tq("asset_available") + "\nGröße: " + c.mb + " MB\n" + c.verdict) << c.bytes;
        EXPECT_EQ(fs::file_size(asset_override_path("venue_1.mp4")), c.bytes);
        EXPECT_TRUE(part<QPushButton>(page.get(), "venue_1.mp4", "asset_preview")->isEnabled());
        // A copy as it came is not yet a video the dashboard is sure to play well.
        EXPECT_EQ(border(page.get(), "venue_1.mp4"), "GRAY2") << c.bytes;
    }
    // Not a video: its thumbnail is the mark.
    ASSERT_TRUE(
        tvtest::becomes([&] { return part<QLabel>(page.get(), "venue_1.mp4", "asset_thumb")->text(); }, QString("▶")));
}

// A 3 s video converted over an imported one: the new size, a thumbnail, no temporary; the same
// video as a direct copy is the source of the preview, which plays muted and pauses.
TEST_F(AssetsPageTest, ConvertsPreviewsAndDeletes) {
    const fs::path clip = make_video("clip.mp4", 3.0);
    std::unique_ptr<QWidget> page(build_assets_page());
    page->show();
    click_choosing(page.get(), "venue_2.mp4", "asset_import", clip);
    const fs::path own = asset_override_path("venue_2.mp4");
    ASSERT_EQ(file_text(own), file_text(clip));
    EXPECT_EQ(border(page.get(), "venue_2.mp4"), "GRAY2");
    // The slot imported into offers its delete at once, not only on the page's next build.
    EXPECT_TRUE(offers_delete(page.get(), "venue_2.mp4"));
    EXPECT_EQ(part<QLabel>(page.get(), "venue_2.mp4", "asset_mark")->text(), "✓");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !part<QLabel>(page.get(), "venue_2.mp4", "asset_thumb")->pixmap().isNull(); }, 5000));

    click_choosing(page.get(), "venue_2.mp4", "asset_convert", clip);
    EXPECT_TRUE(status(page.get(), "venue_2.mp4").startsWith(ui::tq("asset_converting")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status(page.get(), "venue_2.mp4").startsWith("✓  Konvertierung erfolgreich!  Neue Dateigröße: "); },
        120000));
    const std::string mb = media::size_mb_text(fs::file_size(own));
    EXPECT_EQ(status(page.get(), "venue_2.mp4").toStdString(),
              "✓  Konvertierung erfolgreich!  Neue Dateigröße: " + mb + " MB");
    EXPECT_NE(file_text(own), file_text(clip));
    EXPECT_TRUE(tvtest::temporaries_of(own).empty());
    EXPECT_EQ(border(page.get(), "venue_2.mp4"), "GREEN");

    bool muted = false;
    QString paused;
    auto shown = tvtest::on_modal<VideoPreview>([&](VideoPreview& d) {
        muted = qt_player(d)->audioOutput()->volume() == 0.0f;
        auto* play = d.findChild<QPushButton*>("ed_preview_play");
        if (qt_player(d)->playbackState() == QMediaPlayer::PlayingState) {
            QTest::mouseClick(play, Qt::LeftButton);
            paused = play->text();
        }
        QTest::mouseClick(d.findChild<QPushButton*>("ed_preview_close"), Qt::LeftButton);
    });
    QTest::mouseClick(part<QPushButton>(page.get(), "venue_2.mp4", "asset_preview"), Qt::LeftButton);
    EXPECT_TRUE(*shown);
    EXPECT_TRUE(muted);
    if (!paused.isEmpty()) {
        EXPECT_EQ(paused, "▶  Play");
    }

    // Deleted after the question, the card is an empty slot again at once: no delete, no preview.
    EXPECT_TRUE(*click_delete(page.get(), "venue_2.mp4", true));
    EXPECT_FALSE(fs::exists(own));
    EXPECT_EQ(status(page.get(), "venue_2.mp4"), "✓ Gelöscht – Platzhalter wird wieder verwendet");
    EXPECT_FALSE(offers_delete(page.get(), "venue_2.mp4"));
    EXPECT_FALSE(part<QPushButton>(page.get(), "venue_2.mp4", "asset_preview")->isEnabled());
    EXPECT_EQ(part<QLabel>(page.get(), "venue_2.mp4", "asset_info")->text(), ui::tq("asset_no_video"));
    EXPECT_EQ(part<QLabel>(page.get(), "venue_2.mp4", "asset_mark")->text(), "○");
}

// The preview window on its own: muted, looping source set, play/pause texts.
TEST_F(AssetsPageTest, PreviewPlaysMutedAndPauses) {
    const fs::path clip = make_video("loop.mp4", 3.0);
    VideoPreview d(QString::fromStdString(clip.string()));
    d.show();
    EXPECT_EQ(qt_player(d)->audioOutput()->volume(), 0.0f);
    EXPECT_EQ(qt_player(d)->source().toLocalFile().toStdString(), clip.string());
    ASSERT_TRUE(tvtest::becomes([&] { return qt_player(d)->playbackState(); }, QMediaPlayer::PlayingState, 10000));
    // Playing, not only saying so: the clock runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qt_player(d)->position() > 200; }, 10000)) << qt_player(d)->position();
    auto* play = d.findChild<QPushButton*>("ed_preview_play");
    EXPECT_EQ(play->text(), ui::tq("ed_pause_btn"));
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(play->text(), "▶  Play");
    ASSERT_TRUE(tvtest::becomes([&] { return qt_player(d)->playbackState(); }, QMediaPlayer::PausedState));
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(play->text(), ui::tq("ed_pause_btn"));
    QTest::mouseClick(d.findChild<QPushButton*>("ed_preview_close"), Qt::LeftButton);
    ASSERT_TRUE(tvtest::becomes([&] { return qt_player(d)->playbackState(); }, QMediaPlayer::StoppedState));
}

// A converter that fails with 250 characters of output: the status shows the last 100, the old
// video stays, no temporary is left; the shipped video is never touched or offered for deletion.
TEST_F(AssetsPageTest, FailedConversionKeepsTheOldVideo) {
    std::string err;
    for (int i = 0; i < 25; ++i) err += "Fehler-" + std::to_string(i % 10) + "ab";  // 250 characters
    write_script(bin / "ffmpeg", "for a; do prev=$last; last=$a; done\n: > \"${prev#file:}\"\nprintf '%s' '" + err +
                                     "' >&2\nexit 1\n");
    stand_ins_first();
    write_file(shipped / "venue_3.mp4", "shipped video");
    write_file(asset_override_path("venue_4.mp4"), "old video");
    const fs::path source = work.path() / "new.mov";
    write_file(source, "anything");
    std::unique_ptr<QWidget> page(build_assets_page());
    EXPECT_EQ(part<QLabel>(page.get(), "venue_3.mp4", "asset_mark")->text(), "✓");
    EXPECT_FALSE(offers_delete(page.get(), "venue_3.mp4"));
    for (const char* f : {"venue_3.mp4", "venue_4.mp4"}) {
        click_choosing(page.get(), f, "asset_convert", source);
        ASSERT_TRUE(QTest::qWaitFor([&] { return status(page.get(), f).startsWith("✗"); }, 30000));
        EXPECT_EQ(status(page.get(), f).toStdString(), "✗  Konvertierung fehlgeschlagen: " + err.substr(150)) << f;
    }
    EXPECT_EQ(file_text(asset_override_path("venue_4.mp4")), "old video");
    EXPECT_EQ(file_text(shipped / "venue_3.mp4"), "shipped video");
    EXPECT_FALSE(fs::exists(asset_override_path("venue_3.mp4")));
    for (const char* f : {"venue_3.mp4", "venue_4.mp4"})
        EXPECT_TRUE(tvtest::temporaries_of(asset_override_path(f)).empty()) << f;
}

// Without ffmpeg: no convert buttons, thumbnails say so, and the installer runs only through the
// system's package manager, its outcome shown; without one the banner names the package.
TEST_F(AssetsPageTest, InstallerThroughThePackageManager) {
    only_stand_ins();
    write_file(asset_override_path("venue_0.mp4"), "video");
    {
        std::unique_ptr<QWidget> page(build_assets_page());
        page->show();
        EXPECT_FALSE(page->findChild<QPushButton*>("asset_install"));
        EXPECT_TRUE(page->findChild<QLabel*>("asset_banner_text")->text().contains(ui::tq("asset_ffmpeg_package")));
        EXPECT_FALSE(part<QPushButton>(page.get(), "venue_0.mp4", "asset_convert"));
        ASSERT_TRUE(tvtest::becomes([&] { return part<QLabel>(page.get(), "venue_0.mp4", "asset_thumb")->text(); },
                                    ui::tq("ffmpeg_needed")));
    }
    const fs::path args = work.path() / "args";
    struct Case {
        std::string body;
        QString button;
        QString banner_line;
    };
    const Case cases[] = {
        {"printf '%s ' \"$@\" > '" + args.string() + "'\nexit 0\n", ui::tq("restart_needed"), ""},
        {"echo 'Resolving'\necho 'Fatal error: ffmpeg not found in any repository' >&2\nexit 3\n",
         ui::tq("asset_install_failed", {{"code", 3}}), "Fatal error: ffmpeg not found in any repository"},
    };
    for (const Case& c : cases) {
        write_script(bin / "pkcon", c.body);
        std::unique_ptr<QWidget> page(build_assets_page());
        auto* install = page->findChild<QPushButton*>("asset_install");
        ASSERT_TRUE(install);
        EXPECT_EQ(install->text(), "pkcon install --noninteractive ffmpeg");
        QTest::mouseClick(install, Qt::LeftButton);
        EXPECT_FALSE(install->isEnabled());
        ASSERT_TRUE(tvtest::becomes([&] { return install->text(); }, c.button, 20000));
        EXPECT_FALSE(install->isEnabled());
        if (!c.banner_line.isEmpty()) {
            EXPECT_TRUE(page->findChild<QLabel*>("asset_banner_text")->text().endsWith(c.banner_line));
        }
    }
    EXPECT_EQ(file_text(args), "install --noninteractive ffmpeg ");
}
