// Every label has the room its text needs, at scale 1.0 and at 1.4: each
// page of a game some weeks in and each dialog of the window is opened at
// both scales, and a label whose text is wider or taller than the label
// names itself. The first-start catalogue hint and the window's place on a
// small screen are checked beside them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include <set>

#include "app/frame/marquee_label.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/shell/startup.hpp"
#include "app/start/start_menu.hpp"
#include "core/base/lang.hpp"
#include "every_screen.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

class CutFinder {
public:
    void check(QWidget* root, const QString& place) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QLabel*> labels = root->findChildren<QLabel*>();
        if (auto* self = qobject_cast<QLabel*>(root)) labels.prepend(self);
        for (QLabel* l : labels) {
            // A marquee scrolls a text wider than itself by design.
            if (!l->isVisibleTo(root) || l->text().trimmed().isEmpty() || !l->pixmap().isNull() ||
                qobject_cast<MarqueeLabel*>(l))
                continue;
            const QSize has = l->size();
            QSize needs = l->sizeHint();
            if (l->wordWrap()) needs = QSize(l->minimumSizeHint().width(), l->heightForWidth(has.width()));
            // A pixel of rounding either way is no cut.
            if (needs.width() <= has.width() + 1 && needs.height() <= has.height() + 1) continue;
            const QString name = l->objectName().isEmpty() ? QString(l->parentWidget() ? l->parentWidget()->objectName() : "") : l->objectName();
            const std::string entry = QString("%1: %2 \"%3\" needs %4x%5, has %6x%7")
                                          .arg(place, name, l->text().left(50))
                                          .arg(needs.width())
                                          .arg(needs.height())
                                          .arg(has.width())
                                          .arg(has.height())
                                          .toStdString();
            if (seen_.insert(entry).second) found.push_back(entry);
        }
        ++places_;
    }
    std::vector<std::string> found;
    int places() const { return places_; }

private:
    std::set<std::string> seen_;
    int places_ = 0;
};

}  // namespace

class Fit : public ::testing::TestWithParam<double> {};

TEST_P(Fit, EveryLabelHasTheRoomItsTextNeeds) {
    tvstart::fresh_start();
    load_language("en");
    auto w = tvstart::game_some_weeks_in();
    tvstart::AtScale scale(GetParam());  // after the window's fresh start; every page and dialog is built anew
    CutFinder finder;
    tvstart::visit_every_screen(*w, [&](QWidget* screen, const QString& place) { finder.check(screen, place); });
    {
        CatalogHintDialog hint(w.get());
        hint.show();
        tvtest::flush_deletes();
        finder.check(&hint, "dialog catalog_hint");
    }
    EXPECT_GT(finder.places(), int(page_rows().size()) + 15);
    std::string all;
    for (const std::string& f : finder.found) all += "  " + f + "\n";
    EXPECT_TRUE(finder.found.empty()) << finder.found.size() << " labels cut at scale " << GetParam() << ":\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Scales, Fit, ::testing::Values(1.0, 1.4));

// On a 1280 x 720 screen the window, its title bar included, stays on the
// screen's free area.
TEST(FitWindow, TheWindowFitsASmallScreen) {
    tvstart::fresh_start();
    auto w = tvstart::make_window();
    const QRect available(0, 0, 1280, 690);
    place_and_show(*w, available);
    tvtest::flush_deletes();
    EXPECT_TRUE(available.contains(w->frameGeometry())) << w->frameGeometry().y() << " " << w->frameGeometry().height();
    EXPECT_LE(w->minimumHeight(), available.height());
}
