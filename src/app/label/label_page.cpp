/*
 * Builds the label tab: a row of four checkable section buttons over one framed body that show()
 * replaces whole for the distributor, demo, contract or own-label section. Each section reads the
 * Player and GameState at build time and wires its buttons to the label actions through
 * label_kit::button, whose answer rebuilds the page on the section show() last recorded in the
 * PageContext. The constructor opens the section PageContext::pending_sub_tab names, if it is one
 * of SECTIONS, so a rebuild after an action lands where the player was. Labels carrying player or
 * catalog names are set to plain text.
 */
#include "app/label/label_page.hpp"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "app/label/label_kit.hpp"
#include "app/label/own_label_page.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/career/label.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/game/game_state.hpp"
#include "core/game/label_actions.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

using label_kit::plain;

// The section ids double as button object-name suffixes and as the values stored as the last label
// section; the constructor accepts a pending sub-tab only if it is in this list.
const char* const SECTIONS[] = {"distributor", "demo", "contract", "own_label"};

QLabel* hint(const QString& text) { return make_label(text, pal().GRAY3, 11); }

// A fee as the shop writes prices: whole euros without cents, others with.
std::string price(double v) { return v == std::trunc(v) ? fmt_money_whole(v) : fmt_money(v); }

// A demo whose label_id has no roster entry yields null here, and roster_name then shows "?".
const LabelRosterEntry* roster_row(const LabelDemo& d) { return find_label(d.label_id); }
QString roster_name(const LabelDemo& d) {
    const LabelRosterEntry* row = roster_row(d);
    return q(row ? row->name : std::string("?"));
}

class LabelTab : public BgWidget {
public:
    LabelTab(Player& p, GameState& gs, PageContext& app, QWidget* parent)
        : BgWidget(parent), p_(p), gs_(gs), app_(app) {
        setObjectName("label_tab");
        const ThemePalette& c = pal();
        QVBoxLayout* lay = page_column(this, 16, 8);
        lay->setContentsMargins(16, 14, 16, 14);
        lay->addWidget(make_label(tq("label_title"), c.CYAN, 17, true));
        lay->addWidget(make_sep(c.CYAN));

        // One button per section; a click calls show() with that id, which also updates every
        // button's checked state.
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        for (const char* id : SECTIONS) {
            auto* b = new QPushButton(btn_text(caption(id)));
            b->setObjectName(QString("label_section_%1").arg(id));
            b->setCheckable(true);
            b->setCursor(Qt::PointingHandCursor);
            set_kind(b, "chart_tab");
            set_accent(b, "CYAN");
            connect(b, &QPushButton::clicked, this, [this, section = std::string(id)] { show(section); });
            buttons_[id] = b;
            row->addWidget(b);
        }
        row->addStretch();
        lay->addLayout(row);

        // The frame holds only the current section body; show() adds a fresh body to this layout
        // after deleting the old one.
        frame_ = card("label_content", "panel_box");
        auto* frame_lay = new QVBoxLayout(frame_);
        frame_lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(frame_, 1);

        // A plain visit opens on the distributor; a rebuild after an action
        // on the section it was taken in.
        const std::optional<std::string> asked = app.pending_sub_tab();
        // A sub-tab name outside SECTIONS, not only a missing one, also opens the distributor.
        const bool known = asked && std::find(std::begin(SECTIONS), std::end(SECTIONS), *asked) != std::end(SECTIONS);
        show(known ? *asked : std::string("distributor"));
    }

private:
    // Captions are computed once when the tab is built, so the offer count and the active badge
    // change only when the page is rebuilt; any id not matched here gets the own-label caption.
    QString caption(const std::string& id) const {
        if (id == "distributor") return tq("label_tab_distribution");
        if (id == "demo") {
            const auto offers = std::count_if(p_.label_demos.begin(), p_.label_demos.end(),
                                              [](const LabelDemo& d) { return d.status == "offer"; });
            // The badge appears only with at least one demo in status offer; e.g. two offers
            // append the badge with n = 2.
            return tq("produktion_demo_submit") + (offers > 0 ? tq("label_badge_offers", {{"n", offers}}) : QString());
        }
        if (id == "contract")
            return tq("label_tab_contract") +
                   (p_.label_contract && p_.label_contract->active ? tq("label_badge_active") : QString());
        return tq("own_label_tab");
    }

