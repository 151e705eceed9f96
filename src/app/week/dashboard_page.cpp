/*
 * Builds the dashboard page: a fixed 700×230 room picture beside the key figures, a progress block
 * towards the next stage, then skills with burnout beside a statistics column. The room shows a
 * venue when any booking is accepted and the studio otherwise. It tries a video (venue only), then
 * a picture, then a scene drawn in code whose details grow with the stage or the studio level.
 * Only the room keeps state in the tab: room_ holds the label, video_ the playing venue video if
 * there is one, and room_kind_ records whether a video, picture or placeholder is up. The figure,
 * progress, skill and stats blocks are free functions that read the player and game state once,
 * while the page is built.
 */
#include "app/week/dashboard_page.hpp"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/skill_bar.hpp"
#include "app/frame/theme.hpp"
#include "app/week/planning_pages.hpp"
#include "app/week/venue_video.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/stages.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/loans.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

constexpr int ROOM_W = 700;
constexpr int ROOM_H = 230;

// The user's own copy in the user-data folder wins over the shipped one.
QString asset(const QString& name) { return QString::fromStdString(asset_path(name.toStdString()).string()); }

// Uniform whole numbers lo..hi from a generator of the page's own.
int draw(std::mt19937& g, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }


// Fills the room exactly: it scales until both sides cover 700×230, keeping the proportions, then
// crops the middle. A 1920×1080 picture scales by max(700/1920, 230/1080) to 700×394 and loses 82
// rows at the top and at the bottom.
QPixmap cover_scaled(const QPixmap& src) {
    QPixmap s = src.scaled(ROOM_W, ROOM_H, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return s.copy((s.width() - ROOM_W) / 2, (s.height() - ROOM_H) / 2, ROOM_W, ROOM_H);
}

// The icon follows the season itself: the name is matched against the
// season texts of the language in force, never against German words.
QString season_icon(const std::string& season) {
    if (season == t("season_summer")) return "☀️";
    if (season == t("season_winter")) return "❄️";
    if (season == t("season_spring")) return "🌱";
    if (season == t("season_autumn")) return "🍂";
    // A season name that matches none of the four gives no icon.
    return {};
}

}  // namespace

// Counts upgrades: one for any production equipment, one for the first software whose id contains
// "live" or "pro", and up to two for the DJ gear by its catalogue quality (quality 0.7, for
// example, adds one). The result is capped at 4.
int DashboardTab::_studio_level(const Player& p) {
    int level = 0;
    if (!p.prod_equipment.empty()) ++level;
    for (const auto& sw : p.software) {
        const QString id = q(sw).toLower();
        if (id.contains("live") || id.contains("pro")) {
            ++level;
            break;
        }
    }
    // The DJ gear the player actually owns counts by its catalogue quality.
    for (const Json& g : EQUIPMENT_CATALOG()) {
        // Only the catalogue entry whose id equals the owned DJ gear counts; gear missing from the
        // catalogue adds nothing.
        if (g.value("id", std::string()) != p.dj_equipment) continue;
        const double quality = g.value("quality", 0.0);
        level += quality >= 0.85 ? 2 : quality >= 0.6 ? 1 : 0;
        break;
    }
    return std::min(level, 4);
}

