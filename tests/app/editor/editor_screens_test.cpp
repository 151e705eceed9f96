// Screenshots of the editor's nine pages in both languages, kept in the
// build folder to be looked at.

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "app/editor/editor_window.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/music/music_catalog.hpp"
#include "frame/frame_support.hpp"

using namespace tv;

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

}  // namespace

TEST(EditorScreens, EveryPageInBothLanguages) {
    tvtest::qapp();
    tvtest::fresh_look();
    fill();
    const QString dir = TONVELAR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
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
        auto shot = tvtest::on_modal<QMessageBox>([&box_name](QMessageBox& box) {
            tvtest::settle_layout(&box);
            EXPECT_TRUE(box.grab().save(box_name));
            box.button(QMessageBox::No)->click();
        });
        QTest::mouseClick(w.page(0)->findChild<QPushButton*>("ed_music_del_all"), Qt::LeftButton);
        EXPECT_TRUE(*shot);
        tvtest::stop_pollers();
    }
    load_language("de");
}