    void show(const std::string& section) {
        // Recorded before building, so that answer_here, which reads last_label_section, rebuilds
        // on this section.
        app_.set_last_label_section(section);
        for (const auto& [id, b] : buttons_) b->setChecked(id == section);
        // The old section goes with everything in it.
        delete body_;
        body_ = new QWidget;
        body_->setObjectName("label_body");
        set_kind(body_, "transparent");
        frame_->layout()->addWidget(body_);
        // The own-label page brings its own margins, so its wrapper layout has none, unlike the
        // other sections.
        if (section == "own_label") {
            auto* lay = new QVBoxLayout(body_);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->addWidget(make_own_label_page(p_, gs_, app_));
            return;
        }
        auto* lay = new QVBoxLayout(body_);
        lay->setContentsMargins(14, 12, 14, 12);
        lay->setSpacing(8);
        // Any section other than demo or contract, the distributor included, builds the
        // distributor view.
        if (section == "demo")
            demo_section(lay);
        else if (section == "contract")
            contract_section(lay);
        else
            distributor_section(lay);
    }

    // ---- Distributor -------------------------------------------------------

    void distributor_section(QVBoxLayout* lay) {
        const ThemePalette& c = pal();
        lay->addWidget(make_label(tq("produktion_own_release"), c.CYAN, 14, true));
        lay->addWidget(hint(tq("label_distributor_hint")));
        lay->addWidget(hint(tq("label_distributor_royalty_hint")));
        lay->addWidget(make_sep());
        // The active distributor is the catalog row whose id equals p_.distributor; with no
        // subscription nothing matches, and a subscribed id absent from the catalog also falls
        // through to the no-active view with the full list.
        const std::vector<Json> rows = get_distributor_catalog();
        const auto active = std::find_if(rows.begin(), rows.end(), [&](const Json& r) {
            return p_.distributor && rec::text(r, "id") == *p_.distributor;
        });
        if (active != rows.end()) {
            const Json& r = *active;
            lay->addWidget(plain(make_label(tq("label_distributor_active", {{"name", row_text(r)}}), c.GREEN, 14, true)));
            auto* terms = make_label(tq("label_distributor_terms",
                                        {{"fee", price(rec::num(r, "monthly", 0.0))},
                                         {"royalty", whole_percent(rec::num(r, "royalty", 0.0))},
                                         {"playlist", whole_percent(rec::num(r, "playlist_chance", 0.0))}}),
                                     c.WHITE, 12);
            terms->setObjectName("label_distributor_terms");
            lay->addWidget(terms);
            // The hype bonus line appears only for a positive bonus.
            if (const double hype = rec::num(r, "hype_bonus", 0.0); hype > 0)
                lay->addWidget(make_label(tq("label_distributor_hype", {{"pct", whole_percent(hype)}}), c.GREEN, 12));
            lay->addWidget(make_sep());
            // Cancelling asks first: check_cancel_distributor may refuse, and the question names
            // the distributor from the row as it was at build time.
            auto* cancel = label_kit::button(
                tq("label_distributor_cancel_btn"), app_, [this] { return check_cancel_distributor(p_); },
                [name = rec::text(r, "name")] {
                    return Question{tq("distributor_end_q_title"), tq("distributor_end_q_text", {{"name", name}}),
                                    tq("label_distributor_cancel_btn")};
                },
                [this] { return cancel_distributor(p_); });
            cancel->setObjectName("label_distributor_cancel");
            lay->addWidget(cancel, 0, Qt::AlignLeft);
            lay->addStretch();
            return;
        }
        lay->addWidget(make_label(tq("distributor_no_active"), c.RED, 12));
        lay->addWidget(make_sep());
        QVBoxLayout* list = scroll_column(lay, 8);
        for (const Json& r : rows) {
            // Rows above the player's stage are hidden rather than disabled; e.g. min_stage 3 with
            // stage 2 skips the row, while a row without min_stage reads 0 and shows at any stage
            // of 0 or more.
            if (rec::num(r, "min_stage", 0.0) > p_.stage) continue;
            const std::string id = rec::text(r, "id");
            // Each card's object name carries the catalog id, as does its buy button.
            QFrame* f = card(q("label_distributor_card_" + id));
            auto* col = new QVBoxLayout(f);
            col->setContentsMargins(12, 10, 12, 10);
            col->setSpacing(4);
            auto* head = new QHBoxLayout;
            head->addWidget(plain(make_label(q(row_text(r)), c.CYAN, 13, true, false)));
            head->addStretch();
            const double monthly = rec::num(r, "monthly", 0.0);
            head->addWidget(make_label(tq("label_distributor_fee", {{"fee", price(monthly)}}), c.YELLOW, 13,
                                       true, false));
            col->addLayout(head);
            col->addWidget(plain(make_label(q(row_text(r, "desc")), c.GRAY3, 11)));
            QStringList perks;
            if (const double h = rec::num(r, "hype_bonus", 0.0); h > 0) perks << tq("label_perk_hype", {{"pct", whole_percent(h)}});
            if (const double pl = rec::num(r, "playlist_chance", 0.0); pl > 0)
                perks << tq("label_perk_playlist", {{"pct", whole_percent(pl)}});
            // Perks are joined with " + ", and the line is left out when neither bonus is
            // positive.
            if (!perks.isEmpty()) col->addWidget(make_label(perks.join(" + "), c.GREEN, 11));
            // The buy caption formats the fee with fmt_money directly, not price, unlike the fee
            // at the card head.
            auto* buy = label_kit::button(
                tq("label_distributor_buy", {{"monthly", fmt_money(monthly)}}), app_,
                [this, id] { return subscribe_distributor(p_, id); });
            buy->setObjectName(q("label_distributor_buy_" + id));
            col->addWidget(buy, 0, Qt::AlignLeft);
            list->addWidget(f);
        }
        list->addStretch();
    }

