// Every window and dialog fits the screen and shows its texts whole. ctest
// runs the whole walk once per screen (1280 × 720 and 1920 × 1080, the
// offscreen platform's screen set to that size), per language and at the
// smallest and largest font size the theme allows, over a game some weeks
// in with long custom names and seven new offers: a window larger than the
// screen's free area, a label, button or text field whose text is clipped,
// a wrapped text that leaves a short word alone on its last line, a painted
// text cut short with "…", or a drop-down list that hides entries names
// itself. Beside it, always: the main window's place on a small screen and
// the catalogue hint.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/editor/editor_window.hpp"
#include "app/frame/card_list.hpp"
#include "app/frame/marquee_label.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/shell/startup.hpp"
#include "app/start/start_menu.hpp"
#include "app/week/week_dialogs.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "every_screen.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

QString name_of(const QWidget* w) {
    for (const QWidget* at = w; at; at = at->parentWidget())
        if (!at->objectName().isEmpty()) return at->objectName() + (at == w ? "" : QString(" (in)"));
    return w ? QString(w->metaObject()->className()) : QString();
}

// A button's text as shown: "&&" stands for "&".
QString shown_text(const QAbstractButton* b) { return b->text().replace("&&", "&"); }

class CutFinder {
public:
    explicit CutFinder(QRect screen) : screen_(screen) {
        set_cut_text_watch([this](const QWidget* where, const QString& text) {
            add(place_, QString("painted text of %1 cut short: \"%2\"").arg(name_of(where), text.left(50)));
        });
    }
    ~CutFinder() { set_cut_text_watch({}); }

    void check(QWidget* root, const QString& place) {
        place_ = place;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        check_window(root->window(), place);
        (void)root->window()->grab();  // paints every list, so the watch hears of cut texts
        for (QLabel* l : with_root<QLabel>(root)) check_label(l, root);
        for (QAbstractButton* b : with_root<QAbstractButton>(root)) check_button(b, root);
        for (QComboBox* c : with_root<QComboBox>(root)) check_combo(c, root);
        for (QLineEdit* e : with_root<QLineEdit>(root)) check_line_edit(e, root);
        // A page may scroll down, never sideways: wider than the window it hides its right side.
        if (auto* holder = root->findChild<QScrollArea*>("page_scroll"); holder && holder->isVisibleTo(root))
            if (const int over = holder->horizontalScrollBar()->maximum(); over > 0)
                add(place_, QString("the page is %1 px wider than the window").arg(over));
        ++places_;
    }
    std::vector<std::string> found;
    int places() const { return places_; }

private:
    template <class W>
    static QList<W*> with_root(QWidget* root) {
        QList<W*> all = root->findChildren<W*>();
        if (auto* self = qobject_cast<W*>(root)) all.prepend(self);
        return all;
    }

    void add(const QString& place, const QString& what) {
        const std::string entry = (place + ": " + what).toStdString();
        if (seen_.insert(entry).second) found.push_back(entry);
    }

    void check_window(QWidget* top, const QString& place) {
        const QRect frame = top->frameGeometry();
        if (frame.width() <= screen_.width() && frame.height() <= screen_.height() && screen_.contains(frame)) return;
        add(place, QString("window %1 is %2x%3 at %4,%5 on a free area of %6x%7")
                       .arg(name_of(top))
                       .arg(frame.width())
                       .arg(frame.height())
                       .arg(frame.x())
                       .arg(frame.y())
                       .arg(screen_.width())
                       .arg(screen_.height()));
    }

    void check_label(QLabel* l, QWidget* root) {
        // A marquee scrolls a text wider than itself by design.
        if (!l->isVisibleTo(root) || l->text().trimmed().isEmpty() || !l->pixmap().isNull() ||
            qobject_cast<MarqueeLabel*>(l))
            return;
        const QSize has = l->size();
        QSize needs = l->sizeHint();
        if (l->wordWrap()) needs = QSize(l->minimumSizeHint().width(), l->heightForWidth(has.width()));
        if (l->wordWrap()) check_lone_word(l);
        // A pixel of rounding either way is no cut.
        if (needs.width() <= has.width() + 1 && needs.height() <= has.height() + 1) return;
        add(place_, QString("label %1 \"%2\" needs %3x%4, has %5x%6")
                        .arg(name_of(l), l->text().left(50))
                        .arg(needs.width())
                        .arg(needs.height())
                        .arg(has.width())
                        .arg(has.height()));
    }

