#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPushButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "app/frame/bg_widget.hpp"
#include "app/frame/card_list.hpp"
#include "app/frame/choice_box.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/cover_receiver.hpp"
#include "app/frame/cover_worker.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/marquee_label.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/scroll_widget.hpp"
#include "app/frame/skill_bar.hpp"
#include <stdexcept>

#include "app/frame/page_kit.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/tab_factory.hpp"
#include "app/frame/theme.hpp"
#include "core/base/paths.hpp"
#include "core/economy/harmony.hpp"
#include "media/scan/cover_loader.hpp"
#include "frame_support.hpp"
#include "support/file_faults.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
using namespace tv::ui;
namespace fs = std::filesystem;

class Kit : public ::testing::Test {
protected:
    void SetUp() override { tvtest::fresh_look(); }
    void TearDown() override { set_scale(1.0); }
};

TEST_F(Kit, LabelSizesPassThroughTheScaleButNotTheTheme) {
    set_scale(1.4);
    std::unique_ptr<QLabel> l(make_label("x", "#123456", 13, true));
    l->ensurePolished();
    EXPECT_EQ(l->font().pixelSize(), 18);
    EXPECT_TRUE(l->font().bold());
    EXPECT_TRUE(l->wordWrap());
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor("#123456"));
    std::unique_ptr<QLabel> plain(make_label("x", {}, 9, false, false));
    plain->ensurePolished();
    EXPECT_EQ(plain->font().pixelSize(), 12);
    EXPECT_FALSE(plain->wordWrap());
    EXPECT_EQ(plain->palette().color(QPalette::WindowText), QColor(pal().WHITE));
    // section and value labels stay at 13 px whatever the scale
    std::unique_ptr<QLabel> s(section_label("s"));
    s->ensurePolished();
    EXPECT_EQ(s->font().pixelSize(), 13);
}

TEST_F(Kit, ButtonActionsRunBehindTheCrashGuard) {
    int clicks = 0;
    std::unique_ptr<QPushButton> ok(orange_btn("OK", [&] { ++clicks; }));
    QTest::mouseClick(ok.get(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ok->cursor().shape(), Qt::PointingHandCursor);

    std::unique_ptr<QPushButton> bad(dark_btn("BAD", [] { throw std::runtime_error("page action failed"); }));
    QTest::mouseClick(bad.get(), Qt::LeftButton);
    QTest::mouseClick(bad.get(), Qt::LeftButton);
    EXPECT_EQ(tvtest::crash_entries(), 2);
    const std::string log = read_file(crash_log_path());
    EXPECT_NE(log.find("std::runtime_error: page action failed"), std::string::npos);
    EXPECT_EQ(log.rfind("\n=== CRASH ", 0), 0u) << "an entry starts with a blank line and the header";
}

// A crash log entry lands whole or not at all: a disk that gives out leaves
// the log as it was (no log where there was none), the error stream saying
// so, and the next entry goes after the first.
TEST(CrashLog, AnEntryIsAddedWholeOrNotAtAll) {
    using tvtest::DiskFault;
    const fs::path log = crash_log_path();
    const std::pair<DiskFault, std::size_t> faults[] = {
        {DiskFault::full, 0}, {DiskFault::full, 30}, {DiskFault::failed_flush, 0}};
    for (const bool existed : {false, true}) {
        if (existed) report_unhandled("first", "std::runtime_error", "one");
        const std::string old = read_file(log);
        for (const auto& [fault, after] : faults) {
            SCOPED_TRACE(std::string(tvtest::fault_name(fault)) + (existed ? ", to a log" : ", no log yet"));
            testing::internal::CaptureStderr();
            {
                tvtest::FailingDisk disk(fault, after);
                report_unhandled("second", "std::logic_error", "two");
                EXPECT_GE(disk.failures(), 1);
            }
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find("std::logic_error: two"), std::string::npos) << err;
            EXPECT_NE(err.find("[Crash] not written to the crash log: "), std::string::npos) << err;
            EXPECT_EQ(fs::exists(log), existed);
            EXPECT_EQ(read_file(log), old);
            EXPECT_TRUE(tvtest::temporaries_of(log).empty());
        }
    }
    testing::internal::CaptureStderr();
    report_unhandled("third", "std::runtime_error", "three");
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("[Crash]"), std::string::npos);
    const std::string both = read_file(log);
    int entries = 0;
    for (std::size_t at = both.find("\n=== CRASH "); at != std::string::npos; at = both.find("\n=== CRASH ", at + 1))
        ++entries;
    EXPECT_EQ(entries, 2) << both;
    EXPECT_NE(both.find("std::runtime_error: one\n\n=== CRASH "), std::string::npos) << both;
}