QPixmap DashboardTab::_placeholder_studio(const Player& p, int W, int H) {
    // Each level adds to what the lower levels drew: a controller at 1, speakers and a waveform
    // screen at 2, decks and a mixer at 3, and keys at 4.
    const int L = _studio_level(p);
    const RoomLooks& r = room_looks();
    QPixmap pix(W, H);
    QPainter g(&pix);
    QLinearGradient bg(0, 0, 0, H);
    bg.setColorAt(0, QColor(r.STUDIO_TOP));
    bg.setColorAt(1, QColor(r.STUDIO_BOTTOM));
    g.fillRect(0, 0, W, H, bg);
    // The floor band is the bottom 40 pixels, and the desk sits just above it.
    g.fillRect(0, H - 40, W, 40, QColor(r.STUDIO_FLOOR));
    g.setPen(QColor(r.STUDIO_FLOOR_LINE));
    g.drawLine(0, H - 40, W, H - 40);
    g.fillRect(200, H - 100, 300, 15, QColor(r.DESK_TOP));
    g.fillRect(205, H - 85, 290, 45, QColor(r.DESK_BODY));
    if (L >= 1) {
        g.fillRect(240, H - 95, 120, 10, QColor(r.CONTROLLER));
        g.fillRect(255, H - 98, 90, 5, QColor(r.CONTROLLER_TOP));
    }
    if (L >= 2) {
        for (int x : {170, 410}) {
            g.setPen(QColor(r.SPEAKER_EDGE));
            if (x == 170) g.setBrush(QColor(r.SPEAKER_FACE));
            g.drawRect(x, H - 120, 25, 35);
            g.setPen(Qt::NoPen);
            g.setBrush(QColor(r.SPEAKER_CONE));
            g.drawEllipse(x + 5, H - 112, 15, 15);
        }
        g.setPen(QColor(r.SCREEN_EDGE));
        g.drawRect(260, H - 130, 180, 30);
        // The fixed seed makes the waveform bars come out the same on every drawing.
        std::mt19937 rng_wave(42);
        g.setPen(QColor(r.SCREEN_WAVE));
        for (int i = 0; i <= 168; i += 3) g.drawLine(265 + i, H - 115, 265 + i, H - 115 + draw(rng_wave, 4, 22));
    }
    if (L >= 3) {
        g.fillRect(215, H - 103, 50, 8, QColor(r.DECK));
        g.fillRect(315, H - 103, 50, 8, QColor(r.DECK));
        g.fillRect(268, H - 105, 64, 12, QColor(r.MIXER));
        g.setPen(QColor(pal().ORANGE));
        for (int x : {280, 295, 310}) g.drawEllipse(x, H - 102, 6, 6);
    }
    if (L >= 4) {
        g.setPen(QColor(r.KEYS_EDGE));
        g.drawRect(80, H - 115, 80, 25);
        for (int i = 0; i < 12; ++i) {
            // Positions 1, 3, 6, 8 and 10 of the twelve are the black keys of an octave.
            const bool black = i == 1 || i == 3 || i == 6 || i == 8 || i == 10;
            g.fillRect(83 + 6 * i, H - 108, 5, 15, QColor(black ? r.KEY_BLACK : r.KEY_WHITE));
        }
    }
    QFont f(pal().FONT_FAMILY, 9, QFont::Bold);
    g.setFont(f);
    g.setPen(QColor(pal().ORANGE));
    g.drawText(8, 18, tq("produktion_studio"));
    f.setBold(false);
    g.setFont(f);
    g.setPen(QColor(pal().CYAN));
    // The level bar has L filled blocks and 4−L empty ones; level 3, for example, shows three
    // filled blocks and then one empty.
    g.drawText(W - 200, 18, tq("dash_upgrades_prefix") + QString("█").repeated(L) + QString("░").repeated(4 - L) +
                                tq("dash_studio_level", {{"level", L}}));
    f.setPointSize(8);
    g.setFont(f);
    g.setPen(QColor(r.CAPTION_DIM));
    // The caption names the file _fill_visual looks for at this level, which would replace the
    // drawing.
    g.drawText(W / 2 - 80, H - 8, tq("dash_own_picture", {{"file", "studio_" + std::to_string(L) + ".png"}}));
    return pix;
}

