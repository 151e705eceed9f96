// Screenshots of the editor's nine pages and its dialogs in both languages,
// kept in the build folder to be looked at.

#include <QDir>
#include <QFileDialog>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/editor/edit_dialog.hpp"
#include "app/editor/editor_window.hpp"
#include "app/editor/style_picker.hpp"
#include "app/editor/video_preview.hpp"
#include "app/frame/scale.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/music/music_catalog.hpp"
#include "frame/frame_support.hpp"
#include "support/run_quiet.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

void fill() {
    const char* styles[] = {"Techno", "Deep House", "Acid Techno", "Dub Techno", "Minimal Techno"};
    Json entries = Json::array();
    for (int i = 0; i < 60; ++i)
        entries.push_back(Json{{"title", "Track Number " + std::to_string(i)},
                               {"artist", "Artist " + std::to_string(i % 7)},
                               {"style", styles[i % 5]},
                               {"bpm", 120.0 + i % 20},
                               {"year", std::to_string(2010 + i % 15)},
                               {"label", i % 3 ? "Deep Vault" : ""},
                               {"hype", 0.01 * (i % 100)},
                               {"price", 7.99 + i % 9}});
    write_file_atomic(catalog_path(), dump_json(Json{{"source", "local_scan"}, {"entries", entries}}, 2));
    write_file_atomic(userdata_path("custom_styles.json"),
                      dump_json(Json::array({Json{{"name", "Gloom"}, {"bpm_lo", 118}, {"bpm_hi", 126},
                                                  {"aliases", "dark gloom, gloomcore"}},
                                             "Forest Techno"}),
                                2));
}

// Where the pictures go. With TONVELAR_SHOT_SCALE set (a run of its own: the
// editor's sheet is built once a run) the editor is shot at that scale, into
// a folder of its own; call it after the look is made fresh.
QString shot_dir() {
    QString dir = TONVELAR_SCREENSHOT_DIR;
    if (const char* scale = std::getenv("TONVELAR_SHOT_SCALE")) {
        ui::set_scale(std::atof(scale));
        dir += QString("/scale_") + scale;
    }
    QDir().mkpath(dir);
    return dir;
}

// Shoots the next modal dialog of type D as `name` once it is laid out, then
// lets `close` end it.
template <class D>
std::shared_ptr<bool> shoot_modal(const QString& name, std::function<void(D&)> close) {
    return tvtest::on_modal<D>([name, close](D& d) {
        tvtest::settle_layout(&d);
        EXPECT_TRUE(d.grab().save(name)) << name.toStdString();
        close(d);
    }, 10000);
}

// Answers the next file dialog with `path`.
void answer_file_dialog(const QString& path) {
    tvtest::on_modal<QFileDialog>([path](QFileDialog& d) {
        d.selectFile(path);
        static_cast<QDialog&>(d).accept();
    });
}

void click(QWidget& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(name);
    ASSERT_TRUE(b) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

TEST(EditorScreens, EveryPageInBothLanguages) {
    tvtest::qapp();
    tvtest::fresh_look();
    fill();
    const QString dir = shot_dir();
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        editor::EditorWindow w;
        // Pictures in the size every page is shot at, below the window's own
        // minimum height.
        w.setMinimumSize(1280, 720);
        w.resize(1280, 720);
        w.show();
        (void)QTest::qWaitForWindowExposed(&w);
        for (int i = 0; i < editor::kPageCount; ++i) {
            w.switch_to(i);
            tvtest::settle_layout(&w);
            const QString name = QString("%1/%2_page%3.png").arg(dir, lang).arg(i);
            EXPECT_TRUE(w.grab().save(name)) << name.toStdString();
            // A page taller than the window is shot at its end as well.
            auto* scroll = w.page(i)->findChild<QScrollArea*>();
            if (scroll && scroll->verticalScrollBar()->maximum() > 0) {
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                tvtest::settle_layout(&w);
                EXPECT_TRUE(w.grab().save(QString("%1/%2_page%3_end.png").arg(dir, lang).arg(i)));
            }
        }
        // The catalogue's question before deleting all, answered No.
        w.switch_to(0);
        const QString box_name = QString("%1/%2_dialog_delete_all.png").arg(dir, lang);
        auto shot = tvtest::on_modal<QDialog>([&box_name](QDialog& box) {
            tvtest::settle_layout(&box);
            EXPECT_TRUE(box.grab().save(box_name));
            box.reject();
        });
        QTest::mouseClick(w.page(0)->findChild<QPushButton*>("ed_music_del_all"), Qt::LeftButton);
        EXPECT_TRUE(*shot);
        tvtest::stop_pollers();
    }
    load_language("de");
}

