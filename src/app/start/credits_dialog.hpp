#pragma once
// The start menu's credits: who made the game, the libraries and their
// licences, the music, legal notes, the version with its change list and
// thanks. Its colours are its own, not the theme's.

#include <QDialog>

#include "app/frame/credits_content.hpp"

class QTabWidget;

namespace tv::ui {

class CreditsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreditsDialog(QWidget* parent = nullptr);
    QTabWidget* tabs;
};

void show_credits(QWidget* parent);

}  // namespace tv::ui
