/*
 * Builds the own-label section: a founding form while the player runs no label, otherwise a header
 * and six sub-tabs for overview, demo tapes, signed artists, track releases, vinyl and marketing.
 * Only the first tab is filled at once; the others are filled on first open from running_label as
 * it stands then, each at most once per page. Buttons hand their actions to the label actions,
 * mostly through label_kit::button; founding answers directly with the own_label section so the
 * rebuilt label page returns here. Signing a tape opens the negotiation dialog instead of acting
 * straight away.
 */
#include "app/label/own_label_page.hpp"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "app/label/artist_negotiation_dialog.hpp"
#include "app/label/label_kit.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/career/own_label.hpp"
#include "core/content/genres.hpp"
#include "core/game/game_state.hpp"
#include "core/game/label_actions.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

using label_kit::plain;

// Whole numbers for costs and open amounts, formatted with no decimals.
QString thousands(long long n) { return q(fmt_number(double(n), 0)); }

// The tape indicators' wobble is for show only: it must not move the
// game's draws.
Random& noise() {
    static SystemRandom generator;
    return generator;
}

// Makes one tab's page and hands its layout back through the reference, which the caller captures
// for the tab's later fill.
QWidget* tab_page(QVBoxLayout*& lay) {
    auto* w = new QWidget;
    set_kind(w, "transparent");
    lay = new QVBoxLayout(w);
    lay->setContentsMargins(12, 10, 12, 10);
    lay->setSpacing(6);
    return w;
}

// One-line track summary: quoted title, genre and quality as a whole percent.
QString track_line(const Track& t) {
    return "\"" + q(t.title) + "\"  –  " + q(t.genre) + "  –  Q:" + QString::number(whole_percent(t.quality)) + "%";
}

class OwnLabelPage : public QWidget {
public:
    OwnLabelPage(Player& p, GameState& gs, PageContext& app) : p_(p), gs_(gs), app_(app) {
        setObjectName("own_label_page");
        set_kind(this, "transparent");
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(14, 12, 14, 12);
        lay->setSpacing(8);
        // running_label decides the mode: a pointer to the running label shows it, null shows the
        // founding form.
        if (const OwnLabel* label = running_label(p))
            label_view(lay, *label);
        else
            founding_form(lay);
    }

private:
    // ---- Founding ----------------------------------------------------------

    void founding_form(QVBoxLayout* lay) {
        const ThemePalette& c = pal();
        lay->addWidget(make_label(tq("own_label_found_title"), c.ORANGE, 16, true));
        lay->addWidget(make_sep(c.ORANGE));
        QFrame* box = card("own_label_requirements");
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(12, 10, 12, 10);
        col->addWidget(make_label(tq("own_label_requirements"), c.GRAY2, 12, true));
        // Releases count every released track, whatever label it came out on.
        const long long released =
            std::count_if(p_.tracks.begin(), p_.tracks.end(), [](const Track& t) { return t.released; });
        // The three requirements are checked here only for display, in the order stage, releases,
        // money, which the mark names own_label_condition_0 to own_label_condition_2 follow.
        const std::pair<bool, QString> conditions[] = {
            {p_.stage >= MIN_STAGE, tq("own_label_req_stage", {{"stage", p_.stage}})},
            {released >= MIN_OWN_RELEASES, tq("own_label_req_releases", {{"n", released}})},
            {p_.money >= FOUND_COST, tq("own_label_req_money", {{"money", fmt_money(p_.money)}})},
        };
        int n = 0;
        for (const auto& [met, text] : conditions) {
            auto* row = new QHBoxLayout;
            auto* mark = make_label(met ? QString::fromUtf8("✓") : QString::fromUtf8("✗"), met ? c.GREEN : c.RED, 13,
                                    true, false);
            mark->setObjectName(QString("own_label_condition_%1").arg(n++));
            row->addWidget(mark);
            row->addWidget(make_label("  " + text, c.WHITE, 12, false, false), 1);
            col->addLayout(row);
        }
        lay->addWidget(box);

        lay->addWidget(make_label(tq("own_label_name_prompt"), c.GRAY3, 12));
        auto* name = new QLineEdit;
        name->setObjectName("own_label_name");
        name->setPlaceholderText(tq("own_label_name_placeholder"));
        name->setFixedHeight(32);
        set_kind(name, "lib_filter");
        // Forty characters as the player counts them, not UTF-16 units.
        QObject::connect(name, &QLineEdit::textEdited, name, [name](const QString& text) {
            // A longer name is cut back to its first OWN_LABEL_NAME_MAX code points; setText does
            // not emit textEdited, so the cut does not call this slot again.
            const QList<uint> points = text.toUcs4();
            if (points.size() > qsizetype(OWN_LABEL_NAME_MAX))
                name->setText(QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                                                qsizetype(OWN_LABEL_NAME_MAX)));
        });
        lay->addWidget(name);