    // ---- Demos -------------------------------------------------------------

    void demo_section(QVBoxLayout* outer) {
        const ThemePalette& c = pal();
        // The week read here feeds the pending countdown, the submission form and the rejection
        // texts.
        const int now = gs_.current_week;
        outer->addWidget(make_label(tq("produktion_demo_submit"), c.ORANGE, 14, true));
        outer->addWidget(hint(tq("label_send_hint")));
        outer->addWidget(hint(tq("label_royalty_hint")));
        outer->addWidget(make_sep());
        QVBoxLayout* lay = scroll_column(outer, 6);

        // Demos are split by status into index lists that keep their order in label_demos;
        // statuses other than these three are not shown.
        std::vector<std::size_t> offers, pending, rejected;
        for (std::size_t i = 0; i < p_.label_demos.size(); ++i) {
            const std::string& s = p_.label_demos[i].status;
            if (s == "offer") offers.push_back(i);
            else if (s == "pending") pending.push_back(i);
            else if (s == "rejected") rejected.push_back(i);
        }
        if (!offers.empty()) {
            lay->addWidget(make_label(tq("label_offers_header", {{"n", offers.size()}}), c.GREEN, 13, true));
            for (std::size_t i : offers) offer_card(lay, i);
        }
        if (!pending.empty()) {
            lay->addWidget(make_label(tq("label_pending_header", {{"n", pending.size()}}), c.YELLOW, 13, true));
            for (std::size_t i : pending) {
                const LabelDemo& d = p_.label_demos[i];
                auto* row = new QHBoxLayout;
                row->addWidget(plain(make_label("  -> " + roster_name(d) + "  " + q(d.track_title), c.WHITE, 12, false, false)));
                row->addStretch();
                // Weeks left never go below 0; a demo without response_week counts as due now and
                // shows 0.
                const int left = std::max(0, d.response_week.value_or(now) - now);
                row->addWidget(make_label(tq("label_pending_weeks", {{"n", left}}), c.YELLOW, 12, false, false));
                lay->addLayout(row);
            }
        }
        // The submission form sits between the pending demos and the past rejections, and may show
        // only a hint when nothing can be sent.
        submission_form(lay, now);
        if (!rejected.empty()) {
            lay->addWidget(make_sep());
            lay->addWidget(make_label(tq("past_rejections"), c.GRAY, 12, true));
            // Only the newest REJECTIONS_SHOWN rejections are listed; if it were 5 and 7 are
            // stored, from is 2 and entries 2 to 6 show, named label_rejection_0 to
            // label_rejection_4.
            const std::size_t from = rejected.size() > REJECTIONS_SHOWN ? rejected.size() - REJECTIONS_SHOWN : 0;
            for (std::size_t k = from; k < rejected.size(); ++k) {
                const LabelDemo& d = p_.label_demos[rejected[k]];
                // A missing cooldown_until reads as week 0, so the entry takes the free text
                // unless the current week is below 0.
                const int until = d.cooldown_until.value_or(0);
                const TParams params{{"name", roster_name(d).toStdString()}, {"title", d.track_title}, {"week", until}};
                auto* line = plain(make_label(tq(until > now ? "label_rejection_until" : "label_rejection_free", params),
                                              c.GRAY3, 11));
                line->setObjectName(QString("label_rejection_%1").arg(k - from));
                lay->addWidget(line);
            }
        }
        lay->addStretch();
    }