// A log the game cannot read whole (no regular file, or past its size) is
// never written over: the entries in it would be lost.
TEST(CrashLog, ALogThatCannotBeReadIsLeftAsItIs) {
    const fs::path log = crash_log_path();
    const std::function<void()> makes[] = {
        [&] { ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0); },
        [&] {
            std::ofstream(log) << "old entries";
            fs::resize_file(log, kMaxCrashLogBytes + 1);
        },
    };
    for (const auto& make : makes) {
        fs::remove(log);
        make();
        const auto type = fs::status(log).type();
        const auto size = type == fs::file_type::regular ? fs::file_size(log) : 0;
        testing::internal::CaptureStderr();
        report_unhandled("here", "std::runtime_error", "boom");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("[Crash] not written to the crash log: " + log.string() + " could not be read"),
                  std::string::npos) << err;
        EXPECT_EQ(fs::status(log).type(), type);
        if (type == fs::file_type::regular) EXPECT_EQ(fs::file_size(log), size);
        EXPECT_TRUE(tvtest::temporaries_of(log).empty());
    }
    fs::remove(log);
}

TEST_F(Kit, MarqueeRestsScrollsAndRestsAgain) {
    MarqueeLabel m("A long title that needs to scroll sideways, really long");
    QFont f("Courier New");
    f.setPixelSize(11);
    const int text_w = QFontMetrics(f).horizontalAdvance(m.text());
    m.show();
    // 100 px too wide: the end lies 108 px along.
    m.resize(text_w - 100, m.height());
    ASSERT_TRUE(m.scrolling());
    int rest_start = 0, moves = 0, rest_end = 0;
    while (m.pause_left() > 0) {
        m.advance();
        ++rest_start;
    }
    int last = m.offset();
    while (m.pause_left() == 0) {
        m.advance();
        EXPECT_EQ(m.offset(), last + 1);
        last = m.offset();
        ++moves;
    }
    EXPECT_EQ(m.offset(), 108);
    while (m.offset() != 0) {
        m.advance();
        ++rest_end;
    }
    EXPECT_EQ(rest_start, 40);
    EXPECT_EQ(moves, 108);
    EXPECT_EQ(rest_end, 60);
    EXPECT_EQ(m.pause_left(), 40) << "the next cycle rests again";

    // At most 4 px too wide: never moves; a resize that makes it fit stops it.
    m.resize(text_w - 4, m.height());
    EXPECT_FALSE(m.scrolling());
    EXPECT_EQ(m.offset(), 0);
    m.resize(text_w - 5, m.height());
    EXPECT_TRUE(m.scrolling());
}

TEST_F(Kit, SkillBarTruncatesTheBarAndRoundsTheNumberHalfToEven) {
    const std::tuple<double, double, int, QString> cases[] = {
        {58.5, 100, 58, "58"}, {59.5, 100, 59, "60"}, {0.4, 100, 0, "0"}, {7.9, 10, 7, "8"}};
    for (const auto& [value, max_val, bar, text] : cases) {
        SkillBar s("DJING", value, "ORANGE", max_val);
        EXPECT_EQ(s.bar()->value(), bar) << value;
        EXPECT_EQ(s.bar()->maximum(), int(max_val));
        EXPECT_EQ(s.value_text()->text(), text) << value;
        EXPECT_EQ(s.name_label()->text(), "DJING       ");
        s.value_text()->ensurePolished();
        EXPECT_EQ(s.value_text()->palette().color(QPalette::WindowText), QColor(pal().ORANGE)) << "the accent's colour";
    }
}

