/*
 * Builds the settings page as a single SettingsTab widget. Its music section keeps a slider, a
 * percent label and a mute button in step with the MusicService taken from the page context. A
 * button loads or clears the player's own music files. A language box saves the chosen code and
 * has the page rebuilt. A box describes the music catalogue, and a table lists facts of the game.
 * When the context gives no music service, music_ stays null: the controls still appear, but the
 * handlers skip or leave out every music call. moving_ is set while mute_pressed moves the slider
 * itself, so volume_moved ignores that change.
 */
#include "app/status/settings_page.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>

#include "app/frame/scale.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/publisher.hpp"
#include "app/frame/theme.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"
#include "core/base/version.hpp"
#include "core/game/game_state.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// The number is a whole count with no decimals, formatted through fmt_number.
QString thousands(long long n) { return q(fmt_number(double(n), 0)); }

QString or_unknown(const std::string& s) { return s.empty() ? QString("?") : q(s); }

}  // namespace

// 0.125 gives 12.5, which rounds half to even to 12.
int volume_percent(double volume) { return int(round_half_even_int(volume * 100)); }

SettingsTab::SettingsTab(Player& p, GameState& gs, PageContext& app, QWidget* parent)
    : BgWidget(parent), app_(app), music_(app.music()) {
    setObjectName("settings_tab");
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(this, 20, 10);
    lay->setContentsMargins(20, 16, 20, 16);
    lay->addWidget(make_label(tq("settings_title"), c.GRAY2, 17, true));
    lay->addWidget(make_sep());
    lay->addWidget(music_section());
    lay->addWidget(make_label(tq("settings_language"), c.CYAN, 13, true));
    language_ = new QComboBox;
    language_->setObjectName("language_box");
    set_kind(language_, "language");
    language_->setFixedHeight(36);
    language_->setMinimumWidth(200);
    const std::string current = get_current_language();
    for (const auto& [code, name] : LANGUAGES()) {
        // Each item's data holds the language code, which language_chosen reads back.
        language_->addItem(q(name), q(code));
        if (code == current) language_->setCurrentIndex(language_->count() - 1);
    }
    // The box is connected only after it is filled, so selecting the current language while
    // filling does not save it or rebuild the page.
    connect(language_, &QComboBox::currentIndexChanged, this,
            guarded("SettingsTab.language", [this](int index) { language_chosen(index); }));
    lay->addWidget(language_, 0, Qt::AlignLeft);
    lay->addWidget(catalogue_box());
    lay->addWidget(info_section(p, gs));
    lay->addStretch();
    lay->addWidget(make_sep());
    lay->addWidget(make_label(tq("org_name"), c.GRAY, 10));
    // The one address the credits and the agreement link to.
    QLabel* address = make_label(QUrl(publisher_url()).host(), c.GRAY, 10);
    address->setObjectName("org_url");
    lay->addWidget(address);
}

