/*
 * Checks how the theme file in the user data folder becomes the live colours, the font, the UI
 * scale and the style sheets. Tests write the file, call load_theme, and then inspect live(),
 * pal(), ui_scale(), global_qss() and the button styles. TearDown deletes the file and resets the
 * look, so each test starts from the built-in theme. The cases cover missing, partial, hostile and
 * broken files, the mapping from font size to scale, the fixed key order when saving, and disk
 * faults during a save.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include <fstream>

#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "frame_support.hpp"
#include "support/file_faults.hpp"

using namespace tv;
using namespace tv::ui;
namespace fs = std::filesystem;

namespace {
fs::path theme_file() { return userdata_path("ui_theme.json"); }

// trunc replaces the whole file on each write, so keys from an earlier case cannot linger.
void write_theme(const std::string& text) { std::ofstream(theme_file(), std::ios::trunc) << text; }

// Qt drops a whole style sheet that fails to parse; a line edit styled by a
// parsed sheet takes PANEL2 as its base colour.
QColor line_edit_base_under_global_sheet() {
    // With the sheet installed on the application, a new line edit picks it up at ensurePolished.
    // #18182A in the checks is the built-in PANEL2, so seeing it proves the sheet parsed.
    tvtest::qapp().setStyleSheet(global_qss());
    QLineEdit e;
    e.ensurePolished();
    return e.palette().color(QPalette::Base);
}
}  // namespace

class Theme : public ::testing::Test {
protected:
    void SetUp() override { tvtest::qapp(); }
    void TearDown() override {
        fs::remove(theme_file());
        tvtest::fresh_look();
    }
};

TEST_F(Theme, BuiltInWithoutAFile) {
    fs::remove(theme_file());
    EXPECT_EQ(load_theme(), theme_defaults());
    EXPECT_DOUBLE_EQ(ui_scale(), 1.0);
    // At scale 1.0 the built-in size 13 appears literally in the sheet.
    EXPECT_TRUE(global_qss().contains("font-size: 13px")) << global_qss().toStdString();
    EXPECT_EQ(live().ORANGE2, "#96321A");
    EXPECT_EQ(live().FONT_FAMILY, "Courier New");
    EXPECT_EQ(line_edit_base_under_global_sheet(), QColor("#18182A"));
}

// The bars and the start's screens carry the shell's looks in a sheet of
// their own, not in the global one: a theme loaded later reaches them too.
TEST_F(Theme, ShellLooksFollowTheThemeLoaded) {
    fs::remove(theme_file());
    load_theme();
    QWidget bar;
    // use_shell_looks gives the widget a sheet of its own holding the menu-button rules.
    use_shell_looks(&bar);
    EXPECT_FALSE(global_qss().contains("kind=\"menu_button\""));
    EXPECT_TRUE(bar.styleSheet().contains("kind=\"menu_button\""));
    EXPECT_FALSE(bar.styleSheet().contains("#112233"));
    write_theme(R"({"ORANGE": "#112233"})");
    load_theme();
    // After a second load_theme the widget's sheet equals the new shell_sheet() and carries the
    // new colour, without use_shell_looks being called again.
    EXPECT_EQ(bar.styleSheet(), shell_sheet());
    EXPECT_TRUE(bar.styleSheet().contains("#112233"));
}

TEST_F(Theme, FileOverridesOnlyItsKeys) {
    write_theme(R"({"ORANGE": "#112233", "note": "kept"})");
    const Json theme = load_theme();
    // Only ORANGE changes. ORANGE2 and CYAN keep their defaults, and the unknown key note passes
    // through in the returned Json.
    EXPECT_EQ(live().ORANGE, "#112233");
    EXPECT_EQ(live().ORANGE2, "#96321A");
    EXPECT_EQ(live().CYAN, "#00DCC8");
    EXPECT_EQ(theme["note"], "kept");
    EXPECT_EQ(get_current_theme(), theme);
}

TEST_F(Theme, HostileValuesFallBackBeforeTheyReachASheet) {
    // Each would make Qt drop the whole application sheet, or worse.
    write_theme(R"({"BG": "red; } QWidget { color: red", "PANEL2": "#12345", "WHITE": 12,
                    "GRAY": "#GGGGGG", "font_family": "Evil\"; } * { color: red; }",
                    "GRAY2": "#123456\n", "GRAY3": " #123456", "CYAN": "#1234567",
                    "font_size": "huge", "extra": [1]})");
    const Json theme = load_theme();
    // Each bad value goes back to its key's default: a string that breaks out of its declaration,
    // a colour that is too short, too long or not hex, a number, or a colour with a newline or a
    // leading space.
    for (const char* key : {"BG", "PANEL2", "WHITE", "GRAY", "GRAY2", "GRAY3", "CYAN", "font_family"})
        EXPECT_EQ(theme[key], theme_defaults()[key]) << key;
    // A non-numeric font_size becomes 13 and leaves the scale at 1.0. Unknown keys such as extra
    // pass through untouched.
    EXPECT_EQ(theme["font_size"], 13);
    EXPECT_EQ(theme["extra"], Json::array({1}));
    EXPECT_DOUBLE_EQ(ui_scale(), 1.0);
    EXPECT_EQ(line_edit_base_under_global_sheet(), QColor("#18182A"));

    // A semicolon, a brace, a quote, an empty name and a %1 placeholder each fall back to Courier
    // New.
    for (const char* family : {"A;B", "A{B", "A'B", "", "A%1B"}) {
        write_theme(dump_json(Json{{"font_family", family}}));
        EXPECT_EQ(load_theme()["font_family"], "Courier New") << family;
    }
    // Text that does not parse, or that parses to something other than an object, yields the
    // defaults, both as returned and as the current theme.
    for (const char* text : {"{ broken", "[\"#FFFFFF\"]", "\"text\"", "null"}) {
        write_theme(text);
        EXPECT_EQ(load_theme(), theme_defaults()) << text;
        EXPECT_EQ(get_current_theme(), theme_defaults()) << text;
    }
    // A plain family with spaces and non-ASCII letters is taken.
    write_theme(R"({"font_family": "DejaVu Sans Möno"})");
    EXPECT_EQ(load_theme()["font_family"], "DejaVu Sans Möno");
}

TEST_F(Theme, FontSizeSetsTheScaleWithinBounds) {
    // The scale is font_size / 13, kept within 0.8 to 2.0. So 14.3 gives 1.1 and 26 gives 2.0, 30
    // would be 2.3 and is held at 2.0, and 10 would be about 0.77 and is raised to 0.8. Zero and
    // negative sizes give 0.8, and a boolean gives 1.0.
    const std::pair<const char*, double> cases[] = {
        {"10", 0.8}, {"13", 1.0}, {"14.3", 1.1}, {"26", 2.0}, {"30", 2.0}, {"0", 0.8}, {"-5", 0.8}, {"true", 1.0}};
    for (const auto& [size, scale] : cases) {
        write_theme(std::string(R"({"font_size": )") + size + "}");
        load_theme();
        EXPECT_NEAR(ui_scale(), scale, 1e-9) << size;
    }
    // The sheet keeps the theme's factor; a later screen factor does not rebuild it.
    write_theme(R"({"font_size": 18})");
    load_theme();
    // set_scale changes ui_scale, but the sheet already built keeps 18px.
    set_scale(1.0);
    EXPECT_TRUE(global_qss().contains("font-size: 18px"));
}

TEST(Scale, ScTruncatesAndNeverGoesBelowOne) {
    struct Case {
        double scale, px;
        int want;
    };
    // sc multiplies and truncates, with a floor of 1. So 1.1 × 9 = 9.9 gives 9, 1.2 × 9 = 10.8
    // gives 10, 1.4 × 13 = 18.2 gives 18, 0.8 × 1 = 0.8 gives 1, and zero or negative sizes give
    // 1.
    const Case cases[] = {{1.0, 13, 13}, {1.1, 9, 9},   {1.1, 10, 11}, {1.1, 13, 14}, {1.2, 9, 10},
                          {1.2, 13, 15}, {1.2, 15, 18}, {1.4, 9, 12},  {1.4, 13, 18}, {1.4, 20, 28},
                          {0.8, 13, 10}, {0.8, 1, 1},   {1.0, 0, 1},   {1.0, -4, 1}};
    for (const Case& c : cases) {
        set_scale(c.scale);
        EXPECT_EQ(sc(c.px), c.want) << c.scale << " x " << c.px;
    }
    // set_scale holds the factor to the same 0.8 to 2.0 range.
    set_scale(5);
    EXPECT_DOUBLE_EQ(ui_scale(), 2.0);
    set_scale(0.1);
    EXPECT_DOUBLE_EQ(ui_scale(), 0.8);
    set_scale(1.0);
}

TEST_F(Theme, ButtonStylesReadBuiltInDefaultsButTheLiveDisabledLook) {
    write_theme(R"({"PANEL2": "#111111", "WHITE": "#222222", "PANEL": "#333333", "BORDER": "#444444",
                    "GRAY": "#555555", "ORANGE": "#666666"})");
    load_theme();
    // btn_style takes its base colours from the built-in theme, whatever the file says, but its
    // disabled state uses the loaded PANEL and GRAY.
    const QString plain = btn_style();
    for (const char* builtin : {"#18182A", "#F0F0FF", "#10101E", "#2A2A3C"})
        EXPECT_TRUE(plain.contains(builtin)) << builtin;
    EXPECT_TRUE(plain.contains("QPushButton:disabled { background: #333333; color: #555555"));
    const QString primary = primary_btn_style();
    // The background #96321A is ORANGE2, which the file leaves unset. Text and border take the
    // loaded WHITE and ORANGE.
    EXPECT_TRUE(primary.contains("background: #96321A; color: #222222; border: 1px solid #666666"));
    EXPECT_TRUE(primary.contains("font-weight: bold"));
    EXPECT_TRUE(primary.contains("padding: 8px 20px"));
}

TEST_F(Theme, PagesKeepTheSnapshotWhileButtonsFollowTheLiveTheme) {
    tvtest::fresh_look();
    write_theme(R"({"ORANGE": "#010203", "font_family": "DejaVu Sans"})");
    load_theme();
    // pal() still holds the snapshot taken at fresh_look, while live() and the button styles
    // follow the file just loaded.
    EXPECT_EQ(pal().ORANGE, "#FA4C29");
    EXPECT_EQ(pal().FONT_FAMILY, "Courier New");
    EXPECT_EQ(live().ORANGE, "#010203");
    EXPECT_TRUE(primary_btn_style().contains("#010203"));
    EXPECT_TRUE(btn_style().contains("font-family: \"DejaVu Sans\""));
}

TEST_F(Theme, SaveWritesDefaultOrderThenExtrasEscapedWithIntegersKept) {
    Json theme = Json::object();
    theme["zeta"] = "ä";
    theme["font_size"] = 14;
    theme["ORANGE"] = "#ABCDEF";
    theme["font_family"] = "Mönospace";
    theme["BG"] = "#000001";
    save_theme(theme);
    EXPECT_EQ(read_file(theme_file()),
              "{\n  \"BG\": \"#000001\",\n  \"ORANGE\": \"#ABCDEF\",\n  \"font_family\": \"M\\u00f6nospace\",\n"
              "  \"font_size\": 14,\n  \"zeta\": \"\\u00e4\"\n}");
    // Reading the file back decodes the escape to the original letter.
    EXPECT_EQ(load_theme()["font_family"], "Mönospace");

    // reset_theme deletes the file and returns the live theme to the defaults.
    EXPECT_EQ(reset_theme(), theme_defaults());
    EXPECT_FALSE(fs::exists(theme_file()));
    EXPECT_EQ(live().ORANGE, "#FA4C29");
}

// A disk that gives out while the theme is saved: the save says so, the old
// theme stays byte for byte and nothing is left beside it.
TEST_F(Theme, AFailingDiskKeepsTheOldThemeWhole) {
    using tvtest::DiskFault;
    save_theme(Json{{"BG", "#000001"}});
    const std::string old = read_file(theme_file());
    const std::pair<DiskFault, std::size_t> faults[] = {
        {DiskFault::full, 0}, {DiskFault::full, 10}, {DiskFault::failed_flush, 0}, {DiskFault::failed_rename, 0}};
    for (const auto& [fault, after] : faults) {
        SCOPED_TRACE(tvtest::fault_name(fault));
        {
            // The FailingDisk lives only inside this block, so normal disk behaviour is back
            // before the file is checked.
            tvtest::FailingDisk disk(fault, after);
            EXPECT_THROW(save_theme(Json{{"BG", "#000002"}}), std::exception);
            EXPECT_GE(disk.failures(), 1);
        }
        EXPECT_EQ(read_file(theme_file()), old);
        // No temporary file may remain beside the theme after a failed save.
        EXPECT_TRUE(tvtest::temporaries_of(theme_file()).empty());
    }
}

TEST_F(Theme, SaveKeepsAnUnreadableFileBeside) {
    // The trailing comma makes this unreadable JSON.
    const std::string broken = "{\"BG\": \"#000001\",}";
    write_theme(broken);
    save_theme(Json{{"BG", "#000002"}});
    EXPECT_EQ(read_json_file(theme_file())["BG"], "#000002");
    // kept_beside lists copies saved next to the theme file. Exactly one must hold the broken
    // bytes, and it is removed so later tests start clean.
    const auto kept = tvtest::kept_beside(theme_file());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read_file(kept[0]), broken);
    fs::remove(kept[0]);
}