TEST_F(Kit, ScrollWidgetKeepsItsStretchLast) {
    ScrollWidget sw;
    sw.clear();
    EXPECT_EQ(sw.column()->count(), 1);
    auto* a = new QLabel("a");
    auto* b = new QLabel("b");
    sw.add(a);
    sw.add(b);
    ASSERT_EQ(sw.column()->count(), 3);
    EXPECT_EQ(sw.column()->itemAt(0)->widget(), a);
    EXPECT_EQ(sw.column()->itemAt(1)->widget(), b);
    EXPECT_NE(sw.column()->itemAt(2)->spacerItem(), nullptr);
    QPointer<QLabel> gone = a;
    sw.clear();
    tvtest::flush_deletes();
    EXPECT_TRUE(gone.isNull());
    auto* c = new QLabel("c");
    sw.add(c);
    EXPECT_EQ(sw.column()->itemAt(0)->widget(), c);
    EXPECT_NE(sw.column()->itemAt(1)->spacerItem(), nullptr);
}

// Rows shown anew while a row's button has the focus: hiding that button
// hands the focus on and scrolls the list, and no row may be made then from
// the rows that are going.
TEST_F(Kit, LazyListShownAnewFromAFocusedRowMakesOnlyNewRows) {
    QWidget window;
    auto* col = new QVBoxLayout(&window);
    auto* list = new LazyList;
    col->addWidget(list);
    window.resize(300, 200);
    std::vector<QPointer<QPushButton>> buttons;
    bool replacing = false;
    int old_rows_made_late = 0;
    list->set_rows(
        40,
        [&](size_t i) {
            if (replacing) ++old_rows_made_late;
            auto* b = new QPushButton(QString("row %1").arg(i));
            b->setFixedHeight(40);
            list->place(b);
            buttons.push_back(b);
        },
        12);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    tvtest::settle_layout(&window);
    // The last button in view has the focus; the next one is below the view.
    QPushButton* last_seen = nullptr;
    for (const auto& b : buttons)
        if (b && b->geometry().bottom() <= list->viewport()->height()) last_seen = b;
    ASSERT_TRUE(last_seen);
    last_seen->setFocus();
    ASSERT_TRUE(last_seen->hasFocus());
    replacing = true;
    size_t made_past_end = 0;
    list->set_rows(
        3,
        [&](size_t i) {
            if (i >= 3) ++made_past_end;
            list->place(new QLabel(QString("new %1").arg(i)));
        },
        12);
    tvtest::flush_deletes();
    EXPECT_EQ(old_rows_made_late, 0);
    EXPECT_EQ(made_past_end, 0u);
    EXPECT_EQ(list->built(), 3u);
    EXPECT_EQ(list->count(), 3u);
}

namespace {
// Qt's own tab options of a tab bar, or those a tab bar gives in their place.
struct TabOptions : QTabBar {
    static QStyleOptionTab of(const QTabBar* bar, int index) {
        QStyleOptionTab o;
        (bar->*(&TabOptions::initStyleOption))(&o, index);
        return o;
    }
};
}  // namespace

