// The settings page: the volume slider and the mute button against a music
// service that keeps its volume as the game's does, and choosing English.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "app/frame/footer_bar.hpp"
#include "app/frame/top_bar.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/publisher.hpp"
#include "app/status/settings_page.hpp"
#include "core/base/json_io.hpp"
#include "core/game/game_state.hpp"
#include "core/base/paths.hpp"
#include "status_support.hpp"
#include "support/file_faults.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// Muting keeps the volume and remembers it for the button's unmute; the
// output is silenced, the stored volume stays.
class FakeMusic : public MusicService {
public:
    double stored = 0.35;
    double before_mute = 0.35;
    bool is_muted = false;
    std::vector<std::filesystem::path> own;
    std::vector<std::filesystem::path> found = {"/music/a.mp3", "/music/b.mp3"};  // what a look finds
    void fade_out() override {}
    void fade_in() override {}
    void play_track(const std::filesystem::path&, double, long long) override {}
    double volume() const override { return stored; }
    void set_volume(double v) override {
        if (!is_muted) stored = v;
    }
    bool muted() const override { return is_muted; }
    void toggle_mute() override {
        if (is_muted) {
            is_muted = false;
            stored = before_mute > 0 ? before_mute : 0.35;
        } else {
            before_mute = stored;
            is_muted = true;
        }
    }
    void set_muted(bool m) override { is_muted = m; }
    std::vector<std::filesystem::path> library_tracks() const override { return own; }
    void load_library_tracks() override { own = found; }
    void clear_library_tracks() override { own.clear(); }
};

struct Settings {
    tvtest::StatusGame g;
    FakeMusic music;
    Settings() { g.w->set_music_service(&music); }
    ~Settings() { g.w->set_music_service(nullptr); }
    SettingsTab* open() { return g.open<SettingsTab>("settings", "settings_tab"); }
};

int slider(SettingsTab* t) { return t->findChild<QSlider*>("volume_slider")->value(); }

}  // namespace

TEST(SettingsPage, VolumeAndMute) {
    Settings s;
    SettingsTab* tab = s.open();
    ASSERT_TRUE(tab);
    EXPECT_EQ(slider(tab), 35);
    // 29 stays 29 when the page is built again (0.29 x 100 is 28.999…).
    tab->findChild<QSlider*>("volume_slider")->setValue(29);
    EXPECT_DOUBLE_EQ(s.music.stored, 0.29);
    tab = s.open();
    ASSERT_TRUE(tab);
    EXPECT_EQ(slider(tab), 29);
    EXPECT_EQ(volume_percent(0.57), 57);
    EXPECT_EQ(volume_percent(0.58), 58);

    // Mute at 60: 0, again: 60.
    tab->findChild<QSlider*>("volume_slider")->setValue(60);
    auto* mute = tab->findChild<QPushButton*>("mute_button");
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_EQ(slider(tab), 0);
    EXPECT_TRUE(s.music.is_muted);
    EXPECT_DOUBLE_EQ(s.music.stored, 0.60);  // the button's own move changed nothing
    EXPECT_EQ(mute->text(), tq("settings_mute_on"));
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_EQ(slider(tab), 60);
    EXPECT_EQ(tab->findChild<QLabel*>("volume_value")->text(), "60%");

    // Slider to 0 mutes; the button then brings the volume of no earlier mute: 35.
    s.music.before_mute = 0;
    tab->findChild<QSlider*>("volume_slider")->setValue(0);
    EXPECT_TRUE(s.music.is_muted);
    EXPECT_EQ(mute->text(), tq("settings_mute_on"));
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_EQ(slider(tab), 35);

    // The player's own music, in and out.
    auto* own = tab->findChild<QPushButton*>("own_music_button");
    QTest::mouseClick(own, Qt::LeftButton);
    EXPECT_EQ(s.music.own.size(), 2u);
    EXPECT_EQ(tab->findChild<QLabel*>("own_music_hint")->text(), tq("settings_library_music_hint_on", {{"n", 2}}));
    QTest::mouseClick(own, Qt::LeftButton);
    EXPECT_TRUE(s.music.own.empty());
    EXPECT_EQ(tab->findChild<QLabel*>("own_music_hint")->text(), tq("settings_library_music_hint_off"));

    // A look that finds nothing (no catalogue) keeps the button as it was and
    // reports the count 0.
    s.music.found.clear();
    const QString before = own->text();
    QTest::mouseClick(own, Qt::LeftButton);
    EXPECT_EQ(own->text(), before);
    EXPECT_EQ(tab->findChild<QLabel*>("own_music_hint")->text(), tq("settings_library_music_hint_on", {{"n", 0}}));
}

// The footer names the one address the credits and the agreement link to,
// never one of its own.
TEST(SettingsPage, FooterNamesTheAddressTheCreditsLinkTo) {
    Settings s;
    SettingsTab* tab = s.open();
    ASSERT_TRUE(tab);
    auto* address = tab->findChild<QLabel*>("org_url");
    ASSERT_TRUE(address);
    EXPECT_FALSE(address->text().isEmpty());
    EXPECT_TRUE(tv::ui::publisher_url().contains("//" + address->text())) << address->text().toStdString();
}

TEST(SettingsPage, ChooseEnglish) {
    Settings s;
    SettingsTab* tab = s.open();
    ASSERT_TRUE(tab);
    auto* box = tab->findChild<QComboBox*>("language_box");
    ASSERT_TRUE(box);
    const int en = box->findData("en");
    ASSERT_GE(en, 0);
    box->setCurrentIndex(en);
    EXPECT_EQ(read_json_file(userdata_path("language.json"), Json::object()), (Json{{"language", "en"}}));
    EXPECT_EQ(get_current_language(), "en");
    // The bars follow at once, the top bar's caption and week included.
    EXPECT_EQ(s.g.w->topbar()->caption->text(), QString::fromStdString(t("topbar_player_caption")));
    EXPECT_EQ(s.g.w->topbar()->week_lbl->text(),
              QString::fromStdString(t("topbar_week", {{"year", s.g.w->gs()->current_year()},
                                                       {"week", s.g.w->gs()->current_week_in_year()}})));
    load_language("de");
    EXPECT_EQ(load_language(), "en");  // the stored preference
    EXPECT_EQ(s.g.w->footer()->msg_lbl->text(), QString::fromStdString(t("msg_lang_changed_de")));
    // The page comes back in English.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        tvtest::flush_deletes();
        auto* b = s.g.w->findChild<QComboBox*>("language_box");
        return b && b->isVisible() && b->currentData().toString() == "en";
    }, 3000));
    load_language("de");
}

TEST(SettingsPage, ALanguageThatCannotBeStoredLastsUntilExit) {
    Settings s;
    SettingsTab* tab = s.open();
    ASSERT_TRUE(tab);
    auto* box = tab->findChild<QComboBox*>("language_box");
    {
        tvtest::FailingDisk disk(tvtest::DiskFault::failed_rename);
        box->setCurrentIndex(box->findData("en"));
    }
    EXPECT_EQ(get_current_language(), "en");
    EXPECT_EQ(s.g.w->footer()->msg_lbl->text(), QString::fromStdString(t("settings_lang_not_saved")));
    EXPECT_EQ(load_language(), "de");  // nothing stored: the next start speaks German
}
