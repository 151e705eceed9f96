// Pictures of the frame as a player sees it, taken from the screen under a
// virtual X server (or the offscreen platform without one): the frame with a
// stub page, the open navigation panel, a toast, the exit, tutorial and
// agreement dialogs. Each is kept as a PNG in the build folder and checked
// at a few sampled pixels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>

#include "core/base/paths.hpp"
#include "app/frame/dropdown_panel.hpp"
#include "app/frame/eula_dialog.hpp"
#include "app/frame/exit_dialog.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/nav_bar.hpp"
#include "app/frame/theme.hpp"
#include "app/frame/top_bar.hpp"
#include "app/frame/tutorial_dialog.hpp"
#include "core/content/palette.hpp"
#include "frame_support.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// Folder the PNGs are written to, taken from the TONVELAR_SCREENSHOT_DIR macro. mkpath creates it
// on first use.
const QString kDir = TONVELAR_SCREENSHOT_DIR;

// The screen as composed, so separate windows (panel, dialogs) show where
// they stand; the offscreen platform composes nothing, so there each
// window is grabbed on its own.
QImage shot(QWidget* w, const QString& name) {
    QDir().mkpath(kDir);
    QImage img;
    if (QGuiApplication::platformName() == "xcb")
        img = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    else
        img = w->grab().toImage();
    // Converting to RGB32 gives both grab paths one pixel format without alpha, so pixelColor
    // compares against opaque colours.
    img = img.convertToFormat(QImage::Format_RGB32);
    // A failed save fails the test, but the image is still returned for the pixel checks.
    EXPECT_TRUE(img.save(kDir + "/" + name + ".png")) << name.toStdString();
    return img;
}

// Only the xcb platform grabs the composed screen. p() and the dialog tests use this to choose
// between global and widget-local coordinates.
bool composed() { return QGuiApplication::platformName() == "xcb"; }

QColor at(const QImage& img, QPoint p) { return img.pixelColor(p); }

// Builds a QColor from a palette constant held as a string_view. Passing the size explicitly means
// no terminating null is needed.
QColor fixed(std::string_view c) { return QColor(QString::fromLatin1(c.data(), qsizetype(c.size()))); }

// True when some pixel in the rectangle has this colour (text strokes).
bool has_colour(const QImage& img, const QRect& r, const QColor& c, int tol = 24) {
    // Both corners are included. For QRect(p(16, 54), p(400, 80)) it visits 385 by 27 pixels. Each
    // channel may differ by up to tol, because antialiased text strokes rarely hit the exact
    // colour.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= tol && std::abs(p.green() - c.green()) <= tol &&
                std::abs(p.blue() - c.blue()) <= tol)
                return true;
        }
    return false;
}

class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        // The window is placed at the screen origin and a game is started. ready_for_picture must
        // succeed before any grab, so the frame is painted.
        w = tvtest::make_window();
        w->move(0, 0);
        tvtest::start_game(*w);
        ASSERT_TRUE(tvtest::ready_for_picture(w.get()));
    }
    // A point of the window in the picture's coordinates.
    QPoint p(int x, int y) const { return composed() ? w->mapToGlobal(QPoint(x, y)) : QPoint(x, y); }
    std::unique_ptr<TonvelarApp> w;
};

}  // namespace