QWidget* SettingsTab::music_section() {
    const ThemePalette& c = pal();
    auto* box = new QWidget;
    set_kind(box, "transparent");
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(make_label(tq("settings_music"), c.PURPLE, 13, true));
    const bool muted = music_ && music_->muted();
    // Without a service the slider starts unmuted at 35.
    const int volume = music_ ? volume_percent(music_->volume()) : 35;
    auto* row = new QHBoxLayout;
    row->addWidget(make_label(tq("settings_volume"), c.GRAY3, 13, false, false));
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName("volume_slider");
    set_kind(slider_, "volume");
    slider_->setRange(0, 100);
    // While muted the slider shows 0, whatever volume is stored.
    slider_->setValue(muted ? 0 : volume);
    row->addWidget(slider_, 1);
    value_ = make_label(QString::number(slider_->value()) + "%", c.PURPLE, 13, true, false);
    value_->setObjectName("volume_value");
    value_->setFixedWidth(45);
    row->addWidget(value_);
    mute_ = new QPushButton;
    mute_->setObjectName("mute_button");
    mute_->setMinimumWidth(sc(80));
    row->addWidget(mute_);
    // The mute button gets its text and style before any signal is connected.
    show_mute(muted);
    col->addLayout(row);
    // The slider is connected after its value is set, so the starting value is not written back to
    // the service.
    connect(slider_, &QSlider::valueChanged, this, guarded("SettingsTab.volume", [this](int v) { volume_moved(v); }));
    connect(mute_, &QPushButton::clicked, this, guarded("SettingsTab.mute", [this] { mute_pressed(); }));
    col->addWidget(make_label(tq("settings_music_credit"), c.GRAY, 10));
    col->addWidget(make_sep());

    auto* own = new QHBoxLayout;
    own->addWidget(make_label(tq("settings_library_music_label"), c.GRAY3, 12, false, false));
    own_ = new QPushButton;
    own_->setObjectName("own_music_button");
    own_->setMinimumWidth(sc(220));
    own->addWidget(own_);
    own->addStretch();
    col->addLayout(own);
    // The hint starts empty, and show_own_music fills it in just below.
    own_hint_ = make_label("", c.GRAY, 10);
    own_hint_->setObjectName("own_music_hint");
    col->addWidget(own_hint_);
    show_own_music();
    connect(own_, &QPushButton::clicked, this, guarded("SettingsTab.own_music", [this] { own_music_pressed(); }));
    col->addWidget(make_sep());
    return box;
}

QWidget* SettingsTab::catalogue_box() {
    const ThemePalette& c = pal();
    // This one check picks both the box's style state and which lines it holds.
    const bool exists = catalog_exists();
    QFrame* box = card("catalog_box", "catalog_box", exists ? "present" : "missing");
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(12, 10, 12, 10);
    col->setSpacing(4);
    col->addWidget(make_label(tq("settings_library"), c.CYAN, 11, true));
    if (exists) {
        const CatalogInfo info = catalog_info();
        auto* tracks = make_label(
            tq("settings_catalog_tracks", {{"n", thousands(info.total).toStdString()}, {"date", or_unknown(fmt_date(info.scanned_at)).toStdString()}}),
            c.GREEN, 10);
        tracks->setObjectName("catalog_tracks");
        col->addWidget(tracks);
        auto* dir = make_label(
            tq("settings_catalog_dir", {{"dir", info.scan_dir.empty() ? std::string("?") : utf8::truncate(info.scan_dir, 55)}}),
            c.GRAY3, 9);
        dir->setObjectName("catalog_dir");
        col->addWidget(dir);
        col->addWidget(make_label(tq("settings_catalog_bpm", {{"tagged", info.bpm_tags}, {"est", info.bpm_est}}), c.GRAY3, 9));
        col->addWidget(make_label(tq("settings_catalog_rescan"), c.GRAY3, 9));
    } else {
        auto* missing = make_label(tq("settings_catalog_missing"), c.ORANGE, 11, true);
        missing->setObjectName("catalog_missing");
        col->addWidget(missing);
        col->addWidget(make_label(tq("settings_catalog_hint"), c.YELLOW, 10));
    }
    return box;
}

QWidget* SettingsTab::info_section(const Player& p, const GameState& gs) {
    const ThemePalette& c = pal();
    auto* box = new QWidget;
    set_kind(box, "transparent");
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(make_sep());
    col->addWidget(make_label(tq("info_title"), c.GRAY2, 13, true));
    std::string version;
    // A failure to read the version is swallowed, and the empty string then shows the fallback
    // key's text.
    try {
        version = get_version_full();
    } catch (...) {
    }
    const std::pair<const char*, QString> rows[] = {
        {"settings_info_version", version.empty() ? tq("unbekannt") : q(version)},
        {"settings_info_player", q(p.name)},
        {"settings_info_stage", q(std::string(p.get_stage_data().name))},
        {"settings_info_week", QString::number(gs.current_week)},
        {"settings_info_weeks", QString::number(p.weeks_played)},
    };
    // Each pair becomes a row with a caption column at least sc(150) wide, and the value takes the
    // rest.
    for (const auto& [key, value] : rows) {
        auto* row = new QHBoxLayout;
        auto* caption = make_label(tq(key), c.GRAY3, 12, false, false);
        caption->setMinimumWidth(sc(150));
        row->addWidget(caption);
        row->addWidget(make_label(value, c.WHITE, 12, false, false), 1);
        col->addLayout(row);
    }
    return box;
}

