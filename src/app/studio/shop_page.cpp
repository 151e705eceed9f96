/*
 * Builds the shop page: a status strip with the DJ gear in use, up to two owned software names and
 * the production quality, above a tab widget with three article sections and the record shop as
 * the fourth tab. All three section pages are created empty up front. lists_ keeps each page's
 * ScrollWidget only until fill_current fills it on first view and clears the slot, so each section
 * is filled once. A successful purchase refreshes the top bar, replaces the status strip and
 * rebuilds the section it came from in its old place. That section is then made current and filled
 * again.
 */
#include "app/studio/shop_page.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "app/studio/record_shop.hpp"
#include "core/base/action.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/game/shop.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// A section's id and the translation key of its tab title.
struct Section {
    const char* id;
    const char* label_key;
};
// In the order the tabs show them; the records come last. The production
// gear's tab carries the studio's name for production.
constexpr Section kSections[] = {{"dj", "shop_gear_tab"}, {"prod", "tab_produktion_lbl"}, {"software", "shop_sw_tab"}};

// Returns -1 for any id that is not one of the three sections.
int section_index(const std::string& id) {
    for (int i = 0; i < 3; ++i)
        if (id == kSections[i].id) return i;
    return -1;
}

// A share given as a fraction, shown as whole percent: 0.73 gives "73%".
QString whole_percent(double share) { return QString::number(round_half_even_int(share * 100)) + "%"; }


// A software row's price as the list shows it: the subscription, else the
// one-time price, else free.
QString software_price_text(const Json& row) {
    // A subscription price wins even when a one-time price is also set. Missing fields read as 0,
    // and a row with neither price shows as free.
    const double monthly = rec::num(row, "monthly", 0.0);
    const double onetime = rec::num(row, "onetime", 0.0);
    if (monthly != 0) return tq("shop_sw_monthly", {{"amount", fmt_money(monthly)}});
    // A one-time price without cents, such as 49.0, uses the whole-money format, while 49.5 keeps
    // its cents.
    if (onetime != 0) return q(onetime == std::trunc(onetime) ? fmt_money_whole(onetime) : fmt_money(onetime));
    return tq("shop_sw_free");
}

const char* page_name(const std::string& id) {
    // Any id other than "dj" and "prod" gets the software page name.
    return id == "dj" ? "shop_dj" : id == "prod" ? "shop_prod" : "shop_software";
}

}  // namespace

ShopTab::ShopTab(Player& p, GameState& gs, PageContext& app, QWidget* parent)
    : BgWidget(parent), p_(p), gs_(gs), app_(app) {
    setObjectName("shop_tab");
    QVBoxLayout* lay = page_column(this, 8, 6);
    status_ = status_bar();
    lay->addWidget(status_);
    tabs_ = new QTabWidget;
    tabs_->setObjectName("shop_sections");
    set_kind(tabs_, "sub_tabs");
    lay->addWidget(tabs_, 1);
    // A section's articles are made when it is first looked at: most visits
    // see one or two of them.
    for (int i = 0; i < 3; ++i) lists_[i] = new_subtab(i);
    // The record shop is index 3, which fill_current ignores, and its tab is not lazy.
    tabs_->addTab(new RecordShop(p, gs, app, tabs_), tq("shop_music_tab"));
    // A pending sub-tab that matches no section id leaves the first tab current.
    if (const auto sub = app.pending_sub_tab())
        for (int i = 0; i < 3; ++i)
            if (*sub == kSections[i].id) tabs_->setCurrentIndex(i);
    // The opening section is filled by hand because the index change above happened before
    // currentChanged was connected.
    fill_current();
    connect(tabs_, &QTabWidget::currentChanged, this, guarded("ShopTab.section", [this](int) { fill_current(); }));
}