TEST_F(Screens, FrameWithAStubPage) {
    const QImage img = shot(w.get(), "frame_stub_page");
    const ThemePalette& c = pal();
    // Without the background picture the page area is plain BG. With the picture that pixel is not
    // checked.
    if (!std::filesystem::exists(asset_path("game_bg.png"))) {
        EXPECT_EQ(at(img, p(640, 400)), QColor(c.BG)) << "page area without a picture";
    }
    EXPECT_EQ(at(img, p(900, 19)), QColor(c.BG2)) << "top bar";
    EXPECT_EQ(at(img, p(640, 37)), QColor(c.BORDER)) << "top bar's bottom line";
    // The navigation bar's colour is compared against a fixed literal rather than a theme entry.
    EXPECT_EQ(at(img, p(1000, 730)), QColor("#0A0A16")) << "navigation bar";
    // The footer is checked against the fixed palette namespace constants, not against pal().
    EXPECT_EQ(at(img, p(640, 750)), fixed(palette::BORDER)) << "footer's top line";
    EXPECT_EQ(at(img, p(300, 775)), fixed(palette::BG2)) << "footer";
    EXPECT_TRUE(has_colour(img, QRect(p(16, 54), p(400, 80)), QColor(c.GRAY2))) << "stub title";
    EXPECT_TRUE(has_colour(img, QRect(p(12, 8), p(120, 30)), QColor(c.ORANGE))) << "player caption";
    // The week button's geometry is relative to the footer, so adding the footer's position gives
    // window coordinates before p() maps them.
    const QRect week = w->footer()->week_btn->geometry().translated(w->footer()->pos());
    EXPECT_EQ(at(img, p(week.left() + 4, week.center().y())), QColor("#96321A")) << "end-week button";
}

TEST_F(Screens, OpenNavigationPanel) {
    QPushButton* b = w->navbar()->buttons()[1];
    // As in the navigation tests, an Enter event sent straight to button 1 opens its panel.
    QEnterEvent e(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(b, &e);
    DropdownPanel* panel = w->navbar()->panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tvtest::ready_for_picture(panel));
    ASSERT_TRUE(tvtest::ready_for_picture(w.get()));
    // When composed, the whole screen is grabbed and panel offsets start at the panel's global
    // top-left. Offscreen, the panel alone is grabbed and offsets start at 0,0.
    const QImage img = shot(composed() ? static_cast<QWidget*>(w.get()) : panel, "navigation_panel");
    const QPoint origin = composed() ? panel->geometry().topLeft() : QPoint(0, 0);
    const ThemePalette& c = pal();
    EXPECT_EQ(at(img, origin + QPoint(0, 40)), QColor(c.CYAN)) << "panel border in the group colour";
    EXPECT_EQ(at(img, origin + QPoint(40, 2)), QColor(c.CYAN)) << "top bar of the panel";
    // Eight pixels in from the right edge lies inside the border, where the panel's fixed
    // background shows.
    EXPECT_EQ(at(img, origin + QPoint(panel->width() - 8, 12)), QColor("#0E0E1C")) << "panel background";
    if (composed()) {
        EXPECT_EQ(panel->geometry().bottom() + 1, b->mapToGlobal(QPoint(0, 0)).y()) << "stands on its button";
    }
}

TEST_F(Screens, Toast) {
    w->_show_toast(QString::fromUtf8("⚡"), "DJ NOVA ist jetzt REGIONAL ACT", "#DC3C3C");
    QLabel* toast = w->active_toasts().back();
    ASSERT_TRUE(tvtest::ready_for_picture(toast));
    const QImage img = shot(w.get(), "toast");
    const QRect r = toast->geometry();
    // Toasts are anchored with their right edge at x 1260 and their bottom at y 730 of the window.
    EXPECT_EQ(r.right() + 1, 1260);
    EXPECT_EQ(r.bottom() + 1, 730);
    // The pixel at the left edge, halfway down, is the border in the toast's own colour. The text
    // search stays 2 px inside the border.
    EXPECT_EQ(at(img, p(r.left(), r.center().y())), QColor("#DC3C3C")) << "toast border";
    EXPECT_TRUE(has_colour(img, QRect(p(r.left() + 2, r.top() + 2), p(r.right() - 2, r.bottom() - 2)), QColor("#DC3C3C")))
        << "toast text";
}