    void check_button(QAbstractButton* b, QWidget* root) {
        const QString text = shown_text(b);
        if (!b->isVisibleTo(root) || text.trimmed().isEmpty()) return;
        const QFontMetrics fm(b->font());
        QSize room = b->size();
        QSize needs(fm.horizontalAdvance(text), fm.height());
        if (auto* pb = qobject_cast<QPushButton*>(b)) {
            // The text is drawn, and clipped, within the room the look's
            // border and padding leave; a drop-down's arrow takes its end.
            QStyleOptionButton opt;
            opt.initFrom(pb);
            opt.text = pb->text();
            if (pb->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
            room = pb->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, pb).size();
            if (pb->inherits("tv::ui::ChoiceBox")) needs.rwidth() += 14;
        } else {
            needs = b->sizeHint();
        }
        if (needs.width() <= room.width() + 1 && needs.height() <= room.height() + 1) return;
        add(place_, QString("button %1 \"%2\" needs %3x%4, has %5x%6")
                        .arg(name_of(b), text.left(50))
                        .arg(needs.width())
                        .arg(needs.height())
                        .arg(room.width())
                        .arg(room.height()));
    }

    // A wrapped text whose last line holds one short word alone, such as a
    // name's number torn from the name.
    void check_lone_word(QLabel* l) {
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return;
        const int width = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
        if (width <= 0) return;
        for (const QString& paragraph : l->text().split('\n')) {
            if (!paragraph.trimmed().contains(' ')) continue;
            QTextLayout layout(paragraph, l->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            int lines = 0;
            QString last;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                last = paragraph.mid(line.textStart(), line.textLength()).trimmed();
                ++lines;
            }
            layout.endLayout();
            if (lines > 1 && !last.contains(' ') && last.size() <= 3)
                add(place_, QString("label %1 \"%2\" leaves \"%3\" alone on its last line")
                                .arg(name_of(l), l->text().left(50), last));
        }
    }

    // A line's text, or its hint while empty, in full within its field.
    void check_line_edit(QLineEdit* e, QWidget* root) {
        const QString text = e->text().isEmpty() ? e->placeholderText() : e->text();
        if (!e->isVisibleTo(root) || text.trimmed().isEmpty()) return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QMargins margins = e->textMargins();
        // Qt keeps two pixels free at either end of the text.
        const int room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - margins.left() -
                         margins.right() - 4;
        const int needs = QFontMetrics(e->font()).horizontalAdvance(text);
        if (needs <= room + 1) return;
        add(place_, QString("text field %1 \"%2\" needs %3 px, has %4").arg(name_of(e), text.left(50)).arg(needs).arg(room));
    }

    void check_combo(QComboBox* c, QWidget* root) {
        if (!c->isVisibleTo(root) || c->count() == 0) return;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.currentText = c->currentText();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        if (QFontMetrics(c->font()).horizontalAdvance(c->currentText()) > field.width() + 1)
            add(place_, QString("drop-down %1 cuts \"%2\" (%3 px of room)").arg(name_of(c), c->currentText()).arg(field.width()));
        // Its list, opened: every entry in view when there are no more than
        // the box shows at once.
        if (c->count() > c->maxVisibleItems()) return;
        c->showPopup();
        QAbstractItemView* view = c->view();
        QCoreApplication::processEvents();
        int hidden = 0;
        for (int i = 0; i < c->count(); ++i) {
            const QRect r = view->visualRect(view->model()->index(i, c->modelColumn()));
            if (r.top() < 0 || r.bottom() > view->viewport()->height()) ++hidden;
        }
        c->hidePopup();
        if (hidden > 0) add(place_, QString("drop-down %1 shows %2 of its %3 entries").arg(name_of(c)).arg(c->count() - hidden).arg(c->count()));
    }

    QRect screen_;
    QString place_;
    std::set<std::string> seen_;
    int places_ = 0;
};

struct Fitting {
    const char* language;
    int font_size;
};

void PrintTo(const Fitting& f, std::ostream* os) { *os << f.language << " at " << f.font_size << " px"; }

std::string fitting_name(const ::testing::TestParamInfo<Fitting>& info) {
    return std::string(info.param.language) + "_" + std::to_string(info.param.font_size);
}