// The page kit's tabs stand, size and paint as Qt's own tabs that never
// elide, whichever tab is selected and whatever font the sheet gives them,
// though they measure each text only once.
TEST_F(Kit, InnerTabsStandAndPaintAsQtsOwn) {
    struct Case {
        QStringList texts;
        const char* kind;
        int font_px;
    };
    const Case cases[] = {
        {{QString::fromUtf8("🎛 PRODUKTION"), QString::fromUtf8("💿 MIXTAPES"), QString::fromUtf8("🔁 REMIXE")},
         "studio_tabs", 12},
        {{QString::fromUtf8("🎛 PRODUKTION"), QString::fromUtf8("💿 MIXTAPES"), QString::fromUtf8("🔁 REMIXE")},
         "studio_tabs", 19},
        {{"Agenda", "Aufgaben"}, "calendar_tabs", 13},
        {{QString::fromUtf8("📈 Einzig")}, "studio_tabs", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join('|').toStdString() + " @" + std::to_string(c.font_px));
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* plain = new QTabWidget;
        set_kind(plain, c.kind);
        plain->setElideMode(Qt::ElideNone);
        QTabWidget* kit = inner_tabs("kit_tabs", c.kind);
        for (QTabWidget* tabs : {plain, kit}) {
            tabs->setStyleSheet(QString("QTabBar { font-size: %1px; }").arg(c.font_px));
            for (const QString& text : c.texts) tabs->addTab(new QWidget, text);
            column->addWidget(tabs);
        }
        host.resize(900, 400);
        host.show();
        host.activateWindow();
        for (int current = 0; current < int(c.texts.size()); ++current) {
            plain->setCurrentIndex(current);
            kit->setCurrentIndex(current);
            QCoreApplication::processEvents();
            EXPECT_EQ(kit->tabBar()->sizeHint(), plain->tabBar()->sizeHint());
            // Each in turn with the focus, which marks the selected tab.
            auto options = [](QTabWidget* tabs, int i) {
                tabs->tabBar()->setFocus();
                QCoreApplication::processEvents();
                return TabOptions::of(tabs->tabBar(), i);
            };
            for (int i = 0; i < int(c.texts.size()); ++i) {
                SCOPED_TRACE("current " + std::to_string(current) + ", tab " + std::to_string(i));
                const QStyleOptionTab want = options(plain, i);
                const QStyleOptionTab got = options(kit, i);
                EXPECT_EQ(got.rect, want.rect);
                EXPECT_EQ(got.text, want.text);
                EXPECT_EQ(int(got.state), int(want.state));
                EXPECT_EQ(got.position, want.position);
                EXPECT_EQ(got.selectedPosition, want.selectedPosition);
                EXPECT_EQ(int(got.features), int(want.features));
                EXPECT_EQ(int(got.cornerWidgets), int(want.cornerWidgets));
                EXPECT_EQ(got.shape, want.shape);
                EXPECT_EQ(got.iconSize, want.iconSize);
                EXPECT_EQ(got.documentMode, want.documentMode);
                EXPECT_EQ(got.tabIndex, want.tabIndex);
                EXPECT_EQ(got.palette.color(QPalette::WindowText), want.palette.color(QPalette::WindowText));
            }
        }
        EXPECT_EQ(kit->tabBar()->grab().toImage(), plain->tabBar()->grab().toImage());
    }
}

// Painted texts are measured with each emoji's width remembered; the sum
// must be Qt's own measure of the whole text, to the pixel, or painted rows
// would cut or misplace their texts.
TEST_F(Kit, PaintedTextWidthIsQtsWidthOfTheWhole) {
    const char* texts[] = {"",
                           "plain text",
                           "👥 6K",
                           "⭐ 45",
                           "💶 40.000,00€",
                           "◀ DU",
                           "⏱ 10 Std. Produktion ✓",
                           "🎛 PRODUKTION",
                           "👍🏽 ok",
                           "🇩🇪 Berlin 🇬🇧",
                           "a👩‍💻b",
                           "✓✗",
                           "💻 STUDIO DAW INTRO\n🎚 ✓ SYNTH",
                           "1️⃣ eins",
                           "🔥🔥🔥 Hype"};
    for (const auto& [size, bold] : {std::pair{11, true}, std::pair{12, false}, std::pair{16, true}, std::pair{9, false}}) {
        const QFont font = painted_font(size, bold);
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + " @" + std::to_string(size));
            const QString t = QString::fromUtf8(text);
            EXPECT_EQ(text_width(font, t), QFontMetrics(font).horizontalAdvance(t));
            EXPECT_EQ(text_width(font, t), QFontMetrics(font).horizontalAdvance(t));  // from what it remembered
        }
    }
}