    // Builds one offer card for label_demos[i]; a label missing from the roster shows as tier 1,
    // and the tier's colour tints both the card accent and the heading, falling back to GREEN
    // outside tiers 1 to 5.
    void offer_card(QVBoxLayout* lay, std::size_t i) {
        const ThemePalette& c = pal();
        const LabelDemo& d = p_.label_demos[i];
        const LabelRosterEntry* row = roster_row(d);
        const int tier = row ? row->tier : 1;
        QFrame* f = accent_card(QString("label_offer_%1").arg(i), label_kit::tier_colour(tier, "GREEN"));
        auto* col = new QVBoxLayout(f);
        col->setContentsMargins(12, 10, 12, 10);
        col->setSpacing(4);
        col->addWidget(plain(make_label(roster_name(d) + "  Tier " + QString::number(tier),
                                        colour_named(label_kit::tier_colour(tier, "GREEN")), 13, true)));
        col->addWidget(plain(make_label("Track: " + q(d.track_title), c.WHITE, 12)));
        // A missing advance shows as 0.
        col->addWidget(make_label(tq("label_advance_info", {{"advance", fmt_money(double(d.advance.value_or(0)))},
                                                            {"pct", whole_percent(offer_player_share(d))},
                                                            {"weeks", offer_weeks(d)}}),
                                  c.GRAY3, 12));
        auto* buttons = new QHBoxLayout;
        const int now = gs_.current_week;
        // The index i and the week are captured at build time, and the action receives them as
        // they were when the card was drawn.
        auto* accept = label_kit::button(tq("btn_accept"), app_, [this, i, now] { return accept_label_offer(p_, now, i); });
        accept->setObjectName(QString("label_offer_accept_%1").arg(i));
        auto* decline = label_kit::button(tq("btn_decline"), app_, [this, i, now] { return decline_label_offer(p_, now, i); },
                                          false);
        decline->setObjectName(QString("label_offer_decline_%1").arg(i));
        buttons->addWidget(accept);
        buttons->addWidget(decline);
        buttons->addStretch();
        col->addLayout(buttons);
        lay->addWidget(f);
    }