void SettingsTab::show_mute(bool muted) {
    mute_->setText(btn_text(tq(muted ? "settings_mute_on" : "settings_mute_off")));
    restyle_kind(mute_, "mute", muted ? "on" : "off");
}

void SettingsTab::show_own_music() {
    // Without a service, the count is taken as zero and the button shows its "off" state.
    const size_t n = music_ ? music_->library_tracks().size() : 0;
    own_->setText(btn_text(n > 0 ? tq("settings_library_music_on", {{"n", (long long)n}}) : tq("settings_library_music_off")));
    restyle_kind(own_, "own_music", n > 0 ? "on" : "off");
    own_hint_->setText(n > 0 ? tq("settings_library_music_hint_on", {{"n", (long long)n}})
                             : tq("settings_library_music_hint_off"));
}

// A value of 0 mutes and any other value unmutes; the volume is always written as value/100, so 40
// becomes 0.4.
void SettingsTab::volume_moved(int value) {
    if (moving_) return;
    value_->setText(QString::number(value) + "%");
    if (music_) {
        music_->set_muted(value == 0);
        music_->set_volume(value / 100.0);
    }
    show_mute(value == 0);
}

void SettingsTab::mute_pressed() {
    if (!music_) return;
    music_->toggle_mute();
    const bool muted = music_->muted();
    show_mute(muted);
    // An unmuted volume that rounds to 0 is shown as 35 on the slider, so it does not read as
    // muted.
    int shown = muted ? 0 : volume_percent(music_->volume());
    if (!muted && shown == 0) shown = 35;
    // Set from here, the slider must not run the steps of a player's move.
    moving_ = true;
    slider_->setValue(shown);
    moving_ = false;
    // The label is set by hand because volume_moved returned early while moving_ was set.
    value_->setText(QString::number(shown) + "%");
}

void SettingsTab::own_music_pressed() {
    if (!music_) return;
    // The button toggles: an empty library is loaded and a loaded one is cleared.
    const bool loading = music_->library_tracks().empty();
    if (loading) music_->load_library_tracks();
    else music_->clear_library_tracks();
    show_own_music();
    // A look for files reports what it found, also when that is nothing.
    if (loading)
        own_hint_->setText(tq("settings_library_music_hint_on", {{"n", (long long)music_->library_tracks().size()}}));
}

void SettingsTab::language_chosen(int index) {
    const std::string code = language_->itemData(index).toString().toStdString();
    // An item without a code changes nothing.
    if (code.empty()) return;
    const bool saved = save_language(code);
    // The texts are retranslated whether or not saving worked, and only the message and its colour
    // tell the two apart.
    app_.retranslate();
    if (saved) app_.set_msg(tq("msg_lang_changed_de"), pal().CYAN);
    else app_.set_msg(tq("settings_lang_not_saved"), pal().YELLOW);
    // The page shows itself in the new language; built again later, so this
    // handler's page still stands while it returns.
    guard("SettingsTab.rerender", [this] { app_._render_tab("settings"); });
}

BgWidget* make_settings_tab(Player& p, GameState& gs, PageContext& app) {
    // The page is parented to the context's page home, as the other pages are.
    return new SettingsTab(p, gs, app, app.page_home());
}

}  // namespace tv::ui