// A kit label's height at each width is Qt's own, whether it comes from a
// measure, from what an earlier label of the same text remembered, or from
// the text's lines fitting unwrapped.
TEST_F(Kit, LabelHeightsAtEveryWidthAreQtsOwn) {
    const char* texts[] = {"kurz", "💻 STUDIO DAW INTRO\n🎚 ✓ SYNTHESIZER, STUDIO-MONITORE\n🎓 Produktion: 55",
                           "⏱ 10 Std. Produktion ✓\n⭐ Erwartete Qualität: 85%\n💥 Absturzrisiko: 0%",
                           "Ein langer Satz ohne Bilder, der bei schmalen Breiten umbricht und bei breiten nicht."};
    for (int pass = 0; pass < 2; ++pass)
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + (pass ? " (again)" : ""));
            std::unique_ptr<QLabel> kit(make_label(QString::fromUtf8(text), "#ffffff", 12));
            QLabel plain(QString::fromUtf8(text));
            plain.setStyleSheet(kit->styleSheet());
            plain.setWordWrap(true);
            kit->ensurePolished();
            plain.ensurePolished();
            for (int w = 0; w < 720; w += 3) ASSERT_EQ(kit->heightForWidth(w), plain.heightForWidth(w)) << "at " << w;
            EXPECT_EQ(kit->sizeHint(), plain.sizeHint());
            EXPECT_EQ(kit->minimumSizeHint(), plain.minimumSizeHint());
        }
}

TEST_F(Kit, KeyBadgeShowsMoreWithMoreSkill) {
    const Json minor{{"key", "8A"}, {"title", "x"}};
    const Json major{{"key", "11B"}, {"title", "y"}};
    struct Case {
        Json track;
        double skill;
        bool harmonic;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {minor, 29, false, std::nullopt},
        {minor, 30, false, "8A"},
        {minor, 99, false, "8A"},
        {minor, 0, true, "8A"},
        {minor, 59, true, key_label("8A", 30)},
        {minor, 60, true, key_label("8A", 60)},
        {major, 45, true, key_label("11B", 30)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QLabel> badge(_key_badge(c.track, c.skill, c.harmonic));
        ASSERT_EQ(badge != nullptr, c.text.has_value()) << c.skill << " " << c.harmonic;
        if (!badge) continue;
        EXPECT_EQ(badge->text(), q(*c.text));
        const std::string code = get_key_for_track(c.track);
        badge->ensurePolished();
        EXPECT_EQ(badge->palette().color(QPalette::WindowText), QColor(code.back() == 'A' ? "#00BFFF" : "#00CC88"));
        EXPECT_TRUE(badge->toolTip().endsWith(q(code)));
    }
    // A record without a key tag still gets one, from its style.
    std::unique_ptr<QLabel> derived(_key_badge(Json{{"style", "Techno"}, {"title", "z"}}, 40, false));
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->text(), q(get_key_for_track(Json{{"style", "Techno"}, {"title", "z"}})));
}

TEST_F(Kit, PageBackgroundIsBgUntilThePictureExists) {
    // A program folder without the shipped picture (the build makes one for
    // the project folder); the next test's set-up puts the usual one back.
    tvtest::TempDir program;
    fs::create_directories(program.path() / "assets");
    set_path_layout_for_testing(PathLayout{program.path(), false});
    BgWidget::forget_picture();
    BgWidget page;
    page.resize(80, 60);
    EXPECT_EQ(page.grab().toImage().pixelColor(40, 30), QColor(pal().BG));

    // The user's own copy of the picture: plain white, darkened by the overlay.
    const fs::path own = userdata_path() / "assets" / "game_bg.png";
    fs::create_directories(own.parent_path());
    QImage white(40, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(q(own.string())));
    const QColor c = page.grab().toImage().pixelColor(40, 30);
    // white under (6, 6, 14) at alpha 60 of 255
    EXPECT_NEAR(c.red(), 196, 2);
    EXPECT_NEAR(c.blue(), 198, 2);
    fs::remove(own);
    EXPECT_NEAR(page.grab().toImage().pixelColor(40, 30).red(), 196, 2) << "held for the run";
    BgWidget::forget_picture();
}

