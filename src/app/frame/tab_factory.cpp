#include "app/frame/tab_factory.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include <map>

#include "app/frame/bg_widget.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/utf8.hpp"

namespace tv::ui {

namespace {
std::map<std::string, TabBuilder>& builders() {
    static std::map<std::string, TabBuilder> b;
    return b;
}
}  // namespace

const std::vector<std::string>& tab_ids() {
    static const std::vector<std::string> ids = {
        "dashboard", "plan",     "booking", "shop",   "library",   "set",     "events", "produktion",
        "finanzen",  "achievements", "settings", "skilltree", "merch", "resident", "endgame", "netzwerk",
        "markt",     "profil",   "presse",  "remix",  "label",     "tour",    "score",  "kalender",
        "reise",     "weltkarte", "mixtape", "social", "rivals",   "charts",  "credits"};
    return ids;
}

bool register_tab_builder(const std::string& tab_id, TabBuilder builder) {
    const auto& ids = tab_ids();
    if (std::find(ids.begin(), ids.end(), tab_id) == ids.end()) return false;
    if (builder)
        builders()[tab_id] = std::move(builder);
    else
        builders().erase(tab_id);
    return true;
}

QWidget* make_tab(const std::string& tab_id, Player& p, GameState& gs, TonvelarApp& app) {
    if (auto it = builders().find(tab_id); it != builders().end()) return it->second(p, gs, app);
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
    if (!hint.isEmpty()) col->addWidget(make_label(hint, pal().GRAY3));
    col->addStretch();
    return page;
}

}  // namespace tv::ui
