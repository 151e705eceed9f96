#pragma once
// Shared by the editor's page tests: typing into a table cell as a player
// does (double-click, type, Return) and reading a table's cells.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

namespace tvtest {

// Opens the cell's editor with a double-click, replaces its text and
// commits it with Return; true once the editor has closed.
inline bool type_into_cell(QAbstractItemView* view, int row, int column, const QString& text) {
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QLineEdit* editor = nullptr;
    if (!QTest::qWaitFor([&] { return (editor = view->viewport()->findChild<QLineEdit*>()) && editor->isVisible(); }))
        return false;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    return QTest::qWaitFor([&] { return !view->viewport()->findChild<QLineEdit*>() ||
                                        !view->viewport()->findChild<QLineEdit*>()->isVisible(); });
}

// The texts of one column, top to bottom.
inline std::vector<std::string> column_texts(const QAbstractItemView* view, int column) {
    std::vector<std::string> out;
    const auto* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out.push_back(model->index(r, column).data().toString().toStdString());
    return out;
}

}  // namespace tvtest