        lay->addWidget(make_label(tq("own_label_genre_prompt"), c.GRAY3, 12));
        auto* genre = new QComboBox;
        genre->setObjectName("own_label_genre");
        genre->setFixedHeight(32);
        set_kind(genre, "travel_choice");
        // Genres are sorted by byte order, and Techno is preselected when present; otherwise
        // findText gives -1 and index 0 is chosen.
        std::vector<std::string> genres = get_all_genres();
        std::sort(genres.begin(), genres.end());
        for (const std::string& g : genres) genre->addItem(q(g));
        genre->setCurrentIndex(std::max(0, genre->findText("Techno")));
        lay->addWidget(genre);

        const int week = gs_.current_week;
        // The week is captured at build time; name and genre are read on the click, and the answer
        // names the own_label section so the rebuild reopens it.
        auto* found = orange_btn(tq("own_label_found_btn"), [this, name, genre, week] {
            answer(app_, label_kit::TAB, found_label(p_, week, name->text().toStdString(), genre->currentText().toStdString()),
                   std::string("own_label"));
        });
        found->setObjectName("own_label_found");
        found->setFixedHeight(44);
        // Enabled only when check_found_label(p_) tests false at the time the form is built.
        found->setEnabled(!check_found_label(p_));
        lay->addWidget(found);
        lay->addStretch();
    }

    // ---- The running label -------------------------------------------------

    void label_view(QVBoxLayout* lay, const OwnLabel& label) {
        const ThemePalette& c = pal();
        auto* head = new QHBoxLayout;
        head->addWidget(plain(make_label(QString::fromUtf8("🎵  ") + q(label.name), c.ORANGE, 18, true, false)));
        head->addStretch();
        QLabel* style = plain(make_label(q(label.genre), c.GRAY2, 12, false, false));
        set_italic(style);
        head->addWidget(style);
        lay->addLayout(head);
        lay->addWidget(make_sep(c.ORANGE));

        auto* tabs = new QTabWidget;
        tabs->setObjectName("own_label_tabs");
        set_kind(tabs, "sub_tabs");
        // The demo and artist tab captions carry counts, e.g. three pending tapes append " [3]"; a
        // count of 0 leaves the caption bare.
        const std::vector<std::size_t> tapes = pending_tapes(p_);
        const auto active_artists = std::count_if(label.artists.begin(), label.artists.end(),
                                                  [](const SignedArtist& a) { return a.active; });
        // Only the overview is built now; a tab is filled when it is first
        // opened, so the page is quick to show after every action.
        using Fill = void (OwnLabelPage::*)(QVBoxLayout*, const OwnLabel&);
        // Each tab pairs its caption with the member that fills it.
        const std::pair<QString, Fill> pages[] = {
            {tq("own_label_overview"), &OwnLabelPage::overview},
            {tq("own_label_demos_title") + (tapes.empty() ? QString() : QString(" [%1]").arg(tapes.size())),
             &OwnLabelPage::demo_tapes},
            {tq("own_label_artists_title") + (active_artists > 0 ? QString(" [%1]").arg(active_artists) : QString()),
             &OwnLabelPage::artists},
            {tq("own_label_my_tracks_title"), &OwnLabelPage::own_tracks},
            {tq("own_label_vinyl_title"), &OwnLabelPage::vinyl},
            {tq("own_label_marketing_title"), &OwnLabelPage::marketing},
        };
        for (const auto& [caption, fill] : pages) {
            QVBoxLayout* t = nullptr;
            tabs->addTab(tab_page(t), caption);
            // Read when the tab opens: the label as it stands then.
            fills_.push_back([this, t, fill = fill] {
                if (const OwnLabel* now = running_label(p_)) (this->*fill)(t, *now);
            });
        }
        built_.assign(fills_.size(), false);
        auto open = [this](int index) {
            // Indices out of range, such as the -1 a tab widget reports with no current tab, and
            // tabs already built are skipped; the flag is set before filling.
            if (index < 0 || std::size_t(index) >= fills_.size() || built_[std::size_t(index)]) return;
            built_[std::size_t(index)] = true;
            fills_[std::size_t(index)]();
        };
        QObject::connect(tabs, &QTabWidget::currentChanged, this, open);
        // The first tab is filled by hand: the signal was connected only after addTab had made it
        // current.
        open(0);
        lay->addWidget(tabs, 1);
    }

    void overview(QVBoxLayout* lay, const OwnLabel& label) {
        const ThemePalette& c = pal();
        // Reputation is truncated toward zero for the text and clamped to 0-100 for the bar; e.g.
        // 142.7 shows 142 with a full bar, -3.2 shows -3 with an empty one.
        const long long rep = trunc_toward_zero(label.reputation);
        // This count takes every signed artist, active or not, unlike the artists tab.
        lay->addWidget(make_label(tq("own_label_rep", {{"rep", rep}}), c.CYAN, 12));
        lay->addWidget(make_label(tq("own_label_artists_count", {{"n", label.artists.size()}}), c.GREEN, 12));
        lay->addWidget(make_label(tq("own_label_releases_total", {{"n", label.total_releases}}), c.YELLOW, 12));
        lay->addWidget(make_label(tq("own_label_own_releases", {{"n", label.own_releases}}), c.PURPLE, 12));
        lay->addWidget(make_label(tq("own_label_fixed_costs"), c.RED, 12));
        lay->addWidget(make_sep());
        lay->addWidget(make_label(tq("own_label_rep_bar"), c.GRAY3, 12));
        QProgressBar* bar = meter(0, "ORANGE", 10);
        bar->setValue(int(std::clamp<long long>(rep, 0, 100)));
        bar->setObjectName("own_label_rep_bar");
        lay->addWidget(bar);
        lay->addStretch();
    }

    void demo_tapes(QVBoxLayout* outer, const OwnLabel& label) {
        const ThemePalette& c = pal();
        // pending_tapes yields indices into label.demo_tapes; the same index names the card and
        // its buttons and goes to the dialog and to reject_tape.
        const std::vector<std::size_t> tapes = pending_tapes(p_);
        // With no pending tape only a hint is shown and no scroll area is made.
        if (tapes.empty()) {
            outer->addWidget(make_label(tq("own_label_no_demos"), c.GRAY3, 12));
            outer->addStretch();
            return;
        }
        QVBoxLayout* lay = scroll_column(outer, 8);
        const int now = gs_.current_week;
        for (std::size_t i : tapes) {
            const DemoTape& tape = label.demo_tapes[i];
            // Tapes matching the label's genre get a green accent, the others gray.
            QFrame* f = accent_card(QString("own_label_tape_%1").arg(i), tape.genre_match ? "GREEN" : "GRAY3");
            auto* col = new QVBoxLayout(f);
            col->setContentsMargins(12, 10, 12, 10);
            col->setSpacing(4);
            auto* head = new QHBoxLayout;
            head->addWidget(plain(make_label(q(tape.artist_name), c.WHITE, 13, true, false)));
            head->addStretch();
            // Weeks until expiry never go below 0, and one week or less turns the text yellow.
            const int left = std::max(0, tape.expires_week - now);
            head->addWidget(make_label(tq("own_label_demo_expires", {{"n", left}}), left <= 1 ? c.YELLOW : c.GRAY3, 11,
                                       false, false));
            col->addLayout(head);
            auto* facts = new QHBoxLayout;
            facts->setSpacing(12);
            facts->addWidget(plain(make_label(tq("own_label_demo_genre", {{"genre", tape.artist_genre}}), c.GRAY3, 11, false, false)));
            facts->addWidget(make_label(tq("own_label_demo_bpm", {{"bpm", tape.bpm}}), c.GRAY3, 11, false, false));
            facts->addWidget(make_label(tq(tape.genre_match ? "own_label_demo_genre_match" : "own_label_demo_genre_miss"),
                                        tape.genre_match ? c.GREEN : c.YELLOW, 11, false, false));
            facts->addStretch();
            col->addLayout(facts);
            col->addWidget(make_sep());
            col->addWidget(make_label(tq("own_label_demo_game_hint"), c.GRAY2, 10));
            const double v = tape.visible_hype;
            // Energy is the visible hype itself; the other three add wobble from noise(), capped
            // at 1 above but not below, and are drawn afresh each time this tab is filled.
            const std::pair<const char*, std::pair<const char*, double>> indicators[] = {
                {"own_label_indicator_energy", {"CYAN", v}},
                {"own_label_indicator_groove", {"GREEN", std::min(1.0, v + noise().uniform(-0.1, 0.1))}},
                {"own_label_indicator_sound", {"PURPLE", std::min(1.0, v + noise().uniform(-0.15, 0.15))}},
                {"own_label_indicator_potential", {"ORANGE", std::min(1.0, v + noise().uniform(-0.05, 0.2))}},
            };
            for (const auto& [key, look] : indicators) {
                const auto& [accent, value] = look;
                auto* row = new QHBoxLayout;
                QLabel* cap = make_label(tq(key), c.GRAY3, 10, false, false);
                cap->setFixedWidth(90);
                row->addWidget(cap);
                QProgressBar* bar = meter(0, accent, 7);
                // The bar clamps to 0-1 before scaling, but the percent text uses the value as
                // computed; e.g. hype 0.05 with groove wobble -0.1 gives -0.05, an empty bar
                // beside a percent below 0.
                bar->setValue(int(trunc_toward_zero(std::clamp(value, 0.0, 1.0) * 100)));
                row->addWidget(bar, 1);
                QLabel* pct = make_label(QString::number(whole_percent(value)) + "%", colour_named(accent), 10, false, false);
                pct->setFixedWidth(38);
                row->addWidget(pct);
                col->addLayout(row);
            }
            auto* buttons = new QHBoxLayout;
            // Signing opens the negotiation dialog for tape i rather than acting straight away.
            auto* sign = orange_btn(tq("own_label_demo_sign_btn"),
                                    [this, i] { open_artist_negotiation(p_, gs_, app_, i); });
            sign->setObjectName(QString("own_label_sign_%1").arg(i));
            // Rejecting goes through label_kit::button and answers without asking first.
            auto* reject = label_kit::button(tq("own_label_demo_reject_btn"), app_, [this, i] { return reject_tape(p_, i); },
                                             false);
            reject->setObjectName(QString("own_label_reject_%1").arg(i));
            buttons->addWidget(sign);
            buttons->addWidget(reject);
            buttons->addStretch();
            col->addLayout(buttons);
            lay->addWidget(f);
        }
        lay->addStretch();
    }

    void artists(QVBoxLayout* outer, const OwnLabel& label) {
        const ThemePalette& c = pal();
        // Only active artists are listed; card names count among them, so own_label_artist_0 is
        // the first active artist, not necessarily label.artists[0].
        std::vector<const SignedArtist*> active;
        for (const SignedArtist& a : label.artists)
            if (a.active) active.push_back(&a);
        // With no active artist only a hint appears.
        if (active.empty()) {
            outer->addWidget(make_label(tq("own_label_no_artists"), c.GRAY3, 12));
            outer->addStretch();
            return;
        }
        QVBoxLayout* lay = scroll_column(outer, 6);
        const int now = gs_.current_week;
        int n = 0;
        for (const SignedArtist* a : active) {
            QFrame* f = card(QString("own_label_artist_%1").arg(n++));
            auto* col = new QVBoxLayout(f);
            col->setContentsMargins(12, 8, 12, 8);
            col->setSpacing(3);
            auto* head = new QHBoxLayout;
            head->addWidget(plain(make_label(q(a->name), c.WHITE, 13, true, false)));
            head->addWidget(plain(make_label(q(a->genre), c.GRAY3, 11, false, false)));
            head->addStretch();
            col->addLayout(head);
            col->addWidget(make_label(tq("own_label_artist_releases", {{"n", a->releases}}), c.CYAN, 11));
            // Weeks left on the contract are end_week minus now, floored at 0.
            col->addWidget(make_label(tq("own_label_artist_contract", {{"n", std::max(0, a->end_week - now)}}), c.GRAY3, 11));
            // An artist not yet recouped shows advance_paid minus advance_recouped, rounded half
            // to even; e.g. 2500.5 becomes 2500 and 2501.5 becomes 2502.
            if (a->is_recouped())
                col->addWidget(make_label(tq("own_label_artist_recouped"), c.GREEN, 11));
            else
                col->addWidget(make_label(
                    tq("own_label_artist_open", {{"amount", thousands(round_half_even_int(a->advance_paid - a->advance_recouped)).toStdString()}}),
                    c.YELLOW, 11));
            lay->addWidget(f);
        }
        lay->addStretch();
    }

    void own_tracks(QVBoxLayout* lay, const OwnLabel& label) {
        const ThemePalette& c = pal();
        lay->addWidget(make_label(tq("own_label_release_hint"), c.GRAY3, 11));
        lay->addWidget(make_sep());
        QVBoxLayout* list = scroll_column(lay, 4);
        // Each unreleased track gets its own release button; release_on_label takes the GameState
        // before the Player, unlike the other actions here.
        const std::vector<std::size_t> unreleased = unreleased_tracks(p_);
        // A hint replaces the unreleased list when there is none, but the tracks already on the
        // label still follow.
        if (unreleased.empty()) {
            list->addWidget(make_label(tq("own_label_no_unreleased"), c.GRAY3, 12));
        } else {
            list->addWidget(make_label(tq("own_label_unreleased_head"), c.GRAY2, 12, true));
            for (std::size_t i : unreleased) {
                auto* row = new QHBoxLayout;
                row->addWidget(plain(make_label(track_line(p_.tracks[i]), c.WHITE, 11, false, false)), 1);
                auto* release = label_kit::button(tq("own_label_release_btn"), app_,
                                                  [this, i] { return release_on_label(gs_, p_, i); });
                release->setObjectName(QString("own_label_release_%1").arg(i));
                row->addWidget(release);
                list->addLayout(row);
            }
        }
        std::vector<const Track*> on_label;
        // Tracks on this label are released ones flagged label_own, kept in p_.tracks order.
        for (const Track& t : p_.tracks)
            if (t.released && t.label_own) on_label.push_back(&t);
        if (!on_label.empty()) {
            list->addWidget(make_sep());
            list->addWidget(plain(make_label(tq("own_label_tracks_on", {{"n", on_label.size()}, {"label", label.name}}),
                                             c.GREEN, 12, true)));
            // Only the last ten are listed; with 14 on the label, from is 4 and tracks 4 to 13
            // show.
            const std::size_t from = on_label.size() > 10 ? on_label.size() - 10 : 0;
            for (std::size_t k = from; k < on_label.size(); ++k)
                list->addWidget(plain(make_label(QString::fromUtf8("🎵 ") + track_line(*on_label[k]), c.GRAY3, 11)));
        }
        list->addStretch();
    }

    void vinyl(QVBoxLayout* lay, const OwnLabel& label) {
        const ThemePalette& c = pal();
        lay->addWidget(make_label(tq("own_label_vinyl_hint"), c.GRAY3, 11));
        lay->addWidget(make_sep());
        // The vinyl order form appears only with at least one pressable track; running pressings
        // are listed either way.
        const std::vector<std::size_t> pressable = pressable_tracks(p_);
        if (pressable.empty()) {
            lay->addWidget(make_label(tq("own_label_vinyl_no_tracks"), c.GRAY3, 12));
        } else {
            lay->addWidget(make_label(tq("own_label_vinyl_track"), c.GRAY2, 12, true));
            auto* box = new QComboBox;
            box->setObjectName("own_label_vinyl_track");
            box->setFixedHeight(30);
            set_kind(box, "travel_choice");
            for (std::size_t i : pressable) {
                const Track& t = p_.tracks[i];
                // The entry's data is the track title, which order_vinyl receives as read at click
                // time, not an index.
                box->addItem("\"" + q(t.title) + "\" — Q:" + QString::number(whole_percent(t.quality)) + "%", q(t.title));
            }
            lay->addWidget(box);
            lay->addWidget(make_label(tq("own_label_vinyl_format"), c.GRAY2, 12, true));
            const int week = gs_.current_week;
            // One row and button per vinyl tier; the tier id and the build-time week are captured,
            // and the track is read from the box on the click.
            for (const VinylTier& tier : VINYL_TIERS()) {
                auto* row = new QHBoxLayout;
                row->addWidget(make_label(q(tier.name), c.WHITE, 12, true, false));
                row->addWidget(make_label(tq("own_label_vinyl_tier_line",
                                             {{"copies", tier.copies}, {"rep", tier.rep_bonus}, {"weeks", tier.weeks}}),
                                          c.GRAY3, 11, false, false),
                               1);
                auto* press = label_kit::button(
                    tq("own_label_vinyl_btn", {{"cost", thousands(tier.cost).toStdString()}}), app_,
                    [this, box, id = tier.id, week] {
                        return order_vinyl(p_, week, id, box->currentData().toString().toStdString());
                    },
                    false);
                press->setObjectName(q("own_label_vinyl_" + tier.id));
                press->setFixedHeight(28);
                row->addWidget(press);
                lay->addLayout(row);
            }
        }
        std::vector<const VinylRelease*> running;
        // Only active pressings are listed, with copies sold against copies pressed.
        for (const VinylRelease& v : label.vinyl_releases)
            if (v.active) running.push_back(&v);
        if (!running.empty()) {
            lay->addWidget(make_sep());
            lay->addWidget(make_label(tq("own_label_vinyl_running"), c.GRAY2, 12, true));
            for (const VinylRelease* v : running)
                lay->addWidget(make_label(
                    tq("own_label_vinyl_active", {{"name", v->tier_name}, {"sold", v->copies_sold}, {"copies", v->copies}}),
                    c.CYAN, 11));
        }
        lay->addStretch();
    }

    void marketing(QVBoxLayout* outer, const OwnLabel& label) {
        const ThemePalette& c = pal();
        outer->addWidget(make_label(tq("own_label_marketing_hint"), c.GRAY3, 11));
        outer->addWidget(make_sep());
        // The boost line shows only for a multiplier above 1.0, with one decimal.
        if (label._active_stream_mult > 1.0) {
            outer->addWidget(make_label(
                tq("own_label_stream_boost", {{"mult", fmt_number(label._active_stream_mult, 1)}}),
                c.GREEN, 12, true));
            outer->addWidget(make_sep());
        }
        QVBoxLayout* lay = scroll_column(outer, 6);
        const int week = gs_.current_week;
        // Every catalog campaign is drawn, whether running or not.
        for (const DigitalCampaign& row : DIGITAL_CAMPAIGNS()) {
            // A campaign counts as running when an active entry with its id exists; the first such
            // match supplies the weeks.
            const auto run = std::find_if(label.campaigns.begin(), label.campaigns.end(), [&](const MarketingCampaign& m) {
                return m.active && m.campaign_id == row.id;
            });
            const bool running = run != label.campaigns.end();
            // A running campaign gets a green accent card, the others a plain card, both named by
            // campaign id.
            QFrame* f = running ? accent_card(q("own_label_campaign_" + row.id), "GREEN") : card(q("own_label_campaign_" + row.id));
            auto* line = new QHBoxLayout(f);
            line->setContentsMargins(12, 8, 12, 8);
            auto* col = new QVBoxLayout;
            col->addWidget(make_label(q(row.name()), running ? c.GREEN : c.WHITE, 12, true));
            col->addWidget(make_label(q(row.desc()), c.GRAY3, 11));
            line->addLayout(col, 1);
            if (running) {
                // Weeks left are duration minus weeks_active, floored at 0; e.g. 4 and 3 leave 1.
                auto* weeks = make_label(tq("own_label_campaign_weeks", {{"n", std::max(0, run->duration - run->weeks_active)}}),
                                         c.GREEN, 11, false, false);
                weeks->setObjectName(q("own_label_campaign_weeks_" + row.id));
                line->addWidget(weeks);
            } else {
                // A campaign not running gets a start button with its cost; the build-time week
                // and the campaign id are captured.
                auto* start = label_kit::button(tq("own_label_campaign_btn", {{"cost", thousands(row.cost).toStdString()}}),
                                                app_, [this, id = row.id, week] { return start_label_campaign(p_, week, id); },
                                                false);
                start->setObjectName(q("own_label_campaign_btn_" + row.id));
                start->setFixedHeight(28);
                line->addWidget(start);
            }
            lay->addWidget(f);
        }
        lay->addStretch();
    }

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    std::vector<std::function<void()>> fills_;
    std::vector<bool> built_;
};

}  // namespace

// The page is created without a parent; LabelTab::show puts it into its body layout.
QWidget* make_own_label_page(Player& p, GameState& gs, PageContext& app) { return new OwnLabelPage(p, gs, app); }

}  // namespace tv::ui
