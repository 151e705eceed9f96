#pragma once
// What the growth pages start with: the page on the window's page home,
// its column and its title over a line in the title's colour.

#include <QString>
#include <QVBoxLayout>

#include "app/frame/bg_widget.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"

namespace tv::ui {

struct TitledPage {
    BgWidget* page;
    QVBoxLayout* column;
};

inline TitledPage titled_page(PageContext& app, const char* object_name, const std::string& title_key,
                              const QString& colour) {
    auto* page = new BgWidget(app.page_home());
    page->setObjectName(object_name);
    QVBoxLayout* column = page_column(page);
    page_header(column, tq(title_key), colour);
    return {page, column};
}

}  // namespace tv::ui