QPixmap DashboardTab::_placeholder_venue(const Player& p, int W, int H) {
    // The stage is clamped to 0..4 so it can index the light, width, crowd and caption tables
    // below.
    const int s = std::clamp(p.stage, 0, 4);
    const RoomLooks& r = room_looks();
    QPixmap pix(W, H);
    pix.fill(QColor(r.VENUE_BG));
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);
    // Where each of the stage's lights stands, in the order of its colours.
    const std::vector<std::vector<int>> xs{{W / 2},
                                           {W / 2, W / 4},
                                           {W / 2, W / 4, 3 * W / 4},
                                           {W / 2, W / 5, 4 * W / 5, W / 3},
                                           {W / 2, W / 6, 5 * W / 6, W / 4, 3 * W / 4}};
    // Stage s has s+1 lights. Each one is a radial glow centred on the top edge at its x, with a
    // radius of half the width, painted over the previous ones.
    for (size_t k = 0; k < xs[size_t(s)].size(); ++k) {
        const QString& colour = r.VENUE_LIGHTS[size_t(s)][k];
        QRadialGradient rg(xs[size_t(s)][k], 0, W / 2);
        rg.setColorAt(0, QColor(colour));
        // "#RRGGBB" + "40" reads as #AARRGGBB: the alpha is the colour's red byte.
        rg.setColorAt(0.6, QColor(colour + "40"));
        rg.setColorAt(1, QColor(r.LIGHT_END));
        g.fillRect(0, 0, W, H, rg);
    }
    QLinearGradient floor(0, H - 50, 0, H);
    floor.setColorAt(0, QColor(r.VENUE_FLOOR_TOP));
    floor.setColorAt(1, QColor(r.VENUE_FLOOR_BOTTOM));
    g.fillRect(0, H - 50, W, 50, floor);
    // The stage platform widens with the stage; at stage 4 it spans the picture less 40 pixels,
    // centred at bx.
    const int widths[5] = {160, 220, 300, 380, W - 40};
    const int w = widths[s];
    const int bx = (W - w) / 2;
    g.fillRect(bx, H - 90, w, 10, QColor(r.STAGE_TOP));
    g.fillRect(bx, H - 80, w, 30, QColor(r.STAGE_BODY));
    // The DJ booth is a third of the stage width but never narrower than 60 pixels.
    const int dw = std::max(60, w / 3);
    g.setPen(QColor(pal().CYAN));
    g.setBrush(QColor(r.BOOTH));
    g.drawRect((W - dw) / 2, H - 100, dw, 12);
    const int crowd[5] = {4, 8, 14, 20, 28};
    // Seeded from the stage, so a given stage always draws the same crowd: 4 figures at stage 0,
    // rising to 28 at stage 4.
    std::mt19937 rng_crowd(unsigned(p.stage * 7 + 13));
    g.setPen(Qt::NoPen);
    for (int i = 0; i < crowd[s]; ++i) {
        const int x = draw(rng_crowd, 20, W - 20);
        const int y = H - draw(rng_crowd, 30, 55);
        const int z = draw(rng_crowd, 8, 14);
        // Crowd colours cycle through five entries.
        g.setBrush(QColor(r.CROWD[size_t(i % 5)]));
        g.drawEllipse(x - z / 2, y - z, z, z);
        g.drawRect(x - z / 3, y, z, z + 4);
    }
    const char* names[5] = {"BEDROOM", "LOCAL", "REGIONAL", "NATIONAL", "GLOBAL"};
    const int crowd_from[5] = {10, 50, 200, 1000, 10000};
    const int crowd_to[5] = {30, 150, 800, 5000, 0};
    QFont f(pal().FONT_FAMILY, 9, QFont::Bold);
    g.setFont(f);
    g.setPen(QColor(pal().ORANGE));
    g.drawText(8, 18, names[s]);
    f.setBold(false);
    g.setFont(f);
    g.setPen(QColor(pal().CYAN));
    // A zero upper bound marks the open-ended top stage. Stage 4 reads 10000 followed by "+",
    // while stage 1 reads 50–150, each number as fmt_number writes it.
    const QString crowd_size = q(fmt_number(crowd_from[s], 0)) +
                               (crowd_to[s] ? "–" + q(fmt_number(crowd_to[s], 0)) : QString("+"));
    g.drawText(W - 120, 18, tq("dash_crowd_caption") + crowd_size);
    f.setPointSize(8);
    g.setFont(f);
    g.setPen(QColor(r.CAPTION_DIM));
    g.drawText(W / 2 - 90, H - 8,
               tq("dash_own_picture", {{"file", "venue_" + std::to_string(s) + ".mp4 / .png"}}));
    return pix;
}

