#include "app/status/credits_page.hpp"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/frame/bg_widget.hpp"
#include "app/frame/credits_content.hpp"

namespace tv::ui {

BgWidget* CreditsTab(Player&, GameState&, PageContext&) {
    auto* page = new BgWidget;
    page->setObjectName("credits_tab");
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* tabs = new QTabWidget;
    tabs->setObjectName("credits_tabs");
    tabs->setDocumentMode(true);
    tabs->tabBar()->setExpanding(true);
    fill_credits_tabs(tabs, credits_page_look(), true);
    col->addWidget(tabs);
    return page;
}

}  // namespace tv::ui
