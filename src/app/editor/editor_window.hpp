#pragma once
// The content editor's window: a header with the page menu and the backup
// buttons, the pages (each built on its first visit and kept with its unsaved
// edits while the window is open; rehearsed out of sight before) and a
// footer.

#include <QDialog>

#include <array>
#include <functional>

#include "app/editor/editor_pages.hpp"

class QPushButton;
class QStackedWidget;

namespace tv::editor {

inline constexpr int kPageCount = 9;

class EditorWindow;

// The tab host the backup import works on: always nine pages; clearing
// drops every built page so that each is built anew from the files.
class TabHost {
public:
    explicit TabHost(EditorWindow& window) : window_(window) {}
    int count() const { return kPageCount; }
    int current_index() const;
    void select(int index);
    void clear();
    void add_tab(QWidget*, const QString&) {}  // pages are built on their visit

private:
    EditorWindow& window_;
};

class EditorWindow : public QDialog {
    Q_OBJECT
public:
    explicit EditorWindow(QWidget* parent = nullptr);

    // Shows page `index`, building it first when needed (the progress
    // callback reaches only the catalogue's build).
    void switch_to(int index, const ProgressFn& progress = {});
    int current_index() const { return current_; }
    // The built page at `index`, or null while it is a placeholder.
    QWidget* page(int index) const { return pages_[static_cast<std::size_t>(index)]; }
    // Drops every built page (the backup import does, after restoring).
    void clear_pages();
    TabHost& tab_host() { return host_; }
    // True until every page not yet visited has been rehearsed (see
    // paintEvent) or the window was hidden.
    bool rehearsing() const { return rehearsal_ != Rehearsal::done; }
    // Opens the page menu under the navigation button.
    void open_menu();

protected:
    // Return and Escape make no choice here: a text box's Return acts on its
    // own field and goes no further (the page menu is no default), and
    // Escape would drop every unsaved edit without a word.
    void keyPressEvent(QKeyEvent* event) override;
    // After the window's first paint, the pages not yet visited are built
    // once out of sight and dropped, one per turn of the event loop, so that
    // a page's first visit costs what building it again does.
    void paintEvent(QPaintEvent* event) override;

private:
    void build_first_page();
    void rehearse_next();

    enum class Rehearsal { not_started, running, done };
    Rehearsal rehearsal_ = Rehearsal::not_started;
    std::array<bool, kPageCount> rehearsed_{};

    QPushButton* nav_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    std::array<QWidget*, kPageCount> pages_{};
    int current_ = 0;
    TabHost host_;
};

// Tests watch the loading splash: every value and status text it shows.
void set_splash_watch(std::function<void(int value, const QString& status)> watch);

// Builds the editor over `parent` and runs it modally.
void open_ingame_editor(QWidget* parent);

// The backup buttons: write the content into an archive the player picks,
// and restore one into the user-data folder (then the pages are rebuilt).
void export_backup(QWidget* window);                // backup_dialogs.cpp
void import_backup(QWidget* window, TabHost& tabs);  // backup_dialogs.cpp

}  // namespace tv::editor
