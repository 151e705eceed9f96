// The profile page: the player's card, the fan base by loyalty and the
// standing with the venues of the recent gigs.

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/career/growth_page_parts.hpp"
#include "app/career/growth_pages.hpp"
#include "app/frame/bg_widget.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"
#include "core/content/palette.hpp"
#include "core/game/game_state.hpp"
#include "core/game/venue_standing.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// The palette name of a stage's colour, for the card's accent.
std::string stage_accent(const Stage& stage) {
    // Searches palette::ALL for an entry whose value equals the stage's colour and returns the
    // first matching name. A stage whose colour is not in the palette gets the GRAY3 accent.
    for (const auto& [name, value] : palette::ALL)
        if (value == stage.color) return std::string(name);
    return "GRAY3";
}

// Builds the player card: name in the player's own colour, stage name and separator in the stage
// colour, then six stat lines. The card's accent is the palette name found by stage_accent.
QWidget* player_card(const Player& p, const GameState& gs) {
    const ThemePalette& c = pal();
    const Stage& stage = p.get_stage_data();
    const QString stage_colour = q(std::string(stage.color));
    QFrame* f = accent_card("player_card", stage_accent(stage));
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(6);
    col->addWidget(make_label(q(p.name), q(p.color), 20, true));
    col->addWidget(make_label(q(std::string(stage.name)), stage_colour, 14));
    col->addWidget(make_sep(stage_colour));
    // Only tracks flagged released are counted. The tracks line shows this count beside the total
    // number of tracks.
    long long released = std::count_if(p.tracks.begin(), p.tracks.end(), [](const Track& t) { return t.released; });
    // Each pair is a translated line and its colour; the loop below adds them in this order.
    const std::pair<QString, QString> lines[] = {
        {tq("profil_fans", {{"fans", fmt_fans(p.total_fans())}}), c.ORANGE},
        {tq("profil_rep", {{"rep", round_half_even_int(p.reputation)}}), c.CYAN},
        {tq("profil_gigs", {{"gigs", p.gigs_played}}), c.GREEN},
        {tq("profil_tracks", {{"n", p.tracks.size()}, {"released", released}}), c.PURPLE},
        {tq("profil_earned", {{"amount", fmt_money(p.total_earned)}}), c.YELLOW},
        {tq("profil_year_week", {{"year", gs.current_year()}, {"week", gs.current_week_in_year()}}), c.GRAY3},
    };
    for (const auto& [text, colour] : lines) col->addWidget(make_label(text, colour, 12));
    return f;
}

QWidget* fan_base(const Player& p) {
    const ThemePalette& c = pal();
    QFrame* f = card("fan_base");
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(16, 10, 16, 10);
    col->setSpacing(6);
    col->addWidget(make_label(tq("fanbase_section_title"), c.GRAY2, 13, true));
    struct Segment { const char* id; long long n; const char* label; const char* hint; std::string accent; };
    const Segment segments[] = {
        {"hardcore", p.fans_hardcore(), "fanbase_hardcore_label", "fanbase_hardcore_hint", "RED"},
        {"regular", p.fans_regular(), "fanbase_regular_label", "fanbase_regular_hint", "YELLOW"},
        {"casual", p.fans_casual(), "fanbase_casual_label", "fanbase_casual_hint", "CYAN"},
    };
    // The total is kept at least 1, so a player with no fans gets shares of 0 instead of a
    // division by zero.
    const long long total = std::max(1LL, segments[0].n + segments[1].n + segments[2].n);
    for (const Segment& s : segments) {
        const QString colour = colour_named(s.accent);
        const double share = static_cast<double>(s.n) / static_cast<double>(total);
        auto* row = new QHBoxLayout;
        row->addWidget(make_label(tq(s.label), colour, 12, true, false));
        row->addStretch();
        row->addWidget(make_label(q(fmt_fans(s.n)), colour, 12, true, false));
        // The percentage text rounds half to even, while the bar below truncates. For example, a
        // share of 2/3 reads "67%" but fills the bar to 66; a share of 0.125 gives 12.5, which
        // reads "12%".
        QLabel* pct = make_label(" (" + QString::number(round_half_even_int(share * 100)) + "%)", c.GRAY3, 11, false, false);
        pct->setObjectName(QString("fans_pct_%1").arg(s.id));
        row->addWidget(pct);
        col->addLayout(row);
        QProgressBar* bar = meter(0, s.accent, 10);
        bar->setValue(static_cast<int>(trunc_toward_zero(share * 100)));
        col->addWidget(bar);
        col->addWidget(make_label(tq(s.hint), c.GRAY3, 10));
        col->addWidget(make_sep());
    }
    col->addWidget(make_label(tq("fanbase_total_label", {{"total", fmt_fans(total)}}), c.GRAY3, 11));
    return f;
}

// Adds one row per entry of venue_standings straight into the page's column. With no standings, a
// single grey hint label takes their place.
void venue_list(QVBoxLayout* lay, const Player& p) {
    const ThemePalette& c = pal();
    const std::vector<VenueStanding> rows = venue_standings(p);
    if (rows.empty()) {
        lay->addWidget(make_label(tq("profil_gig_history"), c.GRAY, 12));
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const VenueStanding& v = rows[i];
        const QString colour = colour_named(v.colour);
        auto* row = new QHBoxLayout;
        // The venue name is cut to 22 characters by the UTF-8 helper, so multibyte names are not
        // split mid-character. The stretch factor 1 lets the name take the row's free width.
        row->addWidget(make_label(q(utf8::truncate(v.name, 22)), c.GRAY3, 12, false, false), 1);
        QLabel* stars = make_label(q(star_bar(v.stars)), colour, 12, false, false);
        stars->setObjectName(QString("venue_stars_%1").arg(i));
        row->addWidget(stars);
        // Zero and positive scores get an explicit plus: 3 reads "+3", 0 reads "+0" and -2 reads
        // "-2".
        QLabel* sum = make_label((v.score >= 0 ? "+" : "") + QString::number(v.score), colour, 12, true, false);
        sum->setObjectName(QString("venue_score_%1").arg(i));
        row->addWidget(sum);
        lay->addLayout(row);
    }
}

}  // namespace

// The page lays out top to bottom: the player card, the fan base, a titled venue list, and a final
// stretch that keeps everything at the top.
BgWidget* make_profil_tab(Player& p, GameState& gs, PageContext& app) {
    const ThemePalette& c = pal();
    auto [page, lay] = titled_page(app, "profil_tab", "profil_title", c.YELLOW);
    lay->addWidget(player_card(p, gs));
    lay->addWidget(fan_base(p));
    lay->addWidget(make_sep());
    lay->addWidget(make_label(tq("booking_venue_rep"), c.GRAY2, 13, true));
    venue_list(lay, p);
    lay->addStretch();
    return page;
}

}  // namespace tv::ui
