#pragma once
// The start menu's credits: who made the game, the libraries and their
// licences, the music, legal notes, the version with its change list and
// thanks. Its colours are its own, not the theme's.

#include <QDialog>

#include <string>

class QTabWidget;

namespace tv::ui {

// The colour of a change-list line by how it begins.
QString change_line_color(const std::string& line);

class CreditsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreditsDialog(QWidget* parent = nullptr);
    QTabWidget* tabs;
};

void show_credits(QWidget* parent);

}  // namespace tv::ui
