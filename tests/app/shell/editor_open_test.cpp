// The start menu's editor button opens the content editor over the menu, as
// start-up wires it, and the menu waits until the editor is closed.

#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/editor/editor_window.hpp"
#include "app/start/start_menu.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;

TEST(EditorFromStartMenu, TheEditorButtonOpensTheEditorModallyOverTheMenu) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    auto* menu = qobject_cast<StartMenu*>(w->stack()->currentWidget());
    ASSERT_TRUE(menu);
    StartMenu::set_editor_action([](QWidget* parent) { editor::open_ingame_editor(parent); });
    bool seen = false;
    auto ran = tvstart::on_modal<editor::EditorWindow>([&seen, menu](editor::EditorWindow& ed) {
        seen = ed.parentWidget() == menu && ed.isModal() && ed.current_index() == 0 && ed.page(0) && !ed.page(8);
        QTest::mouseClick(ed.findChild<QPushButton*>("ed_close"), Qt::LeftButton);
    });
    QTest::mouseClick(menu->findChild<QPushButton*>("menu_btn_editor"), Qt::LeftButton);
    EXPECT_TRUE(*ran);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(QApplication::activeModalWidget());
    StartMenu::set_editor_action([](QWidget*) {});
}
