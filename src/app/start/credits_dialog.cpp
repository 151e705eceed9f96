#include "app/start/credits_dialog.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>


#include "app/frame/crash_guard.hpp"
#include "app/frame/credits_content.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/frame/publisher.hpp"
#include "core/base/lang.hpp"

namespace tv::ui {

CreditsDialog::CreditsDialog(QWidget* parent) : QDialog(parent) {
    const QString font = pal().FONT_FAMILY;
    setWindowTitle(q(t("credits_window_title")));
    setMinimumSize(720, 650);
    resize(760, 680);
    setStyleSheet(
        QString("QDialog, QDialog QWidget { background: #06060E; color: #F0F0FF; font-family: \"%1\"; font-size: 12px; }\n"
                "QTabWidget::pane { border: 1px solid #1A1A2A; background: #06060E; }\n"
                "QTabBar { background: #0A0A18; }\n"
                "QTabBar::tab { background: #0A0A18; color: #9090B0; padding: 10px 0; border: 1px solid #1A1A2A;"
                " font-family: \"%1\"; font-size: 12px; }\n"
                "QTabBar::tab:selected { background: #1A1A2E; color: #FA4C29; border-bottom: 2px solid #FA4C29; }\n"
                "QScrollArea { border: none; background: transparent; }\n"
                "QScrollBar:vertical { background: #0C0C1E; width: 8px; border-radius: 4px; }\n"
                "QScrollBar::handle:vertical { background: #FA4C29; border-radius: 4px; min-height: 20px; }\n"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }")
            .arg(font));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* header = new QFrame;
    header->setObjectName("credits_header");
    header->setFixedHeight(80);
    header->setStyleSheet("QFrame#credits_header { background: #0A0A18; border-bottom: 2px solid #FA4C29; }");
    auto* hcol = new QVBoxLayout(header);
    hcol->setContentsMargins(24, 14, 24, 14);
    auto* title = new QLabel(q(t("app_title")));
    title->setObjectName("credits_title");
    title->setStyleSheet(QString("color: #FA4C29; font-size: %1px; font-weight: bold; font-family: \"%2\"; background: transparent;")
                             .arg(sc(20))
                             .arg(font));
    auto* subtitle = new QLabel(q(t("app_subtitle")));
    subtitle->setStyleSheet(
        QString("color: #9090B0; font-size: %1px; font-family: \"%2\"; background: transparent;").arg(sc(12)).arg(font));
    hcol->addWidget(title);
    hcol->addWidget(subtitle);
    col->addWidget(header);

    tabs = new QTabWidget;
    tabs->setDocumentMode(true);
    tabs->tabBar()->setExpanding(true);
    col->addWidget(tabs, 1);

    fill_credits_tabs(tabs, credits_dialog_look());

    auto* footer = new QFrame;
    footer->setObjectName("credits_footer");
    footer->setFixedHeight(55);
    footer->setStyleSheet("QFrame#credits_footer { background: #0A0A18; border-top: 1px solid #1A1A2A; }");
    auto* frow = new QHBoxLayout(footer);
    frow->setContentsMargins(20, 10, 20, 10);
    auto* rights = new QLabel(q(t("credits_footer_rights", {{"author", kAuthorName}, {"publisher", kPublisherName}})));
    rights->setStyleSheet(
        QString("color: #9090B0; font-size: %1px; font-family: \"%2\"; background: transparent;").arg(sc(11)).arg(font));
    auto* close = new QPushButton(btn_text(q(t("btn_close"))));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QString("QPushButton { background: #10101E; color: #FA4C29; border: 1px solid #FA4C29; border-radius: 3px;"
                                 " padding: 8px 20px; font-family: \"%1\"; font-size: %2px; }\n"
                                 "QPushButton:hover { background: #FA4C29; color: #000000; }")
                             .arg(font)
                             .arg(sc(12)));
    frow->addWidget(rights, 1);
    frow->addWidget(close);
    col->addWidget(footer);
    connect(close, &QPushButton::clicked, this, guarded("Credits.close", [this] { accept(); }));
}

void show_credits(QWidget* parent) {
    CreditsDialog dlg(parent);
    dlg.exec();
}

}  // namespace tv::ui