TEST_F(Kit, CentringRoundsHalfDifferencesDown) {
    const struct {
        QRect area;
        QSize box;
        QPoint at;
    } cases[] = {
        {QRect(0, 0, 100, 100), QSize(299, 100), QPoint(-100, 0)},  // -199 / 2: -100, not -99
        {QRect(0, 0, 100, 100), QSize(298, 101), QPoint(-99, -1)},
        {QRect(0, 0, 101, 100), QSize(100, 99), QPoint(0, 0)},      // +1 / 2: 0
        {QRect(0, 0, 1280, 720), QSize(560, 401), QPoint(360, 159)},
        {QRect(-1920, 30, 1920, 1050), QSize(1921, 1051), QPoint(-1921, 29)},  // a screen left of the first
        {QRect(10, 20, 50, 50), QSize(50, 50), QPoint(10, 20)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centred_in(c.area, c.box), c.at) << c.area.width() << "x" << c.area.height() << " / " << c.box.width();
}

TEST_F(Kit, PagePictureSitsHalfItsOverhangDown) {
    tvtest::TempDir program;
    fs::create_directories(program.path() / "assets");
    set_path_layout_for_testing(PathLayout{program.path(), false});
    const fs::path own = userdata_path() / "assets" / "game_bg.png";
    fs::create_directories(own.parent_path());
    // 299 wide on a 100 square page: 199 pixels overhang, 100 of them on the left,
    // so the picture's column 100 is the page's first.
    QImage pic(299, 100, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int y = 0; y < 100; ++y) pic.setPixelColor(100, y, Qt::black);
    ASSERT_TRUE(pic.save(q(own.string())));
    BgWidget::forget_picture();
    BgWidget page;
    page.resize(100, 100);
    const QImage shot = page.grab().toImage();
    EXPECT_LT(shot.pixelColor(0, 50).red(), 20);
    EXPECT_GT(shot.pixelColor(1, 50).red(), 150);
    fs::remove(own);
    BgWidget::forget_picture();
}

TEST_F(Kit, TabFactoryStubsAndBuilders) {
    // No page library is linked into this test: every id gives its stub.
    auto w = tvtest::make_window();
    GameState gs;
    Player player("T", "#FFFFFF");
    const std::pair<std::string, QString> titles[] = {
        {"kalender", "── KALENDER ──"}, {"Kalender", "── KALENDER ──"}, {"", "──  ──"},
        {"mixtape", "── MIXTAPE ──"},   {"straße", "── STRASSE ──"}};
    for (const auto& [id, title] : titles) {
        std::unique_ptr<QWidget> page(make_tab(id, player, gs, *w));
        auto* heading = page->findChild<QLabel*>("stub_title");
        ASSERT_NE(heading, nullptr) << id;
        EXPECT_EQ(heading->text(), title);
        heading->ensurePolished();
        EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(pal().GRAY2));
        EXPECT_NE(dynamic_cast<BgWidget*>(page.get()), nullptr);
    }
    std::unique_ptr<BgWidget> hinted(_stub_tab("SHOP", {}, "bald"));
    auto labels = hinted->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[1]->text(), "bald");

    EXPECT_FALSE(override_tab_builder("Kalender", [](Player&, GameState&, PageContext&) { return new QWidget; }));
    int built = 0;
    ASSERT_TRUE(override_tab_builder("kalender", [&](Player&, GameState&, PageContext&) {
        ++built;
        return new BgWidget;
    }));
    std::unique_ptr<QWidget> page(make_tab("kalender", player, gs, *w));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(page->findChild<QLabel*>("stub_title"), nullptr);
    override_tab_builder("kalender", nullptr);
}