void DashboardTab::_show_image(const QPixmap& pix) {
    if (video_) {
        // Its thread ends with it; it may be the one reporting an error here.
        video_->hide();
        video_->deleteLater();
        video_ = nullptr;
    }
    // The still always goes into the room label, which is shown again in case a video had hidden
    // it.
    room_->setPixmap(pix);
    room_->show();
}

void DashboardTab::_play_video(const QString& path) {
    const QFileInfo fi(path);
    // Size in MiB, at 1048576 bytes each.
    const double mb = double(fi.size()) / 1048576.0;
    // A large file only draws a warning; it is still played.
    if (mb > 50)
        std::fprintf(stderr, "[VIDEO] Warnung: %s ist %.0fMB – bitte mit convert_venue_videos.sh konvertieren für bessere Performance\n",
                     qPrintable(fi.fileName()), mb);
    room_->hide();
    // Frames painted into the room, decoded while the page is on screen: no
    // video surface of its own and no media pipeline behind it.
    video_ = new VenueVideo(path.toStdString(), QSize(ROOM_W, ROOM_H), room_->parentWidget());
    // A failing video falls back to the drawn venue, not to a venue picture that may exist.
    video_->on_error = guarded("DashboardTab._on_media_error", [this](const QString& msg) {
        std::fprintf(stderr, "[VIDEO] Fehler beim Laden: %s\n", qPrintable(msg));
        // room_kind_ is updated before the still replaces the video, so it matches what the room
        // then shows.
        room_kind_ = "placeholder";
        _show_image(_placeholder_venue(*p_, ROOM_W, ROOM_H));
    });
    // The video joins the room frame's layout beside the hidden label.
    room_->parentWidget()->layout()->addWidget(video_);
    room_kind_ = "video";
}

void DashboardTab::_fill_visual(const Player& p) {
    // Any accepted booking switches the room from studio to venue, whichever week the gig falls
    // in.
    const bool booked = std::any_of(p.booking_offers.begin(), p.booking_offers.end(),
                                    [](const BookingOffer& o) { return o.accepted; });
    if (booked) {
        const int s = std::clamp(p.stage, 0, 4);
        const QString video = asset(QString("venue_%1.mp4").arg(s));
        const QString pic = asset(QString("venue_%1.png").arg(s));
        // Venue order: video, then picture, then the drawn stage; the studio has no video step.
        if (QFileInfo::exists(video)) {
            _play_video(video);
        } else if (QFileInfo::exists(pic)) {
            room_kind_ = "picture";
            _show_image(cover_scaled(QPixmap(pic)));
        } else {
            room_kind_ = "placeholder";
            _show_image(_placeholder_venue(p, ROOM_W, ROOM_H));
        }
        return;
    }
    const int L = _studio_level(p);
    const QString pic = asset(QString("studio_%1.png").arg(L));
    if (QFileInfo::exists(pic)) {
        room_kind_ = "picture";
        _show_image(cover_scaled(QPixmap(pic)));
    } else {
        room_kind_ = "placeholder";
        _show_image(_placeholder_studio(p, ROOM_W, ROOM_H));
    }
}