// The record dialog and its style picker, the backup's result boxes and the
// video preview, in both languages.
TEST(EditorScreens, DialogsInBothLanguages) {
    tvtest::qapp();
    tvtest::fresh_look();
    fill();
    tvtest::TempDir out;
    const QString dir = shot_dir();
    const fs::path video = out.path() / "venue.mp4";
    ASSERT_TRUE(tvtest::run_quiet({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                   "testsrc=duration=3:size=320x240:rate=25", "-c:v", "libx264", "-pix_fmt",
                                   "yuv420p", video.string()}));
    const fs::path broken = out.path() / "broken.zip";
    write_file_atomic(broken, "not an archive");
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        const QString base = QString("%1/%2_").arg(dir, lang);
        editor::EditorWindow w;
        w.resize(1280, 720);
        w.show();
        (void)QTest::qWaitForWindowExposed(&w);

        {
            const Json entry{{"name", "Tresorkeller"},  {"name_de", "Tresorkeller"}, {"name_en", "Vault cellar"},
                             {"price", 1299.5},        {"level", 3},
                             {"kind", "dj"},           {"styles", Json::array({"Techno", "Dub Techno"})}};
            editor::EditDialog d(&w, entry,
                                 {editor::EditField("name", "Name", editor::FieldType::Lang),
                                  editor::EditField("price", "Preis", editor::FieldType::Float),
                                  editor::EditField("level", "Level", editor::FieldType::Int),
                                  editor::EditField::choice("kind", "Kind", {"dj", "prod"}),
                                  editor::EditField::choice("styles", "Styles", {"Techno", "House", "Dub Techno"},
                                                            editor::FieldType::Multiselect)});
            d.show();
            tvtest::settle_layout(&d);
            EXPECT_TRUE(d.grab().save(base + "dialog_edit.png"));
        }
        {
            editor::StylePicker p(&w, {"Techno", "Dub Techno"},
                                  {"Techno", "House", "Dub Techno", "Minimal Techno", "Acid Techno"});
            p.show();
            tvtest::settle_layout(&p);
            EXPECT_TRUE(p.grab().save(base + "dialog_style_picker.png"));
        }

        const QString zip = QString::fromStdString((out.path() / (std::string(lang) + "_backup.zip")).string());
        answer_file_dialog(zip);
        auto shot = shoot_modal<QMessageBox>(base + "dialog_export_done.png", [](QMessageBox& b) { b.accept(); });
        click(w, "ed_export");
        ASSERT_TRUE(QTest::qWaitFor([&] { return *shot; }, 10000));

        answer_file_dialog(zip);
        shot = shoot_modal<QMessageBox>(base + "dialog_import_done.png", [](QMessageBox& b) { b.accept(); });
        click(w, "ed_import");
        ASSERT_TRUE(QTest::qWaitFor([&] { return *shot; }, 10000));

        answer_file_dialog(QString::fromStdString(broken.string()));
        shot = shoot_modal<QMessageBox>(base + "dialog_import_refused.png", [](QMessageBox& b) { b.accept(); });
        click(w, "ed_import");
        ASSERT_TRUE(QTest::qWaitFor([&] { return *shot; }, 10000));

        {
            editor::VideoPreview preview(QString::fromStdString(video.string()), &w);
            preview.show();
            // A frame shows once the platform's player has started, which it does not on
            // every virtual screen; playing is checked by the media page's tests, so the
            // picture is taken either way. The clock runs ahead of the pictures (and the
            // player may still say it is loading), so it waits for a frame to arrive too.
            QVideoSink* sink = preview.findChild<QVideoWidget*>("ed_preview_video")->videoSink();
            (void)QTest::qWaitFor(
                [&] { return qobject_cast<QMediaPlayer*>(preview.player())->position() > 500 && sink->videoFrame().isValid(); }, 10000);
            tvtest::settle_layout(&preview);
            // The frames are drawn by the video output, not by the widget: only
            // the screen's picture of the window holds them.
            const QPixmap shot = preview.screen()->grabWindow(preview.winId());
            EXPECT_TRUE((shot.isNull() ? preview.grab() : shot).save(base + "dialog_video_preview.png"));
        }
        tvtest::stop_pollers();
    }
    load_language("de");
}
