// The contacts page: the scene contacts the player knows, with their
// standing, and up to six the reputation now reaches, to meet for a fee.

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/career/growth_page_parts.hpp"
#include "app/career/growth_pages.hpp"
#include "app/frame/bg_widget.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"
#include "core/game/contacts.hpp"
#include "core/growth/network.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Above 40 gives GREEN, 1 to 40 YELLOW, and 0 or below RED. The name picks both the card accent
// and the relationship label's colour.
std::string relationship_colour(int rel) { return rel > 40 ? "GREEN" : rel > 0 ? "YELLOW" : "RED"; }

// Name, then title and city, then a cut line of its own.
QVBoxLayout* who(const NPC& npc, const std::string& line, size_t cut, const QString& line_colour, int line_size) {
    const ThemePalette& c = pal();
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(make_label(q(npc.name), c.WHITE, 13, true));
    left->addWidget(make_label(q(npc_title(npc)) + "  -  " + q(npc.city), c.PURPLE, 11));
    // The third line is cut to `cut`: 50 on cards of known contacts and 60 on new ones.
    left->addWidget(make_label(q(utf8::truncate(line, cut)), line_colour, line_size));
    return left;
}

// Builds the card of the known contact at index i of p.network->npcs. Identity and role benefit go
// on the left, the standing number and meter on the right, then a care button. Object names carry
// i, so each card's widgets can be found by contact index.
QWidget* known_card(Player& p, PageContext& app, size_t i) {
    const ThemePalette& c = pal();
    const NPC& npc = p.network->npcs[i];
    const std::string accent = relationship_colour(npc.relationship);
    QFrame* f = accent_card(QString("contact_%1").arg(i), accent);
    auto* row = new QHBoxLayout(f);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    row->addLayout(who(npc, npc_role(npc.role).benefit(), 50, c.GRAY3, 11), 1);
    auto* right = new QVBoxLayout;
    QLabel* rel = make_label(QString::number(npc.relationship) + "/100", colour_named(accent), 12, true, false);
    rel->setObjectName(QString("relationship_%1").arg(i));
    right->addWidget(rel);
    QProgressBar* bar = meter(0, accent, 8);
    // The meter spans -100 to 100, so a negative standing shows as less than half full.
    bar->setRange(-100, 100);
    bar->setValue(npc.relationship);
    bar->setFixedWidth(120);
    right->addWidget(bar);
    row->addLayout(right);
    // The lambda captures the player by reference and the index by value, so p must outlive the
    // page for a later click to act on contact i.
    QPushButton* care = action_button(tq("nw_care_btn"), app, "netzwerk", [&p, i] { return care_contact(p, i); }, false);
    care->setObjectName(QString("care_%1").arg(i));
    row->addWidget(care);
    return f;
}

// Builds the card of a contact the player can meet. It shows the backstory in place of the role
// benefit, and its meet button stays disabled while money is below MEET_CONTACT_COST.
QWidget* new_card(Player& p, PageContext& app, size_t i) {
    const ThemePalette& c = pal();
    const NPC& npc = p.network->npcs[i];
    QFrame* f = card(QString("new_contact_%1").arg(i));
    auto* row = new QHBoxLayout(f);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    row->addLayout(who(npc, npc_backstory(npc), 60, c.GRAY, 10), 1);
    QPushButton* meet = action_button(tq("nw_meet_btn"), app, "netzwerk", [&p, i] { return meet_contact(p, i); });
    meet->setObjectName(QString("meet_%1").arg(i));
    meet->setEnabled(p.money >= MEET_CONTACT_COST);
    row->addWidget(meet);
    return f;
}

}  // namespace

BgWidget* make_netzwerk_tab(Player& p, GameState&, PageContext& app) {
    const ThemePalette& c = pal();
    auto [page, lay] = titled_page(app, "netzwerk_tab", "netzwerk_title", c.PURPLE);
    // Both lists hold indices into p.network->npcs, which the card builders read through.
    const std::vector<size_t> known = known_contacts(p);
    std::vector<size_t> open = available_new_contacts(p);
    // The counts use the full open list, taken before it is cut to six below. So the label can
    // report more available contacts than there are cards.
    QLabel* count = make_label(tq("nw_contacts_count", {{"known", known.size()},
                                                       {"avail", open.size()},
                                                       {"rep", round_half_even_int(p.reputation)}}),
                               c.GRAY3);
    count->setObjectName("contacts_count");
    lay->addWidget(count);
    lay->addWidget(make_sep());
    if (!known.empty()) {
        lay->addWidget(make_label(tq("netzwerk_contacts"), c.CYAN, 13, true));
        auto* list = new ScrollWidget;
        for (size_t i : known) list->add(known_card(p, app, i));
        lay->addWidget(list, 1);
    }
    if (!open.empty()) {
        // Only the first six available contacts get cards.
        if (open.size() > 6) open.resize(6);
        lay->addWidget(make_sep());
        lay->addWidget(make_label(tq("netzwerk_new_contacts"), c.ORANGE, 13, true));
        auto* list = new ScrollWidget;
        for (size_t i : open) list->add(new_card(p, app, i));
        lay->addWidget(list, 1);
    }
    // When both lists are empty, a hint and a stretch take the place of the scroll areas.
    if (known.empty() && open.empty()) {
        lay->addWidget(make_label(tq("netzwerk_no_contacts"), c.GRAY3));
        lay->addStretch();
    }
    return page;
}

}  // namespace tv::ui
