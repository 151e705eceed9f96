/*
 * Builds the editor's modal window: a header with the page menu button and the backup buttons, a
 * stack of nine placeholder widgets, and a footer with Close. Each page is built by its page_defs
 * entry the first time switch_to reaches it; the built page replaces the placeholder at the same
 * stack index and is remembered in pages_. The first page is built in the constructor under a
 * splash that the catalogue build reports progress to. After the first paint, rehearse_next builds
 * each unvisited page once out of sight and drops it, one page per turn of the event loop.
 * clear_pages, reached through TabHost after a backup import, puts placeholders back so that every
 * page is built again on its next visit.
 */
#include "app/editor/editor_window.hpp"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

#include "app/editor/editor_kit.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/screen_fit.hpp"

namespace tv::editor {

namespace {

// One menu entry: the translation key of its label and the function that builds its page. Its
// index in the array is both its menu position and its stack index.
struct PageDef {
    const char* label_key;
    // `area` is the page stack; a page that can be made inside it is.
    std::function<QWidget*(const ProgressFn&, QWidget* area)> build;
};

// The pages in menu order.
const std::array<PageDef, kPageCount>& page_defs() {
    // Built on the first call and kept for the process. Only page 0, the catalogue, is handed the
    // progress callback, and only the assets and theme pages use the area they are given.
    static const std::array<PageDef, kPageCount> defs{{
        {"ed_tab_music", [](const ProgressFn& p, QWidget*) { return build_catalogue_page(p); }},
        {"ed_tab_dj", [](const ProgressFn&, QWidget*) { return build_equipment_page("dj"); }},
        {"ed_tab_prod", [](const ProgressFn&, QWidget*) { return build_equipment_page("prod"); }},
        {"ed_tab_sw", [](const ProgressFn&, QWidget*) { return build_software_page(); }},
        {"ed_tab_clubs", [](const ProgressFn&, QWidget*) { return build_clubs_page(); }},
        {"ed_tab_events", [](const ProgressFn&, QWidget*) { return build_events_page(); }},
        {"ed_tab_assets", [](const ProgressFn&, QWidget* area) { return build_assets_page(area); }},
        {"ed_tab_theme", [](const ProgressFn&, QWidget* area) { return build_theme_page(area); }},
        {"ed_tab_styles", [](const ProgressFn&, QWidget*) { return build_styles_page(); }},
    }};
    return defs;
}

// A styled bar for the header or the footer. WA_StyledBackground lets the window's style sheet
// paint its background, and border_side is passed on to set_look.
QWidget* strip(const QString& border_side) {
    auto* w = new QWidget;
    w->setObjectName("ed_strip");
    w->setAttribute(Qt::WA_StyledBackground, true);
    set_look(w, "ed_strip", border_side);
    return w;
}

// The test hook for the splash, held in a function-local static so that it exists before any
// window does. It stays empty until set_splash_watch assigns one.
std::function<void(int, const QString&)>& splash_watch() {
    static std::function<void(int, const QString&)> watch;
    return watch;
}

// The loading splash shown while the first page is built on this thread.
class Splash : public QDialog {
public:
    // WA_DeleteOnClose makes the close() in build_first_page delete the splash, so nothing else
    // has to own it.
    explicit Splash(QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog) {
        setObjectName("ed_splash");
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedSize(480, 180);
        set_look(this, "ed_splash");
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(32, 24, 32, 24);
        lay->setSpacing(12);
        auto* title = lbl("INGAME EDITOR", C::ORANGE, 16, true);
        title->setAlignment(Qt::AlignCenter);
        lay->addWidget(title);
        bar_ = new QProgressBar;
        bar_->setObjectName("ed_splash_bar");
        bar_->setRange(0, 100);
        bar_->setValue(0);
        bar_->setTextVisible(false);
        bar_->setFixedHeight(14);
        set_look(bar_, "ed_splash_bar");
        lay->addWidget(bar_);
        status_ = lbl("", C::GRAY2, 12);
        status_->setObjectName("ed_splash_status");
        status_->setAlignment(Qt::AlignCenter);
        lay->addWidget(status_);
    }