TEST(PageTable, AWrongRowStopsTheStartAndChangesNothing) {
    const TabBuilder page = [](Player&, GameState&, PageContext&) -> QWidget* { return new BgWidget; };
    register_page({"probe_taken", "", "", NavGroupId::none, 'Q', {}, page});
    EXPECT_EQ(tab_ids().back(), "probe_taken") << "a page outside the navigation brings its id";

    struct Case {
        PageRow row;
        const char* reason;
    };
    const Case cases[] = {
        {{"nope", "tab_lbl_nope", "", NavGroupId::info, 0, {}, page}, "is not a page of its navigation group"},
        {{"booking", "tab_lbl_booking", "", NavGroupId::info, 0, {}, page}, "is not a page of its navigation group"},
        {{"booking", "", "", NavGroupId::none, 0, {}, page}, "is a navigation page but comes without its group"},
        {{"probe_taken", "", "", NavGroupId::none, 0, {}, page}, "is registered twice"},
        {{"", "", "", NavGroupId::none, 0, {}, page}, "has no id"},
        {{"probe_new", "", "", NavGroupId::none, 0, {}, nullptr}, "comes without a builder"},
        {{"probe_new", "", "", NavGroupId::none, 'q', {}, page}, "has a letter that is no key"},
        {{"probe_new", "", "", NavGroupId::none, 'Q', {}, page}, "takes the letter of 'probe_taken'"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> before = tab_ids();
        try {
            register_page(c.row);
            ADD_FAILURE() << c.row.id << " was taken";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(tab_ids(), before) << c.row.id;
    }
    EXPECT_EQ(page_row("nope"), nullptr);
    EXPECT_FALSE(page_row("booking")->builder);
    EXPECT_EQ(page_row("booking")->group, NavGroupId::spielen);
}

TEST_F(Kit, CoverReceiverSkipsAGoneLabelAndBadData) {
    QImage img(80, 80, QImage::Format_RGB888);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");

    auto* label = new QLabel;
    CoverReceiver receiver(label);
    receiver.on_data("not a picture");
    EXPECT_TRUE(label->pixmap().isNull());
    receiver.on_data(png);
    EXPECT_EQ(label->pixmap().size(), QSize(80, 80));
    delete label;  // the page went while a download ran
    receiver.on_data(png);
    EXPECT_EQ(tvtest::crash_entries(), 0);
}

namespace {
// Takes connections and never answers them: a cover worker talking to it
// waits in its handshake until the server lets go, so the workers can be
// looked at while none of them is able to end.
class SilentServer : public QTcpServer {
public:
    int taken() const { return static_cast<int>(held_.size()); }
    // Cuts the held connections and refuses every later one.
    void let_go() {
        close();
        for (const auto& s : held_)
            if (s) s->abort();
    }

protected:
    void incomingConnection(qintptr fd) override {
        auto* s = new QTcpSocket(this);
        s->setSocketDescriptor(fd);
        held_.emplace_back(s);
    }

private:
    std::vector<QPointer<QTcpSocket>> held_;
};

int threads_running(const std::vector<QPointer<CoverWorker>>& workers) {
    return static_cast<int>(std::count_if(workers.begin(), workers.end(),
                                          [](const QPointer<CoverWorker>& w) { return w && w->isRunning(); }));
}
}  // namespace

// A refused download ends before the next worker is even queued, so counts
// taken right after enqueueing say nothing; workers held by a silent server
// stay where they are until it lets go.
TEST_F(Kit, CoverWorkersRunAFewAtATimeAndDeleteThemselves) {
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend: an https download fails before connecting";
    SilentServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    struct KeepSettings {
        media::CoverLoaderSettings saved = media::cover_loader_settings();
        ~KeepSettings() { media::cover_loader_settings() = saved; }
    } keep;
    media::cover_loader_settings().timeout_ms = 600000;  // none gives up on its own while held

    const int few = CoverWorker::max_running();
    std::vector<QPointer<CoverWorker>> workers;
    for (int i = 0; i < 2 * few; ++i) {
        auto* w = new CoverWorker("https://127.0.0.1:" + std::to_string(server.serverPort()) + "/cover" +
                                  std::to_string(i) + ".png");
        workers.emplace_back(w);
        w->enqueue();
    }
    ASSERT_TRUE(tvtest::becomes([&] { return server.taken(); }, few));
    EXPECT_EQ(threads_running(workers), few);
    EXPECT_EQ(CoverWorker::running_count(), few);
    EXPECT_EQ(CoverWorker::queued_count(), few) << "the rest wait their turn";

    // Not https: refused at once once its turn comes, nothing is emitted.
    auto* label = new QLabel;
    fetch_cover("http://127.0.0.1:9/x.png", label);
    EXPECT_EQ(CoverWorker::queued_count(), few + 1);

    server.let_go();
    int peak = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            peak = std::max(peak, threads_running(workers));
            return CoverWorker::running_count() + CoverWorker::queued_count() == 0;
        },
        60000));
    EXPECT_LE(peak, few);
    tvtest::flush_deletes();
    for (const auto& w : workers) EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(label->pixmap().isNull());
    EXPECT_EQ(server.taken(), few) << "the queued ones found the server gone";
    delete label;
}