namespace {

// One key figure: icon and caption, the value in its colour.
void figure_row(QVBoxLayout* fig, const QString& icon, const std::string& key, const QString& value,
                const QString& color) {
    auto* row = new QHBoxLayout;
    auto* cap = make_label(icon + " " + tq(key), pal().GRAY3, 12, false, false);
    cap->setMinimumWidth(sc(90));  // a longer caption takes more
    row->addWidget(cap);
    auto* v = make_label(value, color, 13, true, false);
    v->setObjectName("fig_" + q(key));
    row->addWidget(v, 1);
    fig->addLayout(row);
}

// One fan segment: its caption, its share as a bar and its count.
void segment_row(QVBoxLayout* fig, const std::string& key, long long v, double sum, const std::string& colour) {
    // colour_named turns the palette name into a colour for the labels, while the meter takes the
    // name itself.
    const QString color = colour_named(colour);
    auto* row = new QHBoxLayout;
    auto* cap = make_label(tq(key), color, 11, true, false);
    cap->setMinimumWidth(sc(130));
    row->addWidget(cap);
    auto* b = meter(double(v) / sum, colour, 8);
    b->setObjectName("seg_" + q(key));
    row->addWidget(b, 1);
    auto* n = make_label(q(fmt_fans(v)), color, 11, false, false);
    n->setMinimumWidth(sc(34));
    n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(n);
    fig->addLayout(row);
}

QFrame* figures_box(Player& p, GameState& gs) {
    const ThemePalette& c = pal();
    QFrame* figures = card("figures", "figures");
    auto* fig = new QVBoxLayout(figures);
    const Stage& st = p.get_stage_data();
    // The stage name is shown in the stage's own colour.
    auto* stage_l = make_label(q(std::string(st.name)), q(std::string(st.color)), 16, true);
    stage_l->setObjectName("stage_name");
    fig->addWidget(stage_l);
    // The modifier's second member is the season's name, used for both the icon and the text.
    const auto season = gs.get_season_modifier();
    fig->addWidget(make_label(tq("topbar_week_season", {{"year", gs.current_year()},
                                                        {"week", gs.current_week_in_year()},
                                                        {"icon", season_icon(season.second).toStdString()},
                                                        {"season", season.second}}),
                              c.GRAY2, 11));
    figure_row(fig, "💶", "dash_money", q(fmt_money(p.money)), c.YELLOW);
    figure_row(fig, "👥", "dash_fans", q(fmt_fans(p.total_fans())), c.ORANGE);
    // Reputation is rounded half to even, so 72.5 shows as 72/100.
    figure_row(fig, "⭐", "dash_rep", QString::number(round_half_even_int(p.reputation)) + "/100", c.CYAN);
    figure_row(fig, "🎧", "dash_gigs", QString::number(p.gigs_played), c.GREEN);
    figure_row(fig, "🎵", "dash_tracks", QString::number(p.tracks.size()), c.PURPLE);
    const long long hc = p.fans_hardcore(), rg = p.fans_regular(), cs = p.fans_casual();
    // The floor of 1 keeps the segment bars at zero for a player with no fans, instead of dividing
    // by zero.
    const double seg_sum = double(std::max(1LL, hc + rg + cs));
    segment_row(fig, "fanbase_hardcore_label", hc, seg_sum, "RED");
    segment_row(fig, "fanbase_regular_label", rg, seg_sum, "YELLOW");
    segment_row(fig, "fanbase_casual_label", cs, seg_sum, "CYAN");
    fig->addStretch();
    return figures;
}

// One measure towards the next stage: caption, bar (green once full),
// percent and what is missing.
void stage_row(QVBoxLayout* pl, const std::string& key, const std::string& colour, double share,
               const QString& missing, bool ready, const QString& name) {
    const ThemePalette& c = pal();
    const QString color = colour_named(colour);
    auto* row = new QHBoxLayout;
    auto* cap = make_label(tq(key), color, 12, false, false);
    cap->setMinimumWidth(sc(40));
    row->addWidget(cap);
    // A full share switches both the bar's colour and its bar_color property to green.
    auto* b = meter(share, share >= 1.0 ? "GREEN" : colour, 12);
    b->setObjectName(name);
    b->setProperty("bar_color", share >= 1.0 ? c.GREEN : color);
    row->addWidget(b, 1);
    // The percent is truncated: a share of 0.999 shows 99%, and only a full share shows 100%.
    auto* pct = make_label(QString::number(int(share * 100)) + "%", color, 12, false, false);
    pct->setMinimumWidth(sc(38));
    row->addWidget(pct);
    row->addWidget(ready ? make_label(tq("stage_ready"), c.GREEN, 12, false, false)
                         : make_label(missing, c.GRAY3, 12, false, false));
    pl->addLayout(row);
}

QFrame* stage_progress(Player& p) {
    const ThemePalette& c = pal();
    auto* prog = new QFrame;
    prog->setObjectName("progress");
    auto* pl = new QVBoxLayout(prog);
    pl->setContentsMargins(0, 0, 0, 0);
    const int si = std::clamp(p.stage, 0, 4);
    const Stage& cur = STAGES[size_t(si)];
    auto* head = new QHBoxLayout;
    head->addWidget(make_label(tq("profil_career_progress"), c.GRAY2, 12, true, false));
    head->addStretch();
    // The top stage has no next stage, so it shows only the max-stage lines and returns before
    // STAGES[si + 1] is read.
    if (si >= 4) {
        head->addWidget(make_label(tq("max_stage_short"), q(std::string(cur.color)), 12, true, false));
        pl->addLayout(head);
        auto* l = make_label(tq("max_stage_reached"), c.YELLOW, 12);
        l->setObjectName("max_stage_line");
        pl->addWidget(l);
        return prog;
    }
    const Stage& next = STAGES[size_t(si + 1)];
    head->addWidget(make_label(q(std::string(cur.name)) + "  →  " + q(std::string(next.name)),
                               q(std::string(cur.color)), 12, true, false));
    pl->addLayout(head);
    // Progress is measured from the current stage's threshold to the next one, clamped to 0..1,
    // over a span of at least 1. With thresholds of 50 and 200 fans and 125 fans, the share is
    // 75/150 = 0.5.
    const double fan_share =
        std::clamp(double(p.total_fans() - cur.min_fans) / std::max(1, next.min_fans - cur.min_fans), 0.0, 1.0);
    const double rep_share =
        std::clamp((p.reputation - cur.min_rep) / std::max(1, next.min_rep - cur.min_rep), 0.0, 1.0);
    // What is missing is counted against the next threshold and never drops below zero, so a met
    // threshold shows the ready label.
    const long long fans_missing = std::max(0LL, next.min_fans - p.total_fans());
    const double rep_missing = std::max(0.0, next.min_rep - p.reputation);
    stage_row(pl, "dash_fans", "ORANGE", fan_share,
              tq("fans_missing", {{"n", fmt_number(double(fans_missing), 0)}}), fans_missing == 0, "fan_progress");
    stage_row(pl, "dash_rep", "CYAN", rep_share,
              tq("rep_missing", {{"n", std::to_string(round_half_even_int(rep_missing))}}), rep_missing <= 0,
              "rep_progress");
    // The stage-up line needs both measures to be full.
    if (fan_share >= 1.0 && rep_share >= 1.0) {
        auto* l = make_label(tq("stage_up_ready"), c.GREEN, 12, true);
        l->setObjectName("stage_up_ready");
        pl->addWidget(l);
    }
    return prog;
}

QVBoxLayout* skills_column(Player& p) {
    const ThemePalette& c = pal();
    auto* skills = new QVBoxLayout;
    skills->addWidget(section_label(tq("dash_skills_header")));
    // Each skill bar takes its caption, the player's value and a palette colour name.
    skills->addWidget(new SkillBar(tq("skill_djing"), p.skill_djing, "CYAN"));
    skills->addWidget(new SkillBar(tq("skill_production"), p.skill_production, "PURPLE"));
    skills->addWidget(new SkillBar(tq("skill_networking"), p.skill_networking, "YELLOW"));
    skills->addWidget(new SkillBar(tq("skill_social"), p.skill_social, "PINK"));
    skills->addWidget(new SkillBar(tq("skill_business"), p.skill_business, "GREEN"));
    if (p.is_burned_out) {
        QFrame* box = card("burnout_box", "warning_box");
        auto* bl = new QVBoxLayout(box);
        // Burnout weeks show at least 1, even when the count has reached 0.
        bl->addWidget(make_label(tq("burnout_active", {{"weeks", std::max(1, p.burnout_weeks_left)}}), c.RED, 13, true));
        bl->addWidget(make_label(tq("burnout_advice"), c.YELLOW, 12));
        skills->addWidget(box);
    } else {
        // Risk colour: above 60 is red, above 30 is yellow, otherwise green. The bar takes the
        // risk as a 0..1 share of 100.
        const std::string colour = p.burnout_risk > 60 ? "RED" : p.burnout_risk > 30 ? "YELLOW" : "GREEN";
        const QString col = colour_named(colour);
        auto* row = new QHBoxLayout;
        row->addWidget(make_label(tq("burnout_label"), c.GRAY2, 12, false, false));
        row->addWidget(meter(p.burnout_risk / 100.0, colour, 12), 1);
        row->addWidget(make_label(QString::number(round_half_even_int(p.burnout_risk)) + "%", col, 12, true, false));
        skills->addLayout(row);
    }
    skills->addStretch();
    return skills;
}

void rival_rows(QVBoxLayout* stats, GameState& gs) {
    int shown = 0;
    for (const Player& r : gs.players) {
        if (r.is_human) continue;
        // The separator and header go in once, before the first rival; with no non-human players
        // neither appears.
        if (shown == 0) {
            stats->addWidget(make_sep());
            stats->addWidget(make_label(tq("dash_rivals_header"), pal().GRAY2, 12, true));
        }
        // At most three rivals are listed; the fourth one ends the loop before its row is made.
        if (++shown > 3) break;
        auto* row = new QHBoxLayout;
        // Whole: cut to 12 and 10 characters they read "TONVELARJÄGE" and "LOCAL SCEN".
        row->addWidget(make_label(q(r.name), q(r.color), 11, false, false));
        row->addWidget(make_label(q(fmt_fans(r.total_fans())), pal().ORANGE, 11, false, false));
        const Stage& rs = r.get_stage_data();
        row->addWidget(make_label(q(std::string(rs.name)), q(std::string(rs.color)), 11, false, false));
        stats->addLayout(row);
    }
}

void virality_and_wear(QVBoxLayout* stats, Player& p) {
    const ThemePalette& c = pal();
    // best stays −1 when no track is released, which selects the no-virality line.
    double best = -1;
    for (const auto& tr : p.tracks)
        if (tr.released) best = std::max(best, tr.quality);
    if (best >= 0) {
        // A weekly chance from the best released track and the social skill, capped at 0.99.
        // Quality 1.5 and social 50 give 0.12 + 0.05 + 0.02 = 0.19, shown as 19.0% in green; above
        // 0.15 is green and above 0.08 is yellow.
        const double v = std::min(0.99, best * 0.08 + p.skill_social * 0.001 + 0.02);
        auto* row = new QHBoxLayout;
        auto* caption = make_label(tq("dash_virality"), c.GRAY2, 12, false, false);
        caption->setObjectName("virality_caption");
        row->addWidget(caption);
        auto* vl = make_label(q(fmt_number(v * 100, 1)) + "%" + tq("per_week_suffix"),
                              v > 0.15 ? c.GREEN : v > 0.08 ? c.YELLOW : c.GRAY2, 12, true, false);
        vl->setObjectName("virality");
        row->addWidget(vl);
        row->addStretch();
        stats->addLayout(row);
    } else {
        stats->addWidget(make_label(tq("dash_virality_label"), c.GRAY, 12));
    }
    // Wear is that of the DJ gear in use, or 0 when none is recorded. It shows only above 5%, in
    // red above 70% and yellow above 40%.
    const auto wear_it = p.equipment_wear.find(p.dj_equipment);
    const double wear = wear_it == p.equipment_wear.end() ? 0.0 : wear_it->second;
    if (wear > 0.05) {
        auto* wl = make_label(tq("dash_wear_prefix") + QString::number(round_half_even_int(wear * 100)) + "%",
                              wear > 0.7 ? c.RED : wear > 0.4 ? c.YELLOW : c.GRAY2, 12);
        wl->setObjectName("wear");
        stats->addWidget(wl);
    }
}

QWidget* stats_column(Player& p, GameState& gs) {
    const ThemePalette& c = pal();
    auto* stats_w = new QWidget;
    stats_w->setFixedWidth(sc(320));
    auto* stats = new QVBoxLayout(stats_w);
    stats->setContentsMargins(0, 0, 0, 0);
    stats->addWidget(section_label(tq("dash_stats_header")));
    long long streams = 0;
    // Streams are summed over every track in the list.
    for (const auto& tr : p.tracks) streams += tr.streams;
    const double debt = get_total_debt(p);
    stats->addWidget(value_label(tq("dash_earned", {{"amount", fmt_money(p.total_earned)}}), c.YELLOW));
    stats->addWidget(value_label(tq("dash_streams", {{"n", fmt_number(double(streams), 0)}}), c.CYAN));
    stats->addWidget(value_label(tq("dash_library", {{"n", p.music_library.size()}}), c.GRAY3));
    // Debt is shown red when above zero and green otherwise.
    stats->addWidget(value_label(tq("dash_debt", {{"amount", fmt_money(debt)}}), debt > 0 ? c.RED : c.GREEN));
    rival_rows(stats, gs);
    // The trend line appears only when the game has a market.
    if (gs.market) {
        const auto trend = gs.market->get_trending_genre();
        stats->addWidget(make_sep());
        stats->addWidget(make_label("📈 " + tq("dash_trend_label") + " " + q(trend.first) + " (" +
                                        QString::number(round_half_even_int(trend.second * 100)) + "%)",
                                    c.ORANGE, 12, true));
    }
    stats->addWidget(make_sep());
    virality_and_wear(stats, p);
    stats->addStretch();
    return stats_w;
}

}  // namespace

