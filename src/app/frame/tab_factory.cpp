/*
 * Turns a tab id into a freshly built page, taking the builder from the id's row in the page table
 * and falling back to a titled placeholder page when there is none.
 */
#include "app/frame/tab_factory.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "app/frame/bg_widget.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/theme.hpp"
#include "core/base/utf8.hpp"

namespace tv::ui {

QWidget* make_tab(const std::string& tab_id, Player& p, GameState& gs, PageContext& app) {
    // A row whose builder is empty is treated like an unknown id.
    if (const PageRow* row = page_row(tab_id); row && row->builder) return row->builder(p, gs, app);
    // The id "calendar" would give the stub "── CALENDAR ──" in GRAY2.
    return _stub_tab(q(utf8::to_upper(tab_id)), pal().GRAY2);
}

BgWidget* _stub_tab(const QString& title, const QString& color, const QString& hint) {
    const QString c = color.isEmpty() ? pal().ORANGE : color;
    auto* page = new BgWidget;
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);
    QLabel* heading = make_label(QString::fromUtf8("── ") + title + QString::fromUtf8(" ──"), c, 15, true);
    heading->setObjectName("stub_title");
    col->addWidget(heading);
    col->addWidget(make_sep(c));
    // Without a hint the page ends at the separator.
    if (!hint.isEmpty()) col->addWidget(make_label(hint, pal().GRAY3));
    col->addStretch();
    return page;
}

}  // namespace tv::ui