TEST_F(Screens, ExitDialog) {
    QImage img;
    QRect r;
    // on_modal runs the lambda once a modal dialog of that type shows, and returns a value whose
    // dereference tells whether it ran. The lambda closes the dialog, so the call that opened it
    // can return.
    auto ran = tvtest::on_modal<ExitDialog>([&](ExitDialog& d) {
        EXPECT_TRUE(tvtest::ready_for_picture(&d));
        img = shot(&d, "exit_dialog");
        // r is in the picture's coordinates: the dialog's global geometry when the screen is
        // grabbed, otherwise the dialog's own rectangle from 0,0.
        r = composed() ? d.geometry() : QRect(QPoint(0, 0), d.size());
        d.reject();
    });
    w->_exit_to_menu();
    ASSERT_TRUE(*ran);
    EXPECT_EQ(at(img, QPoint(r.left(), r.center().y())), fixed(palette::RED)) << "red frame";
    // The first and second columns are both red, so the frame is at least 2 px wide. Twelve pixels
    // in, the background shows.
    EXPECT_EQ(at(img, QPoint(r.left() + 1, r.center().y())), fixed(palette::RED)) << "2 px wide";
    EXPECT_EQ(at(img, QPoint(r.left() + 12, r.center().y())), fixed(palette::BG2)) << "dialog background";
    // The title is searched inside a 20 px inset that also leaves out the bottom 100 px.
    EXPECT_TRUE(has_colour(img, r.adjusted(20, 20, -20, -100), fixed(palette::WHITE))) << "title";
}

TEST_F(Screens, TutorialDialog) {
    QImage img;
    QRect r;
    // The dialog appears only while the tutorial is marked active.
    w->tutorial().active = true;
    auto ran = tvtest::on_modal<TutorialDialog>([&](TutorialDialog& d) {
        EXPECT_TRUE(tvtest::ready_for_picture(&d));
        img = shot(&d, "tutorial_dialog");
        r = composed() ? d.geometry() : QRect(QPoint(0, 0), d.size());
        d.reject();
    });
    w->_show_tutorial(get_tutorial_steps()[2]);
    ASSERT_TRUE(*ran);
    EXPECT_EQ(r.size(), QSize(560, 380));
    EXPECT_EQ(at(img, r.topLeft() + QPoint(8, 100)), fixed(palette::BG2)) << "dialog background";
    // Progress 3 of 8 along the 4 px bar under the top margin.
    EXPECT_EQ(at(img, r.topLeft() + QPoint(40, 18)), fixed(palette::ORANGE)) << "progress fill";
    // x 500 lies past the filled part of the bar, so it shows the unfilled colour.
    EXPECT_EQ(at(img, r.topLeft() + QPoint(500, 18)), fixed(palette::PANEL2)) << "progress rest";
    EXPECT_TRUE(has_colour(img, QRect(r.topLeft() + QPoint(20, 40), r.topLeft() + QPoint(540, 90)), fixed(palette::CYAN)))
        << "step title";
}

TEST(ScreensAgreement, AgreementDialog) {
    tvtest::fresh_look();
    QImage img;
    QRect r;
    // With a no-op hook, any exit the window requests during the agreement is swallowed. The hook
    // is cleared once the window exists.
    TonvelarApp::set_exit_hook([](int) {});
    auto ran = tvtest::on_modal<EulaDialog>([&](EulaDialog& d) {
        EXPECT_TRUE(tvtest::ready_for_picture(&d));
        img = shot(&d, "agreement_dialog");
        r = composed() ? d.geometry() : QRect(QPoint(0, 0), d.size());
        d.checkbox->setChecked(true);
        QTest::mouseClick(d.accept_btn, Qt::LeftButton);
    });
    // Building the window shows the agreement modally, so the lambda has already run when the
    // constructor returns.
    TonvelarApp w;
    TonvelarApp::set_exit_hook(nullptr);
    ASSERT_TRUE(*ran);
    EXPECT_EQ(r.size(), QSize(660, 540));
    EXPECT_EQ(at(img, r.topLeft() + QPoint(8, 200)), fixed(palette::BG2));
    EXPECT_TRUE(has_colour(img, QRect(r.topLeft() + QPoint(28, 20), r.topLeft() + QPoint(400, 50)), fixed(palette::ORANGE)))
        << "title";
}
