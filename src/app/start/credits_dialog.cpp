/*
 * Builds the start menu's credits dialog as one column: a fixed-height header card with the game's
 * title and subtitle, a tab widget that fill_credits_tabs fills in the dialog's own look, and a
 * fixed-height footer card with the rights line and a close button. show_credits runs it modally.
 */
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
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/frame/publisher.hpp"
#include "core/base/lang.hpp"

namespace tv::ui {

CreditsDialog::CreditsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(q(t("credits_window_title")));
    setMinimumSize(720, 650);
    resize(760, 680);
    set_kind(this, "credits_dialog");
    use_shell_looks(this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    QFrame* header = card("credits_header", "credits_header");
    header->setFixedHeight(80);
    auto* hcol = new QVBoxLayout(header);
    hcol->setContentsMargins(24, 14, 24, 14);
    auto* title = new QLabel(q(t("app_title")));
    title->setObjectName("credits_title");
    set_kind(title, "credits_text", "title");
    auto* subtitle = new QLabel(q(t("app_subtitle")));
    set_kind(subtitle, "credits_text", "subtitle");
    hcol->addWidget(title);
    hcol->addWidget(subtitle);
    col->addWidget(header);

    tabs = new QTabWidget;
    tabs->setDocumentMode(true);
    tabs->tabBar()->setExpanding(true);
    // The stretch of 1 gives the tabs all the height the two fixed-height cards leave over.
    col->addWidget(tabs, 1);

    fill_credits_tabs(tabs, credits_dialog_look());

    QFrame* footer = card("credits_footer", "credits_footer");
    footer->setFixedHeight(55);
    auto* frow = new QHBoxLayout(footer);
    frow->setContentsMargins(20, 10, 20, 10);
    // The translated rights line takes the author's and the publisher's names as its named
    // placeholders.
    auto* rights = new QLabel(q(t("credits_footer_rights", {{"author", kAuthorName}, {"publisher", kPublisherName}})));
    set_kind(rights, "credits_text", "rights");
    auto* close = new QPushButton(btn_text(q(t("btn_close"))));
    close->setCursor(Qt::PointingHandCursor);
    set_kind(close, "credits_close");
    frow->addWidget(rights, 1);
    frow->addWidget(close);
    col->addWidget(footer);
    // accept ends the modal exec in show_credits.
    connect(close, &QPushButton::clicked, this, guarded("Credits.close", [this] { accept(); }));
}

void show_credits(QWidget* parent) {
    // Lives on the stack: exec blocks until the dialog is closed, and the dialog is destroyed when
    // the function returns.
    CreditsDialog dlg(parent);
    dlg.exec();
}

}  // namespace tv::ui