QFrame* ShopTab::status_bar() {
    const ThemePalette& c = pal();
    auto* bar = card("shop_status", "status_strip");
    bar->setFixedHeight(34);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);

    // The gear in use is looked up by id in the equipment catalogue. An id missing from it shows a
    // grey "?".
    const std::vector<Json> gear = get_equipment_catalog();
    const auto in_use = std::find_if(gear.begin(), gear.end(),
                                     [&](const Json& r) { return rec::text(r, "id") == p_.dj_equipment; });
    QLabel* dj = nullptr;
    if (in_use == gear.end()) {
        dj = make_label("🎛 ?", c.GRAY3, 11, false, false);
    } else {
        const auto w = p_.equipment_wear.find(p_.dj_equipment);
        // Gear with no wear entry counts as unworn. Above 0.7 the text is red, above 0.4 yellow,
        // otherwise green, so 0.5 shows yellow.
        const double wear = w == p_.equipment_wear.end() ? 0.0 : w->second;
        const QString colour = wear > 0.7 ? c.RED : wear > 0.4 ? c.YELLOW : c.GREEN;
        // The player's DJ quality (gear and skill), not the gear's own, which
        // the list below shows: named apart so the two never seem to disagree.
        dj = make_label("🎛 " + q(row_text(*in_use)) + " (" + tq("shop_status_dj_quality") + whole_percent(p_.dj_quality()) +
                            tq("shop_status_wear") + whole_percent(wear) + ")",
                        colour, 11, false, false);
    }
    dj->setObjectName("status_dj");
    row->addWidget(dj);
    row->addWidget(make_sep({}, true));

    // Owned software is named in catalogue order and stops after two names. Owning none shows a
    // dash.
    QStringList names;
    for (const Json& sw : get_software_catalog()) {
        if (names.size() == 2) break;
        const std::string id = rec::text(sw, "id");
        if (std::find(p_.software.begin(), p_.software.end(), id) != p_.software.end())
            names << q(row_text(sw));
    }
    auto* sw = make_label("💻 " + (names.isEmpty() ? QString("–") : names.join(", ")), c.GRAY3, 11, false, false);
    sw->setObjectName("status_software");
    row->addWidget(sw);
    row->addWidget(make_sep({}, true));

    auto* prod = make_label(tq("shop_status_prod") + whole_percent(p_.prod_quality()), c.PURPLE, 11, false, false);
    prod->setObjectName("status_prod");
    row->addWidget(prod);
    row->addStretch();
    return bar;
}

// The new strip goes in at the old one's place, or at the top if the old one is not found in the
// layout. Only then is the old strip hidden, detached and deleted later.
void ShopTab::refresh_status() {
    QFrame* fresh = status_bar();
    if (auto* lay = qobject_cast<QVBoxLayout*>(layout())) {
        const int at = lay->indexOf(status_);
        lay->insertWidget(at < 0 ? 0 : at, fresh);
    }
    status_->hide();
    status_->setParent(nullptr);
    status_->deleteLater();
    status_ = fresh;
}