QFrame* DashboardTab::room_box(const Player& p) {
    QFrame* frame = card("room_frame", "room_frame");
    // The frame and the label share the fixed room size, so every image fills it without resizing
    // the page.
    frame->setFixedSize(ROOM_W, ROOM_H);
    auto* fl = new QVBoxLayout(frame);
    fl->setContentsMargins(0, 0, 0, 0);
    // room_ has to exist and sit in the frame's layout before _fill_visual runs. Showing a still
    // sets the label's pixmap, and a video is added beside it through its parent's layout.
    room_ = new QLabel;
    room_->setObjectName("room_label");
    room_->setAlignment(Qt::AlignCenter);
    room_->setFixedSize(ROOM_W, ROOM_H);
    fl->addWidget(room_);
    _fill_visual(p);
    return frame;
}

DashboardTab::~DashboardTab() = default;

// The player is kept as a pointer because the video error handler redraws the venue from it after
// construction.
DashboardTab::DashboardTab(Player& p, GameState& gs, PageContext& /*app*/, QWidget* parent) : BgWidget(parent), p_(&p) {
    setObjectName("dashboard_tab");
    QVBoxLayout* lay = page_column(this);
    // Room and key figures.
    auto* top = new QHBoxLayout;
    top->addWidget(room_box(p));
    top->addWidget(figures_box(p, gs), 1);
    lay->addLayout(top);
    // Progress towards the next stage.
    lay->addWidget(stage_progress(p));
    lay->addWidget(make_sep());
    // Skills and burnout | statistics.
    auto* bottom = new QHBoxLayout;
    // The skills column takes the spare width, while the stats column keeps its fixed width of
    // sc(320).
    bottom->addLayout(skills_column(p), 1);
    bottom->addWidget(stats_column(p, gs));
    lay->addLayout(bottom, 1);
}

BgWidget* make_dashboard_tab(Player& p, GameState& gs, PageContext& app) {
    // Parented to the context's page home, like the booking tab.
    return new DashboardTab(p, gs, app, page_home(app));
}

}  // namespace tv::ui