// The theme's size and the screen's factor as start-up applies them.
struct StartedAt {
    StartedAt(QApplication& app, const QRect& available, int font_size) {
        Json theme = theme_defaults();
        theme["font_size"] = font_size;
        save_theme(theme);
        load_theme();
        retake_palette_snapshot();
        configure_application(app, available);
    }
    ~StartedAt() {
        use_screen_factor(1.0);
        reset_theme();
        tvtest::fresh_look();
    }
};

}  // namespace

class Fit : public ::testing::TestWithParam<Fitting> {};

TEST_P(Fit, EveryWindowFitsTheScreenAndShowsItsTextsWhole) {
    const char* want = std::getenv("TONVELAR_FIT_SCREEN");
    if (!want) GTEST_SKIP() << "run by ctest on a screen of its size (app_fit.*)";
    tvstart::fresh_start();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect available = screen->availableGeometry();
    ASSERT_EQ(QString("%1x%2").arg(available.width()).arg(available.height()).toStdString(), want)
        << "the offscreen platform was not given the screen";
    load_language(GetParam().language);
    tvstart::write_long_custom_content();
    StartedAt started(tvstart::qapp(), available, GetParam().font_size);
    ScopedRng seeded(std::make_shared<SystemRandom>(40));  // the same career every run

    // Built and placed as start-up does it, after the theme and the screen.
    auto w = std::make_unique<GameWindow>();
    place_and_show(*w, available);
    // The page kit's looks, which start-up adds after the menu's first frame:
    // their paddings and fonts are what a text must fit in.
    apply_global_qss();
    QApplication::setActiveWindow(w.get());
    tvstart::play_some_weeks(*w);
    tvtest::flush_deletes();
    ASSERT_NEAR(ui_scale(), std::clamp(scale_for_width(available.width()) * GetParam().font_size / 13.0, 0.8, 2.0), 1e-9);
    Player& p = *w->gs()->current_player();
    tvstart::lengthen_career(*w);
    w->update_topbar();

    CutFinder finder(available);
    tvstart::visit_every_screen(*w, [&](QWidget* s, const QString& place) { finder.check(s, place); });
    {
        // Seven offers: the list scrolls and "Let's go" stays in view.
        tvstart::seven_new_offers(p, w->gs()->current_week);
        bool go_in_view = false;
        tvstart::DialogWatch watch([&](QWidget* d, const QString& place) {
            finder.check(d, place);
            auto* go = d->findChild<QPushButton*>("week_lets_go");
            go_in_view = go && d->rect().contains(QRect(go->mapTo(d, QPoint(0, 0)), go->size()));
        });
        show_new_week(*w, p, w->gs()->current_week_in_year(), w->gs()->current_year());
        EXPECT_TRUE(go_in_view) << "\"Let's go\" out of view with seven offers";
    }
    {
        CatalogHintDialog hint(w.get());
        hint.show();
        tvtest::flush_deletes();
        finder.check(&hint, "dialog catalog_hint");
    }
    {
        editor::EditorWindow editor(w.get());
        editor.show();
        for (int i = 0; i < editor::kPageCount; ++i) {
            editor.switch_to(i);
            tvtest::flush_deletes();
            // The event type's drop-down, opened in its cell.
            if (auto* table = editor.page(i)->findChild<QTableWidget*>("ed_custom_table"); table && table->rowCount() > 0)
                for (int col = 0; col < table->columnCount(); ++col)
                    if (table->horizontalHeaderItem(col)->text() == tq("ed_col_type_short")) table->edit(table->model()->index(0, col));
            finder.check(&editor, QString("editor page %1").arg(i));
        }
        editor.reject();
    }
    EXPECT_GT(finder.places(), int(page_rows().size()) + 25);
    std::string all;
    for (const std::string& f : finder.found) all += "  " + f + "\n";
    EXPECT_TRUE(finder.found.empty()) << finder.found.size() << " faults on " << want << " in " << GetParam().language
                                      << " at font size " << GetParam().font_size << ":\n"
                                      << all;
}

INSTANTIATE_TEST_SUITE_P(Screens, Fit,
                         ::testing::Values(Fitting{"de", 10}, Fitting{"de", 13}, Fitting{"de", 18}, Fitting{"en", 10},
                                           Fitting{"en", 13}, Fitting{"en", 18}),
                         fitting_name);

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