QFrame* ShopTab::_item_row(ScrollWidget* list, const QString& id, const QString& name, const QString& desc, const QString& price,
                           std::optional<double> quality, bool owned, bool can_buy, std::function<void()> on_buy) {
    const ThemePalette& c = pal();
    // An owned article gets the "owned" variant, a green name and an owned mark instead of a buy
    // button. An unaffordable one gets a disabled button with the "too expensive" text.
    QFrame* box = card("item_" + id, "card", owned ? "owned" : QString());
    list->add(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(make_label(name, owned ? c.GREEN : c.WHITE, 13, true));
    text->addWidget(make_label(desc, c.GRAY2, 11));
    row->addLayout(text, 1);
    // The quality column appears only when a quality is given.
    if (quality) row->addWidget(make_label("Q:" + whole_percent(*quality), c.CYAN, 12, false, false));
    auto* price_label = make_label(price, c.YELLOW, 13, true, false);
    price_label->setObjectName("price_" + id);
    row->addWidget(price_label);
    if (owned) {
        auto* mark = make_label(tq("shop_owned"), c.GREEN, 12, true, false);
        mark->setObjectName("owned_" + id);
        row->addWidget(mark);
    } else {
        auto* buy = orange_btn(tq(can_buy ? "eg_buy_btn" : "shop_too_expensive"), std::move(on_buy));
        buy->setObjectName("buy_" + id);
        buy->setEnabled(can_buy);
        row->addWidget(buy);
    }
    return box;
}

void ShopTab::gear_list(const std::string& cat, ScrollWidget* list) {
    const std::vector<ShopArticle> articles = cat == "dj" ? shop_dj_gear(p_) : shop_prod_gear(p_);
    for (const ShopArticle& a : articles) {
        const std::string id = rec::text(a.row, "id");
        // Gear always passes a number, with 0 for a row without a quality, so every gear row shows
        // Q, even 0%.
        _item_row(list, q(id), q(row_text(a.row)), q(row_text(a.row, "desc")), q(fmt_money(a.price)),
                  rec::num(a.row, "quality", 0.0), a.owned, a.can_buy,
                  [this, id, cat] { answer_purchase(cat, buy_gear(p_, id)); });
    }
}

void ShopTab::software_list(ScrollWidget* list) {
    for (const ShopArticle& a : shop_software(p_)) {
        const std::string id = rec::text(a.row, "id");
        // Software rows show no quality.
        _item_row(list, q(id), q(row_text(a.row)), q(row_text(a.row, "desc")), software_price_text(a.row),
                  std::nullopt, a.owned, a.can_buy, [this, id] { answer_purchase("software", buy_software(p_, id)); });
    }
}

// The section's page, in its tab before it is filled (filled first and
// moved in, everything in it would be styled twice).
ScrollWidget* ShopTab::new_subtab(int at) {
    // The page is inserted at its section's index, so a rebuilt section takes its old place among
    // the tabs.
    auto* page = new QWidget;
    page->setObjectName(page_name(kSections[at].id));
    set_kind(page, "transparent");
    tabs_->insertTab(at, page, tq(kSections[at].label_key));
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 6, 0, 0);
    auto* list = new ScrollWidget(page);
    col->addWidget(list);
    return list;
}

void ShopTab::fill_current() {
    const int at = tabs_->currentIndex();
    // The record tab, an out-of-range index and an already filled section all do nothing.
    if (at < 0 || at >= 3 || !lists_[at]) return;
    // Clearing the slot before filling means a later visit, or the currentChanged fired by a
    // rebuild, adds no rows twice.
    ScrollWidget* list = std::exchange(lists_[at], nullptr);
    const std::string id = kSections[at].id;
    if (id == "software")
        software_list(list);
    else
        gear_list(id, list);
}

void ShopTab::answer_purchase(const std::string& tab_id, const Outcome& out) {
    show_outcome(app_, out);
    // A failed purchase only shows its outcome. The status strip and the section stay as they are.
    if (!out) return;
    app_.update_topbar();
    // The gear in use, the software and the production quality may all
    // have changed with the purchase.
    refresh_status();
    _rebuild_subtab(tab_id);
}

void ShopTab::_rebuild_subtab(const std::string& tab_id) {
    const int at = section_index(tab_id);
    if (at < 0) return;
    QWidget* old = tabs_->widget(at);
    // The button that asked for this lives in the old section: it goes later.
    tabs_->removeTab(at);
    if (old) old->deleteLater();
    // The new empty list is stored before the tab is made current. If that change fires
    // currentChanged, the fill happens there, and the explicit call after it then finds the slot
    // empty and does nothing.
    lists_[at] = new_subtab(at);
    tabs_->setCurrentIndex(at);
    fill_current();
}

// The tab is parented to the frame's page home.
BgWidget* make_shop_tab(Player& p, GameState& gs, PageContext& app) { return new ShopTab(p, gs, app, app.page_home()); }

}  // namespace tv::ui