    // Shows the form to send one unreleased track to one record label, or only a hint when there
    // is no unreleased track or the weekly DEMOS_PER_WEEK count is reached; the no-track hint wins
    // when both apply.
    void submission_form(QVBoxLayout* lay, int now) {
        const ThemePalette& c = pal();
        const std::vector<std::size_t> tracks = unreleased_tracks(p_);
        const int sent = demos_sent_in(p_, now);
        if (tracks.empty()) {
            lay->addWidget(make_label(tq("label_no_track"), c.GRAY3, 12));
            return;
        }
        if (sent >= DEMOS_PER_WEEK) {
            auto* limit = make_label(tq("label_demo_limit"), c.YELLOW, 12);
            limit->setObjectName("label_demo_limit");
            lay->addWidget(limit);
            return;
        }
        lay->addWidget(make_label(tq("label_demo_submit_header", {{"n", sent}}), c.WHITE, 13, true));
        auto* track_box = new QComboBox;
        track_box->setObjectName("label_demo_track");
        set_kind(track_box, "travel_choice");
        // Each entry carries the track's index into p_.tracks as user data, which the send action
        // reads back.
        for (std::size_t i : tracks) {
            const Track& t = p_.tracks[i];
            track_box->addItem(q(t.title) + "  Q:" + QString::number(whole_percent(t.quality)) + "%  Hype:" +
                                   QString::number(whole_percent(t.hype)) + "%",
                               qulonglong(i));
        }
        auto* label_box = new QComboBox;
        label_box->setObjectName("label_demo_label");
        set_kind(label_box, "travel_choice");
        // A standard item model lets choices in cooldown or locked be shown while disabled and not
        // selectable.
        auto* model = new QStandardItemModel(label_box);
        int first_open = -1;
        for (const LabelChoice& ch : label_choices(p_, now)) {
            const std::string& name = ch.row->name;
            QString text;
            // A cooldown choice shows the weeks left as cooldown_until minus now, e.g. until week
            // 12 in week 9 shows 3; a locked one names the stage it needs.
            if (ch.access == LabelAccess::cooldown)
                text = tq("label_choice_cooldown", {{"name", name}, {"n", ch.cooldown_until - now}});
            else if (ch.access == LabelAccess::locked)
                text = tq("label_choice_locked", {{"name", name}, {"stage", ch.min_stage}});
            else
                text = q(name) + " Tier" + QString::number(ch.row->tier) + " Adv:" + qmoney(ch.row->advance_min) + "-" +
                       qmoney(ch.row->advance_max);
            auto* item = new QStandardItem(text);
            item->setData(q(ch.row->id), Qt::UserRole);
            // first_open records the model row of the first open choice, read before appendRow so
            // it equals that item's row.
            if (ch.access != LabelAccess::open) item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            else if (first_open < 0) first_open = model->rowCount();
            model->appendRow(item);
        }
        label_box->setModel(model);
        // With no open choice the box shows row 0, a disabled item, and the send button stays
        // disabled below; an empty model leaves the box without a current item.
        label_box->setCurrentIndex(std::max(0, first_open));
        auto* form = new QHBoxLayout;
        form->addWidget(make_label(tq("produktion_track"), c.GRAY3, 12, false, false));
        form->addWidget(track_box, 1);
        form->addWidget(make_label(tq("label_label"), c.GRAY3, 12, false, false));
        form->addWidget(label_box, 1);
        lay->addLayout(form);
        // Selections are read when the button is clicked, not when the form is built; the track is
        // left empty only for an empty box, which the early return above rules out.
        auto* send = label_kit::button(tq("label_demo_submit_btn"), app_, [this, now, track_box, label_box] {
            const std::string label_id = label_box->currentData(Qt::UserRole).toString().toStdString();
            std::optional<std::size_t> track;
            if (track_box->currentIndex() >= 0) track = std::size_t(track_box->currentData().toULongLong());
            return submit_demo(p_, now, label_id, track);
        });
        send->setObjectName("label_demo_submit");
        send->setEnabled(first_open >= 0);
        lay->addWidget(send, 0, Qt::AlignLeft);
    }

    // ---- Contract ----------------------------------------------------------

