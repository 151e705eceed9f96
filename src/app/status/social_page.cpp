/*
 * Builds the social page. A header shows follower counts, then the week's posts against the
 * allowance, then a warning when there are under three hours. A scrolling column holds one card
 * per post type. A card is open only when the week still has room, that type was not posted this
 * week and no requirement is missing, and only open cards get a button. Pressing it runs post,
 * which posts through post_social. When the result carries extra viral fans, it also shows a
 * toast. Finally it passes the outcome to answer under the page name "social".
 */
#include "app/status/social_page.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/frame/bg_widget.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/game/game_state.hpp"
#include "core/game/social_posts.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Zero parts are left out. For example, cost 0, reputation -2 and a viral chance of 0.15 give "-2"
// plus the label, then "15" plus the label. If every part is zero, the line is empty.
QString info_line(const SocialPostType& type) {
    QStringList parts;
    if (type.cost > 0) parts << tq("social_cost_prefix") + q(fmt_money(type.cost));
    if (type.rep_delta > 0) parts << "+" + QString::number(type.rep_delta) + tq("social_rep_label");
    else if (type.rep_delta < 0) parts << QString::number(type.rep_delta) + tq("social_rep_label");
    if (type.viral_chance > 0)
        parts << QString::number(round_half_even_int(type.viral_chance * 100)) + tq("social_viral_chance");
    return parts.join("  ");
}

void post(Player* p, GameState* gs, PageContext* app, const std::string& id) {
    const SocialPostResult res = post_social(*p, *gs, id);
    if (res.viral_extra) {
        const auto types = get_social_post_types();
        // The id stands in when no type matches. If several types match, the last one's name wins.
        std::string name = id;
        for (const SocialPostType& type : types)
            if (type.id == id) name = type.name;
        app->_show_toast("🔥", tq("social_viral_toast", {{"name", name}, {"fans", *res.viral_extra}}), pal().PINK);
    }
    answer(*app, "social", res.outcome);
}

void add_card(QVBoxLayout* col, const SocialPostType& type, Player& p, GameState& gs, PageContext& app, bool room) {
    const ThemePalette& c = pal();
    const bool posted = social_already_posted(p, gs.current_week, type.id);
    const auto missing = social_requirement_missing(p, type);
    // The caller computes room once for the whole week, and it is the same for every card.
    const bool open = room && !posted && !missing;
    QFrame* box = card("post_" + q(type.id), "stripe", open ? "post_open" : "post_closed");
    box->setProperty("open", open);
    col->addWidget(box);
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(12, 8, 12, 8);
    lay->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addWidget(make_label(q(type.icon) + "  " + q(type.name), open ? c.PINK : c.GRAY, 13, true, false), 1);
    top->addWidget(make_label("+" + QString::number(type.fans_social.first) + "–" +
                                  QString::number(type.fans_social.second) + " Fans",
                              open ? c.GREEN : c.GRAY, 11, false, false));
    lay->addLayout(top);
    lay->addWidget(make_label(q(type.desc), c.GRAY3, 11));
    lay->addWidget(make_label(info_line(type), c.GRAY3, 10));
    QLabel* status = nullptr;
    // The posted status outranks a missing requirement, whose key is looked up as the status text.
    if (posted) status = make_label(tq("social_already_posted"), c.GREEN, 11);
    else if (missing) status = make_label(tq(*missing), c.RED, 11);
    // A card closed only for lack of room gets neither a status line nor a button.
    if (status) {
        status->setObjectName("status_" + q(type.id));
        lay->addWidget(status);
    } else if (open) {
        auto* b = new QPushButton(btn_text(tq("social_post_now_btn")));
        b->setObjectName("post_btn_" + q(type.id));
        set_kind(b, "post");
        // The lambda keeps pointers rather than copies, so a post acts on the live player, state
        // and context.
        Player* pp = &p;
        GameState* g = &gs;
        PageContext* a = &app;
        const std::string id = type.id;
        // The connection's context is the button itself, so the connection ends when the button is
        // destroyed.
        QObject::connect(b, &QPushButton::clicked, b, guarded("SocialTab.post", [pp, g, a, id] { post(pp, g, a, id); }));
        lay->addWidget(b, 0, Qt::AlignLeft);
    }
}

}  // namespace

BgWidget* make_social_tab(Player& p, GameState& gs, PageContext& app) {
    auto* page = new BgWidget(app.page_home());
    page->setObjectName("social_tab");
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(page, 16, 8);
    const int allowed = social_posts_allowed(p);
    const double hours = social_hours(p);
    const auto posts = social_posts_this_week(p, gs.current_week);

    auto* head = new QHBoxLayout;
    head->addWidget(make_label(tq("social_title"), c.PINK, 17, true), 1);
    head->addWidget(make_label(tq("social_follower") + QString::number(p.fans_social) + tq("social_lokal") +
                                   QString::number(p.fans_local),
                               c.PINK, 12, false, false));
    lay->addLayout(head);
    lay->addWidget(make_sep(c.PINK));
    auto* count = make_label(tq("social_posts_week") + QString::number(posts.size()) + "/" + QString::number(allowed) +
                                 tq("social_plan_needed"),
                             c.GRAY3, 12);
    count->setObjectName("post_count");
    lay->addWidget(count);
    if (hours < 3) {
        auto* warn = make_label(tq("social_min_hours"), c.RED, 12, true);
        warn->setObjectName("hours_warning");
        lay->addWidget(warn);
    }
    lay->addWidget(make_label(tq("social_income_info"), c.GRAY3, 10));
    lay->addWidget(make_sep());

    QVBoxLayout* col = nullptr;
    // scroll_area_column sets col to the column inside the scroll area, which the cards are added
    // to.
    QScrollArea* scroll = scroll_area_column(col, 8);
    lay->addWidget(scroll, 1);
    // For example, 2 posts of 3 allowed with 4 hours leaves room, while 3 of 3 leaves none.
    const bool room = int(posts.size()) < allowed && hours >= 3;
    for (const SocialPostType& type : get_social_post_types()) add_card(col, type, p, gs, app, room);
    col->addStretch();
    return page;
}

}  // namespace tv::ui