    // Truncates the percentage to a whole bar value, so 37.9 shows as 37, and an empty message
    // keeps the previous status text. The watch hears the bar value and status as they stand after
    // the update. The repaint lets the splash show its progress while the page build still holds
    // this thread.
    void report(double pct, const QString& msg) {
        bar_->setValue(static_cast<int>(std::trunc(pct)));
        if (!msg.isEmpty()) status_->setText(msg);
        if (splash_watch()) splash_watch()(bar_->value(), status_->text());
        ui::repaint_without_input();
    }

private:
    QProgressBar* bar_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace

// These forward to the window, so the backup import can select and clear pages through TabHost
// alone.
int TabHost::current_index() const { return window_.current_index(); }
void TabHost::select(int index) { window_.switch_to(index); }
void TabHost::clear() { window_.clear_pages(); }

// host_ only keeps a reference to this window, so it can be made before the rest of the window
// exists. The stack is filled with placeholders before build_first_page, which gives switch_to(0)
// a widget at index 0 to replace; the footer is added afterwards, so it sits below the stack.
EditorWindow::EditorWindow(QWidget* parent) : QDialog(parent), host_(*this) {
    setObjectName("ed_window");
    setWindowTitle(ui::tq("ed_window_title"));
    setMinimumSize(1280, 780);
    resize(1360, 840);
    setProperty("looks", QStringLiteral("editor"));
    ui::use_editor_sheet(this, editor_font());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* header = strip("bottom");
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(20, 10, 20, 10);
    hl->addWidget(lbl(ui::tq("ed_header"), C::ORANGE, 16, true));
    hl->addStretch();
    nav_ = new QPushButton;
    nav_->setObjectName("ed_nav");
    nav_->setFixedHeight(36);
    nav_->setMinimumWidth(280);
    set_look(nav_, "ed_nav");
    connect(nav_, &QPushButton::clicked, this, ui::guarded("editor", [this] { open_menu(); }));
    hl->addWidget(nav_);
    hl->addSpacing(12);
    auto* import_btn = btn(ui::tq("ed_btn_import"), C::GRAY3, 180);
    import_btn->setObjectName("ed_import");
    connect(import_btn, &QPushButton::clicked, this,
            ui::guarded("editor", [this] { import_backup(this, host_); }));
    hl->addWidget(import_btn);
    auto* export_btn = btn(ui::tq("ed_btn_export"), C::CYAN, 180);
    export_btn->setObjectName("ed_export");
    connect(export_btn, &QPushButton::clicked, this,
            ui::guarded("editor", [this] { export_backup(this); }));
    hl->addWidget(export_btn);
    root->addWidget(header);

    stack_ = new QStackedWidget;
    stack_->setObjectName("ed_stack");
    // One placeholder per page keeps each stack index equal to its page index, which switch_to and
    // clear_pages both rely on when they swap a widget in at index i.
    for (int i = 0; i < kPageCount; ++i) stack_->addWidget(new QWidget);
    // Stretch 1 gives the stack all the spare height between header and footer.
    root->addWidget(stack_, 1);

    build_first_page();

    auto* footer = strip("top");
    auto* fl = new QHBoxLayout(footer);
    fl->setContentsMargins(20, 10, 20, 10);
    fl->addWidget(lbl(ui::tq("ed_footer_hint"), C::GRAY2, 11));
    fl->addStretch();
    auto* close_btn = btn(ui::tq("ed_btn_close"), C::GRAY3, 120);
    close_btn->setObjectName("ed_close");
    // Close rejects the dialog, which ends exec() in open_ingame_editor; this button is the only
    // way out, because keyPressEvent swallows Escape.
    connect(close_btn, &QPushButton::clicked, this, &QDialog::reject);
    fl->addWidget(close_btn);
    root->addWidget(footer);
    // 1280 × 780 at least where the screen has the room; on a laptop's
    // 720 pixels the window stays on it, its title bar and close button too.
    ui::keep_on_screen(*this);
}

// Centres the splash on the window's screen, or on the primary screen when the window has none
// yet; with no screen at all, it stays where Qt places it. The bar shows 5 before the build, then
// whatever the build reports, then 100. close() deletes the splash through WA_DeleteOnClose.
void EditorWindow::build_first_page() {
    auto* splash = new Splash(this);
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        splash->move(area.center() - QPoint(splash->width() / 2, splash->height() / 2));
    }
    splash->show();
    ui::repaint_without_input();
    splash->report(5, ui::tq("loading_title"));
    switch_to(0, [splash](double pct, const QString& msg) { splash->report(pct, msg); });
    splash->report(100, ui::tq("loading_done"));
    splash->hide();
    splash->close();
    ui::repaint_without_input();
}

// Only the first paint starts the rehearsal, because rehearsal_ never goes back to not_started.
// singleShot(0) runs the first step once the event loop is free again, after this paint has
// finished.
void EditorWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (rehearsal_ != Rehearsal::not_started) return;
    rehearsal_ = Rehearsal::running;
    QTimer::singleShot(0, this, ui::guarded("editor.rehearsal", [this] { rehearse_next(); }));
}

// Takes the lowest index from 1 upward whose page is neither built nor rehearsed; page 0 is
// skipped because the constructor always builds it. For example, with pages 0 and 3 visited and
// pages 1 and 2 rehearsed, the next call takes 4. The rehearsal ends for good when no page is left
// or the window is hidden.
void EditorWindow::rehearse_next() {
    int index = 1;
    while (index < kPageCount && (pages_[static_cast<std::size_t>(index)] || rehearsed_[static_cast<std::size_t>(index)]))
        ++index;
    if (index >= kPageCount || !isVisible()) {
        rehearsal_ = Rehearsal::done;
        return;
    }
    // Marked before the build, so a page whose build throws is skipped on the next turn instead of
    // being tried again.
    rehearsed_[static_cast<std::size_t>(index)] = true;
    // Out of sight, inside the window so that its sheet styles the page as
    // it will on the visit; built, laid out, painted and dropped. What is
    // kept is what a page pays once in a process: the first styling of its
    // kinds of widget, its fonts and glyphs, its code brought in.
    QWidget host(this);
    // WA_DontShowOnScreen lets the host and its page be laid out and grabbed without ever
    // appearing on screen.
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.hide();
    // The host gets the stack's size so that the page is laid out at the size its visit will give
    // it.
    host.resize(stack_->size());
    try {
        // An empty progress callback is passed, so nothing reports to a splash. Pages made inside
        // `host` are already its children, and setParent covers the others. The unique_ptr deletes
        // the page when the try block ends, and grab() forces a layout and paint into a pixmap
        // that is thrown away.
        std::unique_ptr<QWidget> page(page_defs()[static_cast<std::size_t>(index)].build({}, &host));
        if (page) {
            page->setParent(&host);
            page->resize(stack_->size());
            (void)page->grab();
        }
    } catch (...) {
        // The visit builds it again and says what went wrong then.
    }
    // Queued again after each page, including one whose build failed, so input is handled between
    // pages.
    QTimer::singleShot(0, this, ui::guarded("editor.rehearsal", [this] { rehearse_next(); }));
}

// Out-of-range indexes do nothing. A page not yet built is built with the given progress callback
// and stack_ as its area; an already built page is simply shown again, with its unsaved edits
// still in it. In both cases the nav button shows the page's label.
void EditorWindow::switch_to(int index, const ProgressFn& progress) {
    if (index < 0 || index >= kPageCount) return;
    auto& slot = pages_[static_cast<std::size_t>(index)];
    if (!slot) {
        QWidget* built = page_defs()[static_cast<std::size_t>(index)].build(progress, stack_);
        QWidget* placeholder = stack_->widget(index);
        // insertWidget puts the page at `index` and pushes the placeholder to index + 1. Removing
        // the placeholder afterwards brings every index back into line with its page.
        stack_->insertWidget(index, built);
        stack_->removeWidget(placeholder);
        // removeWidget only takes the placeholder out of the stack; deleteLater frees it once
        // control returns to the event loop.
        placeholder->deleteLater();
        slot = built;
    }
    stack_->setCurrentIndex(index);
    current_ = index;
    nav_->setText("▼  " + ui::tq(page_defs()[static_cast<std::size_t>(index)].label_key));
}

// Each built page is replaced at its own index by a fresh placeholder, then removed and deleted
// later, and its slot is set to null so that the next switch_to builds it from the files. Slots
// that were never built are left alone. The stack goes back to current_, which now shows a
// placeholder until something calls switch_to.
void EditorWindow::clear_pages() {
    for (int i = 0; i < kPageCount; ++i) {
        auto& slot = pages_[static_cast<std::size_t>(i)];
        if (!slot) continue;
        stack_->insertWidget(i, new QWidget);
        stack_->removeWidget(slot);
        slot->deleteLater();
        slot = nullptr;
    }
    stack_->setCurrentIndex(current_);
}

// Accepting these keys stops them here, so QDialog's own handling of them never runs: Return and
// Enter would press a default button, and Escape would reject the dialog.
void EditorWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// A new menu is made on every click and deleted when it closes. Each action's lambda captures its
// index and calls switch_to with it. popup places the menu under the button's bottom-left corner
// and returns at once.
void EditorWindow::open_menu() {
    auto* menu = new QMenu(this);
    menu->setObjectName("ed_nav_menu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    set_look(menu, "ed_nav_menu");
    for (int i = 0; i < kPageCount; ++i) {
        QAction* a = menu->addAction(ui::tq(page_defs()[static_cast<std::size_t>(i)].label_key));
        a->setData(i);
        connect(a, &QAction::triggered, this, ui::guarded("editor", [this, i] { switch_to(i); }));
    }
    menu->popup(nav_->mapToGlobal(QPoint(0, nav_->height())));
}

// Replaces the hook. An empty function turns the watch off, because report tests the hook before
// calling it.
void set_splash_watch(std::function<void(int, const QString&)> watch) { splash_watch() = std::move(watch); }

// The window lives on the stack for as long as exec() runs, so it and every page it built are
// destroyed when the modal loop ends.
void open_ingame_editor(QWidget* parent) {
    EditorWindow window(parent);
    window.exec();
}

}  // namespace tv::editor