    void contract_section(QVBoxLayout* lay) {
        const ThemePalette& c = pal();
        // Only an existing, active contract is shown; an inactive one reads as no contract.
        if (!p_.label_contract || !p_.label_contract->active) {
            lay->addWidget(make_label(tq("label_no_contract"), c.GRAY3, 14));
            lay->addWidget(hint(tq("label_no_contract_hint")));
            lay->addStretch();
            return;
        }
        const LabelContract& k = *p_.label_contract;
        const double advance = k.advance;
        const double recouped = k.advance_recouped;
        const double open = contract_open_amount(k);
        // The recouped share is capped at 1, and an advance of 0 counts as fully recouped; e.g.
        // 6,000 recouped of 10,000 gives 0.6, which picks YELLOW below and fills the bar to that
        // share.
        const double share = advance > 0 ? std::min(1.0, recouped / advance) : 1.0;
        const char* recoup = share >= 1.0 ? "GREEN" : share > 0.5 ? "YELLOW" : "ORANGE";
        const QString tier = colour_named(label_kit::tier_colour(k.tier, "CYAN"));
        lay->addWidget(plain(make_label(q(k.label_name) + "  Tier " + QString::number(k.tier), tier, 16, true)));
        lay->addWidget(make_sep(tier));
        // Each row pairs a caption key with its value text and colour; the player's streaming
        // share is 1 minus royalty_cut, so a cut of 0.3 leaves 0.7 to the player.
        const std::pair<const char*, std::pair<QString, QString>> rows[] = {
            {"label_cap_player", {tq("label_val_streaming", {{"pct", whole_percent(1.0 - k.royalty_cut)}}), c.GREEN}},
            {"label_cap_label", {QString::number(whole_percent(k.royalty_cut)) + "%", c.RED}},
            {"label_cap_left", {tq("label_val_weeks", {{"n", k.weeks_remaining()}}), c.CYAN}},
            {"label_cap_advance", {qmoney(advance), c.YELLOW}},
            {"label_cap_recouped", {qmoney(recouped), colour_named(recoup)}},
            {"label_cap_open", {qmoney(open), open > 0 ? c.ORANGE : c.GREEN}},
        };
        for (const auto& [key, value] : rows) {
            auto* row = new QHBoxLayout;
            QLabel* cap = make_label(tq(key), c.GRAY3, 12, true, false);
            // A fixed caption width lines the values up in one column.
            cap->setFixedWidth(140);
            row->addWidget(cap);
            QLabel* val = make_label(value.first, value.second, 12, false, false);
            // Value labels are named from their keys, e.g. label_cap_open becomes
            // label_contract_open.
            val->setObjectName(q(key).replace("label_cap_", "label_contract_"));
            row->addWidget(val, 1);
            lay->addLayout(row);
        }
        // The meter gets the share and the recoup colour; its value is then set to the share as a
        // whole percent.
        QProgressBar* bar = meter(share, recoup, 12);
        bar->setValue(int(whole_percent(share)));
        bar->setObjectName("label_recoup_bar");
        lay->addWidget(bar);
        lay->addWidget(make_sep());
        if (!k.clauses.empty()) {
            lay->addWidget(make_label(tq("label_clauses"), c.GRAY2, 12, true));
            // Bad clauses are drawn red, the others yellow.
            for (const ContractClause& cl : k.clauses)
                lay->addWidget(plain(make_label("  + " + q(clause_text(cl)), cl.bad ? c.RED : c.YELLOW, 11)));
            lay->addWidget(make_sep());
        }
        // The penalty is read once: both the button caption and the question's text switch to
        // their penalty wording only when it is above 0.
        const long long penalty = contract_penalty(k);
        const QString text = penalty > 0 ? tq("label_cancel_btn_penalty", {{"amount", fmt_money(double(penalty))}})
                                         : tq("label_cancel_btn");
        auto* cancel = label_kit::button(
            text, app_, [this] { return check_cancel_label_contract(p_); },
            [label = k.label_name, penalty] {
                return Question{tq("label_end_q_title", {{"label", label}}),
                                penalty > 0 ? tq("label_end_q_penalty", {{"amount", fmt_money(double(penalty))}})
                                            : tq("label_end_q_text"),
                                tq("label_cancel_btn")};
            },
            [this] { return cancel_label_contract(p_); });
        cancel->setObjectName("label_contract_cancel");
        lay->addWidget(cancel, 0, Qt::AlignLeft);
        lay->addStretch();
    }

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    std::map<std::string, QPushButton*> buttons_;
    QFrame* frame_ = nullptr;
    QWidget* body_ = nullptr;
};

}  // namespace

// The tab is parented to the PageContext's page home widget.
BgWidget* make_label_tab(Player& p, GameState& gs, PageContext& app) {
    return new LabelTab(p, gs, app, app.page_home());
}

}  // namespace tv::ui
