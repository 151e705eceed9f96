#include "app/status/credits_page.hpp"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/frame/bg_widget.hpp"
#include "app/frame/credits_content.hpp"
#include "app/frame/page_context.hpp"

namespace tv::ui {

BgWidget* CreditsTab(Player&, GameState&, PageContext& app) {
    // Built where it is shown and from the outside in, so each text is
    // styled once.
    auto* page = new BgWidget(app.page_home());
    page->setObjectName("credits_tab");
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* tabs = new QTabWidget;
    tabs->setObjectName("credits_tabs");
    tabs->setDocumentMode(true);
    tabs->tabBar()->setExpanding(true);
    tabs->setProperty("kind", credits_page_look().tabs_kind);  // looked up as it moves in
    col->addWidget(tabs);
    fill_credits_tabs(tabs, credits_page_look(), true);
    return page;
}

}  // namespace tv::ui