// A choice box takes its first entry, says when the choice changes (not when
// it stays), and offers its entries as a menu with the chosen one checked.
TEST(ChoiceBox, ChoosesFromItsEntriesAndItsMenu) {
    tvtest::qapp();
    tv::ui::ChoiceBox box;
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_FALSE(box.currentData().isValid());
    QList<int> said;
    QObject::connect(&box, &tv::ui::ChoiceBox::currentIndexChanged, [&](int i) { said << i; });
    box.addItem("Alle");
    box.addItem("Techno", "Techno");
    EXPECT_EQ(box.text(), "Alle");
    EXPECT_FALSE(box.currentData().isValid());
    box.setCurrentIndex(1);
    box.setCurrentIndex(1);
    EXPECT_EQ(box.currentData().toString(), "Techno");
    box.setCurrentIndex(7);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_EQ(said, (QList<int>{0, 1, -1}));

    box.setCurrentIndex(0);
    box.show();
    bool checked_first = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        poll.stop();
        checked_first = menu->actions().at(0)->isChecked();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(1)).center());
        if (menu->isVisible()) menu->close();  // a click that missed fails below, not by hanging
    });
    poll.start();
    box.click();
    EXPECT_TRUE(checked_first);
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.text(), "Techno");
}

// A value left out of a rule leaves its placeholder behind, and Qt drops
// such a rule (an unbalanced brace drops the rest of the sheet): the kinds'
// rules are checked whole, in the theme's palette and in the fixed one, the
// end-of-week dialogs' and the shell's kinds with them.
TEST_F(Kit, KindsRulesHaveEveryValueFilledIn) {
    const QRegularExpression placeholder("%\\d");
    for (const ThemePalette* palette : {&pal(), &fixed_palette()}) {
        const QString sheet = kit_qss(*palette, true) + shell_qss(*palette);
        const QRegularExpressionMatch left = placeholder.match(sheet);
        EXPECT_FALSE(left.hasMatch()) << sheet.mid(std::max<qsizetype>(0, left.capturedStart() - 120), 200).toStdString();
        EXPECT_EQ(sheet.count('{'), sheet.count('}'));
        EXPECT_TRUE(sheet.contains("QPushButton[kind=\"menu_button\"][variant=\"primary\"]")) << "the start's kinds are in it";
    }
}
